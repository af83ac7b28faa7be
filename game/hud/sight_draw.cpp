// The seats' sights over the frame: each seat's art kept in a texture and
// rebuilt when its settings change, drawn at the seat's aim point (subtle or
// hidden in cut-scenes as set), with the "CPU" label of CPU teammates; the
// sight textures for VR and the rectangle of a sprite sight for the tools.
#include <cmath>
#include <cstdio>

#include "game/hud/hud.h"
#include "game/hud/sight_art.h"
#include "game/mods/builtin_mods.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "render/gl.h"

namespace vesk::game {

namespace {

using port::A;

constexpr float kSeatPhase[4] = {0.0f, 0.5f, 0.25f, 0.75f};
// Drawn as text in place of the sight when buildSeatSight has no usable picture.
const std::vector<std::string> kTextSight = {"  |  ", "--+--", "  |  "};

// The records lie in two tables of two seats: seat 3 is the second record of kSeatsExtra.
std::uint32_t seatRecord(int seat) {
  return seat < 2 ? A::kSeats + A::kSeatBytes * std::uint32_t(seat)
                  : A::kSeatsExtra + A::kSeatBytes * std::uint32_t(seat - 2);
}

}  // namespace

// A seat aims only in mode 4, outside sub-modes 7 and 8, with the HUD not hidden and its own
// record in state 5 or 8.
bool Hud::seatAims(const Runtime& rt, int seat) const {
  const std::uint32_t sub = rt.mem.u32(A::kSubMode);
  if (rt.mem.u16(A::kMode) != 4 || sub == 7 || sub == 8 || hideHud) return false;
  const std::uint32_t state = rt.mem.u32(seatRecord(seat));
  return state == 5 || state == 8;
}

// With chars_on, characters 1 and 2 bring the first and second seats' colours to whichever seat
// plays them; any other character leaves the seat its own.
int Hud::colourSeatOf(const Runtime& rt, int seat) {
  if (rt.chars_on()) {
    const int character = rt.seatCharacters[std::size_t(seat)];
    if (character == 1) return 0;
    if (character == 2) return 1;
  }
  return seat;
}

// Makes sure the seat's texture matches its settings and tells whether there is one to draw. It is
// cheap to call each frame, because the work is skipped while the key stays the same.
bool Hud::buildSeatSight(int seat, bool pcModels, int height, int colourSeat) {
  const std::size_t s = std::size_t(seat);
  if (colourSeat < 0 || colourSeat > 3) colourSeat = seat;
  const SeatSight& sight = seatSights[s];
  const int style = drawnSightStyle(sight.style);
  // Sprite sights are built for 480 lines and scaled in drawSight, so a change of window height
  // does not rebuild them.
  if (style <= kSightPc) {
    if (!pcSpritesTried) layers->loadPcSprites(*this);
    height = 480;
  }
  const bool sprites = !pcSprites.pages.empty();
  // Everything the art depends on has to be in the key, or a change of it would leave the old
  // texture up. A ring of size 2, thickness 1 and colour 0 at height 1080 for colour seat 1, with
  // arcade models and no sprites, gives "4||2|1|0|1080|arc|c1|-".
  const std::string key = std::to_string(style) + "|" + sight.custom + "|" +
                          std::to_string(sight.size) + "|" + std::to_string(sight.thickness) + "|" +
                          std::to_string(sight.colour) + "|" + std::to_string(height) + "|" +
                          (pcModels ? "pc" : "arc") + "|c" + std::to_string(colourSeat) + "|" +
                          (sprites ? "s" + pcDir : "-");
  if (key == sightKey[s]) return sightReady[s];
  // Stored before the build so that a failure is remembered too: a broken set is reported once,
  // not every frame. A picture edited on disk is likewise not read again until the key changes.
  sightKey[s] = key;
  const std::vector<CustomSight> sets =
      style == kSightCustom ? findCustomSights(crosshairDirs) : std::vector<CustomSight>{};
  SightArt art;
  std::string error;
  const bool usable =
      seatSightArt(sight, pcModels, &pcSprites, sets, colourSeat, height, art, &error);
  // Only a report: art then holds the simple cross, which goes on to be uploaded like any other.
  if (style == kSightCustom && !usable) {
    if (!error.empty()) std::fprintf(stderr, "crosshair: %s\n", error.c_str());
    std::fprintf(stderr,
                 "crosshair: P%d's custom set \"%s\" not found or broken, drawing the simple "
                 "cross\n",
                 seat + 1, sight.custom.c_str());
  }
  // The upload reads width x height x 4 bytes, so a shorter buffer must not reach it.
  if (art.width < 1 || art.height < 1 ||
      art.pixels.size() < std::size_t(art.width) * std::size_t(art.height) * 4) {
    sightReady[s] = false;
    return false;
  }
  sightReady[s] = true;
  sightIsSprite[s] = style < kSightCross;
  sightW[s] = art.width;
  sightH[s] = art.height;
  sightDrawW[s] = art.drawWidth;
  sightDrawH[s] = art.drawHeight;
  sightHotX[s] = art.hotX;
  sightHotY[s] = art.hotY;
  if (!sightTex[s]) gl::GenTextures(1, &sightTex[s]);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, sightTex[s]);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::texTag("hud sight");
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, art.width, art.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 art.pixels.data());
  // Pixel art is drawn one to one and keeps hard edges; sprites and scaled pictures need
  // smoothing.
  const int filter = sightIsSprite[s] || art.smooth ? GL_LINEAR : GL_NEAREST;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Uses the texture and sizes buildSeatSight stored, so call it only after that returned true for
// the seat.
void Hud::drawSight(int seat, int winW, int winH, float x, float y) {
  const std::size_t s = std::size_t(seat);
  const float fw = static_cast<float>(winW), fh = static_cast<float>(winH);
  float w, h, left, top;
  if (sightIsSprite[s]) {
    // Sprite sizes are in pixels of a 480-line screen: 32 wide becomes 72 in a window 1080 high.
    // The sprite is centred on the aim.
    w = static_cast<float>(sightW[s]) * fh / 480;
    h = static_cast<float>(sightH[s]) * fh / 480;
    left = x - w / 2;
    top = y - h / 2;
  } else {
    w = static_cast<float>(sightDrawW[s]);
    h = static_cast<float>(sightDrawH[s]);
    // Rounded down to whole pixels, so that the unsmoothed art is not sampled between its texels
    // as the aim moves.
    left = std::floor(x) - static_cast<float>(sightHotX[s]);
    top = std::floor(y) - static_cast<float>(sightHotY[s]);
  }
  if (sightScale != 1) {
    // Shrinks about the middle of the rectangle, not about the hot point.
    const float cx = left + w / 2, cy = top + h / 2;
    w *= sightScale;
    h *= sightScale;
    left = cx - w / 2;
    top = cy - h / 2;
  }
  gl::Viewport(0, 0, winW, winH);
  gl::Disable(GL_DEPTH_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::UseProgram(program);
  // Window rows run down and clip space runs up, so the rectangle is given by its bottom edge: top
  // 180 and height 120 in a 480-line window give 1 - 2 * 300 / 480 = -0.25.
  gl::Uniform4f(locRect, 2 * left / fw - 1, 1 - 2 * (top + h) / fh, 2 * w / fw, 2 * h / fh);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, sightTex[s]);
  const bool tinted = seatRainbow[s] != 0;
  if (tinted) gl::Uniform4f(locTint, seatRgb[s][0], seatRgb[s][1], seatRgb[s][2], 1);
  if (sightFaint > 0) gl::Uniform1f(locFaint, sightFaint);
  drawQuad(vao);
  // Uniforms stay with the program, so the tint and the faintness go back to zero or the next
  // thing drawn with it would inherit them.
  if (tinted) gl::Uniform4f(locTint, 0, 0, 0, 0);
  if (sightFaint > 0) gl::Uniform1f(locFaint, 0);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
}

void Hud::drawSights(const Runtime& rt, int winW, int winH, const Aims& aims) {
  // In a cut-scene 0 hides the sights and 1 draws them faint and at 0.6 of their size; other
  // values change nothing.
  const bool cutscene = cutsceneCrosshairs <= 1 && cutsceneCrosshairs >= 0 && inCutscene(rt);
  sightFaint = cutscene && cutsceneCrosshairs == 1 ? 0.6f : 0;
  sightScale = cutscene && cutsceneCrosshairs == 1 ? 0.6f : 1;
  if (pauseSel >= 0) {
    seatInPlay.fill(false);
  } else {
    const RainbowBloodSettings& rainbow = rainbowBloodSettings();
    const bool rainbowSights = rainbow.enabled && (rainbow.hud & 1);
    const bool pcModels = pcHudArt(rt);
    for (int seat = 0; seat < rt.seat_count() && seat < 4; ++seat) {
      const std::size_t s = std::size_t(seat);
      seatInPlay[s] = false;
      if (!sightShown[s] || !seatAims(rt, seat)) continue;
      // Set before the tests below, so a seat whose sight is merely switched off still counts as
      // in play.
      seatInPlay[s] = true;
      if (!showCrosshairs || seatSights[s].style == kSightOff ||
          (cutscene && cutsceneCrosshairs == 0))
        continue;
      seatRainbow[s] = rainbowSights && rainbowColour(rt, kSeatPhase[s], seatRgb[s].data(), true);
      const int colourSeat = colourSeatOf(rt, seat);
      // The label and the text sight are made again only when the seat's colour changes.
      if (colourSeat != labelSeat[s]) {
        labelSeat[s] = colourSeat;
        for (Overlay* o : {&cpuLabel[s], &textSight[s]}) {
          std::copy(kPlayerRgb[colourSeat], kPlayerRgb[colourSeat] + 3, o->color);
          o->backAlpha = 0;
          o->width = 0;
        }
        cpuLabel[s].setText({"CPU"}, 1);
        textSight[s].setText(kTextSight, 2);
      }
      const float x = aims[s][0], y = aims[s][1];
      if (buildSeatSight(seat, pcModels, winH, colourSeat))
        drawSight(seat, winW, winH, x, y);
      else
        textSight[s].drawAt(winW, winH, x, y);
      // A thirtieth of the window height below the aim, 36 pixels at 1080. A seat whose sight is
      // hidden has left the loop before this, so its label is hidden too.
      if (seatCpuLabel[s])
        cpuLabel[s].drawAnchored(winW, winH, x, y + static_cast<float>(winH) / 30, 0.5f, 0.0f);
    }
  }
  // drawSight reads both members, so they are put back for draws outside this pass.
  sightFaint = 0;
  sightScale = 1;
}

// Lends out the same texture the window uses; the Hud keeps ownership. For sights that are not
// sprites, a height other than the window's changes the key and rebuilds the texture. The
// cut-scene setting plays no part here.
bool Hud::vrSight(const Runtime& rt, int seat, int height, unsigned& texture, float& aspect) {
  if (seat < 0 || seat >= rt.seat_count() || seat >= 4 || pauseSel >= 0 || !seatAims(rt, seat) ||
      !showCrosshairs || seatSights[std::size_t(seat)].style == kSightOff)
    return false;
  if (!buildSeatSight(seat, pcHudArt(rt), height, colourSeatOf(rt, seat))) return false;
  const std::size_t s = std::size_t(seat);
  texture = sightTex[s];
  aspect = sightIsSprite[s]
               ? static_cast<float>(sightW[s]) / static_cast<float>(std::max(sightH[s], 1))
               : static_cast<float>(sightDrawW[s]) / static_cast<float>(std::max(sightDrawH[s], 1));
  return true;
}

// Fills left, top, width and height by the same rule as the sprite branch of drawSight; the two
// have to stay in step.
void Hud::sightRect(int w, int h, int windowHeight, float x, float y, float out[4]) {
  out[2] = static_cast<float>(w) * static_cast<float>(windowHeight) / 480;
  out[3] = static_cast<float>(h) * static_cast<float>(windowHeight) / 480;
  out[0] = x - out[2] / 2;
  out[1] = y - out[3] / 2;
}

}  // namespace vesk::game
