// The names of the world program's uniforms.
#include "render/world_uniforms.h"

namespace vesk {

const char* const kWorldUniformNames[kWorldUniformCount] = {
    "uSort", "uHybrid", "uKeyless", "uPcKeys", "uProj", "uBiasScale", "uSortItem", "uPrepass", "uHasRepl",
    "uPcFilter", "uGreyRepl", "uViewProj", "uOffset", "uRot", "uUVScroll", "uShading", "uLighting", "uLightDir",
    "uAmbient", "uFilter", "uTransp", "uCamPos", "uBoardKnown", "uBoardGamma", "uBoardBlack", "uCull", "uMip",
    "uPcCullSign", "uClampUV", "uDepthBias", "uFloorY", "uFloorPull", "uPush", "uFade", "uDissolve", "uSideOnly",
    "uSideClip", "uGameVP", "uFlat", "uTie", "uTieItem", "uIdMode", "uGrey", "uRainbow", "uRainbowPhase",
    "uBloodRgb", "uRainbowTable", "uRainbowGame", "uRainbowSync", "uBloodRows", "uSepia", "uBoardLight",
    "uBoardDiffuse", "uBoardAmbient", "uBoardSpecScale", "uBoardSpecCtl", "uCamFwd", "uSideCover", "uCover",
    "uPalOver", "uPcTint", "uRamp", "uRampStops", "uBodyHue",
};

}  // namespace vesk
