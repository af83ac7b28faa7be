// One drawable instance handed to the renderer: a model of an uploaded stage,
// its placement and how to draw it. Plain data; the producers (scene
// resolution, the game view, the gallery, VR, the viewer) fill it.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/scene.h"

namespace vesk {

struct DrawItem {
  const StageData* stage = nullptr;
  const Model* model = nullptr;
  const Placement* placement = nullptr;
  int variant = -1;  // texture variant; -1 none
  bool background = false;
  bool ownLight = false;  // light replaces the texture set's lighting vector
  float light[3] = {};
  float depthBias = 0;
  float floorY = 0;
  std::uint8_t floorPull = 0;  // 0 none, 1 feet, 2 floor decal, 3 lying body
  float push = 0;              // world units away from the camera, depth only
  bool decal = false;
  float fade = 1;
  std::uint16_t flat = 0xFFFF;  // arcade palette entry drawn untextured; >= 1024 off
  std::int8_t ramp = -1;
  std::uint16_t palOver = 0;
  std::uint16_t pcTint = 0;
  float bloodHue = -1;
  bool sideOnly = false;
  bool vrOnly = false;
  std::uint8_t originKind = 0;
  std::uint32_t originId = 0;
  float dissolve = 0;
  bool keyless = false;
  bool pcKeyed = false;
};

// Merges the stages of both sources (PC first; either may be null) into draw
// items, object by object from the selected source.
std::vector<DrawItem> resolveScene(const StageData* const stages[2], const SourceSelection& selection);

}  // namespace vesk
