/*
 * Checks how remotes are found and opened through Linux hidraw nodes. The text of a uevent gives
 * vendor, product and identity, list() gathers these for the nodes under a sysfs directory, and
 * open() turns one listed entry into a device to read. The first two tests work on literal text
 * and a temporary directory tree. The last one has the kernel create a virtual device and follows
 * a report from uhid through the node to read().
 */
#include "game/input/wii_hidraw.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/uhid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vesk::game::wii {
namespace {

TEST(WiiHidraw, TheUeventNamesTheDeviceAndItsIdentity) {
  struct Case {
    const char* uevent;
    std::uint16_t vendor, product;
    const char* identity;
  };
  // The identity is HID_UNIQ if it has text, else HID_PHYS, else the node's path. The second case
  // also shows that a carriage return does not count as text. In the last one the vendor 0001057E
  // does not fit 16 bits: both ids become 0 instead of being cut down to 057E, which would pass
  // for a remote.
  const Case cases[] = {
      {"DRIVER=wiimote\nHID_ID=0005:0000057E:00000306\nHID_NAME=Nintendo RVL-CNT-01\n"
       "HID_PHYS=00:1a:7d:da:71:13\nHID_UNIQ=00:19:1d:4c:2e:8a\n",
       0x057E, 0x0306, "00:19:1d:4c:2e:8a"},
      {"HID_ID=0005:0000057E:00000330\r\nHID_PHYS=usb-0000:00:14.0-2/input0\r\nHID_UNIQ=\r\n", 0x057E, 0x0330,
       "usb-0000:00:14.0-2/input0"},
      {"HID_ID=0003:0000046D:0000C52B\n", 0x046D, 0xC52B, "/dev/hidraw3"},
      {"HID_ID=garbage\nHID_UNIQ=x\n", 0, 0, "x"},
      {"HID_ID=0003:0001057E:00000306\n", 0, 0, "/dev/hidraw3"},
  };
  for (const Case& c : cases) {
    const HidInfo info = hidInfoOfUevent(c.uevent, "/dev/hidraw3");
    EXPECT_EQ(info.vendor, c.vendor) << c.uevent;
    EXPECT_EQ(info.product, c.product) << c.uevent;
    EXPECT_EQ(info.identity, c.identity) << c.uevent;
    EXPECT_EQ(info.path, "/dev/hidraw3");
  }
  // Vendor and product must both match; the right one of the two is not enough.
  EXPECT_TRUE(IsRemote({"", 0x057E, 0x0306, ""}));
  EXPECT_TRUE(IsRemote({"", 0x057E, 0x0330, ""}));
  EXPECT_FALSE(IsRemote({"", 0x057E, 0x0337, ""}));
  EXPECT_FALSE(IsRemote({"", 0x046D, 0x0306, ""}));
}

TEST(WiiHidraw, TheNodesOfSysfsInOrderAndTheOnesThatCannotBeOpened) {
  test::TempDir dir;
  dir.write("sys/hidraw10/device/uevent", "HID_ID=0005:0000057E:00000306\nHID_UNIQ=b\n");
  dir.write("sys/hidraw2/device/uevent", "HID_ID=0005:0000057E:00000330\nHID_UNIQ=a\n");
  dir.write("sys/hidraw0/device/uevent", "HID_ID=0003:0000046D:0000C52B\n");
  dir.write("sys/hidraw7/device/other", "");  // no uevent: not listed
  // Its uevent would pass for a remote, but the directory is not named hidraw, so it is left out.
  dir.write("sys/event3/device/uevent", "HID_ID=0005:0000057E:00000306\n");
  std::filesystem::create_directory(dir.file("dev"));
  HidrawBus bus(dir.file("sys"), dir.file("dev"));
  const std::vector<HidInfo> listed = bus.list();
  ASSERT_EQ(listed.size(), 3u);
  // The order is by number: 0, 2, 10. Sorted as text, hidraw10 would come before hidraw2. The dev
  // directory is still empty here, so listing does not depend on the nodes being there.
  EXPECT_EQ(listed[0].path, dir.file("dev") + "/hidraw0");
  EXPECT_EQ(listed[1].identity, "a");
  EXPECT_EQ(listed[2].path, dir.file("dev") + "/hidraw10");

  // A missing node and one that is no hidraw node: refused, each said once.
  ASSERT_EQ(::mkfifo((dir.file("dev") + "/hidraw2").c_str(), 0600), 0);
  test::LogCapture log;
  // The second round must fail without logging again, which keeps the total at two messages.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(bus.open(listed[1]), nullptr);
    EXPECT_EQ(bus.open(listed[2]), nullptr);
  }
  EXPECT_TRUE(log.has("wii: cannot open " + listed[2].path + ": No such file or directory"));
  EXPECT_EQ(log.count("wii: cannot open " + listed[1].path + ": "), 1);
  EXPECT_EQ(log.count("wii: cannot open"), 2);
  // A sysfs directory that does not exist gives an empty list, not an error.
  EXPECT_TRUE(HidrawBus(dir.file("nothing"), dir.file("dev")).list().empty());
}

// A remote made by the kernel's uhid, found through sysfs and read through
// its hidraw node, where /dev/uhid can be opened; elsewhere the recorded
// streams of the transport's tests stand in for it.
TEST(WiiHidraw, AVirtualRemoteThroughUhidWhereItOpens) {
  const int uhid = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
  // A machine without access to uhid passes this test; the printed line is what tells the two
  // outcomes apart.
  if (uhid < 0) {
    std::printf("uhid: /dev/uhid cannot be opened here (%s): the recorded streams alone ran\n",
                std::strerror(errno));
    return;
  }
  std::printf("uhid: a virtual remote ran through sysfs and hidraw\n");
  // Vendor-defined reports: input 0x30 of two bytes, output 0x11 of one.
  static const std::uint8_t descriptor[] = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x30, 0x09, 0x01,
                                            0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02,
                                            0x85, 0x11, 0x09, 0x01, 0x95, 0x01, 0x91, 0x02, 0xC0};
  uhid_event ev{};
  ev.type = UHID_CREATE2;
  std::snprintf(reinterpret_cast<char*>(ev.u.create2.name), sizeof ev.u.create2.name, "vesk test remote");
  std::snprintf(reinterpret_cast<char*>(ev.u.create2.uniq), sizeof ev.u.create2.uniq, "00:19:1d:ff:ff:01");
  ev.u.create2.rd_size = sizeof descriptor;
  ev.u.create2.bus = 0x05;
  ev.u.create2.vendor = 0x057E;
  ev.u.create2.product = 0x0306;
  std::memcpy(ev.u.create2.rd_data, descriptor, sizeof descriptor);
  // One write hands over one whole event, so a short count means that no device was made.
  ASSERT_EQ(::write(uhid, &ev, sizeof ev), ssize_t(sizeof ev));

  HidrawBus bus;
  HidInfo found;
  // The node appears some time after the write, hence up to 500 tries 10 ms apart, about five
  // seconds. Matching on the identity keeps a real remote on the same machine from being picked.
  for (int i = 0; i < 500 && found.path.empty(); ++i) {
    for (const HidInfo& info : bus.list())
      if (info.identity == "00:19:1d:ff:ff:01") found = info;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(found.path.empty());
  EXPECT_TRUE(IsRemote(found));
  std::unique_ptr<HidDevice> device = bus.open(found);
  ASSERT_NE(device, nullptr);
  ev = {};
  ev.type = UHID_INPUT2;
  // The size counts the report id: 0x30 and two data bytes, the second of which has the bit of A
  // set.
  ev.u.input2.size = 3;
  ev.u.input2.data[0] = 0x30;
  ev.u.input2.data[2] = 0x08;
  ASSERT_EQ(::write(uhid, &ev, sizeof ev), ssize_t(sizeof ev));
  std::uint8_t report[64];
  int n = 0;
  // A result of 0 means nothing has come yet and is tried again; a negative one ends the loop and
  // fails the check below.
  for (int i = 0; i < 100 && n == 0; ++i) n = device->read(report, sizeof report, 10);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(report[0], 0x30);
  EXPECT_EQ(report[2], 0x08);
  ev = {};
  ev.type = UHID_DESTROY;
  EXPECT_EQ(::write(uhid, &ev, sizeof ev), ssize_t(sizeof ev));
  ::close(uhid);
}

}  // namespace
}  // namespace vesk::game::wii
