// The in-game settings opened from the pause menu: a picture of the paused
// game as the menus' backdrop, the front end's Options page over it with
// the game's values, the mouse let go and the menus' screen state; and
// their close, back to the pause menu.
#include "src/loop/in_game_settings.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <utility>

#include "game/input/light_guns.h"
#include "game/runtime/runtime.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/loop/live_settings.h"
#include "src/loop/main_loop.h"

namespace vesk {

std::vector<std::uint8_t> backdropPixels(const std::vector<std::uint8_t>& rgb, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  if (rgb.size() < w * h * 3) return {};
  std::vector<std::uint8_t> rgba(w * h * 4);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* from = rgb.data() + (h - 1 - y) * w * 3;
    std::uint8_t* to = rgba.data() + y * w * 4;
    for (std::size_t x = 0; x < w; ++x, from += 3, to += 4) {
      std::copy(from, from + 3, to);
      to[3] = 255;
    }
  }
  return rgba;
}

PauseBackdrop backdropTexture(std::vector<std::uint8_t> rgba, int width, int height) {
  PauseBackdrop b{0, width, height, {}};
  gl::GenTextures(1, &b.texture);
  gl::BindTexture(GL_TEXTURE_2D, b.texture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::texTag("pause backdrop");
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.empty() ? nullptr : rgba.data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  b.pixels = std::move(rgba);
  return b;
}

void MainLoop::openSettings() {
  if (!screen.requests.settings) return;
  screen.requests.settings = false;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (backdrop.texture != 0) gl::DeleteTextures(1, &backdrop.texture);
  backdrop = backdropTexture(backdropPixels(Renderer::readBack(width, height), width, height), width,
                             height);
  overGame = true;

  const game::LaunchConfig& c = w.setupSettings;
  InGameSettings open;
  open.backdrop = &backdrop;
  open.difficulty = c.difficulty;
  open.lives = c.lives;
  open.blood = std::min(c.blood, 4);
  open.sfxvolume = c.sfxvolume;
  open.musicvolume = c.musicvolume;
  open.autoreload = c.autoreload != 0;
  open.continues = c.continues;
  open.online = online();
  if (!hooks.game.openInGameSettings(open)) {
    overGame = false;
    gl::DeleteTextures(1, &backdrop.texture);
    backdrop = {};
    SDL_Log("in-game settings: this run has no menus (started without the setup window)");
    return;
  }

  if (w.window) {
    SDL_SetWindowRelativeMouseMode(w.window, false);
    SDL_SetWindowMouseGrab(w.window, false);
  }
  SDL_HideCursor();  // the front end draws its own
  SDL_Log("in-game settings: open (the game paused at frame %llu)",
          static_cast<unsigned long long>(game.runtime->frameNumber));
  w.screenState = kMenuScreen;
}

void MainLoop::closeSettings() {
  overGame = false;
  if (backdrop.texture != 0) gl::DeleteTextures(1, &backdrop.texture);
  backdrop = {};
  liveSettings(s.settings, w.setupSettings, online());
  // The guns aim by the running calibrations (a reset row changed them),
  // and the devices go back to the game's: assignments made on the Light
  // Guns page wait for the next game.
  lightGuns.configure(s.settings);
  // A changed frame rate, V-Sync or variable refresh paces the game from
  // now on, and the menus' swap interval gives way to the game's own.
  paceGame();
  // The game pass sets the mouse mode again by its own rules.
  if (twoMouse && w.window) SDL_SetWindowRelativeMouseMode(w.window, true);
  relativeMouse = false;
  SDL_Log("in-game settings: closed (back to the pause)");
  w.screenState = kGameScreen;
}

}  // namespace vesk
