// The horde's record: its sizes, its start, its random numbers and its
// summary line; and the reads of the running game its other files share.
#include "game/modes/horde.h"

#include <algorithm>
#include <cstdio>

#include "game/modes/horde_parts.h"
#include "game/modes/survival.h"
#include "game/modes/survival_arenas.h"

namespace vesk::game {

namespace horde {

using port::A;

CameraPose cameraPose(const Runtime& rt) {
  const std::array<float, 12>& m = rt.camera;
  CameraPose p;
  // A world point w lies at view position B^T w + T: the camera sits at
  // -B T and looks along B's third column.
  p.x = -(m[0] * m[9] + m[1] * m[10] + m[2] * m[11]);
  p.y = -(m[3] * m[9] + m[4] * m[10] + m[5] * m[11]);
  p.z = -(m[6] * m[9] + m[7] * m[10] + m[8] * m[11]);
  p.lookX = m[2];
  p.lookY = m[5];
  p.lookZ = m[8];
  return p;
}

// The third component of B^T w + T: how far the point lies ahead of the camera along its look
// direction. It is negative behind the camera and is not the straight distance, so a point far to
// the side can have a small depth.
float viewDepth(const Runtime& rt, float x, float y, float z) {
  const std::array<float, 12>& m = rt.camera;
  return m[2] * x + m[5] * y + m[8] * z + m[11];
}

// Counts the non-zero words of two tables, the 14 fixed slots and then the extra ones; a zero word
// is a free slot.
int bodiesNow(const Runtime& rt) {
  int used = 0;
  for (U i = 0; i < 14; ++i) used += rt.mem.u32(A::kBodySlots + 4 * i) != 0 ? 1 : 0;
  for (I i = 0; i < rt.extraBodySlots; ++i)
    used += rt.mem.u32(rt.extraBodySlotTable + 4 * static_cast<U>(i)) != 0 ? 1 : 0;
  return used;
}

// Keeps both counters in step. A negative counter is read as 0 and the sum is held at 0 or more,
// so taking 1 from 0 leaves 0.
void countsAdd(Runtime& rt, int delta) {
  for (const U at : {A::kEnemyCount, A::kLiveEnemies}) {
    const int now = std::max<int>(rt.mem.s16(at), 0) + delta;
    rt.mem.set16(at, static_cast<std::uint16_t>(std::max(now, 0)));
  }
}

// Parked creatures count as bodies to come. With the 26 extra slots there are 40 in all and the
// sum must stay below 36, so four are left over.
bool room(const Runtime& rt, const HordeMode& h) {
  return rt.mem.s16(A::kEnemyCount) < kMostEnemies &&
         bodiesNow(rt) + static_cast<int>(h.pending.size()) < rt.extraBodySlots + 10;
}

// The loop runs to the end, so the last entry of a type wins; null when the type has none.
const SurvivalCut* lastCut(I type) {
  const SurvivalCut* found = nullptr;
  for (const SurvivalCut& c : survivalCuts())
    if (c.type == type) found = &c;
  return found;
}

}  // namespace horde

const char* HordeMode::sizeName(int size) {
  static const char* const kNames[] = {"Off", "Low", "Normal", "High"};
  return kNames[std::clamp(size, 0, 3)];
}

int HordeMode::sizeParse(const std::string& text) {
  static const struct {
    const char* word;
    int size;
  } kWords[] = {{"low", 1}, {"1", 1}, {"normal", 2}, {"2", 2}, {"", 2}, {"high", 3}, {"3", 3}};
  for (const auto& w : kWords)
    if (text == w.word) return w.size;
  return -1;
}

bool HordeMode::testing() {
  // Worked out at the first call and kept, so a later change of either switch is not seen.
  static const bool on = horde::tracing() || horde::wallTest();
  return on;
}

HordeMode::U HordeMode::next() {
  // Unsigned arithmetic wraps at 32 bits. The state lies in the record and starts from kSeed, so
  // the same order of calls gives the same numbers; the shift drops the low bits, which repeat
  // soonest.
  rng = rng * 1103515245u + 12345u;
  return rng >> 8;
}

void HordeMode::begin(Runtime& rt, int sizeWanted) {
  *this = HordeMode();
  size = std::clamp(sizeWanted, 0, 3);
  // Off, or a negative size, ends here with nothing but the fresh record; a size above 3 goes on
  // as 3.
  if (sizeWanted <= 0) return;
  // The page must be mapped and zeroed before the runtime is pointed at it, because a zero word
  // means a free slot.
  mapZeroed(rt.mem, kExtraSlots, kExtraSlotsBytes);
  rt.extraBodySlots = kExtraSlotCount;
  rt.extraBodySlotTable = kExtraSlots;
  rt.survival_restore();
  survivalCutTables(rt);
  rt.survival_areas();
  if (rt.logLine)
    rt.logLine(std::string("horde: size ")
                   .append(sizeName(size))
                   .append(" (")
                   .append(std::to_string(size))
                   .append(" copies a creature)"));
}

// Lane -1 counts the creatures parked at camera stops.
HordeMode::I HordeMode::parkedOf(int lane) const {
  return static_cast<I>(std::count_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.lane == lane; }));
}

std::string HordeMode::summary() const {
  char line[512];
  std::snprintf(line, sizeof line,
                "size=%s originals=%d copies=%d escorts=%d skipped=%d dropped=%d other_type=%d peak=%d bodies=%d "
                "retired=%d waiting=%d held=%d trail=%d/%d/%d moved=%d pioneers=%d placed=%d cut=%d chain=%d "
                "multi=%d bonus=%d gifts=%d/%d/%d upgrades=%d/%d/%d stood=%d cutcopies=%d",
                sizeName(size), originals, copies, escorts, skipped, dropped, otherType, peak, bodies, watch.sentAway,
                waiting, held, trailWalkers, trailSwitches, trailFreed, moved, pioneers, placed, cut, bestChain,
                bestBurst, bonus, giftsCrate, giftsSaved, giftsBonusRoom, upgradesCrate, upgradesSaved,
                upgradesNoDamage, stood, cutCopies);
  return line;
}

}  // namespace vesk::game
