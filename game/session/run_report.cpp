/*
 * Prints the state of a finished run as plain text lines, read straight from the game's memory and
 * the runtime's counters. It changes nothing in the game, so it can be called at any point where
 * the memory is set up. The order runs from the chapter and players through settings and event
 * history to the two lists of calls that the runtime could not carry out.
 */
#include "game/session/run_report.h"

#include <algorithm>

#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using port::A;

// A player's record: seats 0 and 1 in one place, seats 2 and 3 in another.
std::uint32_t seatRecord(int seat) {
  // Seat 1 lies one record after kSeats, while seat 2 is the first record at kSeatsExtra, hence
  // the - 2.
  return seat < 2 ? A::kSeats + A::kSeatBytes * seat : A::kSeatsExtra + A::kSeatBytes * (seat - 2);
}

}  // namespace

void report(Runtime& rt, bool autoReload, const std::array<int, 4>& reloads, std::FILE* out) {
  port::Mem& m = rt.mem;
  // Counts from 0: the printed number is one higher, but the history below is indexed with the raw
  // value.
  const int chapter = m.s8(A::kChapter);
  const std::uint32_t script = m.u32(A::kScriptOp);
  // The script address is followed only when it maps to host memory; otherwise the handler prints
  // as 0x0.
  const std::uint32_t handler = m.host(script) ? m.u32(script) : 0;
  std::fprintf(out, "chapter %d event %d, event script at 0x%X (handler 0x%X), evt_state %u, players active %u\n",
               chapter + 1, m.s8(A::kArea), script, handler, m.u32(A::kCameraRun),
               m.u32(A::kSeatInPlay));
  // The records of seats 2 and 3 are read only in four-seat co-op.
  for (int seat = 0; seat < (rt.coop4_on() ? 4 : 2); ++seat) {
    const std::uint32_t p = seatRecord(seat);
    // Offset 61 is the rounds byte that gun_rules.h calls kRounds.
    std::fprintf(out, "player %d: state %d lives %d score %d rounds %u\n", seat + 1, m.s32(p),
                 m.s32(p + 12), m.s32(p + 8), m.u8(p + 61));
  }
  if (autoReload)
    std::fprintf(out, "auto reloads: player 1 %u, player 2 %u, player 3 %u, player 4 %u\n",
                 static_cast<unsigned>(reloads[0]), static_cast<unsigned>(reloads[1]),
                 static_cast<unsigned>(reloads[2]), static_cast<unsigned>(reloads[3]));
  std::fprintf(out, "settings: difficulty %d (dynamic level %d) start lives %u max lives %u blood %u guards %d pc models %d\n",
               m.s16(A::kDifficultySetting), m.s16(A::kDifficultyValue), m.u8(A::kStartLives),
               m.u8(A::kMostLives), m.u8(A::kBlood), rt.guards ? 1 : 0, rt.pcModels ? 1 : 0);
  std::fputs("events played (scene_history):", out);
  // The count comes from game memory, so it is capped at one row's length; a larger value would
  // run into the next chapter's row.
  const int entries = std::min<int>(m.u8(A::kSceneHistoryCount), A::kSceneHistoryLength);
  // The history is a table with one row of kSceneHistoryLength signed bytes per chapter.
  const std::uint32_t history = A::kSceneHistory + A::kSceneHistoryLength * chapter;
  // The heading was written without a line break, so the events and the closing fields share its
  // line.
  for (int i = 0; i < entries; ++i) std::fprintf(out, " %d", m.s8(history + i));
  std::fprintf(out, "; chapter_ended %u, game_submode %u\n", m.u8(A::kChapterEnded),
               m.u32(A::kSubMode));
  std::fputs("boundaries reached, not implemented (calls):\n", out);
  for (const auto& [name, calls] : rt.boundary.missingCounts())
    std::fprintf(out, "  %-36s %llu\n", name.c_str(), static_cast<unsigned long long>(calls));
  // These counts are keyed by address, so each one is turned into a routine name for printing.
  std::fputs("routines reached, not ported (calls):\n", out);
  for (const auto& [address, calls] : rt.boundary.unportedCounts())
    std::fprintf(out, "  %-48s %llu\n", rt.routineName(address).c_str(),
                 static_cast<unsigned long long>(calls));
}

}  // namespace vesk::game
