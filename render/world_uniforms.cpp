// The names of the world program's uniforms and the variants' switches.
#include "render/world_uniforms.h"

#include <bit>

namespace vesk {

// Must follow the enum's order entry by entry. The compiler rejects a surplus name, but a missing
// one leaves a null at the end and two swapped ones go unnoticed.
const char* const kWorldUniformNames[kWorldUniformCount] = {
    "uSort", "uHybrid", "uKeyless", "uPcKeys", "uProj", "uBiasScale", "uSortItem", "uPrepass", "uHasRepl",
    "uPcFilter", "uGreyRepl", "uViewProj", "uOffset", "uRot", "uUVScroll", "uShading", "uLighting", "uLightDir",
    "uAmbient", "uFilter", "uTransp", "uCamPos", "uBoardKnown", "uBoardGamma", "uBoardBlack", "uCull", "uMip",
    "uPcCullSign", "uClampUV", "uDepthBias", "uFloorY", "uFloorPull", "uPush", "uFade", "uDissolve", "uSideOnly",
    "uSideClip", "uGameVP", "uFlat", "uTie", "uTieItem", "uIdMode", "uGrey", "uRainbow", "uRainbowPhase",
    "uBloodRgb", "uRainbowTable", "uRainbowGame", "uRainbowSync", "uBloodRows", "uSepia", "uBoardLight",
    "uBoardDiffuse", "uBoardAmbient", "uBoardSpecScale", "uBoardSpecCtl", "uCamFwd", "uSideCover", "uCover",
    "uPalOver", "uPcTint", "uRamp", "uRampStops", "uBodyHue", "uAlphaTest", "uFarCut",
};

// For uHybrid, 0.0 is fixed and 0.5 gives kUnfixed; uSort is marked every, so 2 is fixed as 2.
std::int64_t fixedBits(const WorldSwitch& s, std::uint32_t bits) {
  // An int switch's off goes through int32 first, so -1 becomes 0xFFFFFFFF, the bits its uniform's
  // value has.
  const std::uint32_t off =
      s.isFloat ? std::bit_cast<std::uint32_t>(s.off) : static_cast<std::uint32_t>(static_cast<std::int32_t>(s.off));
  return s.every || bits == off ? static_cast<std::int64_t>(bits) : kUnfixed;
}

}  // namespace vesk
