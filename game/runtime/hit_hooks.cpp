// The host's side of the hits on players and of the shots on hostages and
// researchers: the game logic's rules run as they are, with log lines for
// testers, the people-shot tally, the typing mode's hold of projectiles, and
// the hit notices, sounds and voices of seats 3 and 4, which only four-seat
// co-op games have.
#include <cstdlib>
#include <string>

#include "game/runtime/runtime.h"

namespace vesk::game {

std::atomic<bool (*)()> gQwelProjectileHold{nullptr};

namespace {

constexpr std::uint32_t kNoticeFlag = 180, kNoticeKind = 184, kLives = 12, kPlayerObject = 164;
constexpr std::uint32_t kNoticeCues = 0xCA660;  // ROM: a sound command per notice kind 0 to 7
constexpr std::int32_t kHitInvuln = 90;         // the timer a hit sets
constexpr std::uint32_t kFrameWord = 80;        // an effect task's frame count
constexpr std::uint32_t kShooterSeat = 747;
constexpr int kNoticeFrames = 60, kVoiceDelay = 5;
// The voice of a seat's notice, by the parity of the frame (even, odd).
constexpr std::uint32_t kVoiceA[2] = {0xA01456, 0xA01455};
constexpr std::uint32_t kVoiceB[2] = {0xA01459, 0xA01458};

bool traceNotice() {
  static const bool on = std::getenv("VESK_TRACE_NOTICE") != nullptr;
  return on;
}

}  // namespace

std::array<Runtime::U, 4> Runtime::invulnTimers() {
  std::array<U, 4> t{};
  for (I s = 0; s < seat_count(); ++s) t[static_cast<std::size_t>(s)] = mem.u32(invuln_at(s));
  return t;
}

void Runtime::hitLines(const std::array<U, 4>& before, const char* what, I shake,
                       const std::array<U, 4>& flags) {
  if (!logLine) return;
  for (I s = 0; s < seat_count(); ++s) {
    if (before[static_cast<std::size_t>(s)] != 0 || mem.u32(invuln_at(s)) != static_cast<U>(kHitInvuln)) continue;
    std::string line = "player " + std::to_string(s + 1) + what + std::to_string(static_cast<I>(mem.u32(player_rec(s) + kLives)));
    if (shake >= 0 && traceNotice())
      line += " shake " + std::to_string(shake) + " b4 " +
              std::to_string(flags[static_cast<std::size_t>(s)]);
    logLine(line);
  }
}

void Runtime::player_hit(I seat, I a, I b) {
  // The seats whose timer this strike started are the ones hurt: in
  // four-seat co-op the base may pass it on to another seat, and a strike
  // at a seat still invulnerable hurts no one. The notice flags are shown
  // as they stood before the strike.
  const std::array<U, 4> before = invulnTimers();
  std::array<U, 4> flags{};
  for (I s = 0; s < seat_count(); ++s)
    flags[static_cast<std::size_t>(s)] = mem.u32(player_rec(s) + kNoticeFlag);
  port::Game<port::A>::player_hit(seat, a, b);
  hitLines(before, " hit: lives ", a, flags);
}

Runtime::I Runtime::projectile_hit_player(U obj, I a, I b) {
  const auto hold = gQwelProjectileHold.load();
  if (hold != nullptr && hold()) return 0;
  const std::array<U, 4> before = invulnTimers();
  const I result = port::Game<port::A>::projectile_hit_player(obj, a, b);
  hitLines(before, " hit by a projectile: lives ", -1, {});
  return result;
}

void Runtime::hostage_shot_effect(U task) {
  if (mem.u32(task + kFrameWord) == 0) {
    ++peopleShot[mem.u8(task + kShooterSeat) & 3];
    if (logLine) logLine("hostage shot by a player (frame " + std::to_string(frameNumber) + ")");
  }
  port::Game<port::A>::hostage_shot_effect(task);
}

void Runtime::researcher_blood_effect(U task) {
  if (mem.u32(task + kFrameWord) == 0 && logLine)
    logLine("researcher shot by a player (frame " + std::to_string(frameNumber) + ")");
  port::Game<port::A>::researcher_blood_effect(task);
}

void Runtime::hit_screen_shake() {
  for (I s = 0; s < 2; ++s) {
    const U p = player_rec(s);
    if (mem.u32(p + kNoticeFlag) == 1 && mem.u32(p + kPlayerObject) != 0)
      hud_player_notice_show(mem.u32(p + kPlayerObject), static_cast<I>(mem.u32(p + kNoticeKind)));
  }
  if (coop4_on()) {
    const std::uint64_t f = frameNumber;
    for (I s = 2; s < 4; ++s) {
      const U p = player_rec(s);
      SeatNotice& n = seatNotices[static_cast<std::size_t>(s - 2)];
      const bool shows = n.kind >= 0 && f < n.end;
      if (mem.u32(p + kNoticeFlag) == 1 && !shows) {
        n.kind = static_cast<I>(mem.u32(p + kNoticeKind));
        n.end = f + kNoticeFrames;
        if (n.kind >= 0 && n.kind <= 7) sound_cue(mem.u32(kNoticeCues + 4 * static_cast<U>(n.kind)));
        if (traceNotice() && logLine)
          logLine("notice seat " + std::to_string(s + 1) + " kind " + std::to_string(n.kind));
      } else if (shows && f + kNoticeFrames - kVoiceDelay == n.end) {
        bool voiceA = s == 2;
        if (chars_on()) {
          const I character = pm_seat_char(s);
          if (character == 1) voiceA = true;
          if (character == 2) voiceA = false;
        }
        sound_cue((voiceA ? kVoiceA : kVoiceB)[f & 1]);
      }
    }
  }
  port::Game<port::A>::hit_screen_shake();
}

}  // namespace vesk::game
