/*
 * Supplies seeded random draws and builds from them the personas that set how each bot seat
 * behaves. The draws are taken in a fixed order, so the same seed gives the same personas.
 * setSkill and teammates then overwrite some of a persona's fields without drawing, which leaves
 * the engine's sequence as it was.
 */
#include "game/bot/bot.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vesk::game {
namespace {

// Draws one personality, in the fixed order of its draws. The teammates'
// engine draws its gap as a plain scaled float rather than a ranged integer.
Bot::Persona drawPersona(std::mt19937_64& e, bool floatGap) {
  Bot::Persona p;
  p.skill = 0.35f + 0.63f * botUniform(e);
  p.reaction = static_cast<std::int32_t>(8.0f * botUniform(e) + (30.0f * (1.0f - p.skill) + 4.0f));
  const float risk = 0.1f * botUniform(e);
  p.hostageRisk = risk * botUniform(e);
  p.gap = floatGap ? static_cast<std::int32_t>(20.0f * botUniform(e)) + 5 : static_cast<std::int32_t>(botRange(e, 5, 25));
  p.nearest = 0.3f + 0.6f * botUniform(e);
  p.wildShot = 0.02f + 0.15f * botUniform(e) * (1.0f - p.skill);
  p.slowReload = 0.4f * botUniform(e);
  p.earlyReload = 0.2f * botUniform(e);
  p.rest = (botUniform(e) + 0.2f) / 900.0f;
  const float c = botUniform(e);
  // About a quarter of the personas get 0, a quarter get 1 and the rest draw again, so the number
  // of engine outputs used varies from one persona to the next.
  p.continueChance = c < 0.25f ? 0.0f : c > 0.75f ? 1.0f : botUniform(e);
  return p;
}

}  // namespace

float botUniform(std::mt19937_64& engine) {
  const float u = static_cast<float>(engine()) * 0x1p-64f;
  // The top few outputs round up to 1; the draw stays below it.
  return u < 1.0f ? u : std::nextafter(1.0f, 0.0f);
}

// Masks to the fewest bits that hold the range and draws again when the value is too big, which
// avoids the bias of a modulo. From 5 to 25 there are 21 values, the mask is 31, and 21 to 31 are
// redrawn.
std::int64_t botRange(std::mt19937_64& engine, std::int64_t a, std::int64_t b) {
  if (a >= b) return a;
  const std::uint64_t n = static_cast<std::uint64_t>(b - a) + 1;
  const int w = std::bit_width(n - 1);
  const std::uint64_t mask = w >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << w) - 1;
  std::uint64_t v = engine() & mask;
  while (v >= n) v = engine() & mask;
  return a + static_cast<std::int64_t>(v);
}

float botNormal(std::mt19937_64& engine, float mean, float deviation) {
  float u = 0, v = 0, s = 0;
  // Points outside the unit circle are redrawn, and so is s = 0, whose logarithm is not finite.
  do {
    u = 2.0f * botUniform(engine) - 1.0f;
    v = 2.0f * botUniform(engine) - 1.0f;
    s = u * u + v * v;
  } while (s > 1.0f || s == 0.0f);
  return mean + deviation * u * std::sqrt(-2.0f * std::log(s) / s);
}

void botSeed(std::mt19937_64& engine, std::uint64_t value) { engine.seed(value); }

const char* botKindName(Bot::Kind kind) {
  static const char* const kn[] = {"enemy", "projectile", "boss", "hostage", "decoy", "dead", "scenery"};
  const auto k = static_cast<std::size_t>(kind);
  return k < 7 ? kn[k] : "?";
}

Bot::Bot(std::uint64_t seed, int players) : players(players) {
  botSeed(rng, seed * 0x9E3779B97F4A7C15ull + 12345);
  // This draws seats 2 and 3 too, though they are replaced below. Leaving them out would change
  // p2JoinFrame and every later draw from rng.
  for (Persona& p : persona) p = drawPersona(rng, false);
  p2JoinFrame = static_cast<std::uint64_t>(botRange(rng, 60, 9000));
  // Seats 2 and 3 come from an engine of their own, so that they do not
  // depend on what the first engine drew before them.
  std::mt19937_64 second;
  botSeed(second, seed * 0x2545F4914F6CDD1Dull + 777);
  persona[2] = drawPersona(second, true);
  persona[3] = drawPersona(second, true);
}

float Bot::rnd() { return botUniform(rng); }

// The seat wraps at 4, so 5 means seat 1. Skill 0.5 gives a reaction of 15 + 8 = 23 and a gap of
// 15 + 5 = 20; fields not set here stay as drawn.
void Bot::setSkill(int s, float skill) {
  Persona& p = persona[static_cast<std::size_t>(s & 3)];
  const float k = skill < 0.0f ? 0.0f : skill > 1.0f ? 1.0f : skill;
  const float t = 1.0f - k;
  p.skill = k;
  p.reaction = static_cast<std::int32_t>((30.0f * t + 4.0f) + 4.0f);
  p.gap = static_cast<std::int32_t>(30.0f * t) + 5;
  p.hostageRisk = 0.02f * t;
  p.wildShot = 0.08f * t + 0.02f;
}

void Bot::teammates(std::uint8_t mask, const std::array<int, 4>& levels) {
  teamMask = mask;
  for (std::size_t n = 0; n < 4; ++n) {
    if (((mask >> n) & 1) == 0) continue;
    teamLevel[n] = std::clamp(levels[n], 1, 4);
    persona[n].continueChance = 1.0f;
  }
}

std::uint64_t Bot::teamSeed(std::uint8_t mask, const std::array<int, 4>& levels) {
  std::uint64_t h = 0x5645534B0000ull + mask;
  // Level 0 counts apart from level 1 here, whereas teammates raises it to 1.
  for (int level : levels) h = h * 31 + static_cast<std::uint64_t>(std::clamp(level, 0, 4));
  return h;
}

// Personas, team levels and the engine's position are kept; only the state of the seats starts
// afresh.
void Bot::restarted() { seat.fill(SeatState{}); }

}  // namespace vesk::game
