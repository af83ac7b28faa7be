/*
 * Walks through the menu pages for a fixed number of frames each and gathers timings for every
 * page. waitToStart builds the page list and holds the tour until the background is ready or the
 * wait runs out; then each frame needs step before measured, since step opens the page's
 * statistics and measured fills them and moves on. GPU times arrive separately by tag. MaskCheck
 * stands apart and compares two pictures byte by byte.
 */
#include "src/menus/menu_tour.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <utility>

#include "render/png.h"

namespace vesk {
namespace {

// The main menu's sections.
constexpr int kMainList = 0, kMoreModes = 1, kExtras = 2, kStory = 4, kSurvival = 5, kSectionKept = -1;

// A is deduced from both the hook and the arguments, so the types must match exactly; that is why
// a size_t index is cast to int before it is passed.
template <typename... A>
void call(const std::function<void(A...)>& f, A... a) {
  if (f) f(a...);
}

// Press and release go out in the same frame, so the key is never left held for the frames that
// follow.
void tap(const TourHooks& hooks, SDL_Keycode key) {
  call(hooks.key, key, true);
  call(hooks.key, key, false);
}

}  // namespace

std::vector<TourPage> menuTourPages(const TourHooks& h, int frames) {
  std::vector<TourPage> pages;
  const auto add = [&](std::string name, std::function<void()> open, std::function<void(int)> own = {}) {
    // The hooks are captured by reference and must outlive the returned pages. Within a frame the
    // order is fixed: frame 0 opens the page, then the page's own action runs, then the walk's key
    // for that frame.
    pages.push_back({std::move(name), [&h, frames, open = std::move(open), own = std::move(own)](int f) {
                       if (f == 0 && open) open();
                       if (own) own(f);
                       if (const std::optional<TourKey> k = tourWalkKey(f, frames)) call(h.key, k->key, k->down);
                     }});
  };
  const auto section = [&h](int s) { return [&h, s] { call(h.mainMenu, s); }; };
  add("Main menu", section(kMainList));
  add("Story Mode", section(kStory));
  add("More Modes", section(kMoreModes));
  add("Survival", section(kSurvival));
  add("Extras", section(kExtras));
  add("Options: Game", [&h] {
    call(h.mainMenu, kMainList);
    call(h.options);
  });
  const std::vector<std::string> tabs = h.optionsTabs ? h.optionsTabs() : std::vector<std::string>{};
  for (std::size_t i = 0; i < tabs.size(); ++i)
    add(std::string("Options: ").append(tabs[i]), [&h, i] { call(h.optionsTab, static_cast<int>(i)); });
  // The page opens on frame 0 and Return is tapped on frame 3, when it has already had frames to
  // run.
  add("Options: dropdown", h.options, [&h](int f) {
    if (f == 3) tap(h, SDLK_RETURN);
  });
  add("Chapter Select", h.chapters);
  add("Boss Mode", h.bossMode);
  add("PC Mode", h.pcMode);
  add("High Scores", h.ranking);
  add("Jukebox (playing)", h.jukebox);
  add("Firing Range", h.firingRange);
  add("Language", h.language);
  add("Keyfright 0", h.typing);
  add("Typing Statistics", h.typingStats);
  add("Gallery", [&h] {
    call(h.mainMenu, kExtras);
    call(h.gallery);
  });
  add("Cut-scenes", [&h] {
        call(h.mainMenu, kSectionKept);
        call(h.gallery);
      },
      [&h](int f) {
        if (f == 3) tap(h, SDLK_C);
      });
  add("Main menu (again)", section(kMainList));
  return pages;
}

bool MenuTour::waitToStart(bool backgroundShown, bool liveShown, bool liveWanted, bool noLive, std::FILE* out) {
  if (!on() || started()) return false;
  if (pages_.empty()) pages_ = menuTourPages(hooks_, frames_);
  if (!(backgroundShown && liveShown)) {
    // Only passes that are not ready count. The tour keeps waiting while was is below kWaitMost
    // and either wait_ is below kLiveWait or the live picture is wanted; noLive ends the wait at
    // once. So even a wanted picture that never shows delays the start by kWaitMost passes at
    // most.
    const int was = wait_++;
    if (was <= kWaitMost - 1 && (wait_ < kLiveWait || liveWanted) && !noLive) return false;
  }
  page_ = frame_ = 0;
  std::fprintf(out, "menu tour: %d pages, %d frames each, live attract %s\n", static_cast<int>(pages_.size()),
               frames_, backgroundShown ? "shown" : "not shown");
  return true;
}

void MenuTour::step() {
  if (!started() || done()) return;
  // One entry is added per page, on its first frame, which keeps the indexes of stats_ and pages_
  // in step and makes stats_.back() the current page.
  if (frame_ == 0) stats_.push_back(MenuTourStats{pages_[static_cast<std::size_t>(page_)].name});
  pages_[static_cast<std::size_t>(page_)].step(frame_);
}

void MenuTour::measured(double cpuMs, double gapMs, double liveMs, std::uint64_t upload, double fill) {
  if (!started() || done()) return;
  stats_.back().frame(frame_, cpuMs, gapMs, liveMs, upload, fill);
  // The page changes after its last measured frame: with 60 frames, frame_ runs from 0 to 59 and
  // the 60th measurement moves on to frame 0 of the next page.
  if (++frame_ == frames_) {
    ++page_;
    frame_ = 0;
  }
}

void MenuTour::gpuSample(int tag, double ms) {
  // The tag is an index into stats_, not the current page, so a sample that arrives after the tour
  // has moved on still reaches its own page. Tags outside the list are dropped.
  if (tag >= 0 && static_cast<std::size_t>(tag) < stats_.size()) stats_[static_cast<std::size_t>(tag)].gpuSample(ms);
}

std::size_t maskDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  std::size_t differ = a.size() == b.size() ? 0 : a.size();
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) differ += a[i] != b[i];
  return differ;
}

std::size_t MaskCheck::compare(const std::string& page, int index,
                               const std::vector<std::uint8_t>& a,
                               const std::vector<std::uint8_t>& b, int width, int height,
                               std::FILE* out) const {
  const std::size_t differ = maskDifference(a, b);
  std::fprintf(out, "mask check %s: %zu bytes differ (%dx%d)\n", page.c_str(), differ, width,
               height);
  // Pictures are written only for a difference and with a folder set. A failed write is logged and
  // the count is still returned.
  if (differ == 0 || folder.empty()) return differ;
  // The names are the folder's and the page's number only.
  const std::string stem = folder + "/mask_" + std::to_string(index);
  for (const auto& [suffix, picture] : {std::pair{"_a.png", &a}, std::pair{"_b.png", &b}}) {
    const std::string path = stem + suffix;
    if (!writePng(path, width, height, *picture))
      SDL_Log("mask check: cannot write %s", path.c_str());
  }
  return differ;
}

}  // namespace vesk
