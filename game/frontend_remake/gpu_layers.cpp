// The remake look's layered frames: each dynamic part drawn into a layer of
// its own (or taken from the cache of layers by content key), and at the end
// of every layered frame the record the HUD composes on the GPU, with the
// splatter picture made by a background job, the hand sprite and the two
// animated panels of the Gallery and Scenes pages.
#include "game/frontend_remake/gpu_layers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace vesk::game {
namespace {

// Redirects the front end's drawing into separate pixel buffers and gathers them in one record for
// the HUD. Static layers come from a cache that lasts for one generation, the splatter arrives
// from a worker thread when it is ready, and the sliding panels are redrawn only when their
// content or the canvas size changes. The record holds pointers into the shared layer state rather
// than copies, so that state must outlive its use. Version counters beside the pointers tell when
// the splatter or panel pixels have changed.
constexpr int kHandSprite = 249;  // the first of the hand's click frames
constexpr double kSlideMs = 260;

// The canvas pixels a rectangle in logical units covers, clipped to the
// canvas: x0, y0 from the truncated corner, x1, y1 one past the truncated
// far edge.
void pixelRect(float x, float y, float w, float h, float scale, int W, int H, int r[4]) {
  // At scale 1.5, x = 10 and w = 21 give 15 and 46 + 1 = 47, so a partly covered last pixel is
  // included. A rectangle off the canvas comes out with its end at or before its start, which
  // callers must test.
  r[0] = std::max(static_cast<int>(x * scale), 0);
  r[1] = std::max(static_cast<int>(y * scale), 0);
  r[2] = std::min(W, static_cast<int>((x + w) * scale) + 1);
  r[3] = std::min(H, static_cast<int>((y + h) * scale) + 1);
}

}  // namespace

// Makes the state on first use; the methods here reach it through this call, so none of them tests
// the pointer.
Frontend::GpuLayers& Frontend::layerState() {
  if (!gpu) gpu = std::make_unique<GpuLayers>();
  return *gpu;
}

const Frontend::RemakeLayers& Frontend::remakeLayers() { return *layers; }

// Adds one part to the frame. A key found in the cache appends the stored part without calling
// `draw` and without looking at the rectangle, so the key must cover everything that affects the
// picture, its position included. An empty key means draw every time and never store.
void Frontend::layerInto(const std::string& key, float x, float y, float w, float h,
                         const std::function<void()>& draw) {
  GpuLayers& g = layerState();
  if (!key.empty())
    if (const auto found = g.layerCache.find(key); found != g.layerCache.end()) {
      g.frameParts.push_back(found->second);
      return;
    }
  int r[4];
  pixelRect(x, y, w, h, scale, frameW, frameH, r);
  if (r[0] >= r[2] || r[3] - r[1] < 1) return;
  GpuLayers::Part part;
  part.x = r[0];
  part.y = r[1];
  part.w = r[2] - r[0];
  part.h = r[3] - r[1];
  // Starts fully transparent, four bytes a pixel, so that whatever `draw` leaves untouched shows
  // the layers below.
  part.pixels.assign(std::size_t(part.w) * std::size_t(part.h) * 4, 0);
  target = &part.pixels;
  // With the origin set to the part's corner, drawing code can keep using canvas positions.
  targetOrigin[0] = part.x;
  targetOrigin[1] = part.y;
  targetSize[0] = part.w;
  targetSize[1] = part.h;
  draw();
  // Returns to the main canvas, not to the previous target, so `draw` must not start another
  // layer: the rest of its own drawing would land on the main canvas.
  target = mainTarget;
  targetOrigin[0] = targetOrigin[1] = 0;
  targetSize[0] = frameW;
  targetSize[1] = frameH;
  // A layer that would pass the limit is still shown, but is drawn anew each frame. The cache
  // takes a copy because the frame's own part is moved away just below.
  if (!key.empty() && g.layerCacheBytes + part.pixels.size() <= GpuLayers::kCacheBytes) {
    g.layerCacheBytes += part.pixels.size();
    g.layerCache.insert_or_assign(key, part);
  }
  g.frameParts.push_back(std::move(part));
}

// A settings page keeps its layers across builds that change nothing but
// the build count; any other page's new build starts an empty cache.
void Frontend::layerGeneration() {
  GpuLayers& g = layerState();
  const std::string& generation = pageName.rfind("set|", 0) == 0 ? pageKey : baseKey;
  if (generation == g.layerCacheGen) return;
  g.layerCacheGen = generation;
  g.layerCache.clear();
  // The count must fall with the map, or the emptied cache would still seem full.
  g.layerCacheBytes = 0;
}

// Collects a finished job, then starts the next if the wanted key differs from the finished one.
// One job runs at a time: a key that changes meanwhile waits, and the older picture stays in use
// until its successor is done.
void Frontend::splatterTick(const std::string& key, int w, int h,
                            std::function<std::vector<std::uint8_t>()> make) {
  GpuLayers& g = layerState();
  // A wait of zero only asks for the state, so the frame is not held up. Taking the result leaves
  // the future invalid, which lets a new job start in this same call.
  if (g.splatterJob.valid() &&
      g.splatterJob.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    g.splatterPixels = g.splatterJob.get();
    g.splatterSize[0] = g.splatterJobSize[0];
    g.splatterSize[1] = g.splatterJobSize[1];
    g.splatterDoneKey = g.splatterJobKey;
    ++g.splatterVersion;
  }
  if (key == g.splatterDoneKey || g.splatterJob.valid() || !make) return;
  g.splatterJobKey = key;
  g.splatterJobSize[0] = w;
  g.splatterJobSize[1] = h;
  try {
    g.splatterJob = std::async(std::launch::async, std::move(make));
  } catch (const std::system_error&) {
    // No thread to be had this frame: the next frame tries again.
    g.splatterJobKey.clear();
  }
}

void Frontend::splatterInto(RemakeLayers& out, int width, int w, int h) {
  GpuLayers& g = layerState();
  std::string key = std::to_string(width);
  for (const unsigned part : {unsigned(h), splatterSeed, accentColour}) key.append(",").append(std::to_string(part));
  const float s = scale;
  const unsigned seed = splatterSeed, colour = accentColour;
  // The job works on copies of these values and not on `this`, as the front end goes on changing
  // them while the other thread runs.
  splatterTick(key, w, h, [width, s, seed, colour] { return splatterLayer(width, s, seed, colour); });
  out.splatter = g.splatterPixels.empty() ? nullptr : &g.splatterPixels;
  out.splatterW = g.splatterSize[0];
  out.splatterH = g.splatterSize[1];
  out.splatterVersion = g.splatterVersion;
}

// Fills the record for this frame. The record is reused, so optional fields such as the hand and
// the animated parts are reset before the conditions that may set them.
void Frontend::publishLayers() {
  GpuLayers& g = layerState();
  RemakeLayers& out = *layers;
  out.tintOn = rainbowOn ? 1 : 0;
  // Splits the packed colour: 0xFF8000 becomes 255, 128 and 0.
  out.tint[0] = static_cast<float>((frameTint >> 16) & 0xFF);
  out.tint[1] = static_cast<float>((frameTint >> 8) & 0xFF);
  out.tint[2] = static_cast<float>(frameTint & 0xFF);
  out.base = &basePixels;
  out.baseW = frameW;
  out.baseH = frameH;
  out.baseVersion = baseVersion;
  std::copy(std::begin(baseDirty), std::end(baseDirty), out.baseDirty);
  out.parts = &g.frameParts;
  out.partsVersion = partsVersion;
  out.logicalWidth = logicalWidth;
  out.idleFade = fadeEased;

  // Must come before the model view's branch, which takes the splatter out again; the job is still
  // polled there.
  splatterInto(out, logicalWidth, frameW, frameH);

  out.noBackdrop = 0;
  out.animParts = nullptr;
  if (pageLook >= 2 && (pageId == kGallery || pageId == kScenes)) {
    out.noBackdrop = pageId == kGallery && galleryView ? 1 : 0;
    if (galleryView) {
      // The model view: the dark fill behind the panels, no splatter.
      out.splatter = nullptr;
      out.backdropTexture = 0;
      out.backdropPixels = nullptr;
      out.fromPicture = 0;
      out.backdropAlpha = 1;
      std::fill(std::begin(out.backdropMul), std::end(out.backdropMul), 1.0f);
      std::fill(std::begin(out.backdropAdd), std::end(out.backdropAdd), 0.0f);
      // Has to run before the version is read, since it may raise it.
      reAnimate();
      out.animParts = &g.animParts;
      out.animVersion = g.animVersion;
    }
  }

  out.hand = nullptr;
  if (pointerMode && !handHidden && !rangeHoldsPointer) {
    const int sprite = kHandSprite + clickFrame;
    // The pixels are fetched only when the frame changes; click frame 2, for example, is sprite
    // 251.
    if (sprite != g.handPixelsSprite) {
      g.handPixels = menuSprites.image(sprite);
      g.handPixelsSprite = sprite;
    }
    const int w = menuSprites.width(sprite), h = menuSprites.height(sprite);
    // The hand is published only when the buffer really holds the size given.
    if (w > 0 && h > 0 && g.handPixels.size() >= std::size_t(w) * std::size_t(h) * 4) {
      out.hand = &g.handPixels;
      out.handW = w;
      out.handH = h;
      out.handSprite = sprite;
      out.handPos[0] = static_cast<float>(pointerX);
      out.handPos[1] = static_cast<float>(pointerY);
      out.handAlpha = handAlpha;
    }
  }
}

// Redraws panels whose content has changed and moves the slides on. The version rises only when
// pixel buffers change; alpha and shift change from frame to frame without it.
void Frontend::reAnimate() {
  GpuLayers& g = layerState();
  const double now =
      static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count()) /
      1e6;
  if (g.animParts.size() != 4) g.animParts.assign(4, GpuLayers::Part{});
  std::string size = "|";
  size.append(std::to_string(frameW)).append("x").append(std::to_string(frameH));
  for (const int slot : {1, 0}) {
    GpuLayers::AnimPanel& p = g.animPanels[std::size_t(slot)];
    GpuLayers::Part& old = g.animParts[slot == 1 ? 0 : 2];
    GpuLayers::Part& current = g.animParts[slot == 1 ? 1 : 3];
    std::string key;
    // The canvas size is part of the key, so a resize redraws the same content. Empty content
    // keeps an empty key, which clears the panel.
    if (!p.contentKey.empty()) key = p.contentKey + size;
    if (key != p.renderedKey) {
      GpuLayers::Part fresh;
      if (!key.empty() && p.draw) {
        int r[4];
        pixelRect(float(p.rect[0]), float(p.rect[1]), float(p.rect[2]), float(p.rect[3]), scale, frameW,
                  frameH, r);
        if (r[2] > r[0] && r[3] > r[1]) {
          fresh.x = r[0];
          fresh.y = r[1];
          fresh.w = r[2] - r[0];
          fresh.h = r[3] - r[1];
          fresh.pixels.assign(std::size_t(fresh.w) * std::size_t(fresh.h) * 4, 0);
          // The former target is saved and put back, whatever it was.
          std::vector<std::uint8_t>* const was = target;
          const int origin[2] = {targetOrigin[0], targetOrigin[1]}, sized[2] = {targetSize[0], targetSize[1]};
          target = &fresh.pixels;
          targetOrigin[0] = fresh.x;
          targetOrigin[1] = fresh.y;
          targetSize[0] = fresh.w;
          targetSize[1] = fresh.h;
          p.draw();
          target = was;
          std::copy(origin, origin + 2, targetOrigin);
          std::copy(sized, sized + 2, targetSize);
        }
      }
      // Only a new id starts a slide; new content under the same id replaces the picture in place.
      // The id is looked at only when the key has changed too.
      if (p.wantedId != p.shownId) {
        if (current.w > 0 && !p.shownId.empty() && !key.empty()) {
          old = std::move(current);
          p.sliding = true;
        } else {
          old = GpuLayers::Part{};
          p.sliding = false;
        }
        // A panel with nothing shown before gets a start far in the past, so its slide is already
        // over and it stands in place at once.
        p.slideStart = p.shownId.empty() ? now - 1e6 : now;
      }
      current = std::move(fresh);
      p.shownId = p.wantedId;
      p.renderedKey = key;
      ++g.animVersion;
    }
    const double t = std::clamp((now - p.slideStart) / kSlideMs, 0.0, 1.0);
    // Eases in and out. After 65 of 260 ms t is 0.25 and v 0.15625; at scale 2 and direction 1 the
    // new picture is then 23.625 pixels from its place and the old one has moved by -3.125.
    const double v = (3 - 2 * t) * t * t;
    current.alpha = static_cast<float>(v);
    current.shift = static_cast<float>((1 - v) * p.slideDir * 14 * scale);
    if (p.sliding) {
      old.alpha = static_cast<float>(1 - v);
      old.shift = static_cast<float>(scale * p.slideDir * v * -10);
      if (t >= 1) {
        p.sliding = false;
        old = GpuLayers::Part{};
        ++g.animVersion;
      }
    } else {
      old.alpha = 0;
    }
  }
}

}  // namespace vesk::game
