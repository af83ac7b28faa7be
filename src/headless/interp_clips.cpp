/*
 * Turns a range of game frames into an ffmpeg video whose picture times do not depend on the
 * length of a game frame. The switch is parsed once into a static clip, which carries the encoder,
 * the picture count and the last frame's snapshot from step to step. Each step draws the pictures
 * due before its game frame ends, reads them back and writes them to the encoder. The snapshot is
 * taken after the drawing, since pictures blend from the previous frame towards the current one.
 */
#include "src/headless/interp_clips.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/headless/clip_encoder.h"
#include "src/start/dev_switches.h"
#include "src/game_screen/hud_settings.h"
#include "src/loop/present.h"
#include "src/headless/render_run.h"

namespace vesk {
namespace {

constexpr double kGameFrame = 0.017384;  // seconds: the arcade's 17,384,000 ns

struct InterpClip {
  InterpClipConfig config;
  long long pictures = 0;
  std::unique_ptr<ClipEncoder> encoder;
  game::FrameSnapshot previous;
};

// Built on the first call, so a later change of the switch does not reach the clip.
InterpClip& clip() {
  static InterpClip c = [] {
    InterpClip made;
    made.config = interpClipOf(devSwitch("VESK_INTERP_CLIP"));
    return made;
  }();
  return c;
}

// One picture between the previous game frame (a = 0) and this one (1),
// without sights.
void drawPicture(RenderRun& rr, const game::Runtime& rt, const InterpClip& c, float a) {
  const auto world = [&] {
    if (rr.view) {
      // Without a valid snapshot, or with smoothing off, the frame is drawn as it stands, at a
      // blend of 1.
      const bool blend = c.config.smooth && c.previous.valid;
      rr.view->draw(rt, rr.width, rr.height, blend ? &c.previous : nullptr,
                    blend ? std::clamp(a, 0.0f, 1.0f) : 1.0f);
    } else if (rr.draw) {
      rr.draw(rt, rr.width, rr.height);  // a world drawn without interpolation
    }
  };
  drawGamePicture(rr, rt, world, false, true);
}

}  // namespace

InterpClipConfig interpClipOf(const char* value) {
  InterpClipConfig c;
  if (!value) return c;
  // Cut at every comma: an empty last field is a field too.
  const std::vector<std::string> fields = switchFields(value, 0);
  if (fields.size() < 4) return c;
  c.on = true;
  c.path = fields[0];
  c.first = std::strtoull(fields[1].c_str(), nullptr, 10);
  c.last = std::strtoull(fields[2].c_str(), nullptr, 10);
  c.rate = std::atoi(fields[3].c_str());
  // Text that is not a number reads as 0 and becomes 1 here, which also keeps the divisions by the
  // rate away from zero.
  if (c.rate < 2) c.rate = 1;
  c.smooth = !(fields.size() > 4 && fields[4] == "off");
  return c;
}

std::vector<std::string> interpClipArgs(const std::string& path, int width, int height, int rate) {
  return {"ffmpeg", "-y", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
          std::to_string(width) + "x" + std::to_string(height), "-r", std::to_string(rate), "-i", "-",
          "-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p", "-movflags",
          "+faststart", path};
}

void interpClipStep(RenderRun& rr, const game::Runtime& rt) {
  InterpClip& c = clip();
  if (!c.config.on) return;
  const std::uint64_t frame = rt.frameNumber;
  if (frame >= c.config.first && frame <= c.config.last) {
    if (!c.encoder) {
      auto encoder = std::make_unique<ClipEncoder>();
      std::string error;
      // A start that fails is tried again on the next frame of the range.
      if (encoder->start(interpClipArgs(c.config.path, rr.width, rr.height, c.config.rate), error))
        c.encoder = std::move(encoder);
    }
    const double d = static_cast<double>(frame - c.config.first);
    const double end = (d + 1) * kGameFrame;
    // At 120 Hz the first frame ends at 17.384 ms and takes the pictures at 0, 8.333 and 16.667
    // ms, with a at about 0, 0.48 and 0.96; the second frame takes two, at 25 and 33.333 ms.
    // Computing each time from the count keeps rounding errors from adding up.
    while (static_cast<double>(c.pictures) / c.config.rate < end) {
      const double t = static_cast<double>(c.pictures) / c.config.rate;
      drawPicture(rr, rt, c, static_cast<float>((t - d * kGameFrame) / kGameFrame));
      if (c.encoder && !c.encoder->broken()) {
        const std::vector<std::uint8_t> rgb = Renderer::readBack(rr.width, rr.height);
        c.encoder->write(rgb.data(), rgb.size());
      }
      // Counted even when nothing was written, because this count is the loop's clock and the loop
      // would not end without it.
      ++c.pictures;
    }
    if (frame == c.config.last && c.encoder) {
      const int status = c.encoder->close();
      c.encoder.reset();
      std::fprintf(rr.out, "interp clip: %s: frames %llu..%llu, %lld pictures at %d Hz, smooth %s (ffmpeg %d)\n",
                   c.config.path.c_str(), static_cast<unsigned long long>(c.config.first),
                   static_cast<unsigned long long>(c.config.last), c.pictures, c.config.rate,
                   c.config.smooth ? "on" : "off", status);
    }
  }
  // Taken outside the range too, so that the first frame of the range has a predecessor to blend
  // from.
  c.previous.take(rt);
}

}  // namespace vesk
