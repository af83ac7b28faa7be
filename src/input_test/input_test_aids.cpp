#include "src/input_test/input_test_aids.h"

#include <array>
#include <cstdio>
#include <functional>

#include "game/input/light_gun_settings.h"
#include "game/session/gun_area.h"
#include "game/settings/launch_config.h"
#include "render/gl.h"
#include "render/renderer.h"

namespace vesk {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kOutside = 0xDEAD;
// Gun kinds, their input kind, and the flash and border words.
constexpr int kIrGun = 0, kSinden = 1, kCrtGun = 2, kGunInput = 3;
constexpr int kAuto = 0, kOff = 1, kOn = 2, kThick = 4;

// What a framebuffer of its own shows after `draw` over opaque black: RGB,
// rows top first. The game's drawing sets its own viewport each frame.
std::vector<std::uint8_t> aidPicture(int width, int height, const std::function<void()>& draw) {
  return Renderer::offscreenImage(width, height, [&] {
    gl::Viewport(0, 0, width, height);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    draw();
  });
}

}  // namespace

std::uint32_t aidPixel(const std::vector<std::uint8_t>& rgb, int width, int height, int x, int y) {
  if (x < 0 || y < 0 || x >= width || y >= height) return kOutside;
  const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
  if (at + 2 >= rgb.size()) return kOutside;
  return std::uint32_t(rgb[at]) << 16 | std::uint32_t(rgb[at + 1]) << 8 | rgb[at + 2];
}

game::LaunchConfig sindenAuto(const game::LaunchConfig& live) {
  game::LaunchConfig sinden = live;
  sinden.guntype = kSinden;
  sinden.gunflash = kAuto;
  sinden.gunborder = kAuto;
  sinden.p1input = kGunInput;
  return sinden;
}

int sindenAutoBorder(const game::LaunchConfig& live, int height) { return game::gunBorderPx(sindenAuto(live), height); }

std::vector<AidCheck> aidPictureChecks(const game::LaunchConfig& live, int width, int height) {
  std::vector<AidCheck> checks;
  const auto at = [&](const std::vector<std::uint8_t>& rgb, int x, int y) {
    return aidPixel(rgb, width, height, x, y);
  };

  const std::vector<std::uint8_t> flash = aidPicture(width, height, [&] { game::drawGunAids(live, width, height, true); });
  bool white = true;
  for (const auto& [x, y] : std::array<std::array<int, 2>, 4>{
           {{0, 0}, {width - 1, height - 1}, {width / 2, height / 2}, {width / 16, height / 2}}})
    white = white && at(flash, x, y) == kWhite;
  checks.push_back({white, "shot flash: the whole window white (corners, middle, where the 4:3 bars are)"});

  const game::LaunchConfig sinden = sindenAuto(live);
  const int b = game::gunBorderPx(sinden, height);
  const std::vector<std::uint8_t> border = aidPicture(width, height, [&] { game::drawGunAids(sinden, width, height, false); });
  const std::uint32_t left = at(border, b / 2, height / 2), top = at(border, width / 2, b / 2);
  const std::uint32_t middle = at(border, width / 2, height / 2);
  const bool ok = b >= 2 && left == kWhite && top == kWhite && at(border, width - 1 - b / 2, height / 3) == kWhite &&
                  middle == 0 && at(border, b + 2, height / 2) == 0;
  char text[200];
  std::snprintf(text, sizeof text,
                "Sinden border (Auto): %d px white at the edges (left %06X top %06X), the middle untouched (%06X)", b,
                left, top, middle);
  checks.push_back({ok, text});
  return checks;
}

AidCheck aidsByType(const game::LaunchConfig& live, int height, int sindenBorder) {
  game::LaunchConfig c = live;
  bool all = true;
  std::string text = "light gun aids by type:";
  // A border wider than `wider` when one is wanted, else none.
  const auto check = [&](const char* name, bool flash, bool border, int wider = 0) {
    const int px = game::gunBorderPx(c, height);
    const bool ok = game::gunFlashOn(c) == flash && (border ? px > wider : px == 0);
    all = all && ok;
    text.append(text.back() == ':' ? " " : ", ").append(name).append(ok ? " ok" : " WRONG");
  };
  c.gunborder = kAuto;
  c.p1input = kGunInput;
  c.guntype = kCrtGun;
  c.gunflash = kAuto;
  check("CRT flash", true, false);
  c.guntype = kIrGun;
  check("IR none", false, false);
  c.guntype = kSinden;
  check("Sinden border", false, true);
  c.guntype = kCrtGun;
  c.p2input = 2;
  c.p1input = 0;
  check("no gun none", false, false);
  c.gunflash = kOn;
  c.gunborder = kThick;
  check("On / Thick", true, true, sindenBorder);
  c.gunborder = kOff;
  c.p1input = kGunInput;
  c.guntype = kCrtGun;
  c.gunflash = kOff;
  check("Off / Off", false, false);
  return {all, text};
}

}  // namespace vesk
