// The stage source over the arcade ROM regions that the ROM set check builds:
// maincpu.bin (program), main_data.bin (data), polygons.bin and textures.bin.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/asset_source.h"
#include "assets/scene.h"

namespace vesk {

struct ArcadeConfig {
  std::string regionDir;
  std::string dumpDir;      // MAME texture dumps
  std::string texSetsFile;  // empty: none
  bool romColors = false;   // ROM texture sets take their colours from the ROM
  bool keepAllModels = false;
  bool builtinSkies = false;
};

// Object names of a data region: 7477 entries, empty where the table names
// nothing.
std::vector<std::string> arcadeObjectNames(const std::vector<std::uint8_t>& data);

class ArcadeSource : public AssetSource {
 public:
  static constexpr int kStages = 4;
  static constexpr std::size_t kObjectNames = 7477;

  // The six lighting fields of a texture set, as one record.
  struct LightBlock {
    bool lightKnown = false;
    float light[3] = {0, 1, 0};
    float diffuse[32] = {};
    float ambient[32] = {};
    float specScale[32] = {};
    float specCtl[32] = {};
  };

  struct Skin {
    std::uint32_t body = 0xFFFFFFFFu;
    std::int32_t polygonCount = 0;
    std::int32_t partA = -1;
    std::int32_t partB = -1;
    std::uint32_t uvStart = 0;
    std::uint32_t headerStart = 0;
    std::vector<std::uint8_t> polygonData;
    std::vector<std::array<float, 3>> jointPoints;
    std::vector<std::int32_t> jointSlots;
    std::int32_t copyFrom = -1;
    std::int32_t copyTo = -1;
  };

  struct SkinRequest {
    std::uint32_t model = 0;
    std::int32_t skin = 0;
    std::int32_t variant = 0;
  };

  using RowPairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

  explicit ArcadeSource(ArcadeConfig config);

  Source source() const override { return Source::Arcade; }
  bool available() const override { return ready; }
  std::string status() const override { return statusText; }
  std::int32_t stageCount() const override { return kStages; }
  std::unique_ptr<StageData> loadStage(std::int32_t stage, std::string& error) override;

  // Reads the four regions once per source and the object names.
  bool loadRegions(std::string& error);
  void loadNames();
  // The ROM's texture area blocks of a stage, as "rom:<block>" names.
  std::vector<std::string> romStageTags(std::int32_t stage) const;

  // The 4 MiB texture RAM image of texture area block 1-12.
  bool buildTextureRam(std::int32_t block, std::vector<std::uint8_t>& ram, std::string& error) const;
  // The 24,576-byte colour translation of a block with extra colour rows.
  void buildColorXlat(std::int32_t block, const RowPairs& rows, std::vector<std::uint8_t>& out) const;
  // One texture set and its colour words from a set name.
  bool loadTextureSet(std::int32_t stage, std::int32_t setIndex, const std::string& name,
                      TextureSet& set, std::vector<std::uint16_t>& colourWords,
                      std::string& error) const;

  // Appends the mesh of one polygon stream to the model.
  void buildMeshes(std::int32_t stage, const std::vector<std::uint8_t>& data, std::uint64_t start,
                   std::uint32_t uvStart, std::uint32_t headerStart, std::uint32_t polygonLimit,
                   Model& model) const;

  bool skinInfo(std::int32_t skin, Skin& out, std::int32_t variant);
  // Rebuilds the skin model's mesh with the given joint points. Must not run
  // while loadStage of the same stage runs on this source.
  void rebuildSkin(std::int32_t stage, const Skin& skin,
                   const std::vector<std::array<float, 3>>& points, Model& model) const;

  std::map<std::int32_t, std::vector<SkinRequest>> skinRequests;
  std::array<std::vector<std::vector<std::uint16_t>>, kStages> colorWords;
  std::vector<std::string> objectNames;

  ArcadeConfig config;
  bool ready = false;
  std::string statusText;
  std::vector<std::uint8_t> maincpu, mainData, polygons, textures;
  std::array<std::vector<std::string>, kStages> texSets;
  std::array<std::map<std::uint32_t, std::int32_t>, kStages> modelTexSet;
  std::array<std::map<std::uint32_t, std::vector<std::int32_t>>, kStages> modelSets;
  std::array<std::map<std::int32_t, LightBlock>, kStages> lightTables;
  std::array<std::vector<StageData::Zone>, kStages> zones;
  std::array<std::map<std::int32_t, RowPairs>, kStages> colorRows;
  std::array<std::map<std::int32_t, std::vector<StageData::Sky>>, kStages> skies;

 private:
  void readTexSetsFile();
  bool regionsLoaded_ = false;
};

}  // namespace vesk
