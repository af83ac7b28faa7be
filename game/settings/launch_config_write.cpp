// Writing launcher.ini: every setting, always in the same order, through a
// new file that replaces the old one only once it is complete.
#include <SDL3/SDL.h>

#include <atomic>

#include "game/settings/launch_config.h"
#include "game/settings/settings_lines.h"
#include "util/file_io.h"

namespace vesk::game {
namespace {

using namespace settings;

void line(std::string& out, const char* key) {
  out += '\n';
  out += key;
  out += '=';
}

std::string fileText(const LaunchConfig& c) {
  std::string out;
  out.reserve(8192);
#define VESK_SETTING(type, member, key, codec, ...) \
  line(out, key);                                   \
  codec.write(out, c.member, c);
#define VESK_FIELD(place, key, codec) \
  line(out, key);                     \
  codec.write(out, c.place, c);
#define VESK_LINE(key, codec) \
  line(out, key);             \
  codec.write(out, c);
#define VESK_BLOCK(codec) codec.write(out, c);
#include "game/settings/launch_config_fields.h"
  out += bindsIni(c.keyBinds.data(), c.padBinds.data());
  out += '\n';
  // Every line was written with a line feed in front; the file starts
  // with its first setting.
  return out.substr(1);
}

}  // namespace

void LaunchConfig::save(const std::string& path) const {
  if (readOnly) {
    // Once for each reason: a run that gives a new one says so again.
    static std::atomic<const char*> told{nullptr};
    const char* why =
        readOnlyWhy ? readOnlyWhy : "a test run without VESK_PREF_DIR: the player's settings stay as they are";
    if (told.exchange(why) != why) SDL_Log("launcher.ini not written (%s)", why);
    return;
  }
  // The text is made whole before the new file is opened: nothing that can
  // fail on the way leaves a partial file behind. The player's settings are
  // on the disk before and after the new file takes the old one's place.
  const std::string text = fileText(*this);
  std::string error;
  if (!replaceFile(path, text, error, Flush::Durable)) SDL_Log("launcher.ini not saved: %s", error.c_str());
}

}  // namespace vesk::game
