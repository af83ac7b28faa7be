#include "game/runtime/boot.h"

#include "port/layout.h"

namespace vesk::game::boot {

using port::A;

namespace {

// Copies consecutive units of the given width, first unit first, so that
// overlapping ranges behave as the arcade's copy loops do.
template <class T>
void copyUnits(port::Mem& m, std::uint32_t from, std::uint32_t to, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i)
    m.store<T>(to + i * sizeof(T), m.load<T>(from + i * sizeof(T)));
}

void copyBytes(port::Mem& m, std::uint32_t first, std::uint32_t last, std::uint32_t to) {
  copyUnits<std::uint8_t>(m, first, to, last - first + 1);
}

// One of the two 68-byte blocks of step 4/5: `base` is 0 for the first block
// and 0x44 for the second.
void playerBlock(port::Mem& m, std::uint32_t base) {
  copyBytes(m, 0xA9A50, 0xA9A5F, 0x51F4EC + base);
  copyBytes(m, 0xA9A60, 0xA9A6B, 0x51F4FC + base);
  copyBytes(m, 0x51F4EC + base, 0x51F4FB + base, 0x51F4D0 + base);
  copyBytes(m, 0x51F4FC + base, 0x51F507 + base, A::kStartLamps + base);
  copyBytes(m, 0xA9A70, 0xA9A7B, 0x51F508 + base);
}

// The raw value set at `raw` (x0, y0, x1, y1) as four floats at `out`.
void valueSet(port::Mem& m, std::uint32_t raw, std::uint32_t out) {
  const float x0 = m.s16(raw), y0 = m.s16(raw + 2), x1 = m.s16(raw + 4), y1 = m.s16(raw + 6);
  m.setf32(out + 0, -215.0f * x0 - 216.0f * x1);
  m.setf32(out + 4, 160.0f * y0 + 159.0f * y1);
  m.setf32(out + 8, x1 == x0 ? 1.0f : x1 - x0);
  m.setf32(out + 12, y1 == y0 ? 1.0f : y1 - y0);
}

// Words derived from one settings byte; a byte not below its limit gives way
// to the same byte of the ROM's settings copy.
struct Derived {
  std::uint32_t setting;
  std::uint8_t limit;
  std::uint32_t target;
  int width;  // 16 or 32
};
constexpr Derived kDerived[] = {
    {0x51F720, 28, 0x51E810, 16}, {0x51F721, 3, A::kFreePlay, 32}, {0x51F728, 2, A::kSeparateCredits, 32},
    {0x51F726, 6, A::kStartPrice, 32}, {0x51F727, 6, A::kContinuePrice, 32}, {0x51F722, 10, 0x51E812, 16},
    {0x51F723, 10, 0x51E820, 16}, {0x51F724, 10, 0x51E822, 16}, {0x51F725, 10, 0x51E814, 16},
};
constexpr std::uint32_t kSettings = 0x51F718;
constexpr std::uint32_t kRomSettings = 0xAA530;

constexpr std::uint32_t kZeroWords[] = {
    A::kStartPrompts + 8, A::kStartPrompts + 0x28, A::kStartPrompts + 0x14, A::kStartPrompts + 0x34,
    A::kStartPrompts, A::kStartPrompts + 0x20, A::kStartPrompts + 12, A::kStartPrompts + 0x2C,
    0x51E818, 0x51E81C, A::kCredits, A::kCredits + 4, A::kCredits + 8, A::kCredits + 12,
    0x51F9C8, 0x51F9CC, 0x51FDC0, 0x51FDC4, 0x51E840, 0x51E844, 0x51E848, 0x51E84C, 0x51E850,
};
constexpr std::uint32_t kZeroWordsLate[] = {
    0x51F324, 0x51F3F0, A::kCharacterSet, A::kFrameCounter, A::kSpriteFrame,
    A::kFrameCounter2, A::kCameraMode, A::kCameraDriveMode, A::kDemoIndex,
};

// The part records read by the game's part drawing: 94 groups of 900 bytes of
// 20-byte rows (an index and 16 bytes), each group ended by index 0xFFFFFFFF.
// A group without its end row runs on into the following rows; on a damaged
// program file the walk stops where the mapped program ends.
void partRecords(port::Mem& m) {
  constexpr std::uint32_t kTable = 0x1359B0;
  for (std::uint32_t g = 0; g < 94; ++g) {
    for (std::uint32_t row = kTable + 900 * g; m.host(row) && m.host(row + 19); row += 20) {
      const std::uint32_t index = m.u32(row);
      if (index == 0xFFFFFFFF) break;
      copyUnits<std::uint8_t>(m, row + 4, port::A::kHitSpheres + 16 * index, 16);
    }
  }
}

}  // namespace

std::int32_t normalLives(std::int32_t code) {
  if (code >= 0 && code <= 11) return code;
  const std::int32_t n = code >> 4, mx = code & 0xF;
  if (code >= 0x11 && code <= 0x99 && n >= 1 && mx <= 9 && n <= mx) return code;
  return 9;
}

void applySettings(port::Mem& m, Settings& s) {
  s.lives = normalLives(s.lives);
  m.set16(A::kDifficultySetting, static_cast<std::uint32_t>(s.difficulty) <= 4
                        ? static_cast<std::uint16_t>(s.difficulty)
                        : 2);
  if (s.lives <= 11) {
    m.set8(A::kStartLives, m.u8(0xD780 + 2 * s.lives));
    m.set8(A::kMostLives, m.u8(0xD781 + 2 * s.lives));
  } else {
    m.set8(A::kStartLives, static_cast<std::uint8_t>(s.lives >> 4));
    m.set8(A::kMostLives, static_cast<std::uint8_t>(s.lives & 0xF));
  }
  m.set8(A::kBlood, static_cast<std::uint8_t>(s.blood & 3));
  m.set32(A::kFreePlay, s.freePlay);
}

std::uint16_t settingsChecksum(port::Mem& m, std::uint32_t from, std::uint32_t to) {
  std::uint32_t acc = 0xDEBDEB00;
  auto step = [&acc] {
    const bool top = acc & 0x80000000u;
    acc <<= 1;
    if (top) acc += 0x10210000;
  };
  for (std::uint32_t a = from; a <= to; ++a) {
    acc += m.u8(a);
    for (int i = 0; i < 8; ++i) step();
  }
  for (int i = 0; i < 8; ++i) step();
  return static_cast<std::uint16_t>(acc >> 16);
}

void bootWorkRam(port::Mem& m, const std::function<void()>& applySettings) {
  copyUnits<std::uint32_t>(m, 0x2B40, 0x510800, 257);
  copyUnits<std::uint32_t>(m, 0xB0, 0x510E00, 44);
  m.set32(0x510E14, 0x510800);
  playerBlock(m, 0);
  playerBlock(m, 0x44);
  for (std::uint32_t a : {0x51F4FCu, A::kStartLamps, 0x51F512u}) m.set16(a, 0);

  for (std::uint32_t a = 0x51F710; a <= 0x51F767; ++a) m.set8(a, 0);
  m.set32(0x51F710, 0x41323353);
  m.set16(0x51F714, 0x6655);
  copyBytes(m, 0xAA530, 0xAA557, kSettings);
  m.set8(0x51F720, 26);
  m.set8(0x51F721, 1);
  m.set8(0x51F729, 1);
  m.set32(0x51F71C, m.u32(0x51F71C) + 1);
  m.set16(kSettings, settingsChecksum(m, 0x51F71A, 0x51F73F));
  copyBytes(m, 0x51F718, 0x51F73F, 0x51F740);

  applySettings();

  const std::uint8_t cabinet = m.u8(0x51F729) < 3 ? m.u8(0x51F729) : 0;
  m.set8(A::kRegion, cabinet);
  m.set8(0x51F9C1, m.u8(0x51F72B) != 0 ? 1 : 0);
  valueSet(m, 0x51F730, 0x51F578);
  valueSet(m, 0x51F738, 0x51F594);
  for (const Derived& d : kDerived) {
    std::uint8_t v = m.u8(d.setting);
    if (v >= d.limit) v = m.u8(kRomSettings + (d.setting - kSettings));
    if (d.width == 16)
      m.set16(d.target, v);
    else
      m.set32(d.target, v);
  }
  m.set32(0x51F708, cabinet == 1 ? 24 : 9);

  for (std::uint32_t a : kZeroWords) m.set32(a, 0);
  m.set32(0x51E854, 1);
  for (std::uint32_t a = A::kCoinWords; a < A::kCoinWords + 12; ++a) m.set8(a, 0);

  partRecords(m);

  m.set32(0x51F798, 0);
  for (std::uint32_t a : {A::kTitleSoundsStop, A::kGreyUp, A::kSubMode}) m.set16(a, 0);
  for (std::uint32_t a = A::kPlayersInPlay; a < A::kPlayersInPlay + 8; ++a) m.set8(a, 0);
  for (std::uint32_t a : {0x51F9B2u, A::kPlayEndBooked + 1, A::kPlayEndBooked, A::kSeatNumbers}) m.set8(a, 0);
  m.set32(0x51F9A8, 0x0FFFFFFF);
  m.set32(A::kTextureArea, 0xFFFFFFFF);
  m.set32(0x51F9B8, 0);
  m.set16(0x51F9A0, 1);
  m.set32(A::kAmmoInUse, 1);
  m.set32(A::kSeats, 9);
  m.set32(A::kSeats + A::kSeatBytes, 9);
  for (std::uint32_t a : kZeroWordsLate) m.set32(a, 0);
  m.set8(0x51F34C, 1);
  m.set32(A::kModeFlags, 3);

  std::uint16_t mode = 9;
  if (cabinet == 1) mode = 1;
  else if (cabinet == 0) mode = m.u32(0x510EB4) == 1 ? 0 : 9;
  m.set16(A::kMode, mode);
  m.set32(A::kCrandSeed, 123456);
  m.set32(0x51F334, 0x4B820);
  m.set32(0x51F400, 0x4B820);
}

}  // namespace vesk::game::boot
