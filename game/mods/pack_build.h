// One build of a stage's replacements from the active texture packs: the
// state the texture step and the model step share while it runs.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/texture_ids.h"
#include "game/mods/texture_pack_store.h"

namespace vesk::detail {

struct PackBuild {
  using Picture = std::shared_ptr<const ReplImage>;

  const ModTexturePacks& store;
  const StageData& stage;
  bool arcade = false;
  std::uint32_t bit = 1;  // the stage's bit of a pack's models mask: 1 PC, 2 arcade
  StageReplacements out;
  std::vector<TexEntry> list;                                 // every texture in every set
  std::map<std::string, std::vector<const TexEntry*>> byId;  // list order
  std::map<std::string, Picture> recoloured;                  // by texture ID
  std::map<std::string, Picture> renderings;                  // ID/set/palette
  std::map<const ReplImage*, std::int32_t> indexes;           // pictures' places in out.pictures
  std::map<std::uint32_t, std::int32_t> depthByKey;
  std::size_t fromPacks = 0, recolouredCount = 0, unchanged = 0;
  std::int32_t pcMaterialPages = 0;

  PackBuild(const ModTexturePacks& s, const StageData& st) : store(s), stage(st) {}

  bool applies(const ModPack& pack) const { return (static_cast<std::uint32_t>(pack.models) & bit) != 0; }
  // The picture for a texture and the pack that supplies it (recoloured
  // when rules match); none without a picture.
  std::pair<Picture, const ModPack*> pictureFor(const TexEntry& entry, const std::string& id);
  // Adds an entry for the texture's picture under key; false without one or
  // when the picture is the game's own texture.
  bool addReplacement(const TexEntry& entry, const std::string& id, std::uint32_t key);
  // The picture's index in out.pictures, appended the first time.
  std::int32_t indexOf(const Picture& picture);
  // The game's rendering of an entry, cached for the build under ID/set/palette.
  Picture rendering(const TexEntry& entry, const std::string& id);
  // The next colour-only variant number for k, or -1 when the stage holds
  // 2047 already.
  std::int32_t variantFor(std::uint64_t k);
};

// The models of the packs put in place of the stage's.
void replaceModels(PackBuild& build);

}  // namespace vesk::detail
