// The window in the menus: the display mode (windowed, borderless, exclusive
// full screen), the display the window is on, the window size or the
// full-screen resolution on a page of its own, with a timed confirmation of
// a new full-screen size, and the menus' Auto frame rate and live
// background as the Video page shows them.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "src/frontend/frontend_wiring.h"
#include "src/menus/gpu_class.h"
#include "src/loop/game_start.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_governors.h"
#include "util/crash_report.h"
#include "util/display.h"

namespace vesk {
namespace {

// Mode and size choices go into the settings being edited, are copied to the live resolution and
// applied to the window, and are then committed. bindDisplay fills the hooks and page callbacks
// with closures over the loop's settings and window, so they read current values on each call. A
// new full-screen size takes a longer path: it is applied at once, while resKeep holds the size
// before and a deadline, and the commit waits for Keep or a revert. resolutionCountdown has to run
// regularly during the menus, because it alone acts on that deadline.
constexpr int kVideoPage = 0;
constexpr int kBorderless = 1, kExclusive = 2;
// The Revert row's help text spells out the same 10 seconds, so the two change together.
constexpr std::uint64_t kKeepMs = 10'000;
// Also the page's identity: resolutionCountdown compares the open list's title with it.
constexpr const char* kKeepTitle = "Keep this resolution?";

// The shapes of the aspect setting the full-screen list keeps besides the
// desktop's: 1 is 4:3, 2 is 16:10, anything else none.
float aspectShape(int aspect) { return aspect == 1 ? 4.0f / 3.0f : aspect == 2 ? 1.6f : 0.0f; }

// Whole seconds to the deadline, a started second counting as one.
int secondsLeft(const ResolutionKeep& keep, std::uint64_t now) {
  // The min keeps the unsigned subtraction from wrapping once the deadline has passed. Adding 999
  // rounds up: 9001 ms left gives 10, 1 ms gives 1, and 0 gives 0.
  return static_cast<int>((keep.deadline - std::min(now, keep.deadline) + 999) / 1000);
}

}  // namespace

// Runs before the mode or resolution is applied, since those calls are handed the window but no
// size.
void liveResolutionFrom(const game::LaunchConfig& c) {
  util::resolutionLive() = {c.resolution_fullscreen, c.resolution_window, c.exclusive != 0};
}

void applyDisplayMode(SDL_Window* window, const game::LaunchConfig& c) {
  // The exclusive flag counts only in full screen; with fullscreen off the mode is 0 whatever the
  // flag says.
  const int mode = c.fullscreen ? (c.exclusive ? kExclusive : kBorderless) : 0;
  util::fullscreenLive() = -1;
  liveResolutionFrom(c);
  // A failure is only logged; the settings keep the mode that was asked for.
  const bool set = util::setDisplayMode(window, mode);
  util::crashHandlerCheck();
  SDL_Log("display mode: %s%s",
          mode < 1              ? "windowed"
          : mode == kBorderless ? "borderless"
                                : "fullscreen (exclusive)",
          set ? "" : " (the display mode could not be set: borderless)");
  util::logWindowState(window, "display mode");
}

void FrontendWiring::bindDisplay(MainLoop& l) {
  game::Frontend& f = *frontend;
  // These references reach members of the loop, so the closures below stay valid after this method
  // returns, for as long as the loop lives, and see a window pointer that changes later.
  game::LaunchConfig& edited = l.w.setupSettings;
  SDL_Window* const& window = l.w.window;
  const auto video = [this] { openCategory(kVideoPage); };

  hooks.displayMode = [&window] { return util::displayMode(window); };
  hooks.setDisplayMode = [this, &edited, &window](int mode) {
    edited.fullscreen = mode > 0;
    // Going windowed leaves the flag alone, so the last kind of full screen stays in the settings.
    if (mode > 0) edited.exclusive = mode != kBorderless;
    applyDisplayMode(window, edited);
    hooks.commit();
  };
  hooks.resolutionText = [&edited, &window] {
    const int mode = util::displayMode(window);
    // Exclusive full screen at the desktop's size reads the same as borderless.
    if (mode == kBorderless || (mode == kExclusive && util::windowFullscreenDesktop(window)))
      return std::string("Desktop");
    return util::sizeName(mode == kExclusive ? edited.resolution_fullscreen
                                             : edited.resolution_window);
  };
  f.optionsText = hooks.resolutionText;

  hooks.displayName = [&window] {
    const SDL_DisplayID id = util::displayBackend().displayForWindow(window);
    for (const util::DisplayInfo& d : util::displays())
      if (d.id == id) return d.name;
    return std::string("Primary");
  };
  hooks.displayNames = [] {
    std::vector<std::string> names;
    for (const util::DisplayInfo& d : util::displays()) names.push_back(d.name);
    return names;
  };
  const auto moveTo = [this, &edited, &window](const util::DisplayInfo& d) {
    util::moveToDisplay(window, d.id);
    // The key is saved rather than the id, because SDL gives a display a new id when it is
    // reconnected.
    edited.display = d.key;
    hooks.commit();
  };
  hooks.nextDisplay = [&window, moveTo] {
    const std::vector<util::DisplayInfo> all = util::displays();
    // Besides having nowhere to go, a shorter list would make the index 1 below invalid.
    if (all.size() <= 1) return;
    const SDL_DisplayID id = util::displayBackend().displayForWindow(window);
    const auto at = std::find_if(all.begin(), all.end(),
                                 [id](const util::DisplayInfo& d) { return d.id == id; });
    // Off the list: the second entry, as after the first.
    const std::size_t next = at == all.end() ? 1 : (at - all.begin() + 1) % all.size();
    moveTo(all[next]);
  };
  hooks.chooseDisplay = [moveTo](const std::string& name) {
    // An unknown name changes nothing; of equal names the first listed is taken.
    for (const util::DisplayInfo& d : util::displays())
      if (d.name == name) return moveTo(d);
  };

  // The probe decides once whether the graphics are integrated; the menus
  // found slow switched the live background off. It reads the live
  // background's choice in the settings the menus edit.
  const auto probe = [this, &l] {
    if (menuRate) gpuClassOfRenderer(*menuRate, startSettings(l).livebg, l.questVr());
  };
  hooks.autoFrameRateText = [this, probe] {
    probe();
    return std::to_string(menuRate ? menuFpsAuto(*menuRate) : menuFpsAuto(MenuRate{})) + " fps";
  };
  hooks.liveBackgroundStatus = [this, probe] {
    probe();
    // The graphics class is the reason shown when both apply.
    if (menuRate && menuRate->gpuClass == 1) return std::string("off, integrated graphics");
    if (menuRate && menuRate->liveOff) return std::string("off, the menu ran slow");
    return std::string("on");
  };

  resRevert = [this, &edited, &window, video] {
    // Cleared first so the countdown cannot revert a second time. The old size must be back in the
    // settings before the live copy is taken from them.
    resKeep.active = false;
    edited.resolution_fullscreen = resKeep.previous;
    liveResolutionFrom(edited);
    util::applyResolution(window);
    hooks.commit();
    video();
  };
  resKeepPage = [this, &l, video] {
    // Remembered so that the countdown rebuilds the page only when the number changes.
    resKeep.shown = secondsLeft(resKeep, l.clock.nowMs());
    game::Rows rows(2);
    rows[0].label = "Keep";
    rows[0].help = "Keep the new resolution";
    rows[0].activate = [this, video] {
      // The size is already applied and in the settings, so keeping it only ends the countdown and
      // commits.
      resKeep.active = false;
      hooks.commit();
      video();
    };
    rows[1].label = "Revert";
    // The text is fixed when the row is built; counting down means building the page again.
    rows[1].value = [text = "In " + std::to_string(resKeep.shown) + " s"] { return text; };
    rows[1].help = "Back to the resolution before (by itself after 10 seconds; Escape too)";
    rows[1].activate = [this] { resRevert(); };
    openList(std::move(rows), kKeepTitle, -1, [this] { resRevert(); });
  };
  // A size chosen on the list: a new full-screen size waits for Keep; any
  // other choice is saved at once.
  const auto choose = [this, &l, &edited, &window, video](util::Size size, bool fullscreen) {
    // Read before the assignment below overwrites it.
    const util::Size previous = edited.resolution_fullscreen;
    (fullscreen ? edited.resolution_fullscreen : edited.resolution_window) = size;
    liveResolutionFrom(edited);
    util::applyResolution(window);
    util::crashHandlerCheck();
    // Picking the current full-screen size again leaves nothing to confirm.
    if (!fullscreen || size == previous) {
      hooks.commit();
      return video();
    }
    // A choice made at 5,000 ms gets the deadline 15,000. The -1 is replaced at once by
    // resKeepPage.
    resKeep = {true, previous, l.clock.nowMs() + kKeepMs, -1};
    resKeepPage();
  };
  resolutionPage = [this, &edited, &window, choose, video] {
    const int mode = util::displayMode(window);
    // Borderless has no size to choose, so no page opens.
    if (mode == kBorderless) return;
    const bool fullscreen = mode == kExclusive;
    std::vector<util::Size> sizes =
        fullscreen ? util::fullscreenSizes(window) : util::windowSizes(window);
    // The empty size heads the list and becomes the Auto row.
    sizes.insert(sizes.begin(), util::Size{});
    const util::Size current = fullscreen ? edited.resolution_fullscreen : edited.resolution_window;
    bool toggle = false;
    if (fullscreen && !resAll) {
      const std::vector<util::Size> fewer =
          util::sizesOfShape(sizes, window, aspectShape(edited.aspect), current);
      // Show All is offered only if the shape filter dropped something: 5 of 12 sizes left gives
      // the row, all 12 left does not.
      toggle = fewer.size() < sizes.size();
      sizes = fewer;
    } else if (fullscreen) {
      // The full list needs the row regardless, as the way back to the shorter one.
      toggle = true;
    }
    game::Rows rows;
    for (const util::Size size : sizes) {
      game::Frontend::Extra& row = rows.emplace_back();
      const bool automatic = size.width <= 0 || size.height <= 0;
      row.label =
          automatic ? (fullscreen ? "Auto (Desktop)" : "Auto (As Sized)") : util::sizeName(size);
      // Compared whenever the value is asked for, so the mark follows the settings without a
      // rebuild.
      row.value = [&edited, fullscreen, size] {
        return (fullscreen ? edited.resolution_fullscreen : edited.resolution_window) == size
                   ? std::string("Current")
                   : std::string();
      };
      row.help = automatic ? (fullscreen ? "Exclusive fullscreen at the desktop's resolution"
                                         : "The window as you size it (drag its edges)")
                           : (fullscreen ? "Exclusive fullscreen in this display mode"
                                         : "The window at this size");
      row.activate = [choose, size, fullscreen] { choose(size, fullscreen); };
    }
    if (toggle) {
      game::Frontend::Extra& row = rows.emplace_back();
      row.label = resAll ? "Show Fewer" : "Show All";
      row.help = resAll ? "Only the display modes of your screen's shape"
                        : "Every display mode, in every shape";
      row.activate = [this] {
        resAll = !resAll;
        resolutionPage();
      };
    }
    openList(std::move(rows), fullscreen ? "Fullscreen Resolution" : "Window Size", -1, video);
  };
  hooks.openResolutionPage = [this] { resolutionPage(); };
  f.openResolution = hooks.openResolutionPage;
}

void FrontendWiring::resolutionCountdown() {
  if (!resKeep.active || !frontend || !loop) return;
  const std::uint64_t now = loop->clock.nowMs();
  // Checked before the page, so an expired deadline reverts whatever page is open.
  if (now >= resKeep.deadline) return resRevert();
  const game::Frontend& f = *frontend;
  // The title is needed as well as the id, since other lists opened through openList can share
  // that page id.
  if (f.pageId == game::Frontend::kSettingsList && f.rowsTitle == kKeepTitle) {
    if (secondsLeft(resKeep, now) != resKeep.shown) resKeepPage();
  } else {
    // Another page is open: the countdown ends without changing the size or committing.
    resKeep.active = false;
  }
}

}  // namespace vesk
