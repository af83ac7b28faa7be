/*
 * Prepares the HUD for a frame: the running settings become its fields, the gun input becomes
 * pixel aims, and the CPU teammates' seats are marked. markTeamSights writes its result to both
 * the HUD's labels and the runtime's mask, so the two agree.
 */
#include "src/game_screen/hud_settings.h"

#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "game/view/game_view.h"
#include "src/game_screen/overlay_texts.h"
#include "src/start/start_hooks.h"

namespace vesk {
namespace {

constexpr int kAspect4x3 = 1, kAspect16x10 = 2;
constexpr float k16x10 = 1.6f;
constexpr int kWiden2dStretch = 0;

}  // namespace

void applyHudSettings(game::Hud& hud, const game::LaunchConfig& c, const std::vector<std::string>& crosshairFolders,
                      bool typingOffline) {
  hud.wideView = hud.wideSides = c.aspect != kAspect4x3;
  // Only 16:10 fixes a ratio here; other aspects, 4:3 included, leave it at 0.
  hud.frameAspect = c.aspect == kAspect16x10 ? k16x10 : 0;
  hud.widen2D = c.widen2d == kWiden2dStretch;
  hud.smoothHitMarks = c.hitmarks != 0;
  hud.codenamesOnly = c.bossnames != 0;
  hud.showCrosshairs = c.showcrosshairs != 0;
  hud.cutsceneCrosshairs = c.cutcross;
  hud.seatSights = c.sights;
  hud.crosshairDirs = crosshairFolders;
  hud.sightShown[0] = !typingOffline;
}

game::Hud::Aims gameAims(const game::Runtime& rt, int width, int height) {
  game::Hud::Aims aims{};
  // Aims for all seats are converted, whether or not anyone plays them.
  for (std::size_t seat = 0; seat < aims.size(); ++seat)
    game::GameView::fromArcade(rt.gunInput[seat].x, rt.gunInput[seat].y, width, height, aims[seat][0],
                               aims[seat][1]);
  return aims;
}

std::uint32_t markTeamSights(game::Hud& hud, game::Runtime& rt, bool team, std::uint32_t teamSeats,
                             const OnlineGame* online) {
  const bool many = online && online->manyComputers();
  const int freeSeats = online ? online->freeSeats() : 0;
  std::uint32_t mask = 0;
  for (int seat = 0; seat < 4; ++seat) {
    // Decided afresh for each seat, so a label from an earlier call is cleared when its teammate
    // no longer shows.
    const bool shown = teamSeatShown(seat, team, static_cast<int>(teamSeats), online != nullptr, many, freeSeats);
    hud.seatCpuLabel[static_cast<std::size_t>(seat)] = shown;
    // Seats 1 and 3 shown give binary 1010, a mask of 10.
    if (shown) mask |= 1u << seat;
  }
  rt.teamSightMask = mask;
  return mask;
}

}  // namespace vesk
