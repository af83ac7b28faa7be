// The play flow of mode 4: the play sub-mode's step each frame (chapter start,
// play, the continue count-down, the chapter end and the wait before the next
// chapter), one frame of play, and the 4-seat co-op boss-life top-up.
#include <algorithm>
#include <bit>
#include <utility>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

// Number of calls left in the chapter-end wait: game_chapter_end sets it to 1, and
// game_chapter_end_wait moves on when it reads 1.
constexpr std::uint32_t kEndWait = A::kChapterEndGo;
constexpr std::uint32_t kHitProtection[] = {A::kInvuln, A::kInvuln + 4};
constexpr std::uint32_t kCountdown = A::kContinueCountdown;
// The four credit words as last seen by the continue count-down, which compares them with the live
// ones to notice a change.
constexpr std::uint32_t kCreditsCopy = 0x53E090;
constexpr std::uint32_t kStateTable = 0xA8790;  // 8 bytes a state: routine, "out" byte
constexpr std::uint32_t kSubModeRoutines = 0xAB1E0;
constexpr std::uint32_t kDigitSprites = 0xAB260;
constexpr std::uint32_t kContinuePositions = 0xCA714;
constexpr std::uint32_t kDemoByMode = 0xAB300;
constexpr std::uint32_t kLayer = 0x1000000;
constexpr std::uint32_t kContinueStart = 0x52C0;  // a seat's continue routine

// Player states of a seat record.
enum State : std::int32_t { kRejoining = 2, kOutCounting = 4, kInPlayState = 5 };

// The sum is made in 32 bits and capped before it is stored, so a signed 16-bit life word cannot
// wrap to a negative value: 32000 + 1000 is stored as 32767.
void addCapped(Mem& mem, std::uint32_t at, std::int32_t a) {
  mem.set16(at, static_cast<std::uint16_t>(std::min<std::int32_t>(mem.s16(at) + a, 0x7FFF)));
}

}  // namespace

template <class L>
typename Game<L>::U Game<L>::seat_record(I seat) const {
  return seat_at(L::kSeats, L::kSeatsExtra, L::kSeatBytes, seat);
}

template <class L>
typename Game<L>::I Game<L>::seat_state(I seat) {
  return static_cast<I>(mem.u32(seat_record(seat)));
}

// The state is the row number and is not range-checked, so it must be one the table covers. State
// 4 reads the byte at 0xA8790 + 32 + 4.
template <class L>
bool Game<L>::flow_player_out(I seat) {
  return mem.u8(kStateTable + 8 * static_cast<U>(seat_state(seat)) + 4) != 0;
}

template <class L>
bool Game<L>::all_seats_out() {
  const I seats = coop4 != 0 ? 4 : 2;
  for (I s = 0; s < seats; ++s)
    if (!flow_player_out(s)) return false;
  return true;
}

// The step shared by play and the continue count-down. group is the address of a word, and the
// word's value is what the task runner gets. Shots are resolved after the tasks have run, so those
// the tasks made this frame are included.
template <class L>
void Game<L>::game_frame(U group) {
  ++frameNumber;
  shotFrame = static_cast<I>(static_cast<U>(shotFrame) + 1);  // wraps as the 32-bit counter it is
  geo_frame_begin();
  // The floats travel as raw bit patterns because the call takes words. 496 is also the factor
  // projectile_hit_player projects with.
  const U view[2] = {std::bit_cast<U>(496.0f), std::bit_cast<U>(496.0f)};
  Gxu::Out out;
  copro(125, view, 2, out);
  task_group_run(mem.u32(group));
  shot_resolve();
  attack_slots_update();
  difficulty_level();
  if (mem.u32(L::kPlayClockOn) != 0 && mem.u16(L::kClockHold) == 0)
    mem.set32(L::kPlayClock, mem.u32(L::kPlayClock) + 1);
  // Raising the value to at least 1 before subtracting makes the counter stop at 0: 90 becomes 89,
  // while 0 stays 0.
  for (U at : kHitProtection)
    mem.set32(at, static_cast<U>(std::max(static_cast<I>(mem.u32(at)), 1) - 1));
}

// The chapter-end steps call this too, so the timers keep running there. The player counts are
// refreshed before game_frame, so its tasks see this frame's values.
template <class L>
void Game<L>::game_play() {
  mem.set32(L::kPlayFrames, mem.u32(L::kPlayFrames) + 1);
  if (mem.u32(L::kChapterTimerOn) != 0) mem.set32(L::kChapterTimer, mem.u32(L::kChapterTimer) + 1);
  // Only the sub-mode changes here; the rest of this frame is still played, and the continue step
  // starts on the next call.
  if (all_seats_out()) mem.set16(L::kSubMode, 3);
  if (coop4 == 0) {
    // With exactly one player in play, it is seat 1 unless seat 0 is in state 5. For other counts
    // the old value stays.
    if (mem.u16(L::kPlayersInPlay) == 1) mem.set8(L::kLoneSeat, seat_state(0) != kInPlayState ? 1 : 0);
  } else {
    // Two sides: seats 0 and 2, seats 1 and 3.
    I inPlay = 0, present = 0, side = -1;
    // Each side is folded into one player, so the counts stay within 0 to 2 as in a two-seat game.
    // With seats 0 and 2 in state 5 and seats 1 and 3 in state 4, one side is in play, two are
    // present and the lone side is 0.
    for (I s = 0; s < 2; ++s) {
      bool plays = false, here = false;
      for (I seat : {s, s + 2}) {
        const I st = seat_state(seat);
        plays = plays || st == kRejoining || st == kInPlayState;
        here = here || (st >= 0 && st <= 5) || st == 10;
      }
      if (plays) ++inPlay, side = s;
      present += here;
    }
    mem.set16(L::kPlayersInPlay, static_cast<std::uint16_t>(inPlay));
    mem.set16(L::kPlayersPresent, static_cast<std::uint16_t>(present));
    if (inPlay == 1) mem.set8(L::kLoneSeat, static_cast<std::uint8_t>(side));
    coop4_boss_frame();
  }
  game_frame(L::kChapterGroup);
}

template <class L>
void Game<L>::game_chapter_end() {
  // Has to be set before the next step reads it. game_play runs last, so if all seats are out its
  // sub-mode 3 replaces the one set here.
  mem.set32(kEndWait, 1);
  mem.set16(L::kSubMode, static_cast<std::uint16_t>(mem.u16(L::kSubMode) + 1));
  game_play();
}

template <class L>
void Game<L>::game_chapter_end_wait() {
  const U w = mem.u32(kEndWait);
  mem.set32(kEndWait, w - 1);
  // The call that reads 1 plays no frame; it only advances the chapter. Chapter 3 leads to
  // sub-mode 7, other chapters back to sub-mode 1.
  if (w != 1) return game_play();
  const I chapter = mem.s8(L::kChapter);
  mem.set8(L::kChapter, static_cast<std::uint8_t>(chapter + 1));
  mem.set16(L::kSubMode, chapter == 3 ? 7 : 1);
}

template <class L>
void Game<L>::game_continue_begin() {
  game_frame(L::kChapterGroup);
  mem.set32(kCountdown, kCountdownFull);
  // Taken now so that only credit changes from here on restart the count-down.
  for (U k = 0; k < 4; ++k) mem.set32(kCreditsCopy + 4 * k, mem.u32(L::kCredits + 4 * k));
  for (U at : {kContinuePositions, kContinuePositions + 2}) {
    const I x = mem.s8(at), y = mem.s8(at + 1);
    sprite_draw(kLayer, x, y, 275);
    sprite_draw(kLayer, x + 22, y, 276);
    sprite_bank_free(8);
  }
  creditsSeen = credits;
  // This only hides the prompt. The sub-mode still advances, and game_continue_countdown decides
  // whether the game ends.
  const bool noContinue = survivalRunning || (pcMode != 0 && credits <= 0 && !freePlay);
  if (!noContinue) sprite_place(kLayer, 1, 0, 6, 0, 264);
  mem.set16(L::kSubMode, static_cast<std::uint16_t>(mem.u16(L::kSubMode) + 1));
}

template <class L>
void Game<L>::game_end() {
  // Saved before the mode changes, because player_body_place later picks its row of offsets by
  // this count.
  mem.set16(L::kPresentAtEnd, mem.u16(L::kPlayersPresent));
  set_mode(5);
}

// Runs until the count is used up, which ends the game, or until a seat is no longer out, which
// returns to play.
template <class L>
void Game<L>::game_continue_countdown() {
  game_frame(L::kChapterGroup);
  if (survivalRunning) return game_end();
  if (pcMode != 0) {
    bool counting = false;
    for (I s = 0; s < seat_count(); ++s) counting = counting || seat_state(s) == kOutCounting;
    // Empty credits end the game only while a seat is still counting, so spending the last credit
    // does not end it once no seat is in that state.
    if (counting && !freePlay && credits <= 0) return game_end();
    if (credits != creditsSeen) {
      creditsSeen = credits;
      mem.set32(kCountdown, kCountdownFull);
    }
  }
  bool coin = false;
  for (U k = 0; k < 4; ++k) {
    coin = coin || mem.u32(L::kCredits + 4 * k) != mem.u32(kCreditsCopy + 4 * k);
    // The copy is renewed in the same pass, so one change restarts the count-down once and not on
    // every later frame.
    mem.set32(kCreditsCopy + 4 * k, mem.u32(L::kCredits + 4 * k));
  }
  if (coin) mem.set32(kCountdown, kCountdownFull);
  U v = mem.u32(kCountdown);
  bool press = false;
  for (I s = 0; s < 2; ++s)
    press = press || (seat_state(s) == kOutCounting && (mem.u16(seat_record(s) + 0x48) & 1));
  v = static_cast<U>(countdown_skip(static_cast<I>(v), press));
  mem.set32(kCountdown, v);
  // Each 0x1000 of the count selects one table entry of two bytes: 0x5800 gives entry 5, at offset
  // 10.
  sprite_place(kLayer, 1, 0, 43, 15, mem.s16(kDigitSprites + 2 * (v >> 12)));
  if (all_seats_out()) {
    // v is still the value before the step, so a count equal to one step is stored as 0 and ends
    // the game in this same call.
    mem.set32(kCountdown, v - kCountdownStep);
    if (static_cast<I>(v) > kCountdownStep) return;
    return game_end();
  }
  mem.set16(L::kSubMode, 2);
  // Someone is back in play, so seats still counting go on with their own continue routine. The
  // word at +0xA4 is an address, and the routine is written where it points.
  for (I s = 0; s < 2; ++s)
    if (seat_state(s) == kOutCounting) mem.set32(mem.u32(seat_record(s) + 0xA4), kContinueStart);
  sprite_draw(kLayer, 6, 0, 264);
  sprite_draw(kLayer, 43, 15, 265);
  sprite_bank_free(7);
}

// kBossLife holds the address of the boss's life word, or 0 for none. Life is added only when more
// seats play than were already counted. The counted number never drops here, so a seat that leaves
// and returns adds nothing again.
template <class L>
void Game<L>::coop4_boss_frame() {
  const U life = mem.u32(L::kBossLife);
  if (life == 0) return;
  if (mem.u8(L::kLifeBarUp) == 0) {
    // Forgetting the address keeps later frames from writing to that word.
    mem.set32(L::kBossLife, 0);
    return;
  }
  I n = 0;
  for (I s = 0; s < 4; ++s) n += seat_state(s) == kInPlayState;
  const I m = mem.u8(L::kBossCounted);
  if (n <= m || mem.s16(life) <= 0) return;
  const float base = static_cast<float>(static_cast<I>(mem.u32(L::kBossBase)));
  // Adding 0.5 before truncation rounds to nearest. With base 200, scale 0.5 and two new seats, 2
  // * 100 + 0.5 gives 200.
  const I a = util::truncToInt32(static_cast<float>(n - m) * (base * coopBossScale) + 0.5f);
  addCapped(mem, life, a);
  // A second life word, when the boss has one (0 names none).
  const U second = mem.u32(L::kBossLife2);
  // If both addresses name the same word, a second addition would double the top-up.
  if (second != life && second != 0) addCapped(mem, second, a);
  addCapped(mem, L::kLifeBarMaximum, a);
  mem.set8(L::kBossCounted, static_cast<std::uint8_t>(n));
}

template <class L>
void Game<L>::mode4_game() {
  // Read once, so a sub-mode set by a step takes effect on the next call.
  const U sub = mem.u16(L::kSubMode);
  switch (sub) {
    case 2: return game_play();
    case 3: return game_continue_begin();
    case 4: return game_continue_countdown();
    case 5: return game_chapter_end();
    case 6: return game_chapter_end_wait();
    default: return call_routine(mem.u32(kSubModeRoutines + 4 * sub), 0);
  }
}

template <class L>
typename Game<L>::I Game<L>::is_demo() {
  if (mem.u32(L::kQuiet) != 0) return 0;
  const U mode = mem.u16(L::kMode);
  // The arcade program reads 32 bits here, although the sub-mode is a 16-bit
  // word elsewhere; the neighbouring half counts too.
  if (mode == 4) return mem.u32(L::kSubMode) == 8 ? 1 : 0;
  return static_cast<I>(mem.u32(kDemoByMode + 4 * mode));
}

// The template bodies are in this file, so other files can link to a method only if it is
// instantiated here; a new method needs its own line.
template Game<A>::U Game<A>::seat_record(I) const;
template Game<A>::I Game<A>::seat_state(I);
template bool Game<A>::flow_player_out(I);
template bool Game<A>::all_seats_out();
template void Game<A>::game_frame(U);
template void Game<A>::game_play();
template void Game<A>::game_chapter_end();
template void Game<A>::game_chapter_end_wait();
template void Game<A>::game_continue_begin();
template void Game<A>::game_end();
template void Game<A>::game_continue_countdown();
template void Game<A>::coop4_boss_frame();
template void Game<A>::mode4_game();
template Game<A>::I Game<A>::is_demo();

}  // namespace vesk::port
