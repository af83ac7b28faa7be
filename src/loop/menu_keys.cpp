/*
 * Turns key presses, pad buttons and trigger values into action codes by searching small constant
 * tables; what depends on the page, such as wrapping over scenes or jukebox columns, is worked out
 * once the row is found. The page's state comes in as arguments, so the lookups keep nothing
 * between calls; ScenesTrigger alone remembers what acted last. A key or button outside a table
 * gives an empty optional, or kOn on the gallery's page, so that the caller can pass the event on.
 */
#include "src/loop/menu_keys.h"

#include <algorithm>
#include <iterator>

namespace vesk {
namespace {

// The gap between the two limits keeps a trigger that trembles around one value from acting again
// and again.
constexpr int kPull = 20000, kRelease = 8000;

// Works for any row type with a key member. The result points into the table itself and is null
// when no row has the key.
template <typename Row, std::size_t N>
const Row* find(const Row (&rows)[N], SDL_Keycode key) {
  const Row* row = std::find_if(std::begin(rows), std::end(rows),
                                [key](const Row& r) { return r.key == key; });
  return row == std::end(rows) ? nullptr : row;
}

// Scan-code ranges the system keeps.
struct Range {
  int first, last;
};
// F1, F3, F5, F7, F9, F11 and F12 are in none of these ranges, so isSystemKey gives false for
// them.
constexpr Range kSystemScancodes[] = {
    {SDL_SCANCODE_F1 + 1, SDL_SCANCODE_F1 + 1},  // F2
    {SDL_SCANCODE_F1 + 3, SDL_SCANCODE_F1 + 3},  // F4
    {SDL_SCANCODE_F1 + 5, SDL_SCANCODE_F1 + 5},  // F6
    {SDL_SCANCODE_F1 + 7, SDL_SCANCODE_F1 + 7},  // F8
    {SDL_SCANCODE_F1 + 9, SDL_SCANCODE_F1 + 9},  // F10
    {SDL_SCANCODE_F13, SDL_SCANCODE_F24},
    {127, 129},  // mute, volume up and down
    {224, 231},  // the modifiers
    {258, 290},  // media and application keys
};

// Scenes page: a fixed code, or a step to the next or previous scene.
constexpr int kNextScene = -1, kPrevScene = -2;
// A code of 0 or more is final; the two negative marks need sceneCode to become a scene. The name
// entry table uses the same row type, but its codes are returned as they stand.
struct ScenesKey {
  SDL_Keycode key;
  int code;
};
constexpr ScenesKey kScenesKeys[] = {
    {SDLK_P, 0},         {SDLK_M, 1},           {SDLK_F5, 2},
    {SDLK_C, 4},         {SDLK_T, 5},           {SDLK_E, kNextScene},
    {SDLK_PAGEDOWN, kNextScene}, {SDLK_Q, kPrevScene}, {SDLK_PAGEUP, kPrevScene},
};
struct ScenesPad {
  int button, code;
};
constexpr ScenesPad kScenesPads[] = {
    {SDL_GAMEPAD_BUTTON_WEST, 0},
    {SDL_GAMEPAD_BUTTON_NORTH, 1},
    {SDL_GAMEPAD_BUTTON_START, 2},
    {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, kNextScene},
    {SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, kPrevScene},
};

// Going back adds scenes - 1 instead of taking 1 away, because % of a negative number is not
// positive in C++. With 5 scenes, back from scene 0 gives (0 + 4) % 5 = 4, code 104, and on from
// scene 4 gives code 100.
int sceneCode(int code, int scene, int scenes) {
  if (code >= 0) return code;
  // An empty list must be caught before the % below, which would divide by zero.
  if (scenes <= 0) return 100;
  const int step = code == kNextScene ? 1 : scenes - 1;
  return 100 + (scene + step) % scenes;
}

// Jukebox keys.
enum JukeboxEffect { kUp, kDown, kFirst, kLast, kColumnOn, kColumnBack, kFixed, kPlayPause, kMinus, kPlus };
struct JukeboxKey {
  SDL_Keycode key;
  JukeboxEffect effect;
  int code;
  bool repeats;
};
constexpr JukeboxKey kJukeboxKeys[] = {
    {SDLK_UP, kUp, 0, true},          {SDLK_KP_8, kUp, 0, true},
    {SDLK_DOWN, kDown, 0, true},      {SDLK_KP_2, kDown, 0, true},
    {SDLK_HOME, kFirst, 0, true},     {SDLK_END, kLast, 0, true},
    {SDLK_RIGHT, kColumnOn, 0, false}, {SDLK_KP_6, kColumnOn, 0, false},
    {SDLK_LEFT, kColumnBack, 0, false}, {SDLK_KP_4, kColumnBack, 0, false},
    {SDLK_PAGEUP, kFixed, 11, true},  {SDLK_PAGEDOWN, kFixed, 12, true},
    {SDLK_TAB, kFixed, 5, false},     {SDLK_RETURN, kFixed, 1, false},
    {SDLK_KP_ENTER, kFixed, 1, false}, {SDLK_SPACE, kPlayPause, 0, false},
    {SDLK_MINUS, kMinus, 0, true},    {SDLK_KP_MINUS, kMinus, 0, true},
    {SDLK_EQUALS, kPlus, 0, true},    {SDLK_KP_PLUS, kPlus, 0, true},
    {SDLK_L, kFixed, 4, false},       {SDLK_N, kFixed, 3, true},
    {SDLK_P, kFixed, 0, true},        {SDLK_S, kFixed, 2, true},
};
// Keyboard layouts with a plus key of its own report '+' where others report '='. The gallery's
// table has a row for it, while jukeboxKey maps it to the equals key.
constexpr SDL_Keycode kPlusKey = '+';
constexpr ScenesPad kJukeboxPads[] = {
    {SDL_GAMEPAD_BUTTON_WEST, 2},          {SDL_GAMEPAD_BUTTON_NORTH, 4},
    {SDL_GAMEPAD_BUTTON_LEFT_STICK, 5},    {SDL_GAMEPAD_BUTTON_RIGHT_STICK, 5},
    {SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, 0}, {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, 3},
};

// Gallery keys: the split case and the other case, each without and with
// Shift.
using G = GalleryAct;
// The empty act, for table cells where a key means nothing in that case and the event goes on.
constexpr G on{};
constexpr G code(int c) { return {G::kCode, c}; }
constexpr G grid(int n) { return {G::kGrid, n}; }
struct GalleryKey {
  SDL_Keycode key;
  G split, splitShift, other, otherShift;
};
constexpr G kScenesPage{G::kScenes, 0}, kMotionBack{G::kMotion, -1}, kFlag{G::kFlag, 0};
constexpr G kZoomIn{G::kZoom, 1}, kZoomOut{G::kZoom, -1};
// In the split case W, A, S and D step through the entries, so V takes over code 2, which S gives
// otherwise. E and Q change their codes with the case too, while Page Up and Page Down give 0 and
// 1 in both. Shift matters for G, H, M, X and Z, and for Tab outside the split case.
constexpr GalleryKey kGalleryKeys[] = {
    {SDLK_F, code(11), code(11), code(11), code(11)},
    {SDLK_T, code(11), code(11), code(11), code(11)},
    {SDLK_SPACE, code(4), code(4), code(4), code(4)},
    {SDLK_P, code(4), code(4), code(4), code(4)},
    {SDLK_B, code(7), code(7), code(7), code(7)},
    {SDLK_R, code(5), code(5), code(5), code(5)},
    {SDLK_W, grid(-3), grid(-3), on, on},
    {SDLK_S, grid(3), grid(3), code(2), code(2)},
    {SDLK_A, grid(-1), grid(-1), on, on},
    {SDLK_D, grid(1), grid(1), on, on},
    {SDLK_V, code(2), code(2), on, on},
    {SDLK_TAB, code(16), code(16), {G::kGroup, 1}, {G::kGroup, -1}},
    {SDLK_E, code(9), code(9), code(1), code(1)},
    {SDLK_Q, code(8), code(8), code(0), code(0)},
    {SDLK_1, code(100), code(100), code(100), code(100)},
    {SDLK_2, code(101), code(101), code(101), code(101)},
    {SDLK_3, code(102), code(102), code(102), code(102)},
    {SDLK_4, code(103), code(103), code(103), code(103)},
    {SDLK_5, code(104), code(104), code(104), code(104)},
    {SDLK_6, code(105), code(105), code(105), code(105)},
    {SDLK_7, kScenesPage, kScenesPage, kScenesPage, kScenesPage},
    {SDLK_C, kScenesPage, kScenesPage, kScenesPage, kScenesPage},
    {SDLK_G, code(40), code(41), code(40), code(41)},
    {SDLK_H, code(34), code(35), code(34), code(35)},
    {SDLK_I, code(12), code(12), code(12), code(12)},
    {SDLK_J, code(54), code(54), code(54), code(54)},
    {SDLK_K, code(15), code(15), code(15), code(15)},
    {SDLK_L, code(14), code(14), code(14), code(14)},
    {SDLK_M, code(3), kMotionBack, code(3), kMotionBack},
    {SDLK_N, code(48), code(48), code(48), code(48)},
    {SDLK_O, code(13), code(13), code(13), code(13)},
    {SDLK_U, kFlag, kFlag, kFlag, kFlag},
    {SDLK_X, code(57), code(58), code(57), code(58)},
    {SDLK_Z, code(56), code(59), code(56), code(59)},
    {SDLK_HOME, code(5), code(5), code(5), code(5)},
    {SDLK_PAGEUP, code(0), code(0), code(0), code(0)},
    {SDLK_PAGEDOWN, code(1), code(1), code(1), code(1)},
    {SDLK_EQUALS, kZoomIn, kZoomIn, kZoomIn, kZoomIn},
    {kPlusKey, kZoomIn, kZoomIn, kZoomIn, kZoomIn},
    {SDLK_KP_PLUS, kZoomIn, kZoomIn, kZoomIn, kZoomIn},
    {SDLK_MINUS, kZoomOut, kZoomOut, kZoomOut, kZoomOut},
    {SDLK_KP_MINUS, kZoomOut, kZoomOut, kZoomOut, kZoomOut},
};
struct GalleryPad {
  int button;
  G split, other;
};
constexpr GalleryPad kGalleryPads[] = {
    {SDL_GAMEPAD_BUTTON_WEST, code(4), code(4)},
    {SDL_GAMEPAD_BUTTON_NORTH, code(3), code(3)},
    {SDL_GAMEPAD_BUTTON_BACK, code(7), code(7)},
    {SDL_GAMEPAD_BUTTON_START, code(11), code(11)},
    {SDL_GAMEPAD_BUTTON_RIGHT_STICK, code(5), code(5)},
    {SDL_GAMEPAD_BUTTON_LEFT_STICK, code(16), {G::kGroup, 1}},
    {SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, code(8), code(0)},
    {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, code(9), code(1)},
    {SDL_GAMEPAD_BUTTON_DPAD_UP, grid(-3), on},
    {SDL_GAMEPAD_BUTTON_DPAD_DOWN, grid(3), on},
    {SDL_GAMEPAD_BUTTON_DPAD_LEFT, grid(-1), on},
    {SDL_GAMEPAD_BUTTON_DPAD_RIGHT, grid(1), on},
};

// Name entry: the keys that are not letters or digits.
constexpr ScenesKey kNameKeys[] = {
    {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 13}, {SDLK_BACKSPACE, 8},
    {SDLK_SPACE, 32},  {SDLK_HOME, 3},      {SDLK_DELETE, 127}, {SDLK_END, 4},
    {SDLK_RIGHT, 2},   {SDLK_KP_6, 2},      {SDLK_LEFT, 1},     {SDLK_KP_4, 1},
};

}  // namespace

// Scan codes name the key's place, so the answer does not change with the keyboard layout.
bool isSystemKey(const SDL_KeyboardEvent& key) {
  const int sc = key.scancode;
  return std::any_of(std::begin(kSystemScancodes), std::end(kSystemScancodes),
                     [sc](const Range& r) { return sc >= r.first && sc <= r.last; });
}

bool isFullscreenKey(const SDL_KeyboardEvent& key) {
  if (!key.down || key.repeat) return false;
  const bool enter = key.key == SDLK_RETURN || key.key == SDLK_KP_ENTER;
  return key.key == SDLK_F11 || (enter && (key.mod & SDL_KMOD_ALT) != 0);
}

std::optional<int> scenesKeyCode(SDL_Keycode key, bool shift, int scene, int scenes) {
  // The digits' key codes follow one another, so Shift with 3 gives 2 + 20 = 22, and 3 alone gives
  // 12.
  if (key >= SDLK_1 && key <= SDLK_4) return static_cast<int>(key - SDLK_1) + (shift ? 20 : 10);
  if (const ScenesKey* row = find(kScenesKeys, key)) return sceneCode(row->code, scene, scenes);
  return std::nullopt;
}

std::optional<int> scenesPadCode(int button, int scene, int scenes) {
  for (const ScenesPad& row : kScenesPads)
    if (row.button == button) return sceneCode(row.code, scene, scenes);
  return std::nullopt;
}

// For the right trigger the values 21000, 15000, 7000, 21000 give 1, 0, 0, 1: the second pull
// counts because 7000 cleared last. Sticks return 0 and leave last alone.
int ScenesTrigger::axis(int axis, int value) {
  const int side = axis == SDL_GAMEPAD_AXIS_RIGHT_TRIGGER  ? 1
                   : axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER ? -1
                                                           : 0;
  if (side == 0) return 0;
  // Has to come before the next test, which ends the call for a value at or below kPull and would
  // skip the release.
  if (last == side && value < kRelease) last = 0;
  if (value <= kPull || last == side) return 0;
  last = side;
  return side;
}

// The track is not held to the list here: with track 0 chosen, Up gives a select of -1.
std::optional<JukeboxAct> jukeboxKey(SDL_Keycode key, bool repeat, const JukeboxView& view) {
  const JukeboxKey* row = find(kJukeboxKeys, key == kPlusKey ? SDLK_EQUALS : key);
  if (!row || (repeat && !row->repeats)) return std::nullopt;
  // Three columns wrap by %, so adding 2 is a step back. Right-to-left swaps the two: from column
  // 0 the Right key then gives (0 + 2) % 3 = 2, code 22.
  const int forward = view.rtl ? 2 : 1, backward = view.rtl ? 1 : 2;
  switch (row->effect) {
    case kUp: return JukeboxAct{JukeboxAct::kSelect, view.track - 1};
    case kDown: return JukeboxAct{JukeboxAct::kSelect, view.track + 1};
    case kFirst: return JukeboxAct{JukeboxAct::kSelect, 0};
    case kLast: return JukeboxAct{JukeboxAct::kSelect, view.tracks - 1};
    case kColumnOn: return JukeboxAct{JukeboxAct::kCode, 20 + (view.column + forward) % 3};
    case kColumnBack: return JukeboxAct{JukeboxAct::kCode, 20 + (view.column + backward) % 3};
    // Space gives the code of S while playing and that of Return otherwise.
    case kPlayPause: return JukeboxAct{JukeboxAct::kCode, view.playing ? 2 : 1};
    case kMinus: return JukeboxAct{JukeboxAct::kCode, view.column == 0 ? 7 : 9};
    case kPlus: return JukeboxAct{JukeboxAct::kCode, view.column == 0 ? 8 : 10};
    case kFixed: break;
  }
  return JukeboxAct{JukeboxAct::kCode, row->code};
}

std::optional<int> jukeboxPadCode(int button) {
  for (const ScenesPad& row : kJukeboxPads)
    if (row.button == button) return row.code;
  return std::nullopt;
}

GalleryAct galleryKey(SDL_Keycode key, bool shift, bool split, bool focus) {
  // Escape gives the same code as F and T, but just while the focus flag is set outside the split
  // case; otherwise the event goes on.
  if (key == SDLK_ESCAPE) return focus && !split ? code(11) : on;
  const GalleryKey* row = find(kGalleryKeys, key);
  if (!row) return on;
  if (split) return shift ? row->splitShift : row->split;
  return shift ? row->otherShift : row->other;
}

GalleryAct galleryPad(int button, bool split, bool focus) {
  // East follows the same rule as Escape on the keyboard, so it has no row in the table.
  if (button == SDL_GAMEPAD_BUTTON_EAST) return focus && !split ? code(11) : on;
  for (const GalleryPad& row : kGalleryPads)
    if (row.button == button) return split ? row.split : row.other;
  return on;
}

std::optional<int> nameEntryCode(SDL_Keycode key, bool fromPad) {
  // Escape made by a pad deletes, while Escape on the keyboard finds its row below and gives 13,
  // as Return does.
  if (fromPad) return key == SDLK_ESCAPE ? std::optional<int>(8) : std::nullopt;
  // Letters come as lower-case key codes and leave as capitals, whatever Shift says: C is 99 - 97
  // + 65 = 67.
  if (key >= SDLK_A && key <= SDLK_Z) return static_cast<int>(key - SDLK_A) + 'A';
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int>(key);
  if (const ScenesKey* row = find(kNameKeys, key)) return row->code;
  return std::nullopt;
}

}  // namespace vesk
