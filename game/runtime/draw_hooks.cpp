// The drawing hooks of the game logic as the host takes them: skinned bodies
// become the frame's skin records, and the nesting of object and body drawing
// is kept in the draw state that every model drawn copies (its owner body and
// part), with the matrix of a shadow draw captured when it begins.
#include <cstring>

#include "assets/creature_categories.h"
#include "game/runtime/runtime.h"
#include "util/restore.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kFlatHeader = 0x802400;
constexpr std::int32_t kStripType = 134;  // the heroine's strip skin
constexpr std::int32_t kShadowProjection = 3;
constexpr int kHumans = 0, kCreatures = 1, kBosses = 2;

}  // namespace

Runtime::SkinDraw Runtime::skinRecord(I type, U obj, U first, U second, std::int16_t flashSet) const {
  SkinDraw s;
  s.type = type;
  for (U k = 0; k < 12; ++k) {
    s.matrixA[k] = mem.f32(obj + first + 4 * k);
    s.matrixB[k] = mem.f32(obj + second + 4 * k);
  }
  s.task = obj;
  s.flashSet = flashSet;
  return s;
}

void Runtime::skin_draw(U obj) {
  const bool flat = (mem.u8(obj + 964) & 0x01) != 0;
  skinDraws.push_back(skinRecord(mem.s16(obj + 204), obj, 388, 436,
                                 flat ? static_cast<std::int16_t>(header_ram_flat(kFlatHeader)) : -1));
}

void Runtime::tamsel_skin_draw(U obj) {
  port::Game<port::A>::tamsel_skin_draw(obj);
  // The strip runs from its far end (+676) to its near end (+628).
  skinDraws.push_back(skinRecord(kStripType, obj, 676, 628, -1));
}

void Runtime::object_draw(U obj) {
  util::Restore saved{drawDepth};
  ++drawDepth;
  port::Game<port::A>::object_draw(obj);
}

void Runtime::body_draw(U obj) {
  util::Restore saved{drawDepth, body, part, bossPart};
  ++drawDepth;
  body = obj;
  part = 0;
  bossPart = 0;
  port::Game<port::A>::body_draw(obj);
}

bool Runtime::copro(I fn, const U* args, I n, port::Gxu::Out& out) {
  if (fn == 119 && n == 1 && args[0] == kShadowProjection && drawDepth >= 1) {
    shadowActive = true;
    shadowMatrix = gxu.m;
  } else if (fn == 6) {
    shadowActive = false;
  }
  return gxu.call(fn, args, n, out);
}

int Runtime::bodyCategory(I type) {
  if (type < CreatureAnimations::kBodyTypes) {
    const Category c = CreatureCategories::ofType(type);
    return c == Category::Humans ? kHumans : c == Category::Bosses ? kBosses : kCreatures;
  }
  return type == kStripType ? kHumans : kCreatures;
}

bool Runtime::pcType(I type) const { return categoryPc(bodyCategory(type)); }

}  // namespace vesk::game
