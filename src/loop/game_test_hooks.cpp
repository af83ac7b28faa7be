/*
 * Drives scripted runs of the game: pictures at chosen frames or checkpoints, a timed pause, the
 * typing play, recordings and the end of the run. configure reads the switches first; the other
 * hooks are then called at their points of a tick or pass and act through shared loop state.
 * Setting l.shot.due asks for a screenshot, and clearing l.running ends the run. record and
 * interpDump read their own pixels and hand them to the picture writer.
 */
#include "src/loop/game_test_hooks.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/start/dev_switches.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

// Checkpoints that are not reached by this game frame never will be.
constexpr std::uint64_t kCheckpointsGiveUp = 100001;
// Counted down by drawnPass: the first drawn pass after the tick lowers 2 to 1, the second makes
// the shot due and lowers it to 0.
constexpr int kLateShotPasses = 2;
// The game modes and the ending's sub-mode that the typing test play follows.
constexpr int kPlayMode = 4, kGameOverMode = 5, kEndingSubMode = 8;
constexpr std::uint64_t kReportAfterNameEntry = 300;

}  // namespace

// Events and the chapter's end are timed in game frames, modes in total ticks, so reached must be
// given both counts.
void CheckpointWatch::see(std::uint64_t frame, int newEvent, bool chapterEnded, int mode, int subMode,
                          std::uint64_t totalTicks) {
  if (newEvent != event) {
    SDL_Log("checkpoint: frame %llu event %d", static_cast<unsigned long long>(frame), newEvent);
    event = newEvent;
    eventFrame = frame;
  }
  // Only the first frame of the chapter's end is kept; later ticks with the flag still up do not
  // move it.
  if (chapterEnded && clearFrame == 0) clearFrame = frame;
  // The key packs both numbers, mode 4 with sub-mode 8 giving 1032, and is unique while sub-modes
  // stay within 0-255. emplace keeps the first time a pair was seen, and its result limits the log
  // to one line per pair.
  if (modes.emplace(mode * 256 + subMode, totalTicks).second)
    SDL_Log("checkpoint: frame %llu mode %d sub-mode %d", static_cast<unsigned long long>(frame), mode, subMode);
}

bool CheckpointWatch::reached(const Checkpoint& c, std::uint64_t frame, std::uint64_t totalTicks) const {
  // A negative wait counts as 0. The first test keeps the unsigned difference from wrapping when
  // the present count is below the recorded one.
  const auto since = [](std::uint64_t now, std::uint64_t from, std::int64_t wait) {
    return now >= from && now - from >= static_cast<std::uint64_t>(std::max<std::int64_t>(wait, 0));
  };
  // An event counts only while it is the current one: begun at frame 1000 with a wait of 50, it is
  // reached from frame 1050, but not if another event has come before that.
  if (c.kind >= 0) return c.kind == event && since(frame, eventFrame, c.frames);
  if (c.kind == Checkpoint::kClear) return clearFrame != 0 && since(frame, clearFrame, c.frames);
  // A mode may have been left again by now; the wait runs from its first sighting.
  if (c.kind == Checkpoint::kMode) {
    const auto seen = modes.find(c.mode * 256 + c.subMode);
    return seen != modes.end() && since(totalTicks, seen->second, c.frames);
  }
  return false;
}

PauseAt PauseAt::parse(const char* value) {
  PauseAt p;
  unsigned long long frame = 0;
  int count = 0;
  // "600:3" arms frame 600 with count 3; "600" or "600:0" leaves the pause unarmed.
  if (value && std::sscanf(value, "%llu:%d", &frame, &count) == 2 && count >= 1) {
    p.frame = frame;
    p.count = count;
    p.armed = true;
  }
  return p;
}

// With count 3, paused passes 1 and 2 do nothing, pass 3 takes the picture, and pass 4 closes the
// pause and disarms. Paused passes count whoever opened the pause and at whatever frame. Once
// counting has begun, an unpaused pass does not ask for the pause again.
PauseAt::Step PauseAt::pass(std::uint64_t gameFrame, bool paused) {
  if (!armed) return {};
  if (!paused) {
    // Asked again on each pass until the pause opens.
    return {passes < 0 && gameFrame >= frame, false};
  }
  if (passes < 0) passes = 0;
  if (++passes == count) return {false, true};
  if (passes > count) {
    armed = false;
    return {true, false};
  }
  return {};
}

std::optional<std::string> Recorder::take(std::uint64_t index, bool gameScreen, int width, int height) {
  // Counted before the tests below, so that done() also counts passes that give no picture.
  ++counted;
  if (index < from || width < 4 || height < 4) return std::nullopt;
  // With every at 2, indices 10 and 11 share slot 5 and give one picture. An index that stands
  // still gives no second one. every must be at least 1, which configure sees to.
  const auto slot = static_cast<long long>(index / static_cast<std::uint64_t>(every));
  if (slot == lastSlot) return std::nullopt;
  lastSlot = slot;
  // The longest name, with a 20-digit index, takes 27 bytes with its end mark.
  char name[32];
  std::snprintf(name, sizeof name, "/%s%08llu.png", gameScreen ? "f" : "m", static_cast<unsigned long long>(index));
  return folder + name;
}

bool TypingTestPlay::tick(game::Runtime& rt, const GameHooks& hooks, std::FILE* out) {
  const int nowMode = rt.mem.s16(port::A::kMode), subMode = rt.mem.s16(port::A::kSubMode);
  const int chapter = rt.mem.u8(port::A::kChapter) + 1;
  const auto frame = static_cast<unsigned long long>(rt.frameNumber);
  // The short play ends at the game over or when the hook reports the chapter over; with that hook
  // unbound, only the game over ends it.
  if (!full) {
    const bool over = nowMode == kGameOverMode;
    if (!over && !(hooks.qwelChapterOver && hooks.qwelChapterOver(rt))) return false;
    if (over) std::fprintf(out, "QWEL TEST: GAME OVER at frame %llu\n", frame);
    if (hooks.qwelReport) hooks.qwelReport(rt);
    return true;
  }
  if (const bool open = rt.name_entry_active(); open != nameEntry) {
    nameEntry = open;
    // A later closing moves this on, so the wait for the report starts anew from there.
    if (!open) closedAt = rt.frameNumber;
    std::fprintf(out, "QWEL FULL: name entry %s at frame %llu (game mode %d, chapter %d)\n", open ? "open" : "closed",
                 frame, nowMode, chapter);
  }
  // Acts once per run. The chapter's end is passed on only when both hooks are bound and the first
  // reports something unsaved.
  if (!ending && nowMode == kPlayMode && subMode == kEndingSubMode) {
    ending = true;
    if (hooks.typingUnsaved && hooks.typingUnsaved() && hooks.typingChapterEnd) hooks.typingChapterEnd(rt);
    std::fprintf(out, "QWEL FULL: the ending at frame %llu\n", frame);
  }
  if (nowMode != mode) {
    mode = nowMode;
    std::fprintf(out, "QWEL FULL: game mode %d sub %d at frame %llu (chapter %d)\n", nowMode, subMode, frame, chapter);
  }
  // A name entry closed at frame 5000 brings the report at frame 5300; until one has closed, the
  // play goes on.
  if (closedAt == 0 || rt.frameNumber < closedAt + kReportAfterNameEntry) return false;
  if (hooks.qwelReport) hooks.qwelReport(rt);
  return true;
}

void GameTestHooks::configure() {
  pauseAt = PauseAt::parse(devSwitch("VESK_PAUSE_AT"));
  typingPlay.full = devSwitchOn("VESK_QWEL_FULL");
  const char* rec = devSwitch("VESK_REC");
  const char* typingRec = devSwitch("VESK_QWEL_REC");
  if (rec || typingRec) {
    recording = true;
    everyScreen = rec != nullptr;
    // VESK_REC wins when both folders are given, and it alone sets everyScreen.
    recorder.folder = rec ? rec : typingRec;
    std::error_code ec;
    // The error code form does not throw, so a folder that cannot be made does not stop the start.
    std::filesystem::create_directories(recorder.folder, ec);
    // Text that is no number, or 0, becomes 1, which keeps the division in Recorder::take valid.
    if (const char* every = devSwitch(rec ? "VESK_REC_EVERY" : "VESK_QWEL_REC_EVERY"))
      recorder.every = std::max(1, std::atoi(every));
    if (const char* from = devSwitch("VESK_QWEL_REC_FROM")) recorder.from = std::strtoull(from, nullptr, 10);
    // Text that is no number gives 0, with which done() never ends the run.
    if (const char* quit = devSwitch("VESK_REC_QUIT")) recorder.quit = std::atoi(quit);
  }
  lateShots = devSwitch("VESK_SHOT_LATE") != nullptr;
}

void GameTestHooks::afterTick(MainLoop& l) {
  game::Runtime& rt = *l.game.runtime;
  if (l.s.run.qwelPlay && typingPlay.tick(rt, l.hooks.game, l.s.out)) l.running = false;
  for (const std::uint64_t at : l.s.run.shotAt) {
    // Only the exact frame counts, checked after each tick.
    if (at != rt.frameNumber) continue;
    if (lateShots)
      lateShot = kLateShotPasses;
    else
      l.shot.due = true;
  }
  std::vector<Checkpoint>& checkpoints = l.w.checkpoints;
  if (checkpoints.empty()) return;
  watch.see(rt.frameNumber, rt.mem.u8(port::A::kArea), rt.mem.u8(port::A::kChapterEnded) != 0, rt.mem.s16(port::A::kMode),
            rt.mem.s16(port::A::kSubMode), l.ticks.totalTicks);
  for (Checkpoint& c : checkpoints) {
    // One named shot at a time: of two checkpoints reached in the same tick, the second waits
    // until the name is empty again and is then tested anew, so an event that has changed
    // meanwhile no longer counts.
    if (c.reached || !l.shot.name.empty()) continue;
    if (!watch.reached(c, rt.frameNumber, l.ticks.totalTicks)) continue;
    c.reached = true;
    l.shot.name = c.name;
    l.shot.due = true;
  }
}

void GameTestHooks::afterShot(MainLoop& l) {
  const std::vector<std::uint64_t>& shots = l.s.run.shotAt;
  // The frame list need not be sorted, so its largest entry decides.
  if (!shots.empty() && l.game.runtime->frameNumber >= *std::max_element(shots.begin(), shots.end()))
    l.running = false;
  const std::vector<Checkpoint>& checkpoints = l.w.checkpoints;
  if (!checkpoints.empty() &&
      std::all_of(checkpoints.begin(), checkpoints.end(), [](const Checkpoint& c) { return c.reached; }))
    l.running = false;
}

void GameTestHooks::drawnPass(MainLoop& l) {
  // Tested before the countdown, so the shot falls on the pass that lowers it to 0.
  if (lateShot == 1) l.shot.due = true;
  if (lateShot > 0) --lateShot;
  const game::Runtime& rt = *l.game.runtime;
  // Checkpoints are given up at the frame limit or once the runtime stops ticking; those not
  // reached are logged before the run ends.
  if (l.w.checkpoints.empty() || (rt.frameNumber < kCheckpointsGiveUp && !rt.stopTicking)) return;
  for (const Checkpoint& c : l.w.checkpoints)
    if (!c.reached) SDL_Log("checkpoint not reached: %s", c.name.c_str());
  l.running = false;
}

void GameTestHooks::beforePause(MainLoop& l) {
  // l.paused is still the state before this pass's pause step, which then finds the toggle already
  // set.
  const PauseAt::Step step = pauseAt.pass(l.game.runtime->frameNumber, l.paused);
  if (step.toggle) l.pauseInput.toggle = true;
  if (step.shot) l.shot.due = true;
}

void GameTestHooks::record(MainLoop& l) {
  const bool gameScreen = l.w.screenState == kGameScreen;
  // VESK_QWEL_REC alone records the game screen while it plays the typing
  // mode.
  const bool typingPlay = gameScreen && l.game.runtime && l.game.runtime->typingMode;
  if (!recording || (!everyScreen && !typingPlay)) return;
  // Outside the game screen there is no moving frame number to go by, so the loop's pass count
  // names and spaces the pictures.
  const std::uint64_t index = gameScreen && l.game.runtime ? l.game.runtime->frameNumber : l.passes;
  if (const std::optional<std::string> path = recorder.take(index, gameScreen, l.width, l.height)) {
    // Binds the window's framebuffer, so the read-back does not take an offscreen one left bound
    // by the drawing.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    writer.offer({*path, l.width, l.height, Renderer::readBack(l.width, l.height), true});
  }
  // Outside the block above, since passes without a picture can also complete the count.
  if (recorder.done()) l.running = false;
}

void GameTestHooks::interpDump(MainLoop& l, float alpha, const game::FrameSnapshot* from) {
  const RunOptions& run = l.s.run;
  const std::uint64_t frame = l.game.runtime->frameNumber;
  // A start frame of 500 covers frames 500 to 502. Passes with a screenshot due are left out.
  if (run.interpDumpDir.empty() || l.shot.due || frame < run.interpDumpAt || frame > run.interpDumpAt + 2) return;
  std::vector<std::uint8_t> rgb = Renderer::offscreenImage(l.width, l.height, [&] {
    gl::Viewport(0, 0, l.width, l.height);
    l.drawScene(alpha, from);
  });
  if (rgb.empty()) return;
  char name[64];
  // The running number keeps apart the several passes drawn of one game frame, even at equal
  // alpha.
  std::snprintf(name, sizeof name, "/f%llu_r%04llu_a%.3f.png", static_cast<unsigned long long>(frame),
                static_cast<unsigned long long>(dumps++), static_cast<double>(alpha));
  const std::string path = run.interpDumpDir + name;
  const game::GameView* v = l.game.view.get();
  SDL_Log("interp dump: frame %llu alpha %.3f camera %s, items %d blended, %d unmatched, %d jumped -> %s",
          static_cast<unsigned long long>(frame), static_cast<double>(alpha),
          !v ? "newest" : v->cameraWasCut ? "cut" : v->cameraBlended ? "blended" : "newest",
          v ? static_cast<int>(v->interpBlended) : 0, v ? static_cast<int>(v->interpUnmatched) : 0,
          v ? static_cast<int>(v->interpJumped) : 0, path.c_str());
  std::error_code ec;
  std::filesystem::create_directories(run.interpDumpDir, ec);
  writer.write({path, l.width, l.height, std::move(rgb), false});
}

}  // namespace vesk
