// Rainbow blood: blood, gore and blood marks cycle through the rainbow (the
// game's own 90-colour table when the program holds it, else a hue wheel),
// optionally the sights, the HUD and the main menu's blood too; and each
// creature can keep a hue of its own for its whole life.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/creature_categories.h"
#include "game/mods/builtin_mods.h"
#include "game/mods/mod_values.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

constexpr std::uint32_t kRainbowPage = 0xAB000;
constexpr int kColours = 90;
// The bosses' body types: they never get a hue of their own.
constexpr std::array<int, 7> kBoss = {35, 36, 50, 55, 64, 69, 76};
constexpr unsigned kLastType = 93;
// A creature keeps its hue while drawn this often; its entry goes after
// this long unseen.
constexpr std::uint64_t kKeepHue = 120;
constexpr std::uint64_t kForget = 601;
// The first two 32-bit primes of xxHash32.
constexpr std::uint32_t kPrime1 = 0x9E3779B1u, kPrime2 = 0x85EBCA77u;

using Rgb = std::array<float, 3>;
using Table = std::array<Rgb, kColours>;

// The last good copy of the game's rainbow. rainbowMenuColour gets no Runtime and so cannot read
// the program's memory itself; it relies on this copy. Once known is set it stays set, and until
// then colours must not be used, since a refused read may have filled part of it.
struct MenuTable {
  Table colours{};
  bool known = false;
};
MenuTable& menuTable() {
  static MenuTable table;
  return table;
}

// One entry per body address. The type is kept because an address can come back with another
// creature in it; hue -1 marks a body that was looked at and gets no hue of its own.
struct CreatureHue {
  int type = 0;
  std::uint64_t seen = 0;
  float hue = -1;
};
std::map<std::uint32_t, CreatureHue>& creatureHues() {
  static std::map<std::uint32_t, CreatureHue> hues;
  return hues;
}

// Rounds down, not towards zero, so a negative phase wraps as well: -0.25 gives 0.75.
double frac(double v) { return v - std::floor(v); }

void hueWheel(double h, float* rgb) {
  const double offsets[3] = {0, 2.0 / 3, 1.0 / 3};
  for (int c = 0; c < 3; ++c)
    rgb[c] = static_cast<float>(std::clamp(std::fabs(frac(h + offsets[c]) * 6 - 3) - 1, 0.0, 1.0));
}

// The game's rainbow, when every one of its 90 words has a channel at 31 (a
// saturated hue); the reading stops at the first that has none.
bool gameRainbow(port::Mem& mem, Table& table) {
  if (!mem.host(kRainbowPage)) return false;
  for (int i = 0; i < kColours; ++i) {
    // Five bits per channel, red lowest: 0x7C1F reads as 31, 0, 31 and counts as saturated.
    const std::uint16_t word = mem.u16(port::A::kWaveColours + 2 * static_cast<std::uint32_t>(i));
    bool saturated = false;
    for (int c = 0; c < 3; ++c) {
      const int v = (word >> (5 * c)) & 0x1F;
      table[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] = static_cast<float>(v) / 31.0f;
      saturated = saturated || v == 31;
    }
    if (!saturated) return false;
  }
  return true;
}

class BuiltinRainbow final : public RainbowMod {
 public:
  RainbowBloodSettings record;
  const RainbowBloodSettings& settings() const override { return record; }
  void colour(const Runtime& runtime, float phase, float* rgb, bool own) const override {
    // At speed 0.2 a full turn takes 300 frames. Frame 75 gives t = 0.25, so 22.5 on the table:
    // halfway between entries 22 and 23.
    double t = static_cast<double>(record.speed) * static_cast<double>(runtime.frameNumber) / 60.0;
    t -= std::trunc(t);
    if (!record.together || own) t += phase;
    t = frac(t);
    Table table{};
    if (!gameRainbow(runtime.mem, table)) {
      hueWheel(t, rgb);
      return;
    }
    menuTable() = {table, true};
    // The remainder is needed twice: a tiny negative t can round up to exactly 1 in frac, which
    // would index entry 90, and entry 89 must blend into entry 0 to close the circle.
    const int i = static_cast<int>(std::trunc(t * kColours)) % kColours;
    const int j = (i + 1) % kColours;
    const float f = static_cast<float>(t * kColours - std::floor(t * kColours));
    for (int c = 0; c < 3; ++c) {
      const float a = table[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
      rgb[c] = a + (table[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)] - a) * f;
    }
  }
};

BuiltinRainbow& builtin() {
  static BuiltinRainbow mod;
  return mod;
}

// Not owned: an installed mod must outlive its use here. Null passed to installRainbowMod brings
// the built-in one back, so the pointer is never null.
const RainbowMod*& installedRainbow() {
  static const RainbowMod* mod = &builtin();
  return mod;
}

bool bloodTrace() {
  static const bool on = std::getenv("VESK_CREATURE_BLOOD_TRACE") != nullptr;
  return on;
}

}  // namespace

void installRainbowMod(const RainbowMod* mod) { installedRainbow() = mod ? mod : &builtin(); }

const RainbowBloodSettings& rainbowBloodSettings() { return installedRainbow()->settings(); }

// Fills only the built-in mod's record; while another mod is installed its own settings stay in
// force. An unknown text falls back to the middle speed, the rainbow cycle, and HUD and menu off.
void rainbowBloodConfigure(bool on, const std::map<std::string, std::string>& values) {
  RainbowBloodSettings s;
  s.enabled = on;
  s.together = valueOf(values, "colours", "Each Splash") == "Together";
  const std::string speed = valueOf(values, "speed", "Normal");
  s.speed = speed == "Still" ? 0.0f : speed == "Slow" ? 0.1f : speed == "Fast" ? 4.0f / 9.0f : 0.2f;
  const std::string creature = valueOf(values, "creature", "Rainbow Cycle");
  s.creature = creature == "Own Color Each" || creature == "Own Colour Each" ? 0 : creature == "Off" ? 2 : 1;
  const std::string hud = valueOf(values, "hud", "Off");
  s.hud = hud == "Crosshair" ? 1 : hud == "HUD" ? 2 : hud == "Both" ? 3 : 0;
  s.menu = valueOf(values, "menu", "Off") == "Rainbow";
  builtin().record = s;
}

// On false, rgb is left untouched and the caller keeps its own colour.
bool rainbowColour(const Runtime& runtime, float phase, float* rgb, bool own) {
  const RainbowMod* mod = installedRainbow();
  if (!mod->settings().enabled) return false;
  mod->colour(runtime, phase, rgb, own);
  return true;
}

bool rainbowMenuColour(double seconds, float* rgb, bool smooth) {
  const RainbowBloodSettings& s = rainbowBloodSettings();
  if (!s.enabled || !s.menu) return false;
  // Smooth takes 36 seconds a turn; otherwise the colour jumps every 3 seconds through 12 steps.
  // At 4 seconds the stepped form gives 1/12, so 7.5 on the table, and shows entry 7 unblended.
  const double u = frac(smooth ? seconds / 36 : std::floor(seconds / 3) / 12);
  const MenuTable& table = menuTable();
  if (!table.known) {
    hueWheel(u, rgb);
    return true;
  }
  const int i = static_cast<int>(std::trunc(u * kColours)) % kColours;
  const int j = (i + 1) % kColours;
  const float d = smooth ? static_cast<float>(frac(u * kColours)) : 0.0f;
  for (int c = 0; c < 3; ++c)
    rgb[c] = (1 - d) * table.colours[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] +
             d * table.colours[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)];
  return true;
}

void rainbowTableCache(const Runtime& runtime) {
  MenuTable& table = menuTable();
  if (table.known) return;
  table.known = gameRainbow(runtime.mem, table.colours);
}

void creatureBloodFrame(Runtime& runtime) {
  const RainbowBloodSettings& s = rainbowBloodSettings();
  auto& hues = creatureHues();
  if (!s.enabled && customWoundBlood() < 0) {
    hues.clear();
    return;
  }
  port::Mem& mem = runtime.mem;
  const std::uint64_t now = runtime.frameNumber;
  const std::uint32_t mix0 = static_cast<std::uint32_t>(now) * kPrime2;
  std::uint32_t last = 0;
  for (const DrawModel& d : runtime.drawModels) {
    const std::uint32_t body = d.body;
    // A body's models often follow each other, so this spares the lookup; a body that turns up
    // again later in the list just finds its fresh entry below.
    if (body == 0 || body == last) continue;
    last = body;
    if (!mem.host(body) || !mem.host(body + 204)) continue;
    const int type = mem.s16(body + 204);
    const auto known = hues.find(body);
    // A changed type or a gap of more than 120 frames falls through to a new roll, which mixes in
    // the current frame, so a reused address does not simply repeat its old hue.
    if (known != hues.end() && known->second.type == type && now - known->second.seen <= kKeepHue) {
      known->second.seen = now;
      continue;
    }
    float hue = -1;
    // The cast turns a negative type into a large number, so one comparison keeps ofType to 0
    // through 93.
    if (static_cast<std::uint16_t>(type) <= kLastType && CreatureCategories::ofType(type) == Category::Zombies &&
        std::find(kBoss.begin(), kBoss.end(), type) == kBoss.end()) {
      std::uint32_t u = (body * kPrime1) ^ mix0;
      u ^= u >> 15;
      u *= kPrime2;
      u ^= u >> 13;
      // Keeps the hue within 0.08 to just under 0.92, clear of the red at both ends of the wheel;
      // a low half of 0x8000 gives 0.5.
      hue = static_cast<float>(u & 0xFFFF) * 0.84f / 65536.0f + 0.08f;
    }
    hues[body] = {type, now, hue};
    if (bloodTrace() && runtime.logLine) {
      char line[96];
      std::snprintf(line, sizeof line, "creature blood: body %u type %d hue %.6f", body, type,
                    static_cast<double>(hue));
      runtime.logLine(line);
    }
  }
  // The difference is unsigned: should the frame number ever fall below seen, it wraps to a huge
  // value and the entry goes.
  std::erase_if(hues, [&](const auto& entry) { return now - entry.second.seen >= kForget; });
}

// The range of the result tells the case: -1 for none, 0.08 to 0.92 for a fixed hue of its own, 2
// more than that for an own hue that cycles, 4 to 5 for a body without one, 6 to 7 when the
// creature setting is off. With the mod disabled only the first two occur. The fraction h depends
// on the address alone, so it holds still from frame to frame.
float creatureBloodHue(std::uint32_t body) {
  const RainbowBloodSettings& s = rainbowBloodSettings();
  if (body == 0 || (!s.enabled && customWoundBlood() < 0)) return -1.0f;
  const float h = static_cast<float>((body * kPrime1) >> 16) / 65536.0f;
  const auto& hues = creatureHues();
  const auto known = hues.find(body);
  const bool own = known != hues.end() && known->second.hue >= 0;
  if (!s.enabled) return own ? known->second.hue : -1.0f;
  if (s.creature == 2) return 6 + h;
  if (!own) return 4 + h;
  return s.creature == 1 ? 2 + known->second.hue : known->second.hue;
}

bool creatureBloodKeepsRows(std::uint32_t) { return false; }

}  // namespace vesk::game
