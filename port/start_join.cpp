// Starts and joins of seats 0 and 1: whether a seat can pay, what a start
// press does, how the credits are spent, the blinking start lamp and prompt,
// the mode change, what a start gives a seat (its start row), the states of
// a continuing, rejoining and joining seat, and the camera-drive setters of
// the event scripts.
#include <algorithm>

#include "port/game.h"

namespace vesk::port {

namespace {

// The state number in a seat record's first word indexes this table. A change of state has to
// write that word and also copy the entry's routine into the seat task's first word.
constexpr std::uint32_t kStateTable = 0xA8790;  // 8 bytes a state: +0 routine, +5 the prompt may show
// This is the same table's entry for state 10: 0xA8790 + 8 * 10 = 0xA87E0.
constexpr std::uint32_t kPendingRoutine = 0xA87E0;  // state 10's routine word
constexpr std::uint32_t kStartRows = 0xA8700;       // 20 bytes a start kind
constexpr std::uint32_t kPromptPlaces = 0xAA440;    // 3 bytes a prompt kind: seat 0's column, seat 1's, row
constexpr std::uint32_t kPromptSprites = 0xAA450;   // plain, dear start, dear continue
constexpr std::uint32_t kJoinMotions = 0xA86B8;     // a joining seat's body motion argument
constexpr std::uint32_t kLockouts = 0x51E82C;       // the coin lock-out counters (16-bit a seat)
constexpr std::uint32_t kCreditsSpent = 0x51F9E4;
constexpr std::uint32_t kJoined = A::kSeatJoined;
// The prompt states after the START prompt records: 8 bytes a seat, a 16-bit
// value and the one before it for the start prompt, then the continue prompt.
constexpr std::uint32_t kPromptStates = 0x40;
constexpr std::uint32_t kStartSound = 0xA01354;
constexpr std::uint16_t kStartBit = 0x800;
constexpr std::int32_t kOutOfLives = 4, kJoining = 3, kWaiting = 9, kPending = 10;
constexpr std::int32_t kSlotsShown = 5;
constexpr std::uint8_t kSlotSettled = 0x2D;  // a loss-animation counter past its animation
// Record fields.
constexpr std::uint32_t kScore = 8, kLives = 12, kLivesShown = 16, kAimX = 52, kAimY = 54, kRounds = 61,
                        kEmpty = 62, kReloadTimer = 64, kAskedState = 128, kContinueTimer = 160, kScene = 176,
                        kCameraDrive = 172, kCameraDriveWord = 196, kBody = 188;
// Start row flags.
constexpr std::uint8_t kGiveLives = 1, kClearScore = 4, kStartHud = 8, kCountInPlay = 16, kCountPresent = 32;

}  // namespace

// The price is the continue price for a seat out of lives, else the start
// price; with shared credits the first credit word pays for both seats.
template <class L>
bool Game<L>::start_free_play() {
  // Only the value 1 counts as free play; with 0 or a larger setting the credits are tested and
  // spent.
  return mem.u32(L::kFreePlay) == 1;
}

template <class L>
typename Game<L>::I Game<L>::start_price(I seat) {
  // The price follows the seat's state at the moment of the call. player_start_check therefore
  // asks for it before writing the new state; once a seat has left state 4 it would be charged the
  // start price for a continue.
  return mem.s32(seat_state(seat) == kOutOfLives ? L::kContinuePrice : L::kStartPrice);
}

template <class L>
typename Game<L>::U Game<L>::credit_word(I seat) {
  return mem.u32(L::kSeparateCredits) != 0 ? L::kCredits + 4 * static_cast<U>(seat) : L::kCredits;
}

template <class L>
typename Game<L>::I Game<L>::player_can_start(I seat) {
  // The comparison is signed and includes equality: 2 credits meet a price of 2, and a price of 0
  // lets a seat start with no credits.
  return start_free_play() || mem.s32(credit_word(seat)) >= start_price(seat) ? 1 : 0;
}

template <class L>
typename Game<L>::I Game<L>::player_start_pressed(I seat) {
  return (mem.u16(buttons_at(seat)) & kStartBit) != 0 ? 1 : 0;
}

template <class L>
void Game<L>::credit_lockout_reset(I seat, I cost) {
  // With shared credits both seats' counters are cleared, whichever seat pressed start.
  if (mem.u32(L::kSeparateCredits) != 0) {
    mem.set16(kLockouts + 2 * static_cast<U>(seat), 0);
  } else {
    mem.set16(kLockouts + 2, 0);
    mem.set16(kLockouts, 0);
  }
  // Free play still resets the counters above, but takes no credit and leaves the spent mark
  // alone.
  if (start_free_play()) return;
  const U word = credit_word(seat);
  // The word can be lower than the cost, because with pm_on() the caller does not compare credits
  // with the price. The clamp makes 2 credits less a cost of 3 end at 0; a negative result would
  // be stored as a huge unsigned word.
  mem.set32(word, static_cast<U>(std::max(mem.s32(word) - cost, 0)));
  mem.set32(kCreditsSpent, 1);
}

// Handles one frame of a seat that may start. A seat that is not barred and can pay is offered a
// start, and a press then charges it and moves it to the requested state. The lamp is updated on
// each call, pressed or not. Returns 1 only in the frame the start is taken.
template <class L>
typename Game<L>::I Game<L>::player_start_check(U task, I requested) {
  const I seat = mem.s8(task + 32);
  const U record = seat_record(seat);
  bool started = false, offered = false;
  // One bit a seat; the mask keeps the shift within 0 to 7.
  const bool barred = ((seatPromptOff >> (seat & 7)) & 1) != 0;
  const bool canPay = pm_on() ? pm_can_continue() : player_can_start(seat) != 0;
  if (!barred && canPay) {
    offered = true;
    // A press counts only outside mode 5 and while bit 1 of the mode flags is set, which set_mode
    // does on every mode change.
    if (player_start_pressed(seat) != 0 && mem.u16(L::kMode) != 5 && (mem.u32(L::kModeFlags) & 2) != 0) {
      if (pm_on()) pm_credit_take();
      credit_lockout_reset(seat, start_price(seat));
      // The first start from another mode changes the mode before the seat's state is written.
      // set_mode clears the in-play count, so it has to run ahead of the start routine that counts
      // the seat. It leaves bit 0 of the flags as it was; setting that bit here sends this start
      // down the direct branch below.
      if (mem.u16(L::kMode) != 4) {
        set_mode(4);
        mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) | 1);
      }
      if ((mem.u32(L::kModeFlags) & 1) != 0) {
        mem.set32(record, static_cast<U>(requested));
        mem.set32(task, mem.u32(kStateTable + 8 * static_cast<U>(requested)));
      } else {
        // While bit 0 is clear the seat cannot enter its state yet. The requested state is kept in
        // the record and the seat waits in state 10 under the pending routine.
        mem.set32(record + kAskedState, static_cast<U>(requested));
        mem.set32(record, kPending);
        mem.set32(task, mem.u32(kPendingRoutine));
      }
      started = true;
    }
  }
  // The lamp shows 14 of every 30 frames where a start is possible.
  const bool show = mem.u8(kStateTable + 8 * mem.u32(record) + 5) != 0 && mem.u16(L::kMode) != 5 &&
                    (mem.u32(L::kModeFlags) & 2) != 0;
  const U lamp = L::kStartLamps + 28 * static_cast<U>(seat);
  // Only bit 0 belongs to the lamp, and the word's other bits are written back unchanged. Clearing
  // it first turns the lamp off for a seat that is barred or can no longer pay.
  std::uint16_t bits = mem.u16(lamp) & ~1u;
  if (offered && show && mem.u32(L::kFrameCounter) % 30 >= 16) bits |= 1;
  mem.set16(lamp, bits);
  if (started) sound_send3(kStartSound);
  return started ? 1 : 0;
}

template <class L>
void Game<L>::player_st9_waiting(U task) {
  const auto mode = mem.u16(L::kMode);
  if (mode == 3) {
    player_demo_start(task);
  } else if (mode == 8) {
    player_lesson_start(task);
  } else {
    // The task gets its lasting routine, and the first waiting frame runs in this same call, so
    // the start check and prompt are not put off.
    mem.set32(task, 0x5660);
    player_waiting_frame(task);
  }
}

template <class L>
void Game<L>::player_waiting(U task) {
  player_waiting_frame(task);
}

template <class L>
void Game<L>::player_waiting_frame(U task) {
  const I seat = mem.s8(task + 32);
  // In mode 4 a press asks for state 3, a join into the running game; in any other mode it asks
  // for state 0.
  player_start_check(task, mem.u16(L::kMode) == 4 ? kJoining : 0);
  // Read after the check, which may just have changed it. A press that moves the seat from 9 to 3
  // raises the joined mark and passes 0 to the prompt in the same frame.
  const I state = seat_state(seat);
  if (state == kJoining) mem.set32(kJoined, 1);
  const bool show = (mem.u32(L::kModeFlags) & 2) != 0 && mem.u16(L::kMode) == 4 && state == kWaiting;
  hud_start_prompt(mem.s8(seat_record(seat) - 4), 0, show ? 1 : 0);
}

template <class L>
void Game<L>::hud_start_prompt(I seat, I kind, I show) {
  // Seat 1's continue prompt (kind 1), for example, lies at 0x40 + 8 + 4 = 0x4C from the start
  // prompts.
  const U at = L::kStartPrompts + kPromptStates + 8 * static_cast<U>(seat) + 4 * static_cast<U>(kind);
  const auto old = mem.u16(at);
  mem.set16(at, static_cast<std::uint16_t>(show));
  mem.set16(at + 2, old);
  // Nothing is drawn once the prompt has been off for two calls. In the first call after it was
  // shown, old is still 1, so the animation is called once more with 0 to take it down.
  if (old == 0 && show == 0) return;
  U i = 0;
  // A price of 1 and free play both use the plain sprite. Only the price that applies to this seat
  // counts: a seat out of lives with a continue price of 1 gets the plain one even if a start
  // costs 2.
  if (!start_free_play()) {
    const bool out = seat_state(seat) == kOutOfLives;
    if (out && mem.s32(L::kContinuePrice) >= 2) i = 2;
    if (!out && mem.s32(L::kStartPrice) >= 2) i = 1;
  }
  const U place = kPromptPlaces + 3 * static_cast<U>(kind);
  hud_prompt_anim(mem.u32(kPromptSprites + 4 * i), mem.s8(place + (seat == 0 ? 0 : 1)), mem.s8(place + 2), seat,
                  show != 0 ? 1 : 0);
}

template <class L>
void Game<L>::set_mode(I mode) {
  // Clears two 32-bit words, eight bytes from the in-play count on.
  for (U a = L::kPlayersInPlay; a < L::kPlayersInPlay + 8; a += 4) mem.set32(a, 0);
  mem.set32(L::kModeWordB, 0);
  mem.set32(L::kModeWordA, 0);
  mem.set32(L::kShakeTimer, 0);
  mem.set16(L::kTitleSoundsStop, 0);
  mem.set16(L::kMode, static_cast<std::uint16_t>(mode));
  mem.set16(L::kSubMode, 0);
  mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) | 2);
  // Modes 4 and 5 keep the seats' states, so a start that switches to mode 4 does not throw the
  // other seat back to waiting. Every other mode puts both seats in state 9.
  if (mode != 4 && mode != 5) {
    mem.set32(seat_record(0), kWaiting);
    mem.set32(seat_record(1), kWaiting);
  }
  mem.set32(L::kShakeX, 0);
  mem.set32(L::kShakeY, 0);
}

// Applies one start row to a seat. Row layout: +0 flags, +2 the state to enter, +4 the
// invulnerability time, +8 and +12 two set-up routines, +16 the routine that takes over the task.
// The continuing, rejoining and joining states pass kinds 1, 2 and 3.
template <class L>
void Game<L>::PlStartInit(U task, I kind) {
  const I seat = mem.s8(task + 32);
  const U s = static_cast<U>(seat);
  const U record = seat_record(seat);
  const U row = kStartRows + 20 * static_cast<U>(kind);
  const std::uint8_t flags = mem.u8(row);
  // Has to come before the lives and the full rounds are looked up, since both can depend on the
  // seat's character.
  pm_join_char(seat);
  if (flags & kGiveLives) {
    const I lives = pm_on() ? pm_table(pm_seat_char(seat)).lives : mem.u8(L::kStartLives);
    mem.set32(record + kLives, static_cast<U>(lives));
    mem.set32(record + kLivesShown, static_cast<U>(lives));
    pm_lives_most(lives);
    const I lit = std::min(lives, kSlotsShown);
    // Slots above the seat's lives are written as unlit up to the most lives. With 3 lives and a
    // most of 4, slots 0 to 2 are lit and slot 3 is dark; with 7 lives all five are lit and
    // nothing more is written.
    const I slots = std::min<I>(kSlotsShown, std::max<I>(lit, mem.u8(L::kMostLives)));
    for (I j = 0; j < slots; ++j) {
      const U slot = L::kLifeSlots + 10 * s + 2 * static_cast<U>(j);
      mem.set8(slot, j < lit ? 1 : 0);
      mem.set8(slot + 1, kSlotSettled);
    }
  }
  if (flags & kClearScore) mem.set32(record + kScore, 0);
  call_routine(mem.u32(row + 8), task);
  call_routine(mem.u32(row + 12), task);
  // Mode 3 draws the full display whatever the row's flags say; other modes need both the flag and
  // a letterbox target of 2.
  if (mem.u16(L::kMode) == 3)
    hud_player_full_draw(task);
  else if ((flags & kStartHud) && mem.u8(L::kLetterboxTarget) == 2)
    hud_player_start_draw(task);
  if (flags & kCountInPlay) mem.set16(L::kPlayersInPlay, static_cast<std::uint16_t>(mem.u16(L::kPlayersInPlay) + 1));
  if (flags & kCountPresent)
    mem.set16(L::kPlayersPresent, static_cast<std::uint16_t>(mem.u16(L::kPlayersPresent) + 1));
  mem.set8(L::kPopups + 8 * s, 0);
  mem.set8(L::kPopups + 8 * s + 1, 0);
  mem.set32(record + kContinueTimer, 0);
  const U gun = gun_input_rec(seat);
  mem.set8(gun + 22, 0);
  mem.set16(gun + 2, 0);
  mem.set16(gun, 0);
  mem.set16(record + kAimY, 0);
  mem.set16(record + kAimX, 0);
  mem.set8(record + kEmpty, 0);
  mem.set32(record + kReloadTimer, 0);
  mem.set8(record + kRounds, static_cast<std::uint8_t>(pm_full_rounds(seat)));
  mem.set32(invuln_at(seat), static_cast<U>(static_cast<I>(mem.s16(row + 4))));
  mem.set8(gun_shot_at(seat), 0);
  mem.set8(gun_shot_at(seat) + 2, 0);  // the seat's byte two after the trigger bytes
  // The state is stored before the next routine is called, so that routine already sees it. It
  // also replaces any state the row's two set-up routines may have left.
  mem.set32(record, static_cast<U>(static_cast<I>(mem.s16(row + 2))));
  const U next = mem.u32(row + 16);
  mem.set32(task, next);
  call_routine(next, task);
}

template <class L>
void Game<L>::player_st1_continue(U task) {
  const I seat = mem.s8(task + 32);
  const U record = seat_record(seat);
  // Must precede PlStartInit, which zeroes this byte, after which the popup would no longer be
  // found and cleared.
  if (mem.u8(L::kPopups + 8 * static_cast<U>(seat)) != 0) hud_popup_clear(task);
  bookkeeping_play_end(seat);
  play_time_continue(seat);
  if (noScoring == 0) {
    const I score = mem.s32(record + kScore);
    // Each continue adds one point, so 1200 becomes 1201; a negative score becomes 0. The result
    // lasts only if the row lacks the clear-score flag.
    mem.set32(record + kScore, score < 0 ? 0 : static_cast<U>(score) + 1);
  }
  // A continue lowers the difficulty by 2 but not below 0: 5 becomes 3, 1 becomes 0.
  const I difficulty = mem.s16(L::kDifficultyValue) - 2;
  mem.set16(L::kDifficultyValue, static_cast<std::uint16_t>(std::max(difficulty, 0)));
  PlStartInit(task, 1);
}

template <class L>
void Game<L>::player_st2_rejoin(U task) {
  PlStartInit(task, 2);
}

// A joining seat whose character's body differs from the one on stage (or
// while another character set is in use) gets its body built again.
template <class L>
void Game<L>::player_st3_join(U task) {
  const I seat = mem.s8(task + 32);
  const U s = static_cast<U>(seat);
  bool rebuild = mem.u32(L::kCharacterSet) != 0;
  // Takes back the mark that player_waiting_frame raised when the join was accepted.
  mem.set32(kJoined, 0);
  if (chars_on()) {
    const bool coopBodies = coop4_bodies_swapped();
    pm_join_char(seat);
    if (seat < 2 && !coopBodies && mem.s32(L::kSeatBodyTypes + 4 * s) != pm_body_type(seat)) {
      mem.set32(L::kSeatBodyTypes + 4 * s, static_cast<U>(pm_body_type(seat)));
      rebuild = true;
    }
  }
  if (rebuild) {
    const U obj = mem.u32(seat_record(seat) + kBody);
    // The new body is built on the same object, so the old parts are released first and the seat
    // adopts the result last.
    body_free_parts(obj);
    body_init(obj, mem.s32(L::kSeatBodyTypes + 4 * s), mem.u32(kJoinMotions + 4 * s));
    player_body_adopt(seat, obj);
  }
  play_time_start(seat);
  // Comes last because it runs the seat's next routine at once, which then finds the rebuilt body.
  PlStartInit(task, 3);
}

template <class L>
void Game<L>::player_camdr_set(U task, U routine) {
  const U record = seat_record(mem.s8(task + 32));
  mem.set32(record + kCameraDriveWord, 0);
  mem.set32(record + kCameraDrive, routine);
}

template <class L>
void Game<L>::player_camdr_mode1(U task) {
  player_camdr_set(task, 0x6240);
}

template <class L>
void Game<L>::player_camdr_mode4(U task) {
  player_camdr_set(task, 0x6290);
}

// Unlike the mode 1 and mode 4 setters, this one and player_camdr2_mode4 write the scene word and
// leave the camera drive and its word alone.
template <class L>
void Game<L>::player_camdr_mode3(U task) {
  mem.set32(seat_record(mem.s8(task + 32)) + kScene, 0x4B820);
}

template <class L>
void Game<L>::player_camdr2_mode4(U task) {
  mem.set32(seat_record(mem.s8(task + 32)) + kScene, 0x4B830);
}

// The method bodies are in this source file, so each needs an instantiation here; a new method
// without one fails to link when another file calls it.
template bool Game<A>::start_free_play();
template Game<A>::I Game<A>::start_price(I);
template Game<A>::U Game<A>::credit_word(I);
template Game<A>::I Game<A>::player_can_start(I);
template Game<A>::I Game<A>::player_start_pressed(I);
template void Game<A>::credit_lockout_reset(I, I);
template Game<A>::I Game<A>::player_start_check(U, I);
template void Game<A>::player_st9_waiting(U);
template void Game<A>::player_waiting(U);
template void Game<A>::player_waiting_frame(U);
template void Game<A>::hud_start_prompt(I, I, I);
template void Game<A>::set_mode(I);
template void Game<A>::PlStartInit(U, I);
template void Game<A>::player_st1_continue(U);
template void Game<A>::player_st2_rejoin(U);
template void Game<A>::player_st3_join(U);
template void Game<A>::player_camdr_set(U, U);
template void Game<A>::player_camdr_mode1(U);
template void Game<A>::player_camdr_mode4(U);
template void Game<A>::player_camdr_mode3(U);
template void Game<A>::player_camdr2_mode4(U);

}  // namespace vesk::port
