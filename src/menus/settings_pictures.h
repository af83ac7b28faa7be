// The settings pages' base pictures, made in the background from a private
// run of the game: their files in the previews folder, the cache's record of
// the game files they came from, and the choices of a run: which model
// source, which plan (the attract's base picture; the bridge and hit-mark
// pictures; the transparency pictures), which target frames, and how many
// ticks fit a menu frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/menu_pages/previews.h"

namespace vesk {

// The previews folder of a settings folder (which ends with its separator).
inline std::string previewsFolder(const std::string& settingsFolder) { return settingsFolder + "previews6"; }

// Whether the pictures of a kind are there; kind -1: all a source needs
// (the transparency pictures, variants 0 and 1, are the arcade source's
// alone).
bool previewFilesReady(const std::string& folder, int source, int kind);

// Whether pictures are made at all: once the front end is set up, and not
// into read-only settings unless VESK_PREVIEW_TEST asks for them.
bool settingsPicturesAllowed(bool frontendReady);

// source.txt's text: the game files the pictures were made from.
std::string previewSourceText(const std::string& arcadePath, const std::string& pcFolder);
// Once a run: makes the folder; when source.txt (read whole) says other
// files, every picture of both sources is deleted and source.txt written.
void checkPreviewSource(const std::string& folder, const std::string& text);

// The source to make pictures for: arcade first, then the PC models when
// the data check passed and a PC folder is set; -1 for none.
int pickPreviewSource(const std::string& folder, const std::array<bool, 2>& done, bool pcAvailable);
// 0 without the base picture, 1 without the bridge or a hit-mark picture,
// else 2.
int previewPlan(const std::string& folder, int source);

// The target frames, from VESK_PREVIEW_BRIDGE, _MARKS, _TRANSP and
// _FIRE_UNTIL (a frame below 1 is 1); and the developer's dump of the
// bridge and hit-mark run: VESK_PREVIEW_DUMP's folder (empty: none) gets
// every 10th frame from VESK_PREVIEW_DUMP_FROM on (at least 10; without
// it 400 frames before the bridge, or 10 for a bridge of 400 or less).
struct PreviewFrames {
  static constexpr int kAttract = 1065;
  static constexpr int kDumpEvery = 10;
  int bridge = 4320, marks = 1992, transparency = 9066, fireUntil = 4200;
  std::string dumpFolder;
  int dumpFrom = kDumpEvery;
  static PreviewFrames fromSwitches();
};
// The frames a run of the plan stops at, ascending; the last ends the run.
std::vector<int> previewTargets(const std::string& folder, int source, int plan, const PreviewFrames& frames);
// The first target after progress, else the last.
int nextPreviewTarget(const std::vector<int>& targets, std::uint64_t progress);
// The frame the run stops at next: the next target, or, while a dump runs
// and the final target is more than a frame ahead, the next 10th frame from
// the dump's first on when that comes sooner.
int previewStopFrame(const std::vector<int>& targets, std::uint64_t progress, bool dumping, int dumpFrom);
// The dump's picture of a frame: folder + "/ch1_arcade_" (or "/ch1_pc_") +
// the frame + ".png".
std::string previewDumpFile(const std::string& folder, int source, int frame);

// Ticks while frame (counted from 0 by tick) is below stop and less than
// budgetNs have passed on now() since from; the ticks made.
int tickWithin(std::uint64_t from, std::uint64_t budgetNs, const std::function<std::uint64_t()>& now,
               std::uint64_t& frame, std::uint64_t stop, const std::function<void()>& tick);

}  // namespace vesk
