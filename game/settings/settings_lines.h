// How each setting of launcher.ini is read from its value and written back:
// the codecs that the rows of launch_config_fields.h name. Used by the
// reader and the writer only.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "game/settings/launch_config.h"

namespace vesk::game::settings {

// What the reader learns besides the record while it reads one file; the
// after-file rules use it.
struct ReadState {
  explicit ReadState(LaunchConfig& config) : c(config) {}
  LaunchConfig& c;
  std::array<bool, 4> sightSeen{};
  int startLives = 0, mostLives = 0;
  int displayMode = -1;
  int exclusive = -1;
  bool bloodV2 = false;
  bool enemy4pSeen = false;
  int padVersion = 1;
  std::array<int, 2> cursorSpeed{};  // touch, gyro: 1..10, 0 none read
  std::array<int, 2> cursorSens{};   // touch, gyro: 10..300, 0 none read
  std::array<int, 4> rawStyle{-1, -1, -1, -1};
  std::array<bool, 4> newSensSeen{};
  // Older files' pad values, by seat (and aim kind).
  std::array<std::array<int, kPadKinds>, 4> oldSpeed{};
  std::array<std::array<int, kPadKinds>, 4> oldFine{};
  std::array<int, 4> oldAim{10, 10, 10, 10}, oldStick{10, 10, 10, 10};
  std::array<int, 4> oldGyro{10, 10, 10, 10}, oldTouch{10, 10, 10, 10};
  void resetOldPadSpeeds();
};

// The value's leading decimal number, 0 when it does not start with one.
int number(std::string_view value);
// Appends a text value; control bytes other than tab become spaces so that a
// value can neither end its line early nor make the file look damaged.
void putText(std::string& out, std::string_view text);
void putInt(std::string& out, long long v);

struct FlagBit {
  template <typename T>
  void read(T& v, std::string_view value, ReadState&) const {
    v = number(value) != 0;
  }
  template <typename T>
  void write(std::string& out, const T& v, const LaunchConfig&) const {
    out += v ? '1' : '0';
  }
};

struct Clamp {
  constexpr Clamp(int low, int high) : lo(low), hi(high) {}
  int lo, hi;
  void read(int& v, std::string_view value, ReadState&) const {
    v = std::clamp(number(value), lo, hi);
  }
  void write(std::string& out, int v, const LaunchConfig&) const { putInt(out, v); }
};

// The listed values stay; any other becomes `otherwise`.
struct OneOf {
  constexpr OneOf(int other, std::initializer_list<int> list) : otherwise(other) {
    for (int x : list) {
      if (count < static_cast<int>(keep.size())) keep[count++] = x;
    }
  }
  int otherwise;
  std::array<int, 8> keep{};
  int count = 0;
  void read(int& v, std::string_view value, ReadState&) const {
    const int n = number(value);
    v = std::find(keep.begin(), keep.begin() + count, n) != keep.begin() + count ? n : otherwise;
  }
  void write(std::string& out, int v, const LaunchConfig&) const { putInt(out, v); }
};

// 0..100 in steps of 5: clamped, then to the nearest step.
struct Volume {
  void read(int& v, std::string_view value, ReadState&) const {
    v = (std::clamp(number(value), 0, 100) + 2) / 5 * 5;
  }
  void write(std::string& out, int v, const LaunchConfig&) const { putInt(out, v); }
};

struct Plain {
  void read(std::string& v, std::string_view value, ReadState&) const { v = value; }
  void write(std::string& out, const std::string& v, const LaunchConfig&) const { putText(out, v); }
};

// At most n bytes, cut at a character boundary.
struct Head {
  constexpr explicit Head(int bytes) : n(bytes) {}
  int n;
  void read(std::string& v, std::string_view value, ReadState&) const;
  void write(std::string& out, const std::string& v, const LaunchConfig&) const { putText(out, v); }
};

// At most n bytes, a plain byte cut.
struct Cut {
  constexpr explicit Cut(int bytes) : n(bytes) {}
  int n;
  void read(std::string& v, std::string_view value, ReadState&) const { v = value.substr(0, n); }
  void write(std::string& out, const std::string& v, const LaunchConfig&) const { putText(out, v); }
};

// A data path, stored relative to the package folder when inside it.
struct DataPath {
  void read(std::string& v, std::string_view value, ReadState& s) const;
  void write(std::string& out, const std::string& v, const LaunchConfig& c) const;
};

struct MixedModels {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const;
};

struct Whizzo {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const;
};

struct FrameRate {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const;
};

struct MenuMusic {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const { putInt(out, v); }
};

struct Subtitles {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const { putInt(out, v); }
};

struct SizeKey {
  void read(util::Size& v, std::string_view value, ReadState&) const;
  void write(std::string& out, util::Size v, const LaunchConfig&) const;
};

struct CrtPreset {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const;
};

struct Gamma {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const;
};

// -1 automatic, 0 the arcade's rate, 1 60 Hz.
struct GameSpeed {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const;
};

// 0 automatic, 1 OpenGL, 2 OpenGL ES through ANGLE.
struct Renderer {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const;
};

// 0 depth buffer, 1 sorting; only older files have it.
struct DrawDepth {
  void read(int& v, std::string_view value, ReadState&) const;
};

// 0 software, 1 Direct3D style.
struct PcRenderer {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const;
};

struct BloodRgb {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const;
};

// Counted from 0 in the record, from 1 in the file.
struct Chapter {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const { putInt(out, v + 1); }
};

struct Lives {
  void read(int& v, std::string_view value, ReadState&) const;
  void write(std::string& out, int v, const LaunchConfig&) const { putInt(out, v); }
};

struct NetPcChar {
  void read(LaunchConfig::IntPair& v, std::string_view value, ReadState&) const;
  void write(std::string& out, const LaunchConfig::IntPair& v, const LaunchConfig&) const;
};

struct NameList {
  void read(LaunchConfig::Names& v, std::string_view value, ReadState&) const;
  void write(std::string& out, const LaunchConfig::Names& v, const LaunchConfig&) const;
};

// The live full-screen state wins over the member when there is one.
struct Fullscreen {
  void read(LaunchConfig::Flag& v, std::string_view value, ReadState&) const {
    v = number(value) != 0;
  }
  void write(std::string& out, LaunchConfig::Flag v, const LaunchConfig&) const;
};

// Read into the state: the after-file rules settle it with displaymode.
struct Exclusive {
  void read(LaunchConfig::Flag& v, std::string_view value, ReadState& s) const;
  void write(std::string& out, LaunchConfig::Flag v, const LaunchConfig&) const {
    out += v ? '1' : '0';
  }
};

struct Enemy4p {
  void read(int& v, std::string_view value, ReadState& s) const;
  void write(std::string& out, int v, const LaunchConfig&) const { putInt(out, v); }
};

// The touch (0) or gyro (1) cursor sensitivity, settled after the file.
struct CursorSens {
  constexpr explicit CursorSens(int which) : i(which) {}
  int i;
  void read(int& v, std::string_view value, ReadState& s) const;
  void write(std::string& out, int v, const LaunchConfig&) const { putInt(out, v); }
};

struct SightStyle {
  constexpr explicit SightStyle(int s) : seat(s) {}
  int seat;
  void read(int& v, std::string_view value, ReadState& s) const;
  void write(std::string& out, int v, const LaunchConfig&) const { putInt(out, v); }
};

struct SightText {
  constexpr explicit SightText(int s) : seat(s) {}
  int seat;
  void read(std::string& v, std::string_view value, ReadState& s) const;
  void write(std::string& out, const std::string& v, const LaunchConfig&) const { putText(out, v); }
};

struct SightInt {
  constexpr SightInt(int s, int low, int high) : seat(s), lo(low), hi(high) {}
  int seat, lo, hi;
  void read(int& v, std::string_view value, ReadState& s) const;
  void write(std::string& out, int v, const LaunchConfig&) const { putInt(out, v); }
};

// Lines without a member of their own.
struct StartLives {
  void read(std::string_view value, ReadState& s) const { s.startLives = number(value); }
  void write(std::string& out, const LaunchConfig& c) const { putInt(out, livesOf(c.lives).start); }
};

struct MaxLives {
  void read(std::string_view value, ReadState& s) const { s.mostLives = number(value); }
  void write(std::string& out, const LaunchConfig& c) const { putInt(out, livesOf(c.lives).most); }
};

struct DisplayMode {
  void read(std::string_view value, ReadState& s) const {
    s.displayMode = std::clamp(number(value), 0, 2);
  }
  void write(std::string& out, const LaunchConfig& c) const;
};

// The older cursor speeds (1..10): the sensitivities divided by 20.
struct CursorSpeed {
  constexpr explicit CursorSpeed(int which) : i(which) {}
  int i;
  void read(std::string_view value, ReadState& s) const {
    s.cursorSpeed[i] = std::clamp(number(value), 1, 10);
  }
  void write(std::string& out, const LaunchConfig& c) const;
};

struct PadVersion {
  void read(std::string_view value, ReadState& s) const { s.padVersion = number(value); }
  void write(std::string& out, const LaunchConfig&) const { out += '4'; }
};

struct BloodVersion {
  void read(std::string_view value, ReadState& s) const {
    s.bloodV2 = s.bloodV2 || number(value) >= 2;
  }
  void write(std::string& out, const LaunchConfig&) const { out += '2'; }
};

// Families of lines: `read` answers whether it took the key; `write` writes
// whole lines, each with its line feed in front.
struct PadLines {
  bool read(std::string_view key, std::string_view value, ReadState& s) const;
  void write(std::string& out, const LaunchConfig& c) const;
};

struct GunLines {
  bool read(std::string_view key, std::string_view value, ReadState& s) const;
  void write(std::string& out, const LaunchConfig& c) const;
};

struct ModSettingLines {
  bool read(std::string_view key, std::string_view value, ReadState& s) const;
  void write(std::string& out, const LaunchConfig& c) const;
};

}  // namespace vesk::game::settings
