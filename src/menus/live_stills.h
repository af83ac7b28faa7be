// The live menu background's pictures on disk, per world identity (model
// source, mix and blood code): the start still, the first picture of a live
// run, shown while a run loads; and up to eleven slides taken at fixed
// points of the attract's modes, shown as a slideshow while the live attract
// is off. PNG reading and writing run on task threads; textures are made on
// the main thread alone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "render/gl.h"

namespace vesk {

// A picture read from disk: RGBA rows bottom first, ready for an upload;
// width and height 0 when nothing was read.
struct StillImg {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

// The front end's background record, written by the live background every
// menu frame: the picture, the one it cross-fades from (blend 1: none) and
// hold (the front end draws no picture of its own).
struct BackgroundRecord {
  GLuint texture = 0;
  int width = 0, height = 0;
  // The picture's RGBA pixels as well, bottom row first, when the program
  // keeps them (the paused game's); null when it is on the GPU only.
  const std::uint8_t* pixels = nullptr;
  GLuint previous = 0;
  int previousWidth = 0, previousHeight = 0;
  float blend = 1;
  bool hold = false;
};

// The files of an identity in the settings folder.
struct StillNames {
  std::string folder;  // the settings folder, ending in '/'
  std::string mix;     // the model mix's tag, often empty
  // pcFolder empty: arcade models.
  std::string still(const std::string& pcFolder, std::uint32_t blood) const;
  // Slide n of 1 to 11; 0 names the start still.
  std::string slide(const std::string& pcFolder, std::uint32_t blood, int n) const;
  std::string slidesDone(const std::string& pcFolder, std::uint32_t blood) const;
};

// The read task's body: the file's picture, rows reversed; empty when the
// file is missing, unreadable or anything fails.
StillImg readStill(const std::string& name);
// The writer task's body: an RGB picture (rows top first) to name, whole or
// not at all; logs the save of a slide or of the start still.
bool writeStill(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgb, bool slide);

// The slideshow over picture 0 (the start still) and slides 1 to 11: 8 s a
// picture, in order, skipping the missing, with a 1.2 s smoothstep
// cross-fade from the previous one.
struct Slideshow {
  static constexpr std::uint64_t kShowNs = 8'000'000'000ULL, kFadeNs = 1'200'000'000ULL;
  struct Picture {
    GLuint texture = 0;
    int width = 0, height = 0;
  };
  // Picture k, or a texture 0 when it is not there.
  using Pictures = std::function<Picture(int k)>;
  int shown = -1, previous = -1;
  std::uint64_t chosen = 0;
  void show(std::uint64_t now, const Pictures& picture, BackgroundRecord& out);
};

// Frames of an attract mode within which its two slides are taken.
struct SlideWindow {
  int from, to;  // to -1: no end
};
inline constexpr SlideWindow kSlideWindows[] = {{400, 1199}, {1200, -1}};

class LiveStills {
 public:
  static constexpr int kSlides = 11;
  explicit LiveStills(StillNames names) : names_(std::move(names)) {}
  LiveStills(const LiveStills&) = delete;
  LiveStills& operator=(const LiveStills&) = delete;
  ~LiveStills();

  // The mix tag of the identity now shown: the files read and written from
  // here on carry it (a task already started keeps the name it took).
  void mixTag(const std::string& tag) { names_.mix = tag; }

  // The start still of key: its read is started once per key (not for the
  // key now being read or one that failed) and taken when done. True when
  // the still was just uploaded.
  bool loadStill(const std::string& key, const std::string& failedKey, const std::string& pcFolder,
                 std::uint32_t blood);
  bool stillReady(const std::string& key) const;

  // The slides of key: reset on a new key (present as their files are),
  // the last read and write taken, and, while the live attract is off, the
  // next present slide read, one at a time.
  void slides(const std::string& key, const std::string& pcFolder, std::uint32_t blood, bool liveOn);

  // Whether the attract should run hidden to take the slides of key,
  // decided once per key: writable settings, no marker yet and no
  // VESK_NO_SLIDE_CAPTURE.
  bool captureWanted(const std::string& key, const std::string& pcFolder, std::uint32_t blood);

  // A copy of the render target, RGB rows top first, to the start still.
  void captureStill(const std::string& pcFolder, std::uint32_t blood, int width, int height,
                    std::vector<std::uint8_t> rgb);
  // An accepted live picture, the d-th frame of the run's m-th mode: slides
  // 2m and 2m + 1 are taken within their windows. readBack gives the
  // render target's RGB.
  void captureSlides(const std::string& key, const std::string& pcFolder, std::uint32_t blood, int d, int m,
                     int width, int height, const std::function<std::vector<std::uint8_t>()>& readBack);
  // A capture run ends after more than 5 mode changes or 14,000 frames:
  // the marker is written and true comes back.
  bool endCaptureRun(const std::string& pcFolder, std::uint32_t blood, int modeChanges, int framesSinceStart);

  // The slideshow into the front end's record.
  void showSlides(std::uint64_t now, const std::string& key, BackgroundRecord& out);

  // Reads run through this (a task thread calls it); tests replace it.
  std::function<StillImg(const std::string&)> reader = readStill;

  struct Slot {
    GLuint texture = 0;
    int width = 0, height = 0;  // width -1: the read failed
    bool present = false;
  };
  const Slot& slot(int n) const { return slots_[static_cast<std::size_t>(n)]; }
  GLuint stillTexture() const { return still_.texture; }
  const Slideshow& slideshow() const { return show_; }
  const Slot& still() const { return still_; }

 private:
  StillNames names_;
  Slot still_;
  std::string stillKey_, stillLoading_;
  std::future<StillImg> stillRead_;
  std::array<Slot, kSlides + 1> slots_{};
  std::string slidesKey_;
  int reading_ = -1;
  std::future<StillImg> slideRead_;
  std::string captureKey_;
  bool captureWanted_ = false;
  std::future<bool> stillWriter_;
  std::future<bool> slideWriter_;
  int writing_ = -1;  // the slide being written, for writingKey_
  std::string writingKey_;
  Slideshow show_;
};

}  // namespace vesk
