// The Wii Remote pages in the session: the overview (support, rumble, the
// search for remotes and a row per player) and each player's page (the
// remote's connection, infrared tracking and battery, its four buttons, its
// aim calibration and smoothing). Every change is saved to wiimotes.ini in
// the settings folder; a file that cannot be written keeps the change for
// the run. While shown, the pages are rebuilt four times a second so the
// remotes' live state stays current.
#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "game/frontend/frontend.h"
#include "game/input/wiimotes.h"
#include "game/menu_pages/menu_pages.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/menus/pad_session.h"

namespace vesk {
namespace {

// Both titles also identify the page on show: wiimoteMenuRefresh compares rowsTitle with them. A
// page opened under another text would no longer be refreshed, and a button capture begun on it
// would be cancelled.
constexpr const char* kOverviewTitle = "Wii Remotes";
constexpr const char* kPlayerTitle = "Wii Remote: Player ";
constexpr int kControlsPage = 2, kPlayers = 4;
constexpr std::uint64_t kPaceMs = 250;
// Indexed by the smoothing level, 0 to 2; smoothingOf keeps the index in range.
constexpr std::array<const char*, 3> kSmoothingNames = {"Off", "Light", "Strong"};

// The four button rows: label, help.
constexpr std::array<std::array<const char*, 2>, 4> kButtonRows = {{
    {"Fire Button", "Choose the Wii Remote button that fires this player's weapon."},
    {"Reload Button", "Choose the Wii Remote button that reloads this player's weapon."},
    {"Confirm Button",
     "Choose the additional button that confirms menu and pause-menu selections; A always "
     "accepts in the pause menu."},
    {"Start / Pause Button",
     "Choose the button that exits the boot attract, joins / continues while waiting, and opens "
     "or closes the in-game pause menu."},
}};

const game::wii::Remote& remoteOf(const game::Wiimotes& m, int player) {
  return m.remotes[static_cast<std::size_t>(player)];
}
game::wii::Profile& profileOf(game::Wiimotes& m, int player) {
  return m.settings.profiles[static_cast<std::size_t>(player)];
}
// The player's remote is there and in its slot.
bool live(const game::Wiimotes& m, int player) {
  // Both flags are needed: a connected remote may still be unassigned, and a known one may be
  // disconnected with its slot reserved.
  const game::wii::Remote& r = remoteOf(m, player);
  return r.connected && r.known;
}

std::string connectionText(const game::Wiimotes& m, int player) {
  const game::wii::Remote& r = remoteOf(m, player);
  // The first match wins, so support being off hides every other state, and a reserved slot still
  // reads "Disconnected / reserved" while a search runs.
  if (!m.settings.enabled) return "Support Off";
  if (r.connected) return r.known ? "Connected" : "Connected / unassigned";
  if (r.known) return "Disconnected / reserved";
  if (m.noPermission) return "No permission (udev rule)";
  if (m.searching) return "Searching...";
  return "Not connected";
}

std::string onOff(bool on) { return on ? "On" : "Off"; }

int smoothingOf(game::Wiimotes& m, int player) {
  // Only the value read is clamped, the stored one stays: a stored 7 counts as 2 and a stored -1
  // as 0.
  return std::clamp(profileOf(m, player).smoothing, 0, 2);
}

// A row that only shows a value.
game::Frontend::Extra info(const char* label, std::function<std::string()> value, const char* help) {
  game::Frontend::Extra r;
  r.label = label;
  r.value = std::move(value);
  r.help = help;
  return r;
}

}  // namespace

void FrontendWiring::bindWiimotePages() {
  // Remotes that were set beforehand are kept; otherwise the pad session's are used. With neither,
  // the page's hook is left as it was.
  if (!wiimotes && pads) wiimotes = &pads->wiimotes;
  if (wiimotes) hooks.openWiimotePage = [this] { wiimotePage(); };
}

// Builds the whole overview again each time: on opening, after a change made on it, and from the
// timed refresh.
void FrontendWiring::wiimotePage() {
  game::Wiimotes& m = *wiimotes;
  const std::string file = loop->s.settingsFolder + "wiimotes.ini";
  // Holds its own copy of the path, because the rows call it long after this function has
  // returned.
  const auto save = [&m, file] {
    if (!m.Save(file)) SDL_Log("wiimotes: could not save wiimotes.ini");
  };
  game::Rows rows;
  // Each row's reference is used only until the next row is added, since adding one may move the
  // earlier rows in memory.
  game::Frontend::Extra& support = rows.emplace_back();
  support.label = "Support";
  support.value = [&m] { return onOff(m.settings.enabled); };
  support.activate = [this, &m, save] {
    m.settings.enabled = !m.settings.enabled;
    // Switching support needs Configure to act on the new flag; the rumble row below only stores
    // its flag.
    m.Configure();
    save();
    wiimotePage();
  };
  support.help = "Enable or disable the native Bluetooth / HID Wii Remote backend.";
  game::Frontend::Extra& rumble = rows.emplace_back();
  rumble.label = "Rumble";
  rumble.value = [&m] { return onOff(m.settings.rumble); };
  rumble.activate = [this, &m, save] {
    m.settings.rumble = !m.settings.rumble;
    save();
    wiimotePage();
  };
  rumble.help =
      "Basic vibration on damage, hits and reloads. Turn it off to reduce Wii Remote battery use.";
  game::Frontend::Extra& scan = rows.emplace_back();
  scan.label = "Scan for Remotes";
  scan.value = [&m] { return std::string(m.searching ? "Searching..." : "Scan"); };
  scan.activate = [this, &m, save] {
    m.Scan();
    save();
    wiimotePage();
  };
  scan.help = "Search for nearby Wii Remotes. Pair first in the operating system on Linux and macOS.";
  for (int p = 0; p < kPlayers; ++p) {
    game::Frontend::Extra& r = rows.emplace_back();
    r.label = game::seatLabel("Player ", p);
    r.value = [&m, p] { return connectionText(m, p); };
    r.activate = [this, p] { wiimotePlayerPage(p); };
    r.help = "Connection, infrared tracking, aim calibration and smoothing for this player.";
    if (p >= 2) r.experimental = [] { return true; };
  }
  // No player's page is on show now; wiimotePlayerPage sets the number again.
  wiiPlayer = -1;
  openList(std::move(rows), kOverviewTitle, -1, [this] { openCategory(kControlsPage); });
}

void FrontendWiring::wiimotePlayerPage(int p) {
  // Also turns away the -1 that wiiPlayer holds while the overview shows.
  if (p < 0 || p >= kPlayers) return;
  game::Wiimotes& m = *wiimotes;
  const std::string file = loop->s.settingsFolder + "wiimotes.ini";
  const auto save = [&m, file] {
    if (!m.Save(file)) SDL_Log("wiimotes: could not save wiimotes.ini");
  };
  // Makes a row's note: empty while the remote is connected and assigned, the given text
  // otherwise. It is worked out at each call, so it follows the remote without a rebuild.
  const auto unless = [&m, p](const char* text) {
    return [&m, p, text] { return std::string(live(m, p) ? "" : text); };
  };
  game::Rows rows;
  rows.push_back(info("Connection", [&m, p] { return connectionText(m, p); },
                      "This player's assigned Wii Remote. A disconnected slot remains reserved."));
  rows.push_back(info(
      "IR Tracking",
      [&m, p] {
        const game::wii::Remote& r = remoteOf(m, p);
        if (!r.connected) return std::string("No remote");
        // The lock is a flag of its own and not judged from the count: 2 dots read "2 dots /
        // Tracking" only when irValid is set.
        return std::to_string(r.dots).append(r.irValid ? " dots / Tracking" : " dots / No lock");
      },
      "The infrared sensor bar should be visible to the Wii Remote."));
  rows.push_back(info(
      "Battery",
      [&m, p] {
        // A negative level means there is no reading; 0 is a real one and shows as "0%".
        const int battery = remoteOf(m, p).battery;
        return battery < 0 ? std::string("Unknown") : std::to_string(battery).append("%");
      },
      "Battery level reported by the Wii Remote."));
  // The row's index is also the button number given to BindingText and BeginBinding, so the order
  // of kButtonRows must stay in step with theirs: 0 is fire, 3 is start and pause.
  for (int a = 0; a < static_cast<int>(kButtonRows.size()); ++a) {
    const char* label = kButtonRows[static_cast<std::size_t>(a)][0];
    game::Frontend::Extra& r = rows.emplace_back();
    r.label = label;
    r.value = [&m, p, a] { return m.BindingText(p, a); };
    r.activate = [this, &m, p, a, label] {
      // A refused capture is only logged. The page is rebuilt either way under the same title, so
      // a capture that did begin goes on.
      if (!m.BeginBinding(p, a))
        SDL_Log("wiimotes: Player %d is not connected; cannot remap %s", p + 1, label);
      wiimotePlayerPage(p);
    };
    r.note = unless("Connect this player's Wii Remote first");
    r.help = kButtonRows[static_cast<std::size_t>(a)][1];
  }
  rows.push_back(info(
      "Aim Calibration",
      [&m, p] { return std::string(profileOf(m, p).calibration.valid ? "Set" : "Default"); },
      "The four-point homography saved for this player's IR aim."));
  game::Frontend::Extra& calibrate = rows.emplace_back();
  calibrate.label = "Calibrate Aim";
  calibrate.value = [] { return std::string("Start >"); };
  calibrate.activate = [this, &m, p] {
    // The page is rebuilt only if the calibration began; otherwise it stays as it is, with a line
    // in the log.
    if (m.StartCalibration(p))
      wiimotePlayerPage(p);
    else
      SDL_Log("wiimotes: Player %d is not connected; calibration not started", p + 1);
  };
  calibrate.note = unless("Connect this player's Wii Remote first (Wii Remotes > Scan for Remotes)");
  calibrate.help = "Aim at the four targets in order and press A while both IR dots are visible.";
  game::Frontend::Extra& reset = rows.emplace_back();
  reset.label = "Reset Calibration";
  reset.value = [] { return std::string("Reset"); };
  reset.activate = [this, &m, p, save] {
    profileOf(m, p).calibration = game::wii::AimCalibration{};  // the identity, not saved
    save();
    wiimotePlayerPage(p);
  };
  reset.note = [&m, p] {
    return std::string(profileOf(m, p).calibration.valid ? ""
                                                         : "This player has no saved aim calibration");
  };
  reset.help = "Restore this player's default IR mapping.";
  game::Frontend::Extra& smoothing = rows.emplace_back();
  smoothing.label = "Aim Smoothing";
  smoothing.value = [&m, p] {
    return std::string(kSmoothingNames[static_cast<std::size_t>(smoothingOf(m, p))]);
  };
  // A stored level out of range steps on from the level it shows.
  smoothing.activate = [&m, p, save] {
    // Strong (2) goes on to (2 + 1) % 3 = 0, Off. A stored 9 shows as Strong and so steps to Off
    // too. No rebuild is needed, since the value and index callbacks read the level afresh.
    profileOf(m, p).smoothing = (smoothingOf(m, p) + 1) % 3;
    save();
  };
  // Offers the same three levels as a list, for choosing one directly; an index beyond them is
  // clamped before it is stored, so 5 is kept as 2.
  smoothing.items.assign(kSmoothingNames.begin(), kSmoothingNames.end());
  smoothing.index = [&m, p] { return smoothingOf(m, p); };
  smoothing.setIndex = [&m, p, save](int i) {
    profileOf(m, p).smoothing = std::clamp(i, 0, 2);
    save();
  };
  smoothing.help = "Reduce small IR tracking jitter independently for each player.";
  // Remembered so that the timed refresh rebuilds this same player's page.
  wiiPlayer = p;
  // Going back drops a pending button capture before the overview opens. Rebuilding the page does
  // not run this function, so a refresh leaves the capture alone.
  openList(std::move(rows), kPlayerTitle + std::to_string(p + 1), -1, [this, &m] {
    m.CancelBinding();
    wiimotePage();
  });
}

// Meant to be called over and over. The capture check stands before the page and time tests, so it
// is made on every call and not just four times a second.
void FrontendWiring::wiimoteMenuRefresh() {
  if (!loaded || !loop || !wiimotes) return;
  const game::Frontend& f = *frontend;
  // A button capture ends once its player's page is gone, however it was
  // left: else the next button pressed anywhere would be bound.
  if (const int slot = wiimotes->bindingSlot();
      slot >= 0 && (f.pageId != game::Frontend::kSettingsList ||
                    f.rowsTitle != kPlayerTitle + std::to_string(slot + 1)))
    wiimotes->CancelBinding();
  // The title alone is not enough, as rowsTitle may still hold a Wii Remote title after another
  // screen has opened.
  if (f.pageId != game::Frontend::kSettingsList) return;
  const bool overview = f.rowsTitle == kOverviewTitle;
  // Tests only the beginning, so the pages of all four players match whatever number follows.
  if (!overview && f.rowsTitle.rfind(kPlayerTitle, 0) != 0) return;
  // The clock counts in nanoseconds; the pace is in milliseconds.
  const std::uint64_t now = loop->clock.now() / 1'000'000;
  // After a refresh at 1000 ms the next comes at 1250 ms or later. Opening a page by hand does not
  // set wiiShownAt, so its first refresh may follow at once.
  if (now < wiiShownAt + kPaceMs) return;
  wiiShownAt = now;
  // Both ways go through openList again, just as when the player opens the page; wiiPlayer fits
  // the title because wiimotePlayerPage sets the two together.
  if (overview)
    wiimotePage();
  else
    wiimotePlayerPage(wiiPlayer);
}

}  // namespace vesk
