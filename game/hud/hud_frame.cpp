// The HUD frame: side bars, the white flash, letterbox bars, the 2D path,
// the chapter-clear card, the PC fade and the layers in their fixed order;
// and the frame's queries (cover, fades, ending sides, cut-scenes).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/hud/hud.h"
#include "game/hud/hud_layout.h"
#include "game/runtime/board2d.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "render/gl.h"
#include "util/black_level.h"

namespace vesk::game {

namespace {

using port::A;

// The 2D words the cover picture keeps equal to its first cell.
constexpr std::uint32_t kCoverCheck = 0x1004C3E;
// The ending's card word.
constexpr std::uint32_t kEndingCard = 0x100407A;
constexpr std::uint8_t kBlack[3] = {0, 0, 0};

// Presence alone counts, so a variable set to an empty value still switches its option on.
bool envSet(const char* name) { return std::getenv(name) != nullptr; }
bool noWhite() {
  // The static is filled on the first call, so changing the environment later has no effect on the
  // running program.
  static const bool set = envSet("VESK_NO_WHITE");
  return set;
}
bool envNoBars() {
  static const bool set = envSet("VESK_NO_BARS");
  return set;
}
bool credits43() {
  static const bool set = envSet("VESK_CREDITS_43");
  return set;
}

std::uint32_t subMode(const Runtime& rt) { return rt.mem.u32(A::kSubMode); }
bool fourThreeUp(const Runtime& rt) { return (rt.mem.u8(A::kModeFlags) & 0x20) != 0; }

// The cover test: its cell in plane 2 and the 2D words that agree with it.
std::uint32_t coverCell(const Runtime& rt) {
  const std::uint32_t cell = Hud::planeCell(rt, 2, 0);
  // Both accepted cells stay non-zero under the 0xAD mask used by the callers: 0x100A1 gives 0xA1
  // and 0x1008D gives 0x8D. Zero can therefore mean no cover.
  if (cell != 0x100A1 && cell != 0x1008D) return 0;
  if (!rt.mem.host(board2d::kLayers)) return 0;
  const std::uint16_t first = rt.mem.u16(hud::kCoverCell);
  if (first == 0 || first != rt.mem.u16(kCoverCheck) || first != rt.mem.u16(hud::kEndingCell))
    return 0;
  return cell;
}

// The flash level: the runtime's white fade, else the palette's white.
int flashLevel(const Runtime& rt) {
  const int level = rt.whiteFade;
  // Under PC models the palette's white is taken even when whiteFade holds a valid level.
  return level < 0 || rt.models_pc() ? rt.paletteWhite() : level;
}

std::string formatted(const char* format, auto... values) {
  char line[64];
  // Text past 63 characters is cut off rather than overrunning the buffer.
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

}  // namespace

// Samples alpha at the first and last column on three rows (60, 240 and 420 of a 480-row picture);
// one value under 128 fails it. The size test keeps the samples inside the buffer and turns away a
// picture of other dimensions left in it.
bool edgesOpaque(const std::vector<std::uint8_t>& pic, int pw, int ph) {
  if (pic.size() != std::size_t(pw) * std::size_t(ph) * 4) return false;
  for (const int y : {ph / 8, ph / 2, 7 * ph / 8})
    for (const int x : {0, pw - 1})
      if (pic[(std::size_t(y) * std::size_t(pw) + std::size_t(x)) * 4 + 3] < 128) return false;
  return true;
}

// The planes lie one after another in cellSprite. An index past the end of the whole array reads
// as 0, but one past its own plane would read the next plane.
std::uint32_t Hud::planeCell(const Runtime& rt, int plane, int index) {
  const std::size_t at = std::size_t(plane) * hud::kPlaneCells + std::size_t(index);
  return at < rt.cellSprite.size() ? rt.cellSprite[at] : 0;
}

bool Hud::wideCardShown(const Runtime& rt) {
  for (int i = 0; i < hud::kPlaneCells; ++i) {
    const std::uint32_t cell = planeCell(rt, 2, i);
    if (std::find(std::begin(hud::kWideCards), std::end(hud::kWideCards), cell) !=
        std::end(hud::kWideCards))
      return true;
  }
  return false;
}

// With mixed models, bit 0x20 of mixMask decides only during plain play; clear cards, 4:3 screens,
// submodes 8 to 10 and wide cards follow the global model choice. The chapter is read signed, so a
// negative one also passes the test.
bool Hud::pcLook(const Runtime& rt) {
  if (rt.mixedModels == 0) return rt.models_pc();
  // Work memory that is not there is no play.
  if (!rt.mem.host(A::kMode)) return rt.models_pc();
  const std::uint32_t sub = subMode(rt);
  const bool gameplay = rt.mem.u16(A::kMode) == 4 && !rt.clearState.active &&
                        rt.mem.s8(A::kChapter) <= 3 && !fourThreeUp(rt) && sub != 8 && sub != 9 &&
                        sub != 10 && !wideCardShown(rt);
  return gameplay ? (rt.mixMask & 0x20) != 0 : rt.models_pc();
}

// Unlike pcLook this makes no test for play, so it can be true on a card screen where pcLook is
// false.
bool Hud::pcHudArt(const Runtime& rt) {
  return rt.mixedModels != 0 ? (rt.mixMask & 0x20) != 0 : rt.models_pc();
}

int Hud::coverShown(const Runtime& rt) { return static_cast<int>(coverCell(rt) & 0xAD); }

ScreenFade Hud::screenFade(const Runtime& rt) {
  ScreenFade f;
  const int level = flashLevel(rt);
  // Level 0 is full white and higher levels are fainter: 16 gives 127/255 and 31 gives 7/255.
  // Outside 0 to 31 white keeps its default. drawFlash uses the same integer formula, so the two
  // agree.
  if (!noWhite() && level >= 0 && level <= 31)
    f.white = static_cast<float>(((32 - level) * 255) >> 5) / 255.0f;
  if (const std::uint32_t cell = coverCell(rt))
    f.coverSides = (cell & 0xAD) == 0x8D && !noWhite() ? 2 : 1;
  f.pcFade = rt.models_pc() ? rt.pcFadeLevel() : 1.0f;
  return f;
}

bool Hud::inCutscene(const Runtime& rt) {
  if (rt.mem.u16(A::kMode) != 4 || rt.clearState.active) return false;
  // The scene lasts until the target is 2 and the bars have also shrunk to nothing, so closing
  // bars still count.
  return rt.mem.u8(A::kLetterboxTarget) != 2 || rt.letterbox > 0;
}

// Returns 0 for no card, 2 for black on one side and 3 for both. The area 3 answer never looks at
// pic2D, so draw2D can ask for it before the picture is drawn; the other case needs pic2D to hold
// the finished pw by ph picture.
int Hud::endingCard(const Runtime& rt, int pw, int ph) const {
  if (rt.mem.u16(A::kMode) != 4 || subMode(rt) != 8 || rt.mem.u16(kEndingCard) == 0 ||
      rt.mem.u16(hud::kEndingCell) == 0)
    return 0;
  if (rt.mem.u8(A::kArea) == 3) return credits43() ? 3 : 2;
  return edgesOpaque(pic2D, pw, ph) ? 3 : 0;
}

std::vector<std::string> Hud::chapterCardLines(const Runtime& rt) {
  const auto& clear = rt.clearState;
  // Lower values of t show more, so -1 puts a held card straight at its complete state. Otherwise,
  // t = 380 shows the hostages label without its number, 360 adds the number, 300 adds the bonus
  // label and 240 its number.
  const int t = clear.held ? -1 : clear.resultsWord;
  std::vector<std::string> lines = {formatted("CHAPTER %d CLEAR", rt.mem.u8(A::kChapter) + 1), ""};
  for (std::uint32_t seat = 0; seat < 2; ++seat) {
    const std::uint32_t record = A::kSeats + A::kSeatBytes * seat;
    // Only seats whose record starts with 5 get a line, and a negative score prints as 0000000.
    if (rt.mem.u32(record) == 5)
      lines.push_back(
          formatted("%dP  %07d", static_cast<int>(seat) + 1, std::max(0, rt.mem.s32(record + 8))));
  }
  lines.emplace_back();
  // The numbers come in after their lines.
  if (t < 421)
    lines.push_back(t < 361 ? formatted("HOSTAGES RESCUED  %d", clear.rescued)
                            : "HOSTAGES RESCUED  ");
  if (t < 301)
    lines.push_back(t < 241 ? formatted("BONUS  +%d LIFE", clear.bonusLives) : "BONUS  ");
  return lines;
}

// Prepares the sides before anything else is drawn. The result is 2 only for a wide card, which
// tells endingSides to leave the sides alone; every other path returns 0.
int Hud::frameSides(const Runtime& rt, int w, int h) {
  const FrameWidths g = frameWidths(w, h, frameAspect);
  if (wideView && widen2D && pauseSel < 0 && g.wide()) {
    if (fourThreeUp(rt)) {
      clearSides(w, h, g.wideW, 0);
      return 0;
    }
    if (rt.clearState.active) {
      // The background layers widened by their own pattern, the sides past
      // the wide width black.
      const std::uint8_t* block = rt.mem.host(board2d::kLayers);
      // The order matters: the memory checks must pass before composeLayers runs, and tileExtend
      // works on the widePic it fills. If any step fails, the sides are cleared plainly.
      if (!rt.models_pc() && block && rt.mem.host(hud::kTilePages) &&
          composeLayers(rt, block, true, 12, widePic) &&
          tileExtend(widePic, 496, 384, w, h, g.wideW, true))
        blackSides(w, h, 0, 3, g.wideW);
      else
        clearSides(w, h, rt.pm_on() ? g.wideW : g.frame4x3, 0);
      return 0;
    }
    const std::uint16_t mode = rt.mem.u16(A::kMode);
    if ((mode == 4 || mode == 5) && wideCardShown(rt)) {
      clearSides(w, h, g.wideW, 0);
      return 2;
    }
  }
  if ((fourThreeUp(rt) && wideView) || rt.clearState.active) {
    clearSides(w, h, g.frame4x3, 0);
  } else if (const std::uint32_t cover = coverCell(rt)) {
    clearSides(w, h, g.frame4x3, (cover & 0xAD) == 0x8D && wideView && !noWhite() ? 1.0f : 0.0f);
  }
  return 0;
}

void Hud::drawFlash(const Runtime& rt, int w, int h, int fw) {
  const int level = flashLevel(rt);
  if (level < 0 || level > 31 || noFades) return;
  // 31 by 24 has the proportions of the 496 by 384 picture. A wide view adds columns to match its
  // shape: fw 1920 at height 1080 gives 43.
  const int cols = wideView ? std::max(31, static_cast<int>(fw * 24.0 / std::max(h, 1) + 0.5)) : 31;
  const auto alpha = static_cast<std::uint8_t>(((32 - level) * 255) >> 5);
  pic2D.resize(std::size_t(cols) * 24 * 4);
  for (std::size_t i = 0; i < pic2D.size(); i += 4) {
    pic2D[i] = pic2D[i + 1] = pic2D[i + 2] = 255;
    pic2D[i + 3] = alpha;
  }
  upload(pic2D, cols, 24, w, h, 0, false, 0, 0);
}

void Hud::drawBars(const Runtime& rt, int w, int h) {
  if (rt.letterbox <= 0) return;
  // The letterbox is counted in 384ths of the height and rounded to nearest: 40 at height 1080
  // gives 113 pixels. The cap at half the height keeps the bars from overlapping.
  const int bar = std::min(h / 2, (rt.letterbox * h + 192) / 384);
  fillRect(kBlack, w, h, 0, bar);
  fillRect(kBlack, w, h, h - bar, h);
  const std::uint16_t colour = rt.brightWord;
  if (!(colour & 0x7FFF) || rt.models_pc()) return;
  const int black = blackLevel();
  std::uint8_t rgb[3];
  for (int k = 0; k < 3; ++k) {
    // Each channel is five bits, lowest first, scaled to 0-255 and then stretched above the black
    // level. A channel of 16 becomes 131, and with a black level of 16 ends as 122. At a black
    // level of 255 the test fails first, so the division by zero is never reached.
    const int v = ((colour >> (5 * k)) & 31) * 255 / 31;
    rgb[k] = static_cast<std::uint8_t>(v > black ? (v - black) * 255 / (255 - black) : 0);
  }
  fillRect(rgb, w, h, 0, bar);
  fillRect(rgb, w, h, h - bar, h);
}

void Hud::endingSides(const Runtime& rt, int w, int h, int pw, int ph, int sidesMode) {
  if (sidesMode == 2 || !wideView) return;
  const int e = endingCard(rt, pw, ph);
  if (e == 0) return;
  // The mask passed on is 2 for a card value of 2, and 3 for a value of 3.
  blackSides(w, h, 0, (e & 1) | (e != 1 ? 2 : 0), 0);
}

void Hud::draw2D(const Runtime& rt, int w, int h, int sidesMode, int scale) {
  const bool pc = pcLook(rt);
  if (pc && !pcSprites.sprites.empty()) {
    if (underFrame == static_cast<std::int64_t>(rt.frameNumber)) return;
    if (endingCard(rt, 640, 480) == 2) {
      const int frame4x3 = frameWidths(w, h, frameAspect).frame4x3;
      // The point 256/496 across the centred 4:3 frame: a 1440-wide frame in a 1920 window gives
      // 743 + 240 = 983. The clamp keeps the scissor width from going negative.
      const int x =
          std::min(w, static_cast<int>(std::lround(frame4x3 * 256.0 / 496.0)) + (w - frame4x3) / 2);
      if (x < w) {
        gl::Viewport(0, 0, w, h);
        gl::Enable(GL_SCISSOR_TEST);
        gl::ClearColor(0, 0, 0, 1);
        gl::Scissor(x, 0, w - x, h);
        gl::Clear(GL_COLOR_BUFFER_BIT);
        gl::Disable(GL_SCISSOR_TEST);
      }
    }
    // Drawn after the clear, which would otherwise wipe the right part of the picture.
    layers->drawPc2D(*this, rt, w, h);
    endingSides(rt, w, h, 640, 480, sidesMode);
    return;
  }
  if (pc) {
    if (!hideHud) layers->drawPlaceholder(*this, rt, w, h, scale);
    return;
  }
  if (rt.mem.host(board2d::kLayers) && rt.mem.host(hud::kTilePages))
    drawArcadePass(rt, w, h, true, false);
  // Must follow the pass, since outside area 3 the card test samples the picture held in pic2D.
  endingSides(rt, w, h, 496, 384, sidesMode);
}

void Hud::drawChapterCard(const Runtime& rt, int w, int h, int scale) {
  if (!rt.clearState.active || !rt.models_pc() || pauseSel >= 0 || !pcSprites.sprites.empty() ||
      hideHud)
    return;
  chapterCard.setText(chapterCardLines(rt), scale);
  chapterCard.drawAt(w, h, static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.45f);
}

void Hud::draw(const Runtime& rt, int w, int h, const Aims& aims, bool showLines,
               const std::vector<std::string>& lines) {
  if (w <= 0 || h <= 0) return;
  const bool big = w >= 1280 && h >= 720;
  const int sidesMode = frameSides(rt, w, h);
  if (!noWhite()) drawFlash(rt, w, h, frameWidths(w, h, frameAspect).fw);
  if (!envNoBars() && !noBars) drawBars(rt, w, h);
  if ((rt.models_pc() || pcHudArt(rt)) && !pcSpritesTried)
    layers->loadPcSprites(*this);
  const int scale = big ? 3 : 2;

  SubPlan plan;
  if (pauseSel < 0) {
    plan = layers->subPlan(*this, rt);
    // subActive holds only while the 2D picture and HUD layers are drawn, and is cleared again
    // below so it never outlasts the frame.
    subActive = plan.hideArcadeLines;
    draw2D(rt, w, h, sidesMode, scale);
    if (!hideHud && rt.coop4_on()) layers->drawSeatHud(*this, rt, w, h);
    if (!hideHud && rt.mem.u8(A::kMostLives) > 5) layers->drawLivesCount(*this, rt, w, h);
    if (!hideHud && rt.vrDual) layers->drawVrLeftRounds(*this, rt, w, h);
    if (!hideHud) layers->drawModeHuds(*this, rt, w, h);
  } else {
    subActive = false;
  }
  drawChapterCard(rt, w, h, scale);
  pcSprites.useBrown = false;
  // The plan stays empty while paused, so no subtitles appear then. Coming before the PC fade,
  // they darken with the scene, while the pause box, text lines and sights stay above it.
  if (!plan.draws.empty()) layers->drawSubtitles(*this, plan.draws, w, h);
  subActive = false;
  if (rt.models_pc() && !noFades) pcFadeDraw(rt.pcFadeLevel(), w, h);
  if (pauseSel >= 0) layers->drawPause(*this, pauseSel, w, h);
  if (showLines) {
    linesOverlay.setText(lines, h >= 720 ? 2 : 1);
    linesOverlay.draw(w, h);
  }
  if (!hideSights) layers->drawSights(*this, rt, w, h, aims);
}

}  // namespace vesk::game
