/*
 * Turns the values of launcher.ini into LaunchConfig members and back, with a codec for each form
 * a setting takes. A read gets the text after the equals sign and either stores a value or keeps
 * the one there; what depends on other lines is noted in ReadState, and afterFile settles it once
 * the whole file is read, so line order does not matter for it. The block codecs match whole
 * families of keys and return whether a key was theirs. Writers append to one growing string, and
 * free text here goes through putText so that it stays on its line.
 */
#include "game/settings/settings_lines.h"

#include <cmath>
#include <cstdio>

#include "game/settings/setting_codecs.h"
#include "lang/subtitle_mode.h"
#include "render/gamma.h"
#include "util/leading_int.h"
#include "util/utf8.h"

namespace vesk::game::settings {
namespace {

// The live full-screen state when the player switched it, else the record's.
bool fullscreenNow(const LaunchConfig& c) {
  // Zero or above is the live state and wins; a negative number leaves the answer to the record.
  const int live = util::fullscreenLive();
  return live >= 0 ? live != 0 : c.fullscreen != 0;
}

// The -1 for any other character is what ends the loop in BloodRgb::read.
int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The line feed comes before the key, not after the value, so codecs need not end their lines;
// fileText drops the very first one.
void line(std::string& out, std::string_view key) {
  out += '\n';
  out += key;
  out += '=';
}

}  // namespace

// Speed 5 and fine 4 are the neutral pair that legacyPadSpeeds turns into 100. load sets them
// before the first line, and afterFile sets them again on its copy for pad versions up to 1, so
// speeds read from such files do not count.
void ReadState::resetOldPadSpeeds() {
  for (auto& seat : oldSpeed) seat.fill(5);
  for (auto& seat : oldFine) seat.fill(4);
}

// Text without a leading number reads as 0, which the callers then clamp or map like any other
// number.
int number(std::string_view value) { return util::leadingInt(value).value_or(0); }

// A line feed inside a value would split its line, and other control bytes would make damaged()
// reject the file at the next start, so they become spaces.
void putText(std::string& out, std::string_view text) {
  for (char ch : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control bytes
    // without this cast.
    const auto b = static_cast<unsigned char>(ch);
    out += b < 0x20 && b != '\t' ? ' ' : ch;
  }
}

void putInt(std::string& out, long long v) { out += std::to_string(v); }

void Head::read(std::string& v, std::string_view value, ReadState&) const {
  v = util::utf8Head(value, static_cast<std::size_t>(n));
}

// The base folder must be in the config before this line is read; with an empty one the path stays
// as stored.
void DataPath::read(std::string& v, std::string_view value, ReadState& s) const {
  v = fromBase(std::string(value), s.c.baseFolder);
}
// A path inside the base folder is stored relative to it, so the two can move together: with base
// /games/v, /games/v/data becomes "data", and read() joins it to the base again.
void DataPath::write(std::string& out, const std::string& v, const LaunchConfig& c) const {
  putText(out, toBase(v, c.baseFolder));
}

// Unknown words add no bit, so "none" gives 0; "humans,bosses" gives 1 | 4 = 5.
void MixedModels::read(int& v, std::string_view value, ReadState&) const {
  v = mixedModelsParse(value);
}
void MixedModels::write(std::string& out, int v, const LaunchConfig&) const {
  out += mixedModelsKey(v);
}

void Whizzo::read(int& v, std::string_view value, ReadState&) const {
  // An unknown word parses as -1 and becomes 0, off.
  v = std::max(whizzoParse(value), 0);
}
void Whizzo::write(std::string& out, int v, const LaunchConfig&) const { out += whizzoKey(v); }

void FrameRate::read(int& v, std::string_view value, ReadState&) const {
  v = parseFrameRate(value);
}
void FrameRate::write(std::string& out, int v, const LaunchConfig&) const {
  if (v == 0) {
    // This word has no leading number, so parseFrameRate turns it back into 0.
    out += "display";
  } else if (v < 0) {
    out += "unlimited";
  } else if (v == 57) {
    out += "arcade";
  } else {
    putInt(out, v);
  }
}

void MenuMusic::read(int& v, std::string_view value, ReadState&) const {
  // A number that is no song's code, including the 0 of an empty value, becomes the main menu's
  // song.
  v = menuSongOf(number(value)).code;
}

void Subtitles::read(int& v, std::string_view value, ReadState&) const {
  // An unknown mode keeps the value already there instead of resetting it.
  if (const int mode = subs::modeParse(value); mode >= 0) v = mode;
}

void SizeKey::read(util::Size& v, std::string_view value, ReadState&) const {
  v = util::parseSize(value);
}
void SizeKey::write(std::string& out, util::Size v, const LaunchConfig&) const {
  out += util::sizeKey(v);
}

void CrtPreset::read(int& v, std::string_view value, ReadState&) const {
  v = std::max(crtPresetParse(value), 0);
}
void CrtPreset::write(std::string& out, int v, const LaunchConfig&) const {
  out += crtPresetKey(v);
}

void Gamma::read(int& v, std::string_view value, ReadState&) const {
  // The value is a view into the file's text with no terminator of its own, hence the copy. A
  // result of 0 or below keeps the present value.
  if (const int g = gammaParse(std::string(value).c_str()); g > 0) v = g;
}
void Gamma::write(std::string& out, int v, const LaunchConfig&) const {
  char text[8];
  out += gammaText(v, text);
}

// Gives 0 for arcade, 1 for 60 and -1 for auto. Everything unrecognised is auto, even "0": only
// the word selects arcade.
void GameSpeed::read(int& v, std::string_view value, ReadState&) const {
  if (value == "arcade") {
    v = 0;
  } else if (value == "60" || number(value) == 1) {
    v = 1;
  } else {
    v = -1;
  }
}
void GameSpeed::write(std::string& out, int v, const LaunchConfig&) const {
  out += v < 0 ? "auto" : v == 1 ? "60" : "arcade";
}

void Renderer::read(int& v, std::string_view value, ReadState&) const {
  v = value == "gl" ? 1 : value == "angle" ? 2 : 0;
}
void Renderer::write(std::string& out, int v, const LaunchConfig&) const {
  out += v == 1 ? "gl" : v == 2 ? "angle" : "auto";
}

void DrawDepth::read(int& v, std::string_view value, ReadState&) const {
  v = value == "sort" || number(value) == 1 ? 1 : 0;
}

void PcRenderer::read(int& v, std::string_view value, ReadState&) const {
  v = value == "d3d" || value == "direct3d" || number(value) == 1 ? 1 : 0;
}
void PcRenderer::write(std::string& out, int v, const LaunchConfig&) const {
  out += v == 1 ? "d3d" : "software";
}

// Reads up to the first character that is not a hex digit. The mask keeps the last six digits, so
// "12345678" gives 345678, while the shorter "FF80" gives 00FF80.
void BloodRgb::read(int& v, std::string_view value, ReadState&) const {
  unsigned rgb = 0;
  for (char ch : value) {
    const int d = hexDigit(ch);
    if (d < 0) break;
    rgb = ((rgb << 4) | static_cast<unsigned>(d)) & 0xFFFFFFu;
  }
  v = static_cast<int>(rgb);
}
void BloodRgb::write(std::string& out, int v, const LaunchConfig&) const {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(v) & 0xFFFFFFu);
  out += text;
}

void Chapter::read(int& v, std::string_view value, ReadState&) const {
  // The file counts chapters from 1, the setting from 0: "4" gives 3, and so does "9". The wider
  // type keeps the subtraction from overflowing at the smallest int.
  v = static_cast<int>(std::clamp(static_cast<long long>(number(value)) - 1, 0LL, 3LL));
}

void Lives::read(int& v, std::string_view value, ReadState&) const {
  const int n = number(value);
  // A code that livesValid refuses is replaced by 9.
  v = livesValid(n) ? n : 9;
}

// "3,7" gives {3, 7} and "3" gives {3, 0}; without a leading number both old values stay. Each is
// held to 0..19 separately.
void NetPcChar::read(LaunchConfig::IntPair& v, std::string_view value, ReadState&) const {
  std::size_t end = 0;
  const auto first = util::leadingInt(value, &end);
  if (!first) return;
  int second = 0;
  if (end < value.size() && value[end] == ',')
    second = util::leadingInt(value.substr(end + 1)).value_or(0);
  v = {std::clamp(*first, 0, 19), std::clamp(second, 0, 19)};
}
void NetPcChar::write(std::string& out, const LaunchConfig::IntPair& v, const LaunchConfig&) const {
  putInt(out, v[0]);
  out += ',';
  putInt(out, v[1]);
}

void NameList::read(LaunchConfig::Names& v, std::string_view value, ReadState&) const {
  // A line replaces the whole list rather than adding to it. Empty pieces are skipped below, so
  // "a,,b" gives two names.
  v.clear();
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    if (const std::string_view piece = value.substr(0, comma); !piece.empty())
      v.emplace_back(piece);
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
}
void NameList::write(std::string& out, const LaunchConfig::Names& v, const LaunchConfig&) const {
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    putText(out, v[i]);
  }
}

// The stored flag is ignored in favour of the live state, so a switch made during play is what
// gets saved.
void Fullscreen::write(std::string& out, LaunchConfig::Flag, const LaunchConfig& c) const {
  out += fullscreenNow(c) ? '1' : '0';
}

// Only noted here, because afterFile weighs it against the display mode line, which may come
// later.
void Exclusive::read(LaunchConfig::Flag&, std::string_view value, ReadState& s) const {
  s.exclusive = number(value) != 0;
}

void Enemy4p::read(int& v, std::string_view value, ReadState& s) const {
  v = std::clamp(number(value), 0, 200);
  // Without this mark afterFile takes the file for an older one and turns a boss4p of 25 into 50.
  s.enemy4pSeen = true;
}

void CursorSens::read(int&, std::string_view value, ReadState& s) const {
  // afterFile takes 0 to mean that the line was absent. The lower bound of 10 keeps a stored 0
  // from looking like that.
  s.cursorSens[i] = std::clamp(number(value), 10, 300);
}

void SightStyle::read(int& v, std::string_view value, ReadState& s) const {
  // A single sight line is enough to mark the seat; afterFile then no longer copies player 1's
  // sight over it.
  s.sightSeen[seat] = true;
  int n = number(value);
  // Older numbers of two styles that moved.
  if (n == 5) n = 4;
  if (n == 8) n = 3;
  v = std::clamp(n, 0, 11);
}

void SightText::read(std::string& v, std::string_view value, ReadState& s) const {
  s.sightSeen[seat] = true;
  v = value;
}

void SightInt::read(int& v, std::string_view value, ReadState& s) const {
  s.sightSeen[seat] = true;
  v = std::clamp(number(value), lo, hi);
}

void DisplayMode::write(std::string& out, const LaunchConfig& c) const {
  // Gives 0 for a window, 1 for full screen and 2 for exclusive full screen, the numbers afterFile
  // takes apart again.
  putInt(out, fullscreenNow(c) ? c.exclusive + 1 : 0);
}

void CursorSpeed::write(std::string& out, const LaunchConfig& c) const {
  const int sens = i == 0 ? c.touchcursorsens : c.gyrocursorsens;
  // Rounded and held to the older scale of 1 to 10: a sensitivity of 100 gives 5, while 300 would
  // give 15 and is written as 10.
  putInt(out, std::clamp(std::lround(sens / 20.0), 1L, 10L));
}

// Takes "pad2.mix.dead" apart into seat 1, kind 2 and field "dead"; a key without a kind word,
// such as "pad2.trigger", sets a field of the seat. A key of the right shape counts as handled
// even if its field is unknown. The length test comes first because key[3] and key[4] are read
// after it.
bool PadLines::read(std::string_view key, std::string_view value, ReadState& s) const {
  if (key.size() <= 5 || key.substr(0, 3) != "pad" || key[3] < '1' || key[3] > '4' || key[4] != '.')
    return false;
  const int seat = key[3] - '1';
  std::string_view field = key.substr(5);
  int kind = -1;
  if (const std::size_t dot = field.find('.'); dot != std::string_view::npos) {
    const std::string_view word = field.substr(0, dot);
    for (int k = 0; k < kPadKinds; ++k) {
      if (word == kPadKindWords[k]) kind = k;
    }
    field.remove_prefix(dot + 1);  // an unknown kind word is dropped
  }
  const int n = number(value);
  if (kind >= 0) {
    // One new aim line exempts the whole seat from the conversion of older speeds in afterFile.
    if (field.substr(0, 3) == "aim") s.newSensSeen[seat] = true;
    if (field == "speed") s.oldSpeed[seat][kind] = std::clamp(n, 1, 10);
    if (field == "fine") s.oldFine[seat][kind] = std::clamp(n, 1, 10);
  } else {
    // Kept unclamped because the table row below limits style to 4, while afterFile still has to
    // tell 4 from higher numbers in files of pad version 2 or less.
    if (field == "style") s.rawStyle[seat] = n;
    if (field == "aimsens") s.oldAim[seat] = std::clamp(n, 5, 20);
    if (field == "sticksens") s.oldStick[seat] = std::clamp(n, 5, 20);
    if (field == "gyrosens") s.oldGyro[seat] = std::clamp(n, 5, 20);
    if (field == "touchsens") s.oldTouch[seat] = std::clamp(n, 5, 20);
  }
  int count = 0;
  const PadField* rows = padFields(count);
  PadSettings& pad = s.c.pads[seat];
  for (int r = 0; r < count; ++r) {
    const PadField& f = rows[r];
    if (field != f.word) continue;
    // The member pointer picks the field to set. A field of the other level is skipped, so
    // "pad1.dead" without a kind changes nothing.
    if (kind >= 0 && f.styleField) pad.kinds[kind].*f.styleField = std::clamp(n, f.lo, f.hi);
    if (kind < 0 && f.seatField) pad.*f.seatField = std::clamp(n, f.lo, f.hi);
  }
  return true;
}

void PadLines::write(std::string& out, const LaunchConfig& c) const {
  int count = 0;
  const PadField* rows = padFields(count);
  for (int seat = 0; seat < 4; ++seat) {
    const PadSettings& pad = c.pads[seat];
    const std::string head = "pad" + std::to_string(seat + 1) + ".";
    for (int r = 0; r < count; ++r) {
      if (!rows[r].seatField) continue;
      line(out, head + rows[r].word);
      putInt(out, pad.*rows[r].seatField);
    }
    for (int k = 0; k < kPadKinds; ++k) {
      for (int r = 0; r < count; ++r) {
        // Fields that a kind does not use get no line: dead has mask 1 | 4 = 5, and motion's bit 2
        // is not in it.
        if (!rows[r].styleField || !(rows[r].kinds & (1 << k))) continue;
        line(out, head + kPadKindWords[k] + "." + rows[r].word);
        putInt(out, pad.kinds[k].*rows[r].styleField);
      }
    }
  }
}

bool GunLines::read(std::string_view key, std::string_view value, ReadState& s) const {
  // Seven characters is the shortest key here, as in "gun1dev", so key[3] is there to be read.
  if (key.size() < 7 || key.substr(0, 3) != "gun" || key[3] < '1' || key[3] > '4') return false;
  const int gun = key[3] - '1';
  const std::string_view what = key.substr(4);
  if (what == "dev") {
    s.c.gunDev[gun] = value;
  } else if (what == "name") {
    s.c.gunName[gun] = value;
  } else if (what == "cal") {
    float v[4];
    // Fewer than four numbers leave the old calibration, yet the key counts as handled. A "nan"
    // fails the span test below, since its comparisons are false.
    if (std::sscanf(std::string(value).c_str(), "%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3]) != 4)
      return true;
    // Each axis must span the two targets by more than 5 % of the screen.
    if (std::fabs(v[0] - v[2]) > 0.05f && std::fabs(v[1] - v[3]) > 0.05f)
      s.c.gunCal[gun] = {v[0], v[1], v[2], v[3]};
  } else {
    // Unlike an unknown pad field, an unknown gun word is passed on to the next family.
    return false;
  }
  return true;
}

void GunLines::write(std::string& out, const LaunchConfig& c) const {
  for (int gun = 0; gun < 4; ++gun) {
    const auto& cal = c.gunCal[gun];
    line(out, "gun" + std::to_string(gun + 1) + "cal");
    // Room for the largest float in full: 39 digits, a sign, the point, four decimals and the
    // terminator.
    char text[4][64];
    for (int i = 0; i < 4; ++i)
      std::snprintf(text[i], sizeof text[i], "%.4f", static_cast<double>(cal[i]));
    out += std::string(text[0]) + "," + text[1] + "," + text[2] + "," + text[3];
    // A gun's name stays even while its device is not chosen.
    if (!c.gunDev[gun].empty()) {
      line(out, "gun" + std::to_string(gun + 1) + "dev");
      putText(out, c.gunDev[gun]);
    }
    // With a device chosen the name line is written even when empty; only a gun with neither gets
    // none.
    if (c.gunDev[gun].empty() && c.gunName[gun].empty()) continue;
    line(out, "gun" + std::to_string(gun + 1) + "name");
    putText(out, c.gunName[gun]);
  }
}

bool ModSettingLines::read(std::string_view key, std::string_view value, ReadState& s) const {
  constexpr std::string_view kHead = "modset.";
  // substr stops at the end of a short key, so no length test is needed.
  if (key.substr(0, kHead.size()) != kHead) return false;
  const std::string_view name = key.substr(kHead.size());
  // A bare "modset." is handled but stores nothing. For a repeated name the later line wins.
  if (!name.empty()) s.c.modSettings[std::string(name)] = util::utf8Head(value, 64);
  return true;
}

void ModSettingLines::write(std::string& out, const LaunchConfig& c) const {
  for (const auto& [name, value] : c.modSettings) {
    out += "\nmodset.";
    // The name is free text as well, so it is cleaned like the value.
    putText(out, name);
    out += '=';
    putText(out, value);
  }
}

}  // namespace vesk::game::settings
