// Developer switches: environment variables beginning VESK_, read by the
// caller once (a static) unless it says otherwise.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace vesk::game::dev {

// The variable's value, or null when it is not set or empty.
inline const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// A frame number from a variable, or none.
struct FrameSwitch {
  bool on = false;
  std::uint64_t frame = 0;
};
inline FrameSwitch frameSwitch(const char* name) {
  const char* v = env(name);
  if (!v) return {};
  char* end = nullptr;
  const unsigned long long f = std::strtoull(v, &end, 10);
  return end == v ? FrameSwitch{} : FrameSwitch{true, f};
}

}  // namespace vesk::game::dev
