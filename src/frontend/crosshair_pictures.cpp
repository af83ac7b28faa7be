// The pictures the menus get from the session: each seat's crosshair (for
// the crosshair choices and the Firing Range page) with the text that
// changes whenever one of them would, the custom crosshair sets on disk and
// the user's crosshair folder, the PC sprites the sprite styles are drawn
// from, and the settings pictures of the remake look's preview panel, made
// from the stills in the previews folder.
#include <SDL3/SDL.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/hud/sight_art.h"
#include "game/hud/sight_catalogue.h"
#include "game/menu_pages/previews.h"
#include "game/settings/launch_config.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/menus/settings_pictures.h"

namespace vesk {
namespace {

// The styles drawn from the PC sprites: following the models, the arcade's
// sight and the PC edition's.
bool spriteStyle(int style) { return style >= game::kSightAuto && style <= game::kSightPc; }

// The menu backdrop stills tried for the previews' background: blood 0 to 4.
constexpr int kLastBackdropBlood = 4;

}  // namespace

std::string sightsKey(const game::LaunchConfig& settings, int rangeSeat) {
  std::string key = std::to_string(settings.models);
  key.append("|").append(std::to_string(rangeSeat));
  for (const game::SeatSight& sight : settings.sights) {
    key.append("|").append(std::to_string(sight.style)).append(sight.custom);
    key.append(",").append(std::to_string(sight.size));
    key.append(",").append(std::to_string(sight.thickness));
    key.append(",").append(std::to_string(sight.colour));
  }
  return key;
}

void FrontendWiring::bindPictures(MainLoop& l) {
  game::Frontend& f = *frontend;
  game::LaunchConfig& edited = l.w.setupSettings;
  const std::vector<std::string>& folders = l.s.crosshairFolders;
  const std::string& settingsFolder = l.s.settingsFolder;
  const std::string previews = previewsFolder(settingsFolder);

  // The seat's two low bits choose its settings: 4 to 7 are 0 to 3, -1 is 3.
  f.seatSightArt = [this, &edited, &folders](int seat, int size, game::SightArt& out) {
    const game::SeatSight& sight = edited.sights[static_cast<std::size_t>(seat & 3)];
    const assets::PcSprites* sprites =
        spriteStyle(sight.style) && hooks.pcSprites ? hooks.pcSprites() : nullptr;
    game::seatSightArt(sight, edited.models == 1, sprites, game::findCustomSights(folders), seat,
                       size, out, nullptr);
    return out.width > 0;
  };
  f.rangeText = [this, &edited] { return sightsKey(edited, rangeSeat); };
  hooks.customSights = [&folders] { return game::findCustomSights(folders); };
  // A folder that cannot be made is the sets' loss, not the menus': its
  // path is still given, and the reason said once a run.
  hooks.customSightFolder = [this, &settingsFolder] {
    const std::string folder = settingsFolder + "crosshairs";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec && !sightFolderFailed) {
      sightFolderFailed = true;
      SDL_Log("crosshairs: cannot create %s: %s", folder.c_str(), ec.message().c_str());
    }
    return folder;
  };
  // Loaded once a run, at the first call with a PC folder set; a failed load
  // is not tried again.
  hooks.pcSprites = [this, &edited]() -> const assets::PcSprites* {
    if (!sightSpritesTried && !edited.pc.empty()) {
      sightSpritesTried = true;
      std::string error;
      if (!sightSprites.load(edited.pc, error, 1, 0, ""))
        SDL_Log("crosshair preview: the PC sprites: %s", error.c_str());
    }
    return sightSprites.pages.empty() ? nullptr : &sightSprites;
  };

  // An empty key asks whether settings pictures can be made at all.
  hooks.previewSource = [this, &edited, previews](const std::string& name) {
    if (name.empty()) return std::string(pictures.cannotRender ? "" : "x");
    const std::string key = game::previewKey(name, edited, pcPassed && !edited.pc.empty());
    if (key.empty()) return std::string();
    std::error_code ec;
    const bool there = std::filesystem::exists(game::previewKeyFile(previews, key), ec);
    return there && !ec ? std::string("mem:").append(key) : std::string();
  };
  f.previewRender = [this, &edited, previews](const std::string& key,
                                              std::vector<std::uint8_t>& rgba, int& w, int& h) {
    return game::previewRender(key, previews, edited, hooks, rgba, w, h);
  };
  f.previewGenHook = [this] { return pictures.generation; };

  // The settings previews' background (the Firing Range page's): the
  // attract's base still of the models in use and the arcade's, then the
  // menu backdrop stills of blood 0 to 4, the models in use first.
  const bool pc = edited.models == 1;
  f.previewBgFiles = {
      game::previewBaseFile(previews, pc ? game::kPreviewPc : game::kPreviewArcade, game::kPreviewBase, 0),
      game::previewBaseFile(previews, game::kPreviewArcade, game::kPreviewBase, 0)};
  for (const char* source : {pc ? "pc" : "arcade", pc ? "arcade" : "pc"})
    for (int blood = 0; blood <= kLastBackdropBlood; ++blood)
      f.previewBgFiles.push_back(settingsFolder + "menu_backdrop_" + source + "_" + std::to_string(blood) +
                                 ".png");
}

}  // namespace vesk
