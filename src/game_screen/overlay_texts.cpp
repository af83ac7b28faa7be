/*
 * Turns game and menu state into the numbers and lines that the overlays and the HUD show. One
 * group maps a picture height, a time or a level to a scale, alpha, colour or fill; the other
 * reads the pause menu, the runtime or seat masks and answers with text, an item index or a yes or
 * no. The functions keep no state and draw nothing, so each answer depends on what is passed in. A
 * hint's level from hintLevel is meant as the input of hintColours.
 */
#include "src/game_screen/overlay_texts.h"

#include <algorithm>
#include <cstdio>

#include "game/input/pause.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "util/printf_text.h"

namespace vesk {
namespace {

using port::A;

constexpr std::uint64_t kHintMs = 2000, kHintFadeMs = 500;
constexpr int kFullLevel = 8;
constexpr OverlayColours kRoundTrip[] = {{110, {120, 230, 120}}, {110, {240, 210, 90}}, {110, {255, 110, 90}}};
// A player's record: state, score, lives and the rounds in the gun.
constexpr std::uint32_t kScore = 8, kLives = 12, kRounds = 61;

}  // namespace

// The division drops the remainder: 720 gives 960 / 360 = 2, 1080 gives 3, and 1920 is the first
// height to reach 6. From 120 pixels the formula yields at least 1.
int textScaleLimit(int ph) { return ph < 120 ? 1 : std::min((ph + 240) / 360, 6); }

int hintLevel(bool panelOpen, int viewerState, std::uint64_t hintTime, std::uint64_t now) {
  if (panelOpen && viewerState >= 2) return kFullLevel;
  // A hint time later than now counts as no hint, and testing it first keeps the unsigned
  // subtraction from wrapping.
  if (hintTime == 0 || now < hintTime || now - hintTime >= kHintMs) return 0;
  const std::uint64_t left = kHintMs - (now - hintTime);
  if (left > kHintFadeMs) return kFullLevel;
  // Rounds to the nearest level: 250 ms left gives 4.5, cut to 4. With 31 ms or less left the
  // level is already 0, slightly before the hint's time is up.
  return static_cast<int>(static_cast<double>(left) / kHintFadeMs * kFullLevel + 0.5);
}

OverlayColours hintColours(int level) {
  // Multiplying before dividing keeps the integer steps: level 4 gives grey 107, blue 98 and alpha
  // 65, while level 0 gives zero for all of them.
  const int grey = 215 * level / kFullLevel;
  return {130 * level / kFullLevel, {grey, grey, grey * 92 / 100}};
}

OverlayColours roundTripColours(int level) { return kRoundTrip[std::clamp(level, 0, 2)]; }

std::string roundTripText(int ms, bool lagging) { return std::to_string(ms) + (lagging ? " ms  LAG" : " ms"); }

std::optional<float> skipRingFill(double heldSeconds, bool skipping) {
  if (skipping) return 1.0f;
  if (heldSeconds <= 0.15) return std::nullopt;
  // The ring first appears just above 0.075 of a turn, because the 0.15 s wait counts towards the
  // fill, and is full at 2 s.
  return static_cast<float>(std::min(heldSeconds * 0.5, 1.0));
}

std::vector<std::string> pauseLinesOf(const game::Pause& pause) {
  if (!pause.retryShown && !pause.settingsShown && !pause.photoShown && !(pause.open && pause.gameOver)) return {};
  std::vector<std::string> lines{pause.title()};
  for (std::int32_t i = 0; i < pause.itemCount(); ++i) lines.emplace_back(pause.itemText(i));
  return lines;
}

int photoItemGreyed(const game::Pause& pause) {
  // Counts items from 0 without the title line that pauseLinesOf puts first: 2 when the settings
  // item is shown, else 1.
  return pause.photoShown && pause.onlineGame && !pause.gameOver ? 1 + (pause.settingsShown ? 1 : 0) : -1;
}

std::vector<std::string> hudLines(game::Runtime& rt, bool paused) {
  port::Mem& mem = rt.mem;
  std::vector<std::string> lines;
  for (int p = 0; p < 2; ++p) {
    const std::uint32_t record = rt.seat_record(p);
    const std::uint32_t state = mem.u32(record);
    if (state == 0 || state == 9) continue;
    lines.push_back(util::printfText("P%u  lives %d  rounds %u  score %d", static_cast<unsigned>(p + 1),
                               mem.s32(record + kLives), static_cast<unsigned>(mem.u8(record + kRounds)),
                               mem.s32(record + kScore)));
  }
  lines.push_back(util::printfText("frame %llu  shootable %zu  drawn %zu%s", static_cast<unsigned long long>(rt.frameNumber),
                             rt.depthObjects.size(), rt.drawModels.size(), paused ? "  PAUSED (P)" : ""));
  lines.push_back(util::printfText("chapter %d event %d  camera drive %d", mem.u8(A::kChapter) + 1, mem.u8(A::kArea),
                             mem.s32(A::kCameraDriveMode)));
  lines.emplace_back("HUD: the 2D layer (arcade / PC sprites); unported kinds are logged no-ops; F1 hides this");
  return lines;
}

bool chapterRetryAllowed(const game::Runtime& rt, const RetryBlocks& b) {
  if (b.online || rt.pm_on() || b.boss || b.survival || b.typing || rt.coop4_on() || b.horde || b.viewer)
    return false;
  return static_cast<unsigned>(rt.retryChapter) <= 3 && (rt.retryInPlay[0] != 0 || rt.retryInPlay[1] != 0);
}

bool teamSeatShown(int seat, bool team, int teamSeats, bool online, bool manyComputers, int freeSeats) {
  if (!team || !(teamSeats & (1 << seat))) return false;
  // Bit n of each mask stands for seat n: with teamSeats 12, seats 2 and 3 pass the test above,
  // and freeSeats 8 then leaves just seat 3 in a game of many computers.
  if (!online || !manyComputers) return true;
  return (freeSeats & (1 << seat)) != 0;
}

}  // namespace vesk
