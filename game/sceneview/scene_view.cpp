/*
 * Shows a cut scene by running the real game silently until the scene starts, then rewinding to a
 * snapshot from shortly before and playing on from there. begin opens the seek, which runs in
 * slices and ends in watchFrom when the scene is seen or in giveUp when the play went elsewhere.
 * While playing, afterFrame waits for the same start again and decides when the scene is over;
 * replay returns to the kept snapshot without a new seek. The state field steers all of this, and
 * started serves both the seek and the playing, so its remembered counters must be renewed after
 * each rewind.
 */
#include "game/sceneview/scene_view.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>

#include "game/netplay/runtime_state.h"
#include "game/runtime/runtime.h"
#include "game/session/autofire.h"
#include "game/sceneview/viewer_hints.h"
#include "port/layout.h"
#include "util/restore.h"

namespace vesk::game {
namespace {

using port::A;

// During the ending the area byte beside the chapter holds the ending's
// phase: below 3 the farewell, 3 the staff roll.
constexpr std::uint32_t kEndingPhase = A::kArea;
constexpr int kStaffRollPhase = 3;
// The play's values while a game is played and while its ending plays.
constexpr std::uint16_t kModeGame = 4, kSubModeEnding = 8;
constexpr int kEndingChapter = 6;
// A seat's routine word: at this offset of its record; values from the
// first player-scene routine upwards run a player scene.
constexpr std::uint32_t kRoutineWord = 176;
constexpr std::uint32_t kFirstSceneRoutine = 0x4BAB0;

// The seek: a snapshot every 30 frames, at most 6 kept; the margin before
// the start that the watching begins at.
constexpr std::uint64_t kSnapEvery = 30;
// Six snapshots 30 frames apart reach back at least 150 frames, more than the largest margin, so a
// full ring holds one that is old enough.
constexpr std::size_t kRingMost = 6;
constexpr std::uint64_t kMargin = 90, kEndingMargin = 20;
// The play's ends, in frames since the scene was seen to start.
constexpr std::uint64_t kStaffRollMost = 7200, kEndingMost = 3600;
constexpr std::uint64_t kMagicianDefeatMost = 1400, kBossDefeatMost = 600;
constexpr std::uint64_t kSceneSettle = 20, kSceneMost = 2400;
constexpr int kOverFrames = 44;
// Frames after the kept moment within which the scene must be seen to start.
constexpr std::uint64_t kStartWait = 690;
// These count from 0, like SceneEntry::chapter.
constexpr int kMagicianChapter = 3, kHangedmanChapter = 1;

bool chapterEnded(const Runtime& rt) { return rt.clearState.active != 0; }

}  // namespace

// A row outside the table falls back to row 0, so callers can use the reference unchecked.
const SceneEntry& SceneView::entry() const {
  const std::vector<SceneEntry>& table = sceneEntries();
  const std::size_t i = row >= 0 && static_cast<std::size_t>(row) < table.size() ? static_cast<std::size_t>(row) : 0;
  return table[i];
}

bool SceneView::endingScene() const {
  const int scene = entry().scene;
  return scene == kSceneEnding || scene == kSceneStaffRoll;
}

int SceneView::bossDeaths(const Runtime& rt) const {
  return entry().chapter == kMagicianChapter ? rt.magicianDeaths : rt.bossEvent4Count;
}

// A start shows as a change of these counts, so they are the baseline for started and must be
// taken after the game state they belong to is in place.
void SceneView::noteCounters(const Runtime& rt) {
  lastSceneStarts = rt.sceneCount;
  lastBossDeaths = bossDeaths(rt);
}

// The music field is not filled here; watchFrom sets it for the one snapshot it keeps.
SceneView::Snap SceneView::take(Runtime& rt) {
  Snap s;
  s.gameState = std::make_shared<net::RuntimeState>();
  s.gameState->save(rt);
  s.lastScene = rt.playerScenes[1];
  s.fourSeatScene = rt.playerScenes[0];
  s.sceneStarts = rt.sceneCount;
  s.frame = rt.frameNumber;
  return s;
}

// Only flags the music as pending rather than playing it. The ending latch is cleared so that an
// ending scene can be reported again, but the counters are left to the caller, which follows up
// with noteCounters.
void SceneView::put(Runtime& rt, const Snap& snap) {
  rt.sprites_ensure();
  if (snap.gameState) snap.gameState->restore(rt);
  rt.playerScenes[1] = snap.lastScene;
  rt.playerScenes[0] = snap.fourSeatScene;
  rt.sceneCount = snap.sceneStarts;
  music = snap.music;
  musicPending = true;
  endingLatch = false;
  const SceneEntry& e = entry();
  rt.stagedDefeat = e.scene == kSceneBossDefeat && e.chapter == kHangedmanChapter ? 1 : 0;
}

void SceneView::begin(Runtime& rt) {
  message.clear();
  paused = slow = false;
  running = false;
  keptArea = -1;
  overCount = 0;
  ring.clear();
  seekFrames = 0;
  keptSnaps.clear();
  cueLog.clear();
  noteCounters(rt);
  endingLatch = false;
  beginFrame = rt.frameNumber;
  // A first snapshot at once gives even a scene that starts on the next frames a moment to go back
  // to.
  ring.push_back(take(rt));
  // The state must change before applyCast, which switches the cast on only when the viewer is not
  // idle.
  state = kSeeking;
  applyCast(rt);
}

// Leaves the game where the seek ended and only turns the viewer idle; the next applyCast then
// takes the cast out again.
void SceneView::giveUp(Runtime& rt) {
  char text[160];
  std::snprintf(text, sizeof text, "Scene %02d was not reached: the play went another way, frame %llu.", entry().scene,
                static_cast<unsigned long long>(rt.frameNumber));
  message = text;
  messageNew = true;
  ring.clear();
  state = kIdle;
}

// Picks the newest snapshot at least the margin before the start, or the oldest one when none is
// that old. For a start at frame 1000 with snapshots at 840, 870 and so on to 990, a normal scene
// takes 900 (900 + 90 <= 1000) and an ending scene 960.
void SceneView::watchFrom(Runtime& rt) {
  startFrame = rt.frameNumber;
  const std::uint64_t margin = endingScene() ? kEndingMargin : kMargin;
  Snap chosen;
  if (!ring.empty()) {
    const Snap* pick = &ring.front();
    for (const Snap& s : ring)
      if (s.frame + margin <= startFrame) pick = &s;
    chosen = *pick;
  } else {
    chosen = take(rt);
  }
  // The log runs in frame order, so the last music command up to the chosen frame wins: that is
  // the tune to be heard at that moment.
  if (rt.audio != nullptr)
    for (const auto& [frame, code] : cueLog)
      if (frame <= chosen.frame && rt.audio->isMusicCode(code)) chosen.music = code;
  cueLog.clear();
  ring.clear();
  put(rt, chosen);
  watchFrame = chosen.frame;
  // Kept under row, players and models together, so replay finds it only while all three are the
  // same.
  keptSnaps[{row, players, models}] = chosen;
  for (Runtime::GunInput& gun : rt.gunInput) gun = {};
  // The rewound game starts the scene again: its start is to be seen anew.
  noteCounters(rt);
  state = kPlaying;
}

void SceneView::seek(Runtime& rt, double budgetMs, const std::function<void(Runtime&)>& perFrame) {
  const auto t0 = std::chrono::steady_clock::now();
  seekWhile(rt, perFrame, [&] {
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - t0;
    return spent.count() < budgetMs;
  });
}

// The limit is asked after a frame has run, so a count of 3 runs three frames, and 0 still runs
// one.
void SceneView::seekByFrames(Runtime& rt, std::uint64_t frames, const std::function<void(Runtime&)>& perFrame) {
  std::uint64_t ran = 0;
  seekWhile(rt, perFrame, [&] { return ++ran < frames; });
}

void SceneView::seekWhile(Runtime& rt, const std::function<void(Runtime&)>& perFrame,
                          const std::function<bool()>& more) {
  if (state != kSeeking) return;
  Audio* const sink = rt.audio;
  auto* const record = rt.cueRecord;
  rt.audio = nullptr;  // nothing sounds while seeking; the commands are logged
  rt.cueRecord = &cueLog;
  const SceneEntry& e = entry();
  const bool ending = endingScene();
  for (;;) {
    // The frame test keeps the snapshot from begin, or one from an earlier slice, from being
    // stored twice for the same frame.
    if (rt.frameNumber % kSnapEvery == 0 && (ring.empty() || ring.back().frame != rt.frameNumber)) {
      ring.push_back(take(rt));
      if (ring.size() > kRingMost) ring.pop_front();
    }
    if (perFrame) perFrame(rt);
    rt.frame();
    ++seekFrames;
    if (started(rt)) {
      rt.audio = sink;  // the music of the kept moment is asked of the sink
      watchFrom(rt);
      break;
    }
    // A normal scene is lost as soon as the chapter differs from its own; an ending scene only if
    // the chapter is below its own, since the ending itself runs under chapter number 6.
    const int chapter = rt.mem.s8(A::kChapter);
    // An ending scene lies past chapter 4's end and the ending's own start,
    // so neither stops its seek.
    const bool lost = (!ending && chapterEnded(rt)) || rt.gameEnded != 0 ||
                      (!ending && rt.startedChapter >= 0 && rt.startedChapter != e.chapter) ||
                      (ending ? e.chapter > chapter : e.chapter != chapter) ||
                      rt.frameNumber >= beginFrame + kSeekMost + 1;
    if (lost) {
      giveUp(rt);
      break;
    }
    if (!more()) break;
  }
  // The sink and the recorder are put back on each way out of the loop, so between slices the game
  // has its own again.
  rt.audio = sink;
  rt.cueRecord = record;
}

// Reports a start once, not for as long as the scene lasts. Normal scenes and defeats compare a
// counter with its remembered value; an ending has no counter, so a latch marks its condition as
// already reported until it stops holding.
bool SceneView::started(Runtime& rt) {
  const SceneEntry& e = entry();
  port::Mem& mem = rt.mem;
  if (endingScene()) {
    const bool mapped = mem.host(A::kMode) != nullptr && mem.host(A::kChapter) != nullptr;
    const bool holds = mapped && mem.u16(A::kMode) == kModeGame && mem.u16(A::kSubMode) == kSubModeEnding &&
                       mem.s8(A::kChapter) == kEndingChapter &&
                       (e.scene == kSceneStaffRoll ? mem.u8(kEndingPhase) == kStaffRollPhase
                                                   : mem.u8(kEndingPhase) < kStaffRollPhase);
    if (!holds) {
      endingLatch = false;
      return false;
    }
    if (endingLatch) return false;
    endingLatch = true;
    return true;
  }
  if (mem.host(A::kChapter) == nullptr) return false;
  if (e.scene == kSceneBossDefeat) {
    const int deaths = bossDeaths(rt);
    if (deaths == lastBossDeaths) return false;
    // The new count is remembered even if the chapter is wrong, so that one death cannot match on
    // a later call.
    lastBossDeaths = deaths;
    return mem.s8(A::kChapter) == e.chapter;
  }
  if (rt.sceneCount == lastSceneStarts) return false;
  lastSceneStarts = rt.sceneCount;
  return rt.playerScenes[1] == e.scene && mem.s8(A::kChapter) == e.chapter;
}

void SceneView::afterFrame(Runtime& rt) {
  if (state == kOver) {
    // The staged defeat set by put is withdrawn on the first call after the scene is over.
    if (rt.stagedDefeat != 0) rt.stagedDefeat = 0;
    return;
  }
  if (state != kPlaying) return;
  port::Mem& mem = rt.mem;
  if (!running && started(rt)) {
    running = true;
    playFrame = rt.frameNumber;
    endingPhase = mem.u8(kEndingPhase);
  }
  if (!running) {
    // If the rewound game does not show the scene in time, the viewer ends instead of waiting on.
    if (rt.frameNumber > watchFrame + kStartWait) state = kOver;
    return;
  }
  const SceneEntry& e = entry();
  const std::uint64_t since = rt.frameNumber - playFrame;
  if (endingScene()) {
    const std::uint64_t most = e.scene == kSceneStaffRoll ? kStaffRollMost : kEndingMost;
    const bool goesOn = mem.u8(kEndingPhase) == endingPhase && mem.s8(A::kChapter) == kEndingChapter &&
                        mem.u16(A::kSubMode) == kSubModeEnding && !chapterEnded(rt) && since <= most;
    if (goesOn) {
      // Remembered on each frame the ending goes on, because by the time its end is noticed the
      // area may already have changed.
      keptArea = rt.area;
    } else {
      state = kOver;
      if (keptArea > 0) rt.area = keptArea;  // the ending's last picture stays
    }
  } else if (e.scene == kSceneBossDefeat) {
    const std::uint64_t most = e.chapter == kMagicianChapter ? kMagicianDefeatMost : kBossDefeatMost;
    if (chapterEnded(rt) || mem.s8(A::kChapter) != e.chapter || since > most) state = kOver;
  } else {
    const auto routineEnded = [&](std::uint32_t seat) {
      return mem.u32(A::kSeats + A::kSeatBytes * seat + kRoutineWord) < kFirstSceneRoutine;
    };
    // The second seat counts only with two or more players; alone, seat 0 decides.
    const bool scenesEnded = routineEnded(0) && (players < 2 || routineEnded(1));
    // The count adds up and is not reset by a frame in between. If the condition holds from the
    // first counted frame, 21, the 45th count comes at frame 65 and ends the scene.
    if (since > kSceneSettle && (mem.u32(A::kShotsLive) != 0 || scenesEnded)) ++overCount;
    if (since > kSceneMost || overCount > kOverFrames) state = kOver;
  }
}

// Returns false and changes nothing when no moment is kept for the current row, players and
// models. Otherwise it repeats the reset of watchFrom: state first, then guns and counters.
bool SceneView::replay(Runtime& rt) {
  const auto kept = keptSnaps.find({row, players, models});
  if (kept == keptSnaps.end()) return false;
  put(rt, kept->second);
  for (Runtime::GunInput& gun : rt.gunInput) gun = {};
  noteCounters(rt);
  running = false;
  keptArea = -1;
  overCount = 0;
  paused = false;
  state = kPlaying;
  return true;
}

std::vector<std::string> SceneView::lines(const Runtime& rt) const {
  // Hidden hints still let the seek show its progress and the way back.
  if (hintsHidden && state != kSeeking) return {};
  const SceneEntry& e = entry();
  std::vector<std::string> out;
  char text[200];
  std::snprintf(text, sizeof text, "CUT-SCENE %d-%02d %s  %dP %s", e.chapter + 1, e.scene, e.title, players,
                models == 1 ? "PC" : "arcade");
  out.emplace_back(text);
  if (state == kOver) {
    out.push_back(overLine(freeCam.active, padStyle));
  } else if (state == kSeeking) {
    std::snprintf(text, sizeof text, "Fast-forward ... frame %llu  Esc back",
                  static_cast<unsigned long long>(rt.frameNumber));
    out.emplace_back(text);
  } else {
    out.push_back(keysLine(paused, slow, freeCam.active, padStyle, freeCam.fast, freeCam.slowCam));
  }
  if (state == kPlaying || state == kOver) out.push_back(fxLine(fx[0], fx[1], fx[2]));
  if (castOpen && state != kSeeking)
    for (std::string& line : castLines()) out.push_back(std::move(line));
  return out;
}

std::vector<std::string> SceneView::hintLines() const {
  if (hintsHidden) return {};
  std::vector<std::string> out;
  out.push_back(state == kOver ? overLine(freeCam.active, padStyle)
                               : keysLine(paused, slow, freeCam.active, padStyle, freeCam.fast, freeCam.slowCam));
  if (state != kSeeking) out.push_back(fxLine(fx[0], fx[1], fx[2]));
  if (castOpen)
    for (std::string& line : castLines()) out.push_back(std::move(line));
  return out;
}

// Switching on starts from the given game camera each time, not from the pose the free camera had
// when it stopped.
void SceneView::freeCamToggle(const Camera& gameCamera) {
  if (freeCam.active)
    freeCam.stop();
  else
    freeCam.start(gameCamera);
}

// The quiet flag is global, so the guard puts its former value back when the function returns.
void quietAutofire(Runtime& rt) {
  const util::Restore<bool> keep(gAutofireQuiet);
  gAutofireQuiet = true;
  std::array<bool, 4> held{};
  autofire(rt, rt.frameNumber, held);
}

// Autofire plays only in the stretch between the rewind and the scene's start; otherwise, the
// scene itself included, the gun input is cleared.
void viewerGunInput(Runtime& rt, bool playing, bool sceneStarted) {
  if (playing && !sceneStarted) {
    quietAutofire(rt);
    return;
  }
  for (Runtime::GunInput& gun : rt.gunInput) gun = {};
}

}  // namespace vesk::game
