// The player's effect switches on the runtime: with `hitsparks`,
// `muzzleflash` or `bloodparticles` off, the effects they name are made and
// run but draw nothing; others still draw.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/runtime_board.h"

namespace {

using vesk::game::Runtime;
using vesk::test::RuntimeBoard;
using U = std::uint32_t;

constexpr U kShooter = 0x510000;
constexpr U kObj = 0x510400;
constexpr U kPart = 0x510800;

struct Stage : RuntimeBoard {
  U head = 0;
  Stage() {
    head = rt.task_group_create(0);
    mem.set32(0x512330, head);
    mem.set32(0x5122A8, head);
    // The view is the world, both ways.
    const U identity[12] = {0x3F800000, 0, 0, 0, 0x3F800000, 0, 0, 0, 0x3F800000, 0, 0, 0};
    vesk::port::Gxu::Out out;
    for (U slot : {0u, 1u}) {
      rt.copro(7, identity, 12, out);
      rt.copro(117, &slot, 1, out);
    }
    mem.setf32(kPart + 100, 20);
    mem.setf32(kObj + 40, 20);
  }
};

TEST(EffectSettings, SwitchedOffEffectsDrawNothing) {
  struct Case {
    const char* name;
    std::function<void(Runtime&)> spawn;
    bool Runtime::*off;
  } cases[] = {
      {"shot streak and flash", [](Runtime& rt) { rt.shot_effect(kShooter); }, &Runtime::hitSparksOff},
      {"hit flash", [](Runtime& rt) { rt.shot_flash_spawn(0, 0, 20, 0, 3); }, &Runtime::hitSparksOff},
      {"part spark", [](Runtime& rt) { rt.part_hit_spark(kPart); }, &Runtime::hitSparksOff},
      {"hit spark", [](Runtime& rt) { rt.hit_spark_spawn(kObj, 0); }, &Runtime::hitSparksOff},
      {"muzzle flash", [](Runtime& rt) { rt.muzzle_flash_spawn(0); }, &Runtime::muzzleFlashOff},
      {"hit splash", [](Runtime& rt) { rt.hit_effect_at(0, 0, 20); }, &Runtime::bloodParticlesOff},
  };
  for (const Case& c : cases) {
    for (bool off : {false, true}) {
      Stage s;
      s.rt.*c.off = off;
      c.spawn(s.rt);
      const auto models = s.walkModels(s.head);
      EXPECT_EQ(models.empty(), off) << c.name << (off ? " off" : " on");
    }
  }
  // Dust is not one of them.
  Stage s;
  s.rt.hitSparksOff = s.rt.muzzleFlashOff = s.rt.bloodParticlesOff = true;
  s.rt.floor_splat_spawn_b(kObj);
  EXPECT_EQ(s.walkModels(s.head), std::vector<U>{0x320});
}

}  // namespace
