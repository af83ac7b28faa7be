/*
 * Draws a shot frame's world again under changed renderer settings and writes the results as
 * pictures and counts. Each variant goes through redraw, which replaces what the run's framebuffer
 * holds, and the settings are put back afterwards so that the next frame draws as usual. The
 * comparisons themselves work on RGB buffers in memory and need no GL. shotDiagnostics and
 * depthModePictures are the entry points, and both do nothing without a view, which redraw depends
 * on.
 */
#include "src/headless/shot_diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "render/gl.h"
#include "render/png.h"
#include "render/renderer.h"
#include "src/start/dev_switches.h"
#include "src/headless/render_run.h"

namespace vesk {
namespace {

// Differences in one colour channel, out of 255, that a pixel must exceed to count as changed.
constexpr int kJitterThreshold = 40, kZFightThreshold = 24;

// Byte index of a pixel in rows of three bytes per pixel without padding: x 2, y 1 at width 10
// gives (10 + 2) * 3 = 36.
std::size_t at(int x, int y, int width) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
}

// The largest channel difference decides, not the sum: with t = 40, differences of 30, 30, 30 do
// not count, but 41, 0, 0 do.
bool differs(const Rgb& a, const Rgb& b, std::size_t i, int t) {
  return std::max({std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]), std::abs(a[i + 2] - b[i + 2])}) > t;
}

// True only when every pixel of the square differs, so a thin line of changes along a shifted edge
// is passed over. There is no bounds check: the caller keeps x and y at least radius pixels from
// the border.
bool blockDiffers(const Rgb& a, const Rgb& b, int x, int y, int radius, int width, int t) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (!differs(a, b, at(x + dx, y + dy, width), t)) return false;
  return true;
}

void paint(Rgb& picture, std::size_t i, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  picture[i] = r;
  picture[i + 1] = g;
  picture[i + 2] = b;
}

bool sized(const Rgb& p, int width, int height) {
  return p.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}

int eventOf(const game::Runtime& rt) { return static_cast<std::int8_t>(rt.mem.u8(port::A::kArea)); }

// The world alone into the run's framebuffer, read back: no HUD, sights,
// CRT filter or gamma.
Rgb redraw(RenderRun& rr, const game::Runtime& rt) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, rr.framebuffer);
  gl::Viewport(0, 0, rr.width, rr.height);
  // Must come before the view's draw, as it decides whether the view clears the colour buffer or
  // keeps the HUD's layers.
  drawUnderWorld(rr, rt, true);
  rr.view->draw(rt, rr.width, rr.height, nullptr, 1);
  return Renderer::readBack(rr.width, rr.height);
}

std::string pathOf(const RenderRun& rr, const char* prefix, std::uint64_t frame, const char* ending) {
  return rr.shotFolder + prefix + std::to_string(frame) + ending;
}

void depthModes(RenderRun& rr, const game::Runtime& rt) {
  // The depth mode is not part of rr, so the one in force is remembered here and set again after
  // both pictures.
  const bool sorted = drawDepth();
  setDrawDepth(0);
  writePng(pathOf(rr, "/render_f", rt.frameNumber, "_buffer.png"), rr.width, rr.height, redraw(rr, rt));
  setDrawDepth(1);
  writePng(pathOf(rr, "/render_f", rt.frameNumber, "_sort.png"), rr.width, rr.height, redraw(rr, rt));
  setDrawDepth(sorted ? 1 : 0);
}

void idPicture(RenderRun& rr, const game::Runtime& rt) {
  Renderer& r = rr.view->renderer;
  r.debugIds = true;
  // Emptied first so that the list holds this redraw's names alone; a name's index is the id
  // printed with it.
  r.idNames.clear();
  const Rgb ids = redraw(rr, rt);
  r.debugIds = false;
  writePng(pathOf(rr, "/ids_f", rt.frameNumber, ".png"), rr.width, rr.height, ids);
  for (std::size_t i = 0; i < r.idNames.size(); ++i)
    std::fprintf(rr.out, "render: id %zu %s\n", i, r.idNames[i].c_str());
}

void jitterTest(RenderRun& rr, const game::Runtime& rt, float j, bool ids) {
  Renderer& r = rr.view->renderer;
  const auto drawn = [&](float offset, bool idSwitch) {
    std::fill(std::begin(r.eyeOffset), std::end(r.eyeOffset), offset);
    r.debugIds = idSwitch;
    Rgb picture = redraw(rr, rt);
    // Back to zero at once, or the following redraws and frames would stay shifted.
    std::fill(std::begin(r.eyeOffset), std::end(r.eyeOffset), 0.0f);
    r.debugIds = false;
    return picture;
  };
  const Rgb a = drawn(0, ids);
  const Rgb b = drawn(j, ids);
  // Id pictures are only compared; the marks then go onto an ordinary picture, which takes one
  // more redraw.
  Rgb c = ids ? drawn(0, false) : a;
  // Ids need threshold 0, because neighbouring ids such as 5 and 6 differ by just 1 in a channel.
  const std::size_t count = markJitter(a, b, c, rr.width, rr.height, ids ? 0 : kJitterThreshold);
  writePng(pathOf(rr, "/jitter_f", rt.frameNumber, ".png"), rr.width, rr.height, c);
  std::fprintf(rr.out, "render: jitter frame %llu: %zu pixels\n", static_cast<unsigned long long>(rt.frameNumber),
               count);
}

void zfightTest(RenderRun& rr, const game::Runtime& rt) {
  Renderer& r = rr.view->renderer;
  const auto drawn = [&](int mode, bool idSwitch) {
    r.debugTie = mode;
    r.debugIds = idSwitch;
    r.idNames.clear();
    Rgb picture = redraw(rr, rt);
    r.debugTie = 0;
    r.debugIds = false;
    return picture;
  };
  // The second draw with the same setting shows how much the picture changes by itself, a measure
  // for how far the comparison with the third can be relied on.
  const Rgb a = drawn(1, false), again = drawn(1, false), other = drawn(-1, false);
  Rgb marked = a;
  const ZFight z = markZFight(a, again, other, marked, rr.width, rr.height);
  writePng(pathOf(rr, "/zfight_f", rt.frameNumber, ".png"), rr.width, rr.height, marked);
  writePng(pathOf(rr, "/zfight_other_f", rt.frameNumber, ".png"), rr.width, rr.height, other);
  std::fprintf(rr.out, "render: zfight frame %llu (event %d): %zu pixels (redraw unchanged: %zu differ)\n",
               static_cast<unsigned long long>(rt.frameNumber), eventOf(rt), z.fighting, z.redrawDiffers);
  // The two id redraws below are spent only when there are marked pixels to name.
  if (z.fighting == 0) return;
  const Rgb one = drawn(1, true);
  const Rgb two = drawn(-1, true);
  // Each draw empties the name list, so this is the list of the last one, and the ids of both
  // pictures are looked up in it.
  const std::vector<std::string> names = r.idNames;
  const auto name = [&](int id) {
    return id >= 0 && static_cast<std::size_t>(id) < names.size() ? names[static_cast<std::size_t>(id)].c_str() : "?";
  };
  for (const auto& [pair, pixels] : zfightPairs(marked, one, two))
    std::fprintf(rr.out, "render: zfight   %d px: [%d] %s  |  [%d] %s\n", pixels, pair.first, name(pair.first),
                 pair.second, name(pair.second));
}

}  // namespace

// Marks the centre of each 5x5 block that differs throughout. The 2-pixel border is never tested,
// so a 5x5 picture has one candidate, at (2, 2), and a smaller or too short one gives 0. The marks
// go into a separate buffer, so they cannot influence the blocks tested later.
std::size_t markJitter(const Rgb& a, const Rgb& b, Rgb& marked, int width, int height, int t) {
  if (width < 5 || height < 5 || !sized(a, width, height) || !sized(b, width, height) ||
      !sized(marked, width, height))
    return 0;
  std::size_t count = 0;
  for (int y = 2; y <= height - 3; ++y)
    for (int x = 2; x <= width - 3; ++x)
      if (blockDiffers(a, b, x, y, 2, width, t)) {
        ++count;
        paint(marked, at(x, y, width), 255, 0, 255);
      }
  return count;
}

ZFight markZFight(const Rgb& a, const Rgb& again, const Rgb& other, Rgb& marked, int width, int height) {
  ZFight z;
  if (width < 3 || height < 3 || !sized(a, width, height) || !sized(again, width, height) ||
      !sized(other, width, height) || !sized(marked, width, height))
    return z;
  for (int y = 1; y <= height - 2; ++y)
    for (int x = 1; x <= width - 2; ++x) {
      if (blockDiffers(a, other, x, y, 1, width, kZFightThreshold)) {
        ++z.fighting;
        paint(marked, at(x, y, width), 255, 0, 0);
      }
      // Counted pixel by pixel, while the fighting count needs a whole 3x3 block, so the redraw
      // figure is the stricter of the two.
      if (differs(a, again, at(x, y, width), kZFightThreshold)) ++z.redrawDiffers;
    }
  return z;
}

std::map<std::pair<int, int>, int> zfightPairs(const Rgb& marked, const Rgb& idsOne, const Rgb& idsOther) {
  std::map<std::pair<int, int>, int> pairs;
  // Cut to the shortest picture and to whole pixels: 100 bytes become 99.
  const std::size_t n = std::min({marked.size(), idsOne.size(), idsOther.size()}) / 3 * 3;
  for (std::size_t i = 0; i < n; i += 3) {
    if (marked[i] != 255 || marked[i + 1] != 0 || marked[i + 2] != 0) continue;
    // The id's low byte is in red and its high byte in green, so red 4 and green 1 read as 260.
    const int a = idsOne[i] + 256 * idsOne[i + 1], b = idsOther[i] + 256 * idsOther[i + 1];
    // The smaller id goes first, so 3 over 7 and 7 over 3 add to the same pair.
    ++pairs[{std::min(a, b), std::max(a, b)}];
  }
  return pairs;
}

void depthModePictures(RenderRun& rr, const game::Runtime& rt) {
  if (!rr.view) return;
  const char* modes = devSwitch("VESK_SHOT_MODES");
  // Unset, empty or starting with 0 means off.
  if (modes && modes[0] != '\0' && modes[0] != '0') depthModes(rr, rt);
}

void shotDiagnostics(RenderRun& rr, const game::Runtime& rt) {
  if (!rr.view) return;
  if (devSwitchOn("VESK_IDSHOT")) idPicture(rr, rt);
  // Any text that is not empty runs the test, even 0, which compares two draws with the same
  // offset.
  if (const char* jitter = devSwitch("VESK_JITTER"); jitter && jitter[0] != '\0')
    jitterTest(rr, rt, static_cast<float>(std::atof(jitter)), devSwitchOn("VESK_JITTER_IDS"));
  if (devSwitchOn("VESK_ZFIGHT")) zfightTest(rr, rt);
}

}  // namespace vesk
