/*
 * Drives an unattended picture check of the gallery: a text value is parsed into a shot record,
 * which is then advanced by one call a menu frame. The first call opens the page, applies the
 * choices and queues the pointer and key input; later calls count frames until the picture is read
 * back and written. The record's frame count is the only state carried between calls, with -1
 * meaning that the page is still to be opened. Success and failure alike finish through one helper
 * that stops the loop.
 */
#include "src/frontend/gallery_shot.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/gallery/gallery.h"
#include "game/settings/launch_config.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/start/dev_switches.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/key_script.h"
#include "src/loop/main_loop.h"
#include "src/loop/menu_hooks.h"
#include "src/loop/present.h"
#include "src/menus/menu_pass.h"

namespace vesk {
namespace {

bool isNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The entry of the shot; false when there is none of that number or key.
bool chooseEntry(game::Gallery& g, const std::string& entry) {
  if (entry == "-") return true;
  // Text that is not all digits, such as "-1" or "12a", is looked up as a key.
  if (!isNumber(entry)) return g.selectKey(entry);
  const long n = std::strtol(entry.c_str(), nullptr, 10);
  // Digits alone cannot give a negative number, and strtol saturates on overflow, so the upper
  // bound is enough.
  if (n >= static_cast<long>(game::galleryEntries().size())) return false;
  g.select(static_cast<int>(n));
  return true;
}

// VESK_GALLERY_POINTER "x,y": mouse motion to that share of the window.
void pushPointer(const MainLoop& l) {
  const char* value = devSwitch("VESK_GALLERY_POINTER");
  float x = 0, y = 0;
  if (!value || std::sscanf(value, "%f,%f", &x, &y) != 2) return;
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_MOTION;
  e.motion.windowID = l.w.window ? SDL_GetWindowID(l.w.window) : 0;
  e.motion.x = x * static_cast<float>(l.windowWidth);
  e.motion.y = y * static_cast<float>(l.windowHeight);
  SDL_PushEvent(&e);
}

// VESK_GALLERY_KEYS: key names separated by blanks, each pressed and
// released, with Shift held for a name followed by "+shift".
void pushKeys(const MainLoop& l) {
  const char* value = devSwitch("VESK_GALLERY_KEYS");
  if (!value) return;
  const SDL_WindowID window = l.w.window ? SDL_GetWindowID(l.w.window) : 0;
  std::istringstream items(value);
  for (std::string item; items >> item;) {
    const std::size_t plus = item.find("+shift");
    // The suffix counts only at the very end: in "Tab+shift" it is found at 3, and 3 + 6 is the
    // length 9.
    const bool shift = plus != std::string::npos && plus + 6 == item.size();
    const std::string name = shift ? item.substr(0, plus) : item;
    if (SDL_GetScancodeFromName(name.c_str()) == SDL_SCANCODE_UNKNOWN) {
      SDL_Log("VESK_GALLERY_KEYS: no key %s", name.c_str());
      continue;
    }
    const SDL_Keymod mod = shift ? SDL_KMOD_LSHIFT : SDL_KMOD_NONE;
    if (shift) pushKey("Left Shift", true, window);
    pushKey(name, true, window, mod);
    pushKey(name, false, window, mod);
    if (shift) pushKey("Left Shift", false, window);
  }
}

void endRun(MainLoop& l, bool failed) {
  std::fflush(l.s.out);
  // Success leaves the exit code alone, so a failure recorded earlier in the run survives.
  if (failed) l.exitCode = 1;
  l.running = false;
}

}  // namespace

GalleryShot parseGalleryShot(const std::string& value, const std::string& settingsFolder) {
  const std::vector<std::string> fields = switchFields(value, 5);
  GalleryShot shot;
  if (!fields[0].empty()) shot.entry = fields[0];
  shot.pc = fields[1] == "pc";
  // atoi gives 0 for empty or non-numeric text, so both mean the first motion.
  shot.motion = std::max(std::atoi(fields[2].c_str()), 0);
  if (!fields[3].empty()) shot.frames = std::max(std::atoi(fields[3].c_str()), 1);
  shot.file = fields[4].empty() ? settingsFolder + "/private/gallery/gallery.png" : fields[4];
  return shot;
}

void galleryShotFrame(GalleryShot& shot, FrontendWiring& wiring, MainLoop& l, int page) {
  game::Frontend* f = wiring.frontend.get();
  if (!f) return;
  game::Gallery& g = wiring.gallery.gallery;
  if (shot.seen < 0) {
    if (f->openGallery) f->openGallery();
    if (!chooseEntry(g, shot.entry)) {
      std::fprintf(l.s.out, "GALLERY SHOT: no entry %s\n", shot.entry.c_str());
      return endRun(l, true);
    }
    g.setSource(shot.pc ? Source::Pc : Source::Arcade);
    // nextMotion takes a step, not an index: from motion 2, a wanted 5 passes 3. The current
    // motion is read after the entry and source are set.
    g.nextMotion(shot.motion - g.motion);
    // openGallery built the page before these choices, so it is built again to show them.
    f->screenGallery();
    pushPointer(l);
    pushKeys(l);
    // The opening call is not counted and skips the page check below, since its page argument was
    // passed in before the opening.
    shot.seen = 0;
    return;
  }
  if (page != kGalleryPage && page != kScenesPage) {
    std::fprintf(l.s.out, "GALLERY SHOT: left the page (screen %d), gallery=%s gallerybg=%d\n", page,
                 l.w.setupSettings.gallery.c_str(), l.w.setupSettings.gallerybg);
    return endRun(l, true);
  }
  // With 30 frames, calls 1 to 29 after the opening return here and the 30th takes the picture.
  if (++shot.seen < shot.frames) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(shot.file).parent_path(), ec);
  gl::BindFramebuffer(GL_FRAMEBUFFER, menuFramebuffer(l));  // the picture before the filter
  if (writeShot(shot.file, false, l.width, l.height, Renderer::readBack(l.width, l.height)).empty())
    return endRun(l, true);  // the writer logged it
  if (page == kScenesPage) {
    std::fprintf(l.s.out, "GALLERY SHOT: %s (Cut-scenes page)\n", shot.file.c_str());
  } else {
    // A gallery message is only added to the line; the run still ends as a success.
    const std::string& error = g.message;
    std::fprintf(l.s.out, "GALLERY SHOT: %s (%s, %s, %s, %s, %s)%s%s\n", shot.file.c_str(), g.name().c_str(),
                 g.group().c_str(), g.sourceLabel().c_str(), g.motionLabel().c_str(),
                 game::galleryBackdrop(g.background).name, error.empty() ? "" : ": ", error.c_str());
  }
  endRun(l, false);
}

}  // namespace vesk
