/*
 * Fills the menu pass's portrait hooks, which load the PC Mode portraits from a folder per model
 * source or draw and save them one character at a time. Opening picks the source and readies the
 * portrait gallery; making then draws from that gallery, saves both sizes and hands them to the
 * front end, until close ends the gallery. The chosen source is shared between the open and make
 * hooks.
 */
#include "src/frontend/pc_portraits_wiring.h"

#include <SDL3/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/gallery/pc_portraits.h"
#include "game/settings/launch_config.h"
#include "render/gl.h"
#include "src/frontend/frontend_wiring.h"
#include "src/frontend/gallery_wiring.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_pass.h"

namespace vesk {

// Adds no separator, so the settings folder must end with one: "cfg/" with source 1 gives
// "cfg/pmportraits_pc". Any source but 1 gets the arcade folder.
std::string pcPortraitFolder(const std::string& settingsFolder, int source) {
  return settingsFolder + (source == 1 ? "pmportraits_pc" : "pmportraits_arcade");
}

void installPcPortraitPass(MenuPassHooks& hooks, FrontendWiring& wiring) {
  PortraitHooks& p = hooks.portraits;
  // The source being made, set when its gallery opens.
  const auto making = std::make_shared<int>(0);
  game::Gallery& gallery = wiring.gallery.portraits;
  // Tested at each call, not at installation, since the wiring's pointers may be set later.
  const auto ready = [&wiring] { return wiring.loop != nullptr && wiring.frontend != nullptr; };

  // The PC edition's models count once its files passed the check.
  hooks.front.portraitSource = [&wiring, ready] {
    return ready() && wiring.pcPassed && wiring.loop->w.setupSettings.models == 1 ? 1 : 0;
  };
  p.folder = [&wiring, ready](int source) {
    return ready() ? pcPortraitFolder(wiring.loop->s.settingsFolder, source) : std::string();
  };
  // Copies the folder hook as it is now, so that hook has to be assigned first.
  p.load = [&wiring, ready, folder = p.folder](int source) {
    return ready() && game::pmPortraitsLoad(*wiring.frontend, folder(source));
  };
  p.open = [&wiring, &gallery, making, ready](int source, std::string& error) {
    if (!ready()) {
      error = "no menus";
      return false;
    }
    *making = source;
    // An open gallery is kept with its paths; only the source changes.
    if (gallery.isOpen) return true;
    game::Gallery::Paths paths;
    return galleryPaths(*wiring.loop, wiring.pcPassed, paths, error) && gallery.open(paths, error);
  };
  p.make = [&wiring, &gallery, making, ready, folder = p.folder](int character, std::string& error) {
    if (!ready()) {
      error = "no menus";
      return false;
    }
    game::Frontend& f = *wiring.frontend;
    std::vector<std::uint8_t> big, small;
    const bool made = game::pmPortraitMake(gallery, f.menuSprites, character, *making == 1, big, small);
    const MainLoop& l = *wiring.loop;
    // Set back to the window's size before the failure return, so both outcomes leave the same
    // viewport.
    gl::Viewport(0, 0, l.width, l.height);
    if (!made) {
      error = "no model source drew the body";
      return false;
    }
    // Saving comes before the moves below, which give the pixels away. A failed save is only
    // logged: the portrait still shows and the call succeeds.
    if (!game::pmPortraitSave(folder(*making), character, big, small))
      SDL_Log("PC Mode portraits: character %d not kept in %s", character, folder(*making).c_str());
    f.setPcPortrait(character, false, game::kPmPortraitBig, game::kPmPortraitBig, std::move(big));
    f.setPcPortrait(character, true, game::kPmPortraitSmall, game::kPmPortraitSmall, std::move(small));
    return true;
  };
  p.close = [&gallery] { gallery.close(); };
  p.sheet = [&wiring, ready](const std::string& path) {
    if (ready() && !game::pmPortraitSheet(*wiring.frontend, path))
      SDL_Log("PC Mode portraits: the sheet could not be written to %s", path.c_str());
  };
  p.ms = [] { return static_cast<std::uint64_t>(SDL_GetTicks()); };
}

}  // namespace vesk
