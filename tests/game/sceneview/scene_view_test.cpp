#include "game/sceneview/scene_view.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/netplay/state_hash.h"
#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::Runtime;
using vesk::game::sceneEntryOf;
using vesk::game::SceneView;
using vesk::port::A;

constexpr int kRowStanceShoot = 7;   // chapter 2, scene 9
constexpr int kRowHangedman = 12;    // chapter 2, scene 21
constexpr int kRowMagician = 17;     // chapter 4, scene 21
constexpr int kRowGoodbye = 18;      // chapter 4, scene 19
constexpr int kRowStaffRoll = 19;    // chapter 4, scene 20
constexpr std::uint32_t kSeat0Routine = A::kSeats + 176, kSeat1Routine = A::kSeats + A::kSeatBytes + 176;

// An audio sink with the PC cue rows: row 17 starts a track, row 18 stops
// the music, the others are effects.
struct MusicAudio : vesk::test::CueAudio {
  static constexpr std::uint32_t kTrack = 0xA01009, kStop = 0xA0100A, kEffect = 0xA01002;
  MusicAudio() {
    std::string err;
    init("", false, err);
    Audio::cues.resize(269);
    for (int i = 0; i < 269; ++i) Audio::cues[static_cast<std::size_t>(i)] = {1, "", i};
    Audio::cues[17] = {3, "", 5};
    Audio::cues[18] = {3, "", -1};
  }
};

// A running game on the synthetic board with a script of what the play does
// at given frames: the script runs before every frame, in the seek and in
// the playback alike, so a rewound game plays the same again.
struct SceneViewBoard : vesk::test::RuntimeBoard {
  SceneView view;
  std::map<std::uint64_t, std::function<void(Runtime&)>> script;
  int frames = 0;

  SceneViewBoard() {
    mem.set8(A::kChapter, 1);
    rt.frameNumber = 1;  // not a multiple of 30: begin's snapshot is the only one at first
  }
  void at(std::uint64_t frame, std::function<void(Runtime&)> step) { script[frame] = std::move(step); }
  void scripted(Runtime& r) {
    ++frames;
    const auto step = script.find(r.frameNumber);
    if (step != script.end()) step->second(r);
  }
  std::function<void(Runtime&)> perFrame() {
    return [this](Runtime& r) { scripted(r); };
  }
  // A player scene started by the camera job at a frame.
  void sceneAt(std::uint64_t frame, int scene) {
    at(frame, [scene](Runtime& r) {
      r.playerScenes[1] = scene;
      ++r.sceneCount;
    });
  }
  void seekAll() {
    while (view.state == SceneView::kSeeking) view.seek(rt, 1e9, perFrame());
  }
  // Plays frames as the main loop does while the scene plays.
  int play(int most) {
    int n = 0;
    for (; n < most && view.state == SceneView::kPlaying; ++n) {
      scripted(rt);
      rt.frame();
      view.afterFrame(rt);
    }
    return n;
  }
  void start(int row, int players = 2) {
    view.row = row;
    view.players = players;
    view.begin(rt);
  }
};

TEST(SceneTable, RowsLabelsLinesAndLookUp) {
  EXPECT_EQ(vesk::game::sceneEntries().size(), 20u);
  EXPECT_EQ(sceneEntryOf(2, 21), 12);
  EXPECT_EQ(sceneEntryOf(4, 21), 17);
  EXPECT_EQ(sceneEntryOf(1, 1), -1);
  EXPECT_EQ(sceneEntryOf(2, 10), 10);
  const auto labels = vesk::game::sceneRowLabels();
  ASSERT_EQ(labels.size(), 20u);
  EXPECT_EQ(labels[1], "1-02 Walk and shoot");
  EXPECT_EQ(labels[10], "2-10 Jump down b");
  EXPECT_EQ(labels[19], "4-20 Staff roll");
  struct Line {
    int row;
    const char* text;
  };
  for (const Line& c : {
           Line{0, "Chapter 1, scene 00: four bodies with 3 or 4 players"},
           Line{3, "Chapter 1, scene 04, route 1:0=1,1:5=1: two bodies, as in a 2-player game"},
           Line{12, "The boss's defeat: from the killing shot (Free Cam: F / L3)"},
           Line{18, "The ending, after the Magician: players 3 and 4 follow player 2 a beat later"},
           Line{19, "The ending's staff roll (the credits), after the farewell, up to the END card"},
           Line{20, ""},
           Line{-1, ""},
       })
    EXPECT_EQ(vesk::game::sceneLine(c.row), c.text) << c.row;
}

TEST(SceneView, TheSeekRewindsToTheLastSnapshotNinetyFramesBeforeTheStartAndThePlaySeesItAgain) {
  SceneViewBoard b;
  b.sceneAt(200, 5);  // another scene first: counted, not ours
  b.sceneAt(400, 9);
  b.start(kRowStanceShoot, 1);
  EXPECT_EQ(b.view.state, SceneView::kSeeking);
  b.seekAll();
  ASSERT_EQ(b.view.state, SceneView::kPlaying) << b.view.message;
  EXPECT_EQ(b.view.startFrame, 401u);
  // Snapshots at 30-frame marks; the last one with 90 frames before 401 is 300.
  EXPECT_EQ(b.view.watchFrame, 300u);
  EXPECT_EQ(b.rt.frameNumber, 300u);
  EXPECT_EQ(b.view.keptSnaps.size(), 1u);
  EXPECT_TRUE(b.view.ring.empty());
  EXPECT_TRUE(b.view.cueLog.empty());
  EXPECT_TRUE(b.view.musicPending);
  EXPECT_EQ(b.rt.stagedDefeat, 0);
  // The rewound game starts the scene at the same frame, and the watching sees it.
  b.play(200);
  EXPECT_TRUE(b.view.running);
  EXPECT_EQ(b.view.playFrame, 401u);
  // The seats run no scene routine (their words are 0): with one player the
  // scene counts 44 frames more after its first 20, then it is over.
  EXPECT_EQ(b.view.state, SceneView::kOver);
  EXPECT_EQ(b.rt.frameNumber, 401u + 21 + 44);
}

TEST(SceneView, WithTwoPlayersBothSeatsRoutinesMustEnd) {
  SceneViewBoard b;
  b.sceneAt(100, 9);
  b.at(100, [](Runtime& r) {
    r.playerScenes[1] = 9;
    ++r.sceneCount;
    r.mem.set32(kSeat1Routine, 0x4C3A0);  // seat 1 still runs a scene routine
  });
  b.start(kRowStanceShoot, 2);
  b.seekAll();
  ASSERT_EQ(b.view.state, SceneView::kPlaying);
  b.play(3000);
  // Never counted: over only at its longest, 2400 frames after the start.
  EXPECT_EQ(b.rt.frameNumber, 101u + 2401);

  // With one player the same play looks at seat 0 alone.
  SceneViewBoard one;
  one.at(100, [](Runtime& r) {
    r.playerScenes[1] = 9;
    ++r.sceneCount;
    r.mem.set32(kSeat1Routine, 0x4C3A0);
  });
  one.start(kRowStanceShoot, 1);
  one.seekAll();
  one.play(3000);
  EXPECT_EQ(one.rt.frameNumber, 101u + 21 + 44);
}

TEST(SceneView, AReplayStartsAtOnceFromTheSameMomentWithTheSameMusicAndPlaysTheSame) {
  SceneViewBoard b;
  vesk::test::CueAudio audio;
  b.rt.audio = &audio;
  b.sceneAt(250, 9);
  b.start(kRowStanceShoot);
  b.seekAll();
  EXPECT_EQ(b.rt.audio, &audio);  // the sink is back after the seek
  ASSERT_EQ(b.view.state, SceneView::kPlaying);
  const std::uint64_t from = b.view.watchFrame;
  b.play(3000);
  ASSERT_EQ(b.view.state, SceneView::kOver);
  const auto endHash = vesk::net::gameHash(b.rt);
  const std::uint64_t end = b.rt.frameNumber;
  for (int i = 0; i < 2; ++i) {
    b.view.paused = true;
    b.view.musicPending = false;
    const int framesBefore = b.frames;
    ASSERT_TRUE(b.view.replay(b.rt));
    EXPECT_EQ(b.frames, framesBefore);  // no seek
    EXPECT_EQ(b.view.state, SceneView::kPlaying);
    EXPECT_FALSE(b.view.paused);
    EXPECT_TRUE(b.view.musicPending);
    EXPECT_EQ(b.rt.frameNumber, from);
    b.play(3000);
    EXPECT_EQ(b.rt.frameNumber, end);
    EXPECT_EQ(vesk::net::gameHash(b.rt), endHash);
  }
  // Another player count has no kept moment.
  b.view.players = 3;
  EXPECT_FALSE(b.view.replay(b.rt));
}

TEST(SceneView, TheKeptMusicIsTheLastMusicCommandAtOrBeforeTheKeptMoment) {
  SceneViewBoard b;
  MusicAudio audio;
  ASSERT_TRUE(audio.isMusicCode(MusicAudio::kTrack));
  ASSERT_FALSE(audio.isMusicCode(MusicAudio::kEffect));
  b.rt.audio = &audio;
  b.sceneAt(400, 9);
  const auto cue = [](std::uint32_t code) { return [code](Runtime& r) { r.sound_cue(code); }; };
  b.at(100, cue(MusicAudio::kTrack));
  b.at(250, cue(MusicAudio::kStop));
  b.at(280, cue(MusicAudio::kEffect));
  b.at(350, cue(MusicAudio::kTrack));  // after the kept moment
  b.start(kRowStanceShoot);
  b.seekAll();
  ASSERT_EQ(b.view.state, SceneView::kPlaying);
  EXPECT_EQ(b.view.watchFrame, 300u);
  EXPECT_EQ(b.view.music, MusicAudio::kStop);
  EXPECT_EQ(b.view.keptSnaps.begin()->second.music, MusicAudio::kStop);
  EXPECT_TRUE(audio.cues.empty());  // nothing sounded while seeking
  EXPECT_EQ(b.rt.cueRecord, nullptr);
  // Played, the commands sound again.
  b.play(60);
  EXPECT_EQ(audio.cues, (std::vector<std::uint32_t>{MusicAudio::kTrack}));
}

TEST(SceneView, AZeroBudgetRunsOneFrameACall) {
  SceneViewBoard b;
  b.sceneAt(50, 9);
  b.start(kRowStanceShoot);
  for (int i = 1; i <= 5; ++i) {
    b.view.seek(b.rt, 0, b.perFrame());
    EXPECT_EQ(b.frames, i);
    EXPECT_EQ(b.view.seekFrames, static_cast<std::uint64_t>(i));
  }
  // Not seeking: nothing runs.
  b.view.state = SceneView::kPlaying;
  b.view.seek(b.rt, 0, b.perFrame());
  EXPECT_EQ(b.frames, 5);
}

TEST(SceneView, TheSeekKeepsAtMostSixSnapshots) {
  SceneViewBoard b;
  b.sceneAt(2000, 9);
  b.start(kRowStanceShoot);
  for (int i = 0; i < 400; ++i) b.view.seek(b.rt, 0, b.perFrame());
  ASSERT_EQ(b.view.state, SceneView::kSeeking);
  ASSERT_EQ(b.view.ring.size(), 6u);
  EXPECT_EQ(b.view.ring.front().frame, 240u);
  EXPECT_EQ(b.view.ring.back().frame, 390u);
}

TEST(SceneView, TheSeekGivesUpWhenThePlayGoesAnotherWay) {
  struct Case {
    const char* what;
    std::function<void(Runtime&)> step;
  };
  const Case cases[] = {
      {"another chapter", [](Runtime& r) { r.mem.set8(A::kChapter, 2); }},
      {"the game ended", [](Runtime& r) { r.gameEnded = 1; }},
      {"the chapter ended", [](Runtime& r) { r.clearState.active = 1; }},
      {"another chapter started", [](Runtime& r) { r.startedChapter = 2; }},
  };
  for (const Case& c : cases) {
    SceneViewBoard b;
    b.at(100, c.step);
    b.sceneAt(500, 9);
    b.start(kRowStanceShoot);
    b.seekAll();
    EXPECT_EQ(b.view.state, SceneView::kIdle) << c.what;
    EXPECT_EQ(b.view.message, "Scene 09 was not reached: the play went another way, frame 101.") << c.what;
    EXPECT_TRUE(b.view.messageNew);
    EXPECT_TRUE(b.view.ring.empty());
    EXPECT_EQ(b.rt.frameNumber, 101u) << "the game goes on from where the seek stopped";
  }
  // A scene that never comes: 80,000 frames at most.
  SceneViewBoard b;
  b.start(kRowStanceShoot);
  b.seekAll();
  EXPECT_EQ(b.view.state, SceneView::kIdle);
  EXPECT_EQ(b.rt.frameNumber, 1u + 80001);
  // Its own chapter's start does not stop it.
  SceneViewBoard own;
  own.at(10, [](Runtime& r) { r.startedChapter = 1; });
  own.sceneAt(100, 9);
  own.start(kRowStanceShoot);
  own.seekAll();
  EXPECT_EQ(own.view.state, SceneView::kPlaying) << own.view.message;
}

TEST(SceneView, TheHangedmansDefeatRewindsFromTheKillingShotAndStagesItsFall) {
  SceneViewBoard b;
  b.at(300, [](Runtime& r) { ++r.bossEvent4Count; });
  b.start(kRowHangedman);
  b.seekAll();
  ASSERT_EQ(b.view.state, SceneView::kPlaying);
  EXPECT_LE(b.view.watchFrame + 90, b.view.startFrame);
  EXPECT_EQ(b.view.watchFrame, 210u);
  EXPECT_EQ(b.rt.stagedDefeat, 1);
  b.play(1000);
  EXPECT_TRUE(b.view.running);
  EXPECT_EQ(b.rt.frameNumber, 301u + 601);  // 600 frames after the shot in chapters 1 to 3
  b.view.afterFrame(b.rt);                   // over: the staged fall is taken back
  EXPECT_EQ(b.rt.stagedDefeat, 0);

  // The Magician's defeat counts the Magician's deaths, and the staged fall is off.
  SceneViewBoard m;
  m.mem.set8(A::kChapter, 3);
  m.at(200, [](Runtime& r) { ++r.bossEvent4Count; });  // not the Magician's
  m.at(400, [](Runtime& r) { ++r.magicianDeaths; });
  m.rt.stagedDefeat = 1;
  m.start(kRowMagician);
  m.seekAll();
  ASSERT_EQ(m.view.state, SceneView::kPlaying);
  EXPECT_EQ(m.view.startFrame, 401u);
  EXPECT_EQ(m.rt.stagedDefeat, 0);
  m.play(3000);
  EXPECT_EQ(m.rt.frameNumber, 401u + 1401);
}

// The ending's state words as the game has them while it plays.
void endingPhase(Runtime& r, int phase) {
  r.mem.set16(A::kMode, 4);
  r.mem.set16(A::kSubMode, 8);
  r.mem.set8(A::kChapter, 6);
  r.mem.set8(A::kArea, static_cast<std::uint8_t>(phase));
}

TEST(SceneView, AnEndingSceneRewindsTwentyFramesAndAChapterChangeDoesNotStopItsSeek) {
  SceneViewBoard b;
  b.mem.set8(A::kChapter, 3);
  b.at(100, [](Runtime& r) {
    r.clearState.active = 1;  // chapter 4's end
    r.mem.set8(A::kChapter, 4);
  });
  b.at(150, [](Runtime& r) {
    r.clearState.active = 0;
    r.startedChapter = 6;
  });
  b.at(215, [](Runtime& r) { endingPhase(r, 1); });
  b.at(500, [](Runtime& r) { r.mem.set8(A::kArea, 3); });  // the staff roll follows
  b.start(kRowGoodbye);
  b.seekAll();
  ASSERT_EQ(b.view.state, SceneView::kPlaying) << b.view.message;
  EXPECT_EQ(b.view.startFrame, 216u);
  EXPECT_EQ(b.view.watchFrame, 180u);  // 210 is within 20 frames of the start
  b.rt.area = 7;
  b.play(1000);
  EXPECT_EQ(b.view.state, SceneView::kOver);
  EXPECT_EQ(b.rt.frameNumber, 501u);
  EXPECT_EQ(b.view.keptArea, 7);
  EXPECT_EQ(b.rt.area, 7);

  // The staff roll starts at its phase.
  SceneViewBoard s;
  s.mem.set8(A::kChapter, 3);
  s.at(100, [](Runtime& r) { endingPhase(r, 1); });
  s.at(400, [](Runtime& r) { endingPhase(r, 3); });
  s.start(kRowStaffRoll);
  s.seekAll();
  ASSERT_EQ(s.view.state, SceneView::kPlaying);
  EXPECT_EQ(s.view.startFrame, 401u);
  s.play(8000);
  EXPECT_EQ(s.rt.frameNumber, 401u + 7201);
}

TEST(SceneView, ANewBeginForgetsTheKeptMoments) {
  SceneViewBoard b;
  b.sceneAt(100, 9);
  b.start(kRowStanceShoot);
  b.seekAll();
  b.view.message = "old";
  b.view.slow = true;
  b.view.begin(b.rt);
  EXPECT_TRUE(b.view.keptSnaps.empty());
  EXPECT_EQ(b.view.ring.size(), 1u);
  EXPECT_EQ(b.view.message, "");
  EXPECT_FALSE(b.view.slow);
  EXPECT_FALSE(b.view.replay(b.rt));
}

TEST(SceneView, LinesByState) {
  SceneViewBoard b;
  SceneView& v = b.view;
  v.row = kRowStanceShoot;
  v.players = 3;
  v.models = 1;
  const std::string head = "CUT-SCENE 2-09 Stance shoot  3P PC";
  const std::string keys = "Space pause  R replay  S slow  F free cam  C clean view  T subtitles  A actors  Esc back";
  const std::string fx = "1 Hit Sparks On  2 Muzzle Flash On  3 Blood On  H Hide hints";
  b.rt.frameNumber = 1234;
  v.state = SceneView::kSeeking;
  v.castOpen = true;
  EXPECT_EQ(v.lines(b.rt), (std::vector<std::string>{head, "Fast-forward ... frame 1234  Esc back"}));
  EXPECT_EQ(v.hintLines().size(), 1u + 5);  // the keys line and the cast lines, even while seeking
  v.castOpen = false;
  v.state = SceneView::kPlaying;
  EXPECT_EQ(v.lines(b.rt), (std::vector<std::string>{head, keys, fx}));
  v.state = SceneView::kOver;
  v.models = 0;
  EXPECT_EQ(v.lines(b.rt),
            (std::vector<std::string>{"CUT-SCENE 2-09 Stance shoot  3P arcade", "Over.  R replay  Esc back", fx}));
  v.state = SceneView::kIdle;
  EXPECT_EQ(v.hintLines(), (std::vector<std::string>{keys, fx}));
  v.hintsHidden = true;
  EXPECT_TRUE(v.lines(b.rt).empty());
  EXPECT_TRUE(v.hintLines().empty());
  v.state = SceneView::kSeeking;
  EXPECT_EQ(v.lines(b.rt).size(), 2u);  // the seek's lines show anyway
}

TEST(SceneView, TheFreeCameraToggleStartsAtTheGamesCamera) {
  SceneView v;
  vesk::Camera game;
  game.pos[1] = 5;
  v.freeCamToggle(game);
  EXPECT_TRUE(v.freeCam.active);
  EXPECT_EQ(v.freeCam.camera.pos[1], 5);
  v.freeCamToggle(game);
  EXPECT_FALSE(v.freeCam.active);
}

}  // namespace
