/*
 * Reduces the state of a running game to 64-bit values, so that two runs can be compared by one
 * number. Emulated work memory goes first into a four-lane Hasher, page by page, with the sound
 * queue blanked; state kept in host objects follows for the modes that are on, and the lanes are
 * folded at the end. Each word changes a lane that later words build on, so both sides must feed
 * the same parts in the same order. stateHash covers memory alone, gameHash adds the running
 * modes, and bootHash also takes in the other memory regions and the option switches.
 */
#include "game/netplay/state_hash.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::net {

namespace {

// The sound-command queue: its count, read and write indexes, busy flag and
// 16-entry ring.
constexpr uint32_t kSoundQueue = 0x512340;
constexpr uint32_t kSoundQueueEnd = 0x5123A0;
constexpr uint32_t kPageBytes = port::Mem::kPageSize;
constexpr uint32_t kQueuePage = kSoundQueue & ~(kPageBytes - 1);
// hashRam blanks the queue inside a copy of one page; a queue crossing a page boundary would make
// that memset run past the copy. The end is exclusive, hence the minus one.
static_assert((kSoundQueueEnd - 1) / kPageBytes == kSoundQueue / kPageBytes,
              "the sound queue lies in one page");

}  // namespace

// Takes exactly 32 bytes, one 64-bit word per lane; the lanes do not meet until fold(). The
// multiply carries differences only towards the high bits, and the shift brings them back down.
void Hasher::block(const uint8_t* b) {
  for (int i = 0; i < 4; ++i) {
    uint64_t w;
    std::memcpy(&w, b + 8 * i, 8);  // little-endian host (the memory asserts it)
    lane[i] ^= w;
    lane[i] *= 0x100000001b3ull;
    lane[i] ^= lane[i] >> 29;
  }
}

// Pads a short tail with zeros: 40 bytes make two blocks, the second holding 8 bytes of data and
// 24 zeros. The length is not mixed in, and each call pads on its own, so splitting a buffer
// anywhere but at a multiple of 32 changes the result.
void Hasher::bytes(const void* p, size_t n) {
  const uint8_t* at = static_cast<const uint8_t*>(p);
  for (; n >= 32; n -= 32, at += 32) block(at);
  if (n == 0) return;
  uint8_t last[32] = {};
  std::memcpy(last, at, n);
  block(last);
}

uint64_t Hasher::fold() const {
  uint64_t h = 0;
  for (uint64_t l : lane) {
    // The shifted h makes the step depend on order, so the same values in swapped lanes fold
    // differently.
    h ^= l + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
  }
  return h;
}

void hashRam(const port::Mem& mem, Hasher& hasher) {
  const uint32_t end = port::A::kWorkRam + port::A::kWorkRamBytes;
  for (uint32_t page = port::A::kWorkRam; page < end; page += kPageBytes) {
    const uint8_t* bytes = mem.pages[page >> port::Mem::kPageBits];
    // An unmapped page adds nothing, not even a run of zeros.
    if (!bytes) continue;
    if (page != kQueuePage) {
      hasher.bytes(bytes, kPageBytes);
      continue;
    }
    uint8_t copy[kPageBytes];
    std::memcpy(copy, bytes, kPageBytes);
    // Zeroed in a copy because the live page must stay as it is; the page keeps its full length,
    // so the bytes around the queue still count.
    std::memset(copy + (kSoundQueue - page), 0, kSoundQueueEnd - kSoundQueue);
    hasher.bytes(copy, kPageBytes);
  }
}

uint64_t stateHash(const port::Mem& mem) {
  Hasher hasher;
  hashRam(mem, hasher);
  return hasher.fold();
}

namespace {

using Logic = port::Game<port::A>;

uint64_t lowHigh(uint32_t low, uint32_t high) { return low | uint64_t{high} << 32; }
// Going through 32 bits keeps a negative value in its own half of a packed word: -1 becomes
// 0xFFFFFFFF instead of filling all 64 bits.
uint32_t u32(int32_t v) { return static_cast<uint32_t>(v); }

bool bossRunning(const game::Runtime& rt) {
  return (rt.bossMode.id >= 2 && rt.bossMode.id <= 6) || rt.boss_on();
}
bool survivalRunning(const game::Runtime& rt) { return rt.survival.state != 0; }

// PC Mode's state and the host-side matrix math it uses in place of the
// coprocessor.
void hashPm(const game::Runtime& rt, Hasher& h) {
  const Logic& g = rt;
  h.add(lowHigh(u32(g.pcMode), u32(g.pcmIndex)));
  for (size_t s = 0; s < 4; ++s) h.add(lowHigh(u32(g.seatCharacters[s]), u32(g.seatWords[s])));
  h.add(static_cast<uint64_t>(static_cast<int64_t>(g.continues)));
  h.add(lowHigh(u32(g.credits), u32(g.creditsSeen)));
  h.add(lowHigh(u32(g.charsOn), u32(g.lastKiller)));
  // The flags take bits 0 to 2 and shotFrame bits 8 to 39. autoReload counts only as zero or
  // non-zero.
  h.add(uint64_t{g.pcOption} | uint64_t{g.freePlay} << 1 | uint64_t{g.autoReload != 0} << 2 |
        uint64_t{u32(g.shotFrame)} << 8);
  h.add(u32(g.crandSeed));
  // The whole stack is hashed, whatever pcmIndex says. sizeof covers the elements only while these
  // members are fixed-size arrays; a vector here would need its element count instead.
  h.bytes(g.pcmStack.data(), sizeof g.pcmStack);
  h.bytes(g.pmStored.data(), sizeof g.pmStored);
}

void hashBoss(const game::Runtime& rt, Hasher& h) {
  // Both classes have a bossMode: through g it is the game logic's integer, through rt the
  // runtime's struct.
  const Logic& g = rt;
  const game::BossMode& b = rt.bossMode;
  // Four values are cut to a byte each, flags sit at bits 32 to 35 and players starts at bit 40.
  // With id 3, index 1, state 2, result 0 and only running set, the low 40 bits are 0x0100020103.
  h.add((u32(b.id) & 0xFF) | (u32(b.index) & 0xFF) << 8 | (u32(b.state) & 0xFF) << 16 |
        (u32(b.result) & 0xFF) << 24 | uint64_t{b.running} << 32 | uint64_t{b.clockShown} << 33 |
        uint64_t{b.finished} << 34 | uint64_t{b.restarted} << 35 | uint64_t{u32(b.players)} << 40);
  // The clocks are hashed by their exact bits, so a difference in the last place of the arithmetic
  // already changes the result.
  uint64_t clock;
  std::memcpy(&clock, &b.totalMs, 8);
  h.add(clock);
  uint64_t tick;
  std::memcpy(&tick, &b.stepMs, 8);
  h.add(tick);
  h.add(lowHigh(u32(g.bossEvent4Count), u32(g.bossEvents)));
  h.add(u32(g.bossMode) | uint64_t{g.bossNextOn} << 32 | uint64_t{g.stagedDefeat != 0} << 33 |
        uint64_t{g.bossDeathFlag != 0} << 34);
  hashPm(rt, h);
}

void hashSurvival(const game::Runtime& rt, Hasher& h) {
  const Logic& g = rt;
  h.add(rt.survival.digest());
  h.add(rt.weapons.digest());
  // Fields are fed one by one, which keeps struct padding out of the hash. Slots with a negative
  // seat are included too, although printHashParts leaves them out of its listing.
  for (const auto& bolt : g.weaponShots) {
    h.add(lowHigh(u32(bolt.seat), u32(bolt.flown)));
    h.add(lowHigh(u32(bolt.flight), u32(bolt.after)));
    h.add(u32(bolt.kind));
    h.bytes(bolt.start.data(), sizeof bolt.start);
    h.bytes(bolt.target.data(), sizeof bolt.target);
    h.bytes(bolt.itemHit.data(), sizeof bolt.itemHit);
  }
  for (const auto& blast : g.weaponBlasts) {
    h.add(lowHigh(u32(blast.seat), u32(blast.struckCount)));
    h.add(blast.made);
    h.add(lowHigh(std::bit_cast<uint32_t>(blast.radius), u32(blast.percent)));
    h.bytes(blast.point.data(), sizeof blast.point);
    // The full array goes in, not just the first struckCount entries.
    h.bytes(blast.struck.data(), sizeof blast.struck);
  }
  h.add(g.frameNumber);
}

uint64_t foldOf(const std::function<void(Hasher&)>& parts) {
  Hasher h;
  parts(h);
  return h.fold();
}

// The per-part trace of a frame's hash, for finding what drifted apart.
void printHashParts(game::Runtime& rt) {
  const Logic& g = rt;
  std::printf("HASHPARTS %llu ram %016llx surv %016llx weap %016llx all %016llx\n",
              static_cast<unsigned long long>(rt.frameNumber),
              static_cast<unsigned long long>(stateHash(rt.mem)),
              static_cast<unsigned long long>(rt.survival.digest()),
              static_cast<unsigned long long>(rt.weapons.digest()),
              static_cast<unsigned long long>(foldOf([&](Hasher& h) {
                // This total holds only memory and survival, so it matches gameHash only when no
                // co-op, character or boss part was fed there.
                hashRam(rt.mem, h);
                hashSurvival(rt, h);
              })));
  std::printf("   wf %llu bolts", static_cast<unsigned long long>(g.frameNumber));
  for (const auto& b : g.weaponShots)
    if (b.seat >= 0)
      std::printf(" [s%d a%d/%d b%d w%d to %.2f %.2f %.2f]", b.seat, b.flown, b.flight, b.after, b.kind,
                  static_cast<double>(b.target[0]), static_cast<double>(b.target[1]),
                  static_cast<double>(b.target[2]));
  std::printf(" blasts");
  for (const auto& b : g.weaponBlasts)
    if (b.seat >= 0)
      std::printf(" [s%d f%llu n%d at %.2f %.2f %.2f]", b.seat, static_cast<unsigned long long>(b.made),
                  b.struckCount, static_cast<double>(b.point[0]), static_cast<double>(b.point[1]),
                  static_cast<double>(b.point[2]));
  std::printf(" pts %d %d hits %d %d kills %d alive %d\n", rt.survival.perSeat[0].points,
              rt.survival.perSeat[1].points, rt.survival.perSeat[0].hits, rt.survival.perSeat[1].hits,
              rt.survival.perSeat[0].kills + rt.survival.perSeat[1].kills, rt.survival.alive);
}

}  // namespace

uint64_t gameHash(game::Runtime& rt) {
  Hasher h;
  hashRam(rt.mem, h);
  const bool boss = bossRunning(rt), survival = survivalRunning(rt);
  // With no mode on, the result equals stateHash, and the trace below is not reached.
  if (!rt.pm_on() && !rt.coop4_on() && !boss && !survival) return h.fold();
  if (rt.coop4_on())
    for (size_t s = 0; s < 4; ++s) {
      const uint64_t joinRequest = rt.startLatch[s] != 0 ? 1 : 0;
      // The latch is reduced to one bit, so differing non-zero values agree. Latch set, 3 shots on
      // screen and 1 off give 0x100000301; the two counts stay apart while the first is below 1 <<
      // 24.
      h.add(joinRequest | uint64_t{u32(rt.shotsOnScreen[s])} << 8 | uint64_t{u32(rt.shotsOffScreen[s])} << 32);
      h.add(u32(rt.startPresses[s]));
    }
  // hashBoss itself ends with hashPm, so the two are alternatives and that part is fed at most
  // once.
  if (rt.chars_on())
    hashPm(rt, h);
  else if (boss)
    hashBoss(rt, h);
  if (survival) hashSurvival(rt, h);
  // Read once, the first time a call gets this far; changing the variable later has no effect, and
  // its value is not looked at.
  static const bool trace = std::getenv("VESK_NET_HASH_PARTS") != nullptr;
  if (trace) printHashParts(rt);
  return h.fold();
}

uint64_t bootHash(game::Runtime& rt) {
  Hasher h;
  hashRam(rt.mem, h);
  const uint32_t workEnd = port::A::kWorkRam + port::A::kWorkRamBytes;
  auto overlapsWorkRam = [&](const port::Mem::Region& r) {
    // Ranges are half-open: a region ending exactly at kWorkRam does not overlap. One that
    // overlaps even partly is left out whole, as hashRam has covered the work memory.
    return r.base < workEnd && static_cast<uint32_t>(r.base + r.size) >= port::A::kWorkRam + 1;
  };
  for (const port::Mem::Region& r : rt.mem.regions) {
    if (overlapsWorkRam(r)) continue;
    // The base goes in so that equal contents at another address hash differently. Only whole
    // 32-byte blocks count: a region of 100 bytes gives 96, and one under 32 bytes gives its base
    // alone.
    h.add(r.base);
    if (r.size >= 32) h.bytes(r.bytes.get(), r.size & ~31u);
  }
  uint64_t switches = uint64_t{rt.nameEntryAllowed} | uint64_t{rt.fbiScreen} << 1 |
                      uint64_t{rt.guards} << 2 | uint64_t{rt.continueChapters} << 3 |
                      uint64_t{rt.defaultRoute} << 4;
  // The mix settings count only when mixing is on. Bit 5 marks that, the mask takes bits 6 to 11,
  // and mixExtras follows from bit 12 with its lowest bit flipped: mask 3 with extras 1 adds 0xE0.
  if (rt.mixedModels != 0)
    switches |= 0x20 | uint64_t{rt.mixMask & 0x3F} << 6 | uint64_t{u32(rt.mixExtras) ^ 1u} << 12;
  h.add(switches);
  const bool boss = bossRunning(rt);
  if (rt.pm_on())
    hashPm(rt, h);
  else if (boss)
    hashBoss(rt, h);
  if (survivalRunning(rt)) hashSurvival(rt, h);
  // The parts are folded in hashers of their own, so printing leaves h unchanged. The boss and pm
  // values are printed even when those modes are off and did not enter h.
  if (std::getenv("VESK_BOOT_HASH_PARTS")) {
    std::printf("boothash parts: ram %016llx", static_cast<unsigned long long>(stateHash(rt.mem)));
    for (const port::Mem::Region& r : rt.mem.regions)
      if (!overlapsWorkRam(r))
        std::printf(" %X:%016llx", r.base, static_cast<unsigned long long>(foldOf([&](Hasher& part) {
                      part.bytes(r.bytes.get(), r.size & ~31u);
                    })));
    const Logic& g = rt;
    std::printf(" mode %d frameCount %llu chapter %d event %d gm %d", rt.bossMode.id,
                static_cast<unsigned long long>(rt.frameNumber), rt.mem.u8(port::A::kChapter),
                rt.mem.u8(port::A::kArea), rt.mem.s16(port::A::kMode));
    std::printf(" flags %d%d%d%d%d boss %016llx pm %016llx timeMs %.3f tickMs %.6f idx %d phase %d players %d "
                "next %d ev %u\n",
                int(switches & 1), int(switches >> 1 & 1), int(switches >> 2 & 1), int(switches >> 3 & 1),
                int(switches >> 4 & 1),
                static_cast<unsigned long long>(foldOf([&](Hasher& part) { hashBoss(rt, part); })),
                static_cast<unsigned long long>(foldOf([&](Hasher& part) { hashPm(rt, part); })),
                rt.bossMode.totalMs, rt.bossMode.stepMs, rt.bossMode.index, rt.bossMode.state,
                rt.bossMode.players, g.bossNextOn, u32(g.bossEvents));
  }
  const uint64_t v = h.fold();
  // A fold of 0 is returned as 1, so this result is never 0; gameHash and stateHash make no such
  // change.
  return v == 0 ? 1 : v;
}

}  // namespace vesk::net
