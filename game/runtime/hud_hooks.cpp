// The HUD's hooks on the board's 2D layer: the game logic's HUD routines run
// once the 2D memory is set up; the screen reset, the gun flash, the start
// prompts and their blink, the pause sprite; and, for the score display, each
// player's score line moved from the top of the screen to row 36 and the
// score label that would stand under it there hidden.
#include <cstdio>
#include <cstdlib>

#include "game/runtime/board2d.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;
using namespace board2d;

namespace {

constexpr std::uint32_t kPlayerStateRoutines = 0xA8790;  // 8 bytes by player state
constexpr std::uint32_t kSavedState = 128;  // in a player record
constexpr int kCoverSprite = 161, kPauseSprite = 555, kPromptSprite = 64;
constexpr std::uint32_t kTitleCodeScores = 7;  // the score display

// A seat's score line: 11 cells of row 4 from its column, moved to row 36.
struct ScoreLine {
  int topColumn, lowColumn;
};
constexpr ScoreLine kScoreLines[] = {{14, 2}, {40, 50}};
constexpr int kScoreCells = 11, kScoreTopRow = 4, kScoreLowRow = 36;

bool scoreTop() {
  static const bool on = std::getenv("VESK_SCORE_TOP") != nullptr;
  return on;
}

}  // namespace

void Runtime::chapter_screen_reset() {
  sprite_place(kLayer2, 1, 0, 0, 0, kCoverSprite);
  tilemap_clear_rect(kLayers, 0, 0, 62, 48);
  mem.set32(A::kTextAttribute, 0);
  mem.set32(A::kTextAttribute + 4, 0);
  mem.set16(A::kTextAttribute + 8, 0);
  mem.set16(A::kTextAttribute + 10, 0);
  mem.set32(A::kTextColumn, 0);
  mem.set32(A::kTextRow, 0);
  for (U b = 0; b < 128; ++b)
    if (mem.u16(A::kSpriteBanks + 16 * b + 10) == 0) mem.set32(A::kSpriteBanks + 16 * b, 0xFFFFFFFF);
}

void Runtime::gun_flash_on(U base) {
  sprites_ensure();
  for (U k = 0; k < 768; ++k) mem.set32(base + 4 * k, 0xFFFFFFFF);
}

void Runtime::gun_flash_off(U base) {
  sprites_ensure();
  for (U k = 0; k < 768; ++k) mem.set32(base + 4 * k, 0);
}

void Runtime::hud_lives_draw(U task) {
  sprites_ensure();
  RuntimeBounds::hud_lives_draw(task);
  const U seat = mem.u8(task + 32);
  if (scoreTop() || mem.u32(A::kCharacterSet) != kTitleCodeScores || seat > 1) return;
  const ScoreLine& line = kScoreLines[seat];
  for (int i = 0; i < kScoreCells; ++i) {
    const U from = cell(kLayers, line.topColumn + i, kScoreTopRow);
    mem.set16(cell(kLayers, line.lowColumn + i, kScoreLowRow), mem.u16(from));
    mem.set16(from, 0);
    cellSide[static_cast<std::size_t>(kScoreLowRow * kCells + line.lowColumn + i)] =
        static_cast<std::uint8_t>(seat + 1);
  }
}

void Runtime::score_line_hide() {
  if (scoreTop() || mem.u32(A::kCharacterSet) != kTitleCodeScores || !mem.host(kLayers)) return;
  for (int seat = 0; seat < 2; ++seat) {
    if (mem.u8(A::kLetterboxTarget) == 2 && mem.u32(seat_record(seat)) == 5) continue;
    const int column = kScoreLines[seat].lowColumn;
    const auto at = [&](int i) { return cell(kLayers, column + i, kScoreLowRow); };
    bool label = true;
    for (int i = 0; i < 4; ++i) {
      const std::uint16_t v = mem.u16(at(i));
      label = label && (v & 0x8000) != 0 && (v & 0xFF) == static_cast<unsigned char>("SCOR"[i]);
    }
    if (!label) continue;
    for (int i = 0; i < kScoreCells; ++i)
      if (mem.u16(at(i)) & 0x8000) mem.set16(at(i), 0);
  }
}

void Runtime::hud_ammo_draw(U task) {
  sprites_ensure();
  RuntimeBounds::hud_ammo_draw(task);
}

void Runtime::hud_player_start_draw(U task) {
  sprites_ensure();
  RuntimeBounds::hud_player_start_draw(task);
}

void Runtime::hud_popup_update(U task) {
  sprites_ensure();
  RuntimeBounds::hud_popup_update(task);
}

void Runtime::hud_player_notice_show(U task, I notice) {
  sprites_ensure();
  if (std::getenv("VESK_TRACE_SPRITES")) {
    const I seat = mem.s8(task + 32);
    std::fprintf(stderr, "frame %llu notice %d (player %d, popup %d)\n", static_cast<unsigned long long>(frameNumber),
                 notice, seat, mem.u8(A::kPopups + 8 * static_cast<U>(seat)));
  }
  RuntimeBounds::hud_player_notice_show(task, notice);
}

void Runtime::hud_start_prompt(I seat, I which, I show) {
  sprites_ensure();
  const bool out = seat >= 0 && seat < 8 && ((seatPromptOff >> seat) & 1) != 0;
  RuntimeBounds::hud_start_prompt(seat, which, out ? 0 : show);
}

void Runtime::hud_prompt_anim(U, I x, I y, I, I show) {
  if (show != 0 && !typingMode && (mem.u32(A::kSpriteClock) / 32) % 3 != 2)
    sprite_draw_anim(kLayers, 1, 0, x + 1, y, kPromptSprite);
  else
    tilemap_clear_rect(kLayers, x, y, 19, 4);
}

void Runtime::player_paused(U task) {
  const I seat = mem.s8(task + 32);
  const I column = seat == 0 ? 3 : 41;
  const U record = seat_record(seat);
  if (mem.u8(A::kModeFlags) & 1) {
    const U state = mem.u32(record + kSavedState);
    const U routine = mem.u32(kPlayerStateRoutines + 8 * state);
    mem.set32(record, state);
    mem.set32(task, routine);
    run(routine, task);
    sprite_draw(kLayers, column, 1, kPauseSprite);
  } else if (mem.u32(A::kFrameCounter) & 0x20) {
    sprite_place(kLayers, 1, 0, column, 1, kPauseSprite);
  } else {
    sprite_draw(kLayers, column, 1, kPauseSprite);
  }
}

}  // namespace vesk::game
