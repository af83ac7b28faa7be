// A player's controller page and the aim test in the session: the pad the
// player uses, every aiming, trigger and vibration setting that the pad's
// control style offers, a feel preset for that style's speeds, the light
// gun's calibration; and a page of live readings of the pad, rebuilt a few
// times a second while it shows, that also starts the gyro's calibration.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "game/settings/pad_settings.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/menus/pad_session.h"

namespace vesk {
namespace {

using game::Frontend;
using game::PadField;

constexpr int kControlsPage = 2;
constexpr const char* kAimTestTitle = "Aim Test: Player ";
constexpr const char* kAimTestMark = "Aim Test";  // how the page's title begins
// The aim test is rebuilt at most this often (ms).
constexpr std::uint64_t kAimRefreshMs = 150;
// Choice rows list their values when there are at most this many steps.
constexpr int kMostChoiceSteps = 40;

// The control style whose settings the page edits: the player's own, or
// with Auto the one the connected pad takes (Motion + Stick without a pad).
int currentStyle(int chosen, int padStyle) {
  if (chosen >= 1 && chosen <= 4) return chosen;
  if (padStyle == 0) return game::Pads::kMotionStick;
  return padStyle < 2 ? game::Pads::kClassic : padStyle;
}

// A reading as printf formats it.
template <typename... Args>
std::string printed(const char* format, Args... args) {
  char text[64];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// One pad field's row over its value `v`; `changed` applies, `restyle`
// (set for the Style field) builds the page again.
void fieldRow(game::Rows& rows, const PadField& field, int& v, const std::function<void()>& changed,
              const std::function<void()>& restyle) {
  const auto done = [changed, restyle] {
    changed();
    if (restyle) restyle();
  };
  Frontend::Extra& r = game::addRow(
      rows, field.label, [&field, &v] { return game::padFieldText(field, v); },
      [&field, &v, done] {
        v = game::padFieldNext(field, v, 1);
        done();
      },
      game::padFieldHelp(field.word));
  if (field.step >= 2) {
    const int step = field.step;
    r.previous = [&field, &v, changed] {
      v = game::padFieldNext(field, v, -1);
      changed();
    };
    r.number = [&field, &v] { return std::clamp(v, field.lo, field.hi); };
    r.setNumber = [&field, &v, changed, step](int x) {
      const int half = x + step / 2;
      v = std::clamp(half - half % step, field.lo, field.hi);
      changed();
    };
    r.numberMax = field.hi;
    r.numberStep = step;
  } else if (field.hi - field.lo <= kMostChoiceSteps) {
    game::indexed(
        rows,
        game::namesOf(field.hi - field.lo + 1,
                      [&field](int i) {
                        return field.names ? std::string(field.names[i])
                                           : std::to_string(field.lo + i);
                      }),
        [&field, &v] { return std::clamp(v, field.lo, field.hi) - field.lo; },
        [&field, &v, done](int i) {
          v = field.lo + i;
          done();
        });
  }
}

}  // namespace

void FrontendWiring::bindPadPages() {
  if (!pads) return;
  hooks.openPadPage = [this](int player) { padPage(player); };
}

void FrontendWiring::padPage(int player) {
  game::LaunchConfig& edited = loop->w.setupSettings;
  game::Pads& p = pads->pads;
  p.configure(edited);
  const auto seat = static_cast<std::size_t>(player);
  game::PadSettings& mine = edited.pads[seat];
  const int style = currentStyle(mine.style, p.styleOf(player));
  game::PadStyle& block = mine.kinds[static_cast<std::size_t>(style - 1)];
  const std::function<void()> changed = [this, &p, &edited] {
    hooks.commit();
    p.configure(edited);
  };

  game::Rows rows;
  game::addRow(
      rows, "Pad",
      [&p, player] {
        if (!p.use[static_cast<std::size_t>(player)]) return std::string("Input: not Gamepad");
        const std::string name = p.padName(player);
        return name.empty() ? std::string("None Connected") : name;
      },
      {}, "The pad connected for this player (its input: Controls)");
  int count = 0;
  const PadField* fields = game::padFields(count);
  for (int i = 0; i < count; ++i) {
    const PadField& field = fields[i];
    if (field.styleField && (field.kinds & (1 << (style - 1))) == 0) continue;
    int& v = field.styleField ? block.*field.styleField : mine.*field.seatField;
    const bool restyles = field.seatField == &game::PadSettings::style;
    fieldRow(rows, field, v, changed,
             restyles ? std::function<void()>([this, player] { padPage(player); }) : nullptr);
  }

  Frontend::Extra& feel = game::addRow(
      rows, "Feel Preset",
      [&block, style] { return std::string(game::kPadPresetNames[game::padPresetOf(block, style)]); },
      [&block, style, changed] {
        game::applyPadPreset(block, game::padPresetOf(block, style) % 3 + 1, style);
        changed();
      },
      "Precise, Balanced or Fast: this style's speed settings at once (Custom: changed by hand)");
  feel.items = {"Precise", "Balanced", "Fast"};
  feel.index = [&block, style] { return game::padPresetOf(block, style) - 1; };
  feel.setIndex = [&block, style, changed](int i) {
    game::applyPadPreset(block, i + 1, style);
    changed();
  };
  game::addRow(
      rows, "Aim Test", [] { return std::string("Open >"); },
      [this, player] { aimTestPage(player); },
      "What the pad reads now (gyro, stick, crosshair speed) and the gyro's calibration");
  game::lightGunRow(rows, "Light Gun Calibration", edited.gunCal[seat].data(), hooks.commit);

  openList(std::move(rows), "Controller: Player " + std::to_string(player + 1), -1,
           [this] { openCategory(kControlsPage); });
}

void FrontendWiring::aimTestPage(int player) {
  game::Pads& p = pads->pads;
  MainLoop& l = *loop;
  // A fresh reading of the pad for each value, on the window's size in
  // pixels (16 by 9 before the window has one).
  const auto probe = [&p, &l, player] {
    const bool sized = l.width > 0 && l.height > 0;
    return p.probe(player, sized ? l.width : 16, sized ? l.height : 9);
  };
  const auto gyro = [probe](const char* format, float game::PadProbe::*reading) {
    return [probe, format, reading] {
      const game::PadProbe r = probe();
      return r.found && r.motion ? printed(format, static_cast<double>(r.*reading)) : "-";
    };
  };
  game::Rows rows;
  game::addRow(
      rows, "Gyro",
      [probe] {
        const game::PadProbe r = probe();
        if (!r.found) return std::string("No Pad");
        if (!r.motion) return std::string("Off (this style)");
        return printed("%.1f deg/s", static_cast<double>(r.gyroDeg));
      },
      {}, "The gyro's turn rate now (degrees a second)");
  game::addRow(rows, "Gyro Width", gyro("%.0f deg = screen", &game::PadProbe::degPerScreen), {},
               "How far the pad turns for the crosshair to cross the screen");
  game::addRow(
      rows, "Stick",
      [probe] {
        const game::PadProbe r = probe();
        if (!r.found) return std::string("-");
        return printed("%.0f%%", static_cast<double>(r.stick) * 100)
            .append(printed(" -> %.0f%%", static_cast<double>(r.stickOut) * 100));
      },
      {}, "The aiming stick now -> what the curve and dead zone make of it");
  game::addRow(
      rows, "Crosshair Speed",
      [probe] {
        const game::PadProbe r = probe();
        return r.found ? printed("%.2f screens/s", static_cast<double>(r.speed)) : "-";
      },
      {}, "The crosshair's speed now (screen widths a second)");
  game::addRow(rows, "Gyro Drift", gyro("%.2f deg/s", &game::PadProbe::biasDeg), {},
               "The gyro's drift while the pad lies still (Calibrate Gyro removes it)");
  game::addRow(
      rows, "Shake Reloads", [probe] { return std::to_string(probe().shakes); }, {},
      "Shakes counted as reloads so far");
  game::addRow(
      rows, "Calibrate Gyro",
      [probe] {
        const game::PadProbe r = probe();
        if (!r.found || !r.motion) return std::string("-");
        if (r.calibration < 0) return std::string("Hold Still 2 s");
        if (r.calibration < 100)
          return std::string("Hold Still... ").append(std::to_string(r.calibration)).append("%");
        return std::string("Done (Again?)");
      },
      [&p, player] { p.calibrate(player); },
      "Lay the pad still, click, and keep it still for 2 seconds");

  // The page keeps the selection it has.
  Frontend& f = *frontend;
  f.rows = std::move(rows);
  f.rowsTitle = kAimTestTitle + std::to_string(player + 1);
  f.rowsBack = [this, player] { padPage(player); };
  f.screenExtras();
}

void FrontendWiring::aimTestRefresh() {
  if (!frontend || !loop) return;
  Frontend& f = *frontend;
  if (f.pageId != Frontend::kSettingsList || f.rowsTitle.rfind(kAimTestMark, 0) != 0) return;
  const std::uint64_t now = loop->clock.now() / 1'000'000;
  if (now - aimRefreshedAt < kAimRefreshMs) return;
  aimRefreshedAt = now;
  f.screenExtras();
}

}  // namespace vesk
