/*
 * Checks the byte records by encoding known values, comparing single bytes at fixed offsets and
 * decoding them again. The refusal tests start from a good record and spoil one thing at a time,
 * so each row stands for one rule of the decoder. For rosters and settings they also check that a
 * refused record leaves the caller's output alone. Input logs have no encoder here, so LogBuilder
 * writes them, valid or broken.
 */
#include "net/wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using namespace vesk::net;

TEST(wire, SeatRecordValidityByTheTable) {
  const float inf = std::numeric_limits<float>::infinity();
  // Both coordinates must be finite and within -4096 to 4096, ends included. Buttons have no plain
  // upper limit: 160 and 187 pass while 0xA4 (164) between them does not.
  struct Case {
    SeatInput s;
    bool valid;
  } cases[] = {
      {{0, 0, 0}, true},          {{0, 4096, -4096}, true},   {{0, 4096.5f, 0}, false},
      {{0, 0, -4096.5f}, false},  {{0, inf, 0}, false},       {{0, 0, std::nanf("")}, false},
      {{159, 0, 0}, true},        {{160, 0, 0}, true},        {{0xA4, 0, 0}, false},
      {{187, 0, 0}, true},        {{192, 0, 0}, false},       {{0xBF, 1, 1}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(seatValid(c.s), c.valid) << int(c.s.buttons) << " " << c.s.x << " " << c.s.y;
}

TEST(wire, SeatRecordNineBytesLittleEndian) {
  std::vector<uint8_t> out;
  putSeat(out, {0x85, 1.0f, -2.0f});
  // One byte of buttons, then two floats, low byte first: 1.0f is 0x3F800000 and -2.0f is
  // 0xC0000000.
  const std::vector<uint8_t> want = {0x85, 0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0};
  EXPECT_EQ(out, want);
  EXPECT_EQ(readSeat(out.data()), (SeatInput{0x85, 1.0f, -2.0f}));
}

// An owner or character of -1 means none.
RosterSeat seat(bool occupied, const char* name, int owner = -1, int character = -1) {
  RosterSeat r;
  r.occupied = occupied;
  r.name = name;
  r.owner = owner;
  r.character = character;
  return r;
}

TEST(wire, RosterRoundTripsIn81Bytes) {
  RosterSeat four[4] = {seat(true, "  Host  "), seat(true, "Guest", -1, 19), seat(true, "", 1),
                        seat(false, "")};
  four[0].roundTripMs = 0x1234;
  four[0].survival = 16;
  const auto bytes = encodeRoster(four);
  // Four seats of 20 bytes and one mode byte. Within a seat, byte 0 holds the flags, the name
  // starts at 3 and the character is at 19.
  ASSERT_EQ(bytes.size(), 81u);
  // Byte 80 serves both modes: survival 16 is written as 31, while a boss mode goes in as its own
  // number, such as 6 below.
  EXPECT_EQ(bytes[80], 31);
  // Bit 0 means occupied and the upper half holds the owner plus one, so that 0 can mean none:
  // owner 1 gives 0x21.
  EXPECT_EQ(bytes[40], 1 | (2 << 4));  // seat 2 owned by seat 1
  // No character is written as 255.
  EXPECT_EQ(bytes[19], 255);
  RosterSeat back[4];
  ASSERT_TRUE(decodeRoster(bytes.data(), bytes.size(), back));
  // The blanks around the name are gone after the round trip.
  EXPECT_EQ(back[0].name, "Host");
  EXPECT_EQ(back[0].roundTripMs, 0x1234);
  EXPECT_EQ(back[0].survival, 16);
  EXPECT_EQ(back[0].bossMode, 0);
  EXPECT_EQ(back[1].character, 19);
  EXPECT_EQ(back[2].owner, 1);
  EXPECT_FALSE(back[3].occupied);
  EXPECT_EQ(back[3].owner, -1);

  four[0].survival = 0;
  four[0].bossMode = 6;
  EXPECT_EQ(encodeRoster(four)[80], 6);
  // A boss mode above 6 is written as 0 rather than as a byte the decoder would refuse.
  four[0].bossMode = 7;
  EXPECT_EQ(encodeRoster(four)[80], 0);
  // An owner equal to the seat itself is not written.
  four[3] = seat(true, "x", 3);
  EXPECT_EQ(encodeRoster(four)[60], 1);
}

TEST(wire, RosterRefusesBadRecordsAndLeavesTheOutput) {
  RosterSeat four[4] = {seat(true, "A"), seat(true, "B"), seat(true, "C"), seat(false, "")};
  const auto good = encodeRoster(four);
  // Each function damages a copy of the good record. Flags of 80 | 1 are 0x51, which names owner 4
  // where the last seat is 3. Offset 20 + 3 + 5 lies in seat 1's name, after the zero that ends
  // "B", where only zeros may follow.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  } cases[] = {
      {"80 bytes", [](auto& b) { b.pop_back(); }},
      {"82 bytes", [](auto& b) { b.push_back(0); }},
      {"mode 1", [](auto& b) { b[80] = 1; }},
      {"mode 7", [](auto& b) { b[80] = 7; }},
      {"mode 15", [](auto& b) { b[80] = 15; }},
      {"mode 32", [](auto& b) { b[80] = 32; }},
      {"seat 2 owned by itself", [](auto& b) { b[40] = 1 | 3 << 4; }},
      {"owner on an empty seat", [](auto& b) { b[60] = 1 << 4; }},
      {"flags 80", [](auto& b) { b[0] = 80 | 1; }},
      {"flag bit 1", [](auto& b) { b[0] |= 2; }},
      {"byte after the name's zero", [](auto& b) { b[20 + 3 + 5] = 'x'; }},
      // A name other than sanitiseName leaves it would not encode back the same.
      {"a name byte past ASCII", [](auto& b) { b[3] = 0xE4; }},
      {"a control byte in a name", [](auto& b) { b[4] = '\t'; }},
      {"a name that starts with a blank", [](auto& b) { b[3] = ' ', b[4] = 'A'; }},
      {"a name that ends with a blank", [](auto& b) { b[4] = ' '; }},
      {"character 20", [](auto& b) { b[19] = 20; }},
  };
  // The name "keep" is a marker: a decoder that wrote as it went would replace it before finding
  // the fault.
  RosterSeat out[4] = {seat(true, "keep")};
  for (const Case& c : cases) {
    auto bytes = good;
    c.spoil(bytes);
    EXPECT_FALSE(decodeRoster(bytes.data(), bytes.size(), out)) << c.what;
    EXPECT_EQ(out[0].name, "keep") << c.what;
  }
  // Runs after the refusals because success overwrites the marker. Together with the rows above,
  // these values show the gaps: 1, 7, 15 and 32 are refused.
  for (uint8_t mode : {0, 2, 6, 16, 31}) {
    auto bytes = good;
    bytes[80] = mode;
    EXPECT_TRUE(decodeRoster(bytes.data(), bytes.size(), out)) << int(mode);
  }
}

TEST(wire, SettingsRecordLayoutAndRoundTrip) {
  Settings s;
  EXPECT_EQ(encodeSettings(s).size(), 54u);
  // Eight more routes than the record holds, to show that the encoder cuts the list instead of
  // failing.
  s.routes.assign(40, Route{0x0102, 2});
  // Distinct keys make a lost or reordered route visible.
  for (int i = 0; i < 40; ++i) s.routes[i].key = uint16_t(i);
  s.players = 4, s.seats = 4, s.pcs = 4, s.seat = 3, s.secondSeat = 2;
  // A start frame needs a log to go with it, so logBytes must not be 0 here.
  s.startFrame = 1234, s.logBytes = 99, s.hashEvery = 600, s.survivalSeed = 0xA1B2C3D4;
  s.pcMode = true;
  for (auto& c : s.pcChars) c = 19;
  const auto bytes = encodeSettings(s);
  // 54 fixed bytes and 32 routes of 3 bytes each, a 16-bit key and the choice: 54 + 96 = 150.
  ASSERT_EQ(bytes.size(), 150u);
  EXPECT_EQ(bytes[0], 22);
  EXPECT_EQ(bytes[26], 32);
  // The routes start at 27, so later fields move with their number; this byte is 4 past their end.
  // It holds both seats: 3 and 2 give 0x23.
  EXPECT_EQ(bytes[27 + 96 + 4], 3 | 2 << 4);
  // The low byte of 600 (0x0258), which is 88.
  EXPECT_EQ(bytes[16], 600 & 255);
  Settings back;
  ASSERT_TRUE(decodeSettings(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.routes.size(), 32u);
  EXPECT_EQ(back.routes[31].key, 31);
  EXPECT_EQ(back.routes[31].choice, 2);
  EXPECT_EQ(back.seat, 3);
  EXPECT_EQ(back.secondSeat, 2);
  EXPECT_EQ(back.startFrame, 1234u);
  EXPECT_EQ(back.logBytes, 99u);
  EXPECT_EQ(back.survivalSeed, 0xA1B2C3D4u);
  EXPECT_TRUE(back.pcMode);
  // The second encoding must match byte for byte, so no field is lost on the way back.
  EXPECT_EQ(encodeSettings(back), bytes);
}

TEST(wire, SettingsRecordEachRuleRefusesOneRecord) {
  // Each change is made on default settings, which are valid. The encoder writes the bad values as
  // they are, and the decoder has to refuse them.
  struct Case {
    const char* rule;
    std::function<void(Settings&)> spoil;
  } cases[] = {
      {"1 version/length", [](Settings&) {}},  // spoiled on the bytes below
      {"2 chapter 4", [](Settings& s) { s.chapter = 4; }},
      {"3 lives 12", [](Settings& s) { s.lives = 12; }},
      {"3 lives 0x54", [](Settings& s) { s.lives = 0x54; }},
      {"4 input delay 0", [](Settings& s) { s.inputDelay = 0; }},
      {"5 start frame without a log", [](Settings& s) { s.startFrame = 5; }},
      {"6 route choice 3", [](Settings& s) { s.routes = {Route{1, 3}}; }},
      {"7 boss mode with pc mode", [](Settings& s) { s.bossMode = 2, s.pcMode = true, std::memset(s.pcChars, 1, 4); }},
      {"8 stray pc character", [](Settings& s) { s.pcChars[2] = 1; }},
      {"9 boss4p 201", [](Settings& s) { s.boss4p = 201; }},
      {"10 four PCs with two seats", [](Settings& s) { s.pcs = 4; }},
      {"11 seat 2 of two PCs", [](Settings& s) { s.seat = 2; }},
  };
  Settings out;
  // A marker, as in the roster test: it must still be 3 after each refusal.
  out.chapter = 3;
  for (const Case& c : cases) {
    Settings s;
    c.spoil(s);
    auto bytes = encodeSettings(s);
    // The blank is checked too, because rules 10 and 11 also start with '1'. The version is not a
    // field of Settings, so it can only be spoiled in the bytes.
    if (c.rule[0] == '1' && c.rule[1] == ' ') bytes[0] = 21;
    EXPECT_FALSE(decodeSettings(bytes.data(), bytes.size(), out)) << c.rule;
    EXPECT_EQ(out.chapter, 3) << c.rule;
  }
  // The counted shapes: a wire count above 32, a length that disagrees with it.
  auto bytes = encodeSettings(Settings{});
  bytes[26] = 33;
  // 33 routes of 3 bytes are 99, so the length agrees with the count and only the limit of 32 can
  // refuse it.
  bytes.resize(54 + 99);
  EXPECT_FALSE(decodeSettings(bytes.data(), bytes.size(), out));
  bytes = encodeSettings(Settings{});
  // Here the count is 0, and the one extra byte contradicts it.
  bytes.push_back(0);
  EXPECT_FALSE(decodeSettings(bytes.data(), bytes.size(), out));
  // Edges that pass.
  for (auto fix : std::initializer_list<std::function<void(Settings&)>>{
           [](Settings& s) { s.lives = 0x99; }, [](Settings& s) { s.lives = 0x19; },
           [](Settings& s) { s.models = 200; }, [](Settings& s) { s.survivalArena = 16; },
           [](Settings& s) { s.seats = 4, s.pcs = 4, s.seat = 1, s.secondSeat = 3; }}) {
    Settings s;
    fix(s);
    bytes = encodeSettings(s);
    EXPECT_TRUE(decodeSettings(bytes.data(), bytes.size(), out));
  }
}

// An input log written field by field.
struct LogBuilder {
  std::vector<uint8_t> b;
  // Writes the 8-byte header (magic, frame count, number of marks) and 4 bytes for each mark.
  // Nothing is checked, so the tests can write contradictions.
  LogBuilder(char kind, uint32_t n, std::vector<uint32_t> marks) {
    b = {'V', uint8_t(kind)};
    put32(b, n);
    put16(b, unsigned(marks.size()));
    for (uint32_t m : marks) put32(b, m);
  }
  // Appends a run: one set of seats that holds for "length" frames. An 'L' log needs two seats per
  // run and a '4' log four; the caller has to match them. It returns the builder so that runs can
  // be chained.
  LogBuilder& run(unsigned length, std::vector<SeatInput> seats) {
    put16(b, length);
    for (const auto& s : seats) putSeat(b, s);
    return *this;
  }
};

TEST(wire, InputLogThreeNeutralFramesIn28Bytes) {
  LogBuilder log('L', 3, {});
  log.run(3, {{}, {}});
  // 8 header bytes, 2 for the run length and two seats of 9: the run costs the same however many
  // frames it covers.
  ASSERT_EQ(log.b.size(), 28u);
  std::vector<Frame> frames;
  std::vector<uint32_t> marks;
  ASSERT_TRUE(decodeInputLog(log.b, kMaxLogFrames, frames, marks));
  ASSERT_EQ(frames.size(), 3u);
  for (const Frame& f : frames) EXPECT_EQ(f, Frame{});
  EXPECT_TRUE(marks.empty());
}

TEST(wire, InputLogFourSeatRunsAndMarks) {
  // Marks may lie on both ends, 0 and N.
  LogBuilder log('4', 5, {0, 2, 5});
  log.run(2, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {8, 4, 4}}).run(3, {{}, {}, {}, {0, -1, 1}});
  std::vector<Frame> frames;
  std::vector<uint32_t> marks;
  ASSERT_TRUE(decodeInputLog(log.b, kMaxLogFrames, frames, marks));
  ASSERT_EQ(frames.size(), 5u);
  // Four records fill the two Inputs in order: 0 and 1 go to the first, 2 and 3 to the second.
  // Frames 1 and 4 are the last of their runs, so they also show that a run is repeated to its
  // end.
  EXPECT_EQ(frames[1][0].seat[1], (SeatInput{2, 2, 2}));
  EXPECT_EQ(frames[1][1].seat[0], (SeatInput{3, 3, 3}));
  EXPECT_EQ(frames[1][1].seat[1], (SeatInput{8, 4, 4}));
  EXPECT_EQ(frames[4][1].seat[1], (SeatInput{0, -1, 1}));
  EXPECT_EQ(marks, (std::vector<uint32_t>{0, 2, 5}));
  // A "VL" frame carries record 0 of each Input; record 1 stays zero.
  LogBuilder two('L', 1, {});
  two.run(1, {{1, 5, 5}, {2, 6, 6}});
  // Decodes into the vectors used above, where this frame's record 1 was {2, 2, 2}; the zero
  // checked below shows that old contents do not shine through.
  ASSERT_TRUE(decodeInputLog(two.b, kMaxLogFrames, frames, marks));
  EXPECT_EQ(frames[0][0].seat[0], (SeatInput{1, 5, 5}));
  EXPECT_EQ(frames[0][1].seat[0], (SeatInput{2, 6, 6}));
  EXPECT_EQ(frames[0][0].seat[1], SeatInput{});
}

TEST(wire, InputLogRefusesBrokenLogs) {
  // Most rows break one rule and keep the rest in order. In "a run of 0" a good run follows, so
  // the total still equals N and only the empty run is wrong. "marks cut short" promises two
  // marks, 16 bytes with the header, and ends after 10.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"runs add up to N - 1", LogBuilder('L', 4, {}).run(3, {{}, {}}).b},
      {"runs add up to N + 1", LogBuilder('L', 2, {}).run(3, {{}, {}}).b},
      {"a trailing byte", [] { auto b = LogBuilder('L', 3, {}).run(3, {{}, {}}).b; b.push_back(0); return b; }()},
      {"N of 0", LogBuilder('L', 0, {}).b},
      {"N above 4000000", LogBuilder('L', 4000001, {}).run(1, {{}, {}}).b},
      {"another magic", LogBuilder('X', 1, {}).run(1, {{}, {}}).b},
      {"a run of 0", LogBuilder('L', 1, {}).run(0, {{}, {}}).run(1, {{}, {}}).b},
      {"a mark above N", LogBuilder('L', 1, {2}).run(1, {{}, {}}).b},
      {"marks out of order", LogBuilder('L', 3, {2, 1}).run(3, {{}, {}}).b},
      {"marks cut short", [] { auto b = LogBuilder('L', 3, {1, 2}).b; b.resize(10); return b; }()},
      {"an invalid seat", LogBuilder('L', 1, {}).run(1, {{0xA4, 0, 0}, {}}).b},
      {"shorter than 8", {'V', 'L', 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<Frame> frames(2);
    std::vector<uint32_t> marks(2);
    EXPECT_FALSE(decodeInputLog(c.bytes, kMaxLogFrames, frames, marks)) << c.what;
  }
}

TEST(wire, InputLogHoldsNoMoreFramesThanTheCallerExpects) {
  std::vector<Frame> frames;
  std::vector<uint32_t> marks;
  const auto log = LogBuilder('L', 40, {}).run(40, {{}, {}}).b;
  // The limit is inclusive: 40 frames pass at 40 and fail at 39.
  EXPECT_TRUE(decodeInputLog(log, 40, frames, marks));
  EXPECT_EQ(frames.size(), 40u);
  EXPECT_TRUE(decodeInputLog(log, 41, frames, marks));
  EXPECT_FALSE(decodeInputLog(log, 39, frames, marks));
  // 2.4 KB of four-seat runs stand for 4,000,000 frames (192 MB decoded); a
  // joiner told of a game at frame 40 refuses them before storing any.
  LogBuilder big('4', kMaxLogFrames, {});
  // 65535 is the most a 16-bit run length holds. 4,000,000 frames take 61 full runs and one of
  // 2,365, so the log has 8 + 62 * 38 = 2,364 bytes. Taking the smaller value in the step ends the
  // unsigned counter at exactly 0 instead of wrapping.
  for (uint32_t left = kMaxLogFrames; left > 0; left -= std::min<uint32_t>(left, 65535))
    big.run(std::min<uint32_t>(left, 65535), {{1, 2, 3}, {}, {}, {}});
  EXPECT_LT(big.b.size(), 2400u);
  // A new vector, because the one above already has capacity. Its capacity of 0 afterwards proves
  // that not even a reservation was made.
  std::vector<Frame> none;
  EXPECT_FALSE(decodeInputLog(big.b, 40, none, marks));
  EXPECT_EQ(none.capacity(), 0u);
}

}  // namespace
