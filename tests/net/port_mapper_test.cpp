/*
 * Runs PortMapper in its three modes and checks the status and the player's message. The work
 * happens on a worker, so the tests poll the status through settled before they compare the final
 * text.
 */
#include "net/port_mapper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using vesk::net::PortMapper;

// Waits, with a generous limit, for the worker to leave the asking state.
int settled(const PortMapper& m) {
  // At most 500 waits of 10 ms. If the worker is still asking then, kAsking is returned and the
  // comparison in the test fails.
  for (int i = 0; i < 500 && m.status == PortMapper::kAsking; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return m.status;
}

TEST(port_mapper, EachModeReportsWhatThePlayerMustDo) {
  PortMapper m;
  m.start(47800, PortMapper::Mode::Off);
  EXPECT_EQ(m.status, PortMapper::kOff);
  EXPECT_EQ(m.message(), "UPnP off: forward UDP port 47800 on your router for internet play");

  m.start(47800, PortMapper::Mode::On);
  const std::string asking = m.message();
  // The worker may finish before the message is read, so a different text is accepted if the
  // status has already moved on.
  EXPECT_TRUE(asking == "Asking your router to open UDP port 47800 (UPnP) ..." ||
              m.status == PortMapper::kNotAvailable)
      << asking;
  EXPECT_EQ(settled(m), PortMapper::kNotAvailable);
  EXPECT_EQ(m.message(), "UPnP not available here: forward UDP port 47800 on your router for internet play");
  EXPECT_EQ(m.mappedAddress, 0u);
}

TEST(port_mapper, DryRunNamesTheLanTargetAndWaitsForStop) {
  PortMapper m;
  m.lanAddress = [] { return 0xC0A80007u; };
  m.start(47800, PortMapper::Mode::DryRun);
  EXPECT_EQ(m.status, PortMapper::kAsking);
  EXPECT_EQ(m.message(), "Asking your router to open UDP port 47800 (UPnP) ...");
  EXPECT_EQ(settled(m), PortMapper::kDryRunDone);
  EXPECT_EQ(m.message(), "UPnP (dry run): would map UDP 47800 to 192.168.0.7:47800; nothing was sent");
  // A new start ends the waiting worker first.
  m.lanAddress = [] { return 0u; };
  m.start(47801, PortMapper::Mode::DryRun);
  EXPECT_EQ(settled(m), PortMapper::kDryRunDone);
  EXPECT_EQ(m.message(), "UPnP (dry run): would map UDP 47801 to 0.0.0.0:47801; nothing was sent");
  m.stop();
  // A second stop changes nothing, and the result of the dry run outlives both.
  m.stop();
  EXPECT_EQ(m.status, PortMapper::kDryRunDone);
}

TEST(port_mapper, StopWithoutStartIsHarmless) {
  PortMapper m;
  m.stop();
  EXPECT_EQ(m.status, PortMapper::kOff);
  EXPECT_EQ(m.message(), "");
}

}  // namespace
