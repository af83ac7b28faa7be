/*
 * Turns the command line into the run's choices and settings overrides. parseCommandLine walks the
 * arguments with one ArgCursor, looks each word up in kOptions and calls its handler, which takes
 * its values off the same cursor and writes through the OptionContext. A handler ends the run by
 * setting an exit code of 0 or more, and options further right are then not read. Words the table
 * lacks go to the netplay parser; what neither knows is an error. Handlers write at once, so for a
 * plain value the last one given stands.
 */
#include "src/start/options.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

#include "game/modes/boss_mode.h"
#include "game/modes/horde.h"
#include "game/settings/setting_codecs.h"
#include "lang/subtitle_mode.h"
#include "render/crt_settings.h"
#include "render/gamma.h"
#include "src/start/dev_switches.h"
#include "src/start/folders.h"
#include "util/leading_int.h"
#include "util/version.h"

namespace vesk {
namespace {

using game::LaunchConfig;

constexpr long long kSurvivalTestFrames = 400000;

// Number rules of the command line.
int num(const std::string& v) { return util::leadingInt(v).value_or(0); }
// Frame numbers are read as 64-bit values, beyond what num can hold. Text that is no number gives
// 0.
std::uint64_t frameNumber(const std::string& v) { return std::strtoull(v.c_str(), nullptr, 10); }
double decimal(const std::string& v) { return std::strtod(v.c_str(), nullptr); }

// Up to out.size() decimal integers separated by the given characters, as
// sscanf reads "%d:%d=%d": blanks may lead each number, reading stops at the
// first text that does not fit the pattern. Returns how many were read, or -1
// when one of them lies outside the 32-bit range.
int scanInts(std::string_view text, std::string_view separators, std::span<std::int32_t> out) {
  // Traced for "2:15=1" with ":=" and three places: 2 is read and the colon dropped, 15 is read
  // and the equals sign dropped, 1 is read and the result is 3. The text "2:x" stops at the x and
  // gives 1. Places not reached keep what the caller put there, which is how callers supply
  // defaults.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    // When nothing but blanks is left, start is npos; the min turns that into removing the whole
    // text, and from_chars then fails on the empty rest.
    text.remove_prefix(std::min(start, text.size()));
    // from_chars takes no leading plus, which sscanf does, so it is dropped here. A "+-5" keeps
    // its plus and therefore fails as it should for a number with two signs.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return -1;
    if (ec != std::errc()) return static_cast<int>(i);
    out[i] = value;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    // The last place returns before separators is indexed, so separators needs one character fewer
    // than out has places.
    if (i + 1 == out.size() || text.empty() || text[0] != separators[i]) return static_cast<int>(i + 1);
    text.remove_prefix(1);
  }
  // Reached only when out is empty, since the last place returns inside the loop.
  return static_cast<int>(out.size());
}

bool startsWithDashes(const char* arg) { return arg && arg[0] == '-' && arg[1] == '-'; }

// Calls fn with each comma-separated item of a list value, empty ones too.
template <typename Fn>
void forEachItem(const std::string& v, Fn&& fn) {
  // An item is found even in an empty value: "" calls fn once with an empty item, and "5,,7" calls
  // it with 5, an empty item and 7. Callers that want no empty items test for them.
  std::size_t at = 0;
  while (true) {
    // The last item has no comma behind it; npos is held at the size, and that size also serves as
    // the sign to stop.
    const std::size_t comma = std::min(v.find(',', at), v.size());
    fn(v.substr(at, comma - at));
    if (comma == v.size()) return;
    at = comma + 1;
  }
}

// Handlers write "return refuse(...)" to print the reason and leave in one step. The code must be
// 0 or more, because parseCommandLine takes a negative exitCode to mean go on.
void refuse(OptionContext& c, int code, const std::string& message) {
  std::fputs(message.c_str(), c.err);
  c.exitCode = code;
}

// A word and the value it stands for.
struct Word {
  const char* word;
  int value;
};

// The value of a listed word; `other` for any other word.
template <std::size_t N>
int wordValue(const std::array<Word, N>& words, const std::string& v, int other) {
  // Words must match exactly, capitals included: "PC" is not "pc" and gets the fallback.
  for (const Word& w : words) {
    if (v == w.word) return w.value;
  }
  return other;
}

// A listed word, else a number held in lo..hi.
template <std::size_t N>
int wordOrNumber(const std::array<Word, N>& words, const std::string& v, int lo, int hi) {
  for (const Word& w : words) {
    if (v == w.word) return w.value;
  }
  // A word that is neither listed nor a number counts as 0 and is then held in the range, so for
  // 0..3 a misspelt word gives 0 and "9" gives 3.
  return std::clamp(num(v), lo, hi);
}

// Row makers: what most options do with their value.
template <auto Member>
void on(OptionContext& c) {
  // The member is a template argument, so every row of kOptions gets a function of its own that
  // needs no captured state and fits the constexpr table.
  c.run.*Member = true;
}
template <auto Member>
void off(OptionContext& c) {
  c.run.*Member = false;
}
template <auto Member>
void text(OptionContext& c) {
  // As the last argument, an option without its value stores an empty string.
  c.run.*Member = c.args.next();
}
template <auto Member>
void append(OptionContext& c) {
  (c.run.*Member).push_back(c.args.next());
}
template <auto Member, int Lo, int Hi>
void clamped(OptionContext& c) {
  // Text without a leading number counts as 0 before the clamp, so "--players x" gives 1, the low
  // end, and "--players 9" gives 4.
  c.run.settings.*Member = std::clamp(num(c.args.next()), Lo, Hi);
}
template <auto Member>
void nonEmptyPath(OptionContext& c) {
  // A missing or empty value leaves the setting as it was instead of overriding a stored path with
  // nothing.
  if (std::string v = c.args.next(); !v.empty()) c.run.settings.*Member = v;
}
template <auto Member, int Value>
void settingTo(OptionContext& c) {
  c.run.settings.*Member = Value;
}
// "off" (and the listed other words) switch a setting off; any other word on.
template <auto Member>
void unlessOff(OptionContext& c) {
  // With the value left out at the end of the line the word is empty, which is not "off", so the
  // setting goes on.
  c.run.settings.*Member = c.args.next() != "off";
}
template <auto Member, auto& Words, int Other>
void word(OptionContext& c) {
  c.run.settings.*Member = wordValue(Words, c.args.next(), Other);
}
template <auto Member, int Lo>
void atLeast(OptionContext& c) {
  // There is a lower limit only; text that is no number counts as 0 and is raised to Lo.
  c.run.*Member = std::max(num(c.args.next()), Lo);
}
template <auto Member>
void frameList(OptionContext& c) {
  (c.run.*Member).push_back(frameNumber(c.args.next()));
}

// Words missing from a table get the fallback in the option's row of kOptions, here 0. That is why
// "auto" needs a value of its own, -1.
constexpr std::array<Word, 2> kGameSpeed = {{{"60", 1}, {"auto", -1}}};
constexpr std::array<Word, 3> kTeamFlash = {{{"full", 1}, {"reduced", 2}, {"off", 3}}};
constexpr std::array<Word, 2> kModels = {{{"pc", 1}, {"mixed", 2}}};
constexpr std::array<Word, 2> kSound = {{{"arcade", 1}, {"pc", 2}}};
// The row's fallback is 2, so an unknown voice word differs from both "auto" and the Spanish
// words.
constexpr std::array<Word, 3> kVoice = {{{"es", 1}, {"spanish", 1}, {"auto", 0}}};
constexpr std::array<Word, 1> kGameText = {{{"ja", 1}}};
constexpr std::array<Word, 2> kPcRenderer = {{{"d3d", 1}, {"direct3d", 1}}};
constexpr std::array<Word, 1> kDrawDepth = {{{"buffer", 0}}};
constexpr std::array<Word, 2> kAspect = {{{"4:3", 1}, {"16:10", 2}}};
constexpr std::array<Word, 1> kWiden = {{{"original", 1}}};
constexpr std::array<Word, 4> kTransparency = {
    {{"auto", 3}, {"dots", 2}, {"smooth", 1}, {"dark", 0}}};
constexpr std::array<Word, 2> kHitMarks = {{{"see-through", 1}, {"smooth", 1}}};
constexpr std::array<Word, 1> kBossNames = {{{"codenames", 1}}};
// The digits are listed as words because word() reads no numbers. "1" is not listed and gets the
// row's fallback, which is 1 as well.
constexpr std::array<Word, 4> kShotFlashSize = {{{"small", 0}, {"0", 0}, {"large", 2}, {"2", 2}}};
constexpr std::array<Word, 3> kCutCross = {{{"hide", 0}, {"subtle", 1}, {"show", 2}}};
constexpr std::array<Word, 5> kSightSize = {
    {{"tiny", 0}, {"small", 1}, {"medium", 2}, {"large", 3}, {"huge", 4}}};
constexpr std::array<Word, 4> kSightThickness = {
    {{"thin", 0}, {"medium", 1}, {"thick", 2}, {"bold", 3}}};
constexpr std::array<Word, 1> kMenuStyle = {{{"remake", 1}}};
constexpr std::array<Word, 2> kLiveBg = {{{"on", 1}, {"off", 2}}};
constexpr std::array<Word, 2> kMusicNumbering = {{{"pc", 1}, {"vantor", 2}}};
constexpr std::array<Word, 4> kInput = {{{"pad", 2}, {"gamepad", 2}, {"gun", 3}, {"keyboard", 1}}};
// Several words share a value, so a style can be asked for by either name; an unknown word gives
// 0, which no listed word has.
constexpr std::array<Word, 8> kPadStyle = {{{"classic", 1},
                                            {"stick", 1},
                                            {"motion", 2},
                                            {"gyro", 2},
                                            {"mix", 3},
                                            {"sideways", 3},
                                            {"touch", 4},
                                            {"touchpad", 4}}};
constexpr std::array<Word, 2> kVrEye = {{{"left", 0}, {"right", 1}}};

// Options whose handling is more than a row maker.

void lifeCount(OptionContext& c, int SettingOverrides::*member) {
  // The count is stored as read, without a range; --lives, by contrast, is clamped in its row.
  c.run.settings.*member = num(c.args.next());
}

void whizzo(OptionContext& c) {
  const std::string v = c.args.next();
  const int level = game::whizzoParse(v);
  if (level < 0)
    return refuse(c, 1, "--whizzo-mode " + v + ": off, frenzy, overkill or nightmare\n");
  // Reached only with a known level, since a negative one has already ended the run. --speed uses
  // this handler too, so the later of the two options wins.
  c.run.settings.whizzomode = level;
}

template <int Player>
void input(OptionContext& c) {
  // An unknown word gives 0 here, and "keyboard" for player 1 is brought to that same value.
  int v = wordValue(kInput, c.args.next(), 0);
  if (Player == 1 && v == 1) v = 0;  // player 1 has no keyboard choice
  (Player == 1 ? c.run.settings.p1input : c.run.settings.p2input) = v;
}

template <int Player>
void padStyle(OptionContext& c) {
  // Players count from 1 and the array from 0, so --p2-style writes padStyle[1].
  c.run.settings.padStyle[Player - 1] = wordValue(kPadStyle, c.args.next(), 0);
}

void seatBot(OptionContext& c) {
  unsigned seat = 0, level = 0;
  // Both numbers and a seat from 2 to 4 are required, otherwise the option is passed over without
  // a message. "3:9" sets bots[2] to 4, as the level is capped there.
  if (std::sscanf(c.args.next().c_str(), "%u:%u", &seat, &level) != 2 || seat < 2 || seat > 4)
    return;
  c.run.settings.bots[seat - 1] = static_cast<int>(std::min(level, 4u));
}

void characters(OptionContext& c) {
  const std::string v = c.args.next();
  if (!charPicksParse(v, c.run.start.charPick, c.hooks.extraCharacterKeys))
    return refuse(c, 1, "--char " + v + ": seat=character, e.g. 1=tamsel,2=g\n");
  // The text itself is kept as the setting, while charPick already holds the parsed picks. It is
  // stored after the check, so a refused text does not get here.
  c.run.settings.characters = v;
}

template <double RunOptions::*Member>
void fourPlayerStep(OptionContext& c) {
  c.run.*Member = std::clamp(decimal(c.args.next()), 0.0, 2.0);
}

void bloodRgb(OptionContext& c) {
  // The value is hexadecimal, with or without 0x. The mask keeps the low 24 bits, so "1FF8000"
  // becomes FF8000 and the result fits an int without turning negative.
  c.run.settings.bloodrgb =
      static_cast<int>(std::strtoul(c.args.next().c_str(), nullptr, 16) & 0xFFFFFFu);
}

void subtitleSize(OptionContext& c) {
  // Zero, a negative number or text leaves the size alone; other numbers are held in the range, so
  // 10 becomes 25 and 900 becomes 400.
  if (const int n = num(c.args.next()); n >= 1)
    c.run.settings.subtitlesize = std::clamp(n, 25, 400);
}

void subtitles(OptionContext& c) {
  // An unknown word leaves the mode as it was, without a message.
  if (const int mode = subs::modeParse(c.args.next()); mode >= 0) c.run.settings.subtitles = mode;
}

void renderer(OptionContext& c) {
  const std::string v = c.args.next();
  // Without the hook no name can be resolved, so any value is refused in the same way as an
  // unknown one.
  const int backend = c.hooks.backendFromKey ? c.hooks.backendFromKey(v.c_str()) : -1;
  if (backend < 0) return refuse(c, 1, "--renderer auto, gl or angle\n");
  c.run.settings.renderer = backend;
}

template <auto Member>
void gammaOption(OptionContext& c) {
  const std::string v = c.args.next();
  const int g = gammaParse(v.c_str());
  // Both gamma options share this function, and the member it was made for tells which name the
  // message has to show.
  const char* name = Member == &SettingOverrides::gamma ? "--gamma" : "--menu-gamma";
  if (g < 0)
    return refuse(c, 2, std::string(name) + ": a number from 0.6 to 2.0 (not " + v + ")\n");
  // A result of 0 is accepted but stores nothing, so the setting stays as it was.
  if (g >= 1) c.run.settings.*Member = g;
}

void crt(OptionContext& c) {
  const std::string v = c.args.next();
  const int preset = crtPresetParse(v);
  if (preset < 0) return refuse(c, 2, "--crt: off, arcade, tv, sharp or custom (not " + v + ")\n");
  c.run.settings.crtPreset = preset;
}

void sight(OptionContext& c) {
  const std::string v = c.args.next();
  std::string custom;
  const int style = c.hooks.sightStyleFromWord ? c.hooks.sightStyleFromWord(v, custom) : 0;
  // A negative style from an unknown word becomes 0. The custom text is written in either case, so
  // an earlier --crosshair leaves none of its own behind.
  c.run.settings.sightStyle = std::max(style, 0);
  c.run.settings.sightCustom = custom;
}

void windowSize(OptionContext& c) {
  int w = 0, h = 0;
  // Both numbers are read into locals first, so "800" alone changes neither the size nor
  // sizeGiven.
  if (std::sscanf(c.args.next().c_str(), "%dx%d", &w, &h) != 2) return;
  c.run.width = w;
  c.run.height = h;
  c.run.sizeGiven = true;
}

void vrEye(OptionContext& c) {
  // Any word but left or right gives 2, and vrEyeSet records that the option was given at all.
  c.run.vrEye = wordValue(kVrEye, c.args.next(), 2);
  c.run.vrEyeSet = true;
}

void vrHead(OptionContext& c) {
  auto& h = c.run.vrHead;
  // One number is enough: "0.2" sets the first part and leaves the other two as they were. Text
  // without a number clears vrHeadSet, even after an earlier option that set it.
  c.run.vrHeadSet = std::sscanf(c.args.next().c_str(), "%f,%f,%f", &h[0], &h[1], &h[2]) >= 1;
}

void typist(OptionContext& c) {
  // The locals start from the present values, so parts left out keep them: "80" changes the speed
  // and leaves accuracy and seed. They also have exactly the types the format needs, whatever the
  // types of the fields.
  float wpm = static_cast<float>(c.run.qwelWpm), acc = static_cast<float>(c.run.qwelAcc);
  unsigned long long seed = c.run.qwelSeed;
  std::sscanf(c.args.next().c_str(), "%f,%f,%llu", &wpm, &acc, &seed);
  c.run.qwelWpm = wpm;
  c.run.qwelAcc = acc;
  c.run.qwelSeed = seed;
}

// The horde sizes are peeked: the next argument is taken only when it is one.
int peekHordeSize(OptionContext& c) {
  const char* next = c.args.peek();
  // No next argument and an unknown word both give a size that is not positive. The argument then
  // stays on the cursor and is read as an option of its own.
  const int size = next ? game::HordeMode::sizeParse(next) : 0;
  if (size > 0) c.args.next();
  return size;
}

void hordeMode(OptionContext& c) {
  const int size = peekHordeSize(c);
  // Without a size the mode takes 2. In "--horde-mode --mute" the peek leaves --mute for the main
  // loop.
  c.run.start.hordeSize = size > 0 ? size : 2;
}

void hordeSize(OptionContext& c) {
  const int size = peekHordeSize(c);
  if (size <= 0) return refuse(c, 1, "--horde-size: low, normal or high\n");
  c.run.start.hordeSize = size;
}

void survival(OptionContext& c) {
  const std::string v = c.args.next();
  const int count = static_cast<int>(c.hooks.survivalArenas.size());
  // A missing value picks the first arena if there is one; otherwise -1 sends the text to the
  // parse hook, and a result still below 0 is refused with the list of names.
  int arena = v.empty() && count > 0 ? 0 : -1;
  if (arena < 0 && c.hooks.survivalArenaParse) arena = c.hooks.survivalArenaParse(v);
  if (arena < 0) {
    std::string message = "--survival " + v + ": one of";
    for (const std::string& name : c.hooks.survivalArenas) message += " " + name;
    return refuse(c, 1, message + " (or 1-" + std::to_string(count) + ")\n");
  }
  c.run.start.survivalArena = arena;
  c.run.autofireQuiet = true;
}

// The survival test plays by the automatic fire with its lives kept, so
// that it reaches its round, 400000 frames unless --frames gives the count.
void survivalTest(OptionContext& c) {
  c.run.survivalTest = std::max(num(c.args.next()), 1);
  c.run.autofire = c.run.livesKept = true;
  // A count of -1 stands for not given. A --frames to the left is therefore kept, and one to the
  // right overwrites this default.
  if (c.run.frames == -1) c.run.frames = kSurvivalTestFrames;
  // An arena chosen to the left stays; one chosen to the right replaces this first arena.
  if (c.run.start.survivalArena < 0) c.run.start.survivalArena = 0;
  c.run.autofireQuiet = true;
}

void survivalSeed(OptionContext& c) {
  // Base 0 lets the text choose its notation: "0x1F" is 31, "31" is decimal and "010" is octal,
  // giving 8.
  c.run.survivalSeed = static_cast<std::uint32_t>(std::strtoul(c.args.next().c_str(), nullptr, 0));
}

template <int RunOptions::*Member>
void wave(OptionContext& c) {
  c.run.*Member = std::max(num(c.args.next()), 0);
}

// Text that is no number counts as 0 and so gives the lowest cap, 1.
void survivalCap(OptionContext& c) { c.run.survivalCap = std::clamp(num(c.args.next()), 1, 64); }

void bossMode(OptionContext& c) {
  // The value may be left out: the next argument is taken only when it is
  // no option.
  std::string v = "all";
  if (const char* next = c.args.peek(); next && !startsWithDashes(next)) v = c.args.next();
  // The parser's 0 means an unknown name, so 0 cannot be a mode asked for on the command line.
  const int mode = game::bossModeParse(v);
  if (mode == 0)
    return refuse(c, 1, "--boss-mode " + v + ": chariot, hangedman, hermit, magician or all\n");
  c.run.start.bossMode = mode;
}

void pcChars(OptionContext& c) {
  int seat = 0;
  forEachItem(c.args.next(), [&](const std::string& item) {
    // The items fill the seats in order and a fifth is ignored. "5,,30" gives 5, 0 and 19, as an
    // empty item reads as 0; seats without an item keep their value.
    if (seat < 4) c.run.start.pcChars[seat++] = std::clamp(num(item), 0, 19);
  });
  c.run.start.pcMode = true;
}

// Chapters are typed from 1 and stored from 0: "2" stores 1, "9" is held at 4 and stores 3.
void chapter(OptionContext& c) { c.run.chapter = std::clamp(num(c.args.next()), 1, 4) - 1; }

void event(OptionContext& c) { c.run.event = num(c.args.next()); }

void startAt(OptionContext& c) {
  unsigned seat = 1;
  unsigned long long frame = 0;
  // The presets stand for whatever cannot be read, so an empty value means seat 1 at frame 0.
  std::sscanf(c.args.next().c_str(), "%u:%llu", &seat, &frame);
  const std::uint64_t index = std::clamp(seat, 1u, 4u) - 1;
  // One number carries both parts, the seat's index in the upper 32 bits and the frame in the
  // lower. "2:600" gives index 1 and so 4294967896. The index must be a 64-bit value before the
  // shift, and the mask keeps a large frame out of the seat's bits.
  c.run.startAt.push_back(index << 32 | (frame & 0xFFFFFFFFull));
}

void route(OptionContext& c) {
  const std::string v = c.args.next();
  // Only a number outside the range ends the run here. Routes with an impossible chapter or event
  // are collected in routeRefused and the start goes on.
  if (!readRoutes(v, c.run.route, c.run.routeRefused))
    refuse(c, 1, "--route " + v + ": chapter:event=choice, e.g. 2:15=1\n");
}

void sceneView(OptionContext& c) {
  const std::string v = c.args.next();
  std::int32_t n[2] = {0, 0};  // chapter, scene
  int entry = -1;
  // Both numbers are needed. The user counts chapters from 1 and the hook from 0, hence the test
  // for at least 1 and the subtraction; the list in the message adds the 1 again.
  if (scanInts(v, ":", n) == 2 && n[0] >= 1 && c.hooks.sceneEntryOf)
    entry = c.hooks.sceneEntryOf(n[0] - 1, n[1]);
  if (entry < 0) {
    std::string message = "--scene-view " + v + ": one of";
    for (const SceneEntry& e : c.hooks.sceneEntries)
      message += ' ' + std::to_string(e.chapter + 1) + ":" + std::to_string(e.scene);
    return refuse(c, 1, message + "\n");
  }
  c.run.start.sceneEntry = entry;
}

void cast(OptionContext& c) {
  const std::string v = c.args.next();
  if (!c.hooks.castFrom || !c.hooks.castFrom(v, c.run.cast)) {
    std::string names;
    for (const std::string& a : c.hooks.actors) names += (names.empty() ? "" : ", ") + a;
    return refuse(c, 1, "--cast " + v + ": up to four of " + names + " (- keeps a role's own)\n");
  }
  // Set after the cast was accepted, as a note that the roles come from the command line.
  c.run.castGiven = true;
}

void photoTest(OptionContext& c) {
  const std::string v = c.args.next();
  unsigned long long frame = 0;
  int frozen = 0;
  // The frame must be followed by a colon and at least 4 frozen frames: "3000:120" passes, while
  // "3000" and "3000:3" are refused.
  if (std::sscanf(v.c_str(), "%llu:%d", &frame, &frozen) != 2 || frozen < 4)
    return refuse(c, 1,
                  "--photo-test " + v + ": F:N (game frame, frozen frames >= 4), e.g. 3000:120\n");
  c.run.photoTestAt = frame;
  c.run.photoTestFor = frozen;
}

void frontendCursor(OptionContext& c) {
  // sscanf writes straight into the fields, so with "40" the second one keeps its value.
  std::sscanf(c.args.next().c_str(), "%d,%d", &c.run.frontendCursor[0], &c.run.frontendCursor[1]);
}

void yes(OptionContext& c) {
  c.run.confirmUninstall = true;
  c.run.replaceShortcut = true;
}

void createShortcut(OptionContext& c) {
  // The folder may be left out. An argument that begins with two dashes is taken as the next
  // option and stays on the cursor.
  c.run.createShortcut = true;
  if (const char* next = c.args.peek(); next && !startsWithDashes(next))
    c.run.shortcutDir = c.args.next();
}

void modelIds(OptionContext& c) {
  forEachItem(c.args.next(), [&](const std::string& item) {
    // Empty items are skipped because strtoul would turn them into the id 0. The ids are
    // hexadecimal.
    if (!item.empty())
      c.run.modelIds.push_back(static_cast<std::uint32_t>(std::strtoul(item.c_str(), nullptr, 16)));
  });
}

template <auto Member>
void values(OptionContext& c) {
  // Takes as many arguments as the member has elements, in their order, even ones that look like
  // options. Where the line ends early the rest become empty.
  for (std::string& v : c.run.*Member) v = c.args.next();
}

void interpDump(OptionContext& c) {
  // Two separate arguments follow this option, first the folder and then the frame, so the two
  // reads must keep this order.
  c.run.interpDumpDir = c.args.next();
  c.run.interpDumpAt = frameNumber(c.args.next());
}

// A CPU-played run buys its survival weapons by itself.
void bot(OptionContext& c) {
  c.run.bot = std::strtoll(c.args.next().c_str(), nullptr, 10);
  c.run.survivalBuyer = true;
}
// Anything below 2, text included, means one player, and larger numbers are held at two.
void botPlayers(OptionContext& c) { c.run.botPlayers = num(c.args.next()) < 2 ? 1 : 2; }
void botSkill(OptionContext& c) {
  // The list grows with every --bot-skill, and an empty item adds a 0 so that the positions of the
  // others hold.
  forEachItem(c.args.next(),
              [&](const std::string& item) { c.run.botSkill.push_back(decimal(item)); });
}
void textFit(OptionContext& c) { c.hooks.textFit(); }
void hudCover(OptionContext& c) { c.hooks.hudCover(decimal(c.args.next())); }
void renderFps(OptionContext& c) { c.run.renderFps = std::max(num(c.args.next()), 0); }
void frames(OptionContext& c) { c.run.frames = std::strtoll(c.args.next().c_str(), nullptr, 10); }
void stopAt(OptionContext& c) { c.run.stopAt = frameNumber(c.args.next()); }
void livesKept(OptionContext& c) { c.run.livesKept = c.args.next() != "0"; }
void frontendScreen(OptionContext& c) { c.run.frontendScreen = num(c.args.next()); }
// True for "2" and false for any other value, so "--solo-seat 1" undoes an earlier 2.
void soloSeat(OptionContext& c) { c.run.settings.soloseat = num(c.args.next()) == 2; }
void mixExtras(OptionContext& c) {
  const std::string v = c.args.next();
  c.run.settings.mixextras = v != "off" && v != "0";
}
void mixedPc(OptionContext& c) {
  c.run.settings.mixedmodels = game::mixedModelsParse(c.args.next());
}
void frameRate(OptionContext& c) { c.run.settings.framerate = game::parseFrameRate(c.args.next()); }
void crtSights(OptionContext& c) { c.run.settings.crtCrispSights = c.args.next() != "filtered"; }
void vrr(OptionContext& c) { c.run.settings.vrr = num(c.args.next()) != 0; }
void transparency(OptionContext& c) {
  c.run.settings.transparency = wordOrNumber(kTransparency, c.args.next(), 0, 3);
}
void cutCross(OptionContext& c) {
  c.run.settings.cutcross = wordOrNumber(kCutCross, c.args.next(), 0, 2);
}
void sightSize(OptionContext& c) {
  const std::string v = c.args.next();
  // A leading number decides which rule applies: "9" is clamped to 4, "large" is looked up and
  // gives 3, and an unknown word gives 0.
  c.run.settings.sightSize =
      util::leadingInt(v) ? std::clamp(num(v), 0, 4) : wordValue(kSightSize, v, 0);
}
void sightThickness(OptionContext& c) {
  const std::string v = c.args.next();
  c.run.settings.sightThickness =
      util::leadingInt(v) ? std::clamp(num(v), 0, 3) : wordValue(kSightThickness, v, 0);
}
void menuMusic(OptionContext& c) {
  // What is stored is the song's code, not the number that was typed.
  c.run.settings.menumusic = game::menuSongOf(num(c.args.next())).code;
}
void qwelTest(OptionContext& c) { c.run.start.typing = c.run.qwelTest = true; }
void qwelPlay(OptionContext& c) {
  c.run.start.typing = c.run.qwelPlay = true;
  // The typist values follow --qwel-play itself, so this option takes an argument, unlike
  // --qwel-test.
  typist(c);
}
void pcMode(OptionContext& c) { c.run.start.pcMode = true; }
void typing(OptionContext& c) { c.run.start.typing = true; }

// Options that end the run inside the loop, with only the options to their
// left recorded.
void aimAreaTest(OptionContext& c) { c.exitCode = c.hooks.aimAreaTest(); }
void glCheck(OptionContext& c) { c.exitCode = c.hooks.glCheck(); }
// The test's result is narrowed to two exit codes, 0 for passed and 2 for any failure.
void modsTest(OptionContext& c) { c.exitCode = c.hooks.modsPageTest() == 0 ? 0 : 2; }
void paceCheckOption(OptionContext& c) { c.exitCode = paceCheck(c.hooks, c.out); }
void makeGameExe(OptionContext& c) {
  const std::string path = c.args.next();
  std::string output;
  const bool ok = c.hooks.makeGameExe(packageFolder(), path, output);
  std::fprintf(c.out, "game exe: %s\n", output.c_str());
  c.exitCode = ok ? 0 : 1;
}
void vrPreviewTest(OptionContext& c) {
  // A failed self-test ends the run with 1. A passed one sets no exit code, so the loop reads on
  // and the game starts with the preview in place of a headset.
  if (c.hooks.vrSelfTest() != 0) {
    c.exitCode = 1;
  } else {
    c.run.render = true;
    c.run.vrBackend = "preview";
    c.run.vrTest = true;
  }
}

using R = RunOptions;
using S = SettingOverrides;

// Each row joins the exact word to the function that handles it, and the limits and fallbacks
// stand in the row as template arguments. findOption takes the first match, so a second row with
// the same word would not be reached. A handler has to take all its values from the cursor; one
// left behind would be read as the next option.
constexpr Option kOptions[] = {
    // Settings overrides: game rules and players.
    {"--players", clamped<&S::players, 1, 4>},
    {"--difficulty", clamped<&S::difficulty, 0, 4>},
    {"--lives", clamped<&S::lives, 0, 11>},
    {"--start-lives", [](OptionContext& c) { lifeCount(c, &S::startLives); }},
    {"--max-lives", [](OptionContext& c) { lifeCount(c, &S::maxLives); }},
    {"--chapter-retry", settingTo<&S::chapterretry, 1>},
    {"--solo-seat", soloSeat},
    {"--blood", clamped<&S::blood, 0, 5>},
    {"--blood-rgb", bloodRgb},
    {"--game-speed", word<&S::gamespeed, kGameSpeed, 0>},
    {"--whizzo-mode", whizzo},
    {"--speed", whizzo},
    {"--auto-reload", unlessOff<&S::autoreload>},
    {"--score-display", settingTo<&S::scoredisplay, 1>},
    {"--teammate-flashes", word<&S::teamflash, kTeamFlash, 0>},
    {"--shot-flash", settingTo<&S::gunflash, 2>},
    {"--p1-input", input<1>},
    {"--p2-input", input<2>},
    {"--p1-style", padStyle<1>},
    {"--p2-style", padStyle<2>},
    {"--seat-bot", seatBot},
    {"--char", characters},
    {"--4p-boss-step", fourPlayerStep<&R::bossStep>},
    {"--4p-enemy-step", fourPlayerStep<&R::enemyStep>},
    // Settings overrides: game data, sound and text.
    {"--arcade", nonEmptyPath<&S::arcade>},
    {"--pc", nonEmptyPath<&S::pc>},
    {"--spanish-pc", nonEmptyPath<&S::spanishpc>},
    {"--models", word<&S::models, kModels, 0>},
    {"--mixed-pc", mixedPc},
    {"--mix-extras", mixExtras},
    {"--sound", word<&S::sound, kSound, 0>},
    {"--voice", word<&S::voice, kVoice, 2>},
    {"--reload-voice", unlessOff<&S::reloadvoice>},
    {"--game-text", word<&S::gametext, kGameText, 0>},
    {"--pc-renderer", word<&S::pcrenderer, kPcRenderer, 0>},
    {"--subtitles", subtitles},
    {"--subtitle-size", subtitleSize},
    {"--lang", text<&R::lang>},
    // Settings overrides: picture, sights and window.
    {"--renderer", renderer},
    {"--frame-rate", frameRate},
    {"--vsync", unlessOff<&S::vsync>},
    {"--smooth", unlessOff<&S::smooth>},
    {"--draw-depth", word<&S::drawdepth, kDrawDepth, 1>},
    {"--aspect", word<&S::aspect, kAspect, 0>},
    {"--widen-2d", word<&S::widen2d, kWiden, 0>},
    {"--crt", crt},
    {"--crt-sights", crtSights},
    {"--gamma", gammaOption<&S::gamma>},
    {"--menu-gamma", gammaOption<&S::menugamma>},
    {"--black-level", clamped<&S::blacklevel, 0, 64>},
    {"--vrr", vrr},
    {"--transparency", transparency},
    {"--hit-marks", word<&S::hitmarks, kHitMarks, 0>},
    {"--boss-names", word<&S::bossnames, kBossNames, 0>},
    {"--shot-flash-size", word<&S::shotflashsize, kShotFlashSize, 1>},
    {"--no-crosshair", settingTo<&S::showcrosshairs, 0>},
    {"--show-crosshair", settingTo<&S::showcrosshairs, 1>},
    {"--cut-crosshairs", cutCross},
    {"--crosshair", sight},
    {"--crosshair-size", sightSize},
    {"--crosshair-thickness", sightThickness},
    {"--fullscreen", on<&R::fullscreen>},
    {"--windowed", on<&R::windowed>},
    {"--size", windowSize},
    {"--safe-mode", on<&R::safeMode>},
    // Settings overrides: menus and music.
    {"--menu-style", word<&S::menustyle, kMenuStyle, 0>},
    {"--live-bg", word<&S::livebg, kLiveBg, 0>},
    {"--menu-music", menuMusic},
    {"--music-numbering", word<&S::musicnumbering, kMusicNumbering, 0>},
    {"--no-music", settingTo<&S::music, 0>},
    {"--music-volume", clamped<&S::musicvolume, 0, 100>},
    {"--sfx-volume", clamped<&S::sfxvolume, 0, 100>},
    // VR.
    {"--vr", text<&R::vrBackend>},
    {"--vr-dual", on<&R::vrDualForce>},
    {"--vr-set", append<&R::vrSet>},
    {"--vr-eye", vrEye},
    {"--vr-head", vrHead},
    {"--quest-sim", on<&R::questSim>},
    {"--vr-check", on<&R::vrCheck>},
    {"--vr-preview-test", vrPreviewTest},
    // Typing mode.
    {"--qwel", typing},
    {"--typing", typing},
    {"--qwel-test", qwelTest},
    {"--qwel-play", qwelPlay},
    {"--qwel-typist", typist},
    {"--qwel-dict", text<&R::qwelDict>},
    {"--qwel-verbose", on<&R::qwelVerbose>},
    {"--qwel-practice-test", text<&R::qwelPracticeTest>},
    // Extra modes.
    {"--horde-mode", hordeMode},
    {"--horde-size", hordeSize},
    {"--survival", survival},
    {"--survival-test", survivalTest},
    {"--survival-seed", survivalSeed},
    {"--survival-smg-wave", wave<&R::survivalSmgWave>},
    {"--survival-weapons-wave", wave<&R::survivalWeaponsWave>},
    {"--survival-cycle-weapons", on<&R::survivalCycle>},
    {"--survival-cap", survivalCap},
    {"--survival-no-cut", off<&R::survivalCut>},
    {"--boss-mode", bossMode},
    {"--pc-mode", pcMode},
    {"--pc-free-play", on<&R::pcFreePlay>},
    {"--pc-char", pcChars},
    // Starting point, scenes and game flow.
    {"--chapter", chapter},
    {"--event", event},
    {"--start-at", startAt},
    {"--continue-chapters", on<&R::continueChapters>},
    {"--no-chapter-start", off<&R::chapterStart>},
    {"--title", [](OptionContext& c) { c.run.title = 1; }},
    {"--no-title", [](OptionContext& c) { c.run.title = 0; }},
    {"--name-entry", on<&R::nameEntry>},
    {"--ranking-file", text<&R::rankingFile>},
    {"--name-keys", text<&R::nameKeys>},
    {"--ranking-low", on<&R::rankingLow>},
    {"--fbi-screen", on<&R::fbiScreen>},
    {"--default-route", on<&R::defaultRoute>},
    {"--ending", on<&R::ending>},
    {"--route", route},
    {"--scene-view", sceneView},
    {"--cast", cast},
    {"--scene4p", nonEmptyPath<&S::scene4p>},
    {"--scene-no-subtitles", on<&R::sceneNoSubtitles>},
    {"--auto-start", on<&R::autoStart>},
    {"--trailer", on<&R::trailer>},
    {"--photo-test", photoTest},
    // Setup window, file checks, installation and integration.
    {"--setup", on<&R::forceSetup>},
    {"--no-launcher", off<&R::launcher>},
    {"--setup-test", text<&R::setupTest>},
    {"--setup-shot", text<&R::setupShot>},
    {"--frontend-shot", text<&R::frontendShot>},
    {"--frontend-screen", frontendScreen},
    {"--frontend-cursor", frontendCursor},
    {"--check-files", on<&R::checkFiles>},
    {"--force-check", on<&R::forceCheck>},
    {"--strict", on<&R::strict>},
    {"--uninstall", on<&R::uninstall>},
    {"--yes", yes},
    {"--remove-settings", [](OptionContext& c) { c.run.removeSettings = 1; }},
    {"--keep-settings", [](OptionContext& c) { c.run.removeSettings = 0; }},
    {"--create-shortcut", createShortcut},
    {"--add-to-steam", [](OptionContext& c) { c.run.steam = 1; }},
    {"--remove-from-steam", [](OptionContext& c) { c.run.steam = 2; }},
    {"--steam-test-vdf", text<&R::steamTestVdf>},
    {"--steam-grid-out", text<&R::steamGridOut>},
    {"--make-game-exe", makeGameExe},
    {"--mod", append<&R::mods>},
    {"--mod-set", append<&R::modSet>},
    {"--no-mods", on<&R::noMods>},
    {"--mods-dir", text<&R::modsDir>},
    // Developer data, exports and language tools.
    {"--root", text<&R::root>},
    {"--regions", text<&R::regions>},
    {"--snapshot", text<&R::snapshot>},
    {"--dumps", text<&R::dumps>},
    {"--texsets", text<&R::texsets>},
    {"--diff-replay", text<&R::diffReplay>},
    {"--boundary-report", text<&R::boundaryReport>},
    {"--export-models", text<&R::exportModels>},
    {"--model-ids", modelIds},
    {"--export-textures", text<&R::exportTextures>},
    {"--export-sounds", values<&R::exportSounds>},
    {"--board-wav", values<&R::boardWav>},
    {"--jukebox-lengths", values<&R::jukeboxLengths>},
    {"--jukebox-test", text<&R::jukeboxTest>},
    {"--export-lang", text<&R::exportLang>},
    {"--lang-out", text<&R::langOut>},
    {"--lang-check", text<&R::langCheck>},
    {"--lang-shots", text<&R::langShots>},
    // Automated runs and tests.
    {"--frames", frames},
    {"--autofire", on<&R::autofire>},
    {"--autofire-every", atLeast<&R::autofireEvery, 1>},
    {"--lives-kept", livesKept},
    {"--lives-out", frameList<&R::livesOut>},
    {"--shot-at", frameList<&R::shotAt>},
    {"--shot-dir", text<&R::shotDir>},
    {"--checkpoints", text<&R::checkpoints>},
    {"--input-test", text<&R::inputTest>},
    {"--mute", on<&R::mute>},
    {"--audio-wav", text<&R::audioWav>},
    {"--render", on<&R::render>},
    {"--render-fps", renderFps},
    {"--stop-at", stopAt},
    {"--interp-dump", interpDump},
    {"--crt-shots-all", on<&R::crtShotsAll>},
    {"--dev-lines", on<&R::devLines>},
    {"--dev-keys", on<&R::devKeys>},
    {"--bot", bot},
    {"--bot-players", botPlayers},
    {"--bot-skill", botSkill},
    {"--bot-gameovers", atLeast<&R::botGameOvers, 1>},
    {"--text-fit", textFit},
    {"--hud-cover", hudCover},
    {"--aim-area-test", aimAreaTest},
    {"--gl-check", glCheck},
    {"--pace-check", paceCheckOption},
    {"--mods-test", modsTest},
};

// These names are passed to the keyIcon hook as they stand, so they must be spelt as that hook
// knows them. Letters, digits and F1 to F12 are added in listPromptIcons.
constexpr const char* kKeyNames[] = {"Esc",   "Enter",  "Space",     "Tab",  "Shift", "Ctrl",
                                     "Alt",   "Del",    "Backspace", "Home", "End",   "PgUp",
                                     "PgDn",  "Insert", "Up",        "Down", "Left",  "Right",
                                     "Wheel", "Drag",   "R-Drag",    "-",    "+"};

int listPromptIcons(const EntryHooks& hooks, std::FILE* out) {
  std::vector<std::string> keys(std::begin(kKeyNames), std::end(kKeyNames));
  for (char ch = 'A'; ch <= 'Z'; ++ch) keys.emplace_back(1, ch);
  for (char ch = '0'; ch <= '9'; ++ch) keys.emplace_back(1, ch);
  for (int f = 1; f <= 12; ++f) keys.push_back('F' + std::to_string(f));
  // The set drops files that several prompts share and puts the names in order, so the list comes
  // out the same whatever the order of the loops.
  std::set<std::string> files;
  for (int pack = 0; pack < 2; ++pack) {
    for (int style = 0; style <= 51; ++style) {
      for (int button = 0; button <= 20; ++button) files.insert(hooks.padIcon(pack, style, button));
    }
    for (const std::string& key : keys) files.insert(hooks.keyIcon(pack, key));
  }
  // Combinations that yield an empty name would otherwise print a blank line.
  files.erase("");
  for (const std::string& f : files) std::fprintf(out, "%s\n", f.c_str());
  return 0;
}

// The whole word must match; there are no abbreviations and no "--name=value" form. A null result
// lets the caller try the netplay options.
const Option* findOption(const char* arg) {
  for (const Option& o : kOptions) {
    if (std::strcmp(o.name, arg) == 0) return &o;
  }
  return nullptr;
}

}  // namespace

bool readRoutes(const std::string& text, std::map<int, int>& routes,
                std::vector<std::array<int, 3>>& refused) {
  // An item out of range does not stop the walk: the items after it are still read and routes
  // already stored stay, so false does not mean that nothing was changed.
  bool inRange = true;
  forEachItem(text, [&](const std::string& item) {
    // The choice starts as 1, so "2:15" means the same as "2:15=1".
    std::int32_t n[3] = {1, 0, 1};  // chapter, event, choice
    const int read = scanInts(item, ":=", n);
    // Chapter and event share one key, a hundred per chapter: "2:15=1" is stored as routes[115] =
    // 1. The sum is made in 64 bits because a large chapter times 100 would overflow an int.
    const std::int64_t key = (std::int64_t{n[0]} - 1) * 100 + n[1];
    // The order of the tests matters: range first, so that the cast to int below loses nothing,
    // then chapters below 1 and events outside 0..99, which would land on another chapter's keys.
    // Items with fewer than two numbers, empty ones included, match no branch and are skipped.
    if (read < 0 || key < INT32_MIN || key > INT32_MAX) inRange = false;
    else if (read >= 2 && (n[0] < 1 || n[1] < 0 || n[1] > 99)) refused.push_back({n[0], n[1], n[2]});
    else if (read >= 2) routes[static_cast<int>(key)] = n[2];
  });
  return inRange;
}

std::string ArgCursor::next() {
  // Moving the index marks the value as used, so the main loop goes on behind it. The value is
  // taken even if it begins with dashes; handlers with an optional value peek first.
  if (index_ + 1 < argc_) return argv_[++index_];
  return {};
}

std::span<const Option> options() { return kOptions; }

bool charPicksParse(std::string_view text, std::array<int, 4>& picks,
                    const std::vector<std::string>& extraKeys) {
  static constexpr const char* kNames[] = {"vardell", "g",      "vardell2",
                                           "g2",      "tamsel", "researcher"};
  // The picks are built in a copy, so a refused text leaves the caller's picks untouched, and
  // seats not named keep the pick they had.
  std::array<int, 4> out = picks;
  int seat = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    // A blank item is skipped without using up a seat, so "g,,tamsel" fills seats 1 and 2.
    if (item.find_first_not_of(' ') != std::string_view::npos) {
      std::string_view name = item;
      if (const std::size_t eq = item.find('='); eq != std::string_view::npos) {
        const auto n = util::leadingInt(item.substr(0, eq));
        // A seat outside 1..4 becomes -1 and is refused below. A valid one also moves the count:
        // in "3=g,tamsel" the second item goes to seat 4.
        seat = n && *n >= 1 && *n <= 4 ? *n - 1 : -1;
        name = item.substr(eq + 1);
      }
      // Case, blanks, hyphens and underscores do not count, so "Vardell-2" finds vardell2. Extra
      // keys must already be in this form to be found.
      std::string key;
      for (char ch : name) {
        if (ch != ' ' && ch != '-' && ch != '_')
          key += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      }
      int value = -1;
      for (int i = 0; i < 6; ++i) {
        // The pick is the place in kNames counted from 1: "1=tamsel,2=g" stores 5 for seat 1 and 2
        // for seat 2.
        if (key == kNames[i]) value = i + 1;
      }
      // Extra characters are numbered on from 7 and are searched only when no built-in name fits,
      // so a built-in name wins over an equal key.
      for (std::size_t i = 0; value < 0 && i < extraKeys.size(); ++i) {
        if (key == extraKeys[i]) value = 7 + static_cast<int>(i);
      }
      // A number names the pick itself; a long one is held at the 32-bit
      // limit, so that it is no pick.
      if (value < 0 && !key.empty() &&
          std::all_of(key.begin(), key.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        if (const int n = *util::leadingInt(key); n < 20) value = n;
      }
      // A seat above 3 comes from running past the fourth seat, as with five plain names or
      // "4=g,tamsel"; without this test the write below would leave the array.
      if (seat < 0 || seat > 3 || value < 0) return false;
      out[seat++] = value;
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  picks = out;
  return true;
}

int paceCheck(const EntryHooks& hooks, std::FILE* out) {
  static constexpr double kRates[6][2] = {{60, 57.5241}, {60, 60},         {59.94, 57.5241},
                                          {59.94, 60},   {60.02, 57.5241}, {60.02, 60}};
  bool passed = true;
  for (const auto& rate : kRates) {
    for (const bool current : {false, true}) {
      // Both passes get the same rates and fixed arguments, so their lines can be compared
      // directly.
      const PaceResult r = hooks.paceModel(current, rate[0], rate[1], 60, 12345);
      std::fprintf(out,
                   "pace: display %.2f Hz, game %.2f Hz, V-Sync, 60 fps cap, %s: step error rms "
                   "%.2f ms, max %.2f "
                   "ms, %d jerks over 4 ms, %d refreshes repeated, %d frames\n",
                   rate[0], rate[1], current ? "now   " : "before", r.rmsMs, r.maxMs, r.jerks,
                   r.repeated, r.frames);
      // The earlier pacing is printed for comparison and cannot fail the check; one jerk or
      // repeated refresh under the current pacing fails it.
      if (current && (r.jerks > 0 || r.repeated > 0)) passed = false;
    }
  }
  std::fprintf(out, "pace check: %s\n", passed ? "passed" : "FAILED");
  return passed ? 0 : 1;
}

int parseCommandLine(int argc, char** argv, RunOptions& run, const EntryHooks& hooks,
                     std::string& netError, std::FILE* out, std::FILE* err) {
  // A pass of its own, ahead of the loop, answers --version wherever it stands, even behind an
  // unknown option, and before any handler has acted.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fprintf(out, "Dunmarrow: Ossuvane %s\n", kVersion);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list-prompt-icons") == 0) return listPromptIcons(hooks, out);
  }
  // Set before the loop, so that a --jukebox-test on the command line replaces it.
  if (const char* jukebox = devSwitch("VESK_JUKEBOX_TEST")) run.jukeboxTest = jukebox;

  ArgCursor args(argc, argv);
  // The context refers to the one cursor that the loop advances; this is how values taken by a
  // handler are not seen again as options.
  OptionContext c{run, hooks, args, out, err};
  while (args.advance()) {
    const char* arg = args.current();
    if (const Option* o = findOption(arg)) {
      o->handle(c);
      // Tested after every handler, as an exit code of 0 ends the run just like an error does.
      if (c.exitCode >= 0) return c.exitCode;
      continue;
    }
    const std::function<std::string()> next = [&args] { return args.next(); };
    // The table was tried first, so its words win over equal netplay ones. The parser takes values
    // through next from the same cursor. What it writes to netError is left to the caller; this
    // loop does not stop for it.
    if (hooks.netArgs && hooks.netArgs(arg, next, netError)) continue;
    std::fprintf(err, "unknown option %s (see the comment at the top of src/main)\n", arg);
    return 1;
  }
  // Negative means that the whole line was read and the start should go on; 0 and above are exit
  // codes.
  return -1;
}

}  // namespace vesk
