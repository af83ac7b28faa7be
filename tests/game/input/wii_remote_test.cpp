#include "game/input/wii_remote.h"

#include <cwiid.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/input/wii_settings.h"

namespace vesk::game::wii {
namespace {

// The button bits as cwiid, an independent Wii Remote library, numbers them.
static_assert(kTwo == CWIID_BTN_2 && kOne == CWIID_BTN_1 && kB == CWIID_BTN_B && kA == CWIID_BTN_A);
static_assert(kMinus == CWIID_BTN_MINUS && kHome == CWIID_BTN_HOME && kPlus == CWIID_BTN_PLUS);
static_assert(kLeft == CWIID_BTN_LEFT && kRight == CWIID_BTN_RIGHT && kDown == CWIID_BTN_DOWN &&
              kUp == CWIID_BTN_UP);
static_assert(kButtonMask == (CWIID_BTN_2 | CWIID_BTN_1 | CWIID_BTN_B | CWIID_BTN_A | CWIID_BTN_MINUS |
                              CWIID_BTN_HOME | CWIID_BTN_LEFT | CWIID_BTN_RIGHT | CWIID_BTN_DOWN |
                              CWIID_BTN_UP | CWIID_BTN_PLUS));

bool decode(const std::vector<std::uint8_t>& report, Remote& remote) {
  return DecodeReport(report.data(), report.size(), remote);
}

// A 0x33 report: the buttons, three motion bytes, then four dots of three
// bytes; a dot given as (x, y) is packed in the extended format, the rest
// are left as the camera's empty slots (all ones).
std::vector<std::uint8_t> irReport(std::vector<std::pair<int, int>> dots) {
  std::vector<std::uint8_t> r(18, 0xFF);
  r[0] = 0x33;
  r[1] = r[2] = 0;
  r[3] = r[4] = r[5] = 0x80;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    const auto [x, y] = dots[i];
    r[6 + 3 * i] = std::uint8_t(x & 0xFF);
    r[7 + 3 * i] = std::uint8_t(y & 0xFF);
    r[8 + 3 * i] = std::uint8_t(((x >> 8) << 4) | ((y >> 8) << 6) | 0x03);
  }
  return r;
}

TEST(WiiReports, ReportsShorterThanTheirKindOrOfUnknownIdsAreRefused) {
  struct Case {
    std::vector<std::uint8_t> report;
    bool accepted;
  };
  const Case cases[] = {
      {{0x30, 0x00}, false},
      {{0x30, 0x00, 0x08}, true},
      {{0x20, 0, 0, 0, 0, 0}, false},
      {{0x20, 0, 0, 0, 0, 0, 96}, true},
      {{0x21, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {std::vector<std::uint8_t>(22, 0x21), true},
      {{0x22, 0, 0, 0}, false},
      {{0x22, 0, 0, 0, 0}, true},
      {{0x31, 0, 0, 0, 0}, false},
      {{0x31, 0, 0, 0, 0, 0}, true},
      {std::vector<std::uint8_t>(17, 0x33), false},
      {{0x32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {{0x3D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    Remote r;
    EXPECT_EQ(decode(c.report, r), c.accepted) << std::hex << int(c.report[0]) << " " << c.report.size();
  }
  Remote r;
  EXPECT_FALSE(DecodeReport(nullptr, 3, r));
  EXPECT_EQ(r.buttons, 0);
}

TEST(WiiReports, ButtonsAndTheirPressEdges) {
  Remote r;
  ASSERT_TRUE(decode({0x30, 0x00, 0x08}, r));
  EXPECT_EQ(r.buttons, kA);
  EXPECT_EQ(r.pressed, kA);

  // A held over a second report is no new press once the consumer cleared it.
  r.pressed = 0;
  ASSERT_TRUE(decode({0x31, 0x00, 0x08, 0, 0, 0}, r));
  EXPECT_EQ(r.pressed, 0);
  // B goes down beside A; A's release keeps the unconsumed press.
  ASSERT_TRUE(decode({0x30, 0x00, 0x0C}, r));
  ASSERT_TRUE(decode({0x30, 0x00, 0x04}, r));
  EXPECT_EQ(r.buttons, kB);
  EXPECT_EQ(r.pressed, kB);

  ASSERT_TRUE(decode({0x30, 0xFF, 0xFF}, r));
  EXPECT_EQ(r.buttons, 0x1F9F);  // 0x0060 and 0xE000 are no buttons
}

TEST(WiiReports, BatteryLevelOfTheStatusReport) {
  const std::pair<int, int> cases[] = {{0, 0}, {96, 50}, {191, 99}, {192, 100}, {255, 100}};
  for (const auto& [level, percent] : cases) {
    Remote r;
    ASSERT_TRUE(decode({0x20, 0x00, 0x00, 0, 0, 0, std::uint8_t(level)}, r));
    EXPECT_EQ(r.battery, percent) << level;
  }
  Remote fresh;
  EXPECT_EQ(fresh.battery, -1);
}

TEST(WiiReports, IrDotsAndTheAim) {
  Remote r;
  r.x = 0.25;
  r.y = 0.75;
  ASSERT_TRUE(decode(irReport({}), r));
  EXPECT_EQ(r.dots, 0);
  EXPECT_FALSE(r.irValid);
  EXPECT_EQ(r.x, 0.25);
  EXPECT_EQ(r.y, 0.75);

  // Two dots closer than 4 pixels give no aim.
  ASSERT_TRUE(decode(irReport({{500, 400}, {502, 401}}), r));
  EXPECT_EQ(r.dots, 2);
  EXPECT_FALSE(r.irValid);
  EXPECT_EQ(r.x, 0.25);

  ASSERT_TRUE(decode(irReport({{312, 384}, {712, 384}}), r));
  EXPECT_EQ(r.dots, 2);
  EXPECT_TRUE(r.irValid);
  EXPECT_DOUBLE_EQ(r.x, 1 - 1024.0 / 2046);
  EXPECT_DOUBLE_EQ(r.y, 768.0 / 1534);
  EXPECT_NEAR(r.x, 0.4995, 1e-4);
  EXPECT_NEAR(r.y, 0.5007, 1e-4);

  // The high bits of both coordinates come from the third byte.
  ASSERT_TRUE(decode(irReport({{1000, 700}, {20, 10}}), r));
  EXPECT_DOUBLE_EQ(r.x, 1 - 1020.0 / 2046);
  EXPECT_DOUBLE_EQ(r.y, 710.0 / 1534);

  // A lone dot counts but keeps the aim.
  ASSERT_TRUE(decode(irReport({{100, 100}}), r));
  EXPECT_EQ(r.dots, 1);
  EXPECT_FALSE(r.irValid);
  EXPECT_DOUBLE_EQ(r.y, 710.0 / 1534);
}

TEST(WiiReports, OfEquallyDistantPairsTheFirstInPairOrderAims) {
  // An isosceles triangle whose two equal sides, (0,1) and (1,2), are the
  // longest: the pair that comes first aims.
  Remote r;
  ASSERT_TRUE(decode(irReport({{100, 100}, {200, 600}, {300, 100}}), r));
  EXPECT_EQ(r.dots, 3);
  EXPECT_DOUBLE_EQ(r.x, 1 - 300.0 / 2046);
  EXPECT_DOUBLE_EQ(r.y, 700.0 / 1534);
  // Dots are taken in slot order past an empty slot; the longest pair wins
  // over earlier ones.
  ASSERT_TRUE(decode(irReport({{100, 100}, {1023, 0}, {130, 140}, {900, 100}}), r));
  EXPECT_EQ(r.dots, 3);
  EXPECT_DOUBLE_EQ(r.x, 1 - 1000.0 / 2046);
  EXPECT_DOUBLE_EQ(r.y, 200.0 / 1534);
}

TEST(WiiButtons, NamesAndAssignment) {
  EXPECT_STREQ(ButtonName(0x0100), "Unknown");
  EXPECT_STREQ(ButtonName(0), "Unknown");
  EXPECT_STREQ(ButtonName(kA | kB), "Unknown");
  EXPECT_STREQ(ButtonName(0x0010), "-");
  EXPECT_STREQ(ButtonName(kHome), "HOME");
  EXPECT_STREQ(ButtonName(kPlus), "+");

  Profile p;  // Fire holds B
  EXPECT_FALSE(AssignButton(p, kFire, kUp));
  EXPECT_FALSE(AssignButton(p, kReload, kB));
  EXPECT_EQ(p.buttons[kReload], kA);
  EXPECT_TRUE(AssignButton(p, kFire, kB));
  EXPECT_FALSE(AssignButton(p, 4, kHome));
  EXPECT_FALSE(AssignButton(p, -1, kHome));
  EXPECT_TRUE(AssignButton(p, kStartPause, kHome));
  EXPECT_EQ(p.buttons, (std::array<std::uint16_t, 4>{kB, kA, kOne, kHome}));
}

TEST(WiiOutputReports, RegisterWritesAndShortReports) {
  const std::uint8_t one = 0x08;
  const auto w = WriteRegister(0xB00030, &one, 1);
  const std::array<std::uint8_t, 22> expected = {0x16, 0x04, 0xB0, 0x00, 0x30, 0x01, 0x08};
  EXPECT_EQ(w, expected);

  const std::uint8_t sixteen[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  const auto full = WriteRegister(0x123456, sixteen, 16);
  EXPECT_EQ(full[5], 16);
  EXPECT_EQ(full[21], 16);
  const std::array<std::uint8_t, 22> zeros{};
  EXPECT_EQ(WriteRegister(0xB00030, sixteen, 0), zeros);
  EXPECT_EQ(WriteRegister(0xB00030, sixteen, 17), zeros);
  EXPECT_EQ(WriteRegister(0xB00030, nullptr, 1), zeros);

  EXPECT_EQ(ledReport(2, false).bytes[1], 0x40);
  EXPECT_EQ(ledReport(3, true).bytes[1], 0x81);
  EXPECT_EQ(ledReport(-1, false).bytes[1], 0x00);
  EXPECT_EQ(modeReport(true).length, 3u);
  EXPECT_EQ(modeReport(true).bytes, (std::array<std::uint8_t, 3>{0x12, 0x05, 0x33}));
  EXPECT_EQ(irEnableReport(kIrEnable2, false).bytes[1], 0x04);
  EXPECT_EQ(statusRequest(true).bytes[1], 0x01);
  EXPECT_EQ(rumbleReport(false).bytes[1], 0x00);
}

}  // namespace
}  // namespace vesk::game::wii
