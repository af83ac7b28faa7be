// The VR self-test of --vr-preview-test: the aim mapping, the trigger pull
// actions and the reload gestures on scripted inputs, without a window, GL
// or a headset. Prints what it finds and returns the number of failed checks.
#pragma once

#include <cstdint>
#include <cstdio>

namespace vesk::vr {

// checks is set to the number of checks made. Lines go to out.
int selfTest(int& checks, std::FILE* out = stdout);

// The test's number generator: u = u x 1664525 + 1013904223, a draw the top
// 24 bits as a fraction in [0, 1).
struct TestRandom {
  std::uint32_t u;
  float next() {
    u = u * 1664525u + 1013904223u;
    return float(u >> 8) / 16777216.0f;
  }
};

// The reload-gesture scenarios, run by selfTest after the aim and pull
// checks; adds its checks and returns its failures.
int gestureScenarios(int& checks, std::FILE* out);

}  // namespace vesk::vr
