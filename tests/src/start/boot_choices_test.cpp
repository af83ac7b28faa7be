// The game boot's choices: route choices checked on synthetic memory, the
// chapter's precedence and the title, the CPU seats by mode and the inputs
// the host sends for them.
#include "src/start/boot_choices.h"

#include <gtest/gtest.h>

#include "tests/src/entry_fixture.h"
#include "tests/support/runtime_board.h"

namespace {

// A loaded game with event tables for chapters 1 and 2; chapter 3 has none.
struct RouteBoard : vesk::test::RuntimeBoard {
  // Each chapter has a 4-byte pointer to its table, and each event takes 16 bytes there. Event 5
  // of chapter 2 thus lies at 0x100050; its first byte 1 marks it as branching, and the next
  // events for choices 0, 1 and 2 are at 0x100054, 0x100058 and 0x10005C. 0xFF there means the
  // choice is not offered. Event 6 has 0 in its first byte and does not branch.
  RouteBoard() {
    mem.set32(0xAAF80, 0x100400);      // chapter 1
    mem.set32(0xAAF84, 0x100000);      // chapter 2
    const std::uint32_t event5 = 0x100000 + 16 * 5, event6 = 0x100000 + 16 * 6;
    mem.set8(event5, 1);
    const std::uint8_t next[3] = {7, 0xFF, 9};
    for (std::uint32_t c = 0; c < 3; ++c) mem.set8(event5 + 4 + 4 * c, next[c]);
    mem.set8(event6, 0);
  }
};

// err is what checkRoutes printed to the stream for the user; error is the short reason it hands
// back to its caller.
struct Checked {
  bool ok;
  std::string err, error;
};

// Runs checkRoutes on a fresh board, with a temporary file as its output stream. The text must be
// read before fclose, because closing a tmpfile deletes it.
Checked check(const std::map<int, int>& routes, const std::vector<std::array<int, 3>>& refused = {}) {
  RouteBoard board;
  std::FILE* f = std::tmpfile();
  Checked c;
  c.ok = vesk::checkRoutes(board.mem, routes, refused, f, c.error);
  c.err = vesk::test::EntryFixture::text(f);
  std::fclose(f);
  return c;
}

TEST(BootRoutes, ChoicesTheEventsOffer) {
  // A key is 100 * (chapter - 1) + event: 105 is chapter 2, event 5. Division rounds toward zero,
  // so -95 stays in chapter 1 as event -95, while -150 gives chapter 0, event -50. An event that
  // does not branch is only reported and ignored; a choice not offered or a chapter without a
  // table fails the check.
  const struct {
    std::map<int, int> routes;
    bool ok;
    const char* err;
    const char* error;
  } cases[] = {
      {{{105, 0}, {105 + 0, 0}}, true, "", ""},
      {{{105, 2}}, true, "", ""},
      {{{105, 1}},
       false,
       "--route 2:5=1: invalid choice; chapter 2 event 5 branches by 0 (event 7), 2 (event 9)\n",
       "--route: invalid route choice"},
      {{{105, 3}}, false,
       "--route 2:5=3: invalid choice; chapter 2 event 5 branches by 0 (event 7), 2 (event 9)\n",
       "--route: invalid route choice"},
      {{{106, 1}}, true, "--route 2:6=1: event 6 does not branch by the route choice (ignored)\n", ""},
      {{{-95, 1}}, true, "--route 1:-95=1: event -95 does not branch by the route choice (ignored)\n", ""},
      {{{205, 0}}, false, "--route 3:5=0: no chapter 3\n", "--route: no such chapter"},
      {{{700, 1}}, false, "--route 8:0=1: no chapter 8\n", "--route: no such chapter"},
      {{{-150, 1}}, false, "--route 0:-50=1: no chapter 0\n", "--route: no such chapter"},
      {{{106, 1}, {205, 0}, {300, 0}},
       false,
       "--route 2:6=1: event 6 does not branch by the route choice (ignored)\n"
       "--route 3:5=0: no chapter 3\n",
       "--route: no such chapter"},  // in key order, up to the first error
  };
  for (const auto& c : cases) {
    const Checked r = check(c.routes);
    EXPECT_EQ(r.ok, c.ok) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(BootRoutes, ItemsKeptOutOfTheMapAreReportedFirst) {
  // "0:5=1" would be key -95 and "2:150=1" key 250, chapter 3's event 50.
  Checked r = check({{105, 0}}, {{2, 150, 1}});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.err, "--route 2:150=1: event 150 does not branch by the route choice (ignored)\n");
  // Refused items are chapter, event and choice, checked in list order ahead of the map. Chapter 0
  // ends the check, so neither the item for chapter -3 nor route 205 is reported.
  r = check({{205, 0}}, {{2, -1, 0}, {0, 5, 1}, {-3, 1, 1}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.err,
            "--route 2:-1=0: event -1 does not branch by the route choice (ignored)\n"
            "--route 0:5=1: no chapter 0\n");
  EXPECT_EQ(r.error, "--route: no such chapter");
}

// The arguments run from strongest to weakest: pending chapter, menu pick, command line, setting,
// loaded memory. In the first three -1 means no choice, and 0 is a real pick, so a test for
// nonzero would lose it.
TEST(BootChapter, ThePrecedenceOfTheChapterChoices) {
  EXPECT_EQ(vesk::bootChapter(2, 1, 0, 3, 1), 2) << "a pending chapter";
  EXPECT_EQ(vesk::bootChapter(-1, 0, 3, 3, 1), 0) << "the menus' pick, chapter 1 too";
  EXPECT_EQ(vesk::bootChapter(-1, -1, 3, 1, 1), 3) << "the command line";
  EXPECT_EQ(vesk::bootChapter(-1, -1, -1, 2, 1), 2) << "the setting";
  EXPECT_EQ(vesk::bootChapter(-1, -1, -1, 4, 1), 1) << "a setting out of 1..3: the loaded memory";
  EXPECT_EQ(vesk::bootChapter(-1, -1, -1, 0, -3), -3) << "the loaded byte is signed";
}

TEST(BootTitle, TheOverrideThenTheChapterThenTheChoice) {
  // The first number is the menus' override and the second the choice, with -1 for unset. The last
  // four rows each turn one further flag, and each flag alone is enough to hide the title.
  const struct {
    vesk::TitleChoice t;
    int chapter;
    bool shown;
  } cases[] = {
      {{1, 0}, 2, true},  // the menus' override alone decides
      {{0, 1}, 0, false},
      {{-1, 1}, 1, false},  // not past the first chapter
      {{-1, 1}, 0, true},
      {{-1, 0}, 0, false},
      {{}, 0, true},
      {{-1, -1, false}, 0, false},  // nobody watches
      {{-1, -1, true, false}, 0, false},
      {{-1, -1, true, true, true}, 0, false},
      {{-1, -1, true, true, false, true}, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(vesk::showTitle(c.t, c.chapter), c.shown);
}

TEST(BootCpuSeats, TheSeatsByMode) {
  using R = vesk::CpuSeatRules;
  // Bit n of the mask stands for seat index n, so 2 is the second seat, 4 the third, 8 the fourth
  // and 14 all three. With two PCs the host plays only the third seat's CPU and the joiner only
  // the fourth's; a seat whose level is 0 takes the other's, and if both are 0 the mask stays 0.
  const struct {
    const char* what;
    R rules;
    std::uint32_t mask;
    std::array<int, 4> levels;
  } cases[] = {
      {"offline, two seats", {{0, 2, 3, 4}}, 2, {0, 2, 3, 4}},
      {"offline, four seats", {{0, 2, 3, 4}, false, true}, 14, {0, 2, 3, 4}},
      {"PC Mode's seats", {{0, 2, 3, 4}, false, true, true, false, true, 0x4}, 4, {0, 2, 3, 4}},
      {"PC Mode, all seats", {{0, 2, 3, 4}, false, true, true, false, true, 0x80000000u}, 14, {0, 2, 3, 4}},
      {"PC Mode's page marks seats without levels: Normal", {{0, 0, 3, 0}, false, true, true, false, true, 0xC},
       12, {0, 0, 3, 2}},
      {"online, two seats", {{0, 2, 3, 4}, true, false}, 0, {0, 2, 3, 4}},
      {"one seat a PC, host", {{0, 2, 0, 4}, true, true, true, true}, 10, {0, 2, 0, 4}},
      {"one seat a PC, joiner", {{0, 2, 0, 4}, true, true, false, true}, 0, {0, 2, 0, 4}},
      {"two PCs, host borrows seat 4's level", {{0, 0, 0, 3}, true, true, true}, 4, {0, 0, 3, 3}},
      {"two PCs, joiner borrows seat 3's level", {{0, 0, 2, 0}, true, true, false}, 8, {0, 0, 2, 2}},
      {"two PCs, its own level", {{0, 0, 2, 5}, true, true, false}, 8, {0, 0, 2, 5}},
      {"two PCs, no levels", {{0, 1, 0, 0}, true, true, true}, 0, {0, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    const vesk::CpuSeats seats = vesk::cpuSeats(c.rules);
    EXPECT_EQ(seats.mask, c.mask) << c.what;
    EXPECT_EQ(seats.levels, c.levels) << c.what;
  }
  EXPECT_FLOAT_EQ(vesk::cpuHalfWidth(1), 248.0f);
  EXPECT_FLOAT_EQ(vesk::cpuHalfWidth(2), 307.2f);
  EXPECT_FLOAT_EQ(vesk::cpuHalfWidth(0), 341.33334f);
}

TEST(BootCpuSeats, TheHostFillsTheCpuSeatsSlots) {
  vesk::test::RuntimeBoard board;
  std::vector<int> asked;
  // Gives each seat a different mix of flags, so that a swapped bit or slot shows up in the packed
  // result.
  const vesk::CpuSeatInput input = [&](vesk::game::Runtime&, int seat, std::uint64_t frame,
                                       vesk::game::Runtime::GunInput& gun) {
    EXPECT_EQ(frame, 77u);
    asked.push_back(seat);
    gun.onScreen = seat != 2;
    gun.fire = seat == 2;
    gun.x = 3000.0f * static_cast<float>(seat) - 9000.0f;  // -6000, -3000, 0
    gun.y = 2500.0f * static_cast<float>(seat);           // 2500, 5000, 7500
    return seat == 3;
  };
  vesk::net::Frame frame{};
  frame[0].seat[0] = {0x2A, 1, 2};  // the host's own seat stays
  vesk::netHostSeats(board.rt, 77, frame, 14, input);
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(frame[0].seat[0], (vesk::net::SeatInput{0x2A, 1, 2}));
  // Seat index s goes to frame[s % 2].seat[s / 2]. On screen adds 1, fire adds 2 and a true return
  // from the callback adds 4, so the fourth seat gets 1 + 4 = 5. Positions are limited to 4000
  // either way: x -6000 becomes -4000 and y 7500 becomes 4000, while -3000 and 2500 pass
  // unchanged.
  EXPECT_EQ(frame[1].seat[0], (vesk::net::SeatInput{1, -4000, 2500})) << "seat 2";
  EXPECT_EQ(frame[0].seat[1], (vesk::net::SeatInput{2, -3000, 4000})) << "seat 3";
  EXPECT_EQ(frame[1].seat[1], (vesk::net::SeatInput{5, 0, 4000})) << "seat 4";
  asked.clear();
  // Mask 4 has only bit 2 set, so the callback is asked for that one seat.
  vesk::netHostSeats(board.rt, 77, frame, 4, input);
  EXPECT_EQ(asked, std::vector<int>{2});
}

}  // namespace
