// One creature or person drawn off screen over transparency, at any size,
// for the PC Mode portraits: a lent catalogue entry with another body type,
// framed on its head, drawn at twice the size and reduced 2 x 2.
#include <algorithm>
#include <cstdio>

#include "game/gallery/gallery.h"
#include "render/gl.h"

namespace vesk::game {
namespace {

constexpr float kPi = 3.1415927f;

bool hasArea(const StageData* data, int area) {
  if (!data) return false;
  for (const TextureSet& set : data->textureSets)
    if (static_cast<int>(set.tag) == area) return true;
  return false;
}

}  // namespace

bool Gallery::makePortrait(int type, int entry, const char* motionPrefixes, int w, int h, float yawDeg,
                           float pitchDeg, float zoomBy, float panX, float panY, std::vector<std::uint8_t>& rgba) {
  rgba.clear();
  if (entry < 0 || entry >= kGalleryEntryCount || !isOpen || w <= 0 || h <= 0) return false;
  const SavedView saved = saveView();
  current = entry;
  custom = galleryEntries()[entry];
  custom.type = type;
  if (motionPrefixes) custom.motions = motionPrefixes;
  if (source == Source::Arcade) {
    const int area = galleryLook(type).area;
    if (area > 0) {
      const int own = custom.chapter;
      const int order[5] = {own, 3, 2, 1, 0};
      for (int k = 0; k < 5; ++k) {
        const int chapter = order[k];
        if (k > 0 && chapter == own) continue;
        if (hasArea(stage(Source::Arcade, chapter), area)) {
          custom.chapter = chapter;
          break;
        }
      }
    }
  }
  useCustom = true;
  pick();
  yaw = yawDeg * kPi / 180 + kPi;
  pitch = pitchDeg * kPi / 180;
  zoomNow = zoomBy;
  panNow[0] = panX;
  panNow[1] = panY;
  light = 0;
  if (portraitFrame && !motions.empty()) {
    const int first = motions.front();
    const int frames = first >= 0 && first < static_cast<int>(animations.motions.size())
                           ? std::max(1, animations.motions[first].frames)
                           : 1;
    frame = portraitPoseFrame < 1 ? 1.0f : static_cast<float>(std::min(portraitPoseFrame, frames));
  }
  const int fw = 2 * w, fh = 2 * h;
  thumbPass = true;
  bool drawn = false;
  std::vector<std::uint8_t> pixels;
  // The renderer's off-screen target draws at the doubled size; the RGBA
  // pixels are read inside it, before it goes.
  Renderer::offscreenImage(fw, fh, [&] {
    drawn = true;
    draw(fw, fh, 0, 0, fw, fh, 0, nullptr);
    if (!message.empty()) return;
    pixels.resize(static_cast<std::size_t>(fw) * fh * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, fw, fh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  });
  if (!drawn) message = "no framebuffer";
  thumbPass = false;
  const bool ok = message.empty();
  if (!ok) std::fprintf(stderr, "gallery portrait of type %d: %s\n", type, message.c_str());
  if (ok) rgba = reduceKeyed(pixels, fw, fh, w, h);
  restoreView(saved);
  useCustom = false;
  return ok;
}

}  // namespace vesk::game
