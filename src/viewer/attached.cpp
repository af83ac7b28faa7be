// The second half of the creature set-up of a chapter: leftover recorded
// parts tied to the nodes they follow, shadows paired with the parts they
// copy, generated skins between two nodes, and the extra models of each
// body type asked for with the chapter's stage.
#include <SDL3/SDL.h>

#include <cmath>

#include "assets/part_draw.h"
#include "src/viewer/viewer_app.h"

namespace vesk {

namespace {

constexpr float kByName = 30, kByPose = 25;  // farthest a part attaches, in units
// The limit holds for each matrix element by itself; 0.03 is about 1.7 degrees of turn.
constexpr float kSameRotation = 0.03f;
// Much tighter than the limit for parts, since a shadow repeats its source's values and isn't
// merely near them.
constexpr float kSameShadow = 0.001f;

// A model's name without a damage suffix ("_dam" and a digit).
std::string strippedName(const CreatureCategories& categories, std::uint32_t model) {
  const std::string name = categories.name(model);
  const std::size_t at = name.rfind("_dam");
  if (at != std::string::npos && name.size() - (at + 4) >= 2 && name[at + 4] >= '0' && name[at + 4] <= '9')
    return name.substr(0, at);
  return name;
}

float distanceOf(const Xform& a, const Xform& b) {
  const float dx = a.t[0] - b.t[0], dy = a.t[1] - b.t[1], dz = a.t[2] - b.t[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool sameRotation(const Xform& a, const Xform& b) {
  for (int k = 0; k < 9; ++k)
    if (std::fabs(a.m[k] - b.m[k]) > kSameRotation) return false;
  return true;
}

// A node of -1 means that nothing was found, and the other two fields then have no meaning.
struct NodeChoice {
  std::size_t creature = 0;
  std::int32_t node = -1;
  float distance = 0;
};

}  // namespace

// Needs the chapter's creatures with their nodePoses and recorded frames filled in. The order of
// the passes matters: shadows may copy parts attached just before, and skins append poses, so they
// come after the loops that hold references into the list.
void App::setupAttachments(int c) {
  const auto ci = static_cast<std::size_t>(c);
  auto& chapterPoses = poses[ci];
  auto& creatures = animated[ci];

  // World transforms of every node of every creature at its matched frame.
  std::vector<std::vector<Xform>> world(creatures.size());
  for (std::size_t k = 0; k < creatures.size(); ++k) {
    const Animated& an = creatures[k];
    // The recorded frame is used, not the current one, because the loose parts were recorded at
    // that moment and only then lie where their nodes are. nodeScratch is shared, so it is copied
    // out before the next creature overwrites it.
    poseCreature(an.skeleton, an.motion, an.recordedFrame, an.secondMotion, an.recordedSecondFrame);
    for (const Xform& x : nodeScratch) world[k].push_back(an.base * x);
  }

  std::size_t attachedCount = 0;
  for (std::size_t i = 0; i < chapterPoses.size(); ++i) {
    Pose& pose = chapterPoses[i];
    if (pose.shadow || pose.animated) continue;
    const Xform p = fromPlacement(pose.placement);
    const std::string stripped = strippedName(categories, pose.placement.id);
    const auto known = categories.of(pose.placement.id);
    // A part that belongs to a recorded group may only join that group's creature; one without a
    // group may join any.
    auto candidate = [&](const Animated& an) { return pose.creature < 0 || an.creature == pose.creature; };
    // Returns the closest accepted node nearer than the limit. Of two equally near nodes the first
    // one found is kept.
    auto nearest = [&](float limit, auto&& accepts) {
      NodeChoice best;
      for (std::size_t k = 0; k < creatures.size(); ++k) {
        if (!candidate(creatures[k])) continue;
        for (std::size_t n = 0; n < world[k].size(); ++n) {
          if (!accepts(k, n)) continue;
          const float d = distanceOf(world[k][n], p);
          if (d < limit && (best.node < 0 || d < best.distance)) best = {k, static_cast<std::int32_t>(n), d};
        }
      }
      return best;
    };
    const auto& nodesOf = [&](std::size_t k) {
      return animations.skeletons[static_cast<std::size_t>(creatures[k].skeleton)].nodes;
    };

    bool byNameAllowed = !stripped.empty();
    // Without a group, only the category tells that a part belongs to a creature at all. Scenery,
    // effects and unknown models are therefore kept from joining a passing creature by name.
    if (pose.creature < 0) byNameAllowed &= known && *known != Category::World && *known != Category::Effects;
    if (byNameAllowed) {
      const NodeChoice byName = nearest(kByName, [&](std::size_t k, std::size_t n) {
        const std::uint32_t m = nodesOf(k)[n].model;
        return m != 0 && strippedName(categories, m) == stripped;
      });
      if (byName.node >= 0) {
        // A part matched by name stands in for the node's own model, so it gets no recorded offset
        // and takes the node's place directly.
        creatures[byName.creature].attached.push_back({static_cast<std::int32_t>(i), byName.node, Xform{}});
        SDL_Log("  attach %x %s by name", pose.placement.id, categories.name(pose.placement.id).c_str());
        pose.animated = true;
        ++attachedCount;
        continue;
      }
    }
    // A node turned the same way as the part is preferred, even when another lies nearer. Only if
    // there is none may a known creature part, or an effect with a group, take the nearest node
    // whatever its rotation.
    NodeChoice choice = nearest(kByPose, [&](std::size_t k, std::size_t n) { return sameRotation(world[k][n], p); });
    const bool effectsAlone = known && *known == Category::Effects && pose.creature < 0;
    if (choice.node < 0 && known && *known != Category::World && !effectsAlone)
      choice = nearest(kByPose, [](std::size_t, std::size_t) { return true; });
    if (choice.node < 0) continue;
    // The offset is the part's place as seen from the node, so that node times offset gives back
    // the recorded placement at the recorded frame. Without rotation, a node at x = 100 and a part
    // at 104 give an offset of 4; when the node moves to 110, the part goes to 114.
    creatures[choice.creature].attached.push_back(
        {static_cast<std::int32_t>(i), choice.node,
         inverse(world[choice.creature][static_cast<std::size_t>(choice.node)]) * p});
    SDL_Log("  attach %x %s to node %d (%.1f units)", pose.placement.id, categories.name(pose.placement.id).c_str(),
            choice.node, choice.distance);
    pose.animated = true;
    ++attachedCount;
  }
  if (attachedCount > 0)
    SDL_Log("chapter %d: %zu more recorded parts attached to animated creatures", c + 1, attachedCount);

  for (const Pose& pose : chapterPoses)
    if (!pose.animated && !pose.shadow && pose.creature >= 0 && settledCreatures[ci].count(pose.creature) &&
        !isDebris(pose.placement.id))
      SDL_Log("  not animated, stays as recorded: %x %s (group %d)", pose.placement.id,
              categories.name(pose.placement.id).c_str(), pose.creature);

  // Shadows follow the first part whose floor-plane placement they copy.
  for (Animated& an : creatures) {
    std::vector<std::int32_t> members;
    for (const std::int32_t p : an.nodePoses)
      if (p >= 0) members.push_back(p);
    for (const Animated::Attached& at : an.attached) members.push_back(at.pose);
    for (std::size_t s = 0; s < chapterPoses.size(); ++s) {
      Pose& shadow = chapterPoses[s];
      if (!shadow.shadow || shadow.animated) continue;
      for (const std::int32_t m : members) {
        const Placement& a = chapterPoses[static_cast<std::size_t>(m)].placement;
        const Placement& b = shadow.placement;
        // The largest difference in x, z and the first and last three rotation values decides.
        // Height and the middle three are left out because updateAnimation gives a shadow its own
        // values there.
        float d = std::max(std::fabs(a.pos[0] - b.pos[0]), std::fabs(a.pos[2] - b.pos[2]));
        for (const int k : {0, 1, 2, 6, 7, 8}) d = std::max(d, std::fabs(a.rot[k] - b.rot[k]));
        if (d < kSameShadow) {
          an.shadows.push_back({static_cast<std::int32_t>(s), m, b.pos[1]});
          // Marks the shadow as taken, so no later creature claims it too.
          shadow.animated = true;
          break;
        }
      }
    }
  }

  // Generated skins, built by the arcade source with the chapter's stage.
  ArcadeSource* arcade = arcadeSource();
  if (arcade && arcade->available()) {
    std::vector<ArcadeSource::SkinRequest> requests;
    for (std::size_t k = 0; k < creatures.size(); ++k) {
      Animated& an = creatures[k];
      for (int which = 0; which <= 1; ++which) {
        ArcadeSource::Skin skin;
        if (!arcade->skinInfo(an.skeleton, skin, which)) continue;
        // skinInfo names the two parts by role. They are replaced by node indexes here, which is
        // what updateAnimation looks up in nodeScratch.
        const int a = animations.nodeOfRole(an.skeleton, skin.partA);
        const int b = animations.nodeOfRole(an.skeleton, skin.partB);
        if (a < 0 || b < 0) continue;
        skin.partA = a;
        skin.partB = b;
        // The new pose is copied from node B's part, or, if that node has none, from the
        // creature's part with the highest index. A creature without any placed part gets no skin.
        std::int32_t templ = an.nodePoses[static_cast<std::size_t>(b)];
        if (templ < 0)
          for (const std::int32_t p : an.nodePoses) templ = std::max(templ, p);
        if (templ < 0) continue;
        // Two ids per creature, in a block of 0x1000 per chapter: c = 1, k = 3 and which = 1 give
        // 0xF0001007. The blocks stay apart as long as a chapter has no more than 2048 creatures.
        const std::uint32_t model = 0xF0000000u + static_cast<std::uint32_t>(c) * 0x1000u +
                                    2u * static_cast<std::uint32_t>(k) + static_cast<std::uint32_t>(which);
        // The index is the list's size before the push_back below, so this line must stay ahead of
        // it.
        an.skins.push_back({static_cast<std::int32_t>(chapterPoses.size()), std::move(skin)});
        // A copy, not a reference: push_back may move the list's storage.
        Pose pose = chapterPoses[static_cast<std::size_t>(templ)];
        pose.shadow = false;
        pose.placement.id = pose.placement.model = model;
        pose.animated = true;
        pose.hidden = false;
        chapterPoses.push_back(pose);
        requests.push_back({model, an.skeleton, which});
      }
    }
    // Assigned even when empty, so requests from an earlier set-up of the chapter don't linger.
    // Each carries the same model id as its pose, which ties the built mesh to it.
    arcade->skinRequests[c] = requests;
    if (!requests.empty()) SDL_Log("chapter %d: %zu generated skins (bellies)", c + 1, requests.size());
  }

  std::vector<std::uint32_t> extra;
  for (const Animated& an : creatures) {
    const std::vector<std::uint32_t> more = partDrawExtraModels(an.skeleton);
    extra.insert(extra.end(), more.begin(), more.end());
  }
  requestModels(c, extra);
}

}  // namespace vesk
