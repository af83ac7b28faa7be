// Dressing a cut-scene actor as another body type: its drawn models and
// skins of this frame are copied with the target type's models, re-posed,
// fitted and given the skins and extra models the target type wears. Game
// memory is only read.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/runtime/runtime.h"
#include "port/body_layout.h"

namespace vesk::game {

using A = port::A;
using U = Runtime::U;
using I = Runtime::I;

namespace {

bool morthane(I type) { return type == 60 || type == 78; }

constexpr I kVardell = 2, kTamsel = 34, kStripSkin = 134;
// Vardell's frame models: 181 to 280 by the motion frame, 281 to 330 cycling
// in the prologue and the ending.
constexpr U kFrameModelFirst = 181, kFrameModelLast = 330, kFrameModelCycle = 281;

}  // namespace

bool Runtime::actorFemale(I type) {
  switch (type) {
    case 23: case 25: case 26: case 27: case 34: case 67: return true;
    default: return false;
  }
}

// Gives the motion to show instead of the current one, or -1 when the pose can stay as it is. Both
// types must differ in sex and the motion must have a counterpart: 376 worn by a woman's type
// becomes 400, 400 worn by a man's type becomes 376, and other motions give -1.
I Runtime::actor_motion(I motion, I from, I to) {
  if (actorFemale(from) == actorFemale(to)) return -1;
  // The man's and the woman's version of one motion.
  static constexpr I kPairs[2] = {376, 400};
  if (actorFemale(to)) return motion == kPairs[0] ? kPairs[1] : -1;
  return motion == kPairs[1] ? kPairs[0] : -1;
}

// The range tests come before the lambda reads anything, so the table of 2-byte entries is only
// indexed with 0 to 99. An entry of -1 means the type has no skin; a belly must be made only when
// the source lacks one and the target has one.
bool Runtime::actor_needs_belly(I from, I to) const {
  if (pcType(to) || from < 0 || to < 0 || from >= 100 || to >= 100 || from == to) return false;
  const auto skin = [&](I type) { return mem.s16(A::kSkinTemplateOf + 2 * static_cast<U>(type)); };
  return skin(from) == -1 && skin(to) != -1;
}

// Appends to outModels and outSkins and leaves drawModels and skinDraws as they are; actor_swap
// removes the undressed originals afterwards. The lists may already hold another actor's copies,
// so every later step works from start and startSkins onwards.
void Runtime::actor_dress(U obj, I from, I to, const PartMap& m, std::size_t nModels, std::size_t nSkins,
                          std::vector<DrawModel>& outModels, std::vector<SkinDraw>& outSkins) {
  static const bool check = std::getenv("VESK_ACTOR_CHECK") != nullptr;
  // This refers to a member map that the next actor_pose call clears, so it must be used up within
  // this call. It is empty when the motion needs no other version.
  const std::map<U, PartXform>& corrections = actor_pose(obj, from, to);
  const std::size_t start = outModels.size(), startSkins = outSkins.size();
  // The indices in outModels of the parts of classes 8 to 11 (the belly
  // skin's and the strip's ends), and the addresses of the belly's parts.
  ActorEnds ends{};
  U a8 = 0, a9 = 0;
  std::size_t copied = 0;
  const std::size_t models = std::min(nModels, drawModels.size());
  const std::size_t skins = std::min(nSkins, skinDraws.size());
  for (std::size_t k = 0; k < models; ++k) {
    const DrawModel& d = drawModels[k];
    if (d.body != obj) continue;
    // The first word of a part is its own model. A draw whose model differs from it is an extra
    // drawn on the same part.
    const U own = mem.u32(d.part);
    const bool ownModel = d.model == own;
    if (from == kVardell && to != kVardell && d.model >= kFrameModelFirst && d.model <= kFrameModelLast && !ownModel)
      continue;
    // A key of 0 means the target type has nothing to show for this part, so the draw is dropped.
    const U key = coop4_copy_model(m, from, to, d);
    if (key == 0) continue;
    DrawModel c = d;
    c.model = key;
    // cMul applies its second argument first: the correction acts in the part's own space, and the
    // drawn matrix then places the result.
    if (const auto fix = corrections.find(d.part); fix != corrections.end()) c.matrix = cMul(d.matrix, fix->second);
    const I cls = roleClass(from, d.partId);
    if (PartXform fix; actorPartFix(from, to, cls, fix)) c.matrix = cMul(c.matrix, fix);
    const std::size_t at = outModels.size();
    outModels.push_back(c);
    if (const U gun = actor_gun_model(from, to, d); gun != 0) {
      DrawModel g = c;
      g.model = gun;
      outModels.push_back(g);
    }
    // Shadow copies are dressed too, but they neither count as body parts nor serve as ends for
    // the skins.
    if (d.shadow != 0) continue;
    if (ownModel) copied += 1;
    if (cls == 8) a8 = d.part;
    if (cls == 9) a9 = d.part;
    // An index is kept, not a pointer, because later push_back calls may move the vector's
    // storage.
    if (cls >= 8 && cls <= 11 && ownModel) ends[static_cast<std::size_t>(cls - 8)] = at;
    if (to == kVardell && from != kVardell && !pcType(kVardell) && cls == 8 && ownModel && mem.s16(obj + 208) != 360) {
      DrawModel frame = c;
      if (const std::uint8_t slot = mem.u8(A::kChapter); slot == 5 || slot == 6) {
        // Moves on one model every second count and wraps after 50: counter 205 gives 102, then 2,
        // so model 283.
        frame.model = kFrameModelCycle + (mem.u32(A::kFrameCounter) / 2) % 50;
      } else {
        const I f = mem.s16(obj + 244), g = mem.s16(obj + 246);
        // Two runs of 50 models follow each other, chosen by whether g is odd. With f = 30 and g =
        // 3 the sum is 15 + 50 = 65, so model 246.
        const auto sum = static_cast<std::int16_t>(f / 2 + 50 * (g % 2));
        frame.model = static_cast<U>(static_cast<I>(kFrameModelFirst) + sum % 100);
      }
      outModels.push_back(frame);
    }
  }
  // actor_cane_arm gets a bare pointer and reads up to nModels entries, hence the size test. The
  // arm is found in the undressed draws but applied to the copies alone.
  if (morthane(to) && !morthane(from) && outModels.size() > start && drawModels.size() >= nModels) {
    CaneArm arm;
    if (actor_cane_arm(obj, from, drawModels.data(), nModels, arm))
      actor_cane_apply(arm, outModels.data() + start, outModels.size() - start);
  }
  bool ownSkin = false;
  for (std::size_t k = 0; k < skins; ++k) {
    const SkinDraw& s = skinDraws[k];
    if (s.task != obj || s.type == kStripSkin) continue;
    SkinDraw c = s;
    c.type = to;
    if (!corrections.empty()) {
      // When no part of class 8 or 9 was met, the address is still 0, which is never a key of the
      // map, and that end keeps its matrix.
      if (const auto fix = corrections.find(a8); fix != corrections.end()) c.matrixA = cMul(c.matrixA, fix->second);
      if (const auto fix = corrections.find(a9); fix != corrections.end()) c.matrixB = cMul(c.matrixB, fix->second);
    }
    outSkins.push_back(c);
    ownSkin = true;
  }
  // The fit has to run before the skins below are made. They take their ends from the models
  // already moved, and would be shifted a second time if they were in outSkins by now.
  actor_fit(pairKey(from, to), outModels, start, outSkins, startSkins);
  const auto skinBetween = [&](I type, std::size_t first, std::size_t second) {
    outSkins.push_back({.type = type, .matrixA = outModels[first].matrix, .matrixB = outModels[second].matrix, .task = obj});
  };
  if (ends[0] && ends[1] && !ownSkin && actor_needs_belly(from, to)) skinBetween(to, *ends[0], *ends[1]);
  if (from != kTamsel && to == kTamsel && ends[2] && ends[3]) skinBetween(kStripSkin, *ends[2], *ends[3]);
  if (check && logLine) actorCheck(obj, from, to, m, models, copied, ends, outSkins);
}

// Recounts the parts that should have been copied, using the same tests as actor_dress, and looks
// for the skins the target type needs. With 16 expected and 15 copied the message says "1 of 16".
// Failures are logged up to the twentieth, totals after every 500 checks.
void Runtime::actorCheck(U obj, I from, I to, const PartMap& m, std::size_t models, std::size_t copied,
                         const ActorEnds& ends, const std::vector<SkinDraw>& outSkins) {
  std::size_t expected = 0;
  for (std::size_t k = 0; k < models; ++k) {
    const DrawModel& d = drawModels[k];
    if (d.body == obj && d.shadow == 0 && d.model == mem.u32(d.part) && coop4_copy_model(m, from, to, d) != 0)
      expected += 1;
  }
  const auto hasSkin = [&](I type) {
    return std::any_of(outSkins.begin(), outSkins.end(), [&](const SkinDraw& s) { return s.type == type; });
  };
  std::string message;
  if (copied < expected) {
    message += ' ';
    message += std::to_string(expected - copied);
    message += " of ";
    message += std::to_string(expected);
    message += " body parts not drawn;";
  }
  if (!pcType(to) && ends[0] && ends[1] && mem.s16(A::kSkinTemplateOf + 2 * static_cast<U>(to)) != -1 &&
      !hasSkin(to))
    message += " no belly skin;";
  if (from != kTamsel && to == kTamsel && !pcType(kTamsel) && ends[2] && ends[3] && !hasSkin(kStripSkin))
    message += " no strip;";
  (message.empty() ? actorChecksPassed : actorChecksFailed) += 1;
  if (!message.empty() && actorChecksFailed <= 20)
    logLine(std::string("actor check FAILED: frame ") + std::to_string(frameNumber) + " type " + std::to_string(from) +
            " as " + std::to_string(to) + ":" + message);
  if ((actorChecksPassed + actorChecksFailed) % 500 == 0)
    logLine(std::string("actor check: ") + std::to_string(actorChecksPassed) + " ok, " +
            std::to_string(actorChecksFailed) + " failed");
}

}  // namespace vesk::game
