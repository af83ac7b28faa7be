/*
 * Reads and writes the remote settings as key=value lines. Load splits the text and passes each
 * line to readLine, which sets one field of a fresh Settings or, on a bad value, leaves its
 * default; button sets and matrices are taken whole or not at all. Save writes what text() builds,
 * in the same keys that readLine understands, so a new setting needs an entry in both.
 */
#include "game/input/wii_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "util/file_io.h"

namespace vesk::game::wii {
namespace {

// The button layout of an older default (B, A, plus, HOME), moved on to the
// current one when read.
constexpr std::array<std::uint16_t, 4> kOldDefaultButtons = {kB, kA, kPlus, kHome};

// Whitespace-separated numbers of a value; each read stops at the first
// character that cannot belong to it, so a carriage return at the line's
// end does no harm.
class Numbers {
 public:
  // Keeps a pointer into the text, which must therefore outlive this object and stay unchanged.
  explicit Numbers(const std::string& text) : p_(text.c_str()) {}
  bool integer(long& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(p_, &end, 10);
    // No digits at all leaves end at the start; a value too large for a long is reported through
    // errno, which is why it is cleared before the call.
    if (end == p_ || errno == ERANGE) return false;
    p_ = end;
    out = v;
    return true;
  }
  bool real(double& out) {
    char* end = nullptr;
    const double v = std::strtod(p_, &end);
    if (end == p_) return false;
    p_ = end;
    out = v;
    return true;
  }

 private:
  const char* p_;
};

bool readButtons(const std::string& value, Profile& profile) {
  Numbers in(value);
  std::array<std::uint16_t, 4> b{};
  for (std::size_t i = 0; i < 4; ++i) {
    long v = 0;
    // The range is tested before the narrowing: 65540 would otherwise wrap to 4 and pass as B.
    if (!in.integer(v) || v < 0 || v > 0xFFFF || !assignable(std::uint16_t(v))) return false;
    b[i] = std::uint16_t(v);
    for (std::size_t j = 0; j < i; ++j)
      if (b[j] == b[i]) return false;
  }
  // Reached after four different assignable buttons were read, which keeps the profile's rule; on
  // any failure the old set stays.
  profile.buttons = b;
  return true;
}

bool readCalibration(const std::string& value, Profile& profile) {
  Numbers in(value);
  std::array<double, 9> m{};
  for (double& v : m)
    if (!in.real(v) || !std::isfinite(v) || std::fabs(v) > 1000) return false;
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  // A determinant near zero means the matrix flattens the plane onto a line or a point, so
  // different aims would land together.
  if (!(std::fabs(det) > 1e-8)) return false;
  profile.calibration.m = m;
  profile.calibration.valid = true;
  return true;
}

void readLine(std::string_view line, Settings& s) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  const std::string_view key = line.substr(0, eq);
  const std::string value(line.substr(eq + 1));
  long v = 0;
  if (key == "enabled") {
    // Here and for continuous a number other than 1 means off, while rumble takes any number but 0
    // as on. A value that is no number leaves the default.
    if (Numbers(value).integer(v)) s.enabled = v == 1;
  } else if (key == "continuous") {
    if (Numbers(value).integer(v)) s.continuous = v == 1;
  } else if (key == "rumble") {
    if (Numbers(value).integer(v)) s.rumble = v != 0;
  } else if (key.size() > 3 && key[0] == 'p' && key[1] >= '1' && key[1] <= '4' && key[2] == '.') {
    // The digit test above bounds the index: '1' to '4' become 0 to 3.
    Profile& p = s.profiles[std::size_t(key[1] - '1')];
    const std::string_view field = key.substr(3);
    if (field == "smoothing") {
      // Clamped as a long, before the cast, so that a huge number becomes 2 rather than wrapping.
      if (Numbers(value).integer(v)) p.smoothing = std::int32_t(v < 0 ? 0 : v > 2 ? 2 : v);
    } else if (field == "buttons") {
      readButtons(value, p);
    } else if (field == "calibration") {
      readCalibration(value, p);
    }
  }
}

}  // namespace

bool Settings::Load(const std::string& path) {
  std::string text;
  if (readWholeFile(path, text) != ReadResult::Ok) return false;
  // Filled apart from the live settings, so keys absent from the file end up at their defaults and
  // not at the previous values.
  Settings fresh;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    readLine(rest.substr(0, nl), fresh);
    // A last line without a newline is still read; the empty view then ends the loop.
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
  }
  // Done once all lines are in: "4 8 4096 128" for a profile becomes "4 8 2 4096".
  for (Profile& p : fresh.profiles)
    if (p.buttons == kOldDefaultButtons) p.buttons = Profile().buttons;
  *this = fresh;
  return true;
}

std::string Settings::text() const {
  std::string out;
  const auto line = [&out](const std::string& key, const std::string& value) {
    out.append(key).append("=").append(value).append("\n");
  };
  line("enabled", enabled ? "1" : "0");
  line("continuous", continuous ? "1" : "0");
  line("rumble", rumble ? "1" : "0");
  for (std::size_t i = 0; i < 4; ++i) {
    const Profile& p = profiles[i];
    const std::string key = {'p', char('1' + i), '.'};
    line(key + "smoothing", std::to_string(p.smoothing));
    std::string buttons;
    for (std::uint16_t b : p.buttons) buttons.append(std::to_string(b)).append(" ");
    line(key + "buttons", buttons);
    // An uncalibrated slot gets no line, so it loads again as the identity with valid false;
    // writing the identity would mark it as calibrated.
    if (!p.calibration.valid) continue;
    std::string matrix;
    for (double m : p.calibration.m) {
      char number[32];
      // Twelve significant digits with sign, exponent and space stay well within the 32
      // characters.
      std::snprintf(number, sizeof number, "%.12g ", m);
      matrix.append(number);
    }
    line(key + "calibration", matrix);
  }
  return out;
}

bool Settings::Save(const std::string& path) const {
  std::string error;
  return replaceFile(path, text(), error, Flush::Durable);
}

}  // namespace vesk::game::wii
