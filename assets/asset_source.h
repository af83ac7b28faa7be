// The abstract stage source: the arcade regions or the PC edition's files,
// turned into StageData one stage at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/scene.h"

namespace vesk {

class AssetSource {
 public:
  virtual ~AssetSource() = default;
  virtual Source source() const = 0;
  // The source's files were found when it was made.
  virtual bool available() const = 0;
  // What the source found, or why it is not available.
  virtual std::string status() const = 0;
  virtual std::int32_t stageCount() const = 0;
  // A new stage, or empty with a sentence in error.
  virtual std::unique_ptr<StageData> loadStage(std::int32_t stage, std::string& error) = 0;

  // Models a caller wants loaded with a stage beside the stage's own;
  // duplicates are kept.
  void requestModels(std::int32_t stage, const std::vector<std::uint32_t>& keys);

  std::map<std::int32_t, std::vector<std::uint32_t>> requested;
};

}  // namespace vesk
