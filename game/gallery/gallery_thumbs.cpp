// The gallery's entry thumbnails, drawn a few a frame with the gallery's own
// drawing and kept per data source, and the split page that spreads a
// 640 x 480 menu picture over a window of any shape in three columns.
#include <algorithm>
#include <cmath>

#include "game/gallery/gallery.h"
#include "render/gl.h"

namespace vesk::game {
namespace {

constexpr float kPi = 3.1415927f;
constexpr int kDrawW = 100, kDrawH = 140;
constexpr int kItems = 4, kCut = 5;

// Near-pure magenta marks background; the margins tolerate small rounding differences.
bool keyColour(const std::uint8_t* px) { return px[0] > 240 && px[1] < 16 && px[2] > 240; }

}  // namespace

// Halves the picture by averaging 2 x 2 blocks and turns it upright, since the source rows run
// from bottom to top. Key pixels are left out of the average, so no magenta bleeds into the edges,
// and their share becomes transparency.
std::vector<std::uint8_t> reduceKeyed(const std::vector<std::uint8_t>& pixels, int srcW, int srcH, int outW,
                                      int outH) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(outW) * outH * 4, 0);
  for (int y = 0; y < outH; ++y)
    for (int x = 0; x < outW; ++x) {
      int sum[3] = {0, 0, 0}, n = 0;
      // For a 140-row source, output row 0 reads rows 139 and 138, and row 69 reads rows 1 and 0.
      const int rows[2] = {srcH - 1 - 2 * y, srcH - 2 - 2 * y};
      for (int sy : rows)
        for (int sx : {2 * x, 2 * x + 1}) {
          // Positions outside the source are skipped and so count as background.
          if (sy < 0 || sx >= srcW) continue;
          const std::uint8_t* px = &pixels[(static_cast<std::size_t>(sy) * srcW + sx) * 4];
          if (keyColour(px)) continue;
          for (int c = 0; c < 3; ++c) sum[c] += px[c];
          ++n;
        }
      if (n == 0) continue;
      std::uint8_t* o = &out[(static_cast<std::size_t>(y) * outW + x) * 4];
      for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(sum[c] / n);
      // Alpha is the covered share of the block: three solid pixels out of four give 191.
      o[3] = static_cast<std::uint8_t>(255 * n / 4);
    }
  return out;
}

// Copies what makeThumbs() disturbs by choosing another entry and camera. The packing order of
// view and pans must match the unpacking in restoreView().
Gallery::SavedView Gallery::saveView() const {
  SavedView s;
  s.current = current;
  s.motion = motion;
  s.light = light;
  s.background = background;
  s.motions = motions;
  std::copy(boundsCentre, boundsCentre + 3, s.centre);
  std::copy(boundsHalf, boundsHalf + 2, s.half);
  s.frame = frame;
  const float view[6] = {yaw, pitch, zoomNow, yawTo, pitchTo, zoomTo};
  std::copy(view, view + 6, s.view);
  const float pans[4] = {panNow[0], panNow[1], panTo[0], panTo[1]};
  std::copy(pans, pans + 4, s.pans);
  s.boundsKnown = boundsKnown;
  s.message = message;
  return s;
}

void Gallery::restoreView(const SavedView& s) {
  current = s.current;
  motion = s.motion;
  light = s.light;
  background = s.background;
  motions = s.motions;
  std::copy(s.centre, s.centre + 3, boundsCentre);
  std::copy(s.half, s.half + 2, boundsHalf);
  frame = s.frame;
  yaw = s.view[0];
  pitch = s.view[1];
  zoomNow = s.view[2];
  yawTo = s.view[3];
  pitchTo = s.view[4];
  zoomTo = s.view[5];
  panNow[0] = s.pans[0];
  panNow[1] = s.pans[1];
  panTo[0] = s.pans[2];
  panTo[1] = s.pans[3];
  boundsKnown = s.boundsKnown;
  message = s.message;
}

// Draws at most budget missing thumbnails of one category per call, so the work is spread over
// frames. Entries already tried do not use up the budget. The window must be at least as large as
// the tile, because the picture is drawn into it and read back.
void Gallery::makeThumbs(int width, int height, int category, int budget) {
  if (!isOpen || width < kDrawW || height < kDrawH) return;
  const auto& entries = galleryEntries();
  for (int i = 0; i < kGalleryEntryCount && budget > 0; ++i) {
    if (entries[i].category != category || thumbs.count({source, i})) continue;
    const SavedView saved = saveView();

    current = i;
    pick();
    const GalleryEntry& e = entries[i];
    // Entry angles are in degrees: a yaw of 90 becomes pi / 2 + pi. A pitch of 0 means unset and
    // takes the default tilt.
    yaw = e.yaw * kPi / 180 + kPi;
    pitch = e.pitch != 0 ? e.pitch * kPi / 180 : -0.08f;
    zoomNow = e.category == kItems ? 0.92f : 0.5f;
    panNow[0] = 0;
    panNow[1] = e.category == kItems ? 0.0f : 0.32f;
    light = 0;
    thumbPass = true;
    // The rectangle counts y from the top, so height - kDrawH places it in the bottom left corner,
    // where ReadPixels has its origin.
    draw(width, height, 0, height - kDrawH, kDrawW, kDrawH, -1, nullptr);
    thumbPass = false;
    // The slot is created even if drawing left a message. The empty vector then marks the entry as
    // tried, which stops it being redrawn every frame.
    std::vector<std::uint8_t>& out = thumbs[{source, i}];
    if (message.empty()) {
      std::vector<std::uint8_t> pixels(kDrawW * kDrawH * 4);
      gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
      gl::ReadPixels(0, 0, kDrawW, kDrawH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      out = reduceKeyed(pixels, kDrawW, kDrawH, kThumbW, kThumbH);
      // Cut bodies show as silhouettes.
      if (e.category == kCut)
        for (std::size_t p = 0; p < out.size(); p += 4)
          if (out[p + 3] != 0) {
            // Only the colour is replaced; alpha stays, so the outline keeps its soft edge.
            out[p] = 18;
            out[p + 1] = 18;
            out[p + 2] = 30;
          }
    }
    restoreView(saved);
    --budget;
  }
}

// Null covers both a thumbnail not made yet and one whose drawing failed.
const std::vector<std::uint8_t>* Gallery::thumb(int entry) const {
  const auto found = thumbs.find({source, entry});
  return found != thumbs.end() && !found->second.empty() ? &found->second : nullptr;
}

void Gallery::splitRect(float width, float height, float& scale, float* columns, float& top) {
  scale = std::min(height / 480, width / 640);
  top = (height - 480 * scale) / 2;
  if (width / height <= 1.3343334f) {
    columns[0] = (width - 640 * scale) / 2;
    columns[1] = columns[0] + 200 * scale;
    columns[2] = columns[0] + 440 * scale;
  } else {
    columns[0] = 0;
    columns[1] = width / 2 - 120 * scale;
    columns[2] = width - 200 * scale;
  }
}

void Gallery::drawSplit(const std::vector<std::uint8_t>& picture, int width, int height) {
  if (!isOpen || picture.size() < 640u * 480u * 4u) return;
  // The texture name is created on first use and reused, while the pixels are uploaded on every
  // call.
  if (splitTexture == 0) gl::GenTextures(1, &splitTexture);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, splitTexture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 640, 480, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_DEPTH_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::UseProgram(backdropProgram);
  gl::Uniform1i(uMode, 2);
  gl::BindVertexArray(backdropVao);
  float s = 1, top = 0, x[3];
  splitRect(static_cast<float>(width), static_cast<float>(height), s, x, top);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float widths[3] = {200 * s, 240 * s, 200 * s};
  // Start and width of each column as fractions of 640: 200 / 640 is 0.3125, 240 / 640 is 0.375
  // and 440 / 640 is 0.6875.
  const float us[3][2] = {{0, 0.3125f}, {0.3125f, 0.375f}, {0.6875f, 0.3125f}};
  for (int c = 0; c < 3; ++c) {
    // Converts pixels from the top left into a lower left corner and size in clip space. At 1920 x
    // 1080 the middle column starts at x -0.28125, y -1 and is 2 high, the full window.
    gl::Uniform4f(uPos, 2 * x[c] / w - 1, 1 - (480 * s + top) * 2 / h, 2 * widths[c] / w, 960 * s / h);
    gl::Uniform4f(uUv, us[c][0], 0, us[c][1], 1);
    gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  // Blending and the depth test go back to the state that later 3D drawing expects.
  gl::BindVertexArray(0);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
}

}  // namespace vesk::game
