/*
 * Ties one set of gamepads and Wii Remotes to one main loop and exposes them through hooks. start
 * records the loop, and the methods that poll devices or drive guns return at once for another
 * loop or before that. refresh settles who watches which seat and whether pads may step weapons,
 * apply and applyRemotes then feed the guns, and aim moves them by elapsed time. The hooks
 * installed at the end hold the session by reference, so it must outlive them.
 */
#include "src/menus/pad_session.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/input/pad_style.h"
#include "game/runtime/runtime.h"
#include "game/session/gun_area.h"
#include "game/settings/pad_settings.h"
#include "src/start/dev_switches.h"
#include "src/loop/game_start.h"
#include "src/loop/loop_hooks.h"
#include "src/loop/main_loop.h"
#include "src/loop/menu_hooks.h"
#include "src/menus/menu_steps.h"
#include "src/start/start_hooks.h"

namespace vesk {
namespace {

constexpr float kFixedStep = 1.0f / 60;
constexpr int kRemotePause = 3;  // a remote's Start / Pause action

// Rests on SDL numbering its gamepad events in one run: axis, button, added, removed, remapped,
// touchpad and sensor events fall between these two ends.
bool gamepadEvent(const SDL_Event& e) {
  return e.type >= SDL_EVENT_GAMEPAD_AXIS_MOTION && e.type <= SDL_EVENT_GAMEPAD_SENSOR_UPDATE;
}

}  // namespace

namespace {

// The rumble on a reload watches the runtime's count of the shots that
// player fired off the screen.
std::function<std::int32_t(int)> reloadsOf(MainLoop& l) {
  // The loop is held by reference and its runtime looked up on each call, so a runtime made or
  // replaced later is followed. With no runtime, or a player outside 0 to 3, the count is 0.
  return [&l](int player) -> std::int32_t {
    if (!l.game.runtime || player < 0 || player >= 4) return 0;
    return static_cast<std::int32_t>(l.game.runtime->shotsOffScreen[static_cast<std::size_t>(player)]);
  };
}

// The players the first two pads and remotes watch (their Start, their
// rumble): offline players 1 and 2; online this computer's own seats.
std::array<std::int32_t, 2> watchedSeats(const MainLoop& l) {
  if (!l.online()) return {0, 1};
  const OnlineGame& online = *l.s.online;
  const OnlineGame::Session session = online.session();
  const int first = session.ownSeat, given = online.secondSeat();
  // A second seat of 1 or more is taken as given. A given 0, or one player per computer with no
  // second seat, repeats the first seat, so both entries watch the same player.
  if (given >= 0 || session.onePerPc) return {first, given >= 1 ? given : first};
  const bool fourSeats = l.game.runtime && l.game.runtime->seat_count() == 4;
  // With no second seat given it is worked out from the side: the host gets 1 with two seats and 1
  // ^ 3 = 2 with four, a joiner gets 0 with two seats and 3 with four.
  return {first, (online.joiner() ? 0 : 1) ^ (fourSeats ? 3 : 0)};
}

}  // namespace

void PadSession::startRemotes(MainLoop& l) {
  wiimotes.join = l.join;
  wiimotes.reloadCount = reloadsOf(l);
  wiimotes.inert = l.scriptedTest;
  // Read before the switch below, so that the switch has the last word over the file's setting.
  wiimotes.Load(l.s.settingsFolder + "wiimotes.ini");
  // A quiet test reaches for no remote; otherwise VESK_WII_REMOTES switches
  // support on, and the paired remotes come back without a search.
  if (l.quietTest) return;
  // Just the exact text "1" turns support on; another value leaves the file's choice and does not
  // turn it off.
  if (const char* on = devSwitch("VESK_WII_REMOTES"); on && std::string_view(on) == "1")
    wiimotes.settings.enabled = true;
  if (!wiimotes.settings.enabled) return;
  wiimotes.Reconnect();
  SDL_Log("wiimotes: support on: reconnecting paired remotes (the Bluetooth search only from Scan "
          "for Remotes)");
}

void PadSession::start(MainLoop& l) {
  // From here on the loop checks in the other methods let this loop through. startRemotes does not
  // set it, so the remotes are not polled until this has run.
  loop = &l;
  // The input test plays on its own virtual pads alone: a pad of the
  // machine's would take a seat ahead of them.
  if (l.inputTest()) pads.virtualOnly = true;
  pads.configure(l.s.settings);
  pads.join = l.join;
  pads.reloadsOf = reloadsOf(l);
  // Comes last, so the settings, the join callback, the reload counts and the virtual-only choice
  // are in place when the pads start.
  pads.start();
}

void PadSession::refresh(MainLoop& l) {
  if (loop != &l) return;
  // Asked anew on each pass, since a session can go online or offline while the devices stay
  // started.
  const bool offline = !l.online();
  pads.pauseOnDisconnect = offline;
  wiimotes.pauseOnDisconnect = offline;
  const std::array<std::int32_t, 2> seats = watchedSeats(l);
  // Two entries are written here and in the remotes' list; entries beyond the second keep what
  // they had.
  std::copy(seats.begin(), seats.end(), pads.seatPlayer.begin());
  std::copy(seats.begin(), seats.end(), wiimotes.seatPlayer.begin());
  const bool inGame = l.w.screenState == kGameScreen && !l.attractDemo;
  // The runtime is tested before its weapons flag is read, as there may be none yet. An open pause
  // menu and the attract demo both turn the stepping off.
  pads.weaponSwitch = inGame && l.game.runtime && l.game.runtime->weaponsOn && !l.pause.open;
  pads.refresh();
  wiimotes.Refresh();
  wiimotes.CaptureCalibration();
  wiimotes.CaptureBinding();
  // A failed save leaves the file as it was (it is replaced whole) and says so.
  const std::string file = l.s.settingsFolder + "wiimotes.ini";
  // exchange clears the flag before the save is tried, so a failed save is logged once and not
  // repeated on each pass; the next change sets off a new try.
  if (std::exchange(wiimotes.bindingsChanged, false))
    SDL_Log("%s", wiimotes.Save(file) ? "wiimotes: button bindings saved"
                                      : "wiimotes: could not save Wii Remote button bindings");
  if (std::exchange(wiimotes.calibrationChanged, false))
    SDL_Log("%s", wiimotes.Save(file) ? "wiimotes: calibration saved"
                                      : "wiimotes: could not save calibration to wiimotes.ini");
  // Outside the game the remotes' guns let go; their new presses stay for
  // the menu keys, which clear them.
  if (!inGame)
    for (int k = 0; k < 4; ++k) wiimotes.ReleaseHeld(l.guns, k);
}

void PadSession::apply(MainLoop& l) {
  if (loop != &l) return;
  const util::Area area = game::gunPictureArea(l.s.settings.aspect, l.windowWidth, l.windowHeight);
  // Set again on each pass: the window or the aspect may have changed, and the firing range leaves
  // this area empty.
  pads.area = {area.x, area.y, area.w, area.h};
  // The runtime is used without a test, here and in applyRemotes, so both may be called only while
  // a game's runtime exists.
  pads.apply(*l.game.runtime, l.guns.data(), l.pause, l.pauseInput, l.windowWidth, l.windowHeight);
  for (int seat = 0; seat < 4; ++seat) {
    // Only the sign counts: a pending 3 moves one weapon on, as 1 does. The value is a reference,
    // so the zero at the end of the round uses the step up and it does not fire again next pass.
    std::int32_t& steps = pads.weaponStep[static_cast<std::size_t>(seat)];
    if (steps > 0) l.screen.weapon(l, seat, 1, 2);  // the next weapon
    if (steps < 0) l.screen.weapon(l, seat, -1, 1);  // the previous one
    steps = 0;
  }
}

void PadSession::applyRemotes(MainLoop& l) {
  if (loop != &l) return;
  wiimotes.Apply(*l.game.runtime, l.guns, l.pause, l.pauseInput, l.windowWidth, l.windowHeight);
}

void PadSession::idleRemotes(MainLoop& l) {
  if (loop != &l) return;
  wiimotes.Idle(l.guns);
}

void PadSession::aim(MainLoop& l) {
  if (loop != &l) return;
  // No aim while the game is paused or a gun is calibrated; the first step
  // after that moves nothing, so the wait is not made up at once.
  if (l.paused || l.lightGuns.calibrating >= 0 || wiimotes.calibrationSlot() >= 0) {
    lastAim = 0;
    return;
  }
  const std::uint64_t now = l.clock.now();
  // The clock counts nanoseconds, so a gap of 20,000,000 gives 0.02 s. If the clock went back the
  // step is 0, where the unsigned difference would be huge. The input test takes 1/60 s however
  // long the pass really took, which keeps its motion repeatable.
  const float dt = l.inputTest()                  ? kFixedStep
                   : lastAim == 0 || now < lastAim ? 0.0f
                                                   : static_cast<float>(static_cast<double>(now - lastAim) / 1e9);
  lastAim = now;
  pads.aim(l.guns.data(), l.windowWidth, l.windowHeight, dt);
}

bool PadSession::cursorEvent(const SDL_Event& e, float menuWidth) {
  // The settings come from the recorded loop, so before start the event is left for others.
  if (!loop) return false;
  // The cursor's choices in the settings the menus edit, over a paused game
  // too.
  const game::LaunchConfig& c = startSettings(*loop);
  const game::MenuCursorConfig config{c.touchcursor != 0, c.gyrocursor, c.touchcursorsens,
                                      c.gyrocursorsens};
  // insert reports true just the first time an id is seen, so the sensor is switched on once per
  // pad; a pad without a gyro is remembered too and not asked again. SDL gives a reconnected pad a
  // new id, which is then tried afresh. gdevice.which may be read for the whole range, as SDL's
  // gamepad events keep the id in the same place.
  if (config.gyro >= 1 && gamepadEvent(e) && cursorGyros.insert(e.gdevice.which).second) {
    SDL_Gamepad* pad = SDL_GetGamepadFromID(e.gdevice.which);
    if (pad && SDL_GamepadHasSensor(pad, SDL_SENSOR_GYRO))
      SDL_SetGamepadSensorEnabled(pad, SDL_SENSOR_GYRO, true);
  }
  return cursor.event(e, config, menuWidth);
}

int PadSession::cursorStyle() {
  // A pad the session does not hold has no prompt style of its own here, so the style is asked for
  // by its id.
  const game::Pads::Pad* pad = pads.find(cursor.lastPad);
  return pad ? pad->prompt : game::padStyleOf(cursor.lastPad);
}

std::string PadSession::seatPad(int seat) const {
  const bool connected = pads.padFor(seat) != nullptr;
  // The mask keeps the index within four seats: seat 5 would read entry 1.
  const int set = connected ? pads.styleOf(seat) : pads.settings[static_cast<std::size_t>(seat & 3)].style;
  // Held inside the table of names before it is used as an index: a style of -1 shows the first
  // name, one past the end the last.
  const int style = std::clamp(set, 0, static_cast<int>(game::kPadStyleNames.size()) - 1);
  return (connected ? pads.padName(seat) : std::string("none connected yet")) + " (style " +
         game::kPadStyleNames[static_cast<std::size_t>(style)] + ")";
}

RemoteMenuState PadSession::remoteButtons(const MainLoop& l) {
  RemoteMenuState state;
  // True from a calibration at the start, or from one of the four remotes' four actions being
  // bound in the loop below; once true it stays true for this call.
  state.capturing = wiimotes.calibrationSlot() >= 0;
  // In the menus a remote that points at the screen moves the menu pointer.
  remotePoint = {0.5f, 0.5f};
  // Elsewhere than in this loop's menus the point stays in the middle set above, so an old
  // position is not carried over from an earlier pass.
  if (loop == &l && l.w.screenState == kMenuScreen)
    wiimotes.MenuPointer(remotePoint[0], remotePoint[1], &state.pointing);
  // Kept in the session because the menus' remotePointer hook reads it, with remotePoint, outside
  // this call.
  pointing = state.pointing;
  for (int k = 0; k < 4; ++k) {
    const game::wii::Remote& remote = wiimotes.remotes[static_cast<std::size_t>(k)];
    const game::wii::Profile& profile = wiimotes.settings.profiles[static_cast<std::size_t>(k)];
    RemoteButtons& buttons = state.remotes[static_cast<std::size_t>(k)];
    buttons.connected = remote.connected;
    buttons.active = remote.known;
    buttons.held = remote.buttons;
    buttons.pressed = remote.pressed;
    buttons.pauseBinding = profile.buttons[kRemotePause];
    for (int action = 0; action < 4; ++action)
      state.capturing = state.capturing || wiimotes.BindingActive(k, action);
  }
  return state;
}

void installPads(PadSession& p, LoopHooks& hooks) {
  hooks.remotesStart = [&p](MainLoop& l) { p.startRemotes(l); };
  hooks.padsStart = [&p](MainLoop& l) { p.start(l); };
  hooks.padsRefresh = [&p](MainLoop& l) { p.refresh(l); };
  hooks.applyDevices = [&p](MainLoop& l) { p.apply(l); };
  hooks.applyRemotes = [&p](MainLoop& l) { p.applyRemotes(l); };
  hooks.idleRemotes = [&p](MainLoop& l) { p.idleRemotes(l); };
  hooks.aimPads = [&p](MainLoop& l) { p.aim(l); };
  hooks.remotes = [&p](MainLoop& l) { return p.remoteButtons(l); };
  // The presses outlive the pass that read them until this is called, so whoever turns them into
  // menu keys must call it afterwards.
  hooks.clearRemoteEdges = [&p] { p.wiimotes.ClearEdges(); };

  GameHooks& game = hooks.game;
  game.padEvent = [&p](const SDL_Event& e) { return p.pads.event(e); };
  game.padMenuKey = [&p](const SDL_Event& e, SDL_Event& key) { return p.pads.menuKey(e, key); };
  game.padFireHeld = [&p] { return p.pads.skipHeld(); };
  game.padNotice = [&p] { return p.pads.notice(); };
  game.wiimoteCalibrating = [&p] { return p.wiimotes.calibrationSlot() >= 0; };
  game.cancelWiimoteCalibration = [&p] { p.wiimotes.CancelCalibration(); };
  game.wiimoteFireHeld = [&p] {
    // One held trigger among the four remotes is enough.
    for (int k = 0; k < 4; ++k)
      if (p.wiimotes.fireHeld(k)) return true;
    return false;
  };
  game.wiimoteTarget = [&p](float& x, float& y, std::vector<std::string>& lines) {
    // With no calibration target the hook answers false and leaves the caller's lines untouched.
    if (!p.wiimotes.CalibrationTarget(x, y)) return false;
    lines = p.wiimotes.CalibrationLines();
    return true;
  };

  GameStartHooks& start = hooks.start;
  start.padsConfigure = [&p](const game::LaunchConfig& c) { p.pads.configure(c); };
  start.padsReset = [&p](game::GunState* seats, int w, int h) { p.pads.reset(seats, w, h); };
  start.padOfSeat = [&p](int seat) { return p.seatPad(seat); };
}

void installMenuPads(PadSession& p, MenuHooks& menu, RangeHooks& range) {
  menu.padEvent = [&p](const SDL_Event& e) { return p.pads.event(e); };
  menu.padMenuKey = [&p](const SDL_Event& e, SDL_Event& out) { return p.pads.menuKey(e, out); };
  menu.padPlayer = [&p](SDL_JoystickID id) { return p.pads.playerOf(id); };
  menu.padStyle = [&p](SDL_JoystickID id) {
    const game::Pads::Pad* pad = p.pads.find(id);
    return pad ? pad->prompt : game::padStyleOf(id);
  };
  menu.cursorEvent = [&p, &menu](const SDL_Event& e) {
    // The view is asked for on each event, so a hook set or a width changed after the install
    // counts; until there is one, MenuView's default width serves.
    const int width = menu.view ? menu.view().menuWidth : MenuView{}.menuWidth;
    return p.cursorEvent(e, static_cast<float>(width));
  };
  menu.cursorTake = [&p](float& dx, float& dy, bool& click) { p.cursor.take(dx, dy, click); };
  menu.cursorStyle = [&p] { return p.cursorStyle(); };
  // The coordinates are written even when the answer is false; they are then the middle of the
  // window.
  menu.remotePointer = [&p](float& x, float& y) {
    x = p.remotePoint[0];
    y = p.remotePoint[1];
    return p.pointing >= 0;
  };

  // The firing range aims on the whole window.
  range.aim = [&p](std::array<game::GunState, 4>& guns, int w, int h, double dt) {
    p.pads.area = {};
    p.pads.aim(guns.data(), w, h, static_cast<float>(dt));
  };
  range.apply = [&p](std::array<game::GunState, 4>& guns, int w, int h) {
    p.pads.rangeApply(guns.data(), w, h);
  };
  range.hasPad = [&p](int seat) { return p.pads.padFor(seat) != nullptr; };
  // The hook takes the strengths before the time and the pads take the time first. Mixing them up
  // would still compile, since int and float convert to each other.
  range.rumble = [&p](int seat, float low, float high, int ms) { p.pads.rumble(seat, ms, low, high); };
}

}  // namespace vesk
