// The PC Mode page's picks and the gallery's split-screen points.
#include "src/menu_glue.h"

#include <gtest/gtest.h>

namespace {

TEST(PcModePicks, FourSeatsSetTheComputersBitsTwoSeatsKeepTheOldPicks) {
  vesk::PcModePage page;
  page.seats = 4;
  page.picks = {1, 2, 0, 4};
  page.computer = {true, true, true};  // seat 3 has no pick: not the computer's
  std::array<int, 4> chars{};
  int cpu = -1;
  vesk::pcModeTakePicks(page, chars, cpu);
  EXPECT_EQ(chars, (std::array<int, 4>{1, 2, 0, 4}));
  EXPECT_EQ(cpu, 2 | 8);

  page.seats = 2;
  page.picks = {5, 6, 7, 8};
  chars = {0, 0, 3, 4};
  vesk::pcModeTakePicks(page, chars, cpu);
  EXPECT_EQ(chars, (std::array<int, 4>{5, 6, 3, 4}));
  EXPECT_EQ(cpu, 0);
}

TEST(GalleryPoint, ThePanelsSpan640UnitsAndTheGapsNone) {
  // Scale 2: panels at 100 (400 px), 520 (480 px) and 1020 (400 px); top 40.
  const vesk::GallerySplit split{2, 100, 520, 1020, 40};
  const struct {
    float x;
    int ux;
  } cases[] = {{99, -1}, {100, 0}, {499, 199}, {500, -1}, {520, 200}, {999, 439},
               {1010, -1}, {1020, 440}, {1419, 639}, {1420, -1}};
  for (const auto& c : cases) {
    int ux = 7, uy = 7;
    EXPECT_EQ(vesk::galleryPoint(split, c.x, 141, ux, uy), c.ux >= 0) << c.x;
    EXPECT_EQ(ux, c.ux) << c.x;
    EXPECT_EQ(uy, 50) << "uy is set in every case";
  }
}

}  // namespace
