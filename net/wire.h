#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The byte forms carried inside sealed session packets. Integers are
// little-endian, floats IEEE single precision little-endian. Decoders check
// the whole record and write their output only when it is valid.
namespace vesk::net {

// One seat's input of one frame: button bits and the aim point. With bit 2
// set, bits 3-7 carry a character number. 9 bytes on the wire.
struct SeatInput {
  uint8_t buttons = 0;
  float x = 0;
  float y = 0;
  bool operator==(const SeatInput&) const = default;
};
inline constexpr size_t kSeatBytes = 9;

// buttons below 192 (below 160 with bit 2 set); x and y finite, |v| <= 4096.
bool seatValid(const SeatInput& s);
void putSeat(std::vector<uint8_t>& out, const SeatInput& s);
SeatInput readSeat(const uint8_t* nine);

// One PC's input of one frame: its first seat, then its second (zero when it
// plays one). All zero is the neutral input.
struct Input {
  SeatInput seat[2];
  bool operator==(const Input&) const = default;
};
// A frame of a whole game: index 0 the host PC's Input, index 1 the other's.
using Frame = std::array<Input, 2>;

// One seat of the waiting room.
struct RosterSeat {
  bool occupied = false;
  uint16_t roundTripMs = 0;
  std::string name;
  int owner = -1;      // the seat whose PC also plays this one as its second seat
  int character = -1;  // 0..19, -1 none
  int bossMode = 0;    // seat 0 only: 2..6, else 0
  int survival = 0;    // seat 0 only: arena 1..16, else 0
};
inline constexpr size_t kRosterBytes = 81;

struct Route {
  uint16_t key = 0;  // chapter index * 100 + event, below 1000
  uint8_t choice = 0;
};

// The host's game, sent to each joiner.
struct Settings {
  uint8_t chapter = 0;
  uint8_t event = 0;
  uint8_t players = 1;
  uint8_t models = 0;
  uint8_t difficulty = 2;
  uint8_t lives = 0;
  uint8_t blood = 0;
  uint8_t sound = 0;
  bool livesKept = false;
  bool cuts = true;
  bool defaultRoute = false;
  bool continueChapters = false;
  bool chapterStart = true;
  uint8_t inputDelay = 3;
  uint16_t hashEvery = 1;
  uint32_t startFrame = 0;
  uint32_t logBytes = 0;
  std::vector<Route> routes;
  uint8_t whizzoMode = 0;
  bool speed60 = false;
  uint8_t seats = 2;
  uint8_t pcs = 2;
  uint8_t seat = 1;
  uint8_t secondSeat = 0;
  bool autoReload = false;
  bool gameText = false;
  uint8_t boss4p = 50;
  uint8_t enemy4p = 50;
  bool pcMode = false;
  uint8_t pcChars[4] = {0, 0, 0, 0};
  uint8_t continues = 0;
  bool freePlay = false;
  uint8_t bossMode = 0;
  uint8_t survivalArena = 0;
  uint32_t survivalSeed = 0x484F5244;
  uint8_t survivalCap = 24;
  bool survivalCut = true;
  uint8_t survivalSmgWave = 0;
  uint8_t survivalWeaponsWave = 0;
  uint8_t survivalFlags = 0;
};
inline constexpr uint16_t kSettingsVersion = 22;
inline constexpr size_t kMaxRoutes = 32;

void put16(std::vector<uint8_t>& out, unsigned v);
void put32(std::vector<uint8_t>& out, unsigned v);
uint16_t get16(const uint8_t* p);
uint32_t get32(const uint8_t* p);
uint64_t get64(const uint8_t* p);
void put64(std::vector<uint8_t>& out, uint64_t v);

std::vector<uint8_t> encodeRoster(const RosterSeat* four);
bool decodeRoster(const uint8_t* bytes, size_t length, RosterSeat* four);

std::vector<uint8_t> encodeSettings(const Settings& s);
bool decodeSettings(const uint8_t* bytes, size_t length, Settings& out);

// The most frames a running game's input log (and so a joiner's start frame) holds.
inline constexpr uint32_t kMaxLogFrames = 4000000;

// The recorded inputs of a running game ("VL" two seats, "V4" four seats) and
// the frames at which it restarted. A log of more than maxFrames frames is
// refused before anything is stored: runs make a few bytes stand for many
// frames, so the caller bounds it by the frames it expects (a joiner by the
// settings' start frame). Both outputs are emptied first.
bool decodeInputLog(const std::vector<uint8_t>& log, uint32_t maxFrames, std::vector<Frame>& frames,
                    std::vector<uint32_t>& marks);

}  // namespace vesk::net
