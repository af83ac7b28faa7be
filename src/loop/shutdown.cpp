#include "src/loop/shutdown.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "game/session/run_report.h"
#include "game/session/whizzo_clock.h"
#include "game/settings/launch_config.h"
#include "game/settings/setting_codecs.h"
#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "render/gl.h"
#include "src/loop/main_loop.h"
#include "src/start/game_boot.h"
#include "util/display.h"

namespace vesk {

std::string timingReport(const RunTiming& t) {
  if (t.runNs == 0) return "";
  const double seconds = static_cast<double>(t.runNs) / 1e9;
  const bool sixty = t.gamespeed == 1 || (t.gamespeed < 0 && (t.clock.bossTick || t.clock.pcMode));
  char line[320];
  std::snprintf(line, sizeof line,
                "timing: %llu game ticks, %llu renders in %.2f s: %.2f ticks/s, %.1f renders/s "
                "(render limit %d, vsync %d, game speed %s %.4f Hz, smooth %s)\n",
                static_cast<unsigned long long>(t.ticks), static_cast<unsigned long long>(t.renders),
                seconds, static_cast<double>(t.ticks) / seconds,
                static_cast<double>(t.renders) / seconds, t.renderLimit, t.swapInterval,
                sixty ? "60" : "arcade", gameTickHz(t.gamespeed, t.clock), t.smooth ? "on" : "off");
  return line;
}

std::vector<std::string> whizzoTiming(const game::WhizzoClock& c) {
  static constexpr const char* kPhases[] = {"normal-rate", "play", "boss", "magician"};
  std::vector<std::string> lines;
  if (c.level == 0) return lines;
  const char* level = game::whizzoName(c.level >= 4 ? 0 : c.level);
  for (std::size_t p = 0; p < 4; ++p) {
    if (c.displayNs[p] == 0) continue;
    const double seconds = static_cast<double>(c.displayNs[p]) / 1e9;
    char line[160];
    std::snprintf(line, sizeof line, "whizzo timing (%s): %s %llu ticks in %.2f s = %.2f ticks/s\n",
                  level, kPhases[p], static_cast<unsigned long long>(c.phaseTicks[p]), seconds,
                  static_cast<double>(c.phaseTicks[p]) / seconds);
    lines.push_back(line);
  }
  return lines;
}

bool saveFullscreenAtExit(const std::string& settingsFolder, const std::string& baseFolder,
                          bool testRun) {
  if (util::fullscreenLive() < 0 || testRun) return false;
  const std::string path = settingsFolder + "launcher.ini";
  game::LaunchConfig stored;
  stored.baseFolder = baseFolder;
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (!stored.load(path) && exists) {
    // Saving the defaults over it would lose the player's settings.
    SDL_Log("settings: %s could not be read; the full-screen choice is not saved", path.c_str());
    return false;
  }
  stored.save(path);
  return true;
}

void MainLoop::shutDown() {
  tests.writer.finish();
  RunTiming timing;
  timing.ticks = ticks.reportTicks;
  timing.renders = renders;
  timing.runNs = latestPresent - firstPresent;
  timing.renderLimit = w.pacing.renderRate;
  timing.swapInterval = w.pacing.swapInterval;
  timing.gamespeed = s.settings.gamespeed;
  timing.clock = bootTickClock(s);
  timing.smooth = s.settings.smooth != 0;
  std::fputs(timingReport(timing).c_str(), s.out);
  for (const std::string& line : whizzoTiming(game::gWhizzo)) std::fputs(line.c_str(), s.out);
  // The scripted input test's final check.
  if (hooks.inputTestStep && game.runtime) hooks.inputTestStep(5, *game.runtime, 0, 0);
  if (game.view && game.runtime) game::report(*game.runtime, s.settings.autoreload != 0, reloads, s.out);
  if (w.vr) {
    const VrFrameGaps gaps = w.vr->frameGaps();
    const char* where = gaps.where.empty() ? "-" : gaps.where.c_str();
    std::fprintf(s.out, "vr frame gaps: %d over 50 ms (the worst %.0f ms in %s)\n", gaps.count, gaps.worstMs,
                 where);
    SDL_Log("vr: frame gaps over 50 ms: %d (the worst %.0f ms in %s)", gaps.count, gaps.worstMs, where);
  }
  if (online()) {
    // A quit in an online game comes here: it is settled once its stop frame
    // was reached, else left with a goodbye.
    if (game.runtime && s.run.stopAt != 0 && game.runtime->frameNumber >= s.run.stopAt)
      std::fprintf(s.out, "%s\n", s.online->finish(*game.runtime, 1500).c_str());
    else
      s.online->leave(300);
  }
  if (s.audio) s.audio->shutdown();
  if (hooks.leaveGame) hooks.leaveGame(*this);
  saveFullscreenAtExit(s.settingsFolder, s.settings.baseFolder, w.automated);
  // The GL debug messages' counts, while the context is still there.
  gl::debugSummary();
  std::fflush(s.out);
}

}  // namespace vesk
