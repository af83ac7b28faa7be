// The Chapter 1 ride's event scripts: the dry run that finds the creatures
// they spawn, one ride step, and the making of one spawned creature.
#include <SDL3/SDL.h>

#include <cmath>
#include <map>
#include <set>

#include "assets/part_draw.h"
#include "src/viewer/viewer_app.h"

namespace vesk {

namespace {

// At 60 steps a second this is about 55 minutes of ride, a bound for scripts that would wait
// forever.
constexpr int kDryRunSteps = 200000;
constexpr float kSpawnLife = 5.0f;  // seconds of ride time

std::vector<std::int32_t> chapter1Events() {
  return {std::begin(App::kChapter1Events), std::end(App::kChapter1Events)};
}

}  // namespace

// Uses a runner of its own, so the ride's state is untouched. It collects the types ahead of the
// ride so their models are requested before spawn needs them.
void App::prepareScripts() {
  EventRunner dry;
  dry.start(&scripts, 0, chapter1Events());
  std::set<std::int32_t> types;
  for (int n = 0; n < kDryRunSteps && dry.scripts && !dry.finished; ++n) {
    dry.step(0);
    for (const SpawnRecord& rec : dry.takeSpawns()) types.insert(rec.type);
  }
  std::vector<std::uint32_t> models;
  for (const std::int32_t t : types) {
    if (t < 0 || static_cast<std::size_t>(t) >= animations.skeletons.size()) continue;
    for (const SkeletonNode& node : animations.skeletons[static_cast<std::size_t>(t)].nodes)
      if (node.model != 0) models.push_back(node.model);
  }
  for (const std::int32_t t : types) {
    const std::vector<std::uint32_t> extra = partDrawExtraModels(t);
    models.insert(models.end(), extra.begin(), extra.end());
  }
  requestModels(0, models);
  SDL_Log("event scripts: Chapter 1 spawns %zu creature types (%zu models)", types.size(), models.size());
}

// Each call stands for 1/60 second of ride time, so a creature lives about 300 calls.
void App::stepScripts() {
  auto& chapterPoses = poses[0];
  int live = 0;
  for (Spawn& s : spawns) {
    // Expired entries stay in the list, because spawn numbers new creatures by its length.
    if (s.expired) continue;
    s.age += 1.0f / 60.0f;
    if (s.age > kSpawnLife) {
      s.expired = true;
      // Parts are hidden rather than erased: other spawns, animated creatures and cycles refer to
      // this vector by index.
      for (const std::int32_t p : s.parts) chapterPoses[static_cast<std::size_t>(p)].hidden = true;
    } else {
      ++live;
    }
  }
  // Living creatures are counted before the scripts run, and new ones are made afterwards, so a
  // new spawn first counts in the next step.
  runner.step(live);
  for (const SpawnRecord& rec : runner.takeSpawns()) spawn(rec);
}

// The checks that can give up all come before the first part is added, so a rejected record leaves
// nothing behind.
void App::spawn(const SpawnRecord& rec) {
  // The motion a spawned creature of a type plays, as the game shows it.
  static const std::map<std::int32_t, std::int32_t> kReplayMotion = {
      {0, 106},  {2, 461},  {3, 509},  {6, 312},  {7, 179},  {8, 106},  {11, 560},
      {13, 461}, {16, 566}, {17, 211}, {19, 211}, {20, 255}, {21, 374}, {28, 564},
      {29, 560}, {34, 220}, {41, 646}, {42, 644}, {43, 647}, {55, 22}};
  const std::int32_t t = rec.type;
  if (t < 0 || static_cast<std::size_t>(t) >= animations.skeletons.size()) return;
  const Skeleton& skeleton = animations.skeletons[static_cast<std::size_t>(t)];
  if (skeleton.nodes.empty()) return;
  std::int32_t motion = -1;
  // The table's motion is used only if it fits the skeleton; otherwise the first motion that fits
  // is taken.
  if (const auto it = kReplayMotion.find(t); it != kReplayMotion.end() && motionBelongs(animations, t, it->second))
    motion = it->second;
  for (std::size_t m = 0; motion < 0 && m < animations.motions.size(); ++m)
    if (motionBelongs(animations, t, static_cast<int>(m))) motion = static_cast<std::int32_t>(m);
  if (motion < 0) return;

  const auto creature = static_cast<std::int32_t>(kSpawnedCreatures + spawns.size());
  Animated an;
  an.skeleton = t;
  an.motion = an.recordedMotion = motion;
  an.creature = creature;
  an.frame = an.secondFrame = 1.0f;
  an.recordedFrame = an.recordedSecondFrame = 1;
  an.secondMotion = -1;
  // The heading is in radians and turns about the y axis; heading 0 gives the identity.
  const float ch = std::cos(rec.heading), sh = std::sin(rec.heading);
  an.base.m[0] = ch, an.base.m[1] = 0, an.base.m[2] = -sh;
  an.base.m[3] = 0, an.base.m[4] = 1, an.base.m[5] = 0;
  an.base.m[6] = sh, an.base.m[7] = 0, an.base.m[8] = ch;
  an.base.t[0] = rec.x, an.base.t[1] = rec.y, an.base.t[2] = rec.z;
  an.nodePoses.assign(skeleton.nodes.size(), -1);

  auto& chapterPoses = poses[0];
  Spawn s;
  for (std::size_t n = 0; n < skeleton.nodes.size(); ++n) {
    const std::uint32_t m = skeleton.nodes[n].model;
    // Nodes without a model get no part and keep -1 in nodePoses.
    if (m == 0) continue;
    Pose pose;
    pose.textureSet = 0;
    const auto known = categories.of(m);
    pose.category = static_cast<std::uint8_t>(known ? *known : Category::Zombies);
    pose.placement.id = pose.placement.model = m;
    pose.placement.row = -1;
    pose.creature = creature;
    pose.animated = true;
    // The index must be taken before the push, while the size still equals the new element's
    // position.
    const auto index = static_cast<std::int32_t>(chapterPoses.size());
    chapterPoses.push_back(pose);
    an.nodePoses[n] = index;
    s.parts.push_back(index);
  }
  animated[0].push_back(std::move(an));
  s.animatedIndex = animated[0].size() - 1;
  spawns.push_back(std::move(s));
  // The event number serves the log only; -1 stands for a position past the end of the order.
  const int event = runner.position < runner.order.size() ? runner.order[runner.position] : -1;
  SDL_Log("spawn type %d %s at %.1f %.1f %.1f (event %d, path %d frame %.0f)", t, CreatureCategories::typeName(t),
          rec.x, rec.y, rec.z, event, runner.path, runner.frame);
}

}  // namespace vesk
