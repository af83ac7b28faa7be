// The system's HID devices through Linux hidraw: listed from sysfs (each
// node's uevent names its bus, vendor and product, its Bluetooth address
// and its physical path), opened read-write and checked with the driver's
// own answer of vendor and product.
#pragma once

#include <set>
#include <string>

#include "game/input/wii_transport.h"

namespace vesk::game::wii {

class HidrawBus final : public HidBus {
 public:
  explicit HidrawBus(std::string sysClass = "/sys/class/hidraw", std::string devFolder = "/dev");
  std::vector<HidInfo> list() override;
  // A node that cannot be opened (a missing udev rule, most often) is
  // logged once with its path and the reason.
  std::unique_ptr<HidDevice> open(const HidInfo& info) override;
  bool accessRefused() const override { return accessRefused_; }

 private:
  std::string sysClass_, devFolder_;
  std::set<std::string> refused_;
  bool accessRefused_ = false;
};

// The device of one uevent text, its node at path; vendor and product 0
// when the text names none.
HidInfo hidInfoOfUevent(const std::string& uevent, const std::string& path);

}  // namespace vesk::game::wii
