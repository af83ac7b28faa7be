// The setup window's screenshot run (VESK_SETUP_SHOTS): a fixed series of
// the setup window's states, each entered by the run, waited for until it
// settles and taken on its fourth ready frame as a PNG in the named folder;
// then the program ends. It runs right after the setup window drew its
// frame, so each picture is what the player would see.
#pragma once

#include <SDL3/SDL.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "util/slots.h"

namespace vesk {

// What the run asks of the setup window. Boxes: 0 the arcade ROM set, 1
// the PC edition, 2 the extra files; pages: 0 welcome, 1 game files, 2
// extra files, 3 options, 4 installing; modes: 0 setup, 2 what's new, 3
// the update offer.
struct SetupShotHooks {
  std::function<void(int mode)> open;
  std::function<void(int page)> page;
  std::function<bool(const SDL_Event&, SDL_Window*)> handle;
  std::function<void(int box, const std::string& path)> checkZone;
  std::function<bool(int box)> checking;
  std::function<void(const std::string& arcade, const std::string& pc)> choose;
  std::function<void(float progress, const std::string& text)> installProgress;
  std::function<void(const std::string& folder)> installDone;
  std::function<std::string()> defaultInstallDir;
  std::function<bool()> updateAvailable;
  std::function<void(const std::string& text)> whatsNew;
};
VESK_SLOTS(SetupShotHooks, open, page, handle, checkZone, checking, choose, installProgress,
           installDone, defaultInstallDir, updateAvailable, whatsNew)

// The paths the run drops and checks, from VESK_SHOT_ARCADE, _PC,
// _PC_NOTE, _PC_BAD, _PC_VANTOR and _ES; and whether VESK_UPDATE_URL is set.
struct SetupShotPaths {
  std::string arcade, pc, pcNote, pcBad, pcVantor, spanish;
  bool updateUrl = false;
  static SetupShotPaths fromSwitches();
};

class SetupShots {
 public:
  static constexpr int kShotFrame = 4;
  // folder: VESK_SETUP_SHOTS's value (empty: off); root: the package's
  // folder, whose change log gives the what's-new text.
  SetupShots(std::string folder, std::string root, SetupShotPaths paths, SetupShotHooks hooks);
  bool on() const { return !folder_.empty(); }
  // One frame of the run after the setup window's; false once every step
  // is taken (the run then ends).
  bool frame(SDL_Window* window, int width, int height, std::FILE* out);

  struct Shot {
    std::string name;
    std::function<void()> enter;
    std::function<bool()> ready;
    bool skipped = false;  // a step whose path or address is not given
  };
  const std::vector<Shot>& steps() const { return steps_; }

 private:
  // The two drops of the files page, at its boxes' places scaled from the
  // design size to the window's (960 x 600 when SDL gives none).
  void drop(SDL_Window* window);
  bool idle(int box) const { return !hooks_.checking || !hooks_.checking(box); }

  std::string folder_, root_;
  SetupShotPaths paths_;
  SetupShotHooks hooks_;
  std::vector<Shot> steps_;
  std::size_t step_ = 0;
  bool entered_ = false;
  int frames_ = 0;
  SDL_Window* window_ = nullptr;
};

}  // namespace vesk
