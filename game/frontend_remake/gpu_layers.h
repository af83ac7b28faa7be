// The remake look's layered frame as the front end keeps it between frames:
// the record the HUD composes, the frame's dynamic parts, the layers cached
// by their content keys, the splatter picture and its background job, the
// hand sprite's pixels and the two animated panels of the Gallery and Scenes
// pages.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/remake_layers.h"

namespace vesk::game {

struct Frontend::GpuLayers {
  using Part = RemakeLayers::Part;
  // The cache holds at most this many pixel bytes; a full cache keeps what
  // it has and takes no more.
  static constexpr std::uint64_t kCacheBytes = 0x4000000;

  std::vector<Part> frameParts;
  std::unordered_map<std::string, Part> layerCache;
  std::uint64_t layerCacheBytes = 0;
  std::string layerCacheGen;

  // The finished splatter picture with the canvas size it was made for, and
  // the running job with its key and size.
  std::vector<std::uint8_t> splatterPixels;
  int splatterSize[2] = {0, 0};
  std::uint64_t splatterVersion = 0;
  std::string splatterDoneKey, splatterJobKey;
  std::future<std::vector<std::uint8_t>> splatterJob;
  int splatterJobSize[2] = {0, 0};

  std::vector<std::uint8_t> handPixels;
  int handPixelsSprite = -1;

  // A panel the page slides in and out: what it shows and wants shown, the
  // key of its content (empty: nothing), its rectangle in logical units,
  // how it is drawn, and the slide under way (start in steady-clock ms).
  struct AnimPanel {
    std::string shownId, renderedKey, wantedId, contentKey;
    int rect[4] = {0, 0, 0, 0};
    std::function<void()> draw;
    bool sliding = false;
    double slideStart = 0;
    int slideDir = 1;
  };
  std::array<AnimPanel, 2> animPanels;
  // Parts 0 and 1 (old, current) belong to the second panel, 2 and 3 to the
  // first, which is so drawn above the second.
  std::vector<Part> animParts;
  std::uint64_t animVersion = 0;
};

}  // namespace vesk::game
