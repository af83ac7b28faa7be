// The mod loader's texture packs: the active mod packs of the "textures"
// type, in the player's order, and what they make of each stage the
// renderer uploads (pictures in place of game textures, recolours,
// pictures for one polygon colour, replaced models and their depth modes).
// The pack pictures are decoded once and kept until the packs change.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "assets/texture_packs.h"
#include "game/mods/mod_pack.h"

namespace vesk {

class ModTexturePacks : public TexturePacks {
 public:
  // Takes the packs (first = highest priority) and forgets every picture.
  void setActive(std::vector<ModPack> packs);
  const std::vector<ModPack>& active() const { return active_; }
  bool empty() const override { return active_.empty(); }
  // The blood colour of the first pack that sets one, else -1.
  int bloodRgb() const override;
  // A pack picture, at most 2048 x 2048 (a larger one halved until it fits);
  // empty when the file cannot be read, which is said once per path.
  std::shared_ptr<const ReplImage> load(const std::string& path) const;
  // The stage's replacements; one summary line on the standard error stream
  // when a pack applies to the stage.
  StageReplacements build(const StageData& stage) const override;

 private:
  std::vector<ModPack> active_;
  mutable std::mutex lock_;
  mutable std::map<std::string, std::shared_ptr<const ReplImage>> cache_;
};

// The wildcard match of recolour rules over the whole text, case ignored:
// '?' any one character, '*' any run of characters.
bool packGlob(const std::string& pattern, const std::string& text);

// The packs of type "textures" made the renderer's texture packs (none
// active: the store without packs).
void useTexturePacks(const std::vector<ModPack>& packs);

}  // namespace vesk
