// A runtime on a synthetic board for the rag-doll tests, with the mod's
// settings put back to their start values afterwards, and small builders of
// matrices, poses and rag dolls.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "game/mods/builtin_mods.h"
#include "game/mods/ragdoll.h"
#include "tests/support/runtime_board.h"

namespace vesk::test {

using game::Ragdolls;
using game::ragdoll::Mat;
using game::ragdoll::Vec;

// A matrix with the given translation and a uniform scale.
inline Mat at(float x, float y, float z, float scale = 1.0f) {
  return {scale, 0, 0, 0, scale, 0, 0, 0, scale, x, y, z};
}

// A rag doll of one part whose four points all start at p, at rest.
inline Ragdolls::Rag restingRag(const Vec& p, float floor = -1000.0f) {
  Ragdolls::Rag rag;
  Ragdolls::Part part;
  part.mat = at(p[0], p[1], p[2]);
  rag.parts.push_back(part);
  rag.points.assign(4, p);
  rag.prevPoints = rag.points;
  rag.floor = floor;
  return rag;
}

class RagdollTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kTask = 0x560000;
  static constexpr std::uint32_t kParts = 0x561000;

  RuntimeBoard b;
  Ragdolls rd;

  void SetUp() override { game::ragdollConfigure(false, {}); }
  void TearDown() override { game::ragdollConfigure(false, {}); }

  // A task record running a routine, with its serial and creature type.
  void task(std::uint32_t address, std::uint32_t routine, std::uint32_t serial = 7, std::int16_t type = 11) {
    b.mem.set32(address, routine);
    b.mem.set32(address + 8, serial);
    b.mem.set16(address + 204, static_cast<std::uint16_t>(type));
  }
};

}  // namespace vesk::test
