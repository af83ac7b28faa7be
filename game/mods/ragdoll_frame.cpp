// The rag-doll driver of one game frame: it watches the bodies the game
// draws, hands a dying body over to a rag doll, steps the rag dolls, lowers
// their floors as the game's bodies fall, keeps them for the stay time after
// the game let go of them, and poses their models in the draw lists.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/mods/builtin_mods.h"
#include "game/mods/ragdoll.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

// A frame number this far behind the last one handled starts afresh.
constexpr std::uint64_t kReplayWindow = 600;
// Shots are kept this many frames for the rag dolls made after them.
constexpr std::uint64_t kShotMemory = 4;

}  // namespace

void Ragdolls::clear() {
  rags.clear();
  lastPoses.clear();
  lastFlashes.clear();
  shots.clear();
  seenBodies.clear();
}

void Ragdolls::ownersAndPoses(Runtime& runtime, FrameWork& work) {
  port::Mem& mem = runtime.mem;
  std::map<U, bool> loose;
  std::map<U, U> looseModels;
  work.owners.assign(runtime.drawModels.size(), {0, 0});
  for (std::size_t i = 0; i < runtime.drawModels.size(); ++i) {
    const DrawModel& d = runtime.drawModels[i];
    const bool shadow = (d.shadow & 1) != 0;
    U key = 0, id = 0;
    if (d.body != 0) {
      if (!human(runtime, mem.s16(d.body + 204))) continue;
      key = d.body;
      id = d.part;
      work.owners[i] = {key, id};
      if (id == 0) continue;
    } else if (d.task != 0) {
      auto [answer, fresh] = loose.try_emplace(d.task, false);
      if (fresh) answer->second = looseCreature(runtime, d.task);
      if (!answer->second) continue;
      key = d.task;
      if (shadow) {
        work.owners[i] = {key, 0};
        continue;
      }
      id = 0x80000000u | looseModels[key]++;
      work.owners[i] = {key, id};
    } else {
      continue;
    }
    if (shadow) continue;
    // A pose holds finite matrices only; a body without one has no pose.
    if (const auto known = work.poses.find(key); known != work.poses.end()) {
      known->second.loose = d.body == 0;
      if (known->second.mats.count(id) != 0) continue;
    }
    const Mat world = ragdoll::mul(work.cameraInv, ragdoll::fromRuntime(d.matrix));
    if (!ragdoll::finite(world)) continue;
    Pose& pose = work.poses[key];
    pose.loose = d.body == 0;
    pose.mats[id] = world;
    pose.order.push_back(id);
  }
  for (const auto& [key, pose] : work.poses) work.reduced[key] = pose.mats;
}

void Ragdolls::frame(Runtime& runtime) {
  port::Mem& mem = runtime.mem;
  const RagdollSettings& settings = *ragdollSettings();
  const std::int32_t chapterNow = mem.s8(port::A::kChapter);
  const std::uint64_t now = runtime.frameNumber;
  FrameWork work;

  // 1. A change of chapter or a long jump back in time starts afresh; a
  // short step back re-simulates frames already handled.
  if (started && chapterNow == chapter && now + kReplayWindow >= lastFrame) {
    work.isNew = now > lastFrame;
    if (work.isNew) lastFrame = now;
  } else {
    clear();
    chapter = chapterNow;
    started = true;
    lastFrame = now;
    work.isNew = true;
  }

  // 2. to 5.
  work.camera = ragdoll::fromRuntime(runtime.camera);
  work.cameraInv = ragdoll::inverse(work.camera);
  if (work.isNew && kindsSwitch() && runtime.logLine) kindsTrace(runtime);
  goreFrame(runtime, work);
  ownersAndPoses(runtime, work);

  // 6. The game lets go of a body for good when its record is reused or it
  // leaves every dying routine.
  for (Rag& rag : rags)
    if (rag.gameDying) rag.gameDying = mem.u32(rag.task + 8) == rag.identity && dying(runtime, rag.task);

  // 7. Takeover of dying bodies, then the shots.
  if (work.isNew) {
    std::vector<std::int32_t> created;
    for (const auto& [key, pose] : work.poses) {
      if (!dying(runtime, key)) continue;
      const U serial = mem.u32(key + 8);
      const bool held = std::any_of(rags.begin(), rags.end(),
                                    [&, key = key](const Rag& r) { return r.task == key && r.identity == serial; });
      if (held) continue;
      const std::size_t before = rags.size();
      const std::int32_t number = nextNumber;
      create(runtime, key, pose);
      if (rags.size() != before || nextNumber != number) created.push_back(number);
    }
    const std::vector<Shot> fresh = detectShots(runtime, work);
    if (settings.push > 0) applyShots(runtime, fresh, created);
    std::erase_if(shots, [&](const Shot& s) { return s.frame + kShotMemory < now; });
    shots.insert(shots.end(), fresh.begin(), fresh.end());
  }

  // 8. and 9.
  walls = runtime.ragdollWalls && !noWallsSwitch() ? runtime.ragdollWalls() : nullptr;
  if (work.isNew) collideBodies();

  // 10. Floors, steps and matrices.
  for (Rag& rag : rags) {
    if (work.isNew) {
      if (rag.followFloor) {
        float lowered = std::numeric_limits<float>::quiet_NaN();
        if (rag.gameDying) {
          if (const auto pose = work.reduced.find(rag.task); pose != work.reduced.end()) {
            float m = std::numeric_limits<float>::infinity();
            for (const auto& [id, mat] : pose->second) m = std::min(m, mat[10]);
            if (std::isfinite(m) && m - rag.radius < rag.floor - 0.01f) lowered = m - rag.radius;
          }
        } else if (rag.released == 0) {
          const float stage = mem.f32(port::A::kDefaultFloor);
          if (std::isfinite(stage) && stage < rag.floor - 0.01f && rag.floor - stage < 150) lowered = stage;
        }
        if (!std::isnan(lowered)) {
          rag.floor = lowered;
          rag.asleep = false;
          rag.quietSteps = 0;
        }
      }
      step(rag);
      ++rag.age;
      if (!rag.gameDying) ++rag.released;
      if (trace() && runtime.logLine) ragTrace(runtime, rag);
    }
    rebuild(rag);
  }

  // 11. Release after the stay time.
  std::erase_if(rags, [&](const Rag& r) { return !r.gameDying && r.released >= settings.stayFrames; });

  // 12. and 13.
  draw(runtime, work);
  if (work.isNew) lastPoses = std::move(work.reduced);
}

}  // namespace vesk::game
