// A gallery over synthetic arcade region files: Corwin Vardell's body (type
// 2, entry 0) with a torso, a head and a two-node right arm, four motions of
// two channels, a damage table, and whatever a test adds before `write`.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/gallery/gallery.h"
#include "render/gl.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/gl_context.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

class GalleryTest : public GlTest {
 protected:
  using Node = ArcadeRegions::Node;
  static constexpr std::uint32_t kDamageTable = 0x11DFF0;
  static constexpr std::uint32_t kRoutineTable = 0xC66A0;
  static constexpr std::uint32_t kBlowOffTable = 0x135940;
  static constexpr std::uint32_t kTorso = 0x100, kHead = 0x101, kArm = 0x102, kHand = 0x103;

  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    // Type 2: torso (part 0, body) > head (part 1), arm (part 2, right arm)
    // > hand (part 3, right arm too).
    Node hand{kHand, {0, -4, 0}, 0, 3, {}};
    Node arm{kArm, {3, 6, 0}, 0, 2, {hand}};
    Node head{kHead, {0, 8, 0}, 0, 1, {}};
    Node torso{kTorso, {0, 0, 0}, 0, 0, {head, arm}};
    regions.skeleton(2, 4, 0x150000, torso);
    const std::int8_t classes[4] = {8, 1, 2, 4};
    for (int part = 0; part < 4; ++part) regions.partClasses(2, part, {0, 0, 0, classes[part], 0, 0, 0, 0});
    motion(5, 0x160000, "MO_p_kamae");
    motion(9, 0x160100, "MO_p_dead");
    motion(20, 0x160200, "MO_p_walk");
    motion(30, 0x160300, "MO_zz_odd");
  }

  // Motion j of three frames and four channels (the count whose block is 112
  // bytes), named, followed by a motion of none.
  void motion(int j, std::uint32_t at, const std::string& name) {
    regions.motion(j, at, 3);
    regions.motion(j + 1, at + 112, 1);
    regions.motionName(j, 0x170000 + 0x20 * static_cast<std::uint32_t>(j), name);
  }
  void damage(int type, int partClass, std::initializer_list<std::uint32_t> steps) {
    std::uint32_t at = kDamageTable + 512 * type + 32 * partClass;
    for (std::uint32_t model : steps) ArcadeRegions::put32(regions.program, (at += 4) - 4, model);
  }
  void routine(int type, std::uint32_t address) {
    ArcadeRegions::put32(regions.program, kRoutineTable + 4 * type, address);
  }
  void blowOff(int type, std::uint8_t count) { ArcadeRegions::put8(regions.program, kBlowOffTable + type, count); }

  // Models for the body's four nodes: each one triangle standing 10 units
  // tall, so the posed body has a size to frame.
  void bodyModels() {
    std::uint32_t word = 0x100;
    for (std::uint32_t model : {kTorso, kHead, kArm, kHand}) {
      ArcadeRegions::Polygon tri;
      tri.header = 2;  // a triangle
      tri.normal = {0, 0, 1};
      tri.a = {0, 10, 0};
      tri.b = {0, 10, 0};
      regions.model(model, word, ArcadeRegions::stream({-3, 0, 0}, {3, 0, 0}, {tri}), 0x8000, 0x10);
      word += 0x100;
    }
  }

  game::Gallery::Paths paths() {
    regions.write(dir.path().string());
    game::Gallery::Paths p;
    p.arcade = dir.path().string();
    return p;
  }
  void openGallery() {
    std::string error;
    ASSERT_TRUE(gallery.open(paths(), error)) << error;
  }

  TempDir dir;
  ArcadeRegions regions;
  game::Gallery gallery;
};

}  // namespace vesk::test
