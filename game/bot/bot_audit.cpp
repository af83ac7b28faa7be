// The CPU player's view of the objects over time: how fast each comes
// closer and since when it is down, where each person is on the screen and
// how it moves, an audit by routine of what the CPU saw and did, and in team
// mode the CPU seats' hits, kills and boss damage.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/bot/bot.h"
#include "game/bot/bot_layout.h"
#include "game/bot/bot_trace.h"

namespace vesk::game {
namespace {

using U = std::uint32_t;

bool mapped(Runtime& rt, U address) { return rt.mem.host(address) != nullptr; }

}  // namespace

// The environment is read on the first call and the answer kept for the whole run. Being set is
// enough, even to an empty value.
bool botTraceOn() {
  static const bool on = std::getenv("VESK_TRACE_BOT") != nullptr;
  return on;
}

void Bot::trackFrame(Runtime& rt, std::uint64_t f) {
  // A second call in the same frame must do nothing: it would find a frame distance of 0 below and
  // throw every approach speed back to 0. The all-ones start value lets frame 0 through.
  if (trackedFrame == f) return;
  trackedFrame = f;
  port::Mem& m = rt.mem;
  for (U o : rt.depthObjects) {
    Track& t = tracks[o];
    const U r = m.u32(o + bot::kRoutine);
    const float z = m.f32(o + bot::kCamZ);
    const std::uint64_t since = f - t.lastFrame;
    // The speed is smoothed only across 1 to 9 frames of the same routine; otherwise it restarts
    // at 0, so a change of routine or a long absence does not read as a jump in depth. From 0, a
    // depth going from 500 to 490 in 2 frames gives 10 * 0.3 / 2 = 1.5, and the same step again
    // gives 1.5 + 1.05 = 2.55, on the way to the true 5 per frame.
    if (t.routine == r && since >= 1 && since <= 9)
      t.approach = (t.depth - z) * 0.3f / static_cast<float>(since) + t.approach * 0.7f;
    else
      t.approach = 0;
    t.routine = r;
    t.depth = z;
    t.lastFrame = f;
    if (bot::knockedDown(rt.mem, o)) {
      // Keeps the first frame of being down. 0 means not down, so getting up clears it.
      if (t.downSince == 0) t.downSince = f;
    } else {
      t.downSince = 0;
    }
    const Kind k = kindOf(rt, o);
    const float x = m.f32(o + bot::kCamX), y = m.f32(o + bot::kCamY);
    if (k == Kind::Hostage && z > 1.0f) {
      HostTrack& h = hostTracks[o];
      const float sx = x * 496.0f / z, sy = y * 496.0f / z;
      const std::uint64_t gap = f - h.lastFrame;
      // A last frame of 0 marks an entry just made by the lookup, whose position is not yet real,
      // so its motion starts at 0. After that, 10 screen units in 2 frames give 10 * 0.4 / 2 = 2,
      // then 2 + 1.2 = 3.2, closing in on 5. hostageGap looks ahead with these values.
      if (h.lastFrame != 0 && gap >= 1 && gap <= 9) {
        h.vx = (sx - h.sx) * 0.4f / static_cast<float>(gap) + h.vx * 0.6f;
        h.vy = (sy - h.sy) * 0.4f / static_cast<float>(gap) + h.vy * 0.6f;
      } else {
        h.vx = h.vy = 0;
      }
      h.sx = sx;
      h.sy = sy;
      h.lastFrame = f;
    }
    const bool shown = z > 1.0f && std::fabs(x * 496.0f / z) <= 248.0f && std::fabs(y * 496.0f / z) <= 192.0f;
    if (shown) {
      Audit& a = audit[r];
      // Type and kind are overwritten at each sighting, so the audit prints the latest ones beside
      // counts that cover the whole run.
      a.type = m.u32(o + bot::kBody) != 0 ? m.s16(o + bot::kBodyType) : -1;
      a.kind = k;
      ++a.seen;
    }
  }
  // The maps are keyed by object address, so entries not refreshed for more than 120 frames are
  // dropped here to keep them from piling up.
  if (f % 120 == 0) {
    std::erase_if(tracks, [f](const auto& e) { return f - e.second.lastFrame > 120; });
    std::erase_if(hostTracks, [f](const auto& e) { return f - e.second.lastFrame > 120; });
  }
  if (teamMask != 0) tallyFrame(rt, f);
}

void Bot::tallyFrame(Runtime& rt, std::uint64_t f) {
  port::Mem& m = rt.mem;
  const std::vector<U>& objects = rt.depthObjects;
  for (std::size_t n = 0; n < 4; ++n) {
    const std::int32_t c = rt.seatHits[n];
    // The seat's hit counter is only compared with its last value, so several hits of one seat
    // within a tick make one mark and at most one boss hit.
    if (((teamMask >> n) & 1) != 0 && c != lastHits[n]) {
      const U o = rt.lastHitObject[n];
      if (o != 0 && mapped(rt, o)) {
        HitMark& mark = hitMarks[o];
        mark.hitFrame = f;
        // The category is stored with the hit because the object may run another routine, or be
        // gone from the list, when the kill is decided.
        mark.category = category(rt, o);
        if (botTraceOn())
          std::printf("BOT f %llu P%d hit %s\n", static_cast<unsigned long long>(f), static_cast<int>(n) + 1,
                      rt.routineName(m.u32(o + bot::kRoutine)).c_str());
        if (mark.category == 4) {
          ++bossHits;
          bossHitFrame = f;
        }
      }
    }
    // Updated for the seats outside the mask too, so a seat that joins the mask later does not
    // bring its old hits along.
    lastHits[n] = c;
  }
  for (auto it = hitMarks.begin(); it != hitMarks.end();) {
    const U o = it->first;
    const HitMark& mark = it->second;
    const bool gone = !bot::inList(objects, o);
    const bool down = mark.category != 4 && (bot::knockedDown(rt.mem, o) || kindOf(rt, o) == Kind::Dead);
    if (gone || down) {
      // An object that goes down or leaves the list within 60 frames of its last marked hit counts
      // as a kill: hit at frame 1000, it counts up to 1060. The mark is erased at once, so it
      // cannot count twice. Category 4 must stay out, since the mask below would file it under 0.
      if (mark.category != 4 && f - mark.hitFrame <= 60) {
        ++kills[static_cast<std::size_t>(mark.category & 3)];
        if (botTraceOn())
          std::printf("BOT f %llu kill %s cat %d (hit at %llu)\n", static_cast<unsigned long long>(f),
                      rt.routineName(m.u32(o + bot::kRoutine)).c_str(), mark.category,
                      static_cast<unsigned long long>(mark.hitFrame));
      }
      it = hitMarks.erase(it);
    } else if (f - mark.hitFrame > 60) {
      it = hitMarks.erase(it);
    } else {
      ++it;
    }
  }
  for (U o : objects) {
    if (category(rt, o) != 4) continue;
    // A hit box stands for its boss, so both share one life entry. If both are listed, the second
    // finds the life already updated and adds no damage.
    if (m.u32(o + bot::kRoutine) == bot::kBossHitBox) o = m.u32(o + bot::kHitBoxOwner);
    if (!mapped(rt, o) || m.s16(o + bot::kFullLife) <= 0) continue;
    const std::int32_t life = m.s16(o + bot::kLife);
    // A loss of life counts only within 2 frames of a CPU boss hit: from 200 to 188 adds 12. The
    // new life is stored either way, so damage from elsewhere is not credited later.
    if (auto it = bossLife.find(o); it != bossLife.end() && it->second - life > 0 && f - bossHitFrame <= 2)
      bossDamage += it->second - life;
    bossLife[o] = life;
  }
  for (U o : objects) {
    if (bot::inList(lastObjects, o)) continue;
    const int c = category(rt, o);
    // Category 3 is also the fallback for people and scenery, hence the extra test for a real
    // enemy.
    if (c <= 3 && (c != 3 || kindOf(rt, o) == Kind::Enemy)) ++appeared[static_cast<std::size_t>(c)];
  }
  lastObjects = objects;
}

void Bot::printAudit(Runtime& rt) const {
  for (const auto& [routine, a] : audit)
    std::printf("AUDIT %s type %d kind %s seen %u cand %u target %u cpu_shots %u\n", rt.routineName(routine).c_str(),
                a.type, botKindName(a.kind), a.seen, a.cand, a.target, a.cpu_shots);
}

}  // namespace vesk::game
