// The Video page's rows: the 3D models and their drawing, the picture's
// shape, the menus' look, the window and display, frame rates, the effects
// drawn, gamma and black level, the CRT filter and the crosshairs.
#include "game/menu_pages/menu_pages.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "game/settings/launch_config.h"
#include "game/settings/setting_codecs.h"
#include "render/crt_settings.h"
#include "render/gamma.h"
#include "render/gl.h"
#include "util/display.h"

namespace vesk::game {
namespace {

constexpr const char* kModes[] = {"Windowed", "Borderless", "Fullscreen"};
constexpr const char* kRenderers[] = {"Auto", "OpenGL", "DirectX (ANGLE)"};
constexpr const char* kFlashSizes[] = {"Small", "Arcade", "Large"};
// The value text of `transparency` 0-3, and the value of each choice of the
// Transparency row (whose list runs the other way round).
constexpr const char* kTransparencyNames[] = {"Smooth, Dark Edges", "Smooth", "Arcade Dots",
                                              "Auto: Arcade Dots"};
// Position in the row to stored value: Auto at 0 stores 3, Arcade Dots at 1 stores 2.
// transparencyIndex is the inverse, so the two must change together.
constexpr int kOrder[] = {3, 2, 1, 0};
constexpr int kPresets = 5;  // CRT presets "Off" to "Custom"

// Gamma and black level: their lowest and highest choices and the grid
// between them.
constexpr int kGammaLow = 60, kGammaHigh = 200, kGammaStep = 5;
constexpr int kBlackHigh = 64, kBlackStep = 4;

// Names its setting by a pointer to member, so pictureRows can build both gamma rows with one
// loop.
struct GammaRow {
  const char* label;
  int LaunchConfig::*setting;
  const char* help;
};
constexpr GammaRow kGammaRows[] = {
    {"Game Gamma", &LaunchConfig::gamma,
     "The play's picture: brighter dark tones above 1.00 (the original), darker below; black "
     "stays black. The cabinets looked brighter: try 1.30 to 1.60"},
    {"Menu Gamma", &LaunchConfig::menugamma,
     "The menus, the Gallery and the other screens outside the play: brighter above 1.00 (the "
     "original), darker below"},
};

// A change of an int setting: stores next(value), then applies the settings.
template <class Next>
std::function<void()> stepped(int& setting, const MenuHooks& hooks, Next next) {
  // The returned callback keeps the setting's address, so the config must outlive the row, and its
  // own copy of the hooks. The value is stored before applyEdit runs, which therefore works with
  // the new one.
  return [v = &setting, hooks, next] {
    *v = next(*v);
    applyEdit(hooks);
  };
}
// A choice of an int setting: stores of(position), then applies the settings.
template <class Of>
std::function<void(int)> chosen(int& setting, const MenuHooks& hooks, Of of) {
  return [v = &setting, hooks, of](int i) {
    *v = of(i);
    applyEdit(hooks);
  };
}

// (v + by) mod n; a hand-edited negative value whose remainder is negative
// starts again at 0, so that the first step brings it into range.
int cycled(int v, int by, int n) {
  // Added in long long so that a value near the int limit cannot overflow. A step back is a step
  // of n - 1: from 0 with by 2 and n 3 the result is 2. For -5 with by 1 and n 3 the remainder is
  // -1, which becomes 0.
  const int r = static_cast<int>((static_cast<long long>(v) + by) % n);
  return std::max(r, 0);
}

// The note of a row that has no effect while `when` holds.
std::function<std::string()> noteWhile(std::function<bool()> when, const char* text) {
  // The condition is tested at each read, so the note comes and goes as other rows change their
  // settings; an empty text stands for no note.
  return [when = std::move(when), text] { return std::string(when() ? text : ""); };
}

// A page row: the text and " >"; activate calls `open` when it is set.
void pageRow(Rows& rows, const char* label, const char* text, const std::function<void()>& open,
             const char* help) {
  // The callback keeps the pointer `text`, not a copy of its characters, so callers must pass a
  // string that stays alive, such as a literal.
  addRow(
      rows, label, [text] { return page(text); },
      [open] {
        if (open) open();
      },
      help);
}

std::vector<std::string> names(std::span<const char* const> texts) {
  return std::vector<std::string>(texts.begin(), texts.end());
}

int nextFrameRate(int v) {
  const std::span<const int> rates = frameRates();
  // A listed rate moves to its neighbour and the last one wraps to the first.
  if (const auto at = std::find(rates.begin(), rates.end(), v); at != rates.end())
    return std::next(at) == rates.end() ? rates.front() : *std::next(at);
  // A rate the list does not offer: the first cap above it; above them all,
  // unlimited (the last entry).
  const auto above =
      std::find_if(rates.begin(), rates.end(), [v](int r) { return r > 0 && r > v; });
  // The search takes the first larger entry, which is the nearest cap only as long as the caps are
  // listed in ascending order. If the list holds 60 and 120 with nothing between, a hand-edited 75
  // goes to 120.
  return above == rates.end() ? rates.back() : *above;
}

int frameRateIndex(int v) {
  const std::span<const int> rates = frameRates();
  const auto at = std::find(rates.begin(), rates.end(), v);
  // A rate that is not in the list has no position and gives -1.
  return at == rates.end() ? -1 : static_cast<int>(at - rates.begin());
}

std::string gammaName(int v) {
  char text[8];
  // The result becomes a std::string before the local buffer goes away.
  return gammaText(v, text);
}

// Stored value to position in the row, the inverse of kOrder: 3 gives 0 and 0 gives 3. Values out
// of range land where the row's clamped text puts them: -1 reads as 0 and gives position 3, while
// 7 reads as 3 and gives position 0.
int transparencyIndex(int v) { return v < 0 ? 3 : v > 3 ? 0 : 3 - v; }

// Rows 1-7: the models and their drawing, the picture's shape, the menus.
void modelRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  LaunchConfig* c = &config;
  // Read once, so that the row's choices, its text and its steps agree for as long as the page
  // exists. With it set there is no Mixed choice, and a stored 2 reads "Arcade".
  const bool quest = menuQuest;
  addRow(
      rows, "Models",
      [c, quest]() -> std::string {
        return c->models == 1 ? "PC" : c->models == 2 && !quest ? "Mixed" : "Arcade";
      },
      stepped(config.models, hooks,
              [quest](int v) { return v == 0             ? 1
                                      : v == 1 && !quest ? 2
                                                         : 0; }),
      "The 3D models and world: the arcade's (Kestro) or the PC release's");
  // The reverse of the step above: 0 goes to 2, 2 to 1 and 1 to 0. Without Mixed, 0 goes to 1
  // instead. These settings of the last row must follow its addRow directly, before another row is
  // added.
  rows.back().previous = stepped(config.models, hooks, [quest](int v) {
    return v == 0 ? (quest ? 1 : 2) : v == 2 ? 1 : 0;
  });
  // The order is that of the stored values: 0 Arcade, 1 PC, 2 Mixed.
  rows.back().items = {"Arcade", "PC"};
  if (!quest) rows.back().items.emplace_back("Mixed");
  previewed(rows, hooks, "models");
  // Only Arcade and PC are listed here; Mixed, at position 2, is left out.
  rows.back().previewItems = {0, 1};

  if (!quest) {
    pageRow(
        rows, "Mixed Models", "Open", hooks.openMixedModelsPage,
        "Choose the arcade's or the PC's models for each kind; where the PC files have none, the "
        "arcade's are drawn");
    rows.back().note = noteWhile([c] { return c->models != 2; }, "For Models: Mixed");
  }

  addRow(
      rows, "PC Renderer",
      [c] { return std::string(c->pcrenderer == 1 ? "Direct3D" : "Software"); },
      stepped(config.pcrenderer, hooks, [](int v) { return v == 1 ? 0 : 1; }),
      "How the PC models are drawn: Software (sharp, blocky textures, as the 1998 PC's software "
      "renderer) or Direct3D (smooth, filtered textures, as its Direct3D renderer)");
  // With two choices a step back is the same as a step on.
  rows.back().previous = rows.back().activate;
  indexed(
      rows, {"Software", "Direct3D"}, [c] { return c->pcrenderer == 1 ? 1 : 0; },
      chosen(config.pcrenderer, hooks, [](int i) { return i != 0 ? 1 : 0; }));
  // Shown for the arcade models only: under Mixed some kinds may still be drawn from the PC's
  // models, so the renderer matters there too.
  rows.back().note =
      noteWhile([c] { return c->models == 0; }, "For the PC models: set Models to PC");

  // The stored values are not in the order of the choices: 0 is 16:9, 2 is 16:10 and 1 is 4:3. The
  // step runs 0, 2, 1 and back to 0, which is the order of the items below.
  addRow(
      rows, "Aspect",
      [c]() -> std::string { return c->aspect == 1   ? "4:3"
                                    : c->aspect == 2 ? "16:10"
                                                     : "16:9"; },
      stepped(config.aspect, hooks, [](int v) { return v == 0   ? 2
                                                       : v == 2 ? 1
                                                                : 0; }),
      "16:9 fills the window; 16:10 for 16:10 screens (Steam Deck), thin side bars on wider ones; "
      "4:3 is the original picture with side bars");
  rows.back().items = {"16:9", "16:10", "4:3"};

  addRow(
      rows, "Widen 2D Screens",
      [c] { return std::string(c->widen2d == 1 ? "Original 4:3" : "Stretch"); },
      stepped(config.widen2d, hooks, [](int v) { return v == 1 ? 0 : 1; }),
      "The chapter title cards, GAME OVER and other 4:3 pictures: Stretch fills a wide window (up "
      "to "
      "16:9; the words keep their shape); Original 4:3 keeps the side bars");
  rows.back().items = {"Stretch", "Original 4:3"};
  rows.back().note =
      noteWhile([c] { return c->aspect == 1; }, "Aspect 4:3 shows the whole game in 4:3");

  // Written out instead of using stepped because menuStyleChanged has to run as well, after the
  // new style is stored and applied.
  addRow(
      rows, "Menu Style", [c] { return std::string(c->menustyle == 1 ? "Remake" : "Classic PC"); },
      [c, hooks] {
        c->menustyle = c->menustyle == 1 ? 0 : 1;
        applyEdit(hooks);
        if (hooks.menuStyleChanged) hooks.menuStyleChanged();
      },
      "Classic PC: the 1998 PC menu (4:3). Remake: a modern menu as wide as the window");
  rows.back().items = {"Classic PC", "Remake"};

  // The help text is put together when the page is built, so the status after "now:" stays the
  // same until the page is built again. The stored values are 0 Auto, 1 On and 2 Off, in the order
  // of the items.
  addRow(
      rows, "Live Background",
      [c]() -> std::string { return c->livebg == 1   ? "On"
                                    : c->livebg == 2 ? "Off"
                                                     : "Auto"; },
      stepped(config.livebg, hooks, [](int v) { return cycled(v, 1, 3); }),
      "The Remake menu's background: the attract playing live (On), a still picture (Off), or Auto "
      "(now: " +
          (hooks.liveBackgroundStatus ? hooks.liveBackgroundStatus() : std::string("on")) + ")");
  rows.back().previous = stepped(config.livebg, hooks, [](int v) { return cycled(v, 2, 3); });
  rows.back().items = {"Auto", "On", "Off"};
  rows.back().note = noteWhile([c] { return c->menustyle != 1; },
                               "Live Background is the Remake menu's (Menu Style: Remake)");
}

// Rows 8-10: the window and the display. They store nothing themselves:
// the hooks they call change and keep the settings.
void displayRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  const LaunchConfig* c = &config;
  // The current mode: the session's, else the one the settings ask for.
  const auto mode = [c, hooks] {
    // The clamp keeps the result a valid index into kModes, whatever the hook returns.
    if (hooks.displayMode) return std::clamp(hooks.displayMode(), 0, 2);
    // `exclusive` counts only together with `fullscreen`: with the second off the mode is
    // Windowed, whatever the first says.
    return c->fullscreen ? (c->exclusive ? 2 : 1) : 0;
  };
  const auto setMode = [hooks](int m) {
    if (hooks.setDisplayMode) hooks.setDisplayMode(m);
  };
  addRow(
      rows, "Display Mode", [mode] { return std::string(kModes[mode()]); },
      [mode, setMode] { setMode((mode() + 1) % 3); },
      "Windowed, Borderless (the screen filled at the desktop's resolution) or Fullscreen "
      "(exclusive, "
      "in the Resolution below); F11 or Alt+Enter switches to a window and back");
  rows.back().previous = [mode, setMode] {
    // The mode is asked for once, so the test and the subtraction work on the same value.
    // Windowed, 0, wraps to Fullscreen, 2.
    const int m = mode();
    setMode(m == 0 ? 2 : m - 1);
  };
  indexed(rows, names(kModes), mode, setMode);

  addRow(
      rows, "Display",
      [hooks] { return hooks.displayName ? hooks.displayName() : std::string("Primary"); },
      [hooks] {
        if (hooks.nextDisplay) hooks.nextDisplay();
      },
      "The monitor the game shows on (moved at once, kept for the next start)");
  // The names are fetched once, when the page is built, whereas the row's value asks for the
  // current display's name at each read.
  if (hooks.displayNames) rows.back().items = hooks.displayNames();
  // A display is chosen by its name rather than by its position in the list.
  if (hooks.chooseDisplay) rows.back().chooseName = hooks.chooseDisplay;

  addRow(
      rows, "Resolution",
      [hooks] {
        return page((hooks.resolutionText ? hooks.resolutionText() : std::string("Auto")).c_str());
      },
      [hooks] {
        if (hooks.openResolutionPage) hooks.openResolutionPage();
      },
      "Windowed: the window's size; Fullscreen: the display mode (Auto: the desktop's)");
  rows.back().note = [hooks]() -> std::string {
    if (!hooks.displayMode) return {};
    const int m = hooks.displayMode();
    // Tested first because it covers both modes other than Windowed; the Borderless text further
    // down would otherwise take mode 1. Without a displayMode hook there is no note, as the
    // session's mode is unknown.
    if (m != 0 && util::underGamescope())
      return "Steam Deck Game Mode (gamescope) scales the game to the screen: Borderless and "
             "Fullscreen look the same";
    if (m == 1)
      return "Borderless uses the desktop's resolution (Display Mode: Windowed or Fullscreen to "
             "pick one)";
    return {};
  };
}

// Rows 11-15: frame rates and pacing.
void rateRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  LaunchConfig* c = &config;
  addRow(
      rows, "Frame Rate", [c] { return frameRateName(c->framerate); },
      stepped(config.framerate, hooks, nextFrameRate),
      "The picture's rate: the display's refresh, a cap in fps, or Unlimited (the game's speed "
      "stays "
      "the same)");
  const std::span<const int> rates = frameRates();
  // The callbacks copy the span, not the rates, so the list behind frameRates has to stay in
  // place. A chosen position is used as an index without a test and must be one of those offered
  // here.
  indexed(
      rows,
      namesOf(static_cast<int>(rates.size()), [rates](int i) { return frameRateName(rates[i]); }),
      [c] { return frameRateIndex(c->framerate); },
      chosen(config.framerate, hooks, [rates](int i) { return rates[i]; }));
  rows.back().note = noteWhile([c] { return c->vrr != 0; }, "The game's own rate while VRR is On");

  addRow(
      rows, "Menu Frame Rate",
      [c, hooks]() -> std::string {
        // Any cap from 1 up is shown as it is, so a hand-edited 45 reads "45 fps".
        if (c->menufps >= 1) return std::to_string(c->menufps) + " fps";
        return hooks.autoFrameRateText ? "Auto (" + hooks.autoFrameRateText() + ")" : "Auto";
      },
      stepped(config.menufps, hooks,
              [](int v) {
                // Steps through Auto (0), 30, 60 and 120 and back to Auto. A value that is none of
                // these, such as 45, goes to Auto.
                return v == 0 ? 30 : v == 30 ? 60 : v == 60 ? 120 : 0;
              }),
      "The menus' picture rate: Auto (120 with a graphics card, 60 on integrated graphics, lower "
      "if "
      "the menu runs slow), never above the display");
  rows.back().previous = stepped(config.menufps, hooks, [](int v) {
    // The same circle the other way round: Auto, 120, 60, 30. Here too an unlisted value goes to
    // Auto.
    return v == 0 ? 120 : v == 120 ? 60 : v == 60 ? 30 : 0;
  });
  indexed(
      rows, {"Auto", "30 fps", "60 fps", "120 fps"},
      [c] {
        return c->menufps == 30 ? 1 : c->menufps == 60 ? 2 : c->menufps == 120 ? 3 : 0;
      },
      chosen(config.menufps, hooks, [](int i) {
        return i == 1 ? 30 : i == 2 ? 60 : i == 3 ? 120 : 0;
      }));

  switchRow(rows, "Vsync", config.vsync, "Wait for the display's refresh (no tearing)", hooks);
  // Replaces the text that switchRow gave the row. A negative frame rate is Unlimited, under which
  // Vsync reads "Off" although the stored switch is kept, so it shows again once a cap is chosen.
  rows.back().value = [c] { return std::string(c->framerate >= 0 && c->vsync ? "On" : "Off"); };
  rows.back().note = [c] {
    // VRR is tested first: when it is on and the rate is Unlimited as well, the note names VRR.
    return std::string(c->vrr             ? "Off while VRR is On"
                       : c->framerate < 0 ? "Vsync is off while Frame Rate is Unlimited"
                                          : "");
  };
  switchRow(rows, "Smooth Motion", config.smooth,
            "Blend the 3D picture between game frames (smoother; the game itself is unchanged)",
            hooks);
  rows.back().note = noteWhile([c] { return c->vrr != 0; }, "Off while VRR is On");
  switchRow(
      rows, "VRR (G-Sync / FreeSync)", config.vrr,
      "For a G-Sync / FreeSync display: each game frame shown once at the game's own rate (57.5 or "
      "60 Hz). Vsync and Smooth Motion off; Borderless covers the display exactly (screen "
      "recorders: capture the display, not the window)",
      hooks);
}

// Rows 16-22: the effects drawn and the renderer.
void effectRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  LaunchConfig* c = &config;
  switchRow(
      rows, "Hit Sparks", config.hitsparks,
      "The bright spark bursts where your bullets hit (draw only; the game itself is unchanged)",
      hooks);
  switchRow(rows, "Gun Muzzle Flash", config.muzzleflash,
            "The flash on the guns of Vardell and G when they fire in the cut-scenes (draw only)",
            hooks);

  addRow(
      rows, "Shot Flash Size",
      [c] { return std::string(kFlashSizes[std::clamp(c->shotflashsize, 0, 2)]); },
      stepped(config.shotflashsize, hooks, [](int v) { return cycled(v, 1, 3); }),
      "The flash where you shoot: Small, Arcade (the original's size) or Large (draw only)");
  // Two steps on in a list of three are one step back: Small, 0, goes to Large, 2.
  rows.back().previous =
      stepped(config.shotflashsize, hooks, [](int v) { return cycled(v, 2, 3); });
  indexed(
      rows, names(kFlashSizes), [c] { return std::clamp(c->shotflashsize, 0, 2); },
      chosen(config.shotflashsize, hooks, [](int i) { return i; }));

  switchRow(rows, "Blood Particles", config.bloodparticles,
            "The blood spray and bursts where shots hit (draw only; the blood marks stay)", hooks);

  // The PC models draw the marks solid where the arcade's dither them; the
  // choice names and captions follow the models of the page's build.
  const bool pcModels = config.models == 1;
  switchRow(
      rows, "Hit Marks", config.hitmarks,
      "The blood and claw marks on the screen when you are hit: Arcade Dots (as the arcade; Solid "
      "with the PC models) or Smooth (evenly see-through, as the 1998 PC's Direct3D)",
      hooks);
  // Replaces switchRow's On and Off by names. This text reads `models` at every call, whereas the
  // choices and captions below use `pcModels`, fixed when the page is built. Mixed counts as
  // arcade in both.
  rows.back().value = [c]() -> std::string {
    return c->hitmarks ? "Smooth" : c->models == 1 ? "Solid" : "Arcade Dots";
  };
  rows.back().previous = rows.back().activate;
  indexed(
      rows, {pcModels ? "Solid" : "Arcade Dots", "Smooth"}, [c] { return c->hitmarks ? 1 : 0; },
      [f = &config.hitmarks, hooks](int i) {
        *f = i != 0 ? 1 : 0;
        applyEdit(hooks);
      });
  previewed(rows, hooks, "marks");
  rows.back().previewCaptions = {pcModels ? "Solid Mark" : "Dotted Edge",
                                 pcModels ? "See-through" : "Smooth Edge"};

  addRow(
      rows, "Transparency",
      [c] {
        // With the PC models the row shows a fixed text, but the stored choice is kept and shows
        // again under the other models. The clamp keeps a hand-edited value within the four names.
        return std::string(c->models == 1 ? "PC: Sharp Edges"
                                          : kTransparencyNames[std::clamp(c->transparency, 0, 3)]);
      },
      stepped(config.transparency, hooks,
              [](int v) { return kOrder[(transparencyIndex(v) + 1) % 4]; }),
      "The see-through edges of blood and water in the 3D: Arcade Dots (a dot pattern, as the "
      "arcade), "
      "Smooth, or Smooth, Dark Edges (the old look). Auto: Arcade Dots");
  // Three steps on in a list of four are one step back. From Auto, position 0, this reaches
  // position 3 and stores 0, "Smooth, Dark Edges"; the forward step goes to position 1 and stores
  // 2, "Arcade Dots".
  rows.back().previous = stepped(config.transparency, hooks,
                                 [](int v) { return kOrder[(transparencyIndex(v) + 3) % 4]; });
  indexed(
      rows, {"Auto", "Arcade Dots", "Smooth", "Smooth, Dark Edges"},
      [c] { return transparencyIndex(c->transparency); },
      chosen(config.transparency, hooks, [](int i) { return kOrder[std::clamp(i, 0, 3)]; }));
  rows.back().note =
      noteWhile([c] { return c->models == 1; },
                "The PC models' blood and water have sharp edges (as the 1998 PC): this "
                "setting is for the arcade models");
  previewed(rows, hooks, "transp");
  // One caption a choice, as the pane reads them; Auto is Arcade Dots.
  rows.back().previewItems = {1, 2, 3};
  rows.back().previewCaptions = {"Dotted Edge", "Dotted Edge", "Smooth Edge", "Dark Edge"};

  // Asked once for the help text, which so names the renderer at the time the page was built. The
  // row's value is the stored choice and may differ from it until the next start. An empty name
  // reads as OpenGL.
  const std::string backend = gl::backendInUse();
  addRow(
      rows, "Renderer", [c] { return std::string(kRenderers[std::clamp(c->renderer, 0, 2)]); },
      stepped(config.renderer, hooks, [](int v) { return cycled(v, 1, 3); }),
      "Auto: OpenGL where the graphics driver offers OpenGL 3.3, else DirectX (ANGLE, for older "
      "graphics). Applies at the next start (now: " +
          (backend.empty() ? std::string("OpenGL") : backend) + ")");
  rows.back().previous = stepped(config.renderer, hooks, [](int v) { return cycled(v, 2, 3); });
  indexed(
      rows, names(kRenderers), [c] { return std::clamp(c->renderer, 0, 2); },
      chosen(config.renderer, hooks, [](int i) { return std::clamp(i, 0, 2); }));
  rows.back().note =
      noteWhile([] { return !gl::angleAvailable(); },
                "DirectX (ANGLE) is the Windows package's (libGLESv2.dll beside the game)");
}

// Rows 23-29: gamma, black level, the CRT filter and the crosshairs.
void pictureRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  LaunchConfig* c = &config;
  // From 60 to 200 in steps of 5: 140 / 5 + 1 = 29 choices, both ends included.
  constexpr int gammaChoices = (kGammaHigh - kGammaLow) / kGammaStep + 1;
  for (const GammaRow& g : kGammaRows) {
    // The callbacks below keep this setting's address inside `config`, not the loop's variables,
    // so they stay valid after the loop.
    int& setting = config.*g.setting;
    addRow(
        rows, g.label, [v = &setting] { return gammaName(*v); },
        stepped(setting, hooks,
                [](int v) {
                  // The clamp comes one step early so that the sum stays in range: 100 goes to
                  // 105, 198 to 200 and 40 to 60, while 200 wraps to 60. A value between the
                  // grid's points keeps its offset: 97 goes to 102.
                  return v >= kGammaHigh
                             ? kGammaLow
                             : std::clamp(v, kGammaLow - kGammaStep, kGammaHigh - kGammaStep) +
                                   kGammaStep;
                }),
        g.help);
    rows.back().previous = stepped(setting, hooks, [](int v) {
      // The second test stops at the low end instead of passing it: 63 goes to 60, and only a
      // value at or below 60 wraps to 200. One above the range comes back to it, 230 to 200.
      return v <= kGammaLow                ? kGammaHigh
             : v <= kGammaLow + kGammaStep ? kGammaLow
                                           : std::min(v - kGammaStep, kGammaHigh);
    });
    indexed(
        rows, namesOf(gammaChoices, [](int i) { return gammaName(kGammaLow + kGammaStep * i); }),
        [v = &setting] {
          // 100 is (100 - 60) / 5 = position 8; a value off the grid, such as 102, has no position
          // and gives -1.
          return (*v - kGammaLow) % kGammaStep == 0 ? (*v - kGammaLow) / kGammaStep : -1;
        },
        chosen(setting, hooks, [](int i) {
          return kGammaLow + std::clamp(kGammaStep * i, 0, kGammaHigh - kGammaLow);
        }));
    // The number counts from 0 at the lowest gamma, so its range is 0 to 140 and setNumber has to
    // add kGammaLow back.
    rows.back().number = [v = &setting] { return *v - kGammaLow; };
    rows.back().setNumber = chosen(setting, hooks, [](int n) {
      // Rounds to the nearest step: 42 gives 40 and stores 100, 43 gives 45 and stores 105. The
      // clamp after the rounding keeps any number within 60 to 200.
      return kGammaLow +
             std::clamp((n + kGammaStep / 2) / kGammaStep * kGammaStep, 0, kGammaHigh - kGammaLow);
    });
    rows.back().numberMax = kGammaHigh - kGammaLow;
    rows.back().numberStep = kGammaStep;
  }

  addRow(
      rows, "Black Level", [c] { return std::to_string(c->blacklevel); },
      stepped(config.blacklevel, hooks,
              [](int v) {
                // The top wraps to 0, and 62 stops at 64 instead of passing it. Values below -3
                // would still be negative or just 0 after a step of 4, so they go straight to 0;
                // -3 itself steps to 1.
                return v >= kBlackHigh || v < -3 ? 0 : std::min(v + kBlackStep, kBlackHigh);
              }),
      "The arcade picture's black point: 64 is MAME's (the original's deep shadows); lower brings "
      "the "
      "detail in the dark areas back instead of turning it grey");
  rows.back().previous = stepped(config.blacklevel, hooks, [](int v) {
    // The reverse step: 0 wraps to 64, 3 stops at 0, and 70, above the range, comes back to 64.
    return v <= 0 ? kBlackHigh : v <= kBlackStep ? 0 : std::min(v - kBlackStep, kBlackHigh);
  });
  // 64 / 4 + 1 = 17 choices. A level that is not a multiple of 4 has no position and gives -1.
  indexed(
      rows,
      namesOf(kBlackHigh / kBlackStep + 1, [](int i) { return std::to_string(kBlackStep * i); }),
      [c] { return c->blacklevel % kBlackStep == 0 ? c->blacklevel / kBlackStep : -1; },
      chosen(config.blacklevel, hooks,
             [](int i) { return std::clamp(kBlackStep * i, 0, kBlackHigh); }));
  rows.back().number = [c] { return c->blacklevel; };
  // The nearest multiple of 4, a tie rounding up.
  rows.back().setNumber = chosen(config.blacklevel, hooks, [](int n) {
    // The number is clamped first, so the rounding cannot pass the top: 64 becomes 66 / 4 * 4 =
    // 64. 29 gives 28 and 30 gives 32.
    return (std::clamp(n, 0, kBlackHigh) + kBlackStep / 2) / kBlackStep * kBlackStep;
  });
  rows.back().numberMax = kBlackHigh;
  rows.back().numberStep = kBlackStep;
  rows.back().note = noteWhile([c] { return c->models == 1; },
                               "The arcade models only (the PC models have no black level)");

  // Both the step and the list of names run over kPresets entries, so that constant has to follow
  // the number of presets crtPresetName knows.
  addRow(
      rows, "CRT Filter", [c] { return std::string(crtPresetName(c->crt.preset)); },
      stepped(config.crt.preset, hooks, [](int v) { return cycled(v, 1, kPresets); }),
      "The CRT look: Off, Arcade Monitor, Consumer TV, Sharp Scanlines or Custom");
  rows.back().items = namesOf(kPresets, [](int i) { return std::string(crtPresetName(i)); });

  pageRow(rows, "CRT Settings", "Open", hooks.openCrtPage,
          "The CRT filter's own page: the Custom preset's scanlines, mask, curvature, bloom, "
          "brightness");
  pageRow(rows, "Crosshairs", "Firing Range", hooks.openRangePage,
          "Each player's crosshair (style, color, size, thickness), tried out on a firing range");
  switchRow(rows, "Show Crosshairs", config.showcrosshairs,
            "Off: no crosshairs drawn, as the arcade (for light guns); aiming and the prompts are "
            "unchanged",
            hooks);
}

}  // namespace

// The order of these calls is the order of the rows on the page, and each helper adds its own at
// the end. The row numbers in the helpers' comments count the Mixed Models row; when menuQuest
// leaves it out, every later row moves up by one and the page has 28 rows instead of 29. `config`
// must outlive the rows, whose callbacks point into it.
void videoRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  modelRows(rows, config, hooks);
  displayRows(rows, config, hooks);
  rateRows(rows, config, hooks);
  effectRows(rows, config, hooks);
  pictureRows(rows, config, hooks);
}

}  // namespace vesk::game
