// Reading launcher.ini: lenient, line by line, with the older keys and
// values of earlier versions turned into today's settings.
#include <SDL3/SDL.h>

#include <cstdio>
#include <unordered_map>

#include "game/settings/launch_config.h"
#include "game/settings/settings_lines.h"
#include "util/file_io.h"

namespace vesk::game {
namespace {

using settings::ReadState;
using namespace settings;

// Damaged files kept aside at most: launcher.ini.damaged, then .damaged.2 on.
constexpr int kDamagedCopies = 99;

using LineReader = void (*)(std::string_view value, ReadState& s);
using FamilyReader = bool (*)(std::string_view key, std::string_view value, ReadState& s);

// The lines with a key of their own, by key.
const std::unordered_map<std::string_view, LineReader>& keyedLines() {
  static const std::unordered_map<std::string_view, LineReader> rows = {
#define VESK_SETTING(type, member, key, codec, ...) \
  {key, [](std::string_view v, ReadState& s) { codec.read(s.c.member, v, s); }},
#define VESK_OLDKEY(type, member, key, codec, ...) \
  {key, [](std::string_view v, ReadState& s) { codec.read(s.c.member, v, s); }},
#define VESK_FIELD(place, key, codec) \
  {key, [](std::string_view v, ReadState& s) { codec.read(s.c.place, v, s); }},
#define VESK_LINE(key, codec) {key, [](std::string_view v, ReadState& s) { codec.read(v, s); }},
#include "game/settings/launch_config_fields.h"
  };
  return rows;
}

constexpr FamilyReader kFamilies[] = {
#define VESK_BLOCK(codec) \
  [](std::string_view k, std::string_view v, ReadState& s) { return codec.read(k, v, s); },
#include "game/settings/launch_config_fields.h"
};

// A settings file holds text: a control byte (other than tab, line feed and
// carriage return), or words without a single setting, mean it is something
// else or was broken.
bool damaged(std::string_view bytes, std::size_t& bad, std::size_t& lines) {
  bad = 0;
  lines = 0;
  bool text = false, lineHasEquals = false;
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') ++bad;
    if (b != ' ' && b != '\t' && b != '\n' && b != '\r') text = true;
    if (ch == '=') lineHasEquals = true;
    if (ch == '\n') {
      lines += lineHasEquals;
      lineHasEquals = false;
    }
  }
  lines += lineHasEquals;
  return bad > 0 || (lines == 0 && text);
}

void readLine(LaunchConfig& c, std::string_view key, std::string_view value, ReadState& s) {
  if (bindsIniLine(key, value, c.keyBinds.data(), c.padBinds.data())) return;
  const auto& rows = keyedLines();
  if (const auto row = rows.find(key); row != rows.end()) {
    row->second(value, s);
    return;
  }
  for (FamilyReader family : kFamilies) {
    if (family(key, value, s)) return;
  }
}

void afterFile(LaunchConfig& c, const ReadState& s) {
  // Seats without sight lines of their own follow player 1's sight.
  for (int seat = 1; seat < 4; ++seat) {
    if (!s.sightSeen[seat]) c.sights[seat] = c.sights[0];
  }
  // The older cursor speeds, one twentieth of today's sensitivities.
  const int speed = s.cursorSpeed[0] ? s.cursorSpeed[0] : 5;
  c.touchcursorsens = s.cursorSens[0] ? s.cursorSens[0] : speed * 20;
  c.gyrocursorsens =
      s.cursorSens[1] ? s.cursorSens[1] : (s.cursorSpeed[1] ? s.cursorSpeed[1] : speed) * 20;
  // Older files count the lives as two numbers.
  if (s.startLives > 0 || s.mostLives > 0) {
    const LivesPair now = livesOf(c.lives);
    c.lives = livesCode(s.startLives > 0 ? s.startLives : now.start,
                        s.mostLives > 0 ? s.mostLives : now.most);
  }
  if (c.chapter >= 4 || c.chapter < 0) c.chapter = 0;
  // Older files numbered the custom blood colour 4.
  if (!s.bloodV2 && c.blood == 4) c.blood = 5;
  if (s.exclusive >= 0) {
    c.exclusive = static_cast<LaunchConfig::Flag>(s.exclusive);
    if (s.displayMode >= 0) c.fullscreen = s.displayMode != 0;
  } else if (s.displayMode == 1 || s.displayMode == 2) {
    c.exclusive = s.displayMode == 2;
    c.fullscreen = 1;
  } else {
    c.exclusive = c.resolution_fullscreen.width > 0 && c.resolution_fullscreen.height > 0;
    if (s.displayMode == 0) c.fullscreen = 0;
  }
  if (!s.enemy4pSeen && c.boss4p == 25) c.boss4p = 50;
  // Pad settings of older versions.
  ReadState old = s;
  if (s.padVersion <= 1) {
    for (PadSettings& pad : c.pads) {
      for (PadStyle& k : pad.kinds) {
        k.dead = 2;
        k.curve = 2;
        k.smooth = 1;
        k.space = 0;
      }
    }
    old.resetOldPadSpeeds();
  }
  if (s.padVersion <= 3) {
    for (int seat = 0; seat < 4; ++seat) {
      if (s.newSensSeen[seat]) continue;
      for (int k = 0; k < kPadKinds; ++k) {
        const auto v =
            legacyPadSpeeds(k + 1, old.oldSpeed[seat][k], old.oldFine[seat][k], old.oldAim[seat],
                            old.oldStick[seat], old.oldGyro[seat], old.oldTouch[seat]);
        PadStyle& style = c.pads[seat].kinds[k];
        style.aimstick = v[0];
        style.aimfine = v[1];
        style.aimgyro = v[2];
        style.aimtouch = v[3];
      }
    }
  }
  if (s.padVersion <= 2) {
    for (int seat = 0; seat < 4; ++seat) {
      if (s.rawStyle[seat] >= 4) c.pads[seat].style = s.rawStyle[seat] == 4 ? 3 : 4;
    }
  }
}

}  // namespace

bool LaunchConfig::load(const std::string& path) {
  std::string bytes;
  switch (readWholeFile(path, bytes)) {
    case ReadResult::Ok:
      break;
    case ReadResult::CannotOpen:
      // No file yet (the first start): the defaults, quietly.
      if (!fileExists(path)) return false;
      [[fallthrough]];
    case ReadResult::CannotRead:
      SDL_Log("launcher.ini cannot be read (%s): the defaults are used", path.c_str());
      return false;
  }
  std::size_t bad = 0, lines = 0;
  if (damaged(bytes, bad, lines)) {
    // A file damaged before stays: this one is numbered after it.
    std::string suffix = ".damaged";
    for (int n = 2; fileExists(path + suffix) && n <= kDamagedCopies; ++n) suffix = ".damaged." + std::to_string(n);
    const bool moved = !fileExists(path + suffix) && std::rename(path.c_str(), (path + suffix).c_str()) == 0;
    SDL_Log("launcher.ini is damaged (%zu bad bytes, %zu settings): kept as launcher.ini%s, the defaults are used%s",
            bad, lines, suffix.c_str(), moved ? "" : " (could not rename it)");
    return false;
  }
  ReadState s(*this);
  s.resetOldPadSpeeds();
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view lineText = rest.substr(0, end);
    if (const std::size_t eq = lineText.find('='); eq != std::string_view::npos)
      readLine(*this, lineText.substr(0, eq), lineText.substr(eq + 1), s);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  afterFile(*this, s);
  return true;
}

}  // namespace vesk::game
