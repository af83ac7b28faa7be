/*
 * Carries a program's icon from file bytes through decoded pixels to an SDL surface, stopping at
 * the first step that fails.
 */
#include <SDL3/SDL_log.h>
#include <SDL3/SDL_surface.h>

#include "assets/pcfs.h"
#include "peicon/peicon.h"

bool setWindowIconFromPc(SDL_Window* window, const std::string& pcDir) {
  if (!window || pcDir.empty()) return false;
  std::vector<std::uint8_t> file;
  if (!vesk::pcfs::readFile(pcDir + "/QARNE.EXE", file, nullptr)) return false;
  peicon::Rgba icon;
  if (!peicon::largestImage(std::move(file), icon)) return false;
  // The surface borrows icon.pixels, so icon must outlive it. ABGR8888 names a packed 32-bit
  // value, whose bytes lie as R, G, B, A on little-endian machines.
  SDL_Surface* surface = SDL_CreateSurfaceFrom(icon.width, icon.height, SDL_PIXELFORMAT_ABGR8888,
                                               icon.pixels.data(), icon.width * 4);
  if (!surface) return false;
  const bool set = SDL_SetWindowIcon(window, surface);
  SDL_DestroySurface(surface);
  if (!set) return false;
  SDL_Log("window icon: QARNE.EXE, %dx%d", icon.width, icon.height);
  return true;
}
