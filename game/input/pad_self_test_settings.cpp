// The gamepad self-test's settings script: the menu cursor with two pads,
// the prompt packs and the Controls and Controller rows, older launcher.ini
// texts converted and saved, the Classic stick at the window's edge, Motion
// + Stick on a flat pad, and the four per-input speeds each acting alone and
// linearly, with the converted older settings moving as they used to.
#include <SDL3/SDL.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/frontend/menu_hooks.h"
#include "game/input/menu_cursor.h"
#include "game/input/pad_script.h"
#include "game/input/pad_self_test.h"
#include "game/input/pads.h"
#include "game/input/prompt_icons.h"
#include "game/menu_pages/menu_pages.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "util/file_io.h"
#include "util/printf_text.h"
#include "util/restore.h"

namespace vesk::game {
namespace {

using namespace padscript;
using util::printfText;

// The older launcher.ini texts the conversion checks load.
constexpr const char* kV3Speeds =
    "padv=3\npad1.classic.speed=7\npad1.classic.fine=3\npad1.motion.speed=4\npad1.mix.speed=8\n"
    "pad1.mix.fine=6\npad1.touch.speed=3\npad1.aimsens=15\npad1.sticksens=8\npad1.gyrosens=12\n"
    "pad1.touchsens=20\npad2.classic.speed=10\npad2.aimsens=20\npad2.sticksens=20\ncursorspeed=7\n"
    "gyrocursorspeed=3\n";
// Already marked padv 4 yet holding older keys. Loading must keep aimstick at 130 and ignore speed
// and aimsens, or values would be converted twice.
constexpr const char* kV4OldKeys =
    "padv=4\npad1.classic.aimstick=130\npad1.classic.speed=9\npad1.aimsens=20\n";
// Version 2 numbered the styles differently: 4 and 5 have to load as 3 and 4, while 3 stays 3. The
// sideways shake of 0 must not reach Motion + Stick's shake, which is wanted at 2.
constexpr const char* kV2Styles =
    "padv=2\npad1.style=4\npad2.style=5\npad3.style=3\npad1.sideways.hand=1\npad1.sideways.shake=0\n";
// In version 3 a 4 is already Touchpad and must not be shifted again. The 9 is out of range and
// clamps to 4.
constexpr const char* kV3Styles = "padv=3\npad1.style=4\npad2.style=9\n";
constexpr const char* kMigrateFile = "sens36_migrate_test.ini";
constexpr const char* kStylesFile = "relpad_padv_test.ini";

// The prompt packs and the pad styles of the pack checks.
constexpr int kPlume = 0, kTolva = 1, kNoPack = 2;
constexpr int kStylePs5 = 6, kStyleSwitch2 = 34, kStyleGameCube = 37, kStyleN64 = 38;

// The Controls category of the settings pages.
constexpr int kControls = 2;
// Keys of the pad settings older than the four per-input speeds.
constexpr const char* kOlderPadKeys[] = {"sticksens", "gyrosens", "touchsens",
                                         "aimsens",   "speed",    "fine"};

// The Controls rows over a copy of the session's settings, with the connected
// pad reported as `style`. The copy's button icons, button style and menu
// cursor speeds are the defaults the checks start from; the session's own
// settings are never written.
class ControlsRows {
 public:
  // Fills in the copy before the rows are built on it, so the rows start from known values
  // whatever the session uses. The hook captures the style by value and so does not depend on the
  // constructor's argument living on.
  ControlsRows(const LaunchConfig& session, int style) : config_(session) {
    const LaunchConfig defaults;
    config_.padprompts = defaults.padprompts;
    config_.buttonstyle = defaults.buttonstyle;
    config_.touchcursorsens = defaults.touchcursorsens;
    config_.gyrocursorsens = defaults.gyrocursorsens;
    MenuHooks hooks;
    hooks.promptStyle = [style] { return style; };
    rows_ = menuCategoryRows(kControls, config_, hooks);
  }
  ControlsRows(const ControlsRows&) = delete;  // the rows keep a reference to the copy
  ControlsRows& operator=(const ControlsRows&) = delete;

  // Gives the first row with this label, or null if there is none, which callers must test. The
  // pointer leads into rows_ and is good only while this object lives.
  Frontend::Extra* row(const char* label) {
    for (Frontend::Extra& r : rows_)
      if (r.label == label) return &r;
    return nullptr;
  }
  int count(const char* label) const {
    int n = 0;
    for (const Frontend::Extra& r : rows_) n += r.label == label;
    return n;
  }
  const LaunchConfig& config() const { return config_; }

 private:
  // Declared before rows_ so that it is built first and destroyed last, since the rows refer to
  // it.
  LaunchConfig config_;
  Rows rows_;
};

// The Button Style row with a pad of `style`: each pack's item greyed (-1
// without the row) and its help ("(no row)" without it, else in quotes).
struct ButtonStyle {
  std::array<int, 3> grey{-1, -1, -1};
  std::string help = "(no row)";
};
// Builds the rows just for this question and copies out the answers, because the row pointer dies
// with the local ControlsRows. A row without an itemDisabled function counts as having nothing
// greyed.
ButtonStyle buttonStyle(const LaunchConfig& session, int style) {
  ControlsRows c(session, style);
  ButtonStyle b;
  const Frontend::Extra* r = c.row("Button Style");
  if (!r) return b;
  for (int i = 0; i < 3; ++i)
    b.grey[std::size_t(i)] = r->itemDisabled ? int(r->itemDisabled(i)) : 0;
  b.help = "\"" + r->help + "\"";
  return b;
}

// The menu picture's width the menu cursor checks move in.
constexpr float kMenuWidth = 640;

// The speed blocks: 16 frames each from fix frame 90, three a (style, input)
// pair; inputs by their place among the four speeds.
constexpr int kBlocksFrom = 90, kBlockFrames = 16, kBlocks = 20;
// The values index the table in speedOf, so both have to keep the same order.
enum Input { kStick, kFine, kGyro, kTrackpad };
// The style is what the pad is switched to; the kind is the index of that style's speeds in
// PadSettings::kinds. The names only appear in the check texts.
struct Pair {
  int style, kind, input;
  const char *styleName, *inputName;
};
// The place in this list matters: pair p owns blocks 3p to 3p + 2, and kKeptPairs picks entries 0
// and 4 by number.
constexpr Pair kPairs[6] = {{Pads::kClassic, kPadClassic, kStick, "Classic", "Stick"},
                            {Pads::kClassic, kPadClassic, kFine, "Classic", "Fine Stick"},
                            {Pads::kClassic, kPadClassic, kTrackpad, "Classic", "Trackpad"},
                            {Pads::kMotionStick, kPadMix, kFine, "Motion + stick", "Fine Stick"},
                            {Pads::kMotionStick, kPadMix, kGyro, "Motion + stick", "Gyro"},
                            {Pads::kMotionStick, kPadMix, kTrackpad, "Motion + stick", "Trackpad"}};
// Blocks 18 and 19: the converted older settings, Classic stick then Motion + Stick gyro.
constexpr Pair kKeptPairs[2] = {kPairs[0], kPairs[4]};

// Over the ten frames they are sent, kUp makes 0.3 × 10 / 60 = 0.05 rad and kRightTurn 0.5 × 10 /
// 60 = 0.0833 rad.
constexpr float kUp[3] = {0.3f, 0, 0}, kRightTurn[3] = {0, -0.5f, 0}, kStill[3] = {0, 0, 0};

// Looks the field up in a table of member pointers, so the blocks can loop over the speeds by
// number. The input must be 0 to 3, as nothing checks it, and the result points into the record
// passed in.
int* speedOf(PadStyle& s, int input) {
  int PadStyle::*const fields[4] = {&PadStyle::aimstick, &PadStyle::aimfine, &PadStyle::aimgyro,
                                    &PadStyle::aimtouch};
  return &(s.*fields[input]);
}

// A private folder for the checks' files, made afresh in VESK_PREF_DIR or
// the temporary folder and removed with its files: nothing planted in a
// shared folder can redirect what the checks write.
class TestFolder {
 public:
  // Takes the first of the two variables that is set and not empty, else /tmp. If no folder can be
  // made, path_ stays empty, and the load and save methods then return false without touching a
  // file.
  TestFolder() {
    const char* pref = std::getenv("VESK_PREF_DIR");
    const char* tmp = std::getenv("TMPDIR");
    std::string at = pref && *pref ? pref : tmp && *tmp ? tmp : "/tmp";
    at += "/vesk-padtest-XXXXXX";
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer. It
    // creates the folder for this user only, under a name not yet taken.
    if (mkdtemp(at.data())) path_ = at;
  }
  // The files go first because rmdir only removes an empty folder.
  ~TestFolder() {
    if (path_.empty()) return;
    for (const char* name : {kMigrateFile, kStylesFile}) remove(name);
    ::rmdir(path_.c_str());
  }
  // Not copyable: a second owner would delete the folder while the first still uses it.
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  std::string file(const char* name) const { return path_ + "/" + name; }
  // Also unlinks the name with .new added, so that no such file keeps rmdir from working. A file
  // that is not there is no problem, as the results are ignored.
  void remove(const char* name) const {
    ::unlink(file(name).c_str());
    ::unlink((file(name) + ".new").c_str());
  }

  // A launcher.ini text loaded into a fresh settings record; false when the
  // file could not be made.
  bool loadIniText(const char* name, const char* text, LaunchConfig& out) const {
    // Returning here or on a failed open leaves the caller's record as it was. It is reset only
    // once the file has been written.
    if (path_.empty()) return false;
    // O_EXCL makes the open fail if the name exists and O_NOFOLLOW refuses a symbolic link. The
    // same name can be used again only because the load and save methods remove their file at the
    // end.
    const int fd = ::open(file(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0) return false;
    const std::size_t n = std::strlen(text);
    // A short write counts as a failure, so half a text is never loaded as if it were the whole.
    const bool written = ::write(fd, text, n) == ssize_t(n);
    ::close(fd);
    out = LaunchConfig{};
    const bool read = written && out.load(file(name));
    remove(name);
    return read;
  }
  // The settings saved to the file, its text read back and loaded again.
  bool saveAndRead(const char* name, const LaunchConfig& config, std::string& text,
                   LaunchConfig& back) const {
    if (path_.empty()) return false;
    {
      // Saving is refused in test runs; the refusal comes back however the save ends.
      util::Restore keep(LaunchConfig::readOnly);
      // The flag is lifted only inside this block. It is back in force before the file is read
      // again below.
      LaunchConfig::readOnly = false;
      config.save(file(name));
    }
    back = LaunchConfig{};
    // Text and record come from the same file: load runs only if the raw read worked. If that read
    // fails, back keeps its defaults.
    const bool read = readWholeFile(file(name), text) == ReadResult::Ok && back.load(file(name));
    remove(name);
    return read;
  }

 private:
  std::string path_;
};

// The menu cursor moved by one touchpad swipe and one gyro turn of a pad at
// the given sensitivities: the two movements across.
std::array<float, 2> cursorStep(int touchSpeed, int gyroSpeed) {
  MenuCursor cursor;
  // The gyro turn below is sent without a trigger held, so the second value has to be a mode in
  // which the pointer is on without one; twoPadCursor uses the mode that needs the trigger.
  const MenuCursorConfig config{true, 2, touchSpeed, gyroSpeed};
  float dx = 0, dy = 0;
  bool click = false;
  SDL_Event e{};
  e.gtouchpad.which = 1;
  e.gtouchpad.y = 0.5f;
  // Finger down at 0.4, then a move to 0.45: a swipe of 5 % of the pad's width. The exact
  // comparison with 0.4f works because x is a copy of that same literal.
  for (const float x : {0.4f, 0.45f}) {
    e.type = x == 0.4f ? SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN : SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION;
    e.gtouchpad.x = x;
    cursor.event(e, config, kMenuWidth);
  }
  // Taken between the two gestures so that the swipe is not counted in the gyro's share.
  cursor.take(dx, dy, click);
  const float touch = dx;
  // SDL_Event is a union, so the touchpad values are cleared before the same memory is filled as a
  // sensor event. That is also why the pad's id is set again.
  e = {};
  e.type = SDL_EVENT_GAMEPAD_SENSOR_UPDATE;
  e.gsensor.which = 1;
  e.gsensor.sensor = SDL_SENSOR_GYRO;
  e.gsensor.data[1] = -1;
  // Two readings, as it takes two timestamps to give an interval, here 10 ms. SDL counts them in
  // nanoseconds, hence the factor of a million.
  for (const std::uint64_t ms : {10, 20}) {
    e.gsensor.sensor_timestamp = ms * 1'000'000;
    cursor.event(e, config, kMenuWidth);
  }
  cursor.take(dx, dy, click);
  return {touch, dx};
}

// Two pads' gyro readings in the menus, the gyro pointer on while a pad's
// own left trigger is held: A's movement with its L2 held, then B's once it
// holds its own.
std::array<float, 2> twoPadCursor() {
  // One cursor gets the events of both pads, so any state it wrongly shared between them, such as
  // the held trigger or the last timestamp, would show in the two results.
  MenuCursor cursor;
  const MenuCursorConfig config{true, 1, 100, 100};
  const auto trigger = [&](SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
    e.gaxis.which = pad;
    e.gaxis.axis = SDL_GAMEPAD_AXIS_LEFT_TRIGGER;
    e.gaxis.value = 32767;
    cursor.event(e, config, kMenuWidth);
  };
  const auto gyro = [&](SDL_JoystickID pad, std::uint64_t ns) {
    SDL_Event e{};
    e.type = SDL_EVENT_GAMEPAD_SENSOR_UPDATE;
    e.gsensor.which = pad;
    e.gsensor.sensor = SDL_SENSOR_GYRO;
    e.gsensor.data[1] = -1;
    e.gsensor.sensor_timestamp = ns;
    cursor.event(e, config, kMenuWidth);
  };
  constexpr SDL_JoystickID kA = 1, kB = 2;
  float dx = 0, dy = 0;
  bool click = false;
  trigger(kA);
  for (std::uint64_t i = 1; i <= 4; ++i) {
    gyro(kA, i * 10'000'000);
    // B's clock runs five seconds ahead of A's. If the readings were timed against the other
    // pad's, the intervals would jump by about 5 s instead of 10 ms and the movement would leave
    // the expected range.
    gyro(kB, 5'000'000'000 + i * 10'000'000);
  }
  // Whatever arrived so far must be A's alone, as B has sent turns without holding its trigger.
  cursor.take(dx, dy, click);
  const float a = dx;
  trigger(kB);
  // Goes on at 5 where the first loop stopped at 4, so B's timestamps continue at 10 ms steps
  // without a gap.
  for (std::uint64_t i = 5; i <= 8; ++i) gyro(kB, 5'000'000'000 + i * 10'000'000);
  cursor.take(dx, dy, click);
  return {a, dx};
}

// Two settings records the same as launcher.ini holds them: a pad speed of
// an aim kind that has no such row is not written, so it is not compared.
bool sameAsSaved(const LaunchConfig& a, const LaunchConfig& b) {
  LaunchConfig rest = a;
  // With b's pads put into a copy of a, the plain comparison covers everything except the pads.
  // Those are then compared field by field.
  rest.pads = b.pads;
  if (!(rest == b)) return false;
  int count = 0;
  const PadField* fields = padFields(count);
  for (std::size_t s = 0; s < 4; ++s) {
    for (int i = 0; i < count; ++i) {
      const PadField& f = fields[i];
      // A field belongs either to the player as a whole or to the aim kinds. In the second case
      // f.kinds is a bit mask of the kinds that have it: a mask of 5, for example, compares kinds
      // 0 and 2 and skips the others.
      if (f.seatField) {
        if (a.pads[s].*f.seatField != b.pads[s].*f.seatField) return false;
        continue;
      }
      for (std::size_t k = 0; k < kPadKinds; ++k)
        if ((f.kinds >> k & 1) && a.pads[s].kinds[k].*f.styleField != b.pads[s].kinds[k].*f.styleField)
          return false;
    }
  }
  return true;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// Sets the input for one fix frame; fixAfter checks the outcome under the same numbering. A value
// held for several frames is set once and released in a later case, so moving a case changes how
// long the input lasts.
void PadTest::fixBefore(int fix, Ctx& ctx) {
  // Frames outside the script do nothing, so the caller may pass a negative or a later number.
  if (fix < 0 || fix > kLastFix) return;
  Impl& m = *impl_;
  VPad& pad0 = m.pads[0];
  const float w = float(ctx.w), h = float(ctx.h);
  switch (fix) {
    case 0:
    case 88:
      // Only at the very start. Frame 88 shares the rest of the case, to plug the pad in afresh
      // for the speed blocks after 86 took it away.
      if (fix == 0) keepPlayersAlive(ctx.runtime);
      m.attach(pad0, VPad::kDualSense);
      ctx.config.p2input = 2;
      resetPad2(ctx, Pads::kClassic);
      break;
    // The Classic stick at the window's right edge, the off-screen reload.
    case 2:
      // Five pixels from the edge, so that the five frames of full stick from 2 to 6 are enough to
      // carry the crosshair beyond it.
      ctx.seats[1].x = w - 5;
      ctx.seats[1].y = 0.5f * h;
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);
      break;
    case 7:
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 0);
      break;
    case 8:
    case 9:
      pad0.trigger(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, fix == 8 ? 1.0f : 0.0f);
      break;
    case 10:
    case 11:
      pad0.button(SDL_GAMEPAD_BUTTON_LEFT_STICK, fix == 10);
      break;
    case 12:
      // Half stick at 200 % for the ten frames 12 to 21. Half tilt makes a quarter of full speed,
      // so 10 × 2 × 0.25 gives the 5 stick steps checked in 22.
      pad2(ctx).kinds[kPadClassic].aimstick = 200;
      ctx.pads.configure(ctx.config);
      m.saveBase(ctx);
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 16383);
      break;
    case 22:
      pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 0);
      pad2(ctx).kinds[kPadClassic].aimstick = 100;
      ctx.pads.configure(ctx.config);
      break;
    // Motion + Stick on a flat pad.
    case 23:
      pad2(ctx).style = Pads::kMotionStick;
      ctx.pads.configure(ctx.config);
      // Back in the middle, so neither of the two turns that follow is cut short by a window edge.
      ctx.seats[1].x = 0.5f * w;
      ctx.seats[1].y = 0.5f * h;
      break;
    case 24:
    case 25:
      // Two level readings before the first turn at 26, so that the pad's attitude is known by
      // then.
      flat(pad0);
      break;
    case 60:
      pad0.button(SDL_GAMEPAD_BUTTON_WEST, true);
      break;
    case 61:
      pad0.button(SDL_GAMEPAD_BUTTON_WEST, false);
      // West is let go in the same frame as East goes down, so the reload seen in 61 has to come
      // from East.
      pad0.button(SDL_GAMEPAD_BUTTON_EAST, true);
      break;
    case 62:
      pad0.button(SDL_GAMEPAD_BUTTON_EAST, false);
      break;
    case 86:
    case 411:
      m.detach(pad0);
      ctx.config.p2input = 0;
      resetPad2(ctx, 0);
      break;
    default:
      break;
  }
  // Saved ahead of the first reading of each turn. The ten frames 26 to 35 are checked in 36, and
  // 37 to 46 in 47.
  if (fix == 26 || fix == 37) m.saveBase(ctx);
  if (fix >= 26 && fix <= 35) pad0.motion(nullptr, kUp);
  if (fix >= 37 && fix <= 46) pad0.motion(nullptr, kRightTurn);
  if (fix < kBlocksFrom || fix >= kBlocksFrom + kBlocks * kBlockFrames) return;

  // The speed blocks.
  const int b = (fix - kBlocksFrom) / kBlockFrames, k = (fix - kBlocksFrom) % kBlockFrames;
  // Three blocks in a row share a pair. Fix 200, for example, is 110 frames in: block 6 at k = 14,
  // so pair 2 in its first variant.
  const Pair& pair = b < 18 ? kPairs[b / 3] : kKeptPairs[b - 18];
  // The settings change only in a block's first frame. The input starts at k = 2, which leaves two
  // quiet frames in between.
  if (k == 0) {
    PadSettings& block = pad2(ctx);
    if (b < 18) {
      // Starts from the defaults so that nothing from the block before, such as its 250 % speeds,
      // carries over.
      block = PadSettings{};
      // Variant 0 has the four speeds at 100 %. Variant 1 raises the other three to 250 %, which
      // must change nothing. Variant 2 puts the tested speed alone at 200 %, which must double the
      // movement.
      const int variant = b % 3;
      for (int i = 0; i < 4; ++i)
        *speedOf(block.kinds[std::size_t(pair.kind)], i) =
            i == pair.input ? (variant == 2 ? 200 : 100) : (variant == 1 ? 250 : 100);
    } else {
      // keptPad is filled by fixAfter in frame 1, so these two blocks rely on that check having
      // run earlier in the same test.
      block = m.keptPad;
    }
    // Set after the block was replaced as a whole, since that also overwrote the style.
    block.style = pair.style;
    ctx.pads.configure(ctx.config);
    // Left of the middle because the inputs of these blocks push to the right, so the larger
    // movements have more room before the edge.
    ctx.seats[1].x = 0.3f * w;
    ctx.seats[1].y = 0.5f * h;
  }
  if (k == 2) m.saveBase(ctx);
  // From k = 2 until the release at k = 12 the stick is held for ten frames, the same length as
  // the gyro turn below.
  if (k == 2 && pair.input == kStick) pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 16383);
  if (k == 2 && pair.input == kFine) pad0.axis(SDL_GAMEPAD_AXIS_RIGHTX, 16383);
  if (k == 12 && pair.input == kStick) pad0.axis(SDL_GAMEPAD_AXIS_LEFTX, 0);
  if (k == 12 && pair.input == kFine) pad0.axis(SDL_GAMEPAD_AXIS_RIGHTX, 0);
  // The finger lands at 0.4, slides over 0.45 to 0.5 and lifts there at k = 5: a swipe of a tenth
  // of the pad.
  if (pair.input == kTrackpad && k >= 2 && k <= 5)
    pad0.touch(k == 2 ? 0.4f : k == 3 ? 0.45f : 0.5f, 0.5f, k < 5);
  if (pair.style == Pads::kMotionStick)
    pad0.motion(kFlat, pair.input == kGyro && k >= 2 && k <= 11 ? kRightTurn : kStill);
}

// Checks one fix frame after it has run. The speed blocks only record their movement here; it is
// judged in frame 410, when the variants can be compared with each other.
void PadTest::fixAfter(int fix, Ctx& outer) {
  if (fix < 0 || fix > kLastFix) return;
  Impl& m = *impl_;
  // Every check of this script counts in fixChecks.
  Ctx ctx = outer;
  // Both wrappers count and then pass the call on to the outer context, so the results still
  // arrive there. The total is compared with kFixChecks at the end, which shows up a check that
  // was skipped.
  ctx.check = [&](bool ok, const std::string& text) {
    ++m.fixChecks;
    outer.check(ok, text);
  };
  ctx.countCheck = [&](int s1, int s2, int r1, int r2, int st1, int st2, const std::string& label) {
    ++m.fixChecks;
    outer.countCheck(s1, s2, r1, r2, st1, st2, label);
  };
  const float g = stickStep(ctx.h), r = radian(ctx.w);
  const float w = float(ctx.w), h = float(ctx.h);
  const GunState& p2 = ctx.seats[1];
  // Two frames after stick or gyro stopped, the movement since k = 2 is stored under the block's
  // number.
  if (fix >= kBlocksFrom && fix < kBlocksFrom + kBlocks * kBlockFrames &&
      (fix - kBlocksFrom) % kBlockFrames == 14)
    m.blockMoves[std::size_t((fix - kBlocksFrom) / kBlockFrames)] = p2.x - m.base[2];
  switch (fix) {
    case 0: {
      const std::array<float, 2> two = twoPadCursor();
      // A's four readings span 30 ms and B's go on from earlier ones, which is why B is expected
      // to move further. The upper limit on A also catches B's turns leaking in while its trigger
      // is up.
      ctx.check(two[0] > 5 && two[0] < 30 && two[1] > 30 && two[1] < 40,
                printfText("menu cursor, two pads: A's gyro with its L2 %+.1f (B without its own "
                           "L2: nothing), B with its L2 %+.1f",
                           double(two[0]), double(two[1])));
      // The pairs are chosen so that the answers differ: Plume covers the PS5 pad but not the
      // Switch 2 or GameCube ones, and Tolva covers the Switch 2. packFor then has to fall back to
      // Tolva, and for the N64 to no pack at all.
      const bool a = packHasIcons(kPlume, kStyleSwitch2), b = packHasIcons(kTolva, kStyleSwitch2),
                 c = packHasIcons(kPlume, kStylePs5), d = packHasIcons(kPlume, kStyleGameCube);
      const int n64 = packFor(kPlume, kStyleN64);
      ctx.check(!a && b && c && !d && packFor(kPlume, kStyleSwitch2) == kTolva && n64 == kNoPack &&
                    packFor(kTolva, kStylePs5) == kTolva,
                printfText("button packs: Plume Switch 2 %d, Tolva Switch 2 %d, Plume PS5 %d, Plume "
                           "GameCube %d, N64 -> %d (Simple 2)",
                           int(a), int(b), int(c), int(d), n64));
      const ButtonStyle sw2 = buttonStyle(ctx.config, kStyleSwitch2);
      ctx.check(sw2.grey == std::array<int, 3>{1, 0, 0} &&
                    sw2.help.find("No Plume icons") != std::string::npos &&
                    sw2.help.find("Tolva") != std::string::npos,
                printfText("Button Style with a Switch 2 pad: Plume grey %d, Tolva grey %d, help ",
                           sw2.grey[0], sw2.grey[1]) +
                    sw2.help);
      // The contrast to the Switch 2 case: with icons in each pack, the help must not contain a
      // "No ..." sentence either.
      const ButtonStyle ps5 = buttonStyle(ctx.config, kStylePs5);
      ctx.check(
          ps5.grey == std::array<int, 3>{0, 0, 0} && ps5.help.find("No ") == std::string::npos,
          "Button Style with a DualSense: nothing grey, the usual help");
      {
        ControlsRows c(ctx.config, kStylePs5);
        Frontend::Extra* touchRow = c.row("Touchpad Cursor Sensitivity");
        Frontend::Extra* gyroRow = c.row("Gyro Cursor Sensitivity");
        std::string touchText, gyroText;
        // The row and its functions are tested before use. If one is missing the text stays empty
        // and the check below fails instead of crashing.
        if (touchRow && touchRow->setNumber && touchRow->value) {
          touchRow->setNumber(150);
          touchText = touchRow->value();
        }
        // Read before the gyro row is touched, to prove that the first row changed its own setting
        // and left the other at 100.
        const int touchAfterTouch = c.config().touchcursorsens,
                  gyroAfterTouch = c.config().gyrocursorsens;
        if (gyroRow && gyroRow->setIndex && gyroRow->value) {
          // Index 19 has to mean 200 %, as in a list that begins at 10 % and goes up in tens: 10 +
          // 19 × 10.
          gyroRow->setIndex(19);
          gyroText = gyroRow->value();
        }
        const int aimRows = c.count("Aim Sensitivity");
        ctx.check(
            aimRows == 0 && touchText == "150%" && touchAfterTouch == 150 &&
                gyroAfterTouch == 100 && gyroText == "200%" && c.config().touchcursorsens == 150 &&
                c.config().gyrocursorsens == 200,
            printfText("Controls: %d Aim Sensitivity rows; Touchpad Cursor Sensitivity "
                       "bar 150 = \"%s\" (touch %d, gyro %d), Gyro Cursor Sensitivity "
                       "200%% = \"%s\" (touch %d, gyro %d)",
                       aimRows, touchText.c_str(), touchAfterTouch, gyroAfterTouch,
                       gyroText.c_str(), c.config().touchcursorsens, c.config().gyrocursorsens));
      }
      // One run with both speeds at 100 and one with each raised to 250. The raised one must move
      // 2.5 times as far, within 2.5 % of the base movement, while the other stays the same.
      const std::array<float, 2> base = cursorStep(100, 100), touch = cursorStep(250, 100),
                                 gyro = cursorStep(100, 250);
      ctx.check(base[0] > 5 && base[1] > 5 && std::fabs(touch[0] - 2.5f * base[0]) <= 0.025f * base[0] &&
                    std::fabs(touch[1] - base[1]) <= 0.001f &&
                    std::fabs(gyro[1] - 2.5f * base[1]) <= 0.025f * base[1] &&
                    std::fabs(gyro[0] - base[0]) <= 0.001f,
                printfText("menu cursor: touchpad / gyro at 100/100 %.2f / %.2f, touchpad 250 %.2f "
                           "/ %.2f, gyro 250 %.2f / %.2f",
                           double(base[0]), double(base[1]), double(touch[0]), double(touch[1]),
                           double(gyro[0]), double(gyro[1])));
      // The speed rows are the percentage fields; the keys found are shown.
      std::string keys;
      std::vector<std::string> speeds;
      bool ranges = true, olderKey = false, onTop = false;
      int count = 0;
      const PadField* fields = padFields(count);
      for (int i = 0; i < count; ++i) {
        const PadField& f = fields[i];
        for (const char* old : kOlderPadKeys) olderKey = olderKey || std::strcmp(f.word, old) == 0;
        // A step above 1 is what marks a field as a percentage; the rest are choices or switches
        // and are left out of the list.
        if (f.step <= 1) continue;
        speeds.emplace_back(f.word);
        keys += std::string(" ") + f.word;
        ranges = ranges && f.lo == 10 && f.hi == 500 && padFieldText(f, 120) == "120%";
        onTop = onTop || std::strstr(padFieldHelp(f.word), "on top of") != nullptr;
      }
      // The vectors are compared whole, so a missing, additional or reordered speed row fails the
      // check as well.
      ctx.check(speeds == std::vector<std::string>{"aimstick", "aimfine", "aimgyro", "aimtouch"} &&
                    ranges && !olderKey && !onTop,
                printfText("Controller page: the per-input speed rows%s (want aimstick aimfine "
                           "aimgyro aimtouch), 10-500 %%",
                           keys.c_str()));
      break;
    }
    case 1: {
      const TestFolder folder;
      LaunchConfig c;
      const bool read = folder.loadIniText(kMigrateFile, kV3Speeds, c);
      const PadSettings& p1 = c.pads[0];
      // Kept for blocks 18 and 19, which play the converted settings on a real pad and compare the
      // movement with the older speed.
      m.keptPad = p1;
      // Turns a percentage back into a speed, with k the speed at 100 %, and compares it with the
      // older one. Classic's stick: 175 × 2.4 / 100 = 4.2. One point more or less changes that by
      // 0.024, beyond the 0.0211 allowed, so only 175 passes.
      const auto near = [](int v, float k, float want, float t) {
        return std::fabs(float(v) * k / 100 - want) <= t;
      };
      const auto& cl = p1.kinds[kPadClassic];
      const auto& mo = p1.kinds[kPadMotion];
      const auto& mix = p1.kinds[kPadMix];
      const auto& to = p1.kinds[kPadTouch];
      // Player 2's text has high values throughout, so the converted speed passes the upper limit
      // and must stop at 500 %. Player 3 has no keys and must come out at 100 %.
      const int p2stick = c.pads[1].kinds[kPadClassic].aimstick;
      const bool same = read && near(cl.aimstick, 2.4f, 4.2f, 0.0211f) &&
                        near(cl.aimfine, 0.96f, 1.26f, 0.0064f) &&
                        near(cl.aimtouch, 1, 3.0f, 0.0151f) && near(mo.aimgyro, 1, 1.53f, 0.00775f) &&
                        near(mix.aimgyro, 1, 3.06f, 0.0154f) &&
                        near(mix.aimfine, 0.96f, 1.728f, 0.00874f) &&
                        near(to.aimtouch, 1, 1.8f, 0.0091f) && p2stick == 500 &&
                        c.gyrocursorsens == 60 && c.pads[2].kinds[kPadMix].aimgyro == 100;
      ctx.check(same, printfText("older launcher.ini converted: Classic %d/%d/%d%%, Motion gyro "
                                 "%d%%, Motion + stick %d/%d%%, Touchpad %d%%, P2 Classic stick "
                                 "%d%% (clamped), menu cursor %d/%d%%: the same speeds %d",
                                 cl.aimstick, cl.aimfine, cl.aimtouch, mo.aimgyro, mix.aimgyro,
                                 mix.aimfine, to.aimtouch, p2stick, c.touchcursorsens,
                                 c.gyrocursorsens, int(same)));
      std::string text;
      LaunchConfig back, v4;
      const bool saved = folder.saveAndRead(kMigrateFile, c, text, back);
      const bool padv4 = contains(text, "padv=4"), aimstick = contains(text, "aimstick");
      const bool oldKeys = contains(text, ".speed=") || contains(text, "aimsens=");
      // The key has to stand at the start of the text or of a line, since a plain search would
      // also find it inside "gyrocursorspeed=".
      const bool cursor = text.rfind("cursorspeed=7\n", 0) == 0 || contains(text, "\ncursorspeed=7\n");
      // Compared with sameAsSaved because a plain comparison would also look at speeds the file
      // has no key for.
      const bool equal = saved && sameAsSaved(back, c);
      folder.loadIniText(kMigrateFile, kV4OldKeys, v4);
      const int stick = v4.pads[0].kinds[kPadClassic].aimstick;
      const int gyro = v4.pads[0].kinds[kPadMix].aimgyro;
      ctx.check(padv4 && aimstick && !oldKeys && cursor && equal && stick == 130 && gyro == 100,
                printfText("launcher.ini saved: padv=4 %d, aimstick %d, old pad keys %d, "
                           "cursorspeed=7 %d; read back the same %d; a padv 4 file kept (stick %d, "
                           "gyro %d)",
                           int(padv4), int(aimstick), int(oldKeys), int(cursor), int(equal), stick,
                           gyro));
      break;
    }
    case 7:
      // The crosshair may leave the window, but by no more than a margin of 5 % of its height; the
      // 0.01 allows for rounding.
      ctx.check(p2.x > w && p2.x <= w + 0.05f * h + 0.01f,
                printfText("Classic: the stick pushes the crosshair past the window's right edge "
                           "(x %.1f, window %.0f, margin %.1f)",
                           double(p2.x), double(w), double(0.05f * h)));
      break;
    case 8:
      // Confirms that the position counts as outside in the very frame of the trigger pull, so the
      // reload that follows can be put down to it.
      ctx.check(p2.x < 0 || p2.x >= w || p2.y < 0 || p2.y >= h,
                "the stick past the edge: off the screen");
      ctx.countCheck(0, 0, 0, 1, 0, 0, "R2 with the stick past the edge = the off-screen reload");
      break;
    case 9:
      ctx.check(p2.x > w, printfText("after the off-screen reload the crosshair stays (x %.1f; not "
                                     "the middle)",
                                     double(p2.x)));
      break;
    case 11:
      ctx.check(std::fabs(p2.x - 0.5f * w) <= 0.01f && std::fabs(p2.y - 0.5f * h) <= 0.01f,
                printfText("%s: P2 at (%.1f, %.1f), wanted the middle", "a click of the left stick",
                           double(p2.x), double(p2.y)));
      break;
    case 22:
      // Ten frames at twice the speed and a quarter for half tilt: 10 × 2 × 0.25 = 5 stick steps.
      m.checkMoved(ctx, "Classic's Stick Sensitivity 200%: the stick half way for 10 frames", 2,
                   5 * g, 0, 1.2f);
      break;
    case 23: {
      const int style = ctx.pads.styleOf(1);
      ctx.check(style == Pads::kMotionStick, "Motion + stick: style " + std::to_string(style));
      break;
    }
    case 24: {
      const TestFolder folder;
      LaunchConfig v2, v3, back;
      folder.loadIniText(kStylesFile, kV2Styles, v2);
      const int s1 = v2.pads[0].style, s2 = v2.pads[1].style, s3 = v2.pads[2].style;
      const int shake = v2.pads[0].kinds[kPadMix].shake;
      ctx.check(s1 == 3 && s2 == 4 && s3 == 3 && shake == 2,
                printfText("launcher.ini padv 2: styles %d %d %d (want 3 4 3), Motion + stick's "
                           "shake %d (want 2)",
                           s1, s2, s3, shake));
      folder.loadIniText(kStylesFile, kV3Styles, v3);
      ctx.check(v3.pads[0].style == 4 && v3.pads[1].style == 4,
                printfText("launcher.ini padv 3: styles %d %d (want 4 = Touchpad, 4 clamped)",
                           v3.pads[0].style, v3.pads[1].style));
      // Changes the style after loading, so the value read back can only come from the save and
      // not from the older text.
      v2.pads[0].style = Pads::kMotion;
      std::string text;
      const bool saved = folder.saveAndRead(kStylesFile, v2, text, back);
      const bool padv4 = contains(text, "padv=4"), sideways = contains(text, "sideways");
      const bool kept = saved && back.pads[0].style == Pads::kMotion;
      ctx.check(padv4 && !sideways && kept,
                printfText("launcher.ini saved (%zu bytes): padv=4 %d, sideways keys %d, the style "
                           "kept %d",
                           text.size(), int(padv4), int(sideways), int(kept)));
      break;
    }
    case 25: {
      int count = 0, grips = 0;
      const PadField* fields = padFields(count);
      const PadField* style = nullptr;
      for (int i = 0; i < count; ++i) {
        if (contains(fields[i].word, "grip")) ++grips;
        // Found by its member pointer instead of its key, so the check does not depend on how the
        // row is spelled.
        if (fields[i].seatField == &PadSettings::style) style = &fields[i];
      }
      // -1 without a style row, which fails the check below and keeps padFieldText from being
      // called on a null pointer.
      const int last = style ? style->hi : -1;
      const std::string name = style ? padFieldText(*style, last) : "";
      ctx.check(grips == 0 && last == 4,
                printfText("the Controller page: no Grip row (%d), styles 0..%d, the last \"%s\"",
                           grips, last, name.c_str()));
      break;
    }
    case 36:
      // Screen y grows downwards, so raising the front by 0.3 × 10 / 60 = 0.05 rad is a negative
      // movement.
      m.checkMoved(ctx, "Motion + stick (flat): the front raised = up", 2, 0, -0.05f * r, 1);
      break;
    case 47:
      m.checkMoved(ctx, "Motion + stick (flat): turned right = right", 2, kTurn * r, 0, 1);
      break;
    case 60:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "Motion + stick: West = reload (as printed)");
      break;
    case 61:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "Motion + stick: East = reload (as printed)");
      break;
    case 410: {
      for (std::size_t p = 0; p < 6; ++p) {
        // The three variants of pair p in the order fixBefore ran them: plain, the others at 250
        // %, its own at 200 %. The test for more than 3 px stops an input that did nothing from
        // passing, since 0 equals both 0 and twice 0.
        const float a = m.blockMoves[3 * p], b = m.blockMoves[3 * p + 1], c = m.blockMoves[3 * p + 2];
        ctx.check(a > 3 && std::fabs(b - a) <= 0.01f * a + 0.3f &&
                      std::fabs(c - 2 * a) <= 0.02f * a + 0.6f,
                  printfText("%s, %s Sensitivity: alone at 100%% %.2f px, the other three at 250%% "
                             "%.2f, its own 200%% %.2f (want the same, x2)",
                             kPairs[p].styleName, kPairs[p].inputName, double(a), double(b),
                             double(c)));
      }
      // The older speed of 4.2 window heights a second, at half tilt and so a quarter of it, for
      // ten frames: 4.2 × 0.25 × 10 = 10.5 sixtieths of the height.
      const float stick = m.blockMoves[18], oldStick = 10.5f * h / 60;
      ctx.check(std::fabs(stick - oldStick) <= 0.01f * oldStick + 0.5f,
                printfText("the converted older settings move as before: Classic stick %.2f px (old "
                           "%.2f)",
                           double(stick), double(oldStick)));
      // The three older factors multiply to 1.7 × 1.2 × 1.5 = 3.06, the same speed the conversion
      // check of frame 1 wants for this gyro.
      const float gyro = m.blockMoves[19], oldGyro = kTurn * 1.7f * 1.2f * 1.5f * r;
      ctx.check(std::fabs(gyro - oldGyro) <= 0.015f * oldGyro + 1,
                printfText("the converted older settings move as before: Motion + stick gyro %.2f "
                           "px (old %.2f)",
                           double(gyro), double(oldGyro)));
      break;
    }
    case 413:
      // Goes straight to the outer context so that this check does not add itself to the number it
      // compares.
      outer.check(m.fixChecks == kFixChecks,
                  printfText("padfix: %d of %d checks ran", m.fixChecks, kFixChecks));
      break;
    default:
      break;
  }
}

}  // namespace vesk::game
