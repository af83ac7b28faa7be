/*
 * Translates between the remote's byte reports and the game's Remote state, without any input or
 * output of its own. DecodeReport checks id and length against a table, updates the buttons and,
 * depending on the id, the battery or the IR aim through decodeIr. The other functions build
 * output reports for the caller to send, and AssignButton guards the rule that a profile's four
 * buttons differ.
 */
#include "game/input/wii_remote.h"

#include <algorithm>

#include "game/input/wii_settings.h"

namespace vesk::game::wii {
namespace {

struct ButtonNameRow {
  std::uint16_t bit;
  const char* name;
};
constexpr ButtonNameRow kButtonNames[] = {
    {kTwo, "2"}, {kOne, "1"}, {kB, "B"}, {kA, "A"}, {kMinus, "-"}, {kHome, "HOME"}, {kPlus, "+"},
};

// The input reports the game asks for and the least length of each.
struct InputReport {
  std::uint8_t id;
  std::size_t minLength;
};
constexpr InputReport kInputReports[] = {
    {0x20, 7},   // status: battery in byte 6
    {0x21, 22},  // memory read data
    {0x22, 5},   // acknowledge of an output report
    {0x30, 3},   // buttons
    {0x31, 6},   // buttons and accelerometer
    {0x33, 18},  // buttons, accelerometer and 12 bytes of IR
};
constexpr std::uint8_t kStatusId = 0x20, kIrId = 0x33;
constexpr std::size_t kIrOffset = 6;

// Each slot is three bytes: the low eight bits of x, those of y, then the high bits, with x in
// bits 4 and 5 and y in bits 6 and 7. Bytes 0x34, 0x80, 0x50 give x = 0x134 = 308 and y = 0x180 =
// 384. With fewer than two usable dots, x and y keep their last values.
void decodeIr(const std::uint8_t* ir, Remote& remote) {
  double xs[4], ys[4];
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t* b = ir + 3 * i;
    const int x = b[0] + ((b[2] & 0x30) << 4);
    const int y = b[1] + ((b[2] & 0xC0) << 2);
    if (x == 1023 || b[2] >= 0xC0) continue;  // an empty slot is all ones
    xs[n] = x;
    ys[n] = y;
    ++n;
  }
  remote.dots = n;
  remote.irValid = n >= 2;
  if (n < 2) return;
  // The pair farthest apart; the first of equal pairs wins.
  double best = -1;
  int a = 0, b = 1;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double dx = xs[i] - xs[j], dy = ys[i] - ys[j];
      const double d = dx * dx + dy * dy;
      if (d > best) {
        best = d;
        a = i;
        b = j;
      }
    }
  // The distance is squared, so 16 stands for 4 pixels.
  if (best < 16) {  // less than 4 pixels apart: no aim to trust
    remote.irValid = false;
    return;
  }
  // The sum of two dots over 2 x 1023 and 2 x 767 is their midpoint as a fraction. Dots at x 400
  // and 600 give 1 - 1000 / 2046 = 0.511; x is mirrored, y is not.
  remote.x = 1 - (xs[a] + xs[b]) / 2046;
  remote.y = (ys[a] + ys[b]) / 1534;
}

std::uint8_t rumbleBit(bool rumble) { return rumble ? 1 : 0; }

}  // namespace

bool assignable(std::uint16_t button) {
  return std::find(kAssignable.begin(), kAssignable.end(), button) != kAssignable.end();
}

const char* ButtonName(std::uint16_t button) {
  for (const ButtonNameRow& row : kButtonNames)
    if (row.bit == button) return row.name;
  return "Unknown";
}

bool AssignButton(Profile& profile, int action, std::uint16_t button) {
  if (action < 0 || action > 3 || !assignable(button)) return false;
  // The action itself is left out of the search, so giving it the button it already has succeeds.
  for (int other = 0; other < 4; ++other)
    if (other != action && profile.buttons[std::size_t(other)] == button) return false;
  profile.buttons[std::size_t(action)] = button;
  return true;
}

bool DecodeReport(const std::uint8_t* report, std::size_t length, Remote& remote) {
  if (!report || length < 3) return false;
  const auto kind = std::find_if(std::begin(kInputReports), std::end(kInputReports),
                                 [&](const InputReport& r) { return r.id == report[0]; });
  // The least length is what makes the fixed offsets below readable: byte 6 of a status report,
  // and 6 + 12 = 18 bytes for IR.
  if (kind == std::end(kInputReports) || length < kind->minLength) return false;
  const auto word = std::uint16_t(((report[1] << 8) | report[2]) & kButtonMask);
  // Adds the bits that were up in the previous report and are down now. With A (0x0008) held and a
  // word of 0x000C, B (0x0004) is added. Bits pile up until a consumer clears them, so a quick tap
  // between two frames is kept; buttons must be updated after this line.
  remote.pressed = std::uint16_t(remote.pressed | (word & ~remote.buttons));
  remote.buttons = word;
  if (report[0] == kStatusId)
    remote.battery = std::min<std::int32_t>(100, std::int32_t((report[6] * 1092300u) >> 21));
  if (report[0] == kIrId) decodeIr(report + kIrOffset, remote);
  return true;
}

std::array<std::uint8_t, 22> WriteRegister(std::uint32_t address, const std::uint8_t* data,
                                           std::size_t length) {
  std::array<std::uint8_t, 22> out{};
  if (!data || length == 0 || length > 16) return out;
  out[0] = kRegisterWrite;
  out[1] = 0x04;
  // Address 0xB00030 goes out as B0, 00, 30.
  out[2] = std::uint8_t(address >> 16);
  out[3] = std::uint8_t(address >> 8);
  out[4] = std::uint8_t(address);
  out[5] = std::uint8_t(length);
  std::copy(data, data + length, out.begin() + 6);
  return out;
}

ShortReport rumbleReport(bool rumble) { return {{kRumbleReport, rumbleBit(rumble)}, 2}; }

ShortReport ledReport(int slot, bool rumble) {
  // Slot 0 gives 0x10 and slot 3 gives 0x80, which leaves bit 0 free for the motor.
  const std::uint8_t led = slot >= 0 && slot < 4 ? std::uint8_t(0x10 << slot) : 0;
  return {{kLedReport, std::uint8_t(led | rumbleBit(rumble))}, 2};
}

ShortReport modeReport(bool rumble) {
  return {{kModeReport, std::uint8_t(0x04 | rumbleBit(rumble)), kReportMode}, 3};
}

ShortReport irEnableReport(std::uint8_t id, bool rumble) {
  return {{id, std::uint8_t(0x04 | rumbleBit(rumble))}, 2};
}

ShortReport statusRequest(bool rumble) { return {{kStatusRequest, rumbleBit(rumble)}, 2}; }

}  // namespace vesk::game::wii
