// The world program's fragment stage: the arcade path ("KestroIndexed",
// shade sheets through the board's colour tables) and the PC path
// ("DirectRgba", RGBA pages).
#include "render/world_shader.h"

namespace vesk {

// The "#version" line must stay first, with nothing before it: worldShaderSource inserts the
// switch lines right after the first line, and GLSL wants the version ahead of other code. In
// main, each path makes its last discard before the uPrepass return, so a depth pre-pass covers
// the same pixels as the colour pass. A new discard has to go above that return too. With
// SORT_FRAGDEPTH or KEY_BAND_FRAG, gl_FragDepth is written on both sides of the choice, because a
// shader that writes it on some paths leaves it undefined on the others. A negative vSortDepth or
// vKeyBand means the rasterized depth.
const char* const kWorldFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec2 vUV;
flat in uvec4 vRect;
flat in uvec2 vFL;
flat in uvec4 vColor;
flat in vec3 vNrm;
flat in uint vLodCoef;
flat in ivec2 vSortDbg;
flat in float vSortDepth;
flat in float vSortKz;
flat in float vKeyBand;
in float vBandAdj;
flat in vec3 vRainbow;
flat in int vRainbowPal;

layout(location = 0) out vec4 oColor;

uniform int uShading;
uniform sampler2DArray uLayers;
uniform sampler2D uLuma;
uniform sampler2D uXlat;
uniform int uLighting;
uniform vec3 uLightDir;
uniform float uAmbient;
uniform int uFilter;
uniform int uMip;
uniform int uTransp;
uniform vec3 uCamPos;
uniform vec3 uCamFwd;
uniform int uCull;
uniform float uPcCullSign;
uniform int uClampUV;
uniform int uBoardKnown;
uniform vec3 uBoardLight;
uniform float uBoardDiffuse[32];
uniform float uBoardAmbient[32];
uniform float uBoardSpecScale[32];
uniform float uBoardSpecCtl[32];
uniform int uBoardGamma;
uniform float uBoardBlack;
uniform float uFade;
uniform float uDissolve;
uniform int uSideOnly;
uniform vec2 uSideClip;
uniform mat4 uGameVP;
uniform int uSideCover;
uniform sampler2D uCover;
uniform int uRamp;
uniform vec3 uRampStops[5];
uniform int uGrey;
uniform vec3 uSepia[64];
uniform int uRainbow;
uniform float uBodyHue;
uniform int uBloodRows;
uniform int uPcTint;
uniform int uIdMode;
uniform int uTieItem;
uniform int uPrepass;
uniform float uHybrid;
uniform vec2 uProj;
uniform int uHasRepl;
uniform usampler2D uReplMap;
uniform sampler2DArray uRepl;
uniform usampler2D uReplRef;
uniform int uPcFilter;
uniform int uGreyRepl;
// 0 where nothing drawn is cut by its alpha: no texel of the PC pages is
// under half, no arcade polygon is translucent.
uniform int uAlphaTest;
// 0 where no point of the item lies past the far cut.
uniform int uFarCut;

const uint TEXTURED = 1u, MIRRORU = 2u, MIRRORV = 4u, TRANSLUCENT = 8u, CHECKER = 16u, DOUBLESIDED = 32u,
           HALFALPHA = 64u, INSIDERECT = 128u;

bool flag(uint f) { return (vFL.x & f) != 0u; }

// a mod b into 0..b-1 for negative a too.
int pmod(int a, int b) { return a - b * int(floor(float(a) / float(b))); }

int wrapTexel(int t, int size, bool mirror) {
  size = max(size, 1);
  if (!mirror) return pmod(t, size);
  int p = 2 * size;
  int m = pmod(t, p);
  return m < size ? m : p - 1 - m;
}

// The 4-bit shade of texel t of mip level L of the polygon's texture.
float shadeAt(ivec2 t, int L) {
  int w = max(int(vRect.z) >> L, 1), h = max(int(vRect.w) >> L, 1);
  int x = wrapTexel(t.x, w, flag(MIRRORU)), y = wrapTexel(t.y, h, flag(MIRRORV));
  int ox = ((int(vRect.x) - 2048) >> L) & 2047, oy = ((int(vRect.y) - 1024) >> L) & 1023;
  int sheet = int(vFL.y & 1u) ^ (L & 1);
  return floor(texelFetch(uLayers, ivec3(ox + x, oy + y, sheet), 0).r * 255.0 + 0.5);
}

// The four values v (top left, top right, bottom left, bottom right) mixed
// by f, as steps from one value to the next so that equal values come out
// exactly: a shade just below its own whole value would pick the luma entry
// below it.
float bilerp(vec4 v, vec2 f) {
  float top = v.x + (v.y - v.x) * f.x, bottom = v.z + (v.w - v.z) * f.x;
  return top + (bottom - top) * f.y;
}

// Bilinear shade of level L and its cover; solid weights the texels by
// their cover (Clean Edges, Dithered).
vec2 bilinearShade(vec2 uv, int L, bool solid) {
  int w = max(int(vRect.z) >> L, 1), h = max(int(vRect.w) >> L, 1);
  vec2 p = uv / exp2(float(L)) - 0.5;
  if (flag(INSIDERECT)) p = clamp(p, vec2(0.0), vec2(float(w - 1), float(h - 1)));
  ivec2 i = ivec2(floor(p));
  vec2 f = p - floor(p);
  vec4 s = vec4(shadeAt(i, L), shadeAt(i + ivec2(1, 0), L), shadeAt(i + ivec2(0, 1), L), shadeAt(i + ivec2(1, 1), L));
  vec4 a = vec4(notEqual(s, vec4(15.0)));
  if (!solid) return vec2(bilerp(s, f), bilerp(a, f));
  vec4 ws = vec4((1.0 - f.x) * (1.0 - f.y), f.x * (1.0 - f.y), (1.0 - f.x) * f.y, f.x * f.y) * a;
  float cover = ws.x + ws.y + ws.z + ws.w;
  // The weighted mean taken about one covered shade, exact when the
  // covered shades are equal.
  float m = max(max(s.x * a.x, s.y * a.y), max(s.z * a.z, s.w * a.w));
  return vec2(cover > 0.0 ? m + dot(s - m, ws) / cover : 15.0, cover);
}

float microShade(vec2 uv) {
  uint m = vFL.y;
  float s = exp2(exp2(float((m >> 9u) & 3u)));
  vec2 p = uv * s - 0.5;
  ivec2 base = ivec2(int((m >> 11u) & 1u) * 128, int((m >> 12u) & 3u) * 128);
  int sheet = int(m & 1u) ^ 1;
  ivec2 i = ivec2(floor(p));
  vec2 f = p - floor(p);
  vec4 v;
  for (int k = 0; k < 4; ++k) {
    ivec2 q = (i + ivec2(k & 1, k >> 1)) & 127;
    v[k] = floor(texelFetch(uLayers, ivec3(base + q, sheet), 0).r * 255.0 + 0.5);
  }
  return bilerp(v, f);
}

bool coverCut(float a) {
  if (uTransp != 2) return a < 0.5;
  const int pattern[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);
  ivec2 px = ivec2(gl_FragCoord.xy) & 3;
  return a < (float(pattern[px.y * 4 + px.x]) + 0.5) / 16.0;
}

float lightFactor() {
  if (uLighting == 0 || length(vNrm) < 0.1) return 1.0;
  return uAmbient + (1.0 - uAmbient) * abs(dot(normalize(vNrm), uLightDir));
}

vec3 greyLook(vec3 c) {
  int l = int(round((c.r + c.g + c.b) * 255.0 / 3.0));
  return uSepia[clamp(l >> 2, 0, 63)];
}

vec3 outputCurve(vec3 c) {
  if (uBoardGamma == 1) return max((round(c * 255.0) - 64.0) / 191.0, vec3(0.0));
  if (uBoardGamma == 2) return max((round(c * 255.0) - uBoardBlack) / (255.0 - uBoardBlack), vec3(0.0));
  return c;
}

float xlat(int brightness, int row) { return texelFetch(uXlat, ivec2(clamp(brightness, 0, 255), clamp(row, 0, 95)), 0).r; }

uint sizeClass(uint s) { return uint(clamp(int(log2(float(max(s, 1u)))) - 5, 0, 7)); }

uint textureKey() {
  if (uShading == 0) return vFL.y;
  return ((vFL.y & 1u) << 17u) | (((vRect.x >> 5u) & 63u) << 11u) | (((vRect.y >> 5u) & 31u) << 6u) |
         (sizeClass(vRect.z) << 3u) | sizeClass(vRect.w);
}

// A map's texel at a key; none (zero) past the map, such as on the 1 x 1
// spare that stands for a set without reference pictures.
uvec4 mapAt(usampler2D map, uint key) {
  ivec2 at = ivec2(int(key & 511u), int(key >> 9u));
  if (any(greaterThanEqual(at, textureSize(map, 0)))) return uvec4(0u);
  return texelFetch(map, at, 0);
}

// The pack entry of this polygon: a per-colour picture first, then the
// picture of its texture key. key is where it was found.
bool packEntry(out uvec4 e, out uint key) {
  e = uvec4(0u);
  key = 0u;
  if (uHasRepl == 0 || !flag(TEXTURED)) return false;
  uint n1 = vLodCoef >> 5u;
  if (n1 != 0u) {
    key = 262144u + n1 - 1u;
    e = mapAt(uReplMap, key);
    if (e.z != 0u) return true;
  }
  key = textureKey();
  e = mapAt(uReplMap, key);
  return e.z != 0u;
}

vec4 packTexel(uvec4 e, ivec2 t) {
  int x = int(e.x & 2047u), layer = int(e.x >> 11u), y = int(e.y & 2047u);
  ivec2 q = ivec2(wrapTexel(t.x, int(e.z), flag(MIRRORU)), wrapTexel(t.y, int(e.w), flag(MIRRORV)));
  return texelFetch(uRepl, ivec3(x + q.x, y + q.y, layer), 0);
}

vec4 packSample(uvec4 e, bool filtered, bool clampUV) {
  vec2 size = vec2(e.zw);
  vec2 replaced = uShading == 1 ? vec2(max(vRect.zw, uvec2(1u))) : vec2(textureSize(uLayers, 0).xy);
  vec2 p = vUV / replaced * size;
  if (clampUV) p = clamp(p, vec2(0.5), size - 0.5);
  if (!filtered && size == replaced) return packTexel(e, ivec2(floor(p)));
  vec2 q = p - 0.5;
  ivec2 i = ivec2(floor(q));
  vec2 f = q - floor(q);
  return mix(mix(packTexel(e, i), packTexel(e, i + ivec2(1, 0)), f.x),
             mix(packTexel(e, i + ivec2(0, 1)), packTexel(e, i + ivec2(1, 1)), f.x), f.y);
}

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

vec4 debugColour(vec4 c) {
  if (uIdMode == 1) return vec4(float(uTieItem & 255), float((uTieItem >> 8) & 255), 0.0, 255.0) / 255.0;
  if (uIdMode == 3) {
    int k = int(clamp(vSortKz * 64.0, 0.0, 16777215.0));
    return vec4(float(k & 255), float((k >> 8) & 255), float((k >> 16) & 255), 255.0) / 255.0;
  }
  if (uIdMode == 2) {
    int tri = vSortDbg.x;
    return vec4(float(tri & 255), float((tri >> 8) & 255), float(((tri >> 16) & 63) | (vSortDbg.y << 6)), 255.0) /
           255.0;
  }
  return c;
}

vec3 ramp(vec3 c) {
  float t = clamp(0.5 * luma(c) + 0.5 * max(c.r, max(c.g, c.b)), 0.0, 1.0) * 4.0;
  int k = min(3, int(t));
  return mix(uRampStops[k], uRampStops[k + 1], t - float(k));
}

void main() {
  ivec2 px = ivec2(gl_FragCoord.xy);
  if (uDissolve > 0.0) {
    int a = ((px.x ^ px.y) & 1) * 2 + (px.y & 1);
    int b = (((px.x >> 1) ^ (px.y >> 1)) & 1) * 2 + ((px.y >> 1) & 1);
    if ((float(a * 4 + b) + 0.5) / 16.0 < uDissolve) discard;
  }
#ifdef BAND_SHIFT_TEST
  if (uBandShift > 1e30) discard;
#endif
#ifdef SORT_FRAGDEPTH
  gl_FragDepth = vSortDepth >= 0.0 ? vSortDepth : gl_FragCoord.z;
#endif
#ifdef KEY_BAND_FRAG
  if (vKeyBand >= 0.0) {
    float w0 = 1.0 / gl_FragCoord.w;
    float s = clamp(vKeyBand, w0 * (1.0 - uHybrid), w0 * (1.0 + uHybrid)) + vBandAdj;
    gl_FragDepth = clamp((uProj.x - uProj.y / max(s, 0.001)) * 0.5 + 0.5, 0.0, 1.0);
  } else {
    gl_FragDepth = gl_FragCoord.z;
  }
#endif
  // Checkered polygons draw every other pixel.
  if (flag(CHECKER) && ((px.x + px.y) & 1) != 0) discard;

  // Side strips of a wide screen.
  if (uSideOnly == 1) {
    if (uSideClip.y >= 0.0) {
      if (abs(float(px.x) - uSideClip.x) < uSideClip.y) discard;
    } else {
      vec4 g = uGameVP * vec4(vWorld, 1.0);
      if (g.w > 0.0 && abs(g.x) < g.w && abs(g.y) < g.w) discard;
    }
  }
  if (uSideCover == 1 && uSideOnly == 1) {
    if (texelFetch(uCover, px, 0).a > 0.0) discard;
    float dir = float(px.x) < uSideClip.x ? -1.0 : 1.0;
    float xe = floor(uSideClip.x + dir * (uSideClip.y - 0.5));
    float d = abs(float(px.x) - xe);
    float st = max(1.0, d / 96.0);
    bool open = texelFetch(uCover, ivec2(int(xe), px.y), 0).a == 0.0;
    for (float k = st; open && k < d; k += st)
      if (texelFetch(uCover, ivec2(int(xe + dir * k), px.y), 0).a > 0.0) open = false;
    if (open) discard;
  }

  float lf = lightFactor();
  vec3 toPixel = vWorld - uCamPos;
  uvec4 pe;
  uint packKey;
  bool fromPack = packEntry(pe, packKey);
  vec4 colour;

  if (uShading == 1) {
    if (uCull == 1 && !flag(DOUBLESIDED) && dot(vNrm, toPixel) < 0.0) discard;
    float polyLuma = 255.0 * lf;
    if (uBoardKnown == 1 && uLighting == 1) {
      int pi = int((vFL.x >> 8u) & 31u);
      float dotl = dot(vNrm, uBoardLight);
      float dotp = dot(vNrm, toPixel);
      float l = dotl * dotp < 0.0 ? 0.0 : abs(dotl);
      float spec = 0.0;
      int ctl = int(uBoardSpecCtl[pi]);
      if (ctl != 0) {
        spec = max(dot(2.0 * dotl * vNrm - uBoardLight, uCamFwd), 0.0);
        if ((ctl >> 1) != 0) spec *= spec;
        if ((ctl >> 2) != 0) spec *= spec;
        if (((ctl + 1) >> 3) != 0) spec *= spec;
        spec *= uBoardSpecScale[pi];
      }
      polyLuma = floor(clamp(l * uBoardDiffuse[pi] + uBoardAmbient[pi] + spec, 0.0, 255.0));
    }

    vec4 picture = vec4(0.0);
    if (fromPack) {
      picture = packSample(pe, uFilter != 0, false);
      if (picture.a < 0.5) discard;
    }

    float shade = 15.0;
    bool cut = uAlphaTest == 1 && flag(TRANSLUCENT) && !fromPack;
    if (flag(TEXTURED)) {
      if (uFilter != 0) {
        int maxLevel = max(int(round(log2(float(max(min(vRect.z, vRect.w), 1u))))) - 1, 0);
        float coef = (vLodCoef & 31u) < 31u ? 350.725 * pow(0.70710678, float(vLodCoef & 15u)) : 0.0;
        float dist = coef * 4.0 * abs(dot(vNrm, toPixel));
        float z = 1.0 / gl_FragCoord.w;
        float lod = uMip != 0 ? (dist > 0.0 ? 2.0 * log2(z) - log2(dist) : 100.0) : 0.0;
        int L = clamp(int(floor(lod)), 0, maxLevel);
        bool solid = flag(TRANSLUCENT) && uTransp != 0 && !fromPack;
        vec2 sa = bilinearShade(vUV, L, solid);
        shade = sa.x;
        float a = sa.y;
        if (lod > 0.0 && L < maxLevel) {
          vec2 sa2 = bilinearShade(vUV, L + 1, solid);
          float fr = fract(lod);
          // Blends as steps from level L's shade, exact when both are equal.
          if (solid) {
            float w0 = a * (1.0 - fr), w1 = sa2.y * fr;
            shade = w0 + w1 > 0.0 ? shade + (sa2.x - shade) * (w1 / (w0 + w1)) : 15.0;
          } else {
            shade += (sa2.x - shade) * fr;
          }
          a = mix(a, sa2.y, fr);
        } else if (lod < 0.0 && (vFL.y & 256u) != 0u) {
          float minLevel = float((vFL.y >> 9u) & 3u);
          float fr = min(floor(floor(-lod * 128.0) / exp2(minLevel)), 127.0) / 256.0;
          shade += (microShade(vUV) - shade) * fr;
        }
        if (cut && coverCut(a)) discard;
      } else {
        shade = shadeAt(ivec2(floor(vUV)), 0);
        if (cut && shade == 15.0) discard;
      }
    }
    if (uPrepass == 1) {
      oColor = vec4(0.0);
      return;
    }

    int b;
    if (flag(TEXTURED)) {
      int idx = int(vColor.w) * 128 + int(shade * 8.0);
      float lum = floor(texelFetch(uLuma, ivec2(idx % 128, idx / 128), 0).r * 255.0 + 0.5);
      b = min(int(lum * polyLuma / 256.0), 63);
    } else {
      b = int(polyLuma) >> 2;
    }
    ivec3 base = ivec3(vColor.rgb);
    vec3 c = vec3(xlat(b, base.r), xlat(b, 32 + base.g), xlat(b, 64 + base.b));
    if (vRainbowPal == 1) {
      vec3 lo = vec3(xlat(b, 0), xlat(b, 32), xlat(b, 64));
      vec3 hi = vec3(xlat(b, 31), xlat(b, 63), xlat(b, 95));
      c = lo + (hi - lo) * vRainbow;
    }
    int coloured = 0;
    if ((uRainbow == 1 || uRainbow == 2) && uBloodRows != 0 && uGrey == 0 && uBodyHue < 6.0) {
      float top = max(max(vRainbow.r, max(vRainbow.g, vRainbow.b)), 0.001);
      for (int k = 0; k < 3; ++k) {
        int r = base[k];
        if (r < 32 && ((uBloodRows >> r) & 1) != 0) {
          float x0 = xlat(b, r), x1 = xlat(b, 32 + r), x2 = xlat(b, 64 + r);
          float lo = min(x0, min(x1, x2)), hi = max(x0, max(x1, x2));
          c[k] = (lo + (hi - lo) * vRainbow[k] / top) * top;
          ++coloured;
        }
      }
    }

    if (fromPack) {
      // An edited export keeps the game's lighting and colours: only the
      // edit is added, scaled by how bright the game's pixel is.
      uvec4 re = mapAt(uReplRef, packKey);
      bool hasRef = re.z != 0u;
      vec3 ref = hasRef ? packSample(re, uFilter != 0, false).rgb : vec3(0.0);
      float k = min((luma(c) + 0.02) / (luma(ref) + 0.02), 4.0);
      vec3 p;
      if (!hasRef)
        p = min(picture.rgb * polyLuma / 255.0, vec3(1.0));
      else if ((pe.y & 0x8000u) != 0u)
        p = clamp(c + (picture.rgb - ref) * k, 0.0, 1.0);
      else
        p = clamp(picture.rgb * k, 0.0, 1.0);
      if (uGreyRepl == 1) p = greyLook(p);
      p = outputCurve(p) * uFade;
      oColor = uIdMode == 1 ? debugColour(vec4(p, 1.0)) : vec4(p, 1.0);
      return;
    }

    if (uGrey == 1) {
      vec3 g;
      for (int k = 0; k < 3; ++k) {
        int s = 0;
        for (int j = 0; j < 3; ++j) s += int(round(xlat(b, 32 * j + base[k]) * 255.0));
        g[k] = uSepia[clamp((s / 3) >> 2, 0, 63)][k];
      }
      c = g;
    }
    c = outputCurve(c);
    if (uRainbow != 0 && uBodyHue >= 0.0 && uBodyHue < 4.0 && uGrey == 0 && coloured < 3) {
      float m = max(c.g, c.b);
      float s = (c.r - m) / max(c.r, 0.001);
      float weight = smoothstep(0.55, 0.75, s) * (c.r >= 0.06 ? 1.0 : 0.0) *
                     (1.0 - smoothstep(0.15, 0.3, abs(c.g - c.b) / max(c.r, 0.001)));
      c = mix(c, m + (c.r - m) * vRainbow, weight);
    }
    colour = vec4(c * uFade, 1.0);
  } else {
    if (uCull == 1 && !flag(DOUBLESIDED) && uPcCullSign * dot(vNrm, toPixel) < 0.0) discard;
    if (uFarCut == 1 && uClampUV == 0 && 1.0 / gl_FragCoord.w > 4000.0) discard;
    vec4 t;
    if (fromPack) {
      t = packSample(pe, uPcFilter != 0, uClampUV == 1);
      if (t.a < 0.5) discard;
    } else if (flag(TEXTURED)) {
      vec2 size = vec2(textureSize(uLayers, 0).xy);
      float layer = float(vFL.y);
      if (uClampUV == 1)
        t = textureLod(uLayers, vec3(clamp(vUV, vec2(0.5), size - 0.5) / size, layer), 0.0);
      else
        t = texture(uLayers, vec3(vUV / size, layer));
      if (uAlphaTest == 1 && t.a < 0.5) discard;
      if (t.a > 0.95 && t.a < 0.999 && uRainbow != 0 && uRainbow != 3)
        t.rgb = mix(t.rgb, t.rgb * vRainbow, clamp((1.0 - t.a) * 51.0, 0.0, 1.0));
      if (uPcTint != 0) {
        vec3 tint = vec3(float(uPcTint & 31), float((uPcTint >> 5) & 31), float((uPcTint >> 10) & 31)) / 31.0;
        t.rgb = tint * max(t.r, max(t.g, t.b));
      }
    } else {
      t = vec4(vColor) / 255.0;
    }
    if (uPrepass == 1) {
      oColor = vec4(0.0);
      return;
    }
    if (uGrey == 1 || (fromPack && uGreyRepl == 1)) t.rgb = greyLook(t.rgb);
    colour = vec4(t.rgb, (flag(HALFALPHA) ? 127.0 / 255.0 : 1.0) * uFade);
  }

  if (uRamp >= 0) colour.rgb = ramp(colour.rgb);
  oColor = debugColour(colour);
}
)";

}  // namespace vesk
