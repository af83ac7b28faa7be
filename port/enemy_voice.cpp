// The enemies' voices: hits, deaths, attacks and reactions, each a cue word
// of the program's voice table, from one of two sets chosen by the creature
// type.
#include <algorithm>

#include "port/game.h"

namespace vesk::port {

namespace {

// The creature types that speak with set B.
constexpr std::int32_t kSetB[] = {3,  4,  12, 16, 30, 31, 32, 33, 45, 46, 47, 51,
                                  53, 58, 63, 65, 71, 72, 74, 77, 84, 85, 89};
constexpr std::uint32_t kHitCues[] = {0xC6880, 0xC6890};  // bit 2 of a draw chooses
constexpr std::uint32_t kPartClass1Death = 0xA0134B;

}  // namespace

template <class L>
void Game<L>::enemy_voice(U obj, I kind) {
  const I type = mem.u16(obj + 204);
  const bool b = std::find(std::begin(kSetB), std::end(kSetB), type) != std::end(kSetB);
  const auto cue = [&](U at) { sound_cue(mem.u32(at)); };
  switch (kind) {
    case 0:
      cue(kHitCues[(rand() >> 2) & 1]);
      return cue(b ? 0xC6890 : 0xC6894);
    case 1:
      if (b) return cue(0xC6898);
      return cue(rand() % 2 == 0 ? 0xC68A0 : 0xC68A4);
    case 2:
      sound_cue(kPartClass1Death);
      return cue(b ? 0xC68A8 : 0xC68AC);
    case 3: {
      const U first = b ? 0xC68B0 : 0xC68B8;
      return cue(rand() % 2 == 0 ? first : first + 4);
    }
    case 4: return cue(b ? 0xC68C0 : 0xC68C4);
    default: return sound_cue(0);
  }
}

template void Game<A>::enemy_voice(U, I);

}  // namespace vesk::port
