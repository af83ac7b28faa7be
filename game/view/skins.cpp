// The skins of a frame: the meshes the game stretches between two matrices
// to join a body's parts, rebuilt on the CPU in a slot model of their type
// (eight a type), blended between game frames, uploaded again and drawn.
#include <algorithm>
#include <map>
#include <vector>

#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"

namespace vesk::game {
namespace {

// The cosine of 60 degrees, handed to the jump test for both matrices of a skin; a skin with a
// jump at either end is drawn at its current place, unblended.
constexpr float kJumpCosine = 0.5f;
// Dressed actors of other texture areas: the skin type and its area.
constexpr int kActorSkinAreas[][2] = {{60, 11}, {67, 2}, {78, 12}};
constexpr std::uint8_t kSkinKind = 4;

// M34 holds nine rotation values followed by three of translation in one array; Xform keeps them
// apart, as inverse() and the product in drawSkins use them.
Xform xformOf(const M34& m) {
  Xform x;
  std::copy(m.m.begin(), m.m.begin() + 9, x.m);
  std::copy(m.m.begin() + 9, m.m.end(), x.t);
  return x;
}

}  // namespace

// Used in mixed mode to decide who supplies a skin type. The arcade skin stays unless the PC stage
// is chosen for the type's category and has a drawable model for it; a type with no skeleton entry
// also keeps the arcade skin.
bool GameView::arcadeSkinDrawn(int type) const {
  const int category = bodyMixCat(type);
  if ((pcCategories & (1u << category)) == 0 || !pcStage) return true;
  const int entry = type == kVariantSkinKey ? kVariantSkin : type;
  if (entry < 0 || static_cast<std::size_t>(entry) >= animations.skeletons.size()) return true;
  for (const SkeletonNode& node : animations.skeletons[static_cast<std::size_t>(entry)].nodes) {
    // Only the first node that names a model is consulted, since the return below ends the loop;
    // later nodes have no say.
    if (node.model == 0) continue;
    const auto pc = pcStage->models.find(node.model);
    return pc == pcStage->models.end() || pc->second.triangleCount() == 0;
  }
  return true;
}

// Needs drawExtraWorld to have run for this frame: that call sets currentVariant and extraVariant,
// and empties framePlacements and reserves room in it for the skins added here.
void GameView::drawSkins(const Runtime& runtime, const FrameSnapshot* snapshot) {
  if ((pcStage && !mixed) || !arcadeStage || !arcadeSource) return;
  const bool blending = interpolating && snapshot;
  // Snapshot indices grouped by type, in draw order: types 5, 7, 5 give before[5] = {0, 2}. The
  // k-th skin of a type now is paired with the k-th of that type then.
  std::map<int, std::vector<std::size_t>> before;
  if (blending && arcadeModels)
    for (std::size_t i = 0; i < snapshot->skins.size(); ++i) before[snapshot->skins[i].type].push_back(i);
  std::map<int, bool> arcadeDrawn;
  std::map<int, int> slotsGiven, matched;
  std::vector<std::array<float, 3>> points;

  for (const Runtime::SkinDraw& s : runtime.skinDraws) {
    if (mixed) {
      // try_emplace inserts a type just once, so arcadeSkinDrawn is asked once per type and frame
      // however many skins share it.
      const auto [answer, fresh] = arcadeDrawn.try_emplace(s.type);
      if (fresh) answer->second = arcadeSkinDrawn(s.type);
      if (!answer->second) continue;
    }
    const auto skin = skins.find(s.type);
    if (skin == skins.end()) continue;
    int& given = slotsGiven[s.type];
    if (given >= kSkinModelsEach) continue;
    // Each skin of a frame needs a slot of its own, because its mesh is overwritten in place. The
    // second skin of type 3 gets kSkinModels + 48 + 1.
    const std::uint32_t slot = kSkinModels + 16u * static_cast<std::uint32_t>(s.type) + static_cast<std::uint32_t>(given);
    ++given;

    // The stage and texture set: dressed actors take their area's set, from
    // chapter 4's world when the game's area is another one.
    StageData* from = arcadeStage.get();
    int set = -1;
    const auto actor = std::find_if(std::begin(kActorSkinAreas), std::end(kActorSkinAreas),
                                    [&](const auto& a) { return a[0] == s.type; });
    const bool extraHasSlot = extraArcade && extraArcade->models.count(slot) != 0;
    if (!runtime.actorAreas.empty() && actor != std::end(kActorSkinAreas)) {
      const int area = (*actor)[1];
      if (area != runtime.area && extraChapter == 3 && extraHasSlot) from = extraArcade.get();
      // May be -1 when the chosen stage has no set for the area; the variant choice further down
      // then falls back.
      set = lastSetOfArea(*from, area);
    } else if (extraVariant >= 0 && extraHasSlot) {
      from = extraArcade.get();
      set = extraVariant;
    }
    const auto found = from->models.find(slot);
    if (found == from->models.end()) continue;
    Model& model = found->second;

    M34 a = mul(currentToWorld, fromDrawMatrix(s.matrixA));
    M34 b = mul(currentToWorld, fromDrawMatrix(s.matrixB));
    if (blending) {
      const std::size_t k = static_cast<std::size_t>(matched[s.type]++);
      if (const auto list = before.find(s.type); list != before.end() && list->second.size() > k) {
        const Runtime::SkinDraw& p = snapshot->skins[list->second[k]];
        const M34 pa = mul(previousToWorld, fromDrawMatrix(p.matrixA));
        const M34 pb = mul(previousToWorld, fromDrawMatrix(p.matrixB));
        // Both ends must pass before either is blended, otherwise the mesh would stretch between
        // two different moments.
        if (!jumped(pa, a, kJumpCosine) && !jumped(pb, b, kJumpCosine)) {
          a = blendM34(pa, a, blendFraction);
          b = blendM34(pb, b, blendFraction);
        }
      }
    }

    // The skin's points in the frame of its second matrix, the model rebuilt
    // from them and uploaded again.
    const Xform r = inverse(xformOf(b)) * xformOf(a);
    const std::vector<std::array<float, 3>>& own = skin->second.jointPoints;
    points.resize(own.size());
    for (std::size_t i = 0; i < own.size(); ++i)
      for (int row = 0; row < 3; ++row)
        points[i][static_cast<std::size_t>(row)] = r.m[3 * row] * own[i][0] + r.m[3 * row + 1] * own[i][1] +
                                                   r.m[3 * row + 2] * own[i][2] + r.t[row];
    arcadeSource->rebuildSkin(from->stage, skin->second, points, model);
    renderer.updateModel(*from, model);

    // Growing past the reserved capacity would move the records and leave the placement pointers
    // of earlier items dangling, so a skin without room is dropped.
    if (framePlacements.size() >= framePlacements.capacity()) continue;
    Placement& placement = framePlacements.emplace_back();
    placement.id = placement.model = slot;
    std::copy(b.m.begin() + 9, b.m.end(), placement.pos);
    std::copy(b.m.begin(), b.m.begin() + 9, placement.rot);
    placement.row = -1;

    DrawItem& item = frameItems.emplace_back();
    item.stage = from;
    item.model = &model;
    item.placement = &placement;
    // A set picked above wins; next comes the chapter's current set, if the model comes from the
    // chapter's own stage and takes it; last the model's own set.
    item.variant = set >= 0                                                                         ? set
                   : from == arcadeStage.get() && currentVariant >= 0 && takesSet(model, currentVariant) ? currentVariant
                                                                                                   : model.textureSet;
    item.depthBias = 0;
    if (const auto floor = bodyFloors.find(s.task); s.task != 0 && floor != bodyFloors.end()) {
      item.floorY = floor->second;
      item.floorPull = 3;
    }
    item.flat = static_cast<std::uint16_t>(s.flashSet);
    item.ramp = -1;
    item.bloodHue = -1;
    item.originKind = kSkinKind;
    item.originId = s.task;
  }
}

}  // namespace vesk::game
