// The uniforms of the world program, in the order the renderer looks them
// up after linking. The renderer keeps one location per entry.
#pragma once

namespace vesk {

enum WorldUniform : int {
  uSort, uHybrid, uKeyless, uPcKeys, uProj, uBiasScale, uSortItem, uPrepass, uHasRepl, uPcFilter, uGreyRepl,
  uViewProj, uOffset, uRot, uUVScroll, uShading, uLighting, uLightDir, uAmbient, uFilter, uTransp, uCamPos,
  uBoardKnown, uBoardGamma, uBoardBlack, uCull, uMip, uPcCullSign, uClampUV, uDepthBias, uFloorY, uFloorPull,
  uPush, uFade, uDissolve, uSideOnly, uSideClip, uGameVP, uFlat, uTie, uTieItem, uIdMode, uGrey, uRainbow,
  uRainbowPhase, uBloodRgb, uRainbowTable, uRainbowGame, uRainbowSync, uBloodRows, uSepia, uBoardLight,
  uBoardDiffuse, uBoardAmbient, uBoardSpecScale, uBoardSpecCtl, uCamFwd, uSideCover, uCover, uPalOver, uPcTint,
  uRamp, uRampStops, uBodyHue,
  kWorldUniformCount
};
static_assert(kWorldUniformCount == 64);

// The program's names of the uniforms, indexed by WorldUniform.
extern const char* const kWorldUniformNames[kWorldUniformCount];

}  // namespace vesk
