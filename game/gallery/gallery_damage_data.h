// The arcade program's damage tables as the gallery reads them: per body
// type 16 part classes of 8 damage-step models, the damage routine and the
// blow-off count; the stump models; and the cut rules that say which step
// models cut child parts away.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk::game {

constexpr int kDamageTypes = 94;
// A step value that keeps the part's previous model.
constexpr std::uint32_t kKeepModel = 0x7B0;
// The damage routine whose step model 1 leaves a stump on the parent.
constexpr std::uint32_t kStumpRoutine = 0x689E0;

struct CutRule {
  std::uint32_t routine = 0;
  std::vector<std::uint32_t> models;
  std::int32_t roles = 0;  // bit r: role r
  bool firstChild = false;
  bool onePerRole = false;
};

// Words of the program image; 0 past its end or for a type outside 0..93.
std::uint32_t damageWord(const std::vector<std::uint8_t>& program, int type, int partClass, int step);
std::uint32_t damageRoutineOf(const std::vector<std::uint8_t>& program, int type);
std::int32_t blowOffOf(const std::vector<std::uint8_t>& program, int type);
// The stump model of a body type, 0 for none.
std::uint32_t stumpModel(int type);
const std::vector<CutRule>& cutRules();

}  // namespace vesk::game
