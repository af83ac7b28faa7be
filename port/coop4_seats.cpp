// Seats 2 and 3 of four-player co-op: their region prepared at a chapter
// start, the frame of an extra seat (waiting, starting, playing, its own
// count-down, game over), its start or continue, the count of seats in play
// and the character set word for play by the extra seats alone.
#include "port/game.h"

namespace vesk::port {

namespace {

// coop4_reset clears up to this address and leaves the word at it alone.
constexpr std::uint32_t kRegionEnd = 0x50CD20;
constexpr std::uint32_t kCoopInPlay = 0x50C004;  // seats in play over all four (16-bit)
constexpr std::uint32_t kCoopStarted = 0x50C006;  // bit s: extra seat s has started
constexpr std::uint32_t kContinueInvuln = 0xA8718, kJoinInvuln = 0xA8740;  // the start rows' times
constexpr std::uint32_t kStartSound = 0xA01354;
constexpr std::uint16_t kStartBit = 0x800;
constexpr std::int32_t kRejoining = 2, kOutOfLives = 4, kInPlay = 5, kGameOver = 6, kWaiting = 9;
// Counted down once a frame: the frame that reads 120 stores 119, and the 120th frame reads 1 and
// puts the seat back to waiting.
constexpr std::int32_t kGameOverFrames = 120;
// Record fields.
constexpr std::uint32_t kScore = 8, kLives = 12, kLivesShown = 16, kRounds = 61, kEmpty = 62, kTrigger = 72,
                        kOverDelay = 96, kSnapshot = 100, kTimer = 160;

}  // namespace

// Lives, magazine and the started bit of an extra seat coming into play.
template <class L>
void Game<L>::coop4_seat_fill(I seat, I lives) {
  // In PC Mode the lives passed in are replaced by those in the table of the seat's character, so
  // the caller's number counts only outside it. The started bit uses the seat's own number: seat 2
  // sets 0x4, seat 3 sets 0x8.
  const U record = seat_record(seat);
  if (pm_on()) {
    pm_join_char(seat);
    lives = pm_table(pm_seat_char(seat)).lives;
    pm_lives_most(lives);
  }
  mem.set32(record + kLives, static_cast<U>(lives));
  mem.set32(record + kLivesShown, static_cast<U>(lives));
  mem.set8(record + kRounds, static_cast<std::uint8_t>(pm_full_rounds(seat)));
  mem.set8(record + kEmpty, 0);
  mem.set8(kCoopStarted, static_cast<std::uint8_t>(mem.u8(kCoopStarted) | (1u << seat)));
}

template <class L>
void Game<L>::coop4_reset(I seats, I lives) {
  if (!coop4_on()) return;
  // The substituted flag has a meaning only in a stamped region. It must be read before the clear
  // below wipes it, or character set 3 would stay on with nothing left to say it was put there by
  // coop4_body_set.
  if (mem.u32(L::kCoopMagic) == L::kCoopStamp && mem.u8(L::kCoopSubstituted) != 0) mem.set32(L::kCharacterSet, 0);
  for (U a = L::kCoopMagic; a < kRegionEnd; a += 4) mem.set32(a, 0);
  // The clear starts at the stamp's own address, so the stamp goes in afterwards.
  mem.set32(L::kCoopMagic, L::kCoopStamp);
  for (I s = 2; s < 4; ++s) {
    const U record = seat_record(s);
    // Seats from the given count upwards wait for a start press: with seats = 3, seat 2 comes into
    // play and seat 3 waits.
    if (s >= seats) {
      mem.set32(record, kWaiting);
      continue;
    }
    mem.set32(record, kInPlay);
    mem.set32(record + kScore, 0);
    coop4_seat_fill(s, lives);
  }
}

template <class L>
void Game<L>::coop4_seat_start(I seat) {
  if (seat < 2 || seat > 3) return;
  const U record = seat_record(seat);
  // Read before the state is overwritten below. It tells a continue from a first start, which
  // decides the invulnerable time and the score.
  const bool again = mem.s32(record) == kOutOfLives;
  mem.set32(invuln_at(seat), static_cast<U>(static_cast<I>(mem.s16(again ? kContinueInvuln : kJoinInvuln))));
  // A continue keeps the score and adds one point, so 12340 becomes 12341; a new start begins at
  // 0.
  mem.set32(record + kScore, again ? mem.u32(record + kScore) + 1 : 0);
  mem.set32(record, kInPlay);
  coop4_seat_fill(seat, mem.u8(L::kStartLives));
  sound_send3(kStartSound);
}

template <class L>
void Game<L>::coop4_seat_frame(U task) {
  const I seat = mem.s8(task + 32);
  if (!coop4_on() || seat < 2 || seat > 3) return;
  const U record = seat_record(seat);
  const U buttons = buttons_at(seat);
  const bool pressed = (mem.u16(buttons) & kStartBit) != 0;
  // The press is kept in a local and taken out of the seat's buttons, so whatever reads that word
  // later does not act on it again.
  mem.set16(buttons, static_cast<std::uint16_t>(mem.u16(buttons) & ~kStartBit));
  const I state = mem.s32(record);
  // A start press goes to the next branch instead, so the count-down takes no step on that frame,
  // even if the press is refused there.
  if (state == kOutOfLives && !pressed) {
    if (pm_on() && mem.s32(record + kSnapshot) != credits) {
      mem.set32(record + kSnapshot, static_cast<U>(credits));
      mem.set32(record + kTimer, kCountdownFull);
    }
    if (mem.u16(L::kSubMode) != 4) {
      const I t = countdown_step(mem.s32(record + kTimer), (mem.u16(record + kTrigger) & 1) != 0);
      mem.set32(record + kTimer, static_cast<U>(t));
      if (t <= 0) {
        mem.set32(record + kTimer, 0);
        mem.set32(record, kGameOver);
        mem.set32(record + kOverDelay, kGameOverFrames);
      }
    }
  } else if (state == kOutOfLives || state == kWaiting) {
    // No arcade credits: only PC Mode's, unless they are unlimited.
    const bool barred = ((seatPromptOff >> seat) & 1) != 0;
    // Outside PC Mode nothing is asked for; inside it, free play or at least one credit is needed.
    const bool paid = !pm_on() || freePlay || credits > 0;
    if (pressed && mem.u16(L::kMode) == 4 && !barred && paid) {
      if (pm_on()) pm_credit_take();
      coop4_seat_start(seat);
    }
  } else if (state == kInPlay) {
    const auto mode = mem.u16(L::kMode);
    I lives = mem.s32(record + kLives);
    if (mode == 3) {
      // Lives held at 1 here, and below zero raised to 0 in the other modes, let the test further
      // down look for exactly 0.
      lives = 1;  // the attract demo never runs out
    } else if (lives < 0) {
      lives = 0;
    }
    mem.set32(record + kLives, static_cast<U>(lives));
    if (lives > 0) player_shoot(task);
    if (mode != 3 && mode != 8 && lives == 0) {
      mem.set32(record, kOutOfLives);
      mem.set32(record + kTimer, kCountdownFull);
      // The snapshot starts equal to the present credits, so that only a later change counts as a
      // new credit and fills the count-down again.
      if (pm_on()) mem.set32(record + kSnapshot, static_cast<U>(credits));
    }
    mem.set32(record + kLivesShown, mem.u32(record + kLives));
    const U invuln = invuln_at(seat);
    if (mem.s32(invuln) > 0) mem.set32(invuln, mem.u32(invuln) - 1);
  } else if (state == kGameOver) {
    const I delay = mem.s32(record + kOverDelay);
    mem.set32(record + kOverDelay, static_cast<U>(delay - 1));
    if (delay <= 1) mem.set32(record, kWaiting);
    // A seat in game over was already out of the count of seats in play, so that count is not
    // written again on this path.
    return;
  } else {
    return;
  }
  mem.set16(kCoopInPlay, static_cast<std::uint16_t>(coop4_players_real()));
}

template <class L>
typename Game<L>::I Game<L>::coop4_players_real() {
  I n = 0;
  for (I s = 0; s < seat_count(); ++s) n += seat_state(s) == kInPlay ? 1 : 0;
  return n;
}

template <class L>
void Game<L>::coop4_body_set() {
  if (!coop4_on()) return;
  // A front seat also counts while it is rejoining, whereas seats 2 and 3 count only when in play.
  const auto front = [this](I s) { return seat_state(s) == kRejoining || seat_state(s) == kInPlay; };
  const bool anyFront = front(0) || front(1);
  const bool back = seat_state(2) == kInPlay || seat_state(3) == kInPlay;
  // Only set 0 is replaced, and the flag records it, so the branch below puts back nothing but
  // what was changed here. With seat 2 alone in play, set 0 becomes 3; once seat 0 or 1 is back it
  // returns to 0.
  if (!anyFront && back && mem.u32(L::kCharacterSet) == 0) {
    mem.set32(L::kCharacterSet, 3);
    mem.set8(L::kCoopSubstituted, 1);
    return;
  }
  if (anyFront && mem.u8(L::kCoopSubstituted) != 0) {
    mem.set32(L::kCharacterSet, 0);
    mem.set8(L::kCoopSubstituted, 0);
  }
}

// The bodies are in this source file, so the methods that other files call need their explicit
// instantiation here, or the link fails.
template void Game<A>::coop4_seat_fill(I, I);
template void Game<A>::coop4_reset(I, I);
template void Game<A>::coop4_seat_start(I);
template void Game<A>::coop4_seat_frame(U);
template Game<A>::I Game<A>::coop4_players_real();
template void Game<A>::coop4_body_set();

}  // namespace vesk::port
