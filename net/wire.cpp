/*
 * Turns seat inputs, the waiting room and the game settings into bytes and back, and unpacks a
 * recorded input log. Encoders append through the put helpers, while decoders read at fixed
 * offsets, so a field moved in an encoder must move in its decoder too. decodeRoster and
 * decodeSettings fill a local value and hand it over after the last check; decodeInputLog fills
 * its outputs as it reads. No state is kept between calls.
 */
#include "net/wire.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "net/text.h"

namespace vesk::net {

void put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, unsigned v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

void put64(std::vector<uint8_t>& out, uint64_t v) {
  put32(out, unsigned(v));
  put32(out, unsigned(v >> 32));
}

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return get16(p) | uint32_t(get16(p + 2)) << 16; }
// The upper half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t get64(const uint8_t* p) { return get32(p) | uint64_t(get32(p + 4)) << 32; }

bool seatValid(const SeatInput& s) {
  // With bit 2 set the limit of 160 is 20 * 8, which keeps the character number in 0..19: 156 (19
  // * 8 + 4) passes, 164 (20 * 8 + 4) does not. Without it, the limit of 192 refuses bits 6 and 7
  // set together.
  const unsigned limit = (s.buttons & 4) ? 160 : 192;
  auto fine = [](float v) { return std::isfinite(v) && std::fabs(v) <= 4096.0f; };
  return s.buttons < limit && fine(s.x) && fine(s.y);
}

void putSeat(std::vector<uint8_t>& out, const SeatInput& s) {
  out.push_back(s.buttons);
  // The bit pattern is sent, not a rounded number, so the receiver gets exactly the same float.
  put32(out, std::bit_cast<uint32_t>(s.x));
  put32(out, std::bit_cast<uint32_t>(s.y));
}

// Checks nothing: any nine bytes give a SeatInput, possibly with NaN in it, so input from outside
// needs seatValid afterwards.
SeatInput readSeat(const uint8_t* nine) {
  return {nine[0], std::bit_cast<float>(get32(nine + 1)), std::bit_cast<float>(get32(nine + 5))};
}

// Each seat takes 20 bytes: flags, two of round trip, 16 of name and the character; the mode byte
// at offset 80 makes 81. Values out of range are replaced by "none" here, so decodeRoster accepts
// the result.
std::vector<uint8_t> encodeRoster(const RosterSeat* four) {
  std::vector<uint8_t> out;
  out.reserve(kRosterBytes);
  for (int s = 0; s < 4; ++s) {
    const RosterSeat& r = four[s];
    uint8_t flags = r.occupied ? 1 : 0;
    // The high four bits hold owner + 1, leaving 0 for no owner: an occupied seat 2 played from
    // seat 0's PC gets 0x11. An empty seat or one naming itself gets no owner.
    if (r.occupied && r.owner >= 0 && r.owner <= 3 && r.owner != s) flags |= uint8_t((r.owner + 1) << 4);
    out.push_back(flags);
    put16(out, r.roundTripMs);
    const std::string name = sanitiseName(r.name);
    for (size_t i = 0; i < 16; ++i) out.push_back(i < name.size() ? uint8_t(name[i]) : 0);
    out.push_back(r.character >= 0 && r.character <= 19 ? uint8_t(r.character) : 255);
  }
  const RosterSeat& first = four[0];
  uint8_t mode = 0;
  // One byte serves both modes: arenas 1..16 become 16..31, clear of the boss modes 2..6. Arena 3
  // travels as 18 and comes back as 18 - 15. Survival wins if both are set.
  if (first.survival >= 1 && first.survival <= 16) mode = uint8_t(first.survival + 15);
  else if (first.bossMode >= 2 && first.bossMode <= 6) mode = uint8_t(first.bossMode);
  out.push_back(mode);
  return out;
}

bool decodeRoster(const uint8_t* bytes, size_t length, RosterSeat* four) {
  if (length != kRosterBytes) return false;
  const uint8_t mode = bytes[80];
  if (!(mode == 0 || (mode >= 2 && mode <= 6) || (mode >= 16 && mode <= 31))) return false;
  // Filled in place of four, so a bad later seat leaves the caller's roster untouched.
  RosterSeat seats[4];
  for (int s = 0; s < 4; ++s) {
    const uint8_t* p = bytes + 20 * s;
    const uint8_t flags = p[0];
    // 80 is 5 << 4, an owner beyond seat 3; bits 1 to 3 have no use and must be clear.
    if (flags >= 80 || (flags & 0x0E)) return false;
    const int owner = (flags >> 4) - 1;
    if (owner == s || (flags >= 16 && !(flags & 1))) return false;
    const uint8_t* name = p + 3;
    size_t len = 0;
    while (len < 16 && name[len]) ++len;
    // Only zeros may follow the name's end, so a name has just one byte form. A 16-character name
    // has no terminator.
    for (size_t i = len; i < 16; ++i)
      if (name[i]) return false;
    // Names are sent as sanitiseName leaves them; any other bytes would not
    // come back the same.
    const std::string text(reinterpret_cast<const char*>(name), len);
    if (sanitiseName(text) != text) return false;
    const uint8_t character = p[19];
    if (character >= 20 && character != 255) return false;
    RosterSeat& r = seats[s];
    r.occupied = flags & 1;
    r.roundTripMs = get16(p + 1);
    r.name = text;
    r.owner = owner;
    r.character = character == 255 ? -1 : character;
  }
  seats[0].bossMode = mode < 7 ? mode : 0;
  seats[0].survival = mode >= 16 ? mode - 15 : 0;
  for (int s = 0; s < 4; ++s) four[s] = seats[s];
  return true;
}

// Writes 27 bytes up to and including the route count, 3 for each route, then 27 more.
// decodeSettings finds fields by these offsets and accepts only kSettingsVersion, so a changed
// layout needs a new version number to be refused by programs that expect the old one.
std::vector<uint8_t> encodeSettings(const Settings& s) {
  // Routes past kMaxRoutes are dropped, as the decoder refuses a larger count.
  const size_t n = std::min(s.routes.size(), kMaxRoutes);
  std::vector<uint8_t> out;
  out.reserve(54 + 3 * n);
  put16(out, kSettingsVersion);
  for (uint8_t b : {s.chapter, s.event, s.players, s.models, s.difficulty, s.lives, s.blood, s.sound,
                    uint8_t(s.livesKept), uint8_t(s.cuts), uint8_t(s.defaultRoute),
                    uint8_t(s.continueChapters), uint8_t(s.chapterStart), s.inputDelay})
    out.push_back(b);
  put16(out, s.hashEvery);
  put32(out, s.startFrame);
  put32(out, s.logBytes);
  out.push_back(uint8_t(n));
  for (size_t i = 0; i < n; ++i) {
    put16(out, s.routes[i].key);
    out.push_back(s.routes[i].choice);
  }
  // The two seat numbers share a byte, seat in the low half: seat 2 with second seat 3 is 0x32.
  for (uint8_t b : {s.whizzoMode, uint8_t(s.speed60), s.seats, s.pcs,
                    uint8_t((s.seat & 15) | s.secondSeat << 4), uint8_t(s.autoReload),
                    uint8_t(s.gameText), s.boss4p, s.enemy4p, uint8_t(s.pcMode), s.pcChars[0],
                    s.pcChars[1], s.pcChars[2], s.pcChars[3], s.continues, uint8_t(s.freePlay),
                    s.bossMode, s.survivalArena})
    out.push_back(b);
  put32(out, s.survivalSeed);
  for (uint8_t b : {s.survivalCap, uint8_t(s.survivalCut), s.survivalSmgWave, s.survivalWeaponsWave,
                    s.survivalFlags})
    out.push_back(b);
  return out;
}

bool decodeSettings(const uint8_t* bytes, size_t length, Settings& out) {
  if (length < 54 || get16(bytes) != kSettingsVersion) return false;
  const size_t n = bytes[26];
  // The length must match exactly: two routes make 60 bytes, and 59 or 61 are refused. This also
  // covers the reads below, none of which checks bounds.
  if (n > kMaxRoutes || length != 54 + 3 * n) return false;
  const uint8_t* p = bytes + 2;
  Settings s;
  s.chapter = p[0], s.event = p[1], s.players = p[2], s.models = p[3], s.difficulty = p[4];
  s.lives = p[5], s.blood = p[6], s.sound = p[7];
  // Booleans stay raw bytes until flag() has tested them. Stored in a bool straight away, a 2
  // would turn into true and go unnoticed.
  const uint8_t livesKept = p[8], cuts = p[9], defaultRoute = p[10], continueChapters = p[11],
                chapterStart = p[12];
  s.inputDelay = p[13];
  s.hashEvery = get16(bytes + 16);
  s.startFrame = get32(bytes + 18);
  s.logBytes = get32(bytes + 22);
  for (size_t i = 0; i < n; ++i) {
    const Route r{get16(bytes + 27 + 3 * i), bytes[29 + 3 * i]};
    if (r.key >= 1000 || r.choice > 2) return false;
    s.routes.push_back(r);
  }
  const uint8_t* q = bytes + 27 + 3 * n;
  s.whizzoMode = q[0];
  const uint8_t speed60 = q[1];
  s.seats = q[2], s.pcs = q[3], s.seat = q[4] & 15, s.secondSeat = q[4] >> 4;
  const uint8_t autoReload = q[5], gameText = q[6];
  s.boss4p = q[7], s.enemy4p = q[8];
  const uint8_t pcMode = q[9];
  std::memcpy(s.pcChars, q + 10, 4);
  s.continues = q[14];
  const uint8_t freePlay = q[15];
  s.bossMode = q[16], s.survivalArena = q[17];
  s.survivalSeed = get32(q + 18);
  s.survivalCap = q[22];
  const uint8_t survivalCut = q[23];
  s.survivalSmgWave = q[24], s.survivalWeaponsWave = q[25], s.survivalFlags = q[26];

  auto flag = [](uint8_t b) { return b <= 1; };
  const unsigned lo = s.lives & 15, hi = s.lives >> 4;
  // Either a plain value below 12, or two digits in the halves of the byte, the high one 1..9 and
  // the low one no smaller and at most 9: 0x35 passes, 0x53 does not.
  const bool livesOk = s.lives < 12 || (s.lives >= 16 && s.lives <= 159 && lo <= 9 && lo >= hi);
  const bool modeOk = s.bossMode == 0 || (s.bossMode >= 2 && s.bossMode <= 6);
  // Besides the ranges, fields must agree with each other. PC mode, boss mode and survival exclude
  // one another; startFrame and logBytes are both zero or both not; four PCs need four seats. With
  // two PCs the joiner is seat 1, and a second seat exists only with four PCs and differs from the
  // first.
  const bool valid =
      s.chapter <= 3 && s.players >= 1 && s.players <= 4 &&
      (s.models <= 1 || s.models >= 128) && s.difficulty <= 4 && livesOk && s.blood <= 5 &&
      s.sound <= 2 && flag(livesKept) && flag(cuts) && flag(defaultRoute) &&
      flag(continueChapters) && flag(chapterStart) && s.inputDelay >= 1 && s.inputDelay <= 15 &&
      s.hashEvery >= 1 && s.hashEvery <= 600 && s.startFrame <= kMaxLogFrames &&
      s.logBytes <= 8388608 && (s.startFrame == 0) == (s.logBytes == 0) &&
      s.survivalArena <= 16 && s.survivalCap >= 1 && s.survivalCap <= 64 && flag(survivalCut) &&
      s.survivalFlags <= 3 && s.continues <= 9 && flag(freePlay) && flag(pcMode) && modeOk &&
      !(pcMode && s.bossMode) && (s.survivalArena == 0 || (!pcMode && !s.bossMode)) &&
      (s.bossMode == 0 || (!pcMode && s.pcChars[0] == 0)) && s.whizzoMode <= 3 &&
      flag(speed60) && flag(autoReload) && flag(gameText) && s.boss4p <= 200 &&
      s.enemy4p <= 200 && (s.seats == 2 || s.seats == 4) && s.seats >= s.players &&
      (s.pcs == 2 || s.pcs == 4) && (s.pcs != 4 || s.seats == 4) &&
      (s.pcs == 2 ? s.seat == 1 : s.seat >= 1 && s.seat <= 3) &&
      (s.secondSeat == 0 || (s.pcs == 4 && s.secondSeat <= 3 && s.secondSeat != s.seat));
  if (!valid) return false;
  // The characters are all unset or all chosen from 1..19. PC mode requires them; without it the
  // first one decides which rule holds.
  if (!pcMode && s.pcChars[0] == 0) {
    for (uint8_t c : s.pcChars)
      if (c != 0) return false;
  } else {
    for (uint8_t c : s.pcChars)
      if (c < 1 || c > 19) return false;
  }
  s.livesKept = livesKept, s.cuts = cuts, s.defaultRoute = defaultRoute;
  s.continueChapters = continueChapters, s.chapterStart = chapterStart, s.speed60 = speed60;
  s.autoReload = autoReload, s.gameText = gameText, s.pcMode = pcMode, s.freePlay = freePlay;
  s.survivalCut = survivalCut;
  out = std::move(s);
  return true;
}

// The log is an 8-byte header (two letters, frame count n, mark count m), m marks of 4 bytes, then
// runs: a repeat count and one frame's seat records. A run takes 20 bytes for two seats and 38 for
// four. A false return can leave both outputs partly filled.
bool decodeInputLog(const std::vector<uint8_t>& log, uint32_t maxFrames, std::vector<Frame>& frames,
                    std::vector<uint32_t>& marks) {
  frames.clear();
  marks.clear();
  if (log.size() < 8 || log[0] != 'V' || (log[1] != 'L' && log[1] != '4')) return false;
  const bool four = log[1] == '4';
  const size_t records = four ? 4 : 2;
  const uint32_t n = get32(log.data() + 2);
  const size_t m = get16(log.data() + 6);
  if (n == 0 || n > kMaxLogFrames || n > maxFrames || log.size() < 8 + 4 * m) return false;
  for (size_t i = 0; i < m; ++i) {
    const uint32_t mark = get32(log.data() + 8 + 4 * i);
    // Marks may repeat and may equal n, but not go backwards.
    if (mark > n || (!marks.empty() && mark < marks.back())) return false;
    marks.push_back(mark);
  }
  // n is only a claim until the runs add up to it, so the memory reserved up front is capped.
  frames.reserve(std::min<size_t>(n, 65536));
  size_t at = 8 + 4 * m;
  const size_t runBytes = 2 + kSeatBytes * records;
  while (at < log.size()) {
    if (log.size() - at < runBytes) return false;
    const uint32_t run = get16(log.data() + at);
    // Tested before the insert, so frames cannot grow past n; a zero run would stand for nothing.
    if (run == 0 || frames.size() + run > n) return false;
    Frame f{};
    for (size_t r = 0; r < records; ++r) {
      // "VL" carries record 0 of each Input; "V4" records 0 and 1 of each.
      const size_t slot = (four ? r : 2 * r) & 3;
      // Record 1 goes to the other PC's first seat in a "VL" log (slot 2) but to the host's second
      // seat in a "V4" log (slot 1). Seats without a record stay neutral from f's initialisation.
      SeatInput& seat = f[slot / 2].seat[slot % 2];
      seat = readSeat(log.data() + at + 2 + kSeatBytes * r);
      if (!seatValid(seat)) return false;
    }
    frames.insert(frames.end(), run, f);
    at += runBytes;
  }
  // Runs that end early leave fewer than n frames, and the log is refused.
  return frames.size() == n;
}

}  // namespace vesk::net
