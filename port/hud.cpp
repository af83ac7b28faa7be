// The arcade HUD of each seat on the board's 2D layers: the round row and
// the reload prompt, the label and life slots with their animations, the
// seat's sign, and the hit pop-ups with their sounds and the hit voice.
// The routines only decide what to draw; the sprite hooks draw it.
#include <algorithm>

#include "port/game.h"

namespace vesk::port {

namespace {

// The routines run each frame for one seat, read from byte 32 of the task, and draw in two ways:
// sprite_draw_anim shows a thing, sprite_draw puts its plain cells back. Since cells stay as they
// were last drawn, much of the code redraws only what changed and keeps small records for that:
// two bytes for a life slot, eight for a seat's pop-up, and a prompt counter in the player record.
// hud_player_notice_show fills the pop-up record, hud_popup_update counts it down and
// hud_popup_clear empties it. Seat 0 builds its rows rightward from the left edge, the other seat
// mirrors them.
constexpr std::uint32_t kHudLayer = 0x1000000, kPopupLayer = 0x1004000;
constexpr std::int32_t kRound = 16, kSlotFrame = 20, kPromptFirst = 54, kSign = 263;
constexpr std::int32_t kLabels[] = {14, 15};
// Each number starts a run of seven pictures, and the loss run follows its icon run directly: 168
// to 174, then 175 to 181.
constexpr std::int32_t kIconLook1 = 168, kIconLook0 = 183, kLossLook1 = 175, kLossLook0 = 190;
constexpr std::int32_t kRoundRow = 38, kLifeRow = 42, kSlotRow = 43, kPromptRow1 = 20, kPromptRow2 = 27;
constexpr std::int32_t kSlotsShown = 5, kScoreCharacterSet = 7;
constexpr std::uint32_t kPromptSecond = 0xCA700;  // the reload prompt's second line by text region
constexpr std::uint32_t kStartRows = 0xCA6D0;     // 12 bytes a seat: label x, first slot x, label sprite
constexpr std::uint32_t kSlotPhases = 0xCA6F0;    // a life slot's animation phase
constexpr std::uint32_t kPopupBase = 0x9441E, kPopupPlaces = 0x94368, kPopupSprites = 0xCA5FC;
constexpr std::uint32_t kPopupCues = 0xCA660;
constexpr std::uint32_t kFullScoreFormat = 0x94CB0, kScoreFormat = 0x94730;
constexpr std::uint32_t kEmptyClick = 0xA01404, kLongEmptyClick = 0xA01405;
constexpr std::int32_t kPopupFrames = 60, kVoiceAt = 55;

}  // namespace

// The round row is skipped during a timed reload. The prompt counter at +64 is 0 when no prompt is
// up, which lets the routine leave early without touching the prompt's cells.
template <class L>
void Game<L>::hud_ammo_draw(U task) {
  const I seat = mem.s8(task + 32);
  const U p = player_rec(seat);
  const U phase = mem.u8(L::kLetterboxTarget);
  const bool playing = phase != 3 && phase != 5;
  const I slots = pm_on() ? 12 : 6;
  if (playing && (!pm_on() || pcReloadStart[static_cast<U>(seat) & 3] == 0)) {
    I n = mem.u8(p + 61);
    // With weapons on, a count above 6 shows as a single round: 8 rounds light the first slot and
    // the rest are drawn plain. The count shown can thus fall by several at once, so the early
    // break below is not taken in that case.
    if (weaponsOn != 0 && n > 6) n = 1;
    const bool blank = seat == 0 && seat0BlankRow != 0;
    for (I j = 0; j < slots; ++j) {
      const I x = seat == 0 ? 2 + 2 * j : 59 - 2 * j;
      if (j < n && !blank) {
        sprite_draw_anim(kHudLayer, 1, 0, x, kRoundRow, kRound);
        continue;
      }
      sprite_draw(kHudLayer, x, kRoundRow, kRound);
      // The slots after the first spent one are plain already.
      if (!blank && weaponsOn == 0) break;
    }
  }
  const I P = sword(p + 64);
  const I column = 4 + 31 * seat;
  const I second = sword(kPromptSecond + 4 * static_cast<U>(text_region()));
  const I lives = sword(p + 12);
  // The prompt needs an empty gun, a living player and live shots. Column 4 or 35 is the seat's,
  // and in every 60 frames the lines are shown for 45 and plain for 15.
  if (playing && mem.u8(p + 62) != 0 && lives != 0 && mem.u32(L::kShotsLive) != 0) {
    // The empty gun's prompt blinks on a 60-frame cycle; its second line
    // comes after two seconds.
    if (P % 60 > 44) {
      sprite_draw(kHudLayer, column, kPromptRow1, kPromptFirst);
      if (P > 119) sprite_draw(kHudLayer, column, kPromptRow2, second);
    } else {
      sprite_draw_anim(kHudLayer, 1, 0, column, kPromptRow1, static_cast<U>(kPromptFirst));
      if (P > 119) sprite_draw_anim(kHudLayer, 1, 0, column, kPromptRow2, static_cast<U>(second));
    }
    // The first prompt frame, with the counter at 0, makes no click even if the trigger is down.
    // From 120 on, when the second line is up, the other cue is used.
    if (P != 0 && mem.u8(gun_input_rec(seat) + 21) != 0 && mem.u8(L::kShotState) == 2)
      sound_cue(P < 120 ? kEmptyClick : kLongEmptyClick);
    setword(p + 64, P + 1);
    return;
  }
  // With the counter at 0 the prompt's cells are plain already. Without lives, or in letterbox
  // phases 3 and 5, they are put back every frame.
  if (playing && P == 0 && lives != 0) return;
  setword(p + 64, 0);
  sprite_draw(kHudLayer, column, kPromptRow1, kPromptFirst);
  sprite_draw(kHudLayer, column, kPromptRow2, second);
}

// Everything here goes through the plain sprite_draw, and the life slot records are left as they
// are.
template <class L>
void Game<L>::hud_player_full_draw(U task) {
  const I seat = mem.s8(task + 32);
  const I k = std::min<I>(kSlotsShown, mem.u8(L::kMostLives));
  const bool left = seat == 0;
  const I character = seatCharacters[static_cast<U>(seat) & 3];
  sprite_draw(kHudLayer, left ? 2 : 57, kLifeRow, kLabels[left ? 0 : 1]);
  const I icon = left ? (chars_on() && character == 2 ? kIconLook1 : kIconLook0)
                      : (chars_on() && character == 1 ? kIconLook0 : kIconLook1);
  for (I j = 0; j < k; ++j) {
    const I x = left ? 6 + 4 * j : 52 - 4 * j;
    sprite_draw(kHudLayer, x, kSlotRow, kSlotFrame);
    sprite_draw(kHudLayer, x + 1, kLifeRow, icon);
  }
  if (mem.u32(L::kAmmoInUse) != 0) {
    for (I j = 0; j < (pm_on() ? 12 : 6); ++j) sprite_draw(kHudLayer, left ? 2 + 2 * j : 59 - 2 * j, kRoundRow, kRound);
  }
  if (mem.u32(L::kCharacterSet) == kScoreCharacterSet) {
    text_cursor(26 * seat + 14, 4);
    text_printf(kFullScoreFormat, 0);
  }
}

// Each slot has an on byte and a loss timer. A slot that turns on draws its frame once and its
// icon from then on; one that turns off plays its loss pictures and then stays plain.
template <class L>
void Game<L>::hud_lives_draw(U task) {
  const I seat = mem.s8(task + 32);
  const U p = player_rec(seat);
  const I look = look_seat(seat);
  const I k = std::min<I>(kSlotsShown, mem.u8(L::kMostLives));
  const I lives = sword(p + 12);
  for (I j = 0; j < k; ++j) {
    const I x = seat == 0 ? 6 + 4 * j : 52 - 4 * j;
    const U slot = L::kLifeSlots + 10 * static_cast<U>(seat) + 2 * static_cast<U>(j);
    // Six lives and more: only the first slot shows.
    if (lives > kSlotsShown && j > 0) {
      mem.set8(slot, 0);
      // 42 marks the loss animation as finished, so slots hidden by a sixth life do not play it.
      // When the count falls back to 5 they turn on as fresh and get their frames again.
      mem.set8(slot + 1, 42);
      tilemap_clear_rect(kHudLayer, x, kLifeRow, 4, 3);
      continue;
    }
    bool fresh = false;
    if (j < lives) {
      if (mem.u8(slot) == 0) {
        mem.set8(slot, 1);
        fresh = true;
      }
    } else if (mem.u8(slot) == 1) {
      mem.set8(slot, 0);
      mem.set8(slot + 1, 0);  // the loss animation starts
    }
    if (mem.u8(slot) != 0) {
      // Each of the seven pictures lasts six frames, a cycle of 42. A sum of 41 gives picture 6
      // and 42 gives picture 0 again; the phase sets the slots apart.
      const U frame = (mem.u32(kSlotPhases + 4 * static_cast<U>(j)) + mem.u32(L::kFrameCounter)) / 6 % 7;
      sprite_draw_anim(kHudLayer, 1, 0, x + 1, kLifeRow, static_cast<U>(look == 0 ? kIconLook0 : kIconLook1) + frame);
      if (fresh) sprite_draw_anim(kHudLayer, 1, 0, x, kSlotRow, kSlotFrame);
      continue;
    }
    const I loss = look == 0 ? kLossLook0 : kLossLook1;
    const U t = mem.u8(slot + 1);
    // Timer values 0 to 41 give pictures 0 to 6. The timer stops at 42, so the byte cannot wrap
    // and start the loss again.
    if (t > 41) {
      sprite_draw(kHudLayer, x, kLifeRow, loss);
    } else {
      sprite_draw_anim(kHudLayer, 1, 0, x, kLifeRow, static_cast<U>(loss) + t / 6);
      mem.set8(slot + 1, static_cast<std::uint8_t>(t + 1));
    }
  }
  if (mem.u32(L::kCharacterSet) == kScoreCharacterSet) {
    text_cursor(26 * seat + 14, 4);
    text_printf(kScoreFormat, sword(p + 8));
  }
}

// hud_lives_draw draws a slot's frame only when the slot turns on, so the frames of slots that are
// already on are drawn again here.
template <class L>
void Game<L>::hud_player_start_draw(U task) {
  const I seat = mem.s8(task + 32);
  hud_start_prompt(seat, 0, 0);
  const U row = kStartRows + 12 * static_cast<U>(seat);
  sprite_draw_anim(kHudLayer, 1, 0, sword(row), kLifeRow, mem.u32(row + 8));
  const I k = std::min<I>(kSlotsShown, mem.u8(L::kMostLives));
  for (I j = 0; j < k; ++j) {
    const U slot = L::kLifeSlots + 10 * static_cast<U>(seat) + 2 * static_cast<U>(j);
    if (mem.u8(slot) == 0) continue;
    const I x = sword(row + 4) + (seat == 0 ? 4 * j : -4 * j);
    sprite_draw_anim(kHudLayer, 1, 0, x, kSlotRow, kSlotFrame);
    mem.set8(slot + 1, 0);
  }
}

template <class L>
void Game<L>::hud_sprite107_draw(U task) {
  sprite_draw(kHudLayer, mem.s8(task + 32) == 0 ? 1 : 41, kSlotRow, kSign);
}

template <class L>
void Game<L>::hud_sprite107_blink(U task) {
  const I x = mem.s8(task + 32) == 0 ? 1 : 41;
  if (mem.u32(L::kFrameCounter) % 60 > 44)
    sprite_draw(kHudLayer, x, kSlotRow, kSign);
  else
    sprite_draw_anim(kHudLayer, 1, 0, x, kSlotRow, kSign);
}

template <class L>
void Game<L>::hud_player_notice_show(U task, I kind) {
  const I seat = mem.s8(task + 32);
  const U popup = L::kPopups + 8 * static_cast<U>(seat);
  // A pop-up that is still up wins: the new one is dropped along with its cue.
  if (mem.u8(popup) != 0) return;
  const U n = mem.u16(L::kPlayersPresent);
  // For kind 1 with two players the place lies at 16 + 16 = 32 and the sprite at 8 + 8 = 16. The
  // player count is stored too, because hud_popup_clear must find the same entries after it has
  // changed.
  const U row = 16 * static_cast<U>(kind) + 8 * n;
  mem.set8(popup, 1);
  mem.set8(popup + 1, kPopupFrames);
  mem.set32(popup + 4, n);
  mem.set8(popup + 3, static_cast<std::uint8_t>(kind));
  mem.set8(popup + 2, mem.u8(kPopupBase + static_cast<U>(seat) + 2 * n));
  const U sprite = mem.u32(kPopupSprites + 4 * n + 8 * static_cast<U>(kind));
  sprite_draw_anim(kPopupLayer, 1, 0, mem.s8(popup + 2) + sword(kPopupPlaces + row), sword(kPopupPlaces + row + 4),
                   sprite);
  sound_cue(mem.u32(kPopupCues + 4 * static_cast<U>(kind)));
}

template <class L>
void Game<L>::hud_popup_clear(U task) {
  const U popup = L::kPopups + 8 * static_cast<U>(mem.s8(task + 32));
  const U row = 16 * mem.u8(popup + 3) + 8 * mem.u32(popup + 4);
  // The timer has to go to 0 as well; left at 55 it would make hud_popup_update play the voice on
  // every call.
  mem.set8(popup + 1, 0);
  mem.set8(popup, 0);
  sprite_draw(kPopupLayer, mem.s8(popup + 2) + sword(kPopupPlaces + row), sword(kPopupPlaces + row + 4),
              sword(kPopupSprites + 8 * mem.u8(popup + 3) + 4 * mem.u32(popup + 4)));
}

template <class L>
void Game<L>::hud_popup_update(U task) {
  const I seat = mem.s8(task + 32);
  const U popup = L::kPopups + 8 * static_cast<U>(seat);
  if (mem.u8(popup) != 0) {
    const U old = mem.u8(popup + 1);
    mem.set8(popup + 1, static_cast<std::uint8_t>(old - 1));
    // The pop-up ends with its timer, and at once when a player joins.
    if (old == 1 || mem.s32(popup + 4) < mem.s16(L::kPlayersPresent)) hud_popup_clear(task);
  }
  // The timer starts at 60, so the voice comes on the fifth update. If a player joins before that,
  // the clear has set the timer to 0 and no voice is heard.
  if (mem.u8(popup + 1) != kVoiceAt) return;
  const U r = rand() & 1;
  const I character = seatCharacters[static_cast<U>(seat) & 3];
  U cue;
  if (seat == 0) {
    cue = (chars_on() && character == 2 ? 0xA01459u : 0xA01456u) - r;
  } else {
    // Flipping the low bit gives 0xA01459 or 0xA01458, and the 3 taken off below leads to 0xA01456
    // or 0xA01455: the same two pairs that seat 0 reaches by subtraction.
    cue = 0xA01459u ^ r;
    if (chars_on() && look_seat(seat) == 0) cue -= 3;
  }
  sound_cue(cue);
}

template void Game<A>::hud_ammo_draw(U);
template void Game<A>::hud_player_full_draw(U);
template void Game<A>::hud_lives_draw(U);
template void Game<A>::hud_player_start_draw(U);
template void Game<A>::hud_sprite107_draw(U);
template void Game<A>::hud_sprite107_blink(U);
template void Game<A>::hud_player_notice_show(U, I);
template void Game<A>::hud_popup_clear(U);
template void Game<A>::hud_popup_update(U);

}  // namespace vesk::port
