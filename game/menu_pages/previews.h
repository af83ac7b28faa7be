// The settings rows' preview pictures: the key of a choice's picture for the
// current settings, the game still in the previews folder it is made from,
// and the finished picture (the still, with player 1's crosshair and the
// blood colour where the key asks for them). The stills are made in the
// background by a private run of the game; the session joins the pieces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/menu_hooks.h"

namespace vesk::game {

class LaunchConfig;

// The stills: by kind (the attract's base picture with the blood, the
// bridge with the models, the hit marks, the transparency) and by the
// models' source.
enum PreviewKind {
  kPreviewBase = 0,
  kPreviewBridge = 1,
  kPreviewMarks = 2,
  kPreviewTransparency = 3
};
enum PreviewSource { kPreviewArcade = 0, kPreviewPc = 1 };

// folder + "/base_arcade.png", "/bridge_pc.png", "/marks_arcade_1.png",
// "/transp_arcade_2.png" and the like; a source other than 1 is the arcade.
std::string previewBaseFile(const std::string& folder, int source, int kind, int variant);

// The key of a preview name ("models_1", "blood_3", "marks_0", "transp_2"):
// the picture and everything in the settings that changes its look; empty
// for a name or choice without a picture. pcUsable: the PC files passed
// their check (the PC models are in use when they did and `models` is 1).
std::string previewKey(const std::string& name, const LaunchConfig& settings, bool pcUsable);
// The still a key is made from; empty for a key without a '|'.
std::string previewKeyFile(const std::string& folder, const std::string& key);
// Makes the picture of a key into pixels (RGBA, rows top first), width and
// height; false, with them untouched, when its still is missing or cannot
// be read. A still is read once and again only when its file changes.
bool previewRender(const std::string& key, const std::string& folder, const LaunchConfig& settings,
                   const MenuHooks& hooks, std::vector<std::uint8_t>& pixels, int& width,
                   int& height);

}  // namespace vesk::game
