// A gallery over synthetic arcade region files: Corwin Vardell's body (type
// 2, entry 0) with a torso, a head and a two-node right arm, four motions of
// two channels, a damage table, and whatever a test adds before `write`.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/gallery/gallery.h"
#include "render/gl.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/gl_context.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

// Synthetic arcade region files for a gallery: Corwin Vardell's body (type
// 2, entry 0) with a torso, a head and a two-node right arm and four
// motions of two channels (`vardell`), and what a test adds before `write`.
struct GalleryRegions : ArcadeRegions {
  static constexpr std::uint32_t kDamageTable = 0x11DFF0;
  static constexpr std::uint32_t kRoutineTable = 0xC66A0;
  static constexpr std::uint32_t kBlowOffTable = 0x135940;
  static constexpr std::uint32_t kTorso = 0x100, kHead = 0x101, kArm = 0x102, kHand = 0x103;

  void vardell() {
    body(2, 0x150000);
    namedMotion(5, 0x160000, "MO_p_kamae");
    namedMotion(9, 0x160100, "MO_p_dead");
    namedMotion(20, 0x160200, "MO_p_walk");
    namedMotion(30, 0x160300, "MO_zz_odd");
  }
  // The body of a type, its skeleton at `at`: torso (part 0, body) > head
  // (part 1), arm (part 2, right arm) > hand (part 3, right arm too).
  void body(int type, std::uint32_t at) {
    Node hand{kHand, {0, -4, 0}, 0, 3, {}};
    Node arm{kArm, {3, 6, 0}, 0, 2, {hand}};
    Node head{kHead, {0, 8, 0}, 0, 1, {}};
    Node torso{kTorso, {0, 0, 0}, 0, 0, {head, arm}};
    skeleton(type, 4, at, torso);
    const std::int8_t classes[4] = {8, 1, 2, 4};
    for (int part = 0; part < 4; ++part) partClasses(type, part, {0, 0, 0, classes[part], 0, 0, 0, 0});
  }
  // Motion j of three frames and four channels (the count whose block is 112
  // bytes), named, followed by a motion of none.
  void namedMotion(int j, std::uint32_t at, const std::string& name) {
    motion(j, at, 3);
    motion(j + 1, at + 112, 1);
    motionName(j, 0x170000 + 0x20 * static_cast<std::uint32_t>(j), name);
  }
  void damage(int type, int partClass, std::initializer_list<std::uint32_t> steps) {
    std::uint32_t at = kDamageTable + 512 * type + 32 * partClass;
    for (std::uint32_t model : steps) put32(program, (at += 4) - 4, model);
  }
  void routine(int type, std::uint32_t address) { put32(program, kRoutineTable + 4 * type, address); }
  void blowOff(int type, std::uint8_t count) { put8(program, kBlowOffTable + type, count); }
  // Models for the body's four nodes: each one triangle standing 10 units
  // tall, so the posed body has a size to frame.
  void bodyModels() {
    std::uint32_t word = 0x100;
    for (std::uint32_t number : {kTorso, kHead, kArm, kHand}) {
      Polygon tri;
      tri.header = 2;  // a triangle
      tri.normal = {0, 0, 1};
      tri.a = {0, 10, 0};
      tri.b = {0, 10, 0};
      model(number, word, stream({-3, 0, 0}, {3, 0, 0}, {tri}), 0x8000, 0x10);
      word += 0x100;
    }
  }
};

class GalleryTest : public GlTest {
 protected:
  using Node = ArcadeRegions::Node;
  static constexpr std::uint32_t kTorso = GalleryRegions::kTorso, kHead = GalleryRegions::kHead,
                                 kArm = GalleryRegions::kArm, kHand = GalleryRegions::kHand;

  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    regions.vardell();
  }
  void body(int type, std::uint32_t at) { regions.body(type, at); }
  void motion(int j, std::uint32_t at, const std::string& name) { regions.namedMotion(j, at, name); }
  void damage(int type, int partClass, std::initializer_list<std::uint32_t> steps) {
    regions.damage(type, partClass, steps);
  }
  void routine(int type, std::uint32_t address) { regions.routine(type, address); }
  void blowOff(int type, std::uint8_t count) { regions.blowOff(type, count); }
  void bodyModels() { regions.bodyModels(); }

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
  GalleryRegions regions;
  game::Gallery gallery;
};

}  // namespace vesk::test
