/*
 * Turns the text of a colour rule into a Recolour and applies such rules to RGBA pixels in place.
 * parseRecolour reads a leading word, picks the mode by it and has the colour or angle read from
 * the rest. recolourRgba walks the pixels and rewrites their three colour bytes by the rule's
 * mode, with helpers for hue and ramp. Ramps have no text form here, so their stops come from the
 * caller.
 */
#include "render/recolour.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace vesk {

namespace {

// Six hexadecimal digits after white space and an optional '#'; whatever
// follows the digits is ignored.
bool parseHex(const char* text, std::uint8_t (&rgb)[3]) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (*text == '#') ++text;
  std::size_t n = 0;
  while (std::isxdigit(static_cast<unsigned char>(text[n]))) ++n;
  // n counts the whole run of digits, so "ff8000ff" counts 8 and is refused.
  if (n != 6) return false;
  for (int i = 0; i < 3; ++i) {
    const char pair[3] = {text[2 * i], text[2 * i + 1], 0};
    rgb[i] = static_cast<std::uint8_t>(std::strtoul(pair, nullptr, 16));
  }
  return true;
}

std::uint8_t rounded(float v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

void rotateHue(std::uint8_t* p, float degrees) {
  const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
  const float high = std::max({r, g, b}), low = std::min({r, g, b}), d = high - low;
  // Also keeps d from being a zero divisor below.
  if (!(d > 0)) return;  // grey has no hue
  float sector;
  if (high == r)
    sector = std::fmod((g - b) / d, 6.0f);
  else if (high == g)
    sector = (b - r) / d + 2;
  else
    sector = (r - g) / d + 4;
  // fmod keeps the sign, hence the step up by 360. Pure red turned by -45 gives h = 315, h6 =
  // 5.25, x = 0.75 and row 5, so (255, 0, 191).
  float h = std::fmod(60 * sector + degrees, 360.0f);
  if (h < 0) h += 360;
  const float h6 = h / 60;
  const float x = d * (1 - std::fabs(std::fmod(h6, 2.0f) - 1));
  const float out[6][3] = {{d, x, 0}, {x, d, 0}, {0, d, x}, {0, x, d}, {x, 0, d}, {d, 0, x}};
  // A tiny negative h can round to exactly 360 above; the remainder then takes row 0 instead of
  // reading past row 5.
  const int s = static_cast<int>(std::floor(h6)) % 6;
  for (int c = 0; c < 3; ++c) p[c] = rounded(255 * (out[s][c] + low));
}

void rampColour(std::uint8_t* p, const Recolour& rule) {
  const int r = p[0], g = p[1], b = p[2];
  if (rule.rampSelect == Recolour::kBlueDominant && !(b > r + 16 && b >= g)) return;
  if (rule.rampSelect == Recolour::kRedDominant && !(r > b + 16 && r >= g)) return;
  // The mean of luma and brightest channel, so saturated colours do not fall to the dark end: pure
  // blue gives 0.557, position 2.228, between stops 2 and 3.
  const float t = std::clamp(
      0.5f * (0.299f * r + 0.587f * g + 0.114f * b) / 255 + 0.5f * std::max({r, g, b}) / 255, 0.0f,
      1.0f);
  const float position = 4 * t;
  // White has position 4; held to 3 it gets f = 1 and lands on the last stop.
  const int i = std::min(3, static_cast<int>(std::floor(position)));
  const float f = position - i;
  for (int c = 0; c < 3; ++c)
    p[c] = rounded(rule.ramp[i][c] * (1 - f) + rule.ramp[i + 1][c] * f);
}

}  // namespace

bool parseRecolour(const std::string& text, Recolour& out) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) return false;
  if (std::all_of(text.begin() + at, text.end(),
                  [](unsigned char c) { return std::isspace(c); }))
    return false;
  std::string word;
  for (; at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])); ++at)
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
  const char* rest = text.c_str() + at;

  Recolour rule;
  if (word.empty() || word == "tint") {
    rule.mode = Recolour::kTint;
    if (!parseHex(rest, rule.color)) return false;
  } else if (word == "mul" || word == "multiply") {
    rule.mode = Recolour::kMultiply;
    if (!parseHex(rest, rule.color)) return false;
  } else if (word == "hue") {
    char* end = nullptr;
    rule.mode = Recolour::kHue;
    rule.hue = std::strtof(rest, &end);
    // "inf" and "nan" read as numbers too, but turn every pixel black.
    if (end == rest || !std::isfinite(rule.hue)) return false;
  } else {
    return false;
  }
  // Reached only by a complete rule, which is what keeps out unchanged on failure.
  out = rule;
  return true;
}

void recolourRgba(std::uint8_t* pixels, std::size_t count, const Recolour& rule) {
  if (rule.mode == Recolour::kNone) return;
  for (std::uint8_t* p = pixels; p != pixels + 4 * count; p += 4) {
    if (p[3] == 0) continue;
    switch (rule.mode) {
      case Recolour::kTint: {
        // Only the brightest channel counts: (100, 50, 20) under the colour (255, 128, 0) becomes
        // (100, 50, 0).
        const int high = std::max({p[0], p[1], p[2]});
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(rule.color[c] * high / 255);
        break;
      }
      case Recolour::kMultiply:
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(rule.color[c] * p[c] / 255);
        break;
      case Recolour::kRamp:
        rampColour(p, rule);
        break;
      default:  // a hue rotation, and any mode without a meaning of its own
        rotateHue(p, rule.hue);
        break;
    }
  }
}

}  // namespace vesk
