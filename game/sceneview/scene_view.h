// The cut-scene viewer: in a game booted for it, it runs the play forward
// without sound until the chosen scene starts, saving the game every 30
// frames; then it goes back to a saved moment shortly before the start,
// keeps it, and lets the scene play at normal speed with the chosen cast,
// decides when it is over and replays it from the kept moment at once. It
// gives the status and key-hint lines drawn over the picture. Main thread
// only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/sceneview/free_cam.h"
#include "game/sceneview/scene_table.h"
#include "render/renderer.h"

namespace vesk::net {
class RuntimeState;
}

namespace vesk::game {
class Runtime;

class SceneView {
 public:
  enum State : int { kIdle = 0, kSeeking = 1, kPlaying = 2, kOver = 3 };
  // The most frames a seek runs before it gives the scene up.
  static constexpr std::uint64_t kSeekMost = 80000;

  // One saved moment of the game: the whole game state, and beside it the
  // scene values and the music that the moment had.
  struct Snap {
    std::shared_ptr<net::RuntimeState> gameState;
    int lastScene = -1, fourSeatScene = -1, sceneStarts = 0;
    std::uint64_t frame = 0;
    std::uint32_t music = 0;  // the music command in force, 0 unknown
  };

  // One actor of the cast: the name shown, the body type drawn for a role
  // and the word of the cast text.
  struct Actor {
    const char* label;
    int body;
    const char* key;
  };

  using CueRecord = std::pair<std::uint64_t, std::uint32_t>;  // frame, sound command

  int row = 0;      // index into sceneEntries()
  int players = 4;  // 1 to 4
  int models = 0;   // 0 arcade, 1 PC
  int state = kIdle;
  bool paused = false;
  bool slow = false;
  bool cleanView = true;
  bool subtitles = true;
  int padStyle = -1;  // button names of the hint lines; -1 keyboard
  int cast[4] = {0, 1, 2, 3};
  bool castOpen = false;
  int castRole = 0;
  std::uint64_t keysShownAt = 0;
  std::string message;  // the last failure
  bool messageNew = false;
  FreeCam freeCam;
  bool hintsHidden = false;
  bool fx[3] = {true, true, true};  // hit sparks, muzzle flash, blood
  std::uint64_t startFrame = 0;     // where the seek saw the scene start
  std::uint64_t watchFrame = 0;     // the frame the watching starts from
  std::uint64_t seekFrames = 0;
  std::vector<CueRecord> cueLog;  // sound commands of the seek
  bool musicPending = false;
  std::uint32_t music = 0;
  std::map<std::tuple<int, int, int>, Snap> keptSnaps;  // by (row, players, models)
  std::deque<Snap> ring;
  int lastSceneStarts = 0;
  int lastBossDeaths = 0;
  std::uint64_t beginFrame = 0;
  bool running = false;
  int overCount = 0;
  std::uint64_t playFrame = 0;
  int keptArea = -1;
  bool endingLatch = false;
  int endingPhase = -1;

  // A new saved moment of the running game.
  static Snap take(Runtime& rt);
  // Puts a saved moment back into the game.
  void put(Runtime& rt, const Snap& snap);
  // Starts viewing `row` in a game just booted for it.
  void begin(Runtime& rt);
  // Runs the game towards the scene for about budgetMs of wall time (at
  // least one frame), perFrame (may be empty) before each frame.
  void seek(Runtime& rt, double budgetMs, const std::function<void(Runtime&)>& perFrame);
  // The same for `frames` frames (at least one), whatever time they take:
  // the seek of a run that counts its time by frames.
  void seekByFrames(Runtime& rt, std::uint64_t frames, const std::function<void(Runtime&)>& perFrame);
  // True once as the viewed scene starts.
  bool started(Runtime& rt);
  bool endingScene() const;
  // The step after each game frame while the scene plays.
  void afterFrame(Runtime& rt);
  // Plays the scene again from its kept moment; false without one.
  bool replay(Runtime& rt);
  // The status lines and, under them, the hint lines.
  std::vector<std::string> lines(const Runtime& rt) const;
  // The hint lines alone.
  std::vector<std::string> hintLines() const;
  // Leaves the free camera, or starts it at the game's camera.
  void freeCamToggle(const Camera& gameCamera);

  // The cast.
  static const std::vector<Actor>& actors();
  static const char* roleName(int role);
  void castStep(int role, int direction);
  bool castDefault() const;
  const char* castLabel(int role) const;
  std::vector<std::string> castLines() const;
  std::string castString() const;
  bool castFrom(const std::string& text);
  // Hands the cast to the running game while the viewer is not idle, and
  // takes it back when it is.
  void applyCast(Runtime& rt) const;

 private:
  const SceneEntry& entry() const;
  int bossDeaths(const Runtime& rt) const;
  // Notes the start counters as they stand, so that a scene start after a
  // rewind is seen again.
  void noteCounters(const Runtime& rt);
  void giveUp(Runtime& rt);
  void watchFrom(Runtime& rt);
  // The seek's frames while `more` says go on (asked after each frame).
  void seekWhile(Runtime& rt, const std::function<void(Runtime&)>& perFrame, const std::function<bool()>& more);
};

// One game frame's gun input while the viewer is on, for the window's ticks
// and the headless check alike: while it plays a scene that has not started
// yet, the game's automatic fire (kept quiet) carries the play there; once
// the scene has started, and in every other state, all four seats' guns
// rest, whatever the pads, light guns and keys gave them.
void viewerGunInput(Runtime& rt, bool playing, bool sceneStarted);

// The game's automatic fire with its log kept quiet, as the viewer's seek
// and play use it.
void quietAutofire(Runtime& rt);

}  // namespace vesk::game
