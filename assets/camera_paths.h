// The 1998 PC edition's camera rails, CAM/ALLSTAGE/ROVIRA.RBH: each rail is
// six key tracks (eye x, y, z and target x, y, z) on cubic Hermite curves.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

class CameraPaths {
 public:
  // As in the file: 16 bytes.
  struct Key {
    float time = 0;  // in frames
    float value = 0;
    float inTangent = 0;   // the slope on the segment that ends here
    float outTangent = 0;  // the slope on the segment that starts here
  };
  struct Path {
    std::array<std::vector<Key>, 6> tracks;  // eye x, y, z, target x, y, z
  };

  // Replaces paths; on failure they stay as they were.
  bool load(const std::string& path, std::string& error);
  // The time of the last key of the path's track 0, 0 when it is empty or
  // there is no such path.
  float length(std::int32_t index) const;
  static float eval(const std::vector<Key>& keys, float time);
  // The eye and target of the path at the time; false, with both left as
  // they were, when there is no such path (none loaded, or an index that a
  // damaged event script gives).
  bool evaluate(std::int32_t index, float time, float* eye, float* target) const;
  bool has(std::int32_t index) const { return index >= 0 && std::size_t(index) < paths.size(); }

  std::vector<Path> paths;
};

}  // namespace vesk
