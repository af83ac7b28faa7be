// The uniforms of the world program, in the order the renderer looks them
// up after linking. The renderer keeps one location per entry per program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace vesk {

enum WorldUniform : int {
  uSort, uHybrid, uKeyless, uPcKeys, uProj, uBiasScale, uSortItem, uPrepass, uHasRepl, uPcFilter, uGreyRepl,
  uViewProj, uOffset, uRot, uUVScroll, uShading, uLighting, uLightDir, uAmbient, uFilter, uTransp, uCamPos,
  uBoardKnown, uBoardGamma, uBoardBlack, uCull, uMip, uPcCullSign, uClampUV, uDepthBias, uFloorY, uFloorPull,
  uPush, uFade, uDissolve, uSideOnly, uSideClip, uGameVP, uFlat, uTie, uTieItem, uIdMode, uGrey, uRainbow,
  uRainbowPhase, uBloodRgb, uRainbowTable, uRainbowGame, uRainbowSync, uBloodRows, uSepia, uBoardLight,
  uBoardDiffuse, uBoardAmbient, uBoardSpecScale, uBoardSpecCtl, uCamFwd, uSideCover, uCover, uPalOver, uPcTint,
  uRamp, uRampStops, uBodyHue, uAlphaTest, uFarCut,
  kWorldUniformCount
};
static_assert(kWorldUniformCount == 66);

// The program's names of the uniforms, indexed by WorldUniform.
extern const char* const kWorldUniformNames[kWorldUniformCount];

// The uniforms whose values choose a variant of the program: a variant has
// the switches it fixes declared as constants of their values, so that the
// compiler drops the paths those values turn off (llvmpipe would run every
// path of a fragment, taken or not). A switch marked `every` is fixed at
// each value it takes (a small set of modes); another only at `off`, its
// usual value, and stays a uniform at any other.
struct WorldSwitch {
  WorldUniform uniform;
  bool isFloat;
  bool every;
  float off;
};
inline constexpr WorldSwitch kWorldSwitches[] = {
    // The frame's settings, the texture set's kind and the pass.
    {uShading, false, true, 0}, {uLighting, false, true, 0}, {uFilter, false, true, 0}, {uMip, false, true, 0},
    {uTransp, false, true, 0}, {uCull, false, true, 0}, {uClampUV, false, true, 0}, {uBoardKnown, false, true, 0},
    {uBoardGamma, false, true, 0}, {uGrey, false, true, 0}, {uGreyRepl, false, true, 0},
    {uRainbow, false, true, 0}, {uRainbowGame, false, true, 0}, {uIdMode, false, true, 0},
    {uPrepass, false, true, 0}, {uHasRepl, false, true, 0}, {uPcFilter, false, true, 0}, {uSort, false, true, 0},
    {uAlphaTest, false, true, 0},
    // The item's.
    {uSideOnly, false, true, 0}, {uSideCover, false, true, 0}, {uRamp, false, true, 0}, {uFarCut, false, true, 0},
    {uFloorPull, false, true, 0}, {uKeyless, false, true, 0}, {uPcKeys, false, true, 0},
    {uBloodRows, false, false, 0}, {uPcTint, false, false, 0}, {uFlat, false, false, -1},
    {uPalOver, false, false, 0}, {uRainbowSync, false, false, -1}, {uDissolve, true, false, 0},
    {uBodyHue, true, false, -1}, {uHybrid, true, false, 0}, {uTie, true, false, 0}, {uPush, true, false, 0},
};
constexpr std::size_t kWorldSwitchCount = std::size(kWorldSwitches);

// A variant: per switch the bits of the value it fixes, or kUnfixed where it
// stays a uniform. The general program fixes none.
using WorldVariant = std::array<std::int64_t, kWorldSwitchCount>;
constexpr std::int64_t kUnfixed = -1;
constexpr WorldVariant kGeneralVariant = [] {
  WorldVariant v{};
  v.fill(kUnfixed);
  return v;
}();

// What switch s fixes when its uniform holds the value of these bits.
std::int64_t fixedBits(const WorldSwitch& s, std::uint32_t bits);

}  // namespace vesk
