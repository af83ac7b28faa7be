// Categories of the arcade game's creatures and models, and kinds of
// motions: the fixed table of the 94 body types with a category and a
// display name each, the per-model category map built from the arcade data,
// the rule that sorts a motion by its name, and stepping through the motions
// that fit a body.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/creature_animations.h"
#include "assets/scene.h"

namespace vesk {

class CreatureCategories {
 public:
  static Category ofType(int type);
  static const char* typeName(int type);

  // Fills names and modelCategories from the loaded animations' regions.
  void build(const CreatureAnimations& animations);
  std::optional<Category> of(std::uint32_t model) const;
  std::string name(std::uint32_t index) const;

  std::vector<std::string> names;  // arcade object names, by model number
  std::map<std::uint32_t, Category> modelCategories;
};

enum class MotionKind : std::int32_t { Idle = 0, Walk = 1, Attack = 2, Hit = 3, Death = 4, Other = 5 };

MotionKind motionKind(const std::string& name);
const char* motionKindName(MotionKind kind);

// The motions whose channels match the body's part count and that have
// frames, ascending.
std::vector<int> compatibleMotions(const CreatureAnimations& animations, int type);
// The next motion that fits the body in the direction of step, wrapping
// around; the given motion when none fits.
int stepMotion(const CreatureAnimations& animations, int type, int motion, int step);

}  // namespace vesk
