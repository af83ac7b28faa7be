// The menu tour (VESK_MENU_PERF_TOUR): once the game sits in its menus it
// opens a fixed list of pages one after the other, N frames each, walks
// the focus down and up each page, measures every frame from the tenth on
// and prints one table of the pages' timings.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "src/menus/menu_governors.h"
#include "util/slots.h"

namespace vesk {

// What the tour opens its pages with: the front end's and the menu hooks'
// callers (any may be unset: that page shows what is up), and the key
// events it sends to the game window.
struct TourHooks {
  std::function<void(int section)> mainMenu;  // -1: the section unchanged
  std::function<void()> options, chapters, bossMode, pcMode, ranking, jukebox, firingRange, language, typing,
      typingStats, gallery;
  std::function<std::vector<std::string>()> optionsTabs;
  std::function<void(int tab)> optionsTab;
  std::function<void(SDL_Keycode key, bool down)> key;
};
VESK_SLOTS(TourHooks, mainMenu, options, chapters, bossMode, pcMode, ranking, jukebox, firingRange,
           language, typing, typingStats, gallery, optionsTabs, optionsTab, key)

struct TourPage {
  std::string name;
  std::function<void(int frame)> step;
};

// The pages in their order, calling hooks (which must outlive them); the
// options tabs as the front end names them now. frames is N, which halves
// the walk.
std::vector<TourPage> menuTourPages(const TourHooks& hooks, int frames);

class MenuTour {
 public:
  static constexpr int kWaitMost = 900;    // frames before the tour starts anyway
  static constexpr int kLiveWait = 61;     // frames waited for a live background not wanted
  static constexpr int kMeasuredFrom = 10;

  // The hooks are read when the tour starts: they may be bound after it
  // is made, and must outlive it.
  MenuTour(int frames, const TourHooks& hooks) : frames_(frames), hooks_(hooks) {}
  MenuTour(const MenuTour&) = delete;
  MenuTour& operator=(const MenuTour&) = delete;
  bool on() const { return frames_ > 0; }
  bool started() const { return page_ >= 0; }
  bool done() const { return started() && page_ >= static_cast<int>(pages_.size()); }

  // A menu frame before the start: true when the tour starts now (with
  // its line). It starts at once on a live background that shows its
  // pictures; otherwise it waits while the live background is wanted and
  // for 60 frames when it is not, 900 at most, and not at all with noLive.
  bool waitToStart(bool backgroundShown, bool liveShown, bool liveWanted, bool noLive,
                   std::FILE* out);
  // The page's step of this frame (frame 0 opens it).
  void step();
  // The GPU query's tag of this frame: the page from its tenth frame on.
  int tag() const { return frame_ >= kMeasuredFrom ? page_ : -1; }
  // The frame's figures, then on to the next frame or page.
  void measured(double cpuMs, double gapMs, double liveMs, std::uint64_t upload, double fill);
  // A GPU sample of a page.
  void gpuSample(int tag, double ms);
  // Whether this frame is the mask check's (the 61st of a page).
  bool maskFrame() const { return frame_ == 60; }
  // The page shown now, its place in the list and its name.
  int page() const { return page_; }
  const std::string& pageName() const { return pages_[static_cast<std::size_t>(page_)].name; }
  const std::vector<MenuTourStats>& stats() const { return stats_; }
  std::size_t pageCount() const { return pages_.size(); }

 private:
  int frames_;
  const TourHooks& hooks_;  // the pages call these
  std::vector<TourPage> pages_;
  std::vector<MenuTourStats> stats_;
  int page_ = -1, frame_ = 0, wait_ = 0;
};

// The tour's mask check (VESK_MENU_MASK_CHECK): on a page's frame 60 the
// remake layers' drawing of the frame, read back, is compared with the same
// layers drawn whole over it.
struct MaskCheck {
  bool on = false;
  bool same = false;   // VESK_MENU_MASK_SAME: the second drawing is partial too, a control
  std::string folder;  // VESK_MENU_MASK_PNG: the folder for differing pictures; empty none

  // The two read-backs of page `index` compared, the line printed and,
  // when they differ and a folder is named, both written there as
  // "mask_<index>_a.png" and "_b.png". The count of differing bytes.
  std::size_t compare(const std::string& page, int index, const std::vector<std::uint8_t>& a,
                      const std::vector<std::uint8_t>& b, int width, int height,
                      std::FILE* out) const;
};

// The bytes that differ over the shorter of two pictures, counted from the
// first one's length when their lengths differ.
std::size_t maskDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

}  // namespace vesk
