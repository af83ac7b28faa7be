// Writing launcher.ini: every setting, always in the same order, through a
// new file that replaces the old one only once it is complete.
#include <SDL3/SDL.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/settings/launch_config.h"
#include "game/settings/settings_lines.h"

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

// The new file beside the old one: it replaces the old file only when all
// of it was written, and goes away otherwise.
class Commit {
 public:
  explicit Commit(const std::string& path) : path_(path), temp_(path + ".new") {
    file_ = std::fopen(temp_.c_str(), "wb");
    if (!file_) error_ = errno;
  }
  ~Commit() {
    if (file_) std::fclose(file_);
    if (!done_) std::remove(temp_.c_str());
  }
  Commit(const Commit&) = delete;
  Commit& operator=(const Commit&) = delete;

  void write(const std::string& text) {
    if (file_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
      error_ = errno ? errno : EIO;
  }

  // Closes the file and moves it over the old one; false with the reason
  // logged when anything failed on the way.
  bool finish() {
    if (file_) {
      errno = 0;
      if (std::fclose(file_) != 0 && !error_) error_ = errno ? errno : EIO;
      file_ = nullptr;
    }
    if (!error_ && std::rename(temp_.c_str(), path_.c_str()) != 0) error_ = errno;
    if (error_) {
      SDL_Log("launcher.ini not saved: %s", std::strerror(error_));
      return false;
    }
    done_ = true;
    return true;
  }

 private:
  std::string path_, temp_;
  std::FILE* file_ = nullptr;
  int error_ = 0;
  bool done_ = false;
};

}  // namespace

void LaunchConfig::save(const std::string& path) const {
  if (readOnly) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
      SDL_Log(
          "launcher.ini not written (a test run without VESK_PREF_DIR: the player's settings stay "
          "as they are)");
    return;
  }
  // The text is made whole before the new file is opened: nothing that can
  // fail on the way leaves a partial file behind.
  const std::string text = fileText(*this);
  Commit commit(path);
  commit.write(text);
  commit.finish();
}

}  // namespace vesk::game
