/*
 * Declares the keys and axes of a kernel input device through uinput, then creates it, and removes
 * it again on destruction. Capabilities have to be declared before UI_DEV_CREATE.
 */
#include "tests/support/uinput_device.h"

#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

namespace vesk::test {

UinputDevice::UinputDevice(const Spec& spec) {
  fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  ioctl(fd, UI_SET_EVBIT, EV_KEY);
  for (const int key : spec.keys) ioctl(fd, UI_SET_KEYBIT, key);
  ioctl(fd, UI_SET_EVBIT, EV_ABS);
  for (const int axis : spec.axes) {
    ioctl(fd, UI_SET_ABSBIT, axis);
    uinput_abs_setup abs{};
    abs.code = static_cast<std::uint16_t>(axis);
    abs.absinfo.minimum = spec.axisMin;
    abs.absinfo.maximum = spec.axisMax;
    ioctl(fd, UI_ABS_SETUP, &abs);
  }
  uinput_setup setup{};
  setup.id.bustype = BUS_USB;
  setup.id.vendor = spec.vendor;
  setup.id.product = spec.product;
  // Setup starts zeroed and the last byte is never written, so a name cut short still ends in a
  // null.
  std::strncpy(setup.name, spec.name, UINPUT_MAX_NAME_SIZE - 1);
  if (ioctl(fd, UI_DEV_SETUP, &setup) < 0 || ioctl(fd, UI_DEV_CREATE) < 0) {
    close(fd);
    // Back to -1, so the destructor does not close the descriptor twice.
    fd = -1;
  }
}

UinputDevice::~UinputDevice() {
  if (fd < 0) return;
  ioctl(fd, UI_DEV_DESTROY);
  close(fd);
}

}  // namespace vesk::test
