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
    std::uint32_t key = 0;        // a texture key, or 262144 + n for per-colour picture n
    std::uint32_t picture = 0;    // index into pictures
    std::uint32_t reference = 0;  // the game's colours as exported; out of range: none
    std::uint8_t nearReference = 0;
  };
  static constexpr std::uint32_t kColourKeyBase = 262144;
  static constexpr std::uint32_t kLastKey = 264191;

  std::vector<std::shared_ptr<const ReplImage>> pictures;
  std::vector<std::vector<Entry>> sets;                // per texture set
  std::map<std::uint64_t, std::uint32_t> colourKeys;   // (texture key << 10) | palette entry -> n
  std::map<std::uint32_t, std::vector<Vertex>> models;  // whole replacement models
  std::map<std::uint32_t, int> keyModes;               // 0 never use the sort key, 1 always
};

// The texture key of an arcade polygon from its first vertex: sheet bit,
// rectangle position in 32-texel steps and the size classes.
std::uint32_t arcadeTextureKey(const Vertex& v);

}  // namespace vesk
