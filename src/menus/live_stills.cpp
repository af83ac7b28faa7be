/*
 * Keeps the menu's still pictures: reads them from PNG files, uploads them, cycles through them
 * and writes new ones taken from the attract. File work runs in tasks and the main thread polls
 * their futures, so the uploads stay on the thread that calls in. There is one future each for
 * reading and writing the still and the slides, and a valid future means that job is taken until
 * its result is collected. Number 0 is the start's still and the higher numbers are slides; a
 * separate marker file says that a capture run is over.
 */
#include "src/menus/live_stills.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "game/settings/launch_config.h"
#include "render/png.h"
#include "src/start/dev_switches.h"
#include "util/file_io.h"

namespace vesk {
namespace {

// A capture run goes on through exactly these values and ends beyond them, at the sixth mode
// change or at frame 14001.
constexpr int kCaptureModes = 5;
constexpr int kCaptureFrames = 14000;

// Whether something is at the path, without an exception.
bool exists(const std::string& name) {
  std::error_code error;
  return std::filesystem::exists(name, error);
}

// The valid test must come first, since waiting on an empty future is undefined. The zero wait
// makes this a poll.
template <typename T>
bool ready(const std::future<T>& f) {
  return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Turns away the empty picture of a failed read, and a buffer too short for its size, which the
// upload would read past. A 2 by 2 picture needs 16 bytes.
bool fits(const StillImg& img) {
  return img.width > 0 && img.height > 0 &&
         img.pixels.size() >= static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
}

// The picture into its texture, made on the first upload; label is the name
// debuggers and GL traces show.
void upload(GLuint& texture, const StillImg& img, const char* label) {
  if (texture == 0) gl::GenTextures(1, &texture);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  if (gl::ObjectLabel) gl::ObjectLabel(GL_TEXTURE, texture, -1, label);
  gl::texTag(label);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl::BindTexture(GL_TEXTURE_2D, 0);
}

void drop(GLuint& texture) {
  if (texture != 0) gl::DeleteTextures(1, &texture);
  texture = 0;
}

// A task of its own thread. What its body throws ends the task with an
// empty result (no picture, a failed write) instead of reaching the main
// thread at get.
template <typename T>
std::future<T> task(std::function<T()> body) {
  return std::async(std::launch::async, [body = std::move(body)]() -> T {
    try {
      return body();
    } catch (const std::exception& e) {
      SDL_Log("live background: a still's task failed: %s", e.what());
      return T{};
    }
  });
}

}  // namespace

// With the folder "s/", arcade models, no mix and blood 3 this gives "s/menu_backdrop_arcade_3".
// slide adds ".png" for number 0 and "_s4.png" for number 4. A changed name orphans the files
// already saved.
std::string StillNames::still(const std::string& pcFolder, std::uint32_t blood) const {
  return folder + "menu_backdrop_" + (pcFolder.empty() ? "arcade" : "pc") + mix + "_" + std::to_string(blood);
}

std::string StillNames::slide(const std::string& pcFolder, std::uint32_t blood, int n) const {
  const std::string stem = still(pcFolder, blood);
  return n == 0 ? stem + ".png" : stem + "_s" + std::to_string(n) + ".png";
}

std::string StillNames::slidesDone(const std::string& pcFolder, std::uint32_t blood) const {
  return still(pcFolder, blood) + "_slides.done";
}

StillImg readStill(const std::string& name) {
  try {
    StillImg img;
    std::string error;
    if (!exists(name) || !readPngRgba(name, img.width, img.height, img.pixels, error)) return {};
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    // PNG rows run from the top and GL's from the bottom, so the rows are swapped from both ends
    // inwards. With five rows, 0 and 4 then 1 and 3 change places and row 2 stays.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(img.height) - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(img.pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                       img.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                       img.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    return img;
  } catch (const std::exception& e) {
    SDL_Log("live background: %s: %s", name.c_str(), e.what());
    return {};
  }
}

bool writeStill(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgb, bool slide) {
  try {
    if (!writePng(name, width, height, rgb)) return false;
  } catch (const std::exception& e) {
    SDL_Log("live background: %s: %s", name.c_str(), e.what());
    return false;
  }
  if (slide)
    SDL_Log("live background: a still saved (%s)", name.c_str());
  else
    SDL_Log("live attract: the start's still saved (%s)", name.c_str());
  return true;
}

// A picture counts as available when its texture is not 0, so slides may arrive or vanish between
// calls. out is filled completely on each call, so nothing of an earlier live picture remains in
// it.
void Slideshow::show(std::uint64_t now, const Pictures& picture, BackgroundRecord& out) {
  const auto available = [&](int k) { return k >= 0 && picture(k).texture != 0; };
  if (available(shown)) {
    if (now - chosen > kShowNs - 1) {
      // Looks for the next available picture in a circle: after 10 come 11, 0, 1 and so on. Step
      // 12 returns to the shown one, so a lone picture stays up without a fade and just restarts
      // its time.
      for (int step = 1; step <= 12; ++step) {
        const int next = (shown + step) % 12;
        if (!available(next)) continue;
        if (next != shown) {
          previous = shown;
          shown = next;
        }
        break;
      }
      chosen = now;
    }
  } else {
    // Nothing valid is on show, at the start or after a change of key: the lowest available number
    // is taken at once, without a fade.
    shown = -1;
    for (int k = 0; k < 12 && shown < 0; ++k)
      if (available(k)) shown = k;
    previous = -1;
    chosen = now;
  }
  const Picture now_shown = shown >= 0 ? picture(shown) : Picture{};
  out.texture = now_shown.texture;
  out.width = now_shown.width;
  out.height = now_shown.height;
  out.hold = false;
  out.blend = 1;
  out.previous = 0;
  out.previousWidth = out.previousHeight = 0;
  if (previous >= 0 && available(previous) && now - chosen <= kFadeNs - 1) {
    const double x = static_cast<double>(now - chosen) / static_cast<double>(kFadeNs);
    out.blend = static_cast<float>((3 - 2 * x) * x * x);
    const Picture from = picture(previous);
    out.previous = from.texture;
    out.previousWidth = from.width;
    out.previousHeight = from.height;
  }
}

// Writes under way are allowed to end, so closing the menus does not leave half a file.
LiveStills::~LiveStills() {
  for (std::future<StillImg>* f : {&stillRead_, &slideRead_})
    if (f->valid()) f->wait();
  for (std::future<bool>* f : {&stillWriter_, &slideWriter_})
    if (f->valid()) f->wait();
}

// Returns true only in the call that uploads a new still. One read runs at a time; if the key
// changes meanwhile, the old read is collected first and the next call asks for the new key.
bool LiveStills::loadStill(const std::string& key, const std::string& failedKey, const std::string& pcFolder,
                           std::uint32_t blood) {
  if (key != stillKey_ && key != stillLoading_ && key != failedKey && !stillRead_.valid()) {
    stillLoading_ = key;
    stillRead_ = task<StillImg>([reader = reader, name = names_.slide(pcFolder, blood, 0)] { return reader(name); });
  }
  if (!ready(stillRead_)) return false;
  const StillImg img = stillRead_.get();
  // The key is recorded even if the file is missing or bad, so it is not read again on the next
  // frame. The size is zeroed but the texture name kept for reuse, which is why stillReady tests
  // the width too.
  stillKey_ = stillLoading_;
  stillLoading_.clear();
  still_.width = still_.height = 0;
  if (!fits(img)) return false;
  upload(still_.texture, img, "live still");
  still_.width = img.width;
  still_.height = img.height;
  return true;
}

bool LiveStills::stillReady(const std::string& key) const {
  return still_.texture != 0 && still_.width >= 1 && stillKey_ == key;
}

void LiveStills::slides(const std::string& key, const std::string& pcFolder, std::uint32_t blood, bool liveOn) {
  if (key != slidesKey_) {
    // A read for the old key is waited for and thrown away; otherwise its picture would land in
    // the new key's slot.
    if (slideRead_.valid()) slideRead_.get();
    reading_ = -1;
    for (int n = 0; n <= kSlides; ++n) {
      Slot& s = slots_[static_cast<std::size_t>(n)];
      drop(s.texture);
      s.width = s.height = 0;
      // Slot 0 is never marked present, because the still is kept in still_.
      s.present = n > 0 && exists(names_.slide(pcFolder, blood, n));
    }
    slidesKey_ = key;
    show_.shown = show_.previous = -1;
  }
  if (ready(slideWriter_)) {
    // A slide counts as present once its file is whole, and only for the
    // key it was taken for: a write that ends after a change of key wrote
    // the old key's file.
    if (slideWriter_.get() && writing_ >= 1 && writingKey_ == slidesKey_)
      slots_[static_cast<std::size_t>(writing_)].present = true;
    writing_ = -1;
  }
  if (ready(slideRead_)) {
    const StillImg img = slideRead_.get();
    const int n = reading_;
    reading_ = -1;
    if (n >= 1) {
      Slot& s = slots_[static_cast<std::size_t>(n)];
      if (fits(img)) {
        upload(s.texture, img, "live slide");
        s.width = img.width;
        s.height = img.height;
      } else {
        // A width of -1 marks a file that could not be used, so the search below passes it by; 0
        // means not tried yet.
        s.width = -1;
      }
    }
  }
  // While the live attract is on no further slides are read. Otherwise one is read at a time, in
  // the order of their numbers.
  if (liveOn || slideRead_.valid()) return;
  for (int n = 1; n <= kSlides; ++n) {
    const Slot& s = slots_[static_cast<std::size_t>(n)];
    if (!s.present || s.texture != 0 || s.width != 0) continue;
    reading_ = n;
    slideRead_ = task<StillImg>([reader = reader, name = names_.slide(pcFolder, blood, n)] { return reader(name); });
    return;
  }
}

// The disk is looked at once for a key and the answer kept, as this is asked on each frame with
// the live attract off.
bool LiveStills::captureWanted(const std::string& key, const std::string& pcFolder, std::uint32_t blood) {
  if (captureKey_ != key) {
    captureKey_ = key;
    captureWanted_ = !game::LaunchConfig::readOnly && !exists(names_.slidesDone(pcFolder, blood)) &&
                     !devSwitchOn("VESK_NO_SLIDE_CAPTURE");
  }
  return captureWanted_;
}

void LiveStills::captureStill(const std::string& pcFolder, std::uint32_t blood, int width, int height,
                              std::vector<std::uint8_t> rgb) {
  // Collecting a finished write empties the future. If one is still running, the new picture is
  // dropped rather than waited for.
  if (ready(stillWriter_)) stillWriter_.get();
  if (game::LaunchConfig::readOnly || stillWriter_.valid()) return;
  stillWriter_ = task<bool>([name = names_.slide(pcFolder, blood, 0), width, height, rgb = std::move(rgb)] {
    return writeStill(name, width, height, rgb, false);
  });
}

// m is the number of mode changes and d the frames since the mode began. Each mode has two slides,
// 2m and 2m + 1, so m = 3 gives 6 and 7; at m = 0 number 0 is passed over, as it belongs to the
// still.
void LiveStills::captureSlides(const std::string& key, const std::string& pcFolder, std::uint32_t blood, int d,
                               int m, int width, int height,
                               const std::function<std::vector<std::uint8_t>()>& readBack) {
  if (game::LaunchConfig::readOnly) return;
  for (int i = 0; i < 2; ++i) {
    // One write at a time: the future stays valid until slides collects it, so a second slide has
    // to wait for a later call.
    if (slideWriter_.valid() || key != slidesKey_) return;
    const int n = 2 * m + i;
    const SlideWindow window = kSlideWindows[i];
    if (n < 1 || n > kSlides || slots_[static_cast<std::size_t>(n)].present) continue;
    // A negative end leaves the window open, so the slide may be taken at any later frame of the
    // mode.
    if (d < window.from || (window.to >= 0 && d > window.to)) continue;
    writing_ = n;
    writingKey_ = key;
    // readBack runs here, while the capture list is built, so the pixels are fetched on the
    // calling thread and the task gets a plain copy to write.
    slideWriter_ = task<bool>([name = names_.slide(pcFolder, blood, n), width, height, rgb = readBack()] {
      return writeStill(name, width, height, rgb, true);
    });
  }
}

// The marker is written even if some slides were missed, so a later start does not repeat the run.
// captureWanted_ is cleared as well, because captureWanted answers from it without looking at the
// disk again for the same key.
bool LiveStills::endCaptureRun(const std::string& pcFolder, std::uint32_t blood, int modeChanges,
                               int framesSinceStart) {
  if (modeChanges <= kCaptureModes && framesSinceStart <= kCaptureFrames) return false;
  std::string error;
  replaceFile(names_.slidesDone(pcFolder, blood), "the menu's background stills were taken\n", error);
  SDL_Log("live background: the attract's stills taken (parts %d)", modeChanges);
  captureWanted_ = false;
  return true;
}

void LiveStills::showSlides(std::uint64_t now, const std::string& key, BackgroundRecord& out) {
  show_.show(
      now,
      [&](int k) -> Slideshow::Picture {
        // Picture 0 is the still, and only while it belongs to this key; otherwise it counts as
        // unavailable and the slideshow passes over it.
        if (k == 0) return stillReady(key) ? Slideshow::Picture{still_.texture, still_.width, still_.height}
                                           : Slideshow::Picture{};
        const Slot& s = slots_[static_cast<std::size_t>(k)];
        return {s.texture, s.width, s.height};
      },
      out);
}

}  // namespace vesk
