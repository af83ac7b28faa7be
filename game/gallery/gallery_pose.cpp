// Turning the shown entry into placed models for one gallery frame: the
// skeleton posed at a motion frame with each part's damage and extra models,
// the big-head mod, the arcade skins, the body's bounds measured once per
// selection, the body's draw items, and the short-lived blood effects.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/part_draw.h"
#include "game/gallery/gallery.h"
#include "game/mods/builtin_mods.h"

namespace vesk::game {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegrees = 0.017453292f;
// Skin models are keyed by this base plus the body type, in the same map as the stage's models.
constexpr std::uint32_t kSkinKeyBase = 0xF0000000u;

// Null for a missing stage, an unknown id or a model without triangles, so callers need one test
// only.
const Model* drawable(const StageData* data, std::uint32_t id) {
  if (!data) return nullptr;
  const auto found = data->models.find(id);
  return found != data->models.end() && found->second.triangleCount() > 0 ? &found->second : nullptr;
}

Xform rotation(const float m[9]) {
  Xform x;
  std::copy(m, m + 9, x.m);
  return x;
}

// Ry(first) * Rx(second) * Rz(third), angles in degrees.
Xform turnOf(float first, float second, float third) {
  const float a = first * kDegrees, b = second * kDegrees, c = third * kDegrees;
  const float ry[9] = {std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a)};
  const float rx[9] = {1, 0, 0, 0, std::cos(b), -std::sin(b), 0, std::sin(b), std::cos(b)};
  const float rz[9] = {std::cos(c), -std::sin(c), 0, std::sin(c), std::cos(c), 0, 0, 0, 1};
  return rotation(ry) * rotation(rx) * rotation(rz);
}

float largestSide(const Model* model) {
  if (!model) return 0;
  float side = 0;
  for (int k = 0; k < 3; ++k) side = std::max(side, model->boundsMax[k] - model->boundsMin[k]);
  return side;
}

}  // namespace

// Widens lo and hi by the eight turned corners of the model's box; bit 0 of the corner number
// picks X, bit 1 Y and bit 2 Z, so corner 5 is max X, min Y, max Z. The box only grows, so callers
// start with lo far above hi.
void growPlacedBox(const Model& m, const Placement& p, float lo[3], float hi[3]) {
  for (int corner = 0; corner < 8; ++corner) {
    const float c[3] = {corner & 1 ? m.boundsMax[0] : m.boundsMin[0], corner & 2 ? m.boundsMax[1] : m.boundsMin[1],
                        corner & 4 ? m.boundsMax[2] : m.boundsMin[2]};
    for (int k = 0; k < 3; ++k) {
      const float v = p.rot[3 * k] * c[0] + p.rot[3 * k + 1] * c[1] + p.rot[3 * k + 2] * c[2] + p.pos[k];
      lo[k] = std::min(lo[k], v);
      hi[k] = std::max(hi[k], v);
    }
  }
}

// Adds one drawable model to the body and skips others silently. placementNodes grows in step with
// bodyPlacements, so the same index serves both; a node of -1 means no skeleton node.
void Gallery::place(std::uint32_t model, const Xform& transform, int node) {
  if (!drawable(frameStage, model)) return;
  Placement p;
  p.id = p.model = model;
  toPlacement(transform, p);
  p.row = -1;
  if (!poseXforms.empty()) {
    // Taking off the root's X and Z keeps a walking body in the middle of the view. Y stays, so
    // jumps and falls still show. This needs poseXforms filled before the first call.
    p.pos[0] -= poseXforms[0].t[0];
    p.pos[2] -= poseXforms[0].t[2];
  }
  bodyPlacements.push_back(p);
  placementNodes.push_back(node);
}

// Rebuilds the body's placements from nothing for one frame. Pose, portrait turns, damage models,
// big head and skin follow in that order, each working on the result of those before it.
void Gallery::poseAt(int motionNumber, float atFrame) {
  const GalleryEntry& entry = entryNow();
  bodyPlacements.clear();
  placementNodes.clear();
  if (entry.type < 0) {
    // With no pose left over from an earlier entry, place() does not shift the model.
    poseXforms.clear();
    place(static_cast<std::uint32_t>(motionNumber), Xform{}, -1);
    return;
  }
  const int type = entry.type;
  const int frames = motionNumber >= 0 && motionNumber < static_cast<int>(animations.motions.size())
                         ? std::max(1, animations.motions[motionNumber].frames)
                         : 1;
  // Holds the frame to 1..frames: of 30 frames, 0.5 gives 1 and 31 gives 30.
  const int f = atFrame < 1 ? 1 : std::min(static_cast<int>(atFrame), frames);
  animations.pose(type, motionNumber, f, poseXforms, -1, 1);
  const Skeleton& skeleton = animations.skeletons[type];
  const auto& nodes = skeleton.nodes;
  auto classOf = [&](std::size_t i, int kind) { return animations.partClass(type, nodes[i].part, kind); };

  if (useCustom && portraitFrame) {
    // Turns the first node of the class, and all below it, about that node's own joint.
    auto turnClass = [&](int cls, const Xform& r) {
      for (std::size_t first = 0; first < nodes.size() && first < poseXforms.size(); ++first) {
        if (classOf(first, 3) != cls) continue;
        Xform about = r;
        // The translation p - R * p leaves the joint where it is. With p at (1, 0, 0) and a
        // quarter turn about Y, R * p is (0, 0, -1) and the translation (1, 0, 1), which brings p
        // back to (1, 0, 0).
        const float* p = poseXforms[first].t;
        for (int k = 0; k < 3; ++k)
          about.t[k] = p[k] - (r.m[3 * k] * p[0] + r.m[3 * k + 1] * p[1] + r.m[3 * k + 2] * p[2]);
        std::vector<bool> below(nodes.size(), false);
        below[first] = true;
        // One forward pass finds the whole branch, provided that parents come before their
        // children in the node list.
        for (std::size_t j = first; j < nodes.size() && j < poseXforms.size(); ++j) {
          if (j > first && !(nodes[j].parent >= 0 && below[nodes[j].parent])) continue;
          below[j] = true;
          poseXforms[j] = about * poseXforms[j];
        }
        return;
      }
    };
    const float* head = portraitHeadTurn;
    if (head[0] != 0 || head[1] != 0 || head[2] != 0) turnClass(1, turnOf(head[0], head[1], head[2]));
    const float* arm = portraitArmTurn;
    if (arm[1] != 0 || arm[0] != 0) {
      // The two arm classes get opposite signs, so one setting moves both arms as mirror images.
      turnClass(3, turnOf(0, arm[1], arm[0]));
      turnClass(2, turnOf(0, -arm[1], -arm[0]));
    }
  }

  std::vector<std::uint32_t> models;
  std::vector<bool> removed;
  damageModels(skeleton, models, removed);
  const bool pcStage = frameStage && frameStage->source == Source::Pc;
  std::vector<std::uint32_t> parts;
  for (std::size_t j = 0; j < nodes.size() && j < poseXforms.size(); ++j) {
    // A node without a model, one that damage took away, or one whose step model is 0 or 1 places
    // nothing.
    if (nodes[j].model == 0 || removed[j] || models[j] < 2) continue;
    PartDrawState state;
    state.type = type;
    state.part = nodes[j].part;
    state.kind = classOf(j, 3);
    state.motion = motionNumber;
    // The draw state counts frames from 0, while f counts from 1.
    state.frame = f - 1;
    state.ticks = static_cast<int>(clock);
    state.class0 = classOf(j, 0);
    state.model = static_cast<std::int32_t>(models[j]);
    state.noExtra = pcStage;
    partDrawModels(state, parts);
    for (std::uint32_t m : parts) place(m, poseXforms[j], static_cast<int>(j));
  }

  if (bigHeadTypeOn(type) && !useCustom) {
    const float s = bigHeadSettings()->size;
    // Finds for each node the topmost head node above it. A head-class node under another takes
    // over that root, so the whole head grows about a single joint.
    std::vector<int> headRoot(nodes.size(), -1);
    for (std::size_t j = 0; j < nodes.size(); ++j) {
      const int parent = nodes[j].parent;
      if (parent >= 0 && parent < static_cast<int>(j) && headRoot[parent] >= 0) headRoot[j] = headRoot[parent];
      else if (classOf(j, 3) == 1) headRoot[j] = static_cast<int>(j);
    }
    for (std::size_t i = 0; i < bodyPlacements.size(); ++i) {
      const int node = placementNodes[i];
      if (node < 0 || headRoot[node] < 0 || headRoot[node] >= static_cast<int>(poseXforms.size())) continue;
      Placement& p = bodyPlacements[i];
      const float* t = poseXforms[headRoot[node]].t;
      // The joint is moved into the placements' space, without the root's X and Z, before it
      // serves as the centre.
      const float h[3] = {t[0] - poseXforms[0].t[0], t[1], t[2] - poseXforms[0].t[2]};
      for (float& v : p.rot) v *= s;
      // Scales the distance from the joint along with the rotation: with size 2, a part at height
      // 12 over a joint at 10 moves to 14.
      for (int k = 0; k < 3; ++k) p.pos[k] = h[k] + s * (p.pos[k] - h[k]);
    }
  }

  if (arcade && frameStage && frameStage->source == Source::Arcade) {
    ArcadeSource::Skin skin;
    const auto found = frameStage->models.find(kSkinKeyBase + static_cast<std::uint32_t>(type));
    if (found != frameStage->models.end() && arcade->skinInfo(type, skin, 0)) {
      const int a = animations.nodeOfRole(type, skin.partA), b = animations.nodeOfRole(type, skin.partB);
      const int posed = static_cast<int>(poseXforms.size());
      if (a >= 0 && b >= 0 && a < posed && b < posed) {
        // Leads from part A's space to part B's. The joint points are carried over with it because
        // the rebuilt skin is placed with B's transform.
        const Xform toB = inverse(poseXforms[b]) * poseXforms[a];
        std::vector<std::array<float, 3>> points = skin.jointPoints;
        for (auto& point : points) {
          const float v[3] = {point[0], point[1], point[2]};
          for (int k = 0; k < 3; ++k)
            point[k] = toB.m[3 * k] * v[0] + toB.m[3 * k + 1] * v[1] + toB.m[3 * k + 2] * v[2] + toB.t[k];
        }
        arcade->rebuildSkin(frameChapter, skin, points, found->second);
        // The rebuilt mesh replaces the stored one in place, so the renderer has to be told before
        // the skin is drawn in this pose.
        renderer.updateModel(*frameStage, found->second);
        place(found->first, poseXforms[b], -1);
      }
    }
  }
}

// Measures one box over several frames of the motion, so the camera does not jump as the body
// moves. It leaves the last sampled pose behind, and the caller must pose the wanted frame
// afterwards.
void Gallery::sampleBounds() {
  boundsPass = true;
  const GalleryEntry& entry = entryNow();
  const bool still = entry.type < 0;
  const int shown = motions.empty() ? 0 : (still ? motions.front() : motions[motion]);
  std::vector<bool> excluded;
  if (!still) {
    const auto& nodes = animations.skeletons[entry.type].nodes;
    excluded.assign(nodes.size(), false);
    std::vector<bool> isParent(nodes.size(), false);
    for (const SkeletonNode& n : nodes)
      if (n.parent >= 0) isParent[n.parent] = true;
    // Looks for end nodes of three classes whose model is over 1.6 times as long as the parent's:
    // over a parent of 10, a side of 17 is left out and 15 stays. Counting them would push the
    // camera back; they are still drawn.
    for (std::size_t j = 0; j < nodes.size(); ++j) {
      const int cls = animations.partClass(entry.type, nodes[j].part, 3);
      const int parent = nodes[j].parent;
      if (nodes[j].model == 0 || (cls != 6 && cls != 7 && cls != 16) || parent < 0 || nodes[parent].model == 0 ||
          isParent[j])
        continue;
      const Model* own = frameStage ? (frameStage->models.count(nodes[j].model) ? &frameStage->models.at(nodes[j].model) : nullptr) : nullptr;
      const Model* up = frameStage ? (frameStage->models.count(nodes[parent].model) ? &frameStage->models.at(nodes[parent].model) : nullptr) : nullptr;
      excluded[j] = largestSide(own) > 1.6f * largestSide(up);
    }
  }
  const int n = still || shown < 0 || shown >= static_cast<int>(animations.motions.size())
                    ? 1
                    : std::max(1, animations.motions[shown].frames);
  // Samples about eight frames: 100 frames give a step of 12 and the frames 1, 13 and so on to 97.
  // Below 16 frames each one is taken.
  const int step = std::max(1, n / 8);
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (int f = 1; f <= n; f += step) {
    poseAt(shown, static_cast<float>(f));
    for (std::size_t i = 0; i < bodyPlacements.size(); ++i) {
      const int node = placementNodes[i];
      if (node >= 0 && node < static_cast<int>(excluded.size()) && excluded[node]) continue;
      const Placement& p = bodyPlacements[i];
      growPlacedBox(frameStage->models.at(p.model), p, lo, hi);
    }
  }
  for (int k = 0; k < 3; ++k) boundsCentre[k] = (lo[k] + hi[k]) / 2;
  // Half the diagonal of the floor area, so the box fits at any yaw: sides of 6 and 8 give 5. The
  // lower limit keeps tiny models from a near-zero camera distance.
  boundsHalf[0] = std::max(0.5f, std::hypot(hi[0] - lo[0], hi[2] - lo[2]) / 2);
  boundsHalf[1] = std::max(0.5f, (hi[1] - lo[1]) / 2);
  boundsPass = false;
  boundsKnown = true;
}

// Starts from the model's own set, then its first listed one, then 0 for arcade data. The
// preferred set wins if the model lists it or lists none: with sets 2 and 4 and no own set, a
// preferred 4 gives 4 and a preferred 3 gives 2.
int Gallery::textureVariant(const Model& model, const StageData& data, int preferred) const {
  int variant = model.textureSet;
  if (variant < 0 && !model.sets.empty()) variant = model.sets.front();
  if (variant < 0 && data.source == Source::Arcade && !data.textureSets.empty()) variant = 0;
  if (preferred >= 0 &&
      (model.sets.empty() || std::find(model.sets.begin(), model.sets.end(), preferred) != model.sets.end()))
    variant = preferred;
  return variant;
}

// Adds one item per placement, in the same order. The items point into bodyPlacements, so that
// list must not change until the frame is drawn.
void Gallery::bodyItems() {
  const GalleryEntry& entry = entryNow();
  const bool arcadeStage = frameStage->source == Source::Arcade;
  float lightDir[3] = {0, 1, 0};
  if (light > 0) {
    // The view's yaw is added so the light keeps its side on screen as the camera turns. The
    // factors are the cosine and sine of 35 degrees, which gives a unit vector.
    const float a = (light - 1) * kPi / 4 + yaw;
    lightDir[0] = 0.819f * std::sin(a);
    lightDir[1] = 0.574f;
    lightDir[2] = 0.819f * std::cos(a);
  }
  std::uint16_t flat = 0xFFFF;
  if (entry.untextured && arcadeStage && (untextured || !galleryCutLook(entry.type))) flat = 700;
  float hue = -1;
  if (bloodSet && entry.type >= 0) {
    const bool creatureCategory = entry.category == 2 || entry.category == 5;
    if (blood.rainbow) {
      hue = 4;
      if (creatureCategory && blood.creature != 2) {
        // The multiplication wraps in 32 bits and spreads neighbouring types far apart. The upper
        // 16 bits become a hue from 0.08 to just under 0.92; type 0 gets about 0.60. The creature
        // setting 1 adds 2 on top.
        const std::uint32_t h = static_cast<std::uint32_t>(entry.type + 1) * 2654435761u;
        hue = static_cast<float>(h >> 16) * 0.84f / 65536.0f + 0.08f + (blood.creature == 1 ? 2.0f : 0.0f);
      }
    } else if (arcadeStage && blood.color == 5 && creatureCategory) {
      hue = 0;
    }
  }
  for (const Placement& p : bodyPlacements) {
    const Model& model = frameStage->models.at(p.model);
    DrawItem item;
    item.stage = frameStage;
    item.model = &model;
    item.placement = &p;
    item.variant = textureVariant(model, *frameStage, lookSet);
    item.ownLight = true;
    std::copy(lightDir, lightDir + 3, item.light);
    item.fade = 1;
    item.flat = flat;
    item.bloodHue = hue;
    items.push_back(item);
  }
}

// Starts new spurts at stumps, drops effects that have run out and appends items for the rest. It
// uses the pose of the current frame, so it must run after poseAt().
void Gallery::effects(const float right[3], const float up[3], const float forward[3]) {
  const GalleryEntry& entry = entryNow();
  fxPlacements.clear();
  if (thumbPass || entry.type < 0 || useCustom) return;
  const auto& nodes = animations.skeletons[entry.type].nodes;
  if (blood.gore) {
    std::vector<std::uint32_t> models;
    std::vector<bool> removed;
    damageModels(animations.skeletons[entry.type], models, removed);
    std::vector<int> stumps;
    // Only the top of a cut branch counts: a removed node whose parent is still there. Removed
    // nodes further down give no spurt of their own.
    for (std::size_t j = 0; j < nodes.size(); ++j)
      if (removed[j] && nodes[j].parent >= 0 && !removed[nodes[j].parent]) stumps.push_back(static_cast<int>(j));
    if (stumps.empty()) {
      // With nothing cut, the next spurt stays due now, so a fresh stump bleeds at once.
      nextSpurt = clock;
    } else {
      // A due time more than one interval ahead cannot come from the present clock, so it is
      // pulled back instead of being waited for.
      if (nextSpurt > clock + 20) nextSpurt = clock;
      if (clock >= nextSpurt) {
        for (int j : stumps) {
          Fx spurt;
          spurt.kind = 1;
          spurt.start = clock;
          if (j < static_cast<int>(poseXforms.size())) {
            spurt.pos[0] = poseXforms[j].t[0] - poseXforms[0].t[0];
            spurt.pos[1] = poseXforms[j].t[1];
            spurt.pos[2] = poseXforms[j].t[2] - poseXforms[0].t[2];
          }
          spurt.node = j;
          fx.push_back(spurt);
        }
        nextSpurt = clock + 20;
      }
    }
  }
  const int posed = static_cast<int>(poseXforms.size());
  // Also drops effects that start after the present clock, and splashes whose node has no
  // transform. The splash branch below indexes poseXforms by node without a check and depends on
  // this.
  fx.erase(std::remove_if(fx.begin(), fx.end(),
                          [&](const Fx& e) {
                            const std::uint32_t life = e.kind == 1 ? kSpurtFrames : kSplashFrames;
                            return clock - e.start > life - 1 || clock < e.start ||
                                   (e.kind == 0 && (e.node < 0 || e.node >= posed));
                          }),
           fx.end());
  const StageData* arcadeStage = stage(Source::Arcade, frameChapter);
  fxPlacements.reserve(fx.size());
  std::vector<std::pair<const StageData*, const Model*>> found;
  for (const Fx& e : fx) {
    const int age = static_cast<int>(clock - e.start);
    // Each tick of age has its own model: an effect 3 ticks old shows the kind's first model
    // number plus 3.
    const std::uint32_t id = static_cast<std::uint32_t>(age) + (e.kind == 1 ? kSpurtModel : kSplashModel);
    const StageData* from = frameStage;
    const Model* model = drawable(frameStage, id);
    if (!model) {
      // The stage changes with the model, so the texture set is later looked up in the data that
      // owns it.
      from = arcadeStage;
      model = drawable(arcadeStage, id);
    }
    if (!model) continue;
    Placement p;
    p.id = p.model = id;
    if (e.kind == 1) {
      std::copy(e.pos, e.pos + 3, p.pos);
      // Entries 0, 4 and 8 are the diagonal, so this is a plain scale of 0.4 without a turn.
      for (int k = 0; k < 9; ++k) p.rot[k] = k % 4 == 0 ? 0.4f : 0.0f;
    } else {
      const float* t = poseXforms[e.node].t;
      // Moves the splash 2 units towards the camera so the body does not hide it. The columns
      // below are the camera's own axes, which turn it to face the viewer.
      p.pos[0] = t[0] - poseXforms[0].t[0] - 2 * forward[0];
      p.pos[1] = t[1] - 2 * forward[1];
      p.pos[2] = t[2] - poseXforms[0].t[2] - 2 * forward[2];
      for (int k = 0; k < 3; ++k) {
        p.rot[3 * k] = right[k];
        p.rot[3 * k + 1] = up[k];
        p.rot[3 * k + 2] = -forward[k];
      }
    }
    fxPlacements.push_back(p);
    found.emplace_back(from, model);
  }
  // Pointers into fxPlacements are taken once the list is complete. Skipped effects were left out
  // of both lists, so index i still matches in each.
  for (std::size_t i = 0; i < fxPlacements.size(); ++i) {
    DrawItem item;
    item.stage = found[i].first;
    item.model = found[i].second;
    item.placement = &fxPlacements[i];
    item.variant = textureVariant(*found[i].second, *found[i].first, -1);
    item.fade = 1;
    items.push_back(item);
  }
}

}  // namespace vesk::game
