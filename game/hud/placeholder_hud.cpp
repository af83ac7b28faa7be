// The HUD's own text HUD for the PC look when no PC sprites could be
// loaded: the first two seats' scores and states in the window's bottom
// corners, the boss bar, the continue count or GAME OVER in the middle, the
// first boss's name card and the note on why the sprites are missing.
#include <algorithm>
#include <cstdio>

#include "game/hud/hud.h"
#include "game/runtime/board2d.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using port::A;

// The first boss's name card: its sprite-bank slot index and picture
// address in the program ROM, and the 2D cell that shows it.
constexpr std::uint32_t kBossCardSlot = 0xA9D1E;
constexpr std::uint32_t kBossCardPicture = 0xA700C;
constexpr std::uint32_t kBossCardCell = 0x100428E;

constexpr int kBarCells = 38;
constexpr unsigned kMostShown = 9;

// Overlays of the placeholder: middle text, boss bar, boss card, note.
enum { kMiddle = 0, kBossBar = 1, kBossCard = 2, kNote = 3 };

std::string printed(const char* format, auto... values) {
  char line[64];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

unsigned countShown(std::uint32_t count) { return std::min(count >> 12, kMostShown); }

}  // namespace

void Hud::drawPlaceholder(const Runtime& rt, int winW, int winH, int textSize) {
  port::Mem& mem = rt.mem;
  const bool blinkOn = rt.frameNumber % 60 < 45;
  const std::uint16_t mode = mem.u16(A::kMode);
  const std::uint32_t sub = mem.u32(A::kSubMode);
  const bool bothFour = mode == 4 && sub == 4;

  for (int seat = 0; seat < 2; ++seat) {
    const std::uint32_t rec = A::kSeats + A::kSeatBytes * std::uint32_t(seat);
    std::vector<std::string> lines = {
        printed("%dP  %07d", seat + 1, std::max(mem.s32(rec + 8), 0))};
    switch (mem.u32(rec)) {
      case 4:
        lines.push_back(printed("CONTINUE? %u",
                                countShown(mem.u32(bothFour ? A::kContinueCountdown : rec + 160))));
        lines.push_back(blinkOn ? "PRESS START" : "");
        break;
      case 6:
        lines.push_back("GAME OVER");
        break;
      case 5: {
        std::string life = "LIFE ";
        for (int k = std::clamp(mem.s32(rec + 12), 0, 9); k > 0; --k) life += "* ";
        const int rounds = mem.u8(rec + 61);
        std::string ammo = "AMMO ";
        for (int k = 0; k < 6; ++k) ammo += k < rounds ? "| " : ". ";
        lines.push_back(life);
        lines.push_back(ammo);
        lines.push_back(blinkOn && rounds == 0 ? "RELOAD!" : "");
        break;
      }
      default:
        lines.push_back(blinkOn ? "PRESS START" : "");
        lines.push_back(seat == 0 ? "(key 1)" : "(key 2 / middle button)");
    }
    Overlay& block = seatLabel[std::size_t(seat)];
    block.setText(lines, textSize);
    block.drawAnchored(winW, winH, seat == 0 ? 12.0f : static_cast<float>(winW - 12),
                       static_cast<float>(winH - 12), seat == 0 ? 0.0f : 1.0f, 1.0f);
  }

  std::vector<std::string> middle;
  if (bothFour)
    middle = {printed("CONTINUE?  %u", countShown(mem.u32(A::kContinueCountdown)))};
  else if (mode == 5)
    middle = {sub >= 3 ? "GAME OVER" : ""};

  if (mem.u8(A::kLifeBarUp)) {
    const int life = mem.s16(A::kLifeBarShown);
    const int n = life < -7 ? 0 : std::min(life / 8, kBarCells);
    Overlay& bar = placeholder[kBossBar];
    bar.setText({"BOSS " + std::string(std::size_t(std::max(n, 0)), '#') +
                 std::string(std::size_t(kBarCells - std::max(n, 0)), '.')},
                textSize - 1);
    bar.drawAnchored(winW, winH, winW * 0.5f, 12, 0.5f, 0.0f);
  }

  if (mem.host(board2d::kLayers)) {
    const std::int32_t w =
        mem.s16(A::kSpriteBanks + 16 * static_cast<std::uint32_t>(mem.s16(kBossCardSlot)));
    const std::uint16_t v = mem.u16(mem.u32(kBossCardPicture) + 4);
    if (w >= 0 && mem.u16(kBossCardCell) == static_cast<std::uint16_t>(w * 128 + v - 0x8000)) {
      Overlay& card = placeholder[kBossCard];
      card.setText({"ROR AZAVEDU"}, 2 * textSize);
      card.drawAt(winW, winH, winW * 0.5f, winH * 0.3f);
    }
  }

  if (!middle.empty() && !middle.front().empty()) {
    Overlay& text = placeholder[kMiddle];
    text.setText(middle, 2 * textSize);
    text.drawAt(winW, winH, winW * 0.5f, winH * 0.45f);
  }

  placeholder[kNote].drawAnchored(winW, winH, winW * 0.5f, static_cast<float>(winH - 4), 0.5f,
                                  1.0f);
}

}  // namespace vesk::game
