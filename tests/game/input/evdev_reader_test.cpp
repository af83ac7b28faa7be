// The Linux evdev reader: recorded input_event records through a pipe into
// the same read loop as a device node, partial records, a vanished node,
// the device id, and where /dev/uinput can be opened the same stream end to
// end through a virtual gun found under /dev/input.
#include "game/input/evdev_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "game/input/light_guns.h"
#include "game/settings/launch_config.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uinput_device.h"

namespace {

using vesk::game::EvdevReader;
using vesk::game::LightGuns;

input_event record(int type, int code, int value) {
  input_event e{};
  e.type = static_cast<std::uint16_t>(type);
  e.code = static_cast<std::uint16_t>(code);
  e.value = value;
  return e;
}

// The recorded stream of a gun: a shot near the top left, a lost packet, a
// repeat of the held trigger, the release and a point at the bottom right.
std::vector<input_event> gunStream() {
  return {record(EV_ABS, ABS_X, 410),  record(EV_ABS, ABS_Y, 410),  record(EV_KEY, BTN_LEFT, 1),
          record(EV_SYN, SYN_REPORT, 0), record(EV_ABS, ABS_X, 2000), record(EV_SYN, SYN_DROPPED, 0),
          record(EV_ABS, ABS_X, 3000), record(EV_SYN, SYN_REPORT, 0), record(EV_KEY, BTN_LEFT, 2),
          record(EV_SYN, SYN_REPORT, 0), record(EV_ABS, ABS_X, 3686), record(EV_ABS, ABS_Y, 3686),
          record(EV_KEY, BTN_LEFT, 0),   record(EV_SYN, SYN_REPORT, 0)};
}

struct GunSeat {
  LightGuns guns;
  GunSeat() {
    vesk::game::LaunchConfig cfg;
    cfg.p1input = 3;
    guns.configure(cfg);
  }
};

void writeAll(int fd, const void* data, std::size_t size) {
  ASSERT_EQ(write(fd, data, size), static_cast<ssize_t>(size));
}

TEST(EvdevReader, ARecordedStreamThroughAPipeReachesTheGuns) {
  GunSeat seat;
  seat.guns.evdevRange(7, 0, 4095, 0, 4095);
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
  EvdevReader reader("/nonexistent-input-folder");
  reader.adopt(fds[0], 7, "pipe");
  const auto stream = gunStream();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
  // The first packet with its last record cut in two: the half waits.
  const std::size_t cut = 3 * sizeof(input_event) + 5;
  writeAll(fds[1], bytes, cut);
  reader.poll(seat.guns);
  EXPECT_FALSE(seat.guns.dev(7).fire) << "no report yet";
  writeAll(fds[1], bytes + cut, 4 * sizeof(input_event) - cut);
  reader.poll(seat.guns);
  const LightGuns::Dev& gun = seat.guns.dev(7);
  EXPECT_EQ(gun.seat, 0);
  EXPECT_TRUE(gun.fire);
  EXPECT_NEAR(gun.x, 0.1f, 0.001f);
  writeAll(fds[1], bytes + 4 * sizeof(input_event), (stream.size() - 4) * sizeof(input_event));
  reader.poll(seat.guns);
  EXPECT_NEAR(gun.x, 0.9f, 0.001f) << "the lost packet's point never arrives";
  EXPECT_EQ(reader.openNodes(), 1u);

  vesk::test::LogCapture log;
  close(fds[1]);
  reader.poll(seat.guns);
  EXPECT_EQ(reader.openNodes(), 0u) << "a vanished node is closed";
  EXPECT_TRUE(log.has("light guns: pipe is gone"));
  reader.poll(seat.guns);
  EXPECT_EQ(log.count("light guns: pipe"), 1) << "and never read again";
}

TEST(EvdevReader, TheIdNamesTheDeviceInItsPort) {
  const auto a = EvdevReader::deviceId("Sinden Lightgun", "usb-0000:00:14.0-1/input0", "");
  EXPECT_EQ(a, EvdevReader::deviceId("Sinden Lightgun", "usb-0000:00:14.0-1/input0", ""));
  EXPECT_NE(a, EvdevReader::deviceId("Sinden Lightgun", "usb-0000:00:14.0-2/input0", ""));
  EXPECT_NE(EvdevReader::deviceId("ab", "c", ""), EvdevReader::deviceId("a", "bc", ""));
  EXPECT_NE(EvdevReader::deviceId("", "", ""), 0u);
}

// A node that cannot be opened (a link to nothing) makes the devices
// unreadable only while no other node opens; a folder without nodes or
// without any refusal reads as fine.
TEST(EvdevReader, TheReadErrorSaysWhenNoNodeCouldBeOpened) {
  struct Case {
    bool refused, openable;
    bool error;
  };
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, true, false},
                       Case{false, false, false}}) {
    vesk::test::TempDir dir;
    if (c.refused) std::filesystem::create_symlink(dir.file("nothing"), dir.file("event0"));
    if (c.openable) dir.write("event1", "not a device");
    vesk::test::LogCapture log;
    GunSeat seat;
    EvdevReader reader(dir.path().string());
    reader.poll(seat.guns);
    SCOPED_TRACE(testing::Message() << "refused " << c.refused << ", openable " << c.openable);
    EXPECT_EQ(!reader.error().empty(), c.error) << reader.error();
    if (c.error) {
      EXPECT_NE(reader.error().find(dir.file("event0")), std::string::npos) << reader.error();
    }
    EXPECT_EQ(reader.openNodes(), 0u) << "a file that is no gun or mouse is not kept";
  }
}

// The light guns read the folder they are given and tell its error.
TEST(EvdevReader, TheLightGunsReportTheirFoldersError) {
  vesk::test::TempDir dir;
  std::filesystem::create_symlink(dir.file("nothing"), dir.file("event3"));
  vesk::test::LogCapture log;
  GunSeat seat;
  EXPECT_EQ(seat.guns.readError(), "") << "nothing read yet";
  seat.guns.evdevFolder = dir.path().string();
  seat.guns.evdevPoll(true);
  EXPECT_NE(seat.guns.readError().find("cannot be read"), std::string::npos) << seat.guns.readError();
}

TEST(EvdevReader, TheSameStreamThroughAVirtualGunWhereUinputOpens) {
  // A virtual gun made through uinput: its node, found by its name.
  const vesk::test::UinputDevice device({"vesk test gun", {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE}, {ABS_X, ABS_Y}, 0, 4095});
  if (device.fd < 0) {
    std::printf("evdev: /dev/uinput cannot be opened here: only the recorded stream through a pipe ran\n");
    RecordProperty("ran", "the recorded stream only");
    return;
  }
  std::printf("evdev: the recorded stream ran through a uinput gun under /dev/input\n");
  RecordProperty("ran", "the recorded stream and a uinput gun");
  GunSeat seat;
  EvdevReader reader("/dev/input");
  std::uint64_t id = 0;
  for (int i = 0; i < 200 && id == 0; ++i) {  // udev sets the node's permissions
    reader.poll(seat.guns);
    for (const auto& d : seat.guns.devices)
      if (d.key == "vesk test gun") id = d.id;
    if (id == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(id, 0u) << "the virtual gun was not found under /dev/input";
  for (const input_event& e : gunStream())
    if (e.type != EV_SYN || e.code != SYN_DROPPED) writeAll(device.fd, &e, sizeof e);
  for (int i = 0; i < 100 && seat.guns.dev(id).x < 0.85f; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    reader.poll(seat.guns);
  }
  EXPECT_EQ(seat.guns.dev(id).seat, 0);
  EXPECT_NEAR(seat.guns.dev(id).x, 0.9f, 0.001f);
}

}  // namespace
