// The rag-doll mod's settings record, filled from the pack's chosen texts,
// and which moving props may serve the rag dolls as walls.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "game/mods/builtin_mods.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

namespace {

std::string chosen(const std::map<std::string, std::string>& settings, const std::string& key,
                   const char* fallback) {
  const auto it = settings.find(key);
  return it == settings.end() ? fallback : it->second;
}

// The integer a text begins with: leading white space and a sign allowed,
// reading stops at the first non-digit, no digits give 0. Saturates instead
// of overflowing on a very long number.
long leadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = std::min(n * 10 + (text[i] - '0'), 1000000L);
  return negative ? -n : n;
}

// Blood, splashes, shot effects, fading pieces, held and thrown objects and
// item effects: props that move but are no walls.
constexpr std::array<std::uint32_t, 19> kNotWalls = {
    0x44EF0,  // blood_burst
    0x44E70,  // blood_drip
    0x43D50,  // hit_splash
    0x43E50,  // floor_splat
    0x9AB90,  // chariot_hit_glow
    0x99570,  // chariot_armour_piece_fade
    0x75410,  // magician_afterimage
    0x906C0,  // kind70_spawn9_fade_in
    0x81030,  // held_object_frame
    0x81670,  // flying_axe_frame
    0x82320,  // held_kit_piece_bounce
    0x82E80,  // held_kit_barrel_breakup
    0x95140,  // shot_effect_flash
    0x95630,  // shot_effect_debris
    0x42AB0,  // prop_splash
    0x30820,  // frog_splash
    0x39A0,   // kind160_splash_anim
    0x42C20,  // item_sparkle
    0x3D260,  // item_life_frame
};

}  // namespace

RagdollSettings* ragdollSettings() {
  static RagdollSettings settings;
  return &settings;
}

void ragdollConfigure(bool enabled, const std::map<std::string, std::string>& settings) {
  const std::string friction = chosen(settings, "friction", "Normal");
  const std::string stay = chosen(settings, "stay", "8 s");
  const std::string gravity = chosen(settings, "gravity", "Normal");
  const std::string gore = chosen(settings, "gore", "On");
  RagdollSettings s;
  s.enabled = enabled;
  s.push = 1.0f;
  s.friction = friction == "Rough" ? 0.3f : friction == "Smooth" ? 0.05f : 0.12f;
  if (stay == "Arcade") {
    s.stayFrames = 0;
  } else {
    const long seconds = std::clamp(leadingNumber(stay), 1L, 120L);
    s.stayFrames = static_cast<std::int32_t>(seconds * 60);
  }
  s.gravity = gravity == "Low" ? 0.5f : gravity == "Heavy" ? 1.7f : 1.0f;
  s.gore = gore != "Off";
  *ragdollSettings() = s;
}

bool ragdollPropTask(const Runtime& runtime, std::uint32_t task) {
  if (task == 0) return true;
  const std::uint32_t routine = runtime.mem.u32(task);
  return std::find(kNotWalls.begin(), kNotWalls.end(), routine) == kNotWalls.end();
}

}  // namespace vesk::game
