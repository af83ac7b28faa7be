// Posing a 65-node skeleton (the gallery and the viewer pose every drawn
// body every frame) against a plain loop of 65 3 x 3 matrix products.
#include <benchmark/benchmark.h>

#include <random>

#include "assets/creature_animations.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::CreatureAnimations;
using vesk::test::ArcadeRegions;

// Builds a synthetic skeleton and motion once, as files that CreatureAnimations loads back, then
// times pose() over the motion's frames. animations() runs before the timed loop, so writing and
// loading stay out of the figures. The reference chains its products, each reading the result
// before it.
constexpr int kType = 3;
constexpr int kParts = 63;

// A root with 64 descendants in chains of four, and one motion of 63
// channels and 8 frames.
const CreatureAnimations& animations() {
  static vesk::test::TempDir dir;
  static CreatureAnimations anim = [] {
    ArcadeRegions r;
    ArcadeRegions::Node root;
    for (int chain = 0; chain < 16; ++chain) {
      ArcadeRegions::Node* at = &root;
      for (int k = 0; k < 4; ++k) {
        at->children.emplace_back();
        at = &at->children.back();
        // Parts run from 1 to 62 and then wrap: the last two of the 64 descendants take parts 1
        // and 2, so each part has one of the 63 channels.
        at->part = 1 + (chain * 4 + k) % (kParts - 1);
        at->offset = {0.5f, 1.0f, 0.25f};
      }
    }
    r.skeleton(kType, kParts, 0x150000, root);
    std::mt19937 rng(1);
    std::vector<ArcadeRegions::Frame> frames(8);
    for (auto& f : frames) {
      f.root = {1, 2, 3};
      f.angles.resize(kParts);
      for (auto& a : f.angles)
        for (auto& v : a) v = std::int16_t(rng());
    }
    // Eight frames rounded up to a multiple of 16 bytes (1000 would become 1008), so motion 1
    // starts past the last frame of motion 0.
    const auto block = std::uint32_t((CreatureAnimations::frameSize(kParts) * 8 + 15) & ~15);
    r.motion(0, 0x160000, 8);
    r.motionFrames(0x160000, frames);
    r.motion(1, 0x160000 + block, 1);
    r.write(dir.path().string());
    CreatureAnimations a;
    std::string error;
    a.load(dir.path().string(), error);
    return a;
  }();
  return anim;
}

void BM_Pose65Nodes(benchmark::State& state) {
  const CreatureAnimations& anim = animations();
  std::vector<vesk::Xform> out;
  int frame = 1;
  for (auto _ : state) {
    anim.pose(kType, 0, frame, out);
    // Frames count from 1: after 8 comes 8 % 8 + 1 = 1.
    frame = frame % 8 + 1;
    benchmark::DoNotOptimize(out.data());
  }
  if (out.size() != 65) state.SkipWithError("the skeleton did not load");
}
BENCHMARK(BM_Pose65Nodes);

void BM_Plain65MatrixProducts(benchmark::State& state) {
  std::vector<vesk::Xform> out(65);
  // A turn about z: 0.8 and 0.6 squared add up to 1, so values do not grow along the chain.
  float local[9] = {0.8f, -0.6f, 0, 0.6f, 0.8f, 0, 0, 0, 1};
  for (auto _ : state) {
    for (std::size_t i = 1; i < out.size(); ++i) {
      const vesk::Xform& p = out[i - 1];
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
          out[i].m[3 * r + c] = p.m[3 * r] * local[c] + p.m[3 * r + 1] * local[3 + c] + p.m[3 * r + 2] * local[6 + c];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Plain65MatrixProducts);

}  // namespace
