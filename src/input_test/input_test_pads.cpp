// The input test's pads in the menus: SDL virtual gamepads drive the remake
// menus, a DualSense plugged in as player 2's pad, then a Switch Pro, then
// the DualSense pulled out. The settings pages are walked by the d-pad, the
// face and the shoulder buttons, values change by the d-pad, and each row
// ends in one check of the screen, the page, the focus and the row's own
// condition. At the end the settings are put back, the pads removed and
// Boss Mode started.
#include <SDL3/SDL.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/frontend/frontend.h"
#include "game/input/pads.h"
#include "game/input/virtual_pad.h"
#include "game/settings/launch_config.h"
#include "src/start/folders.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_pads.h"
#include "src/input_test/input_test_walk.h"
#include "src/loop/main_loop.h"

namespace vesk {


namespace {

// How a row is played, counted in passes of its own. kButton and kKey press on pass 0, release on
// pass 4 and are checked on pass 19; kDownTo taps Down until the wanted focus shows; kSpecial runs
// the numbered script that the row's code picks.
enum Action : int { kButton = 0, kDownTo = 1, kSpecial = 2, kKey = 3 };
// SDL's own gamepad button indices, handed to the virtual pad as they are, so they must agree with
// SDL_GamepadButton.
constexpr int kSouth = 0, kEast = 1, kL1 = 9, kR1 = 10, kUp = 11, kDown = 12, kLeft = 13, kRight = 14;
// kRestore is the step after the last row, so it has to equal the table's 89 rows: a smaller
// number would drop rows, a larger one would index past the array. kMostDowns ends a kDownTo row
// whose focus isn't reached, which then goes to its check.
constexpr int kRowPasses = 20, kMostDowns = 40, kRestore = 89;
// The front end's Boss Mode choice of the Hermit's fight.
constexpr int kHermitChoice = 4;
// SDL's axis index of the right trigger. The walk writes 32767 for pulled and -32768 for released;
// 0 would be a trigger pulled halfway.
constexpr int kRightTrigger = 5;
// The settings pages share the screen number 100, so a row on one of them also gives the page's
// label. The main menu and Options have numbers of their own and need none.
constexpr int kMain = 1, kOptions = 2, kList = 100;

// The meaning of code depends on action: a button index, a key code or a script number; kDownTo
// ignores it. A null page or focus isn't compared, but a kDownTo row must name a focus, since the
// walk compares with it while it runs. secondPad sends a kButton row to pad2; the other actions
// don't use it.
struct PadRow {
  int action, code, screen;
  const char* page;
  const char* focus;
  int check;
  const char* text;
  bool secondPad;
};

// The rows lean on each other: each starts from the page, focus and settings that the row before
// it left, so one can't be moved or removed alone. With fewer rows than the array's 89 the rest
// would be zeroed, with a null text that can't be joined to a check line. Rows that press pad1
// must stand before script 8, which detaches it.
constexpr std::array<PadRow, 89> kPadWalk{{
    {kSpecial, 1, kMain, nullptr, nullptr, 1, "the Remake main menu, a DualSense plugged in: player 2's pad", false},
    {kButton, kDown, kMain, nullptr, nullptr, 2, "DualSense d-pad: the prompts in its names (Cross / Circle / L1 / R1)", false},
    {kDownTo, 0, kMain, nullptr, "Options", 0, "d-pad Down to Options", false},
    {kButton, kSouth, kOptions, nullptr, "Difficulty", 0, "Cross on Options: its Game tab", false},
    {kDownTo, 0, kOptions, nullptr, "Free Play", 0, "d-pad Down to the Game tab's Free Play", false},
    {kButton, kSouth, kOptions, nullptr, "Free Play", 20, "Cross on the Game tab's Free Play: On", false},
    {kButton, kSouth, kOptions, nullptr, "Free Play", 21, "Cross again: Off", false},
    {kButton, kR1, kList, "Video", nullptr, 0, "R1: the Video tab", false},
    {kButton, kR1, kList, "Audio", nullptr, 0, "R1: the Audio tab", false},
    {kDownTo, 0, kList, "Audio", "Sound Effects Volume", 0, "d-pad Down to Sound Effects Volume", false},
    {kButton, kLeft, kList, "Audio", "Sound Effects Volume", 3, "d-pad Left on the volume bar: 100% -> 95% (5 % steps)", false},
    {kButton, kRight, kList, "Audio", "Sound Effects Volume", 4, "d-pad Right: 100%", false},
    {kButton, kRight, kList, "Audio", "Sound Effects Volume", 4, "d-pad Right at 100%: stays 100% (no wrap to 0%)", false},
    {kButton, kR1, kList, "Controls", nullptr, 0, "R1: the Controls tab", false},
    {kDownTo, 0, kList, "Controls", "Shot Flash", 0, "d-pad Down to Shot Flash", false},
    {kButton, kRight, kList, "Controls", "Shot Flash", 5, "d-pad Right on Shot Flash: Off", false},
    {kButton, kLeft, kList, "Controls", "Shot Flash", 6, "d-pad Left: Auto", false},
    {kDownTo, 0, kList, "Controls", "Calibrate Light Guns", 0, "d-pad Down to Calibrate Light Guns", false},
    {kButton, kSouth, kList, "Controls", "Calibrate Light Guns", 18,
     "Cross on Calibrate Light Guns (player 1 a light gun): At Next Start", false},
    {kDownTo, 0, kList, "Controls", "Reset to Defaults", 0, "d-pad Down to Reset to Defaults", false},
    {kButton, kSouth, kList, "Reset to Defaults?", nullptr, 0, "Cross: the question", false},
    {kDownTo, 0, kList, "Reset to Defaults?", "Cancel", 0, "d-pad Down to Cancel", false},
    {kButton, kSouth, kList, "Controls", nullptr, 7, "Cross on Cancel: Controls, nothing reset", false},
    {kDownTo, 0, kList, "Controls", "Reset to Defaults", 0, "d-pad Down to Reset to Defaults (the last row)", false},
    {kButton, kDown, kList, "Controls", "Player 1 Input", 0, "d-pad Down on the last row: the first row, the page at its top", false},
    {kButton, kUp, kList, "Controls", "Reset to Defaults", 0, "d-pad Up on the first row: the last row", false},
    {kSpecial, 11, kList, "Controls", nullptr, 0, "Button Icons: Switch 2, Button Style Plume", false},
    {kDownTo, 0, kList, "Controls", "Button Style", 30,
     "d-pad Down to Button Style: it shows Tolva (no Plume Switch 2 icons), Plume grey", false},
    {kButton, kRight, kList, "Controls", "Button Style", 31, "d-pad Right: Simple", false},
    {kButton, kRight, kList, "Controls", "Button Style", 30, "d-pad Right: Tolva (Plume skipped)", false},
    {kButton, kLeft, kList, "Controls", "Button Style", 31, "d-pad Left: Simple (Plume skipped)", false},
    {kButton, kLeft, kList, "Controls", "Button Style", 30, "d-pad Left: Tolva", false},
    {kButton, kSouth, kList, "Controls", "Tolva", 0, "Cross: its list, the focus on Tolva", false},
    {kButton, kUp, kList, "Controls", "Plume", 0, "d-pad Up in the list: Plume (grey)", false},
    {kButton, kSouth, kList, "Controls", "Button Style", 30, "Cross on the grey Plume: not picked, the list closed, still Tolva", false},
    {kButton, kSouth, kList, "Controls", "Tolva", 0, "Cross: the list again", false},
    {kButton, kDown, kList, "Controls", "Simple", 0, "d-pad Down in the list: Simple", false},
    {kButton, kSouth, kList, "Controls", "Button Style", 31, "Cross on Simple: Simple, the list closed", false},
    {kKey, SDLK_RIGHT, kList, "Controls", "Button Style", 30, "key Right: Tolva (Plume skipped)", false},
    {kKey, SDLK_LEFT, kList, "Controls", "Button Style", 31, "key Left: Simple", false},
    {kKey, SDLK_LEFT, kList, "Controls", "Button Style", 30, "key Left: Tolva (Plume skipped)", false},
    {kKey, SDLK_RETURN, kList, "Controls", "Tolva", 0, "Enter: the list, on Tolva", false},
    {kKey, SDLK_UP, kList, "Controls", "Plume", 0, "key Up in the list: Plume (grey)", false},
    {kKey, SDLK_RETURN, kList, "Controls", "Button Style", 30, "Enter on the grey Plume: not picked, still Tolva", false},
    {kKey, SDLK_RETURN, kList, "Controls", "Tolva", 0, "Enter: the list again", false},
    {kKey, SDLK_ESCAPE, kList, "Controls", "Button Style", 30, "Esc: the list closed, still Controls", false},
    {kKey, SDLK_DOWN, kList, "Controls", "Touchpad Cursor", 0, "key Down: Touchpad Cursor (Icon Outline grey: Plume's only)", false},
    {kKey, SDLK_UP, kList, "Controls", "Button Style", 30, "key Up: Button Style again", false},
    {kSpecial, 12, kList, "Controls", "Button Style", 30, "Button Icons: GameCube, Button Style Plume: it shows Tolva", false},
    {kButton, kRight, kList, "Controls", "Button Style", 31, "d-pad Right: Simple", false},
    {kButton, kRight, kList, "Controls", "Button Style", 30, "d-pad Right: Tolva (Plume skipped)", false},
    {kSpecial, 13, kList, "Controls", "Button Style", 0,
     "Button Icons: Auto, Button Style Plume (the prompts keep the last pad until a button)", false},
    {kButton, kRight, kList, "Controls", "Button Style", 30, "d-pad Right (the DualSense: Plume has its icons): Tolva", false},
    {kButton, kLeft, kList, "Controls", "Button Style", 32, "d-pad Left: Plume", false},
    {kButton, kR1, kList, "Gameplay", nullptr, 0, "R1: the Gameplay tab", false},
    {kDownTo, 0, kList, "Gameplay", "Custom Red", 0, "d-pad Down to Custom Red", false},
    {kButton, kLeft, kList, "Gameplay", "Custom Red", 8, "d-pad Left on the red bar: 255 -> 240", false},
    {kButton, kRight, kList, "Gameplay", "Custom Red", 9, "d-pad Right: 255", false},
    {kButton, kRight, kList, "Gameplay", "Custom Red", 9, "d-pad Right at 255: stays 255 (no wrap to 0)", false},
    {kDownTo, 0, kList, "Gameplay", "Free Play", 0, "d-pad Down to Free Play", false},
    {kButton, kSouth, kList, "Gameplay", "Free Play", 20,
     "Cross on Free Play: On (launcher.ini freeplay, the Cheat screen's Free-Play)", false},
    {kButton, kSouth, kList, "Gameplay", "Free Play", 21, "Cross on Free Play again: Off", false},
    {kDownTo, 0, kList, "Gameplay", "PC Start-up Screens", 0, "d-pad Down to PC Start-up Screens", false},
    {kButton, kSouth, kList, "Gameplay", "PC Start-up Screens", 22, "Cross on PC Start-up Screens: Off", false},
    {kButton, kSouth, kList, "Gameplay", "PC Start-up Screens", 23,
     "Cross on PC Start-up Screens again: On (the default, pmpick)", false},
    {kButton, kR1, kList, "Mods", nullptr, 0, "R1: the Mods tab", false},
    {kButton, kR1, kList, "System", nullptr, 0, "R1: the System tab", false},
    {kDownTo, 0, kList, "System", "Language", 0, "d-pad Down to Language", false},
    {kButton, kSouth, kList, "Language", nullptr, 0, "Cross on Language: its page", false},
    {kButton, kEast, kList, "System", nullptr, 0, "Circle: System again", false},
    {kButton, kL1, kList, "Mods", nullptr, 0, "L1: Mods", false},
    {kButton, kL1, kList, "Gameplay", nullptr, 0, "L1: Gameplay", false},
    {kButton, kL1, kList, "Controls", nullptr, 0, "L1: Controls", false},
    {kButton, kL1, kList, "Audio", nullptr, 0, "L1: Audio", false},
    {kButton, kL1, kList, "Video", nullptr, 0, "L1: Video", false},
    {kDownTo, 0, kList, "Video", "Crosshairs", 0, "d-pad Down to Crosshairs", false},
    {kButton, kSouth, kList, "Firing Range", nullptr, 10, "Cross on Crosshairs: the Firing Range, player 2's pad aims there", false},
    {kSpecial, 2, kList, "Firing Range", nullptr, 11, "the Firing Range: R2 on a target: player 2's hit", false},
    {kSpecial, 3, kList, "Firing Range", nullptr, 12, "the Firing Range: Tab: the keys aim there", false},
    {kSpecial, 4, kList, "Firing Range", nullptr, 13, "the Firing Range: D held: player 3's crosshair right", false},
    {kSpecial, 5, kList, "Firing Range", nullptr, 14, "the Firing Range: F on a target: player 3's hit", false},
    {kSpecial, 6, kList, "Firing Range", nullptr, 15, "the Firing Range: Esc: the menu's keys again, still the range", false},
    {kSpecial, 9, kList, "Firing Range", nullptr, 19,
     "R2 held: player 2's fire held (the hold-to-skip's test), player 1's not", false},
    {kSpecial, 10, kList, "Firing Range", nullptr, 24,
     "the Firing Range's Crosshair row: its help names the Crosshairs folder, no path (made)", false},
    {kButton, kEast, kList, "Video", nullptr, 0, "Circle: the Video page", false},
    {kSpecial, 7, kList, "Video", nullptr, 16, "a Switch Pro plugged in, its d-pad: the prompts in its names (B / A / L)", false},
    {kSpecial, 8, kList, "Video", nullptr, 17, "the DualSense pulled out: the Switch Pro's d-pad still moves the focus", false},
    {kButton, kEast, kOptions, nullptr, nullptr, 0, "the Switch Pro's East: Options", true},
    {kButton, kEast, kMain, nullptr, nullptr, 0, "the Switch Pro's East: the main menu", true},
}};

// The walk hands the vendor, the product and the name to attachTestPad. Checks 2 and 16 rest on
// the two being different kinds of pad: they expect promptStyle 6 for the first and 7 for the
// second.
const game::VPad::Model kDualSense{"Test DualSense (menus)", 0x054C, 0x0CE6, true, true};
const game::VPad::Model kSwitchPro{"Test Switch Pro (menus)", 0x057E, 0x2009, false, true};

// Sends one half of a key press, so that a row can hold the key from pass 0 to pass 4. The table
// stores key codes alone, so the scancode is looked up in the current keyboard layout.
void keyEvent(InputTest& test, SDL_Keycode key, bool down) {
  const SDL_Scancode code = SDL_GetScancodeFromKey(key, nullptr);
  if (down)
    test.keyDown(key, code);
  else
    test.keyUp(key, code);
}

// A settings row of the shown page by its label, or none.
const game::Frontend::Extra* rowLabelled(const game::Frontend& f, const std::string& label) {
  // The first row with the label wins. The pointer goes into f.rows, so use it at once and don't
  // keep it past a rebuild of the page.
  for (const game::Frontend::Extra& e : f.rows)
    if (e.label == label) return &e;
  return nullptr;
}

// The walk's Button Style checks: the name shown, the setting, and Plume
// grey exactly when the Button Icons are forced.
bool buttonStyle(const game::Frontend& f, const game::LaunchConfig& cfg, int check, int action, std::string& detail) {
  // Without the row the name becomes "(no row)", which matches none of the styles, so a missing
  // row ends as a failed check. The two callbacks are optional and are tested before they are
  // called.
  const game::Frontend::Extra* row = rowLabelled(f, "Button Style");
  const std::string name = row && row->value ? row->value() : "(no row)";
  const bool grey = row && row->itemDisabled && row->itemDisabled(0);
  detail = "shows " + name + ", buttonstyle " + std::to_string(cfg.buttonstyle) + ", Plume grey " +
           std::to_string(grey ? 1 : 0);
  // Checks 30, 31 and 32 index this list and the next one side by side, so their order must match:
  // Tolva is stored as 1, Simple as 2 and Plume as 0.
  static constexpr const char* kNames[] = {"Tolva", "Simple", "Plume"};
  static constexpr int kStyles[] = {1, 2, 0};
  const int i = check - 30;
  // After a kDownTo or kSpecial row nothing has been picked yet, so the setting must still be the
  // 0 that scripts 11 to 13 wrote, whatever name the row shows. Check 30 after script 12 wants
  // "Tolva" shown with 0 stored; after a d-pad Right it wants "Tolva" with 1.
  const int wanted = action == kDownTo || action == kSpecial ? 0 : kStyles[i];
  return name == kNames[i] && cfg.buttonstyle == wanted && grey == (cfg.padprompts != 0);
}

// A seat's Firing Range gun across the window, 0 without the range's guns.
float rangeGunX(const InputTestLinks& links, int seat) {
  // Seats count from 0, so 2 is player 3; the seat has to be 0 to 3, as it indexes the guns
  // directly.
  return links.rangeGuns ? (*links.rangeGuns)[std::size_t(seat)].x : 0;
}

}  // namespace

// Puts a seat's gun straight on a range target, so that the shot after it tests firing and not
// aiming. The target's menu position is turned into window coordinates, which is what rangeGuns
// holds. With no front end, no guns or a seat outside 0 to 3, nothing moves.
void InputTest::aimRangeGun(int seat, int target, int width, int height) {
  game::Frontend* f = links.frontend ? links.frontend() : nullptr;
  if (!f || !links.rangeGuns || seat < 0 || seat > 3) return;
  float cx = 0, cy = 0, x = 0, y = 0;
  f->rangeTargetAt(target, cx, cy);
  // The menu's width depends on the look: logicalWidth from pageLook 2 on, 640 below. With the
  // wrong one the gun would land to the side of the target.
  menuToWindow(cx, cy, width, height, f->pageLook >= 2 ? float(f->logicalWidth) : 640.0f, x, y);
  (*links.rangeGuns)[std::size_t(seat)].x = x;
  (*links.rangeGuns)[std::size_t(seat)].y = y;
}

// Plays one pass of the walk at each call. pw.step picks the row and pw.sub counts the passes in
// it; step 89 puts things back and step 90 hands over to the next stage. A row is spread over many
// calls so that the menus can take a press and follow it before the check reads them.
void InputTest::padsInMenusMenu(game::Runtime&, int width, int height) {
  // Made on the first call and kept in the test state, so the pads and the place in the walk
  // outlast the call.
  if (!t.menus.padWalk) t.menus.padWalk = std::make_shared<PadWalkState>();
  PadWalkState& pw = *t.menus.padWalk;
  game::Frontend* f = links.frontend ? links.frontend() : nullptr;
  game::LaunchConfig* cfg = links.settings;
  if (pw.step >= kRestore + 1) {
    // Boss Mode's stage plays the game that its hand-over starts: the
    // Hermit's fight.
    t.stage = kStageBossMode;
    // The stage that follows counts from 0 in t.step; this walk keeps its own count in pw.step.
    t.step = 0;
    if (f && f->setChoice) f->setChoice(kHermitChoice);
    return;
  }
  // The order matters: configure runs last, so the pads are set up from the saved settings and
  // with both test pads already detached. The whole struct is copied back, so a row that changes
  // one more setting needs nothing added here.
  if (pw.step == kRestore) {
    if (cfg) *cfg = pw.saved;
    pw.pad1.detach();
    pw.pad2.detach();
    if (links.pads && cfg) links.pads->configure(*cfg);
    if (f) f->screenMainMenu();
    pw.step = kRestore + 1;
    return;
  }
  // A row waits while the hand plays a click (a Cross, an Enter): it
  // activates only then. It also waits after a pad is plugged in until the
  // pads take its presses.
  if (pw.sub > 0 && (clickUnderWay(*this) || padSettling(pw.pad1) || padSettling(pw.pad2))) return;
  // The returns above leave 0 to 88 here, so the index stays inside the table.
  const PadRow& row = kPadWalk[std::size_t(pw.step)];
  // A waiting call returns before this, so a wait stretches a row without losing a pass. Script 7
  // attaches its pad on pass 0, and its Down on pass 4 comes once the pad has settled.
  const int s = pw.sub++;
  game::VPad& pad = row.secondPad ? pw.pad2 : pw.pad1;
  // Read before this pass's press, so it shows what earlier passes brought about.
  const std::string focus = f ? f->focusText() : std::string();
  bool checkNow = s >= kRowPasses - 1;
  switch (row.action) {
    case kButton:
      // Down for four passes, then released, which leaves 15 passes for the menu to follow before
      // the check on pass 19.
      if (s == 0) pad.button(row.code, true);
      if (s == 4) pad.button(row.code, false);
      break;
    case kKey:
      if (s == 0) keyEvent(*this, SDL_Keycode(row.code), true);
      if (s == 4) keyEvent(*this, SDL_Keycode(row.code), false);
      break;
    case kDownTo:
      // The 20-pass limit is switched off here, as a long way down takes more: the row ends once
      // the focus is right or 40 presses were made.
      checkNow = false;
      // One press takes 8 passes: down on 0, up on 4. If the focus arrives by pass 9, passes 9 to
      // 12 release the button and pass 13 checks. A focus that is right from the start is checked
      // on pass 5 with no press. After the fortieth press the same branches run, and the check
      // fails unless that press reached the focus.
      if (focus != row.focus && pw.downs < kMostDowns) {
        if (s % 8 == 0) {
          pw.pad1.button(kDown, true);
          ++pw.downs;
        }
        if (s % 8 == 4) pw.pad1.button(kDown, false);
      } else if (s % 8 <= 4) {
        // Once the focus matches, the release in the branch above no longer runs; without this
        // one, Down would stay held into the next row.
        pw.pad1.button(kDown, false);
      } else {
        checkNow = true;
      }
      break;
    case kSpecial:
      switch (row.code) {
        case 1:
          if (s == 0 && cfg) {
            // The copy has to come before the changes below, or the restore would bring back the
            // test's values. Those values are the known starts of later checks: sfxvolume 100 for
            // the 95 of check 3, bloodrgb 0xFFFFFF for the 240 of check 8, gunflash 0 for the 1 of
            // check 5.
            pw.saved = *cfg;
            cfg->menustyle = 1;
            cfg->p2input = 2;
            cfg->p1input = 3;
            cfg->sfxvolume = 100;
            cfg->blood = 5;
            cfg->bloodrgb = 0xFFFFFF;
            cfg->gunflash = 0;
            motionTo(0, 2, 2);
            // Attached before configure, so that the pad is there when the seats are set up.
            attachTestPad(pw.pad1, kDualSense.vendor, kDualSense.product, kDualSense.name);
            if (links.pads) links.pads->configure(*cfg);
            if (f) f->screenMainMenu();
          }
          break;
        case 3:
          if (s == 0) pressKey(SDLK_TAB, SDL_SCANCODE_TAB);
          break;
        case 6:
          if (s == 0) pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
          break;
        case 4:
          if (s == 0) aimRangeGun(2, 1, width, height);
          if (s == 2) {
            // Taken two passes after the aim and just before D goes down. D comes up on pass 12,
            // so check 13 measures a finished move of ten passes.
            pw.rangeXBefore = rangeGunX(links, 2);
            keyDown(SDLK_D, SDL_SCANCODE_D);
          }
          if (s == 12) keyUp(SDLK_D, SDL_SCANCODE_D);
          break;
        case 5:
          if (s == 0) aimRangeGun(2, 2, width, height);
          if (s == 2) pressKey(SDLK_F, SDL_SCANCODE_F);
          break;
        case 2:
          // Aim first and pull two passes later, so that the shot starts from the new position.
          // One pull and one release, because check 11 wants exactly one shot.
          if (s == 0) aimRangeGun(1, 0, width, height);
          if (s == 2) pw.pad1.axis(kRightTrigger, 32767);
          if (s == 6) pw.pad1.axis(kRightTrigger, -32768);
          break;
        case 7:
          if (s == 0) attachTestPad(pw.pad2, kSwitchPro.vendor, kSwitchPro.product, kSwitchPro.name);
          if (s == 4) pw.pad2.button(kDown, true);
          if (s == 8) pw.pad2.button(kDown, false);
          break;
        case 8:
          if (s == 0) {
            pw.pad1.detach();
            // Noted before pad2's Down on pass 4, so check 17 can tell that the focus moved after
            // pad1 was gone.
            pw.focusBefore = focus;
          }
          if (s == 4) pw.pad2.button(kDown, true);
          if (s == 8) pw.pad2.button(kDown, false);
          break;
        case 9:
          // Left pulled on purpose: check 19 needs it held and releases it.
          if (s == 0) pw.pad1.axis(kRightTrigger, 32767);
          break;
        case 11:
        case 12:
        case 13:
          if (s == 0 && cfg) {
            // Scripts 11, 12 and 13 write 8, 11 and 0. buttonstyle goes to 0, Plume, each time, so
            // the rows after 11 and 12 start from a stored style that the forced icons grey out.
            cfg->padprompts = row.code == 11 ? 8 : row.code == 12 ? 11 : 0;
            cfg->buttonstyle = 0;
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  if (!checkNow) return;
  // The row is judged once and the walk goes on, passed or not. Since rows build on each other,
  // one failure can bring down those after it, so read the first failed line first.
  padWalkCheck(row.check, row.action, row.text, row.screen, row.page, row.focus, width, height);
  pw.step += 1;
  pw.sub = 0;
  pw.downs = 0;
}

// Works out the row's own condition in extra, then joins it with the screen, page and focus into
// one recorded check. Without a front end the screen is 0, which no row wants, so the rows fail
// and the walk still reaches its end.
void InputTest::padWalkCheck(int check, int action, const char* text, int wantScreen, const char* page,
                             const char* wantFocus, int width, int) {
  PadWalkState& pw = *t.menus.padWalk;
  game::Frontend* f = links.frontend ? links.frontend() : nullptr;
  game::LaunchConfig* cfg = links.settings;
  game::Pads* pads = links.pads;
  const int screen = f ? f->pageId : 0;
  const std::string label = f ? pageLabel(*f) : std::string();
  const std::string focus = f ? f->focusText() : std::string();
  bool extra = true;
  std::string detail;
  const auto value = [&](const char* name, int v) { detail = std::string(name) + std::to_string(v); };
  switch (check) {
    case 0:
      break;
    case 1:
      // playerOf counts from 0, so 1 is player 2.
      extra = pw.pad1.joystick && pads && pads->playerOf(pw.pad1.id) == 1 && f && f->pageLook >= 2;
      break;
    case 2:
    case 16: {
      const bool first = check == 2;
      const std::string a = f ? f->padKey("A") : "", b = f ? f->padKey("B") : "", lb = f ? f->padKey("LB/RB") : "";
      const std::string l = f ? f->padKey("LB") : "";
      detail = first ? a + " " + b + " " + lb : a + " " + b + " " + l;
      // The same key is named by the pad in use: "A" reads Cross on pad1 but B on pad2, where A
      // and B are swapped. The names thus show that the prompts changed with the pad.
      extra = f && f->promptMode == 1 &&
              (first ? pw.pad1.joystick && f->promptStyle == 6 && a == "Cross" && b == "Circle" && lb == "L1/R1"
                     : pw.pad2.joystick && f->promptStyle == 7 && a == "B" && b == "A" && l == "L");
      break;
    }
    case 3:
    case 4:
      detail = cfg ? std::to_string(cfg->sfxvolume) + "%" : "";
      extra = cfg && cfg->sfxvolume == (check == 3 ? 95 : 100);
      break;
    case 5:
    case 6:
      if (cfg) value("gunflash ", cfg->gunflash);
      extra = cfg && cfg->gunflash == (check == 5 ? 1 : 0);
      break;
    case 7:
      if (cfg) value("p2input ", cfg->p2input);
      // 2 is what the first row set; it must have survived the question and its Cancel.
      extra = cfg && cfg->p2input == 2;
      break;
    case 8:
    case 9: {
      // Red is the top of the three bytes: 0xFFFFFF gives 255, and one step down 240. The -1 for
      // missing settings matches neither.
      const int red = cfg ? (cfg->bloodrgb >> 16) & 0xFF : -1;
      detail = std::to_string(red);
      extra = red == (check == 8 ? 240 : 255);
      break;
    }
    case 10:
      extra = f && f->rangeOn && f->root && f->rangeAim[1].shown;
      break;
    case 11:
      detail = f ? "shots " + std::to_string(f->rangeShots[1]) + " hits " + std::to_string(f->rangeHits[1]) : "";
      extra = f && f->rangeShots[1] == 1 && f->rangeHits[1] == 1;
      break;
    case 12:
      extra = f && f->rangeKeys && f->rangeAim[2].shown;
      break;
    case 13: {
      const float now = rangeGunX(links, 2);
      char buf[64];
      std::snprintf(buf, sizeof buf, "x %.1f -> %.1f", double(pw.rangeXBefore), double(now));
      detail = buf;
      // The distance wanted grows with the window: at 1280 wide it is 1280 / 90 * 3, about 42.7.
      extra = now - pw.rangeXBefore > float(width) / 90 * 3;
      break;
    }
    case 14:
      detail = f ? "shots " + std::to_string(f->rangeShots[2]) + " hits " + std::to_string(f->rangeHits[2]) : "";
      // Player 2's count must still be 1, which shows that F fired for player 3 alone. Script 9
      // pulls player 2's trigger again, so its row stands after this one.
      extra = f && f->rangeShots[2] == 1 && f->rangeHits[2] == 1 && f->rangeShots[1] == 1;
      break;
    case 15:
      extra = f && !f->rangeKeys && f->rangeOn && f->root;
      break;
    case 17:
      detail = pw.focusBefore + " -> " + focus;
      extra = !pw.pad1.joystick && focus != pw.focusBefore;
      break;
    case 18:
      detail = cfg && cfg->calibrateNext ? "at next start" : "off";
      extra = cfg && cfg->calibrateNext;
      break;
    case 19:
      // Read before the release on the next line, as the check is about a trigger still held.
      extra = pads && pads->fireHeld(1) && !pads->fireHeld(0);
      pw.pad1.axis(kRightTrigger, -32768);
      break;
    case 20:
    case 21: {
      const bool on = cfg && cfg->freeplay;
      const bool cheat = f && f->freeplay;
      detail = std::string("freeplay ") + (on ? "1" : "0") + " cheat " + (cheat ? "1" : "0");
      // The setting and the front end's flag must change together; a toggle that reached just one
      // of them fails.
      extra = on == (check == 20) && cheat == on;
      break;
    }
    case 22:
    case 23:
      detail = std::string("pcsplash ") + (cfg && cfg->pcsplash ? "1" : "0");
      extra = cfg && (cfg->pcsplash != 0) == (check == 23);
      break;
    case 24: {
      const game::Frontend::Extra* row = f ? rowLabelled(*f, "Crosshair") : nullptr;
      const std::string help = row ? row->help : "";
      const std::filesystem::path folder = std::filesystem::path(cacheDir()) / "crosshairs";
      // Taking the name through the folder's parent drops a trailing slash: "/a/cache/" gives
      // "/a/cache" and the name "cache". The help may hold neither of the two.
      const std::string cacheName = folder.parent_path().filename().string();
      detail = help;
      std::error_code ec;
      // An empty name is left out, because find with an empty text matches at 0 and would fail the
      // check. With the error code, is_directory gives false on an error and doesn't throw.
      extra = help.find("Crosshairs folder") != std::string::npos &&
              help.find(folder.parent_path().string()) == std::string::npos &&
              (cacheName.empty() || help.find(cacheName) == std::string::npos) &&
              std::filesystem::is_directory(folder, ec);
      break;
    }
    case 30:
    case 31:
    case 32:
      extra = f && cfg && buttonStyle(*f, *cfg, check, action, detail);
      if (!f || !cfg) detail = "shows (no row)";
      break;
    default:
      // A number without a case fails, so a new row can't pass unchecked.
      extra = false;
      break;
  }
  const bool ok = (wantScreen < 0 || screen == wantScreen) && (!page || label == page) &&
                  (!wantFocus || focus == wantFocus) && extra;
  // A line reads: pads in the menus: d-pad Right: 100% (screen 100, "Audio", focus "Sound Effects
  // Volume", 100%).
  std::string line = std::string("pads in the menus: ") + text + " (screen " + std::to_string(screen) + ", \"" +
                     label + "\", focus \"" + focus + "\"";
  if (!detail.empty()) line.append(", ").append(detail);
  line.append(")");
  recordCheck(ok, line);
}

}  // namespace vesk
