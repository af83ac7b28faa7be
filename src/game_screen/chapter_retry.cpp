/*
 * Restarts the chapter a game was lost in: the values kept in the old runtime are copied out, the
 * game is booted again with temporary settings, and the copies are written into the new runtime's
 * memory. The check for whether a retry is offered is separate from the retry itself, so a caller
 * of retryChapter has to ask retryOffered first or go through retryIfAllowed.
 */
#include "src/game_screen/chapter_retry.h"

#include <array>
#include <cstddef>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/start/game_boot.h"
#include "src/game_screen/overlay_texts.h"
#include "src/start/startup.h"
#include "util/restore.h"

namespace vesk {
namespace {

std::string playerPart(const game::Runtime& rt, std::size_t seat) {
  if (!rt.retryInPlay[seat]) return "out";
  return std::to_string(rt.retryScore[seat]) + " points, " + std::to_string(rt.retryLives[seat]) + " lives";
}

}  // namespace

std::string retryReport(const game::Runtime& rt) {
  // The stored chapter counts from 0, so a retryChapter of 2 with only player 1 in play reads
  // "Chapter Retry: chapter 3 again (P1 1200 points, 2 lives; P2 out)".
  std::string text = "Chapter Retry: chapter ";
  text.append(std::to_string(rt.retryChapter + 1)).append(" again (P1 ").append(playerPart(rt, 0));
  text.append("; P2 ").append(playerPart(rt, 1)).append(")");
  return text;
}

bool retryChapter(Startup& s) {
  const game::Runtime& old = *s.boot.host.runtime;
  const int chapter = old.retryChapter;
  const std::array<std::uint8_t, 2> inPlay = old.retryInPlay;
  const std::array<int, 2> score = old.retryScore, lives = old.retryLives;
  const std::array<std::uint16_t, 2> rescue = old.retryRescue;
  const std::string report = retryReport(old);  // the boot replaces this runtime

  game::LaunchConfig& c = s.settings;
  bool booted = false;
  {
    // The seats, the boot request and the chapter are the retry's only for
    // its boot: the next game starts where its own start says.
    GameStart& start = s.run.start;
    // Restores the four values when this block ends, so they are back before the boot's result is
    // looked at.
    const util::Restore kept(c.players, c.soloseat, start.request, start.retryChapter);
    // With only player 2 in play this gives one player on solo seat 1; with both in play the solo
    // seat is 0.
    c.players = inPlay[0] && inPlay[1] ? 2 : 1;
    c.soloseat = inPlay[0] ? 0 : 1;
    start.request = kBootTheGame;
    start.retryChapter = chapter;
    booted = bootGame(s);
  }
  if (!booted) return false;

  // Fetched again from the host, because the reference taken at the top belongs to the runtime
  // before the boot.
  game::Runtime& rt = *s.boot.host.runtime;
  for (std::size_t seat = 0; seat < 2; ++seat) {
    if (!inPlay[seat]) continue;
    const std::uint32_t r = rt.seat_record(static_cast<int>(seat));
    rt.mem.set32(r + 8, static_cast<std::uint32_t>(score[seat]));
    rt.mem.set32(r + 12, static_cast<std::uint32_t>(lives[seat]));
    rt.mem.set32(r + 16, static_cast<std::uint32_t>(lives[seat]));
  }
  rt.mem.set16(port::A::kRescueCounters, rescue[0]);
  rt.mem.set16(port::A::kRescueCounters + 2, rescue[1]);
  rt.retry_point_take();
  if (rt.logLine) rt.logLine(report);
  return true;
}

bool retryOffered(const Startup& s, const game::Runtime& rt, bool viewer) {
  const RunOptions& run = s.run;
  RetryBlocks blocks;
  blocks.online = s.online != nullptr;
  // Only boss modes 2 to 6 block a retry; other values do not.
  blocks.boss = run.start.bossMode >= 2 && run.start.bossMode <= 6;
  blocks.survival = run.start.survivalArena >= 0;
  blocks.typing = run.start.typing;
  blocks.horde = run.start.hordeSize >= 1;
  blocks.viewer = viewer || run.start.sceneEntry >= 0;
  return chapterRetryAllowed(rt, blocks);
}

// The && stops at a refusal, so nothing is booted when the retry is not offered.
bool retryIfAllowed(Startup& s) { return retryOffered(s, *s.boot.host.runtime, false) && retryChapter(s); }

}  // namespace vesk
