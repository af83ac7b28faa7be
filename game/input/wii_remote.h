// The Wii Remote as the game speaks to it, free of any transport: the
// decoded state of one remote, the decoder of the input reports the game
// asks for, the output reports and register writes that switch on the IR
// camera and set the reporting mode, the LEDs and the motor, and the button
// bits with their names. Multi-byte fields are big-endian; every report is
// handled with its report id as byte 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vesk::game::wii {

struct Profile;

// The button bits of bytes 1 and 2 of every input report, read as one
// big-endian word.
enum Button : std::uint16_t {
  kTwo = 0x0001,
  kOne = 0x0002,
  kB = 0x0004,
  kA = 0x0008,
  kMinus = 0x0010,
  kHome = 0x0080,
  kLeft = 0x0100,
  kRight = 0x0200,
  kDown = 0x0400,
  kUp = 0x0800,
  kPlus = 0x1000,
};
inline constexpr std::uint16_t kButtonMask = 0x1F9F;

// The buttons that can be given to an action (the D-pad cannot).
inline constexpr std::array<std::uint16_t, 7> kAssignable = {kTwo, kOne, kB, kA, kMinus, kHome, kPlus};
bool assignable(std::uint16_t button);

// A remote's four actions, in slot order, and their display names.
enum Action : int { kFire = 0, kReload = 1, kConfirm = 2, kStartPause = 3 };
inline constexpr std::array<const char*, 4> kActionNames = {"Fire", "Reload", "Confirm",
                                                            "Start / Pause"};

// One remote's decoded state.
struct Remote {
  bool connected = false;     // open and talking (set by the transport)
  bool known = false;         // a remote has been assigned to this slot at some time
  bool irValid = false;       // the last IR report saw two light groups far enough apart
  std::uint16_t buttons = 0;  // held now
  std::uint16_t pressed = 0;  // went down since the consumer last cleared it
  std::int32_t battery = -1;  // percent; -1 until a status report
  std::int32_t dots = 0;      // light groups seen by the last IR report
  double x = 0.5, y = 0.5;    // raw aim: the mirrored IR midpoint, about 0 to 1
};

// The name of one button bit; "Unknown" for anything else, 0 and
// combinations included.
const char* ButtonName(std::uint16_t button);

// Stores a button in an action's slot of the profile. Refused (nothing
// changed): an action outside 0 to 3, a button that cannot be assigned, a
// button another action of the profile holds.
bool AssignButton(Profile& profile, int action, std::uint16_t button);

// Decodes one input report (id first) into the remote; false when refused.
bool DecodeReport(const std::uint8_t* report, std::size_t length, Remote& remote);

// Output reports. Bit 0 of byte 1 is always the motor's current state, so
// that no report switches the motor by accident.
enum OutputReport : std::uint8_t {
  kRumbleReport = 0x10,
  kLedReport = 0x11,
  kModeReport = 0x12,
  kIrEnable1 = 0x13,
  kStatusRequest = 0x15,
  kRegisterWrite = 0x16,
  kIrEnable2 = 0x1A,
};
// The continuous reporting mode the game asks for: buttons, motion and 12
// bytes of IR.
inline constexpr std::uint8_t kReportMode = 0x33;

// A register-write report: 0x16, 0x04 (register space), the 24-bit address
// high to low, the length, up to 16 data bytes, zeros to the end. A length
// of 0 or above 16, or no data, gives 22 zero bytes. The transport puts the
// motor bit into byte 1.
std::array<std::uint8_t, 22> WriteRegister(std::uint32_t address, const std::uint8_t* data,
                                           std::size_t length);

// The short output reports (2 or 3 bytes).
struct ShortReport {
  std::array<std::uint8_t, 3> bytes{};
  std::size_t length = 2;
};
ShortReport rumbleReport(bool rumble);
// The player LED of slot 0 to 3; a slot outside that switches every LED off.
ShortReport ledReport(int slot, bool rumble);
ShortReport modeReport(bool rumble);
ShortReport irEnableReport(std::uint8_t id, bool rumble);
ShortReport statusRequest(bool rumble);

// The IR camera's set-up after the two enable reports: the register writes,
// in order, each followed by a pause of kIrSetupPauseMs.
struct RegisterWrite {
  std::uint32_t address;
  std::array<std::uint8_t, 9> data;
  std::size_t length;
};
inline constexpr std::array<RegisterWrite, 5> kIrSetup = {{
    {0xB00030, {0x08}, 1},
    {0xB00000, {0x02, 0x00, 0x00, 0x71, 0x01, 0x00, 0xAA, 0x00, 0x64}, 9},  // sensitivity
    {0xB0001A, {0x63, 0x03}, 2},
    {0xB00033, {0x03}, 1},  // extended IR mode: three bytes a dot
    {0xB00030, {0x08}, 1},
}};
inline constexpr int kIrSetupPauseMs = 60;

}  // namespace vesk::game::wii
