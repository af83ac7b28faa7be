// The two access codes typed with Control held: each unhides (or hides
// again) developer entries of the classic main menu.
#include <cstring>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

constexpr char kEmptyWindow[] = "00000000";
constexpr char kCheatCode[] = "PLONKVET";
constexpr char kCreatureTestCode[] = "QUILTPAN";

}  // namespace

void Frontend::secretCodes(const FrontendInput& in) {
  // Releasing Control forgets what was typed.
  if (!in.ctrlHeld) {
    std::memcpy(codeWindow, kEmptyWindow, sizeof codeWindow);
    return;
  }
  for (const char letter : in.letters) {
    std::memmove(codeWindow, codeWindow + 1, 7);
    codeWindow[7] = letter;
    bool* shown = std::strcmp(codeWindow, kCheatCode) == 0          ? &cheatShown
                  : std::strcmp(codeWindow, kCreatureTestCode) == 0 ? &creatureTestShown
                                                                    : nullptr;
    if (!shown) continue;
    *shown = !*shown;
    std::memcpy(codeWindow, kEmptyWindow, sizeof codeWindow);
    mainGroup = 0;
    walking = false;
    screenMainMenu();
    return;
  }
}

}  // namespace vesk::game
