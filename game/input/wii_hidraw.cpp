/*
 * Finds HID devices through sysfs and opens their hidraw nodes. list() reads the uevent text of
 * each node and hands it to hidInfoOfUevent, which yields the vendor, product and identity; open()
 * takes such an entry and compares it with what the driver reports. An opened descriptor passes to
 * an FdHidDevice, while a failed open is remembered by path so that repeated searches do not fill
 * the log.
 */
#include "game/input/wii_hidraw.h"

#include <SDL3/SDL.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "util/file_io.h"

namespace vesk::game::wii {

HidInfo hidInfoOfUevent(const std::string& uevent, const std::string& path) {
  HidInfo info;
  info.path = path;
  std::string uniq, phys;
  std::istringstream lines(uevent);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    unsigned bus = 0, vendor = 0, product = 0;
    // The numbers are hexadecimal: "0005:0000057E:00000306" gives vendor 0x057E and product
    // 0x0306. Values above 16 bits are dropped instead of being cut down to some other device's
    // numbers.
    if (key == "HID_ID" && std::sscanf(value.c_str(), "%x:%x:%x", &bus, &vendor, &product) == 3 &&
        vendor <= 0xFFFF && product <= 0xFFFF) {
      info.vendor = std::uint16_t(vendor);
      info.product = std::uint16_t(product);
    } else if (key == "HID_UNIQ") {
      uniq = value;
    } else if (key == "HID_PHYS") {
      phys = value;
    }
  }
  // The unique id comes first, then the physical path; the node path is the last resort, since it
  // can change when the device reconnects.
  info.identity = !uniq.empty() ? uniq : !phys.empty() ? phys : path;
  return info;
}

HidrawBus::HidrawBus(std::string sysClass, std::string devFolder)
    : sysClass_(std::move(sysClass)), devFolder_(std::move(devFolder)) {}

std::vector<HidInfo> HidrawBus::list() {
  std::vector<HidInfo> out;
  std::error_code ec;
  // With the error code, a class folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(sysClass_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("hidraw", 0) != 0) continue;
    std::string uevent;
    if (readWholeFile((entry.path() / "device" / "uevent").string(), uevent) != ReadResult::Ok) continue;
    out.push_back(hidInfoOfUevent(uevent, devFolder_ + "/" + name));
  }
  // In node order, so that the slots fill the same way on every search.
  std::sort(out.begin(), out.end(), [](const HidInfo& a, const HidInfo& b) {
    // Shorter paths first puts hidraw2 before hidraw10, which plain text order would reverse.
    return a.path.size() != b.path.size() ? a.path.size() < b.path.size() : a.path < b.path;
  });
  return out;
}

std::unique_ptr<HidDevice> HidrawBus::open(const HidInfo& info) {
  const int fd = ::open(info.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  // Set on every open, so it describes the latest attempt alone; a later success clears it.
  accessRefused_ = fd < 0 && (errno == EACCES || errno == EPERM);
  if (fd < 0) {
    if (refused_.insert(info.path).second) SDL_Log("wii: cannot open %s: %s", info.path.c_str(), std::strerror(errno));
    return nullptr;
  }
  hidraw_devinfo dev{};
  const char* refusal = nullptr;
  // A node name can be reused by another device between list() and open(), so the driver is asked
  // again. The casts matter because hidraw_devinfo holds signed 16-bit fields, and an id from
  // 0x8000 up would otherwise compare as negative.
  if (::ioctl(fd, HIDIOCGRAWINFO, &dev) < 0)
    refusal = std::strerror(errno);
  else if (std::uint16_t(dev.vendor) != info.vendor || std::uint16_t(dev.product) != info.product)
    refusal = "not the device its listing names";
  if (refusal) {
    if (refused_.insert(info.path).second) SDL_Log("wii: cannot open %s: %s", info.path.c_str(), refusal);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FdHidDevice>(fd);
}

}  // namespace vesk::game::wii
