/*
 * Decides which settings pictures are still missing and which game frames must be reached to make
 * them. The files in the previews folder are the only record of progress: previewFilesReady looks
 * for them, and the choice of source, plan and target frames all follow from its answer, so an
 * interrupted run resumes where files are lacking. checkPreviewSource empties that cache when the
 * game paths change, and so belongs before those choices. tickWithin then advances the game
 * towards the chosen stop frame within a time budget.
 */
#include "src/menus/settings_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "game/settings/launch_config.h"
#include "src/start/dev_switches.h"
#include "util/file_io.h"

namespace vesk {
namespace {

// The cache's record is short; a larger file is no record of ours.
constexpr std::size_t kSourceTextMost = 64 * 1024;

// The error code keeps a failed query from throwing; such a file simply counts as absent.
bool exists(const std::string& name) {
  std::error_code error;
  return std::filesystem::exists(name, error);
}

bool ready(const std::string& folder, int source, int kind, std::initializer_list<int> variants) {
  return std::all_of(variants.begin(), variants.end(),
                     [&](int v) { return exists(game::previewBaseFile(folder, source, kind, v)); });
}

int frameSwitch(const char* name, int fallback) {
  const char* value = devSwitch(name);
  // Text that is no number reads as 0 and is raised to 1, so a target is never frame 0.
  return value ? std::max(1, std::atoi(value)) : fallback;
}

}  // namespace

bool previewFilesReady(const std::string& folder, int source, int kind) {
  switch (kind) {
    case game::kPreviewBase:
    case game::kPreviewBridge:
      return ready(folder, source, kind, {0});
    case game::kPreviewMarks:
      return ready(folder, source, kind, {0, 1});
    case game::kPreviewTransparency:
      // The PC source has no transparency pictures of its own, so this kind never holds it back.
      return source == game::kPreviewPc || ready(folder, source, kind, {0, 1});
    default:
      // Any other kind, such as -1, asks for all of them; the loop needs the kinds to be
      // consecutive, each with its own case above.
      for (int k = game::kPreviewBase; k <= game::kPreviewTransparency; ++k)
        if (!previewFilesReady(folder, source, k)) return false;
      return true;
  }
}

bool settingsPicturesAllowed(bool frontendReady) {
  return frontendReady && (!game::LaunchConfig::readOnly || devSwitchOn("VESK_PREVIEW_TEST"));
}

std::string previewSourceText(const std::string& arcadePath, const std::string& pcFolder) {
  return std::string("arcade=") + arcadePath + "\npc=" + pcFolder + "\n";
}

void checkPreviewSource(const std::string& folder, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string record = folder + "/source.txt";
  std::string old;
  // For a missing record file_size gives the largest possible value, which fails the size test and
  // leads to the clearing below.
  if (std::filesystem::file_size(record, error) <= kSourceTextMost && readWholeFile(record, old) == ReadResult::Ok &&
      old == text)
    return;
  for (int source : {game::kPreviewArcade, game::kPreviewPc})
    for (int kind = game::kPreviewBase; kind <= game::kPreviewTransparency; ++kind)
      for (int variant = 0; variant < 3; ++variant)
        std::filesystem::remove(game::previewBaseFile(folder, source, kind, variant), error);
  std::string failed;
  // Written after the removal: if the run stops in between, the old record still differs and the
  // next check clears again.
  replaceFile(record, text, failed);
}

int pickPreviewSource(const std::string& folder, const std::array<bool, 2>& done, bool pcAvailable) {
  // The arcade source goes first, and a source marked done is not tried again even if its files
  // are still missing.
  if (!done[game::kPreviewArcade] && !previewFilesReady(folder, game::kPreviewArcade, -1)) return game::kPreviewArcade;
  if (done[game::kPreviewPc] || previewFilesReady(folder, game::kPreviewPc, -1) || !pcAvailable) return -1;
  return game::kPreviewPc;
}

int previewPlan(const std::string& folder, int source) {
  if (!previewFilesReady(folder, source, game::kPreviewBase)) return 0;
  if (!previewFilesReady(folder, source, game::kPreviewBridge) || !previewFilesReady(folder, source, game::kPreviewMarks))
    return 1;
  // Also the answer when nothing is missing, so the source has to be picked first.
  return 2;
}

PreviewFrames PreviewFrames::fromSwitches() {
  PreviewFrames f;
  f.bridge = frameSwitch("VESK_PREVIEW_BRIDGE", f.bridge);
  f.marks = frameSwitch("VESK_PREVIEW_MARKS", f.marks);
  f.transparency = frameSwitch("VESK_PREVIEW_TRANSP", f.transparency);
  if (const char* until = devSwitch("VESK_PREVIEW_FIRE_UNTIL")) f.fireUntil = std::atoi(until);
  if (const char* dump = devSwitch("VESK_PREVIEW_DUMP")) f.dumpFolder = dump;
  const char* from = devSwitch("VESK_PREVIEW_DUMP_FROM");
  // Without the switch the dump starts 400 frames before the bridge picture: a bridge at 1000
  // gives 600, one at 400 or less gives kDumpEvery.
  f.dumpFrom = from ? std::max(kDumpEvery, std::atoi(from)) : f.bridge > 400 ? f.bridge - 400 : kDumpEvery;
  return f;
}

std::vector<int> previewTargets(const std::string& folder, int source, int plan, const PreviewFrames& frames) {
  if (plan == 0) return {PreviewFrames::kAttract};
  std::vector<int> targets;
  if (plan == 1 && !previewFilesReady(folder, source, game::kPreviewMarks)) targets.push_back(frames.marks);
  if (plan == 1 && !previewFilesReady(folder, source, game::kPreviewBridge)) targets.push_back(frames.bridge);
  if (plan == 2 && !previewFilesReady(folder, source, game::kPreviewTransparency)) targets.push_back(frames.transparency);
  // The list must not be empty, because the functions below read its last element. The PC source
  // gets here with plan 2, having no transparency target.
  if (targets.empty()) targets.push_back(frames.bridge);
  // nextPreviewTarget takes the first larger entry, which is the nearest one only in ascending
  // order.
  std::sort(targets.begin(), targets.end());
  return targets;
}

int nextPreviewTarget(const std::vector<int>& targets, std::uint64_t progress) {
  for (int t : targets)
    if (static_cast<std::uint64_t>(t) > progress) return t;
  // Past the last target the last one is returned again: for 300 and 500, progress 300 gives 500
  // and so does 500.
  return targets.back();
}

int previewStopFrame(const std::vector<int>& targets, std::uint64_t progress, bool dumping, int dumpFrom) {
  const int next = nextPreviewTarget(targets, progress);
  if (!dumping || progress + 1 >= static_cast<std::uint64_t>(targets.back())) return next;
  // The next multiple of the dump step strictly after progress. With a step of 10 and a dump from
  // 600, progress 604 stops at 610, or at 607 if a target lies there; progress 200 runs straight
  // to 600 unless a target comes first.
  const std::uint64_t tenth = (progress / PreviewFrames::kDumpEvery + 1) * PreviewFrames::kDumpEvery;
  return static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(next),
                                                  std::max<std::uint64_t>(static_cast<std::uint64_t>(dumpFrom), tenth)));
}

std::string previewDumpFile(const std::string& folder, int source, int frame) {
  return folder + (source == game::kPreviewPc ? "/ch1_pc_" : "/ch1_arcade_") + std::to_string(frame) + ".png";
}

int tickWithin(std::uint64_t from, std::uint64_t budgetNs, const std::function<std::uint64_t()>& now,
               std::uint64_t& frame, std::uint64_t stop, const std::function<void()>& tick) {
  int ticks = 0;
  // The time is checked before each tick, so the last may overrun, and none runs if the budget is
  // already spent. With 3 ms and ticks of 2 ms, two run and end at 4 ms.
  while (frame < stop && now() - from < budgetNs) {
    tick();
    ++frame;
    ++ticks;
  }
  return ticks;
}

}  // namespace vesk
