// Starting a game from the menus on synthetic region files, with recording
// doubles for the parts around it: the order of its steps, what each failure
// leaves, where the PC files and the model mix come from, the input devices'
// reset and the lines it logs.
#include "src/loop/game_start.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "game/session/view_prefetch.h"
#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "src/loop/chapter_worlds.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/regions_loop_fixture.h"
#include "tests/src/silent_audio.h"
#include "tests/support/log_capture.h"
#include "tests/support/quest_layout.h"

namespace {

using vesk::test::TempDir;

// Runs real starts on synthetic regions while the neighbouring parts are doubles. Their calls go
// both into the list and into the log, which lets a test check them alone or mixed with the
// start's own lines.
struct GameStartTest : vesk::test::RegionsLoopFixture {
  TempDir root, pc;
  std::vector<std::string> calls, messages;
  bool pcPassed = true;
  vesk::test::LogCapture log;

  GameStartTest() {
    vesk::GameStartHooks& h = hooks.start;
    // Makes a hook that does nothing but note its name. Hooks with an argument or a result are
    // written out below.
    const auto record = [this](const char* name) { return [this, name] { note(name); }; };
    h.vrLoading = record("vr loading");
    h.releasePreviewWorld = record("release preview world");
    h.stopMenuSong = record("stop menu song");
    h.releaseLiveWorld = record("release live world");
    h.setupPcPassed = [this] {
      // The question itself is recorded, because the start asks it more than once and the number
      // of times is part of the expected order.
      note("pc passed?");
      return pcPassed;
    };
    h.setupPcFiles = [this] {
      note("pc files");
      return std::map<std::string, std::string>{{"qarne.exe", "/x/QARNE.EXE"}};
    };
    h.setupMessage = [this](const std::string& text) { messages.push_back(text); };
    h.hudPcDir = [this](const std::string& folder, int blood) {
      note(std::string("hud pc dir '") + folder + "' " + std::to_string(blood));
    };
    h.padsConfigure = [this](const vesk::game::LaunchConfig&) { note("pads configure"); };
    h.padsReset = [this](vesk::game::GunState* seats, int, int) {
      // Notes where player 2's gun is at that moment, so the order list also shows the position
      // that the pads are reset with.
      note(std::string("pads reset ") + std::to_string(static_cast<int>(seats[1].x)));
    };
    h.padOfSeat = [](int seat) { return "pad " + std::to_string(seat + 1); };
    parts.windowIcon = [this](SDL_Window*, const std::string& folder) { note(std::string("icon ") + folder); };
  }
  // A double's call, recorded and logged, so that the log holds the doubles'
  // calls among the start's own lines in the order they came.
  void note(const std::string& call) {
    calls.push_back(call);
    SDL_Log("double: %s", call.c_str());
  }

  // The loop of the arguments over the suite's regions, in the menus; the
  // setup window's settings are the settled ones.
  void open(std::vector<std::string> args) {
    // The fixture's folders go before the test's own arguments. The PC folder is an empty
    // temporary one that only has to be passed on.
    args.insert(args.begin(), {"--root", root.path().string(), "--regions", regions()->path().string(), "--pc",
                               pc.path().string()});
    start(std::move(args), vesk::kMenuScreen);
    s->audio = std::make_unique<vesk::test::SilentAudio>();
    // With the setup window on, a start copies these settings into the game's, so tests change
    // w->setupSettings and not s->settings.
    w->setupSettings = s->settings;
  }
  bool startGame() {
    // Both records begin empty for each start, so a test with two starts sees only the latest.
    calls.clear();
    log.clear();
    return vesk::startGameFromMenu(*loop);
  }
  bool logged(const std::string& prefix) const { return log.count(prefix) > 0; }
};

TEST_F(GameStartTest, TheStepsInTheirOrder) {
  open({"--players", "2"});
  w->setupSettings.difficulty = 3;
  w->setupSettings.models = 1;
  w->setupSettings.blood = 2;
  w->setupSettings.p2input = 2;
  // From here on, state of an earlier game is planted: chapter, trigger, mouse mode, open pause
  // and old frame. Each value differs from what a start must leave, or a missing reset would go
  // unnoticed.
  loop->lastChapter = 2;
  loop->guns[2].trigger = true;
  loop->relativeMouse = true;
  loop->pause.open = true;
  loop->pause.selected = 3;
  if (loop->snapshot) loop->snapshot->valid = true;
  ASSERT_TRUE(startGame()) << (messages.empty() ? "" : messages.back());
  const std::string pcDir = pc.path().string();
  const std::vector<std::string> order = {
      "vr loading", "release preview world", "stop menu song", "release live world", "pc passed?", "pc files",
      "pc passed?", std::string("icon ") + pcDir, std::string("hud pc dir '") + pcDir + "' 2", "pads configure", "pads reset 32"};
  EXPECT_EQ(calls, order);
  // The doubles' calls among the start's own lines: ROM choice, sound,
  // boot, view, HUD, timing, devices, relative mouse, input, speed.
  const std::vector<std::string> steps = {"double: vr loading",
                                          "double: release preview world",
                                          "double: stop menu song",
                                          "double: release live world",
                                          "double: pc passed?",
                                          "double: pc files",
                                          "double: pc passed?",
                                          "double: icon ",
                                          "no sound: ",
                                          "[runtime] ",
                                          "view: set-up ",
                                          "double: hud pc dir ",
                                          "start: ",
                                          "double: pads configure",
                                          "double: pads reset ",
                                          "input: the game's start: relative mouse mode off at the raw input (it was on)",
                                          log.count("input: 0 mice listed") ? "input: 0 mice listed"
                                                                            : "input: 1 mice listed",
                                          "input: player 2's gamepad: pad 2",
                                          "game speed: "};
  // Reduces the log to the known steps by their prefixes. Repeated lines of one of the start's own
  // steps count once if they follow each other, whereas each call of a double is kept. A step that
  // comes back later appears again and breaks the comparison.
  std::vector<std::string> seen;
  for (const std::string& line : log.lines())
    for (const std::string& step : steps)
      if (line.rfind(step, 0) == 0 && (seen.empty() || seen.back() != step || step.rfind("double: ", 0) == 0)) {
        seen.push_back(step);
        break;
      }
  EXPECT_EQ(seen, steps);
  EXPECT_FALSE(loop->relativeMouse);
  EXPECT_FALSE(loop->pause.open) << "the pause is closed";
  EXPECT_EQ(loop->pause.selected, 0);
  EXPECT_FALSE(loop->snapshot && loop->snapshot->valid) << "no blend from the menus' last frame";
  EXPECT_EQ(s->settings.difficulty, 3) << "the setup window's settings are the game's";
  EXPECT_TRUE(messages.empty());
  ASSERT_NE(loop->game.runtime, nullptr);
  // The loop only points at the runtime; the boot's host owns it.
  EXPECT_EQ(loop->game.runtime, s->boot.host.runtime.get());
  ASSERT_NE(loop->game.view, nullptr);
  EXPECT_EQ(loop->lastChapter, -1);
  EXPECT_EQ(loop->viewChapter, 0);
  EXPECT_FALSE(loop->guns[2].trigger) << "every seat's buttons are let go";
  EXPECT_FLOAT_EQ(loop->guns[3].x, kWidth / 2.0f);
  EXPECT_FLOAT_EQ(loop->guns[3].y, kHeight / 2.0f);
  EXPECT_TRUE(logged("start: ") && log.count("start: the view was prepared ahead") == 0);
  // Begins at -1, so exactly one matching line gives the 0 checked below.
  int regions = -1;
  for (const std::string& line : log.lines())
    if (line.rfind("start: ", 0) == 0 && line.find(" ms (regions ") != std::string::npos) ++regions;
  EXPECT_EQ(regions, 0) << "one timing line";
  EXPECT_TRUE(log.has("input: 0 mice listed; player 1: mouse, player 2: gamepad") ||
              log.has("input: 1 mice listed; player 1: mouse, player 2: gamepad"));
  EXPECT_TRUE(logged("game speed: arcade (57.5242 ticks/s); frame rate: Display Refresh (limit "));
  // One thousand million divided by 17384000 is 57.5242, the speed in the log line above.
  EXPECT_EQ(loop->ticks.numerator, 17384000u);
  EXPECT_EQ(loop->ticks.next, clock.t) << "the schedule starts now";
}

TEST_F(GameStartTest, AFailedRomChoiceSaysWhyAndTouchesNothingElse) {
  open({"--arcade", (root.path() / "no-such-set.zip").string()});
  // Without a regions folder the start has to choose a ROM set, and the one named does not exist.
  s->run.regions.clear();
  std::string expected;
  {
    // The choice is run once on a second Startup with the same inputs to get its text. Using a
    // copy leaves the fixture's own Startup as it was for the real start.
    vesk::Startup copy(s->run, s->entry, s->hooks, out, err);
    copy.settingsFolder = s->settingsFolder;
    copy.settings = s->settings;
    ASSERT_FALSE(vesk::chooseArcadeRoms(copy, expected));
  }
  ASSERT_FALSE(startGame());
  EXPECT_EQ(messages, std::vector<std::string>{expected}) << "the choice's own text, unchanged";
  EXPECT_EQ(loop->game.runtime, nullptr) << "no boot";
  // The PC file map is fetched before the ROM choice, so it is the last call that can be seen when
  // the choice fails.
  EXPECT_EQ(calls.back(), "pc files") << "neither the icon, the audio nor the HUD";
}

TEST_F(GameStartTest, BootAndViewFailuresAreRefusedWithTheirReason) {
  open({});
  // An existing but empty folder, so the boot itself fails, and its own error must be the text
  // shown.
  TempDir empty;
  s->run.regions = empty.path().string();
  ASSERT_FALSE(startGame());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], std::string("Cannot start: ") + s->boot.error);

  // Regions the game boots from but the view cannot draw: no polygons.
  messages.clear();
  TempDir noPolygons;
  for (const auto& file : std::filesystem::directory_iterator(regions()->path()))
    if (file.path().filename() != "polygons.bin")
      std::filesystem::copy_file(file.path(), noPolygons.path() / file.path().filename());
  s->run.regions = noPolygons.path().string();
  // A view from before the failing start, to show that it is cleared and not left for the new
  // runtime.
  loop->game.view = std::make_unique<vesk::game::GameView>();
  ASSERT_FALSE(startGame());
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(messages[0].rfind("Cannot start: ", 0), 0u);
  // "Cannot start: " is 14 characters long; what follows must be in the log without that prefix.
  EXPECT_TRUE(log.has(messages[0].substr(14))) << "the error is logged as it is";
  EXPECT_EQ(loop->game.view, nullptr) << "no view is left";
  EXPECT_NE(loop->game.runtime, nullptr) << "the booted game remains";
}

TEST_F(GameStartTest, WithoutTheSetupWindowThePcFilesAreUsableAndNothingComesFromIt) {
  open({"--no-launcher"});
  // The two difficulties differ, so the 1 found after the start shows that the setup window's 3
  // was not copied.
  w->setupSettings.difficulty = 3;
  s->settings.difficulty = 1;
  // The setup window's check says no, and pcUsable must still be true, as that check has no say
  // without the window.
  pcPassed = false;
  ASSERT_TRUE(startGame());
  EXPECT_EQ(s->settings.difficulty, 1);
  EXPECT_TRUE(s->boot.pcUsable);
  for (const std::string& call : calls) {
    EXPECT_NE(call.rfind("icon", 0), 0u) << "no window icon";
    EXPECT_NE(call, "pc files") << "the PC file map is left alone";
  }
}

TEST_F(GameStartTest, AFailedPcCheckStartsWithTheArcadeModels) {
  open({});
  // The PC models are asked for, so the arcade models found afterwards come from the failed check
  // and not from the setting.
  w->setupSettings.models = 1;
  w->setupSettings.blood = 2;
  pcPassed = false;
  ASSERT_TRUE(startGame());
  EXPECT_FALSE(s->boot.pcUsable);
  EXPECT_FALSE(loop->game.runtime->pcModels);
  // The HUD gets no folder, but the blood setting of 2 is still passed on.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "hud pc dir '' 2"), calls.end());
  for (const std::string& call : calls) EXPECT_NE(call.rfind("icon", 0), 0u);
}

TEST_F(GameStartTest, ASecondStartReplacesTheViewAndTheCallbacksAndDropsTheKeptView) {
  open({});
  ASSERT_TRUE(startGame());
  const vesk::game::GameView* first = loop->game.view.get();
  // Planted by hand in the place where leaveGame keeps a view for VR. The new start must empty it.
  loop->game.keptView = std::make_unique<vesk::game::GameView>();
  ASSERT_TRUE(startGame());
  EXPECT_EQ(loop->game.keptView, nullptr);
  EXPECT_NE(loop->game.view.get(), first);
  vesk::game::Runtime& rt = *loop->game.runtime;
  ASSERT_TRUE(rt.pcModelDrawable);
  ASSERT_TRUE(rt.ragdollWalls);
  // The callbacks look up the loop's view when they are called and hold no view of their own.
  // After the reset below they therefore answer false and null instead of reaching a destroyed
  // view.
  EXPECT_EQ(rt.ragdollWalls(), &loop->game.view->walls) << "the view of the moment";
  loop->game.view.reset();
  EXPECT_FALSE(rt.pcModelDrawable(1)) << "no view, no model";
  EXPECT_EQ(rt.ragdollWalls(), nullptr) << "and no walls";
}

// The CPU player plays every game that the loop takes as a new one, whose
// frames count from 0: the start from the menus and a game over's restart.
TEST_F(GameStartTest, TheCpuPlayerStartsOverWithEveryGameTheLoopTakes) {
  // Counts in a variable of the test, so the number can be read whatever happens to the bot.
  struct CountingBot final : vesk::CpuPlayer {
    explicit CountingBot(int& restarts) : restarts(restarts) {}
    int& restarts;
    Skills skills() const override { return {}; }
    void restarted() override { ++restarts; }
  };
  open({});
  int restarts = 0;
  w->bot = std::make_unique<CountingBot>(restarts);
  ASSERT_TRUE(startGame());
  EXPECT_EQ(restarts, 1);
  // Any number other than 0 will do; it makes the return to 0 after the restart visible.
  loop->game.runtime->frameNumber = 700;
  ASSERT_TRUE(vesk::restartGame(*loop));
  EXPECT_EQ(loop->game.runtime->frameNumber, 0u) << "the new game's frames";
  EXPECT_EQ(restarts, 2) << "the game over's restart";
}

// A game over's restart of an online game marks the online game's restart
// point, once, and boots the new game.
TEST_F(GameStartTest, AnOnlineGamesRestartIsARestartPoint) {
  open({});
  ASSERT_TRUE(startGame());
  auto made = std::make_unique<vesk::test::CountingOnline>();
  // Taken before the pointer is moved. It stays valid because s->online owns the same object until
  // the reset at the end.
  vesk::test::CountingOnline& online = *made;
  s->online = std::move(made);
  loop->game.runtime->frameNumber = 700;
  ASSERT_TRUE(vesk::restartGame(*loop));
  EXPECT_EQ(online.calls, std::vector<std::string>{"restart"});
  EXPECT_EQ(loop->game.runtime->frameNumber, 0u) << "the new game's frames";
  s->online.reset();
}

TEST_F(GameStartTest, AWorldPreparedAheadIsTakenAtTheStartAndAtAChapterChange) {
  open({});
  vesk::game::ViewPrefetch& prefetch = vesk::game::viewPrefetch();
  // Only the chapter varies. The other arguments agree with what a plain start chooses, since a
  // prepared world is taken only when its key matches.
  const auto ahead = [&](int chapter) {
    prefetch.start(s->run.regions, s->run.texsets, s->run.dumps, chapter, "", 0, vesk::game::ModelMix{});
  };
  ahead(0);
  ASSERT_TRUE(startGame());
  EXPECT_TRUE(log.has("start: the view was prepared ahead"));
  EXPECT_FALSE(prefetch.pending());

  ahead(1);
  bool prepared = false;
  std::string error;
  EXPECT_NE(vesk::chapterView(*loop, 1, prepared, error), nullptr) << error;
  EXPECT_TRUE(prepared);
  // The first call used up the prepared world, so the same chapter now has to be loaded on the
  // spot.
  EXPECT_NE(vesk::chapterView(*loop, 1, prepared, error), nullptr) << error;
  EXPECT_FALSE(prepared) << "loaded here";

  ahead(2);
  log.clear();
  // Chapter 2 is ready but chapter 1 is asked for. The call must still succeed by loading, and
  // must not leave the unwanted world pending.
  EXPECT_NE(vesk::chapterView(*loop, 1, prepared, error), nullptr) << error;
  EXPECT_FALSE(prepared) << "the world of another chapter is thrown away";
  EXPECT_FALSE(prefetch.pending());
}

TEST_F(GameStartTest, TheQuestMenusGiveTheViewNoPcFolderAndNoMix) {
  open({});
  // These settings ask for PC models and a mix, so the empty choices below are due to the Quest
  // layout alone.
  w->setupSettings.models = 2;
  w->setupSettings.mixedmodels = 0x3F;
  w->setupSettings.blood = 2;
  const std::string pcDir = pc.path().string();
  {
    // In force until the end of this block, after which the same settings are judged by the
    // desktop's rules.
    vesk::test::QuestLayout quest(true);
    // Only a world of no PC folder can be the one the start takes.
    vesk::game::viewPrefetch().start(s->run.regions, s->run.texsets, s->run.dumps, 0, "", 2, vesk::game::ModelMix{});
    ASSERT_TRUE(startGame()) << (messages.empty() ? "" : messages.back());
    EXPECT_TRUE(log.has("start: the view was prepared ahead"));
    // Hides the fixture's w within the block; the name is used in the same way after it.
    const vesk::WorldChoices w = vesk::worldChoices(*s);
    EXPECT_EQ(w.pcDir, "");
    EXPECT_FALSE(w.mix.mixed);
    EXPECT_EQ(loop->game.runtime->mixedModels, 0);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "hud pc dir '" + pcDir + "' 2"), calls.end())
        << "the HUD's PC art whatever the models";
  }
  const vesk::WorldChoices w = vesk::worldChoices(*s);
  EXPECT_EQ(w.pcDir, pcDir) << "the desktop menus mix from the PC folder";
  EXPECT_TRUE(w.mix.mixed);
}

// The switch is read once per process: the start and the chapter change run
// in a fresh copy of the test program.
TEST_F(GameStartTest, WithoutThePrefetchEveryChapterLoadsHere) {
  // In this style GoogleTest starts the test program again for the child and runs it up to
  // EXPECT_EXIT. The switch is thus set before anything in that process has read it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("VESK_NO_VIEW_PREFETCH", "", 1);
  const auto run = [this] {
    open({});
    vesk::game::ViewPrefetch& prefetch = vesk::game::viewPrefetch();
    prefetch.start(s->run.regions, s->run.texsets, s->run.dumps, 0, "", 0, vesk::game::ModelMix{});
    // The child can answer only through its exit code, so every condition is gathered in ok
    // instead of being checked with EXPECT.
    bool ok = !prefetch.pending() && startGame() && !log.has("start: the view was prepared ahead");
    vesk::game::Runtime& rt = *loop->game.runtime;
    // The state in which chapter 1's clear would normally prepare chapter 2. Nothing may be
    // pending after the call.
    rt.clearState.active = 1;
    rt.mem.set8(vesk::port::A::kChapter, 0);
    vesk::prefetchNextChapter(*loop);
    ok = ok && !prefetch.pending();
    rt.clearState.active = 0;
    rt.mem.set16(vesk::port::A::kMode, 4);
    rt.mem.set8(vesk::port::A::kChapter, 1);
    // The real function is put in the hook, so the chapter change loads a world and writes its
    // line. The byte 1 is chapter 2 in that line, as the byte counts from 0.
    hooks.chapterView = vesk::chapterView;
    loop->changeChapter(rt);
    ok = ok && log.count("chapter 2: the view loaded its world (here, ") == 1 && loop->viewChapter == 1;
    // _Exit neither flushes the streams nor runs destructors, so pending output has to be written
    // first.
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
  unsetenv("VESK_NO_VIEW_PREFETCH");
}

TEST_F(GameStartTest, TheChapterClearScreenPreparesTheNextChaptersWorld) {
  open({});
  ASSERT_TRUE(startGame());
  vesk::game::ViewPrefetch& prefetch = vesk::game::viewPrefetch();
  // Ends whatever the start left in the prefetch, so the first case begins with nothing pending.
  prefetch.finish();
  vesk::game::Runtime& rt = *loop->game.runtime;
  const vesk::WorldChoices w = vesk::worldChoices(*s);
  // The chapters here are the stored byte, which counts from 0: byte 2 is chapter 3 and prepares
  // 3, which is chapter 4.
  const struct {
    const char* what;
    bool clear;
    int chapter;
    bool view;
    int prepared;  // -1 nothing
  } kCases[] = {
      {"no chapter-clear screen", false, 0, true, -1},
      {"the clear of chapter 1 prepares chapter 2", true, 0, true, 1},
      {"the clear of chapter 3 prepares chapter 4", true, 2, true, 3},
      {"the last chapter has no next", true, 3, true, -1},
      {"without a view nothing is prepared", true, 1, false, -1},
  };
  for (const auto& c : kCases) {
    rt.clearState.active = c.clear ? 1 : 0;
    rt.mem.set8(vesk::port::A::kChapter, static_cast<std::uint8_t>(c.chapter));
    // For the case without a view, the loop's view is moved out and held here, then given back at
    // the end of the round.
    std::unique_ptr<vesk::game::GameView> view = c.view ? nullptr : std::move(loop->game.view);
    vesk::prefetchNextChapter(*loop);
    // The key is built from the start's own choices, so the world prepared here is one that the
    // later chapter change can take.
    EXPECT_EQ(prefetch.key(), c.prepared < 0 ? "" : vesk::game::ViewPrefetch::keyOf(c.prepared, w.pcDir, w.blood, w.mix))
        << c.what;
    EXPECT_EQ(prefetch.pending(), c.prepared >= 0) << c.what;
    prefetch.finish();
    if (view) loop->game.view = std::move(view);
  }
}

TEST_F(GameStartTest, TheTypingModesSpeedDividesTheTick) {
  // Set before open(), and on EntryFixture's hooks, which are named in full because the nearer
  // hooks member is a different one.
  EntryFixture::hooks.boot.typing = [](vesk::Startup&) {
    vesk::TypingStart t;
    t.speed = 2.0;
    return t;
  };
  open({"--qwel"});
  ASSERT_TRUE(startGame());
  // Speed 2 halves the length of a tick, 17384000 / 2 = 8692000, and so doubles the rate in the
  // log line.
  EXPECT_EQ(loop->ticks.numerator, 8692000u);
  EXPECT_TRUE(logged("game speed: arcade (115.0483 ticks/s)"));
}

TEST_F(GameStartTest, AnInputTestPlaysWithTheMouse) {
  open({"--input-test", (root.path() / "script.txt").string()});
  // Both players ask for something other than the mouse, and the input test must override both
  // with 0.
  w->setupSettings.p1input = 2;
  w->setupSettings.p2input = 3;
  ASSERT_TRUE(startGame());
  EXPECT_EQ(s->settings.p1input, 0);
  EXPECT_EQ(s->settings.p2input, 0);
  int mouseLines = 0;
  // The number of mice listed depends on the machine, so only the text after it is compared.
  for (const std::string& line : log.lines())
    mouseLines += line.rfind("input: ", 0) == 0 &&
                  line.find(" mice listed; player 1: mouse, player 2: mouse (the desktop cursor until a second mouse "
                            "is used)") != std::string::npos;
  EXPECT_EQ(mouseLines, 1);
}

TEST(GameStartText, TheChapterOfTheStageByte) {
  vesk::test::RuntimeBoard board;
  // Indexed by the stage byte. 0 to 3 are their own chapters, 6 belongs to chapter 3, and 4, 5 and
  // 7 fall back to 0.
  const int chapters[] = {0, 1, 2, 3, 0, 0, 3, 0};
  for (int stage = 0; stage < 8; ++stage) {
    board.mem.set8(vesk::port::A::kChapter, static_cast<std::uint8_t>(stage));
    EXPECT_EQ(vesk::startChapter(board.rt), chapters[stage]) << stage;
  }
}

TEST(GameStartText, TheFrameRates) {
  // 57 stands for the arcade's rate and is shown as 57.52, not as a plain number. -1 and 0 also
  // have names, and 144 is shown as it is. If the second argument is true, the option's name
  // replaces the rate.
  EXPECT_EQ(vesk::frameRateText(57, false), "Arcade (57.52)");
  EXPECT_EQ(vesk::frameRateText(-1, false), "Unlimited");
  EXPECT_EQ(vesk::frameRateText(0, false), "Display Refresh");
  EXPECT_EQ(vesk::frameRateText(144, false), "144 fps");
  EXPECT_EQ(vesk::frameRateText(57, true), "--render-fps");
}

}  // namespace
