// The settings pages' preview pictures: a still of the running game cut to
// 480 x 270 (a reduced view or a close-up), the blood colour of a blood
// setting, and the preview with the blood splashed at its aim point and the
// chosen sight drawn there.
#pragma once

#include <cstdint>
#include <vector>

#include "game/hud/sight_art.h"

namespace vesk::game {

// RGBA, rows top first; empty with w = h = 0.
struct PreviewImg {
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
};

inline constexpr int kPreviewW = 480, kPreviewH = 270;

// From an RGB still of w x h; layout 1 is the full 960 x 540 still, any other
// the centre of a larger one. Empty when the still is too small.
PreviewImg previewCrop(const std::vector<std::uint8_t>& still, int w, int h, int layout);
PreviewImg previewCropFx(const std::vector<std::uint8_t>& still, int w, int h, int layout);
// 0xRRGGBB of a blood setting (5: the player's own colour).
std::uint32_t previewBloodRgb(int blood, int customRgb);
// The preview with the splash (bloodRgb not 0) and the sight at the aim.
PreviewImg previewCompose(const PreviewImg& image, std::uint32_t bloodRgb, const SightArt& sight,
                          int layout);

}  // namespace vesk::game
