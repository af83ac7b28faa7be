// Turns the recording's still creature parts into creatures that move: per
// creature number the skeleton whose node models cover the parts best, the
// part of each node, the motion frame whose joint rotations reproduce the
// recorded ones, and the base transform that puts the posed skeleton where
// the recording shows it.
#include <SDL3/SDL.h>

#include <cmath>
#include <map>

#include "src/viewer/viewer_app.h"

namespace vesk {

namespace {

constexpr float kHit = 0.02f;  // largest entry difference of a matching rotation

// One joint of the creature being matched: its rotation relative to its
// parent part.
struct Pair {
  // The child node's part number, which indexes the motion's channels directly; jointDifference
  // range-checks it.
  std::int32_t channel = 0;
  float rotation[9] = {};
  bool second = false;
};

// The largest entry difference between a motion frame's joint and a pair.
float jointDifference(const CreatureAnimations& a, int motion, int frame, const Pair& p) {
  // Entries of a rotation lie in -1 to 1, so 2 is the largest possible difference: a missing
  // channel can never hit and weighs fully in the sum.
  if (p.channel < 0 || p.channel >= a.motions[static_cast<std::size_t>(motion)].channels) return 2.0f;
  float r[9];
  a.jointRotation(motion, frame, p.channel, r);
  float d = 0;
  for (int k = 0; k < 9; ++k) d = std::max(d, std::fabs(r[k] - p.rotation[k]));
  return d;
}

// The frame of the skeleton's motions that matches the most pairs of a
// layer (the smaller sum of differences on a tie); -1 without any motion
// with frames.
int bestMotionFrame(const CreatureAnimations& a, int skeleton, const std::vector<Pair>& pairs, bool second,
                    int& motion, int& frame) {
  // Starting at -1 lets the first frame win even with no hits. When no motion belongs to the
  // skeleton, motion and frame keep the caller's values.
  int best = -1;
  double bestSum = 1e30;
  for (std::size_t m = 0; m < a.motions.size(); ++m) {
    if (!motionBelongs(a, skeleton, static_cast<int>(m))) continue;
    for (int f = 1; f <= a.motions[m].frames; ++f) {
      int hits = 0;
      double sum = 0;
      for (const Pair& p : pairs) {
        // If the asked layer has no pairs at all, hits and sum stay 0 and the first frame of the
        // first belonging motion is returned with 0 hits.
        if (p.second != second) continue;
        const float d = jointDifference(a, static_cast<int>(m), f, p);
        if (d < kHit) ++hits;
        sum += d;
      }
      // Both comparisons are strict, so on a full tie the earlier motion and frame stay.
      if (hits > best || (hits == best && sum < bestSum)) {
        best = hits;
        bestSum = sum;
        motion = static_cast<int>(m);
        frame = f;
      }
    }
  }
  return best;
}

// Pᵀ·C of two row-major rotations.
void relative(const float* p, const float* c, float* out) {
  // With C = P·R the transposed parent cancels P and leaves R. This holds only for pure rotations,
  // where the transpose is the inverse.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[3 * i + j] = p[i] * c[j] + p[3 + i] * c[3 + j] + p[6 + i] * c[6 + j];
}

}  // namespace

// The tie between a skeleton and a motion is just an equal part and channel count, so skeletons
// with the same partCount share their motions.
bool motionBelongs(const CreatureAnimations& a, int type, int motion) {
  if (type < 0 || static_cast<std::size_t>(type) >= a.skeletons.size()) return false;
  if (motion < 0 || static_cast<std::size_t>(motion) >= a.motions.size()) return false;
  const auto& mo = a.motions[static_cast<std::size_t>(motion)];
  return mo.frames > 0 && mo.data && mo.channels == a.skeletons[static_cast<std::size_t>(type)].partCount;
}

// The result goes into the shared nodeScratch, which the next call overwrites. An unusable first
// motion leaves one default Xform per node, and an unknown type leaves the list empty.
void App::poseCreature(int type, int motion, int frame, int motion2, int frame2) {
  const bool body = type >= 0 && static_cast<std::size_t>(type) < animations.skeletons.size();
  const std::size_t nodes = body ? animations.skeletons[static_cast<std::size_t>(type)].nodes.size() : 0;
  auto usable = [&](int m, int f) {
    if (!motionBelongs(animations, type, m) || f < 1 || f > animations.motions[static_cast<std::size_t>(m)].frames)
      return false;
    // Each node needs a channel within the motion and a parent that is negative or stands earlier
    // in the list; &n minus data() is the node's own index.
    for (const SkeletonNode& n : animations.skeletons[static_cast<std::size_t>(type)].nodes)
      if (n.part < 0 || n.part >= animations.motions[static_cast<std::size_t>(m)].channels ||
          n.parent >= static_cast<std::int32_t>(&n - animations.skeletons[static_cast<std::size_t>(type)].nodes.data()))
        return false;
    return true;
  };
  if (!body || !usable(motion, frame)) {
    nodeScratch.assign(nodes, Xform{});
    return;
  }
  animations.pose(type, motion, frame, nodeScratch, usable(motion2, frame2) ? motion2 : -1, frame2);
}

// Runs after loadPoses, whose parts it reads. The category table is built first because the
// model's known category replaces the one taken from the file's word.
void App::setupAnimation() {
  categories.build(animations);
  for (auto& list : poses)
    for (Pose& p : list)
      if (const auto known = categories.of(p.placement.id)) p.category = static_cast<std::uint8_t>(*known);

  std::size_t matched = 0, exact = 0;
  for (int c = 0; c < kChapters; ++c) {
    const auto ci = static_cast<std::size_t>(c);
    auto& chapterPoses = poses[ci];
    animated[ci].clear();
    settledCreatures[ci].clear();
    std::map<std::int32_t, std::vector<std::int32_t>> byCreature;
    for (std::size_t i = 0; i < chapterPoses.size(); ++i)
      if (chapterPoses[i].creature >= 0 && !chapterPoses[i].shadow)
        byCreature[chapterPoses[i].creature].push_back(static_cast<std::int32_t>(i));

    for (auto& [number, list] : byCreature) {
      // Three parts or fewer are too little to tell a skeleton by, so such a creature counts as
      // settled and its parts stay as recorded.
      if (list.size() <= 3) {
        settledCreatures[ci].insert(number);
        continue;
      }
      // One creature number may cover several bodies, so matching repeats on the parts left over.
      // Each pass that gets beyond the score test removes at least one part, which ends the loop.
      while (list.size() > 3 && !animations.skeletons.empty()) {
        int skeleton = 0, bestScore = -1;
        for (std::size_t s = 0; s < animations.skeletons.size(); ++s) {
          // The score counts nodes, not parts: two nodes with the same model both score on a
          // single part, since nothing is used up until the skeleton is chosen.
          int score = 0;
          for (const SkeletonNode& node : animations.skeletons[s].nodes) {
            if (node.model == 0) continue;
            for (const std::int32_t p : list)
              if (chapterPoses[static_cast<std::size_t>(p)].placement.id == node.model) {
                ++score;
                break;
              }
          }
          if (score > bestScore) {
            bestScore = score;
            skeleton = static_cast<int>(s);
          }
        }
        // The remaining parts stay still. If this happens on the first pass, the creature is not
        // entered in settledCreatures either.
        if (bestScore < 4) break;
        const Skeleton& sk = animations.skeletons[static_cast<std::size_t>(skeleton)];

        std::vector<std::int32_t> nodePoses(sk.nodes.size(), -1);
        for (std::size_t n = 0; n < sk.nodes.size(); ++n) {
          if (sk.nodes[n].model == 0) continue;
          // Taking the part out of the list gives two nodes of the same model different parts. The
          // erase invalidates the iterator, so the loop must stop right there.
          for (auto it = list.begin(); it != list.end(); ++it)
            if (chapterPoses[static_cast<std::size_t>(*it)].placement.id == sk.nodes[n].model) {
              nodePoses[n] = *it;
              list.erase(it);
              break;
            }
        }
        std::vector<Pair> pairs;
        int firstCount = 0, secondCount = 0;
        for (std::size_t n = 0; n < sk.nodes.size(); ++n) {
          const std::int32_t parent = sk.nodes[n].parent;
          if (parent < 0 || static_cast<std::size_t>(parent) >= sk.nodes.size()) continue;
          const std::int32_t pp = nodePoses[static_cast<std::size_t>(parent)], cp = nodePoses[n];
          // A joint can be compared only when both its ends were recorded; a missing parent or
          // child part drops the pair.
          if (pp < 0 || cp < 0) continue;
          Pair pair;
          pair.channel = sk.nodes[n].part;
          pair.second = sk.nodes[n].secondLayer;
          relative(chapterPoses[static_cast<std::size_t>(pp)].placement.rot,
                   chapterPoses[static_cast<std::size_t>(cp)].placement.rot, pair.rotation);
          (pair.second ? secondCount : firstCount) += 1;
          pairs.push_back(pair);
        }
        int motion = 0, frame = 1;
        const int hits = bestMotionFrame(animations, skeleton, pairs, false, motion, frame);
        // Without a usable motion the parts already taken are not put back, so the next pass works
        // on a shorter list.
        if (hits < 0) continue;

        Animated an;
        an.skeleton = skeleton;
        an.creature = number;
        an.motion = an.recordedMotion = motion;
        an.recordedFrame = frame;
        an.frame = static_cast<float>(frame);
        an.nodePoses = nodePoses;
        // The second layer is tried on the first motion's frame before a motion of its own is
        // sought. With 5 second-layer pairs and 3 hits, another motion must reach at least 4 to be
        // used.
        int secondHits = 0;
        for (const Pair& p : pairs)
          if (p.second && jointDifference(animations, motion, frame, p) < kHit) ++secondHits;
        if (secondCount > 0 && secondHits < secondCount) {
          int m2 = 0, f2 = 1;
          if (bestMotionFrame(animations, skeleton, pairs, true, m2, f2) > secondHits) {
            an.secondMotion = m2;
            an.recordedSecondFrame = f2;
            an.secondFrame = static_cast<float>(f2);
          }
        }
        // Exact looks at the first layer only: 12 pairs with 11 hits is not exact, whatever the
        // second layer does.
        const bool isExact = hits == firstCount;
        poseCreature(skeleton, motion, frame, an.secondMotion, an.recordedSecondFrame);
        for (std::size_t n = 0; n < nodePoses.size() && n < nodeScratch.size(); ++n) {
          if (nodePoses[n] < 0) continue;
          // Solves base · node = recorded placement for the first node that has a part. An
          // unrotated node posed at (0, 1, 0) and recorded at (5, 1, 2) gives a base at (5, 0, 2).
          an.base = fromPlacement(chapterPoses[static_cast<std::size_t>(nodePoses[n])].placement) *
                    inverse(nodeScratch[n]);
          break;
        }
        for (const std::int32_t p : nodePoses)
          if (p >= 0) chapterPoses[static_cast<std::size_t>(p)].animated = true;
        settledCreatures[ci].insert(number);
        SDL_Log("chapter %d creature %d: type %d %s %s (%s), motion %d %s frame %d, second motion %d frame %d", c + 1,
                number, skeleton, animations.bodyName(skeleton).c_str(), CreatureCategories::typeName(skeleton),
                categoryName(CreatureCategories::ofType(skeleton)), motion, animations.motionName(motion).c_str(),
                frame, an.secondMotion, an.recordedSecondFrame);
        animated[ci].push_back(std::move(an));
        ++matched;
        if (isExact) ++exact;
      }
    }
    setupAttachments(c);
  }
  SDL_Log("creature animation: %zu creatures matched to a motion frame (%zu exactly)", matched, exact);
}

}  // namespace vesk
