// The Magician's afterimages recoloured: each of the two kinds (the blue
// ones of his flight, the red ones of his swoops) in a rainbow colour of its
// own, the game's own colour, or one fixed colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "game/mods/builtin_mods.h"
#include "game/mods/mod_values.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

constexpr std::uint32_t kAfterimageModel = 7200;
constexpr std::uint32_t kPalette = 0x1802000;
// Palette entries are 2 bytes wide, so entry 583 lies 1166 bytes in, at 0x180248E.
constexpr std::uint32_t kAfterimageWord = kPalette + 2 * 583;
constexpr std::uint32_t kRainbowPage = 0xAB000;
constexpr std::uint16_t kFirstKind = 0x7EC0;   // the game's blue
constexpr std::uint16_t kSecondKind = 0x001F;  // the game's red
// The two special choices are negative so that they cannot collide with a fixed colour, which is
// 0xRRGGBB and thus 0 or above.
constexpr int kRainbow = -2;
constexpr int kOriginal = -1;
constexpr std::uint32_t kRainbowColours = 90;

struct Named {
  std::string_view name;
  int colour;
};
constexpr std::array<Named, 9> kNamed = {{{"Red", 0xFF0000},
                                          {"Orange", 0xFF8000},
                                          {"Yellow", 0xFFFF00},
                                          {"Green", 0x00FF00},
                                          {"Cyan", 0x00FFFF},
                                          {"Blue", 0x0040FF},
                                          {"Purple", 0x9000FF},
                                          {"Pink", 0xFF40C0},
                                          {"White", 0xFFFFFF}}};

// Keeps the top five bits of each channel, red lowest, and sets bit 15. Orange, 0xFF8000, gives
// red 31, green 16 and blue 0, which is 0x821F.
std::uint16_t packed(int rgb) {
  const unsigned c = static_cast<unsigned>(rgb);
  return static_cast<std::uint16_t>(0x8000 | ((c >> 19) & 0x1F) | (((c >> 11) & 0x1F) << 5) | (((c >> 3) & 0x1F) << 10));
}

// The setting of the afterimage kind that a palette word shows; false for
// any other word.
bool kindColour(std::uint16_t word, int& colour) {
  const MagicianAfterimageSettings& s = *magicianAfterimageSettings();
  // Bit 15 is masked off, so a word matches its kind with or without it.
  const int low = word & 0x7FFF;
  if (low != kFirstKind && low != kSecondKind) return false;
  colour = low == kFirstKind ? s.colour1 : s.colour2;
  return true;
}

bool mapped(port::Mem& mem, std::uint32_t address) { return mem.host(address) != nullptr; }

}  // namespace

MagicianAfterimageSettings* magicianAfterimageSettings() {
  static MagicianAfterimageSettings settings;
  return &settings;
}

// Takes "Rainbow", a "#" with six hex digits, or a name from kNamed in its exact spelling. Other
// text, "Original" included, gives kOriginal, which leaves the game's colour alone.
int afterimageColour(const std::string& text) {
  if (text == "Rainbow") return kRainbow;
  if (text.size() == 7 && text[0] == '#') {
    const char* digits = text.c_str() + 1;
    char* end = nullptr;
    const long value = std::strtol(digits, &end, 16);
    return end != digits && *end == '\0' ? static_cast<int>(static_cast<unsigned long>(value) & 0xFFFFFF) : kOriginal;
  }
  for (const Named& n : kNamed)
    if (text == n.name) return n.colour;
  return kOriginal;
}

void magicianAfterimageConfigure(bool on, const std::map<std::string, std::string>& values) {
  MagicianAfterimageSettings s;
  s.enabled = on;
  s.colour1 = afterimageColour(valueOf(values, "afterimage1", "Rainbow"));
  s.colour2 = afterimageColour(valueOf(values, "afterimage2", "Rainbow"));
  const std::string speed = valueOf(values, "speed", "Normal");
  // Turns of the hue wheel per second at 60 frames a second: at 0.25 a full round takes 240
  // frames.
  s.speed = speed == "Slow" ? 0.1f : speed == "Fast" ? 0.6f : 0.25f;
  *magicianAfterimageSettings() = s;
}

std::uint16_t magicianAfterimageWord(std::uint16_t word, std::uint32_t frame) {
  const MagicianAfterimageSettings& s = *magicianAfterimageSettings();
  int c = kOriginal;
  // kindColour fills c before it is compared, so the order of these tests matters.
  if (!s.enabled || !kindColour(word, c) || c == kOriginal) return word;
  if (c >= 0) return packed(c);
  // Around the hue wheel in six sectors.
  const double turns = static_cast<double>(s.speed) * frame / 60.0;
  // The fraction of the current turn, stretched over six sectors: k is the sector and f the way
  // through it. At speed 0.25, frame 60 is a quarter turn, so r is 1.5, k is 1 and f is 0.5.
  const double r = (turns - std::floor(turns)) * 6;
  const int k = static_cast<int>(r);
  const double f = r - k;
  const int a = static_cast<int>(f * 255), b = static_cast<int>((1 - f) * 255);
  // In each sector one channel is full, one is zero and one moves: -1 marks a rising channel (a),
  // -2 a falling one (b). Frame 60 above reads {-2, 255, 0} and gives 127, 255, 0, packed as
  // 0x83EF.
  static constexpr std::array<std::array<int, 3>, 6> kSectors = {
      {{255, -1, 0}, {-2, 255, 0}, {0, 255, -1}, {0, -2, 255}, {-1, 0, 255}, {255, 0, -2}}};
  int rgb = 0;
  for (const int channel : kSectors[static_cast<std::size_t>(k % 6)])
    rgb = (rgb << 8) | (channel == -1 ? a : channel == -2 ? b : channel);
  return packed(rgb);
}

std::uint16_t magicianAfterimageItemWord(const Runtime& runtime, std::uint32_t model, std::uint32_t body,
                                         bool fixedToo) {
  const MagicianAfterimageSettings& s = *magicianAfterimageSettings();
  port::Mem& mem = runtime.mem;
  // Both addresses are checked before they are read below; an unmapped one means no tint.
  if (body == 0 || model != kAfterimageModel || !s.enabled || !mapped(mem, kPalette) || !mapped(mem, body + 736))
    return 0;
  int c = kOriginal;
  if (!kindColour(mem.u16(kAfterimageWord), c)) return 0;
  if (c >= 0) return fixedToo ? packed(c) : 0;
  if (c != kRainbow) return 0;
  // The frame in which this afterimage appeared: it keeps that colour.
  const int fade = mem.s16(body + 736);
  // Counts the frames since the fade stood at 255, at 5 a frame. While the fade drops at that
  // pace, age grows as fast as frameNumber and born stays put: frame 1000 with fade 155 gives age
  // 20 and born 980, and frame 1001 with fade 150 gives 980 again. The cap by frameNumber keeps
  // the subtraction below from going under zero.
  std::uint64_t age = 0;
  if (fade < 260) age = std::min<std::uint64_t>({static_cast<std::uint64_t>(std::max(0, (255 - fade) / 5)), 60,
                                                 runtime.frameNumber});
  const std::uint32_t born = static_cast<std::uint32_t>(runtime.frameNumber - age);
  if (mapped(mem, kRainbowPage)) {
    // Neighbouring birth frames lie this many table entries apart. At the normal speed born 980
    // gives 4900 % 90, entry 40.
    const std::uint32_t step = s.speed < 0.15f ? 2 : s.speed > 0.5f ? 9 : 5;
    const std::uint32_t index = (born * step) % kRainbowColours;
    // Bit 15 also keeps a black entry from reading as 0, which means no tint.
    return static_cast<std::uint16_t>(mem.u16(port::A::kWaveColours + 2 * index) | 0x8000);
  }
  return magicianAfterimageWord(0x8000 | kSecondKind, 7 * born);
}

}  // namespace vesk::game
