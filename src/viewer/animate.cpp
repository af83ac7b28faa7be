// The viewer's animation step: the clock, the palette effects, the texture
// scroll, the cycling models and the animated creatures of the chapter, and
// the motion switch of the creature under the screen's centre.
#include <SDL3/SDL.h>

#include <cmath>

#include "assets/part_draw.h"
#include "src/viewer/viewer_app.h"

namespace vesk {

namespace {

// Models whose textures scroll: the water's eight and the conveyor.
constexpr std::uint32_t kScrollFirst = 0x915, kScrollLast = 0x91C, kScrollAcross = 0x8A4;

// A motion of -1, which stands for no second motion, or one past the table gives 0 frames, and the
// callers take 0 as nothing to advance.
int framesOf(const CreatureAnimations& a, int motion) {
  if (motion < 0 || static_cast<std::size_t>(motion) >= a.motions.size()) return 0;
  return a.motions[static_cast<std::size_t>(motion)].frames;
}

}  // namespace

// dt is in seconds, while the clock and the creature frames count sixtieths of a second. With
// animate off neither advances, yet every placement is still rebuilt, so a call with dt 0 is
// enough to pose the chapter.
void App::updateAnimation(float dt, bool usePalette) {
  if (animate) clock += static_cast<double>(dt) * 60.0;
  const int t = static_cast<int>(clock);

  ArcadePaletteFx::State state;
  state.stage = chapter;
  paletteFx.compute(t, state, palette.data());
  // A null palette leaves the animation out, either because the caller didn't ask for it or
  // because there is no palette data to compute from.
  renderer.setPaletteAnimation(usePalette && !paletteFx.rom.empty() ? palette.data() : nullptr);

  // The scroll repeats every 1024 ticks, and the conveyor runs against the water's direction. At t
  // = 1500, a is 476: the water's offset is 59.5 and the conveyor's is 547 * 0.125 = 68.375.
  const int a = t % 1024;
  renderer.uvScroll.clear();
  for (std::uint32_t m = kScrollFirst; m <= kScrollLast; ++m)
    renderer.uvScroll[m] = {0.0f, static_cast<float>(a) * 0.125f};
  renderer.uvScroll[kScrollAcross] = {static_cast<float>(1023 - a) * 0.125f, 0.0f};

  const auto c = static_cast<std::size_t>(chapter);
  auto& chapterPoses = poses[c];
  for (const Cycled& cy : cycled[c]) {
    const ModelCycle& row = *cy.cycle;
    // Each model of the cycle is held for row.ticks ticks. With first 0x100, ticks 4 and count 3,
    // t = 22 gives 22 / 4 = 5, then 5 % 3 = 2, so model 0x102 is shown.
    chapterPoses[static_cast<std::size_t>(cy.pose)].placement.model =
        animate ? row.first + (static_cast<std::uint32_t>(t) / row.ticks) % row.count : row.first + row.rest;
  }

  const float step = dt * 60.0f;
  for (Animated& an : animated[c]) {
    const int n = framesOf(animations, an.motion);
    if (animate && n > 0) {
      // Frames count from 1, so the wrap is done from 0 and shifted back. With 30 frames, frame
      // 30.5 and a step of 1, fmod(30.5, 30) is 0.5 and the new frame is 1.5.
      an.frame = std::fmod(an.frame - 1 + step, static_cast<float>(n)) + 1;
      // The second motion wraps at its own length, so the two loops needn't start over together.
      const int n2 = framesOf(animations, an.secondMotion);
      if (an.secondMotion >= 0 && n2 > 0)
        an.secondFrame = std::fmod(an.secondFrame - 1 + step, static_cast<float>(n2)) + 1;
    }
    int f = static_cast<int>(an.frame);
    // A frame below 1 becomes 1 and one past the end becomes the last. A motion without frames
    // also poses at frame 1.
    f = f <= 0 ? 1 : std::min(f, std::max(n, 1));
    poseCreature(an.skeleton, an.motion, f, an.secondMotion, static_cast<int>(an.secondFrame));
    // The loop below indexes nodeScratch by every entry of nodePoses, so it must be at least that
    // long.
    if (nodeScratch.size() < an.nodePoses.size()) nodeScratch.resize(an.nodePoses.size());

    const Skeleton& skeleton = animations.skeletons[static_cast<std::size_t>(an.skeleton)];
    for (std::size_t node = 0; node < an.nodePoses.size(); ++node) {
      const std::int32_t p = an.nodePoses[node];
      // A negative entry is a node without a placed part in this chapter.
      if (p < 0) continue;
      Pose& pose = chapterPoses[static_cast<std::size_t>(p)];
      toPlacement(an.base * nodeScratch[node], pose.placement);
      const SkeletonNode& sn = skeleton.nodes[node];
      PartDrawState ds;
      ds.type = an.skeleton;
      ds.part = sn.part;
      ds.kind = animations.partClass(an.skeleton, sn.part, 3);
      ds.motion = an.motion;
      ds.frame = static_cast<int>(an.frame) - 1;
      ds.ticks = t;
      ds.class0 = animations.partClass(an.skeleton, sn.part, 0);
      ds.model = static_cast<std::int32_t>(sn.model);
      ds.noExtra = false;
      partDrawModels(ds, partModels);
      // The part rules replace the model only when they name exactly one. None or several, or a
      // stopped animation, leave the recorded model.
      pose.placement.model = animate && partModels.size() == 1 ? partModels[0] : pose.placement.id;
    }

    auto nodeXform = [&](std::int32_t node) {
      return node >= 0 && static_cast<std::size_t>(node) < nodeScratch.size() ? nodeScratch[static_cast<std::size_t>(node)]
                                                                               : Xform{};
    };
    for (Animated::SkinPart& sk : an.skins) {
      Pose& pose = chapterPoses[static_cast<std::size_t>(sk.pose)];
      const Xform b = nodeXform(sk.skin.partB);
      toPlacement(an.base * b, pose.placement);
      const auto it = stages.find({Source::Arcade, chapter});
      ArcadeSource* arcade = arcadeSource();
      if (it == stages.end() || !it->second || !arcade) continue;
      StageData& stageData = *it->second;
      const auto model = stageData.models.find(pose.placement.model);
      if (model == stageData.models.end()) continue;
      // The skin is placed with node B, so joint points given relative to node A are carried into
      // B's space before the mesh is rebuilt.
      const Xform r = inverse(b) * nodeXform(sk.skin.partA);
      std::vector<std::array<float, 3>> positions;
      positions.reserve(sk.skin.jointPoints.size());
      for (const auto& v : sk.skin.jointPoints) {
        std::array<float, 3> q{};
        for (int row = 0; row < 3; ++row)
          q[static_cast<std::size_t>(row)] =
              r.m[3 * row] * v[0] + r.m[3 * row + 1] * v[1] + r.m[3 * row + 2] * v[2] + r.t[row];
        positions.push_back(q);
      }
      arcade->rebuildSkin(chapter, sk.skin, positions, model->second);
      renderer.updateModel(stageData, model->second);
    }

    for (const Animated::Attached& at : an.attached)
      toPlacement(an.base * nodeXform(at.node) * at.offset, chapterPoses[static_cast<std::size_t>(at.pose)].placement);

    // Shadows come last because their source may be a node's part or an attached part, both placed
    // above. Clearing the middle three rotation values flattens the copy, and the height stays the
    // recorded one.
    for (const Animated::Shadow& sh : an.shadows) {
      Placement& s = chapterPoses[static_cast<std::size_t>(sh.pose)].placement;
      const Placement& m = chapterPoses[static_cast<std::size_t>(sh.source)].placement;
      for (int k = 0; k < 3; ++k) {
        s.rot[k] = m.rot[k];
        s.rot[3 + k] = 0;
        s.rot[6 + k] = m.rot[6 + k];
      }
      s.pos[0] = m.pos[0];
      s.pos[1] = sh.height;
      s.pos[2] = m.pos[2];
    }
  }
}

void App::switchMotion(int step) {
  const std::vector<DrawItem> items = scene();
  const DrawItem* item = pick(items);
  if (!item) return;
  const auto c = static_cast<std::size_t>(chapter);
  const auto& chapterPoses = poses[c];
  // The picked item is matched by the address of its placement, so poses must not be resized
  // between scene() and this loop. Only parts in nodePoses count; pointing at a skin, a shadow or
  // an attached part changes nothing.
  for (Animated& an : animated[c]) {
    bool mine = false;
    for (const std::int32_t p : an.nodePoses)
      if (p >= 0 && &chapterPoses[static_cast<std::size_t>(p)].placement == item->placement) mine = true;
    if (!mine) continue;
    an.motion = stepMotion(animations, an.skeleton, an.motion, step);
    // The new motion may be shorter than the old one, so it starts from its first frame, and the
    // second motion is dropped.
    an.frame = 1.0f;
    an.secondMotion = -1;
    SDL_Log("creature type %d %s: motion %d %s (%d frames)", an.skeleton, animations.bodyName(an.skeleton).c_str(),
            an.motion, animations.motionName(an.motion).c_str(), framesOf(animations, an.motion));
    return;
  }
}

}  // namespace vesk
