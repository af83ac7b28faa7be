// A device made through uinput, as a gun or a pad plugged in: the kernel
// gives it a node under /dev/input, where the program's readers and SDL
// find it. Where /dev/uinput cannot be opened (no module, a container) the
// device is not made and `fd` stays -1.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk::test {

struct UinputDevice {
  struct Spec {
    const char* name;
    std::vector<int> keys;  // EV_KEY codes
    std::vector<int> axes;  // EV_ABS codes, each over the one range
    int axisMin = 0, axisMax = 0;
    std::uint16_t vendor = 0, product = 0;
  };
  explicit UinputDevice(const Spec& spec);
  ~UinputDevice();
  UinputDevice(const UinputDevice&) = delete;
  UinputDevice& operator=(const UinputDevice&) = delete;

  int fd = -1;  // written to, the device's own events
};

}  // namespace vesk::test
