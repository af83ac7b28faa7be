#pragma once

// A stage for shot resolution: a board whose every seat's ray looks straight
// down the view's z axis, with builders of depth-list objects, body parts and
// their child lists, and a host whose scenery tests answer from a table.
#include <map>
#include <utility>
#include <vector>

#include "port/records.h"
#include "tests/support/game_host.h"

namespace vesk::test {

namespace shot {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kDepthList = 0x541470, kDepthCount = 0x542070, kHitCount = 0x542074, kLastHits = 0x542078;
constexpr U kHits = 0x53F070, kPairs = 0x53E870, kRoomTask = 0x520650;
constexpr U kSeat[] = {0x51F284, 0x51F350, 0x50C104, 0x50C1D0};
constexpr U kResult[] = {0x520950, 0x520978, 0x50C3A0, 0x50C3C8};
constexpr U kRay[] = {0x53E2B0, 0x53E318, 0x50C400, 0x50C468};
constexpr U kCoop4Count = 0x50C008, kCoop4Table = 0x50C500;

}  // namespace shot

// Scenery answers of the ray against a polygon set: the set's address picks
// a hit (depth, attribute) or none.
struct ResolveHost : TestHost {
  using TestHost::TestHost;
  std::map<U, std::pair<float, U>> scenery;
  std::vector<std::vector<float>> flashes;
  bool copro(I fn, const U* args, I n, port::Gxu::Out& out) override {
    if (fn != 98) return TestHost::copro(fn, args, n, out);
    coproCalls.push_back({fn, std::vector<U>(args, args + n)});
    out = {};
    const auto it = scenery.find(args[0]);
    const float hit = it == scenery.end() ? -1.0f : 1.0f, z = it == scenery.end() ? 0 : it->second.first;
    const float words[] = {hit, 1.0f, 2.0f, z, 0, 0.25f, 0.5f, 0.75f};
    for (int k = 0; k < 8; ++k) out.putf(words[k]);
    out.puti(it == scenery.end() ? 0 : static_cast<I>(it->second.second));
    return true;
  }
  void shot_flash_spawn(F x, F y, F z, I seat, I attribute) override {
    flashes.push_back({x, y, z, static_cast<float>(seat), static_cast<float>(attribute)});
  }
};

// A board with the records a test lays out; Host is ResolveHost or one
// derived from it.
template <class Host = ResolveHost>
struct ShotStage {
  using U = shot::U;
  using I = shot::I;
  Board board;
  Host host{board};
  U next = 0x560000;  // records are laid out from here
  ShotStage() {
    // Stored matrix 0 (world to view) is the identity for the scenery points.
    for (int k = 0; k < 3; ++k) board.gxu.bank[port::Gxu::kSlotBase + 4 * k] = 1.0f;
    board.mem.set32(shot::kRoomTask, 0x5F0000);
    port::a::ShotRay ray{};
    ray.cosViewPitch = ray.cosViewHeading = 1.0f;
    ray.viewDir = {0, 0, 1};
    for (U r : shot::kRay) port::a::recordStore(board.mem, r, ray);
  }
  U alloc(U bytes) {
    const U at = next;
    next += (bytes + 15) & ~15u;
    return at;
  }
  void fire(I seat) {
    const U s = shot::kSeat[seat];
    board.mem.set8(s + 4, board.mem.u8(s + 4) | 2);
  }
  // An object of the depth list at view (x, y, z) with radius r.
  U object(float x, float y, float z, float r, U body = 0) {
    const U o = alloc(968);
    board.mem.setf32(o + 56, x);
    board.mem.setf32(o + 60, y);
    board.mem.setf32(o + 64, z);
    board.mem.set32(o + 88, 1);
    board.mem.setf32(o + 144, r);
    board.mem.set32(o + 200, body);
    if (body) board.mem.set8(o + 108, 1);
    const U n = board.mem.u32(shot::kDepthCount);
    board.mem.set32(shot::kDepthList + 12 * n + 4, o);
    board.mem.set32(shot::kDepthCount, n + 1);
    return o;
  }
  U part(U owner, float x, float y, float z, float r, U model = 1) {
    const U p = alloc(216);
    board.mem.set32(p, model);
    board.mem.set32(p + 60, 0x200);
    board.mem.set32(p + 64, owner);
    board.mem.setf32(p + 92, x);
    board.mem.setf32(p + 96, y);
    board.mem.setf32(p + 100, z);
    board.mem.setf32(p + 116, r);
    board.mem.set32(p + 36, alloc(64));
    return p;
  }
  void child(U parent, U c) {
    const I n = board.mem.s32(parent + 52);
    board.mem.set32(board.mem.u32(parent + 36) + 4 * static_cast<U>(n), c);
    board.mem.set32(parent + 52, static_cast<U>(n + 1));
  }
  // A body whose child list holds up to children parts.
  U body(U children = 16) {
    const U b = alloc(64);
    board.mem.set32(b + 36, alloc(4 * children));
    return b;
  }
  U flags(U object) { return board.mem.u32(object + 88); }
  U partFlags(U p) { return board.mem.u32(p + 60); }
};

}  // namespace vesk::test
