/*
 * Counts shots and lost lives by comparing each seat's player record with its values of the tick
 * before, and formats the totals as text. bookkeep has to run after every tick, since it sees only
 * the difference between two calls. line adds the runtime's own hit and hostage counters and the
 * team's tallies without changing anything. teamStatsPrint writes that line from the one shared
 * TeamStats and, at the end of a run, may have the team print its audit.
 */
#include "src/headless/team_stats.h"

#include <algorithm>
#include <cstring>

#include "game/runtime/runtime.h"
#include "src/start/boot_hooks.h"
#include "src/start/dev_switches.h"
#include "src/start/session_hooks.h"

namespace vesk {
namespace {

constexpr std::uint32_t kInPlay = 5;
// Fields of a seat's player record.
constexpr std::uint32_t kRecordScore = 8, kRecordLives = 12, kRecordRounds = 61;

// Without shots the share is 0 instead of a division by zero. The 100.0 makes the arithmetic
// floating point: 2 hits of 3 shots give 66.7, printed as 67%.
double percent(std::uint32_t hits, std::uint32_t shots) { return shots == 0 ? 0.0 : hits * 100.0 / shots; }

std::string format(const char* f, auto... values) {
  char buffer[256];
  const int n = std::snprintf(buffer, sizeof buffer, f, values...);
  return std::string(buffer, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

}  // namespace

void TeamStats::bookkeep(game::Runtime& rt) {
  for (int s = 0; s < rt.seat_count(); ++s) {
    Seat& seat = seats[static_cast<std::size_t>(s)];
    const std::uint32_t record = rt.seat_record(s);
    // Forgetting both values keeps the jump between leaving and coming back from being counted as
    // a shot or a lost life.
    if (rt.mem.u32(record) != kInPlay) {
      seat.livesSeen = seat.roundsSeen = -1;
      continue;
    }
    const auto lives = static_cast<std::int32_t>(rt.mem.u32(record + kRecordLives));
    const std::int32_t rounds = rt.mem.u8(record + kRecordRounds);
    // Going from 6 rounds to 5 is a shot; a reload from 0 to 6 is not, and neither is a drop from
    // 6 to 4.
    if (seat.roundsSeen >= 0 && seat.roundsSeen == rounds + 1) ++seat.shots;
    // A fall from 3 lives to 1 adds 2. A gained life adds nothing but becomes the value that the
    // next tick compares with.
    if (seat.livesSeen >= 0 && seat.livesSeen > lives) seat.livesLost += seat.livesSeen - lives;
    seat.livesSeen = lives;
    seat.roundsSeen = rounds;
  }
}

std::string TeamStats::line(game::Runtime& rt, const char* name, const CpuPlayer* bot, const CpuTeam* team) const {
  if (!bot && !team) return {};
  std::string text = format("TEAM (%s, frame %llu):", name, static_cast<unsigned long long>(rt.frameNumber));
  // Bit s stands for seat s, so a mask of 6 marks P2 and P3 as cpu. With a bot alone the mask is 0
  // and no seat is marked.
  const std::uint32_t mask = team ? team->seatMask() : 0;
  std::uint32_t shots = 0, hits = 0, hostages = 0, lost = 0;
  for (int s = 0; s < rt.seat_count(); ++s) {
    const auto k = static_cast<std::size_t>(s);
    const Seat& seat = seats[k];
    const bool cpu = ((mask >> s) & 1u) != 0;
    const auto seatShots = static_cast<std::uint32_t>(seat.shots), seatLost = static_cast<std::uint32_t>(seat.livesLost);
    const auto seatHits = static_cast<std::uint32_t>(rt.seatHits[k]);
    const auto seatHostages = static_cast<std::uint32_t>(rt.peopleShot[k]);
    const auto score = static_cast<std::int32_t>(rt.mem.u32(rt.seat_record(s) + kRecordScore));
    text += format(" P%d%s shots %u hits %u (%.0f%%) hostages %u lives_lost %u score %d;", s + 1, cpu ? " cpu" : "",
                   seatShots, seatHits, percent(seatHits, seatShots), seatHostages, seatLost, score);
    shots += seatShots;
    hits += seatHits;
    hostages += seatHostages;
    lost += seatLost;
  }
  // The overall rate comes from the sums, not from the seats' rates: 1 hit of 1 shot and 0 of 3
  // make 25%, not 50%.
  text += format(" all shots %u hits %u (%.0f%%) hostages %u lives_lost %u", shots, hits, percent(hits, shots),
                 hostages, lost);
  if (team) {
    const CpuTeam::Tallies t = team->tallies();
    const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
    text += format(" cpu_boss_shots %u weak_aimed %u weak %u held_for_hostage %u cpu_shots_on_hostage %u",
                   t.bossShots, t.weakAimed, t.weak, t.heldForHostage, t.shotsOnHostage);
    text += format(" cpu_near_hostage %u held_captor %u held_hidden %u", t.nearHostage, t.heldCaptor, t.heldHidden);
    // The tallies' indexes 0 to 3 are bats, small, projectiles and enemies, each printed as
    // kills/appeared.
    text += format(" KILLS bats %u/%u small %u/%u projectiles %u/%u enemies %u/%u boss_hits %u boss_damage %d",
                   u(t.kills[0]), u(t.appeared[0]), u(t.kills[1]), u(t.appeared[1]), u(t.kills[2]),
                   u(t.appeared[2]), u(t.kills[3]), u(t.appeared[3]), u(t.bossHits), t.bossDamage);
  }
  return text + "\n";
}

TeamStats& teamStats() {
  static TeamStats stats;
  return stats;
}

void teamStatsPrint(game::Runtime& rt, const char* name, const CpuPlayer* bot, const CpuTeam* team,
                    std::FILE* out) {
  TeamStats& stats = teamStats();
  std::fputs(stats.line(rt, name, bot, team).c_str(), out);
  if (!team || std::strcmp(name, "end") != 0) return;
  // The switch is looked up once and its answer kept in audit for later end lines.
  if (stats.audit < 0) stats.audit = devSwitchOn("VESK_BOT_AUDIT") ? 1 : 0;
  if (stats.audit == 0) return;
  // The audit goes to standard output, so out is flushed first to keep the TEAM line ahead of it
  // when both lead to the same place.
  std::fflush(out);
  team->printAudit(rt);
  std::fflush(stdout);
}

}  // namespace vesk
