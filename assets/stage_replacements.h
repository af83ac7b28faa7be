// What the texture packs give a stage: pictures that replace game textures
// (whole or for one polygon colour), replacement models and sort-key modes.
// The packs fill it; the renderer reads it while uploading the stage.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "assets/scene.h"

namespace vesk {

struct ReplImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top first
};

struct StageReplacements {
  struct Entry {
    std::uint32_t key = 0;        // a texture key or PC page index, or 262144 + n for colour-only variant n
    std::int32_t picture = 0;     // index into pictures
    std::int32_t reference = -1;  // the game's rendering the picture was compared with; -1 none
    std::uint8_t close = 0;       // 1: the picture is an edit of its reference
  };
  static constexpr std::uint32_t kColourKeyBase = 262144;
  static constexpr std::uint32_t kLastKey = 264191;

  std::vector<std::shared_ptr<const ReplImage>> pictures;  // each at most 2048 x 2048
  std::vector<std::vector<Entry>> sets;                    // per texture set; none without pictures
  std::map<std::uint64_t, std::int32_t> colourOnly;        // texture key * 1024 + palette entry -> variant n
  std::map<std::uint32_t, std::vector<Vertex>> models;     // whole replacement models by object ID
  // Per model: 0 drawn with the depth buffer, 1 sorted like the arcade's polygons.
  std::map<std::uint32_t, std::int32_t> modelDepth;
};

// The texture key of an arcade polygon from its first vertex: sheet bit,
// rectangle position in 32-texel steps and the size classes.
std::uint32_t arcadeTextureKey(const Vertex& v);

}  // namespace vesk
