// The "CRT Filter" page: the preset, the Custom preset's own levels and
// mask, and where the sights and screenshots sit against the filter. Every
// change goes through the apply step, so it is saved at once and reaches a
// running game through its live settings.
#include <string>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "render/crt_settings.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

constexpr int kVideoPage = 0;
constexpr int kPresets = 5, kMaskTypes = 4, kCustom = 4, kTop = 10;

// The Custom preset's numbers are shown as such while another preset is on.
std::string custom(const CrtSettings& crt, std::string text) {
  return crt.preset == kCustom ? text : text.append(" (Custom)");
}

// A level 0-10 of the Custom preset: a click steps it (10 wraps to 0), a
// choice sets it; either makes the preset Custom.
void levelRow(game::Rows& rows, CrtSettings& crt, int& level, const game::MenuHooks& hooks,
              const char* label, const char* help) {
  const auto set = [&crt, &level, hooks](int v) {
    level = v;
    crt.preset = kCustom;
    game::applyEdit(hooks);
  };
  game::addRow(
      rows, label, [&crt, &level] { return custom(crt, std::to_string(level)); },
      [&level, set] { set(level >= kTop ? 0 : level + 1); }, help);
  game::indexed(
      rows, game::namesOf(kTop + 1, [](int i) { return std::to_string(i); }),
      [&level] { return level; }, set);
}

game::Rows crtRows(CrtSettings& crt, const game::MenuHooks& hooks) {
  game::Rows rows;
  game::addRow(
      rows, "CRT Filter", [&crt] { return std::string(crtPresetName(crt.preset)); },
      [&crt, hooks] {
        crt.preset = (crt.preset + 1) % kPresets;
        game::applyEdit(hooks);
      },
      "The CRT look: Off, Arcade Monitor, Consumer TV, Sharp Scanlines, or "
      "Custom (the steps "
      "below)");
  // Found by its name and stepped to: no index of its own.
  rows.back().items = game::namesOf(kPresets, [](int i) { return std::string(crtPresetName(i)); });

  levelRow(rows, crt, crt.scan, hooks, "Scanlines",
           "The Custom preset: how dark the lines between the game's lines are "
           "(a click here "
           "picks Custom)");
  levelRow(rows, crt, crt.mask, hooks, "Mask Strength",
           "The Custom preset: the phosphor mask's strength (a click here "
           "picks Custom)");

  const auto setMask = [&crt, hooks](int type) {
    crt.maskType = type;
    crt.preset = kCustom;
    game::applyEdit(hooks);
  };
  game::addRow(
      rows, "Mask Type", [&crt] { return custom(crt, crtMaskName(crt.maskType)); },
      [&crt, setMask] { setMask((crt.maskType + 1) % kMaskTypes); },
      "The Custom preset: the phosphor mask's pattern (a click here picks "
      "Custom)");
  game::indexed(
      rows, game::namesOf(kMaskTypes, [](int i) { return std::string(crtMaskName(i)); }),
      [&crt] { return crt.maskType; }, setMask);

  levelRow(rows, crt, crt.curve, hooks, "Curvature",
           "The Custom preset: how much the screen bulges (a click here picks "
           "Custom)");
  levelRow(rows, crt, crt.bloom, hooks, "Bloom",
           "The Custom preset: the glow around bright parts (a click here "
           "picks Custom)");
  levelRow(rows, crt, crt.bright, hooks, "Brightness",
           "The Custom preset: brightness boost, 5 = none (a click here picks "
           "Custom)");

  game::addRow(
      rows, "Crosshair",
      [&crt] { return std::string(crt.crispSights ? "Crisp (Over Filter)" : "In Filter"); },
      [&crt, hooks] {
        crt.crispSights = !crt.crispSights;
        game::applyEdit(hooks);
      },
      "Draw the crosshairs crisp over the filter, or inside it");
  game::addRow(
      rows, "Screenshots", [&crt] { return std::string(crt.shotFiltered ? "Filtered" : "Plain"); },
      [&crt, hooks] {
        crt.shotFiltered = !crt.shotFiltered;
        game::applyEdit(hooks);
      },
      "F12 screenshots: the filtered picture, or the plain one");
  return rows;
}

}  // namespace

void FrontendWiring::bindCrtPage(MainLoop& l) {
  CrtSettings& crt = l.w.setupSettings.crt;
  hooks.openCrtPage = [this, &crt] {
    openList(crtRows(crt, hooks), "CRT Filter", -1, [this] { openCategory(kVideoPage); });
  };
}

}  // namespace vesk
