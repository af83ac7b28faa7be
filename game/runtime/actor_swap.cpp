// The players' cut-scene bodies shown as other characters: the cut-scene
// viewer's cast or the extra characters the seats chose, dressed in every
// frame; the area map of the special characters' models; the ending's head
// models that the PC data lacks.
#include <algorithm>

#include "game/runtime/runtime.h"
#include "port/body_layout.h"

namespace vesk::game {

using A = port::A;
using U = Runtime::U;
using I = Runtime::I;

namespace {

// The routines of the ending's actors of player 1 and of player 2.
constexpr U kEndingActors[2][2] = {{0x58CC0, 0x59120}, {0x596F0, 0x59B10}};

}  // namespace

Runtime::I Runtime::endingSeat(U obj) {
  const U routine = mem.u32(obj);
  for (I seat = 0; seat < 2; ++seat)
    for (const U r : kEndingActors[seat])
      if (routine == r) return seat;
  return -1;
}

void Runtime::actor_pm_sync() {
  if (castFlag) return;
  std::array<I, 4> types{-1, -1, -1, -1};
  bool on = false;
  if (chars_on())
    for (I seat = 0; seat < 4; ++seat)
      if (const port::PmExtra* extra = pm_extra(pm_seat_char(seat))) {
        types[static_cast<std::size_t>(seat)] = extra->bodyType;
        on = true;
      }
  if (!on && charDressFlag == 0) return;
  if (types != castTypes || on != (charDressFlag != 0)) {
    castTypes = types;
    charDressFlag = on ? 1 : 0;
    actor_areas_update();
  } else if (on && frameNumber % 30 == 0) {
    actor_areas_update();
  }
}

void Runtime::actor_areas_update() {
  // The PC data of the special characters lies in these areas.
  static constexpr std::pair<I, I> kAreas[] = {{60, 11}, {78, 12}, {67, 2}};
  // Every model of a body type's tree below its root.
  const auto eachModel = [&](I type, const auto& visit) {
    const auto walk = [&](auto& self, U node, int depth) -> void {
      if (depth > 16) return;
      if (const U model = mem.u32(node); model != 0) visit(model);
      const U n = mem.u32(node + 24);
      if (n > 32) return;
      for (U i = 0; i < n; ++i) self(self, mem.u32(node + 28 + 4 * i), depth + 1);
    };
    const U root = mem.u32(A::kBodyDefs + 4 * static_cast<U>(type));
    const U n = root != 0 ? mem.u32(root + 24) : 0;
    if (n > 32) return;
    for (U i = 0; i < n; ++i) walk(walk, mem.u32(root + 28 + 4 * i), 1);
  };
  // The map also holds the extra modes' entries (their borrowed creatures'
  // and the hand weapon's models): only the special characters' are made anew.
  for (const auto& a : kAreas) eachModel(a.first, [&](U model) { actorAreas.erase(model); });
  if (castFlag == 0 && charDressFlag == 0) return;
  for (const I type : castTypes) {
    const auto area = std::find_if(std::begin(kAreas), std::end(kAreas), [&](const auto& a) { return a.first == type; });
    if (area != std::end(kAreas)) eachModel(type, [&](U model) { actorAreas[model] = area->second; });
  }
}

void Runtime::actor_swap(std::size_t nModels, std::size_t nSkins) {
  if (castTypes[0] < 0 && castTypes[1] < 0) return;
  const std::size_t n = std::min(nModels, drawModels.size());
  const std::size_t s = std::min(nSkins, skinDraws.size());
  U p1 = seatBody(0), p2 = seatBody(1);
  for (std::size_t k = 0; k < n; ++k) {
    const U owner = drawModels[k].body;
    if (owner == 0) continue;
    const I seat = endingSeat(owner);
    if (seat == 0) p1 = owner;
    if (seat == 1) p2 = owner;
  }
  std::vector<DrawModel> models;
  std::vector<SkinDraw> skins;
  const auto dress = [&](U body, I cast) {
    const I own = mem.s16(body + 204);
    if (cast == own) return false;
    const PartMap& m = coop4_part_map(own, cast);
    if (m.empty()) return false;
    actor_dress(body, own, cast, m, n, s, models, skins);
    return true;
  };
  U d1 = 0, d2 = 0;
  if (castTypes[0] >= 0 && p1 != 0 && dress(p1, castTypes[0])) d1 = p1;
  if (castTypes[1] >= 0 && p2 != 0 && p2 != p1 && dress(p2, castTypes[1])) d2 = p2;
  if (d1 == 0 && d2 == 0) return;
  const auto dressed = [&](U owner) { return owner != 0 && (owner == d1 || owner == d2); };
  const auto keptModels = std::remove_if(drawModels.begin(), drawModels.begin() + static_cast<std::ptrdiff_t>(n),
                                         [&](const DrawModel& d) { return dressed(d.body); });
  drawModels.erase(keptModels, drawModels.begin() + static_cast<std::ptrdiff_t>(n));
  const auto keptSkins = std::remove_if(skinDraws.begin(), skinDraws.begin() + static_cast<std::ptrdiff_t>(s),
                                        [&](const SkinDraw& k) { return dressed(k.task); });
  skinDraws.erase(keptSkins, skinDraws.begin() + static_cast<std::ptrdiff_t>(s));
  drawModels.insert(drawModels.end(), models.begin(), models.end());
  skinDraws.insert(skinDraws.end(), skins.begin(), skins.end());
}

void Runtime::actor_reswap() {
  // The saved lists go back whenever they belong to the last frame, so a
  // cast switched off leaves no dressed body on screen; dressed again only
  // while a cast is applied.
  if (savedFlag == 0) return;
  drawModels = savedModels;
  skinDraws = savedSkins;
  if (castFlag) actor_swap(savedModelCount, savedSkinCount);
}

void Runtime::ending_head_fallback() {
  if (mixedModels || !pcModels || !pcModelDrawable) return;
  for (DrawModel& d : drawModels) {
    if (d.body == 0 || endingSeat(d.body) < 0) continue;
    // The heads of Vardell's and G's ending versions.
    const U fallback = d.model >= 1864 && d.model <= 1879 ? 43 : d.model >= 642 && d.model <= 657 ? 641 : 0;
    if (fallback != 0 && !pcModelDrawable(static_cast<I>(d.model)) && pcModelDrawable(static_cast<I>(fallback)))
      d.model = fallback;
  }
}

}  // namespace vesk::game
