// The world program's vertex stage.
#include "render/world_shader.h"

#include <bit>
#include <cstdio>

namespace vesk {

// The depth is settled in order: bias, pull toward the camera, sort key or key band, then the tie
// nudge; each scales by w, so the perspective divide cancels it. With uSort set and keys in use
// the key overwrites the earlier results. Triangle t is gl_VertexID / 3 and owns texels 4t to 4t+3
// of uSortKeys, so vertices must be numbered in sequence, three to a triangle. The first texel's w
// picks the key depth: 0 the vertex's own, 1 the nearest of four points, 2 the farthest.
// arcadeKey(4.0) gives 0x1000 and arcadeKey(6.0) 0x1800.
const char* const kWorldVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec3 aNrm;
layout(location = 3) in uvec4 aRect;
layout(location = 4) in uvec2 aFlagsLayer;
layout(location = 5) in uvec4 aColor;
layout(location = 6) in uint aPal;
layout(location = 7) in uint aLodCoef;

uniform mat4 uViewProj;
uniform vec3 uOffset;
uniform mat3 uRot;
uniform vec2 uUVScroll;
uniform float uDepthBias;
uniform float uBiasScale;
uniform vec3 uCamPos;
uniform vec3 uCamFwd;
uniform float uFloorY;
uniform int uFloorPull;
uniform float uPush;
uniform float uTie;
uniform int uTieItem;
uniform int uFlat;
uniform int uSort;
uniform int uSortItem;
uniform samplerBuffer uSortKeys;
uniform float uHybrid;
uniform int uKeyless;
uniform int uPcKeys;
uniform vec2 uProj;
uniform int uShading;
uniform int uGrey;
uniform usampler2D uPalAnim;
uniform usampler2D uSetPal;
uniform int uPalOver;
uniform int uRainbow;
uniform vec3 uBloodRgb;
uniform float uRainbowPhase;
uniform vec3 uRainbowTable[90];
uniform int uRainbowGame;
uniform int uRainbowSync;
uniform float uBodyHue;

out vec3 vWorld;
out vec2 vUV;
flat out uvec4 vRect;
flat out uvec2 vFL;
flat out uvec4 vColor;
flat out vec3 vNrm;
flat out uint vLodCoef;
flat out ivec2 vSortDbg;
flat out float vSortDepth;
flat out float vSortKz;
flat out float vKeyBand;
out float vBandAdj;
flat out vec3 vRainbow;
flat out int vRainbowPal;

invariant gl_Position;

// The 16-bit arcade key of a view depth: a 12-bit mantissa, the exponent
// counted from 2 (a z-sort scale of 4).
uint arcadeKey(float kz) {
  uint bits = floatBitsToUint(kz);
  int e = int((bits >> 23u) & 255u) - 127 - 2;
  uint m = (bits & 0x7FFFFFu) + 0x400u;
  if (m > 0x7FFFFFu) {
    e += 1;
    m = (m & 0x7FFFFFu) >> 1u;
  }
  m >>= 11u;
  if (kz <= 0.0 || e < -12) return 0u;
  if (e < 0) return (m | 0x1000u) >> uint(-e);
  if (e < 15) return (uint(e + 1) << 12u) | m;
  return 0xFFFFu;
}

vec3 rgb555(uint p) { return vec3(float(p & 31u), float((p >> 5u) & 31u), float((p >> 10u) & 31u)); }

void main() {
  int t = gl_VertexID / 3;
  vWorld = uRot * aPos + uOffset;
  vec4 clip = uViewProj * vec4(vWorld, 1.0);
  float w = clip.w;
  int layer = int((aFlagsLayer.x >> 13u) & 3u);
  float bias = (uDepthBias + float(layer) * 0.00001) * uBiasScale;
  clip.z -= bias * w;

  // Pulls along the view ray change the depth only.
  vec3 toCam = uCamPos - vWorld;
  float dist = length(toCam);
  float sd = max(dist, 0.000001);
  float pull = 0.0;
  if (uFloorPull != 0 && (vWorld.y < uFloorY + 3.0 || uFloorPull == 3)) {
    float weight = uFloorPull == 3 ? 1.0 : clamp((uFloorY + 3.0 - vWorld.y) / 1.5, 0.0, 1.0);
    float dip = uFloorPull == 2 ? 0.3 : 2.2;
    float cap = uFloorPull == 2 ? 3.0 : 14.0;
    pull = min(dip / max(abs(toCam.y) / sd, 0.1), cap) * weight;
  } else if (uFloorPull == 2 && uShading == 1) {
    vec3 n = uRot * aNrm;
    if (length(n) > 0.001) pull = min(0.3 / max(abs(dot(toCam, n / length(n))) / sd, 0.1), 3.0);
  }
  float layerPull = layer > 0 ? float(layer) * 0.05 * length(uRot[0]) : 0.0;
  pull += layerPull;
  pull -= uPush;
  if (pull != 0.0) {
    float d = min(pull, dist * 0.5);
    vec4 q = uViewProj * vec4(vWorld + toCam / sd * d, 1.0);
    clip.z = (q.z / q.w - bias) * w;
  }

  vSortDbg = ivec2(t, 0);
  vSortDepth = -1.0;
  vSortKz = -1.0;
  vKeyBand = -1.0;
  vBandAdj = 0.0;
  bool keyed = (uSort != 0 || uHybrid > 0.0) && ((uShading == 1 && uPcKeys != 2) || uPcKeys == 1);
  if (keyed) {
    vec4 k0 = texelFetch(uSortKeys, 4 * t);
    int mode = uKeyless != 0 ? 0 : int(k0.w);
    vSortDbg = ivec2(t, mode);
    float kz = dot(vWorld - uCamPos, uCamFwd);
    if (mode == 1 || mode == 2) {
      float lo = 1e38, hi = -1e38;
      for (int i = 0; i < 4; ++i) {
        vec3 k = i == 0 ? k0.xyz : texelFetch(uSortKeys, 4 * t + i).xyz;
        float z = dot(uRot * k + uOffset - uCamPos, uCamFwd);
        lo = min(lo, z);
        hi = max(hi, z);
      }
      kz = mode == 1 ? lo : hi;
    } else if (mode != 0) {
      kz = 10000000000.0;
    }
    vSortKz = kz;

    if (uSort == 0 && w > 0.0001) {
      // The key band: the depth drawn toward the key rounded as the arcade
      // does, inside one key step ordered by item and triangle.
      float kq = kz;
      if (kz >= 4.0 && kz < 1000000000.0) {
        float e = exp2(floor(log2(kz)));
        float stp = e / 4096.0;
        float c = floor((kz - e) / stp + 0.5) * stp + e;
        float tie = (float(127 - min(uSortItem, 127)) + float(t % 256) / 256.0) / 128.0;
        kq = c - 0.5 * stp + stp * (1.0 - tie) * 0.98;
      }
      float d2 = (uFloorPull == 2 || uFloorPull == 3) ? pull : layerPull - uPush;
      d2 = min(d2, dist * 0.5);
      vec4 q2 = uViewProj * vec4(vWorld + toCam / sd * d2, 1.0);
      float adj = uProj.y / max(uProj.x - (q2.z / q2.w - bias), 0.000000001) - w;
#ifdef KEY_BAND_FRAG
      vKeyBand = mode != 0 ? kq : -1.0;
      vBandAdj = adj;
#else
      float s = clamp(kq, w * (1.0 - uHybrid), w * (1.0 + uHybrid)) + adj;
      clip.z = (uProj.x - uProj.y / max(s, 0.001)) * w;
#endif
    }

    if (uSort != 0) {
      uint zv = arcadeKey(kz);
      float key = uSort == 2 ? clamp(log2(max(kz, 0.0001)) + 13.0, 0.0, 28.0) / 28.0 * 16777215.0
                             : float(zv) * 256.0 + float(min(uSortItem, 127) * 2 + 1);
#ifdef SORT_FRAGDEPTH
      clip.z = (key * 2.0 - 16777215.0) / 16777215.0 * w;
      vSortDepth = key / 16777215.0;
#else
      clip.z = (float(zv) / 32768.0 + 1.0 / 131072.0 - 1.0) * w;
#endif
    }
  }

  if (uTie != 0.0) {
    uint h = uint(t) * 2654435761u + uint(uTieItem) * 40503u;
    clip.z += uTie * (((h >> 15u) & 1u) == 0u ? 1.0 : -1.0) * 0.000002 * w;
  }
  gl_Position = clip;

  vUV = aUV + uUVScroll;
  vRect = aRect;
  vFL = aFlagsLayer;
  vColor = aColor;
  vLodCoef = aLodCoef;
  vNrm = uRot * aNrm;

  if (uShading == 1) {
    // A singular placement (a model squashed flat for its shadow) takes its
    // normal from the cofactors.
    vec3 c0 = uRot[0], c1 = uRot[1], c2 = uRot[2];
    float sc = length(c0) * length(c1) * length(c2);
    float mx = max(length(c0), max(length(c1), length(c2)));
    if (abs(dot(c0, cross(c1, c2))) <= 0.001 * mx * mx * mx) {
      vec3 g = aNrm.x * cross(c1, c2) + aNrm.y * cross(c2, c0) + aNrm.z * cross(c0, c1);
      vNrm = length(g) > 0.00001 * pow(sc, 2.0 / 3.0) ? g / length(g) : vec3(0.0);
    }
  }

  int pal = int(aPal);
  if (uFlat >= 0 && uShading == 1) {
    pal = uFlat;
    vFL.x &= ~31u;
  }
  if (pal < 1024) {
    if (uShading == 1) {
      vec3 c = rgb555(texelFetch(uSetPal, ivec2(pal, 0), 0).r);
      if (uGrey == 1 && (pal < 8 || pal >= 24)) c = vec3(float(int(c.r + c.g + c.b) / 3 & 0x1E));
      vColor.rgb = uvec3(c);
    }
    int anim = (uRainbowSync >= 0 && uRainbow != 0 && uRainbow != 3 && pal == 1023) ? uRainbowSync : pal;
    uint p = texelFetch(uPalAnim, ivec2(anim, 0), 0).r;
    if (uPalOver != 0 && pal == 583) p = uint(uPalOver);
    if ((p & 0x8000u) != 0u) vColor.rgb = uvec3(rgb555(p));
  }

  vRainbow = vec3(1.0);
  vRainbowPal = 0;
  if (uRainbow == 3) {
    vRainbow = uBloodRgb;
  } else if (uRainbow == 1 || uRainbow == 2) {
    float h = uRainbowPhase + (uRainbow == 1 ? dot(uOffset, vec3(0.0043, 0.0029, 0.0061)) : 0.0);
    if (uBodyHue >= 0.0 && uBodyHue < 1.0)
      h = uBodyHue;
    else if (uBodyHue >= 2.0 && uRainbow == 1)
      h = uRainbowPhase + fract(uBodyHue);
    if (uRainbowGame == 1) {
      float s = fract(h) * 90.0;
      int i = int(s) % 90;
      vRainbow = mix(uRainbowTable[i], uRainbowTable[(i + 1) % 90], s - floor(s));
    } else {
      vRainbow = clamp(abs(fract(h + vec3(0.0, 2.0, 1.0) / 3.0) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
    }
  }
  // The blood entry takes the rainbow colour only while Ruvarad Ezavo is on;
  // otherwise it keeps its own.
  if (uShading == 1 && pal == 1023 && uGrey == 0 && uRainbowSync < 0 && uRainbow != 0) vRainbowPal = 1;
}
)";

// Puts the extra lines right after the source's first line, because GLSL wants #version ahead of
// all other code. The lines need a newline of their own at the end: "#define SORT_FRAGDEPTH\n"
// turns that path on, but without the newline the declaration that follows would become part of
// the define.
std::string worldShaderSource(const char* source, const std::string& lines) {
  std::string s = source;
  const std::size_t eol = s.find('\n');
  // One past the newline is the start of the second line; a source without a newline gets the
  // lines at its end.
  s.insert(eol == std::string::npos ? s.size() : eol + 1, lines);
  return s;
}

// Builds on the plain overload, then turns the declaration of each fixed switch into a constant.
// With uSort fixed at 2, "uniform int uSort;" becomes "const int uSort = 2;", and the shader's
// tests on uSort can be settled when it is compiled. kGeneralVariant fixes nothing, so it gives
// the same text as the plain overload.
std::string worldShaderSource(const char* source, const std::string& lines, const WorldVariant& variant) {
  std::string s = worldShaderSource(source, lines);
  for (std::size_t k = 0; k < kWorldSwitchCount; ++k) {
    // The 64-bit entries keep this mark apart from every 32-bit value. A uFlat of -1 is stored as
    // 4294967295, not as -1, so it is still taken as fixed.
    if (variant[k] == kUnfixed) continue;
    const WorldSwitch& sw = kWorldSwitches[k];
    const std::string type = sw.isFloat ? "float " : "int ";
    const std::string name = kWorldUniformNames[sw.uniform];
    // The text must match the shader's declaration to the letter: one uniform to a line, single
    // spaces, no initialiser. The closing semicolon keeps uTie from matching uTieItem, and
    // uRainbow from matching uRainbowGame.
    const std::string declaration = "uniform " + type + name + ";";
    // Searched afresh for each switch, since every replacement changes the length of the text and
    // moves what follows it.
    const std::size_t at = s.find(declaration);
    // A stage declares just the uniforms it reads, so a miss is normal: the vertex stage has no
    // uLighting, for one. A declaration spelled differently is passed over here too, without an
    // error, and simply stays a uniform.
    if (at == std::string::npos) continue;
    // An entry that is not kUnfixed holds the value's 32 bits in its low half, for floats and ints
    // alike; isFloat decides how they are read back.
    const auto bits = static_cast<std::uint32_t>(variant[k]);
    // Room enough for either form: the longest finite float takes 16 characters, as in
    // -3.402823466e+38, and the longest int 11. The e format also writes a decimal point and an
    // exponent, so 0 comes out as 0.000000000e+00 and GLSL reads a float, not an int.
    char value[32];
    // Nine significant digits give a float back exactly.
    if (sw.isFloat)
      std::snprintf(value, sizeof value, "%.9e", static_cast<double>(std::bit_cast<float>(bits)));
    else
      std::snprintf(value, sizeof value, "%d", static_cast<int>(std::bit_cast<std::int32_t>(bits)));
    // The name stays, so the shader's body needs no change. It is no longer a uniform, though:
    // glGetUniformLocation gives -1 for it, and GL ignores a value set at -1. A program built this
    // way therefore suits only draws whose switches hold the fixed values.
    s.replace(at, declaration.size(), "const " + type + name + " = " + value + ";");
  }
  return s;
}

}  // namespace vesk
