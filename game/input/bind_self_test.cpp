/*
 * Checks key and pad bindings in one run that is driven by frame numbers. At frame 1172 the checks
 * that need no game input run together: defaults, the launcher.ini text, captures, button names,
 * prompts and the menu cursor. After that, before feeds input for a frame and after compares what
 * came of it, and the steps build on the bindings that earlier ones left. Both work on the live
 * settings in ctx and share the Record with the virtual pad; frames 1185 and 1198 put the keys and
 * the pad back.
 */
#include "game/input/bind_self_test.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "game/input/bind_capture.h"
#include "game/input/binds.h"
#include "game/input/menu_cursor.h"
#include "game/input/pad_style.h"
#include "game/input/pads.h"
#include "game/input/pause.h"
#include "game/input/prompt_icons.h"
#include "game/input/virtual_pad.h"
#include "game/settings/launch_config.h"
#include "util/printf_text.h"

namespace vesk::game {
namespace {

using util::printfText;

// Indices into KeyBinds::keys. They must match the order of the key actions, or a step rebinds
// another action than its label says. The directions 0 and 2 appear below as plain numbers.
enum KeyAction { kAimRight = 3, kFire = 4, kReload = 5, kStart = 6, kPause = 7 };
// Indices into PadBinds::masks; Start, action 2, is written as a plain number below.
enum PadAction { kPadFire = 0, kPadReload = 1, kPadPause = 3 };
// Bit positions in a pad mask: an action bound to West and R2 holds 1 << 2 | 1 << 7 = 132.
enum PadInput {
  kSouthIn = 0,
  kEastIn = 1,
  kWestIn = 2,
  kR2In = 7,
  kStartIn = 10,
  kMiscIn = 12,
  kPaddle2In = 14
};

// Scancodes of the keys the script presses.
constexpr SDL_Scancode kG = SDL_SCANCODE_G, kK = SDL_SCANCODE_K, kL = SDL_SCANCODE_L,
                       kO = SDL_SCANCODE_O, kP = SDL_SCANCODE_P, kU = SDL_SCANCODE_U,
                       kTwo = SDL_SCANCODE_2, kNine = SDL_SCANCODE_9, kSpace = SDL_SCANCODE_SPACE;

const VPad::Model kBindPad{"Test Xbox pad (bindings)", 0x045E, 0x0B12, false, false};

// The pad models whose prompts the test checks: the style each must get
// (-1: any of the Xbox family) and two inputs' names in it.
struct Family {
  std::uint16_t vendor, product;
  const char* name;
  int style;
  // Numbered like PadInput, so 10 is Start and 11 is Back on an Xbox 360 pad.
  int input1;
  const char* name1;
  int input2;
  const char* name2;
};
// The generic pad in the last row stands for a model without a style of its own, which has to end
// up with Xbox names.
constexpr Family kFam[] = {
    {0x045E, 0x028E, "Xbox 360 Controller", 2, 10, "Start", 11, "Back"},
    {0x045E, 0x0B12, "Xbox Series X Controller", 45, 10, "Menu", 11, "View"},
    {0x045E, 0x02EA, "Xbox One Controller", 3, 10, "Menu", 12, "Share"},
    {0x045E, 0x0B00, "Xbox Elite Wireless Controller Series 2", 32, 13, "P1", 0, "A"},
    {0x054C, 0x0268, "PLAYSTATION(R)3 Controller", 4, 11, "Select", 0, "Cross"},
    {0x054C, 0x09CC, "DualShock 4", 5, 11, "Share", 10, "Options"},
    {0x054C, 0x0CE6, "DualSense Wireless Controller", 6, 11, "Create", 1, "Circle"},
    {0x054C, 0x0DF2, "DualSense Edge Wireless Controller", 33, 16, "Fn L", 4, "L1"},
    {0x057E, 0x2009, "Nintendo Switch Pro Controller", 7, 0, "B", 1, "A"},
    {0x057E, 0x2008, "Nintendo Switch Joy-Con (L/R)", 10, 0, "B", 13, "SR (R)"},
    {0x057E, 0x2006, "Nintendo Switch Joy-Con (L)", 8, 4, "SL", 0, "Left"},
    {0x057E, 0x2007, "Nintendo Switch Joy-Con (R)", 9, 5, "SR", 0, "A"},
    {0x057E, 0x2069, "Nintendo Switch 2 Pro Controller", 34, 12, "C", 0, "B"},
    {0x057E, 0x2066, "Joy-Con 2 (R)", 36, 4, "SL", 1, "X"},
    {0x057E, 0x0337, "Nintendo GameCube Controller Adapter", 37, 0, "A", 5, "Z"},
    {0x057E, 0x2019, "Nintendo N64 Controller", 38, 6, "Z", 0, "A"},
    {0x057E, 0x2017, "Nintendo SNES Controller", 39, 11, "Select", 0, "B"},
    {0x057E, 0x0330, "Nintendo Wii U Pro Controller", 40, 0, "B", 6, "ZL"},
    {0x057E, 0x0306, "Nintendo Wii Remote", 41, 2, "1", 3, "2"},
    {0x28DE, 0x1102, "Steam Controller", 42, 13, "R Grip", 0, "A"},
    {0x28DE, 0x1205, "Steam Deck", 43, 14, "L4", 10, "Menu"},
    {0x1234, 0x5678, "Generic USB Gamepad", -1, 0, "A", 4, "LB"},
};

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}
// rfind from position 0 can match at the very start only, so the rest of the text is not searched.
bool startsWith(const std::string& text, std::string_view part) { return text.rfind(part, 0) == 0; }

// The zeroed event leaves repeat false; BindCapture::event would swallow the key otherwise.
SDL_Event keyDown(SDL_Scancode code) {
  SDL_Event e{};
  e.type = SDL_EVENT_KEY_DOWN;
  e.key.scancode = code;
  e.key.down = true;
  return e;
}
SDL_Event padButton(int button) {
  SDL_Event e{};
  e.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
  e.gbutton.button = Uint8(button);
  e.gbutton.down = true;
  return e;
}
SDL_Event padAxis(int axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
  e.gaxis.axis = Uint8(axis);
  e.gaxis.value = value;
  return e;
}
SDL_Event touchpad(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.gtouchpad.x = x;
  e.gtouchpad.y = y;
  e.gtouchpad.pressure = type == SDL_EVENT_GAMEPAD_TOUCHPAD_UP ? 0.0f : 1.0f;
  return e;
}
SDL_Event gyro(float yaw, std::uint64_t ms) {
  SDL_Event e{};
  e.type = SDL_EVENT_GAMEPAD_SENSOR_UPDATE;
  e.gsensor.sensor = SDL_SENSOR_GYRO;
  e.gsensor.data[1] = yaw;
  // SDL counts sensor timestamps in nanoseconds, so 10 ms become 10,000,000.
  e.gsensor.sensor_timestamp = ms * 1'000'000;
  return e;
}

using Keys = std::array<KeyBinds, 4>;
Keys allDefaultKeys() { return {defaultKeys(0), defaultKeys(1), defaultKeys(2), defaultKeys(3)}; }

// Player 2's pad settings with an aim style, applied.
void resetPad2(BindTest::Ctx& ctx, int style) { resetPadBlock(ctx.config, ctx.pads, 1, style); }

void defaultsChecks(BindTest::Ctx& ctx) {
  const Keys def = allDefaultKeys();
  auto slot = [&](int p, int a) { return def[std::size_t(p)].keys[std::size_t(a)]; };
  using Pair = std::array<std::int32_t, 2>;
  // P1 Fire is expected to be empty, and captureChecks builds on that: the first key captured for
  // it lands in slot 0.
  ctx.check(slot(0, kStart)[0] == SDL_SCANCODE_1 && slot(0, kPause)[0] == SDL_SCANCODE_P &&
                slot(0, kFire) == Pair{0, 0} &&
                slot(1, kFire) == Pair{SDL_SCANCODE_SPACE, SDL_SCANCODE_RCTRL} &&
                slot(1, kReload) == Pair{SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RETURN} &&
                slot(1, 2)[0] == SDL_SCANCODE_LEFT && slot(1, kStart)[0] == SDL_SCANCODE_2 &&
                slot(2, 0)[0] == SDL_SCANCODE_W && slot(2, kFire)[0] == SDL_SCANCODE_F &&
                slot(2, kStart)[0] == SDL_SCANCODE_3 &&
                slot(3, 0) == Pair{SDL_SCANCODE_I, SDL_SCANCODE_KP_8},
            "bindings: the default keys are the old fixed ones (P1 1 / P, P2 arrows Space R-Ctrl "
            "R-Shift Enter 2, "
            "P3 WASD F R 3, P4 IJKL keypad H Y 4)");

  // A run started with bindings of its own fails here. The frame script relies on the defaults
  // too, for instance on Space being player 2's Fire until 1174 changes it.
  bool fresh = ctx.config.keyBinds == def;
  for (const PadBinds& b : ctx.config.padBinds) fresh = fresh && !b.custom;
  ctx.check(fresh, "bindings: a launcher.ini without them = the defaults (this run's settings)");

  const std::array<PadBinds, 4> plain{};
  const std::string none = bindsIni(def.data(), plain.data());
  ctx.check(none.empty(),
            "bindings: launcher.ini gets no binding lines for the defaults (\"" + none + "\")");

  Keys keys = def;
  std::array<PadBinds, 4> pads{};
  // Three kinds of change: a whole row replaced, one slot alone, and a row emptied, which has to
  // come back empty and not as the default.
  keys[1].keys[kFire] = {SDL_SCANCODE_G, 0};
  keys[2].keys[kPause][0] = SDL_SCANCODE_TAB;
  keys[3].keys[kReload] = {0, 0};
  pads[0].custom = true;
  pads[0].masks[kPadFire] = 1u << kR2In | 1u << kPaddle2In;
  pads[0].masks[kPadPause] = 1u << kMiscIn;
  // The added newline closes the last line, since the loop below takes only text that ends in one.
  // A blank line has no '=' and is passed over.
  const std::string text = bindsIni(keys.data(), pads.data()) + "\n";
  // Reading starts from the defaults, so a change that was not written shows up as a difference.
  Keys readKeys = def;
  std::array<PadBinds, 4> readPads{};
  int read = 0;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string_view line(text.data() + at, end - at);
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos &&
        bindsIniLine(line.substr(0, eq), line.substr(eq + 1), readKeys.data(), readPads.data()))
      ++read;
  }
  const bool same = readKeys == keys && readPads == pads;
  // Three key rows were changed, which leaves seven of the ten lines for the custom pad, as many
  // as there are pad actions (0 to 6).
  ctx.check(same && read == 10,
            printfText("bindings: launcher.ini round trip (%d lines read back, the same: %s)", read,
                       same ? "yes" : "no"));

  Keys esc = def;
  std::array<PadBinds, 4> escPads{};
  bindsIniLine("key1.fire", "41,9", esc.data(), escPads.data());
  // 41 is Escape and 9 is F. The refused key leaves no gap: F moves up to slot 0 and slot 1 stays
  // 0.
  ctx.check(esc[0].keys[kFire] == Pair{SDL_SCANCODE_F, 0},
            "bindings: launcher.ini: a fixed key (Esc) is not read");
}

void captureChecks(BindTest::Ctx& ctx) {
  Keys keys = allDefaultKeys();
  const Keys def = keys;
  std::array<PadBinds, 4> pads{};
  const PadBinds padDefaults = ctx.pads.defaultBinds(1);
  BindCapture cap;
  // While the capture is idle, player is -1 and cannot serve as an index, so pads[0] stands in;
  // event returns before it touches the target then.
  auto give = [&](const SDL_Event& e, std::uint64_t now, int style = 0) {
    return cap.event(e, keys, pads[std::size_t(cap.player < 0 ? 0 : cap.player)], padDefaults,
                     style, now);
  };
  auto ended = [&] { return cap.player < 0; };
  auto p1Fire = [&] { return keys[0].keys[kFire]; };

  // The times are made-up milliseconds handed in by the test, so no step has to wait. Each start
  // sets a fresh deadline 5000 ms later.
  cap.start(0, kFire, false, 1000);
  give(keyDown(kG), 1500);
  ctx.check(ended() && (p1Fire()[0] == kG || p1Fire()[1] == kG) && cap.changes == 1,
            "capture: G pressed = P1 Fire (" + cap.message + ")");
  cap.start(0, kFire, false, 2000);
  // G was the only key of P1 Fire, so taking it off copies the empty slot 1 down and leaves both
  // slots at 0.
  give(keyDown(kG), 2100);
  ctx.check(p1Fire()[0] == 0, "capture: G again = taken off (" + cap.message + ")");
  cap.start(1, kFire, false, 3000);
  const bool taken = give(keyDown(SDL_SCANCODE_ESCAPE), 3100);
  ctx.check(taken && ended() && keys[1] == def[1] && cap.message == "Cancelled",
            "capture: Esc cancels, nothing changed");
  cap.start(1, kFire, false, 4000);
  // Started at 4000, the capture ends at 9000. At 8999 one millisecond is left, which secondsLeft
  // rounds up to 1; the tick at 9000 is the first that is no longer below the deadline.
  const bool early = cap.tick(8999);
  ctx.check(!early && !ended() && cap.secondsLeft(8999) == 1, "capture: waiting 4.999 s, 1 s left");
  const bool late = cap.tick(9000);
  ctx.check(late && ended() && keys[1] == def[1] && startsWith(cap.message, "Timed out"),
            "capture: 5 s without a key = timed out (" + cap.message + ")");
  cap.start(1, kFire, false, 10000);
  give(keyDown(SDL_SCANCODE_F11), 10100);
  ctx.check(ended() && keys[1] == def[1], "capture: F11 is fixed (" + cap.message + ")");
  // Space is already player 2's Fire in these keys. The capture still binds it and just warns, so
  // the slot and the message are both checked.
  cap.start(0, kFire, false, 11000);
  give(keyDown(kSpace), 11100);
  ctx.check((p1Fire()[0] == kSpace || p1Fire()[1] == kSpace) &&
                contains(cap.message, "also P2 Fire") &&
                keyClash(keys, 0, kFire, kSpace) == "P2 Fire",
            "capture: Space for P1 Fire = used twice, named (" + cap.message + ")");
  // Space sits in slot 0 from the step before, so J goes to slot 1 and X then replaces J.
  cap.start(0, kFire, false, 12000);
  give(keyDown(SDL_SCANCODE_J), 12100);
  cap.start(0, kFire, false, 13000);
  give(keyDown(SDL_SCANCODE_X), 13100);
  ctx.check(p1Fire() == std::array<std::int32_t, 2>{kSpace, SDL_SCANCODE_X},
            "capture: two keys at most (a third replaces the second): " + keyList(keys[0], kFire));
  cap.start(0, kFire, false, 14000);
  SDL_Event click{};
  click.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
  give(click, 14100);
  ctx.check(ended() && cap.message == "Cancelled", "capture: a mouse click cancels");

  cap.start(1, kPadFire, true, 15000);
  // A key during a pad capture is reported as used but has to leave the capture open, so that the
  // West button after it can still make the edit.
  const bool keyTaken = give(keyDown(kG), 15050, 3);
  const bool waited = !ended();
  give(padButton(SDL_GAMEPAD_BUTTON_WEST), 15100, 3);
  // A reference, so the steps further down see the edits made after this point.
  const PadBinds& p2 = pads[1];
  // The first edit copies the defaults: Fire goes from 161 to 165 with bit 2 added. Reload keeps
  // its 86, which holds bit 2 as well, hence the "also Reload" in the message.
  ctx.check(keyTaken && waited && p2.custom &&
                p2.masks[kPadFire] == (padDefaults.masks[kPadFire] | 1u << kWestIn) &&
                p2.masks[kPadReload] == padDefaults.masks[kPadReload] &&
                contains(cap.message, "also Reload"),
            printfText("capture: pad West (X) for Fire: added to the style's R2 R1 A (%s), also "
                       "Reload named (%s), "
                       "a key ignored meanwhile",
                       padList(p2.masks[kPadFire], 3).c_str(), cap.message.c_str()));
  cap.start(1, kPadFire, true, 16000);
  // 30000 is above the pull threshold of 16000. Fire still has bit 7 from the copied defaults, so
  // the pull removes it: 165 - 128 = 37.
  give(padAxis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 30000), 16100, 6);
  ctx.check(!(p2.masks[kPadFire] & 1u << kR2In) && startsWith(cap.message, "R2 taken off"),
            "capture: R2 pulled = taken off Fire (" + cap.message + ")");
  // Copied by value, because p2 would follow a wrong edit and the comparison would then prove
  // nothing.
  const std::uint32_t fire = p2.masks[kPadFire];
  cap.start(1, kPadFire, true, 17000);
  give(padButton(SDL_GAMEPAD_BUTTON_TOUCHPAD), 17100, 6);
  ctx.check(ended() && p2.masks[kPadFire] == fire,
            "capture: the touchpad's click is not bound (" + cap.message + ")");
}

void padNameChecks(BindTest::Ctx& ctx) {
  const PadBinds d = ctx.pads.defaultBinds(1);
  // The masks taken apart: 161 = 128 + 32 + 1 is inputs 7, 5 and 0; 86 = 64 + 16 + 4 + 2 is inputs
  // 6, 4, 2 and 1; 2048 is input 11 alone.
  ctx.check(
      d.masks[kPadFire] == 161 && d.masks[kPadReload] == 86 && d.masks[2] == 1u << kStartIn &&
          d.masks[kPadPause] == 2048,
      printfText("pad defaults (Classic): Fire %s, Reload %s, Start %s, Pause %s",
                 padList(d.masks[kPadFire], 6).c_str(), padList(d.masks[kPadReload], 6).c_str(),
                 padList(d.masks[2], 6).c_str(), padList(d.masks[kPadPause], 6).c_str()));
  ctx.check(std::string_view(padInputName(kSouthIn, 6)) == "Cross" &&
                std::string_view(padInputName(kSouthIn, 3)) == "A" &&
                std::string_view(padInputName(kSouthIn, 7)) == "B" &&
                std::string_view(padInputName(kR2In, 7)) == "ZR",
            "pad button names by the pad's type (Cross / A / B, ZR)");
}

void modelChecks(BindTest::Ctx& ctx) {
  for (const Family& f : kFam) {
    VPad pad;
    // -2 stays when the attach fails. No row accepts it: a fixed style differs from it, and the
    // generic row asks for a style of at least 0.
    int style = -2, type = -1;
    if (pad.attach({f.name, f.vendor, f.product, false, false})) {
      style = padStyleOf(pad.id);
      type = int(SDL_GetGamepadTypeForID(pad.id));
    }
    // The style and the SDL type are looked up by the id of a connected pad, so both are read
    // before this. Detaching here also keeps the models from being plugged in side by side.
    pad.detach();
    const std::string n1 = padInputName(f.input1, style), n2 = padInputName(f.input2, style);
    // A table style of -1 accepts any known style of prompt family 0, the Xbox one.
    const bool styled = f.style >= 0 ? style == f.style : style >= 0 && promptFamily(style) == 0;
    ctx.check(styled && n1 == f.name1 && n2 == f.name2,
              printfText("prompts: %s (%04X:%04X, SDL type %d) -> %s: %s, %s", f.name, f.vendor,
                         f.product, type, padStyleName(style), n1.c_str(), n2.c_str()));
  }
}

void promptChecks(BindTest::Ctx& ctx) {
  const char* steam = "Steam Virtual Gamepad";
  // Both calls pass the same ids and name and differ in the SDL type alone, so the check shows
  // that the type decides for such a pad.
  ctx.check(padStyleFrom(SDL_GAMEPAD_TYPE_PS5, 0x28DE, 0x11FF, steam) == 6 &&
                promptFamily(padStyleFrom(SDL_GAMEPAD_TYPE_XBOX360, 0x28DE, 0x11FF, steam)) == 0,
            "prompts: a Steam Input pad shows the pad underneath (PS5 -> PlayStation, else Xbox)");
  // padIcon takes the pack first (0 Plume, 1 Tolva), then the style and the input. An empty path
  // means that the pack has no picture, as for the N64 style 38 in pack 1.
  ctx.check(promptChoiceStyle(0) == 0 && promptChoiceStyle(4) == 6 && promptChoiceStyle(12) == 43 &&
                promptChoiceStyle(1) == 45 && promptChoiceStyle(14) < 0 &&
                padIcon(0, 45, kSouthIn) == "plume/xboxseries/XboxSeriesX_A" &&
                padIcon(0, 3, kSouthIn) == "plume/xboxone/XboxOne_A" &&
                padIcon(0, 5, 11) == "plume/ps4/PS4_Share" && padIcon(0, 37, kSouthIn).empty() &&
                keyIcon(0, "Esc") == "plume/keyboard/Esc_Key_Dark" &&
                padIcon(1, 37, kSouthIn) == "tolva/gamecube/gamecube_button_a" &&
                padIcon(1, 38, kSouthIn).empty(),
            "prompts: Button Icons Auto / Xbox Series / PS5 / Steam Deck / Keyboard, the icons by "
            "model (Plume PS4 "
            "Share, Esc; GameCube: Tolva A; N64 none)");
  auto name = [](int input, int style) { return std::string_view(padInputName(input, style)); };
  // Neither pack pictures a VR controller: its prompts are drawn caps.
  bool drawnCaps = true;
  // 46 to 51 are the VR styles tried here. packFor has to answer 2, the drawn caps, whichever of
  // the two packs was asked for.
  for (int style = 46; style <= 51; ++style) {
    drawnCaps = drawnCaps && packFor(0, style) == 2 && packFor(1, style) == 2;
    for (int input = 0; input < kPadInputs; ++input)
      drawnCaps = drawnCaps && padIcon(0, style, input).empty() && padIcon(1, style, input).empty();
  }
  // An empty profile falls back to 46, the Touch names. In the controls lines a pair such as
  // Enter/A gives way to one button name as a whole, also when the key's name is translated, while
  // Up/Down has no button and stays.
  ctx.check(drawnCaps && vrStyleOfProfile("/interaction_profiles/oculus/touch_controller") == 46 &&
                vrStyleOfProfile("/interaction_profiles/valve/index_controller") == 47 &&
                vrStyleOfProfile("/interaction_profiles/htc/vive_controller") == 48 &&
                vrStyleOfProfile("") == 46 && isVrStyle(51) && !isVrStyle(45) &&
                promptFamily(47) == 5 && name(kSouthIn, 46) == "Trigger" &&
                name(kEastIn, 46) == "B" && name(kStartIn, 46) == "Menu" &&
                name(kEastIn, 48) == "Menu" && name(4, 47) == "Grip" &&
                vrPromptLine("Enter/A Choose    Esc/B Back", 46) == "Trigger Choose    B Back" &&
                vrPromptLine("Namen tippen    Rücktaste/B Löschen    Enter Fertig", 48) ==
                    "Namen tippen    Menu Löschen    Trackpad Fertig" &&
                vrPromptLine("Enter/A 決定", 47) == "Trigger 決定" &&
                vrPromptLine("Up/Down Pick", 46) == "Up/Down Pick",
            "prompts: VR controllers (Touch / Index / Vive from the OpenXR profile): their "
            "buttons' names, drawn "
            "caps, the controls lines in any language");
}

void pointerCheck(BindTest::Ctx& ctx) {
  const MenuCursorConfig on{true, 1, 100, 100};
  constexpr float kScale = 640;
  MenuCursor cursor;
  bool allTaken = cursor.event(touchpad(SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN, 0.3f, 0.5f), on, kScale);
  // The event call stands before "&& allTaken", so each motion is delivered even if an earlier one
  // was not taken.
  for (float x : {0.32f, 0.34f, 0.36f, 0.38f, 0.40f})
    allTaken =
        cursor.event(touchpad(SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION, x, 0.5f), on, kScale) && allTaken;
  allTaken = cursor.event(padButton(SDL_GAMEPAD_BUTTON_TOUCHPAD), on, kScale) && allTaken;
  float strokeX = 0, strokeY = 0, loose = 0, held = 0, dy = 0;
  bool click = false, gyroClick = false;
  // The stroke, the loose gyro and the held gyro are measured apart. That needs take to clear what
  // it hands over, or the stroke would still show in the loose reading.
  cursor.take(strokeX, strokeY, click);
  for (std::uint64_t ms : {10, 20, 30, 40}) cursor.event(gyro(-1, ms), on, kScale);
  cursor.take(loose, dy, gyroClick);
  // The gyro moves the cursor while the left trigger is held: four samples like those that had to
  // give 0 must now give more than 5 units. The timestamps run on from 50 ms, which keeps the
  // steps at 10 ms.
  cursor.event(padAxis(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 32767), on, kScale);
  for (std::uint64_t ms : {50, 60, 70, 80}) cursor.event(gyro(-1, ms), on, kScale);
  cursor.take(held, dy, gyroClick);
  // With a default config the cursor is off and has to return false, which leaves the touch to
  // other users of the event.
  MenuCursor off;
  const bool passed = !off.event(touchpad(SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION, 0.5f, 0.5f),
                                 MenuCursorConfig{}, kScale);
  ctx.check(
      allTaken && strokeX > 20 && std::fabs(strokeY) < 1 && click && loose == 0 && held > 5 &&
          passed,
      printfText(
          "pad cursor: touchpad stroke %+.1f units, click %d, gyro not held %+.1f, held %+.1f, Off "
          "passes the touch on %d",
          double(strokeX), int(click), double(loose), double(held), int(passed)));
}

}  // namespace

// Kept from frame to frame, since a button pressed in one frame is let go in a later one and
// savedX is set in before and read in after.
struct BindTest::Record {
  VPad pad;  // the virtual pad of frames 1186 to 1198
  float savedX = 0;
};

BindTest::BindTest() : record_(std::make_unique<Record>()) {}

// Unplugs the pad also when the run ends between the attach at 1186 and the detach at 1198.
BindTest::~BindTest() { record_->pad.detach(); }

// Most cases set up input that after checks under the same frame number; the others just prepare
// the next step or let a button go.
void BindTest::before(int frame, Ctx& ctx) {
  if (frame < kFirstFrame || frame > kLastInput) return;
  if (frame == 1172 || frame == 1190) keepPlayersAlive(ctx.runtime);
  // Down and up come within one frame, so the press has to be caught as an event: a key state read
  // after both calls would already show the key as up.
  auto tap = [&](SDL_Scancode code) {
    ctx.pressKey(code, true);
    ctx.pressKey(code, false);
  };
  // A reference to the live settings, so a key step just writes its slot and presses. Pad steps
  // call configure as well to pass their masks on.
  auto& keys = ctx.config.keyBinds;
  PadBinds& p2 = ctx.config.padBinds[1];
  VPad& pad = record_->pad;
  const GunState centre{float(ctx.w) / 2, float(ctx.h) / 2};
  switch (frame) {
    // The aim is centred one frame ahead of the first counted input, at 1174 for the keys and at
    // 1188 for the pad.
    case 1173:
    case 1187:
      ctx.seats[1].x = centre.x;
      ctx.seats[1].y = centre.y;
      break;
    case 1174:
      // The row is replaced and the old key pressed in the same frame, so the zero counts in after
      // also show that the change holds at once.
      keys[1].keys[kFire] = {kG, 0};
      tap(kSpace);
      break;
    case 1175:
      tap(kG);
      break;
    case 1176:
      keys[0].keys[kFire][0] = kK;
      keys[0].keys[kReload][0] = kL;
      tap(kK);
      break;
    case 1177:
      tap(kL);
      break;
    case 1178:
      keys[0].keys[kAimRight][0] = kO;
      // The seat and savedX both start at the centre, so after can measure the move from a known
      // point. The key stays down until 1179.
      ctx.seats[0].x = record_->savedX = centre.x;
      ctx.pressKey(kO, true);
      break;
    case 1179:
      // Taken again before the release: this frame must add nothing to the place reached at 1178.
      record_->savedX = ctx.seats[0].x;
      ctx.pressKey(kO, false);
      break;
    case 1180:
      keys[1].keys[kStart][0] = kNine;
      tap(kNine);
      break;
    case 1181:
      tap(kTwo);
      break;
    case 1182:
      // The pause steps depend on their order: U opens, U closes at 1183, and P is tried at 1184
      // with the pause closed, so an open pause there would have to come from P.
      keys[0].keys[kPause][0] = kU;
      tap(kU);
      break;
    case 1183:
      tap(kU);
      break;
    case 1184:
      tap(kP);
      break;
    case 1185:
      keys = allDefaultKeys();
      tap(kSpace);
      break;
    case 1186:
      // A failed attach is just logged here; the pad check at 1187 then reports it, since the id
      // has to be nonzero.
      if (!pad.attach(kBindPad)) SDL_Log("bind test: virtual pad: %s", SDL_GetError());
      ctx.config.p2input = 2;
      resetPad2(ctx, Pads::kClassic);
      break;
    case 1188:
      // Starts from the style's buttons and swaps two roles: by default West reloads and South
      // fires, here West fires and South reloads. Each mask is cut down to one button, so R2 has
      // to go quiet at 1189.
      p2 = ctx.pads.defaultBinds(1);
      p2.custom = true;
      p2.masks[kPadFire] = 1u << kWestIn;
      p2.masks[kPadReload] = 1u << kSouthIn;
      // Passes the new masks on before the button goes down in this same frame.
      ctx.pads.configure(ctx.config);
      pad.button(SDL_GAMEPAD_BUTTON_WEST, true);
      break;
    case 1189:
      pad.button(SDL_GAMEPAD_BUTTON_WEST, false);
      pad.axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767);
      break;
    case 1190:
      // -32768 lets the trigger go: a virtual pad's raw axis uses the full signed range, unlike
      // the 0 to 32767 of SDL's gamepad trigger events.
      pad.axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, -32768);
      pad.button(SDL_GAMEPAD_BUTTON_SOUTH, true);
      break;
    case 1191:
      pad.button(SDL_GAMEPAD_BUTTON_SOUTH, false);
      break;
    case 1192:
      // The bit comes from padInputOf, the mapping a capture uses as well. Fire is replaced as a
      // whole, so West no longer fires, while Reload stays on South.
      p2.masks[kPadFire] = 1u << padInputOf(SDL_GAMEPAD_BUTTON_RIGHT_PADDLE1);
      ctx.pads.configure(ctx.config);
      pad.button(SDL_GAMEPAD_BUTTON_RIGHT_PADDLE1, true);
      break;
    case 1193:
      pad.button(SDL_GAMEPAD_BUTTON_RIGHT_PADDLE1, false);
      break;
    case 1194:
      // An empty PadBinds has custom off, which brings the style's own buttons back: R2 fires in
      // this frame and West reloads at 1195.
      p2 = PadBinds{};
      ctx.pads.configure(ctx.config);
      pad.axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767);
      break;
    case 1195:
      pad.axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, -32768);
      pad.button(SDL_GAMEPAD_BUTTON_WEST, true);
      break;
    case 1196:
      pad.button(SDL_GAMEPAD_BUTTON_WEST, false);
      break;
    case 1198:
      // Undoes the setup of 1186, so that later frames find player 2 without the test pad and its
      // bindings.
      pad.detach();
      ctx.config.p2input = 0;
      p2 = PadBinds{};
      resetPad2(ctx, 0);
      break;
    default:
      break;
  }
}

void BindTest::after(int frame, Ctx& ctx) {
  if (frame < kFirstFrame || frame > kLastCheck) return;
  // Expected shots, reloads and starts, each for player 1 and then player 2: 0, 1, 0, 0, 0, 0 is
  // one shot by player 2 and nothing else.
  auto counts = [&](int s1, int s2, int r1, int r2, int st1, int st2, const char* label) {
    ctx.countCheck(s1, s2, r1, r2, st1, st2, label);
  };
  switch (frame) {
    case 1172:
      defaultsChecks(ctx);
      // Works on its own copies of the keys and pads, so its captures leave the settings of the
      // frame script alone.
      captureChecks(ctx);
      padNameChecks(ctx);
      modelChecks(ctx);
      promptChecks(ctx);
      pointerCheck(ctx);
      break;
    case 1174:
      counts(0, 0, 0, 0, 0, 0, "P2 Fire rebound to G: Space does nothing");
      break;
    case 1175:
      counts(0, 1, 0, 0, 0, 0, "P2 Fire = G");
      break;
    case 1176:
      counts(1, 0, 0, 0, 0, 0, "P1 Fire bound to K (the mouse player's keys)");
      break;
    case 1177:
      counts(0, 0, 1, 0, 0, 0, "P1 Reload bound to L");
      break;
    case 1178: {
      // One frame of holding the key moves the aim by a ninetieth of the window's width, for
      // example 1280 / 90 = 14.22 pixels.
      const float moved = ctx.seats[0].x - record_->savedX, want = float(ctx.w) / 90;
      ctx.check(std::fabs(moved - want) < 0.01f,
                printfText("P1 Aim Right bound to O, held: moved %.2f (wanted %.2f)", double(moved),
                           double(want)));
      break;
    }
    case 1179:
      ctx.check(std::fabs(ctx.seats[0].x - record_->savedX) < 0.01f, "P1 Aim Right let go: stays");
      break;
    case 1180:
      counts(0, 0, 0, 0, 0, 1, "P2 Start bound to 9");
      break;
    case 1181:
      counts(0, 0, 0, 0, 0, 0, "P2 Start moved off 2: key 2 does nothing");
      break;
    case 1182:
      ctx.check(ctx.pause.open, "P1 Pause bound to U: the pause");
      break;
    case 1183:
      ctx.check(!ctx.pause.open, "U again: going on");
      break;
    case 1184:
      ctx.check(!ctx.pause.open, "P (the old pause key, rebound) does not pause");
      break;
    case 1185:
      counts(0, 1, 0, 0, 0, 0, "keys reset to the defaults: Space = P2 Fire again");
      break;
    case 1187:
      // The id is compared with 0 first; after a failed attach, two ids of 0 could otherwise pass
      // as a match.
      ctx.check(record_->pad.id != 0 && ctx.pads.padOf(1) == record_->pad.id,
                "a virtual Xbox pad for player 2 (bindings)");
      break;
    case 1188:
      counts(0, 1, 0, 0, 0, 0, "pad rebound: West (X) fires");
      break;
    case 1189:
      // R2 is among the style's Fire buttons, so a count of 0 shows that a custom mask replaces
      // them and is not added to them.
      counts(0, 0, 0, 0, 0, 0, "pad rebound: R2 (not bound any more) does nothing");
      break;
    case 1190:
      counts(0, 0, 0, 1, 0, 0, "pad rebound: South (A) reloads");
      break;
    case 1192:
      counts(0, 1, 0, 0, 0, 0, "pad rebound: a back paddle fires");
      break;
    case 1194:
      counts(0, 1, 0, 0, 0, 0, "Reset Pad: R2 fires again");
      break;
    case 1195:
      counts(0, 0, 0, 1, 0, 0, "Reset Pad: West (X) reloads again");
      break;
    // Frames such as 1186, 1191 and 1193 have nothing to compare, because before just attaches the
    // pad or lets a button go there.
    default:
      break;
  }
}

}  // namespace vesk::game
