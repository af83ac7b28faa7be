#include "src/game_screen/window_hud.h"

#include <algorithm>
#include <string>

#include "game/modes/survival_scores.h"
#include "game/runtime/runtime.h"
#include "game/session/gun_rules.h"
#include "port/layout.h"
#include "src/game_screen/hud_settings.h"
#include "src/game_screen/overlay_notices.h"
#include "src/loop/loop_hooks.h"
#include "src/loop/main_loop.h"
#include "src/game_screen/overlay_texts.h"
#include "src/loop/seat_input.h"
#include "src/start/session_hooks.h"
#include "src/start/start_hooks.h"

namespace vesk {
namespace {

constexpr std::uint16_t kModePlay = 4;  // the game mode of play
constexpr std::uint64_t kStartNoteNs = 6'000'000'000;

// The session's HUD; the holder knows it only while it is built.
class HudPart final : public SessionPart {
 public:
  explicit HudPart(WindowHud& holder) : holder_(holder) {}
  ~HudPart() override {
    if (holder_.hud == &hud_) holder_.hud = nullptr;
  }
  HudPart(const HudPart&) = delete;
  HudPart& operator=(const HudPart&) = delete;

  bool init(std::string& error) override {
    if (!hud_.init(error)) return false;
    holder_.hud = &hud_;
    return true;
  }

 private:
  WindowHud& holder_;
  game::Hud hud_;
};

// This computer's gun that aims for a seat; null when the seat's aim comes
// from the game (another computer's seat online).
const game::GunState* localGun(const MainLoop& l, const game::Runtime& rt, int seat) {
  if (!l.online()) return &l.guns[static_cast<std::size_t>(sourceSeat(seat, rt.soloSeat2 != 0))];
  if (seat == l.s.online->session().ownSeat) return &l.guns[0];
  if (seat == l.s.online->secondSeat()) return &l.guns[1];
  return nullptr;
}

// Whether the cut-scene viewer's hints show over the picture.
bool viewerHintsShown(const GameHooks& game) {
  NoticeFrame frame;
  if (game.sceneViewerHints) game.sceneViewerHints(frame);
  return frame.hints;
}

}  // namespace

SeatSights seatSights(const MainLoop& l, const game::Runtime& rt, int width, int height) {
  SeatSights sights{gameAims(rt, width, height), {}};
  sights.screen = sights.source;
  // Window points to the drawable's pixels.
  const float sx = static_cast<float>(width) / static_cast<float>(std::max(l.windowWidth, 1));
  const float sy = static_cast<float>(height) / static_cast<float>(std::max(l.windowHeight, 1));
  for (int seat = 0; seat < 4; ++seat) {
    auto& source = sights.source[static_cast<std::size_t>(seat)];
    auto& screen = sights.screen[static_cast<std::size_t>(seat)];
    // A CPU teammate's sight follows the team's aim in the game.
    const bool team = ((rt.teamSightMask >> seat) & 1u) != 0;
    if (const game::GunState* gun = team ? nullptr : localGun(l, rt, seat)) {
      game::gunPoint(*gun, l.windowWidth, l.windowHeight, screen[0], screen[1]);
      screen = {screen[0] * sx, screen[1] * sy};
      source = screen;
      l.crt.toSource(source[0], source[1], width, height);
    } else {
      l.crt.toScreen(screen[0], screen[1], width, height);
    }
  }
  return sights;
}

void teamSights(game::Hud& hud, const MainLoop& l, game::Runtime& rt) {
  markTeamSights(hud, rt, l.s.boot.team != nullptr, l.s.boot.teamMask, l.s.online.get());
}

void survivalRank(WindowHud& h, const MainLoop& l, const game::Runtime& rt) {
  constexpr int kOver = 4;
  if (rt.survival.state != kOver) {
    h.survivalRanked = false;
    h.hud->rankWas = -1;
    return;
  }
  if (h.survivalRanked) return;
  h.survivalRanked = true;
  h.hud->rankWas = -1;
  if (l.s.run.survivalTest > 0 || rt.cheatUsed) return;
  game::SurvivalScores table;
  if (!l.s.survivalScoresFile.empty()) table.load(l.s.survivalScoresFile);
  h.hud->rankWas = table.placeOf(rt.survival.finalScore);
}

void hudFrameFlags(WindowHud& h, const MainLoop& l) {
  game::Hud& hud = *h.hud;
  applyHudSettings(hud, l.s.settings, l.s.crosshairFolders, l.s.run.start.typing && !l.online());
  // Trailer mode hides the HUD and the game's texts outside the cut-scene
  // viewer.
  const bool viewer = l.hooks.game.sceneViewer && l.hooks.game.sceneViewer();
  hud.hideHud = hud.hideGameText = l.trailer && !viewer;
  // Photo mode's clean view leaves the game's own texts out as well.
  if (l.hooks.game.photoHudHidden && l.hooks.game.photoHudHidden())
    hud.hideHud = hud.hideGameText = true;
  // The viewer's clean view leaves only the picture; its subtitles switch
  // takes the scene's captions (the game's texts) away.
  if (viewer && l.hooks.game.sceneViewerCleanView && l.hooks.game.sceneViewerCleanView()) hud.hideHud = true;
  if (viewer && l.hooks.game.sceneViewerNoSubtitles && l.hooks.game.sceneViewerNoSubtitles())
    hud.hideGameText = true;
  // The pause box stays off photo mode's view and off the frame that is read
  // back as the in-game settings' backdrop (Settings was just chosen).
  const bool photo = l.hooks.game.photoMode && l.hooks.game.photoMode();
  const bool box = l.pause.open && !photo && !l.screen.requests.settings;
  hud.pauseSel = box ? l.pause.selected : -1;
  hud.pauseLines = l.pause.open ? pauseLinesOf(l.pause) : std::vector<std::string>{};
  hud.pauseDimItem = l.pause.open ? photoItemGreyed(l.pause) : -1;
  hud.hideSights = l.crispSights;
  teamSights(hud, l, *l.game.runtime);
  survivalRank(h, l, *l.game.runtime);
  // The start note of the typing mode and of a horde game, not in trailer
  // mode; outside both its time is forgotten.
  if (!l.s.run.start.typing && l.s.run.start.hordeSize <= 0)
    h.noteFrom = 0;
  else if (h.noteFrom == 0 && l.game.runtime->mem.u16(port::A::kMode) == kModePlay)
    h.noteFrom = l.clock.now();
  hud.showQwelNote = h.noteFrom != 0 && l.clock.now() - h.noteFrom < kStartNoteNs && !l.trailer;
}

void installHud(WindowHud& h, SessionHooks& session, LoopHooks& loop) {
  session.hud = [&h] { return std::make_unique<HudPart>(h); };
  loop.start.hudPcDir = [&h](const std::string& folder, int blood) {
    if (h.hud) h.hud->setPcDir(folder, blood);
  };
  loop.game.pauseItemAt = [&h](float x, float y) { return h.hud ? h.hud->pauseItemAt(x, y) : -1; };
  loop.hudDrawUnder = [&h](MainLoop& l, int width, int height, const std::array<float, 3>& clear) {
    if (!h.hud) return false;
    hudFrameFlags(h, l);
    return h.hud->drawUnder(*l.game.runtime, width, height, clear);
  };
  loop.hudDraw = [&h](MainLoop& l, int width, int height) {
    if (!h.hud) return;
    game::Runtime& rt = *l.game.runtime;
    // The cut-scene viewer's status lines stand where the developer lines
    // go, unless its hints show over the picture: then the developer lines
    // are there as in play.
    const GameHooks& game = l.hooks.game;
    std::vector<std::string> lines;
    if (game.sceneViewer && game.sceneViewer() && !viewerHintsShown(game)) {
      if (game.sceneViewerLines) lines = game.sceneViewerLines(l);
    } else if (l.screen.devLines) {
      lines = hudLines(rt, l.paused);
    }
    h.hud->draw(rt, width, height, seatSights(l, rt, width, height).source, !lines.empty(), lines);
  };
  loop.hudMouseSight = [&h] { return h.hud && h.hud->seatInPlay[0]; };
  loop.hudSights = [&h](MainLoop& l, int width, int height) {
    if (h.hud) h.hud->drawSights(*l.game.runtime, width, height, seatSights(l, *l.game.runtime, width, height).screen);
  };
}

}  // namespace vesk
