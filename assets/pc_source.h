// The stage source over the installed 1998 PC edition: world geometry,
// requested creature models and one texture set of the pages they use,
// with the player's blood colour and the stage palette.
#pragma once

#include <cstdint>
#include <string>

#include "assets/asset_source.h"

namespace vesk {

struct PcConfig {
  std::string dir;  // the PC folder, on disk or inside a zip
  // 0-4 a stock blood colour; bit 24: a custom tint 0xRRGGBB in bits 0-23,
  // bit 25 marking tinted texels with alpha 250; anything else: no blood file.
  std::uint32_t blood = 0;
};

class PcSource : public AssetSource {
 public:
  explicit PcSource(PcConfig config);

  Source source() const override { return Source::Pc; }
  bool available() const override { return available_; }
  std::string status() const override { return status_; }
  std::int32_t stageCount() const override { return 4; }
  std::unique_ptr<StageData> loadStage(std::int32_t stage, std::string& error) override;

  std::string dir;
  std::uint32_t blood = 0;

 private:
  bool available_ = false;
  std::string status_;
};

}  // namespace vesk
