/*
 * Infers shots and lost lives by comparing each seat's player record with the values seen at the
 * previous call, then formats the totals as text. bookkeep has to run tick by tick, since two
 * rounds gone between calls would not count as shots. line takes the score straight from the
 * record and the rest from the counters, which it leaves unchanged.
 */
#include "src/team_stats.h"

#include <algorithm>

#include "game/runtime/runtime.h"
#include "src/session_hooks.h"

namespace vesk {
namespace {

constexpr std::uint32_t kInPlay = 5;
// Fields of a seat's player record.
constexpr std::uint32_t kRecordScore = 8, kRecordLives = 12, kRecordRounds = 61;

double percent(std::uint32_t hits, std::uint32_t shots) { return shots == 0 ? 0.0 : hits * 100.0 / shots; }

std::string format(const char* f, auto... values) {
  // snprintf returns the full length even when it cut the text, so the length is capped at 255
  // characters; a negative return gives an empty string.
  char buffer[256];
  const int n = std::snprintf(buffer, sizeof buffer, f, values...);
  return std::string(buffer, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

}  // namespace

void TeamStats::bookkeep(game::Runtime& rt) {
  // seats has four entries and the index is not checked, so seat_count() must not exceed 4.
  for (int s = 0; s < rt.seat_count(); ++s) {
    Seat& seat = seats[static_cast<std::size_t>(s)];
    const std::uint32_t record = rt.seat_record(s);
    if (rt.mem.u32(record) != kInPlay) {
      // With -1 both comparisons below are skipped on the first tick back in play, so a refilled
      // record is not taken for a shot or a loss.
      seat.livesSeen = seat.roundsSeen = -1;
      continue;
    }
    const auto lives = static_cast<std::int32_t>(rt.mem.u32(record + kRecordLives));
    const std::int32_t rounds = rt.mem.u8(record + kRecordRounds);
    // Rounds 6 then 5 count one shot; a reload from 0 to 6 counts none.
    if (seat.roundsSeen >= 0 && seat.roundsSeen == rounds + 1) ++seat.shots;
    // Lives 3 then 1 add 2, while a gained life only moves the baseline.
    if (seat.livesSeen >= 0 && seat.livesSeen > lives) seat.livesLost += seat.livesSeen - lives;
    seat.livesSeen = lives;
    seat.roundsSeen = rounds;
  }
}

std::string TeamStats::line(game::Runtime& rt, const char* name, const CpuPlayer* bot, const CpuPlayer* team) const {
  if (!bot && !team) return {};
  std::string text = format("TEAM (%s, frame %llu):", name, static_cast<unsigned long long>(rt.frameNumber));
  // The game logic keeps no tally of the hits each seat scored, nor of
  // its shots on hostages: those columns stay 0.
  std::uint32_t shots = 0, hits = 0, hostages = 0, lost = 0;
  for (int s = 0; s < rt.seat_count(); ++s) {
    const Seat& seat = seats[static_cast<std::size_t>(s)];
    // Bit s of the mask stands for seat s, so bit 0 marks P1.
    const bool cpu = team && (team->seatMask() >> s & 1u) != 0;
    const auto seatShots = static_cast<std::uint32_t>(seat.shots), seatLost = static_cast<std::uint32_t>(seat.livesLost);
    const std::uint32_t seatHits = 0, seatHostages = 0;
    const auto score = static_cast<std::int32_t>(rt.mem.u32(rt.seat_record(s) + kRecordScore));
    text += format(" P%d%s shots %u hits %u (%.0f%%) hostages %u lives_lost %u score %d;", s + 1, cpu ? " cpu" : "",
                   seatShots, seatHits, percent(seatHits, seatShots), seatHostages, seatLost, score);
    shots += seatShots;
    hits += seatHits;
    hostages += seatHostages;
    lost += seatLost;
  }
  text += format(" all shots %u hits %u (%.0f%%) hostages %u lives_lost %u", shots, hits, percent(hits, shots),
                 hostages, lost);
  return text + "\n";
}

TeamStats& teamStats() {
  static TeamStats stats;
  return stats;
}

void teamStatsPrint(game::Runtime& rt, const char* name, const CpuPlayer* bot, const CpuPlayer* team,
                    std::FILE* out) {
  std::fputs(teamStats().line(rt, name, bot, team).c_str(), out);
}

}  // namespace vesk
