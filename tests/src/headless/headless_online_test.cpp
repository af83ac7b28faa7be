// A headless run while an online game runs, over a real game booted from
// synthetic regions with an online game of the test's own: the end at the
// online frame limit, the other computer's pause texts while the run waits,
// a stopped or silent game, this computer leaving, the input made for the
// frame after the input delay, the key-aim lines, the settle points, the PC
// Mode lines and the test pause told to the other computers. And the seat
// the netplay driver plays from.
#include "src/headless/headless_online.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>
#include <thread>

#include "game/modes/survival_arenas.h"
#include "game/runtime/runtime.h"
#include "net/udp_socket.h"
#include "port/game.h"
#include "src/online/catch_up.h"
#include "src/online/net_game_wiring.h"
#include "src/start/game_boot.h"
#include "tests/src/headless_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/fresh_process.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Runtime;
using vesk::test::linesWith;

// An online game whose steps follow a script: each call of step takes the
// next result (0 when the script is out), a waiting step shows the next
// pause text, and an applied step takes this computer's input and puts the
// test's gun of player 2 into the game.
struct ScriptedOnline final : vesk::OnlineGame {
  std::uint64_t counter = 0;
  int delay = 2, seat = 0, waitMs = -1;
  std::deque<int> results;
  std::deque<std::string> pauses;
  std::string paused;
  double silent = 0;
  bool isSettled = false;
  int settles = 0, settleMs = 0, leaves = 0, leaveMs = 0, idles = 0;
  std::vector<bool> pausedCalls;
  std::vector<std::pair<std::uint64_t, vesk::net::Input>> inputs;  // by the counter at the step
  std::string finishText = "NET: result=ok";

  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override { return true; }
  Session session() const override { return {}; }
  bool ready(Runtime&, std::string&, int) override { return true; }
  std::string finish(Runtime&, int) override { return finishText; }
  void leave(int ms) override {
    ++leaves;
    leaveMs = ms;
  }
  bool settled() const override { return isSettled; }
  void settle(Runtime&, int ms) override {
    ++settles;
    settleMs = ms;
  }
  void setPaused(bool p) override { pausedCalls.push_back(p); }
  void idle() override { ++idles; }
  int step(Runtime& rt, const std::function<vesk::net::Input()>& local, int wait) override {
    waitMs = wait;
    int r = 0;
    if (!results.empty()) {
      r = results.front();
      results.pop_front();
    }
    if (r == 1 && !pauses.empty()) {
      paused = pauses.front();
      pauses.pop_front();
    }
    if (r == 0) {
      inputs.emplace_back(counter, local());
      rt.gunInput[1] = {1, 0, 12.5f, -3.25f, 0};
    }
    return r;
  }
  void after(Runtime&) override { ++counter; }
  // The restart points: the counter at each mark.
  std::vector<std::uint64_t> restarts;
  void markRestart() override { restarts.push_back(counter); }
  // The game ends once the counter reaches endsAt (0 never).
  std::uint64_t endsAt = 0;
  bool ended() const override { return endsAt != 0 && counter >= endsAt; }
  std::uint64_t frame() const override { return counter; }
  int inputDelay() const override { return delay; }
  int firstSeat() const override { return seat; }
  std::string pausedText() const override { return paused; }
  double silentSeconds() const override { return silent; }
  std::string message() const override { return "the other PC left the game"; }
};

struct HeadlessOnlineRun : vesk::test::RunnerFixture {
  ScriptedOnline* online = nullptr;
  std::function<void(ScriptedOnline&)> script;
  HeadlessOnlineRun() {
    loop.joinerCatchUp = [](std::string&) { return true; };
  }
  ~HeadlessOnlineRun() override {
    for (const char* name : {"VESK_NET_KEYAIM_TEST", "VESK_NET_QUIT_AT"}) unsetenv(name);
  }
  int runOnline(const std::vector<std::string>& args) {
    const std::vector<std::string> full = settleRun(args);
    auto game = std::make_unique<ScriptedOnline>();
    online = game.get();
    if (script) script(*online);
    s->online = std::move(game);
    s->netTimeout = 20;  // the options' time-out, as the connection sets it
    session = std::make_unique<vesk::Session>(sessionHooks);
    ticks = 0;
    if (afterTick)
      vesk::gRenderFrame = [this](Runtime& rt) { afterTick(rt, ticks++); };
    return vesk::headlessRun(*s, *session, loop, headless, full);
  }
};

TEST(HeadlessOnline, TheKeyAimTestWantsTwoNumbers) {
  EXPECT_EQ(vesk::HeadlessOnline::keyAimFrames("30:200"), (std::array<long long, 2>{30, 200}));
  for (const char* text : {"30", "x:1", "", "30;200"})
    EXPECT_EQ(vesk::HeadlessOnline::keyAimFrames(text), (std::array<long long, 2>{-1, -1})) << text;
  EXPECT_EQ(vesk::HeadlessOnline::keyAimFrames(nullptr), (std::array<long long, 2>{-1, -1}));
}

// The seat the driver plays and the one the game boot and the window take
// as this computer's are one.
TEST(HeadlessOnline, TheDriversFirstSeatIsTheHostsZeroOrTheJoinersOwn) {
  const struct {
    bool host, multi;
    int mySeat, seat;
  } kCases[] = {{true, false, 1, 0}, {true, true, 2, 0}, {false, false, 3, 1}, {false, true, 3, 3}, {false, true, 2, 2}};
  for (const auto& c : kCases) {
    vesk::NetOnline online;
    online.game.session.options.host = c.host;
    online.game.session.multiPc = c.multi;
    online.game.session.mySeat = c.mySeat;
    EXPECT_EQ(online.firstSeat(), c.seat) << c.host << c.multi << c.mySeat;
    EXPECT_EQ(online.session().ownSeat, c.seat) << c.host << c.multi << c.mySeat;
  }
}

// Ten online frames: waiting passes do not count, and of the other
// computer's texts each change is printed once, an empty one never.
TEST_F(HeadlessOnlineRun, TheOnlineFrameLimitEndsTheRunAndEachPauseTextPrintsOnce) {
  script = [](ScriptedOnline& o) {
    o.results = {0, 0, 1, 1, 1, 1, 1, 0, 1, 0};
    o.pauses = {"P2 paused", "P2 paused", "", "Seat 3 paused", "Seat 3 paused", "Seat 3 paused"};
  };
  afterTick = [](Runtime&, int) {};
  EXPECT_EQ(runOnline({"--frames", "10"}), 0) << text(err);
  EXPECT_EQ(online->counter, 10u) << text(out);
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(online->waitMs, 2);
  EXPECT_EQ(linesWith(text(out), "frame 2: the other PC"),
            (std::vector<std::string>{"frame 2: the other PC shows: P2 paused",
                                      "frame 2: the other PC shows: Seat 3 paused"}));
  EXPECT_EQ(linesWith(text(out), "frame 3: the other PC"),
            (std::vector<std::string>{"frame 3: the other PC shows: Seat 3 paused"}))
      << "a new wait prints its text again";
  EXPECT_NE(text(out).find("\n10 frames, last draw list "), std::string::npos) << text(out);
  EXPECT_NE(text(out).find("NET: result=ok\n"), std::string::npos);
}

// Online the typing mode takes no step before the frame, and its after-step
// only once the online game has ended.
TEST_F(HeadlessOnlineRun, TheTypingModeStepsOnlyAfterTheOnlineGameEnded) {
  int before = 0, after = 0;
  loop.game.qwelBefore = [&before](Runtime&, double) { ++before; };
  loop.game.qwelAfter = [&after](Runtime&) { ++after; };
  script = [](ScriptedOnline& o) { o.endsAt = 3; };
  EXPECT_EQ(runOnline({"--frames", "5"}), 0) << text(err);
  EXPECT_EQ(online->counter, 5u);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 3) << "the frames from the one that ended the game on";
}

TEST_F(HeadlessOnlineRun, ThePhotoTestLeavesAnOnlineGameAlone) {
  EXPECT_EQ(runOnline({"--frames", "3", "--photo-test", "0:4"}), 0) << text(err);
  EXPECT_EQ(text(out).find("photo mode"), std::string::npos) << text(out);
  EXPECT_EQ(online->counter, 3u);
}

TEST_F(HeadlessOnlineRun, AStoppedOrSilentGameEndsTheRunWithItsStatusAndExit4) {
  script = [](ScriptedOnline& o) {
    o.results = {0, 0, 2};
    o.finishText = "NET: result=left";
  };
  EXPECT_EQ(runOnline({"--frames", "10"}), 4);
  EXPECT_EQ(linesWith(text(out), "frame 2: netplay"),
            (std::vector<std::string>{"frame 2: netplay stopped: the other PC left the game"}));
  EXPECT_EQ(online->counter, 2u);

  // Waiting with the link silent for the time-out's 20 seconds.
  clearStreams();
  vesk::resetHeadlessRun();
  script = [](ScriptedOnline& o) {
    o.results = {0, 1, 1, 1};
    o.silent = 20;
  };
  EXPECT_EQ(runOnline({"--frames", "10"}), 0);
  EXPECT_EQ(linesWith(text(out), "frame 1: netplay"),
            (std::vector<std::string>{"frame 1: netplay stopped: the other PC left the game"}));
  EXPECT_EQ(online->results.size(), 2u) << "one waiting step, then the silence ends it";
}

// VESK_NET_QUIT_AT 3: the run leaves at online frame 3, or at once when
// the game is past it.
TEST_F(HeadlessOnlineRun, ThisComputerLeavesAtItsFrameSayingGoodbyeFor300Ms) {
  // The switch is read once a process: the runs go in a fresh one.
  vesk::test::inFreshProcess([&] {
    setenv("VESK_NET_QUIT_AT", "3", 1);
    EXPECT_EQ(runOnline({"--frames", "10"}), 0);
    EXPECT_EQ(linesWith(text(out), "frame 3: VESK_NET_QUIT_AT"),
              (std::vector<std::string>{"frame 3: VESK_NET_QUIT_AT: this PC leaves the game"}));
    EXPECT_EQ(online->leaves, 1);
    EXPECT_EQ(online->leaveMs, 300);

    clearStreams();
    vesk::resetHeadlessRun();
    script = [](ScriptedOnline& o) { o.counter = 7; };
    EXPECT_EQ(runOnline({"--frames", "10"}), 0);
    EXPECT_EQ(linesWith(text(out), "frame 0: VESK_NET_QUIT_AT"),
              (std::vector<std::string>{"frame 0: VESK_NET_QUIT_AT: this PC leaves the game"}));
    EXPECT_TRUE(online->inputs.empty());
  });
}

// A joiner of a two-PC game (seat 1) with an input delay of 2: the input
// made at online frame 2 is frame 4's, where --start-at 2:4 presses P2's
// start; the key-aim test prints player 2's gun at its frame and 90 later.
TEST_F(HeadlessOnlineRun, TheInputIsMadeForTheDelayedFrameAndTheKeyAimLinesComeTwice) {
  setenv("VESK_NET_KEYAIM_TEST", "5:6", 1);
  script = [](ScriptedOnline& o) { o.seat = 1; };
  EXPECT_EQ(runOnline({"--frames", "100", "--start-at", "2:4"}), 0) << text(err);
  ASSERT_EQ(online->inputs.size(), 100u);
  for (const auto& [counter, input] : online->inputs)
    EXPECT_EQ((input.seat[0].buttons & vesk::netbits::kStart) != 0, counter == 2) << counter;
  EXPECT_EQ(linesWith(text(out), "NET KEYAIM"),
            (std::vector<std::string>{"NET KEYAIM: frame 5 player 2 gun x=12.500 y=-3.250 on_screen=1",
                                      "NET KEYAIM: frame 95 player 2 gun x=12.500 y=-3.250 on_screen=1"}));
}

// A game over settles the online game for the time-out; a settled game is
// left as it is.
TEST_F(HeadlessOnlineRun, AGameOverSettlesTheOnlineGameUnlessItIsSettled) {
  for (const bool settled : {false, true}) {
    clearStreams();
  vesk::resetHeadlessRun();
    script = [settled](ScriptedOnline& o) { o.isSettled = settled; };
    afterTick = [](Runtime& rt, int frame) {
      if (frame == 3) rt.menuReturn = true;
    };
    EXPECT_EQ(runOnline({"--frames", "10"}), 0);
    EXPECT_EQ(online->settles, settled ? 0 : 1);
    if (!settled) {
      EXPECT_EQ(online->settleMs, 20000);
    }
    EXPECT_EQ(linesWith(text(out), "frame 3: game over done"),
              (std::vector<std::string>{"frame 3: game over done (the window starts the chapter again)"}));
  }
}

// A CPU player's online run starts the game again after a game over, as
// the window does: the online game records the frame the new game starts
// at, where a late joiner's replay of the host's log boots it again.
TEST_F(HeadlessOnlineRun, ACpuRunsRestartIsARestartPointOfTheOnlineGame) {
  afterTick = [](Runtime& rt, int frame) {
    if (frame == 3) rt.menuReturn = true;
  };
  EXPECT_EQ(runOnline({"--frames", "10", "--bot", "1"}), 0) << text(err);
  EXPECT_EQ(linesWith(text(out), "frame 3 (total 4): game over 1").size(), 1u) << text(out);
  EXPECT_EQ(online->restarts, std::vector<std::uint64_t>{4}) << "the new game's first online frame";
  EXPECT_EQ(online->counter, 10u) << "the new game plays the frames left";
}

// In PC Mode each change prints its line after the tick: the credits also
// the first time, a character only once known, a player's state only for
// the states 4 to 6.
TEST_F(HeadlessOnlineRun, PcModeLinesFollowTheSeatsCharactersCreditsAndStates) {
  std::vector<std::uint64_t> at;
  int booted = -1;  // the credits the game booted with
  afterTick = [&at, &booted](Runtime& rt, int frame) {
    at.push_back(rt.frameNumber);
    if (frame == 0) booted = rt.credits;
    rt.pcMode = 1;
    if (frame == 1) rt.seatCharacters[1] = 5;
    if (frame == 2) rt.credits = 3;
    if (frame == 3) rt.mem.set32(rt.seat_record(0), 4);
    if (frame == 4) rt.mem.set32(rt.seat_record(0), 5);
    if (frame == 5) rt.mem.set32(rt.seat_record(0), 7);
  };
  EXPECT_EQ(runOnline({"--frames", "8"}), 0) << text(err);
  ASSERT_GE(at.size(), 6u);
  const auto f = [&at](int k) { return "frame " + std::to_string(at[static_cast<std::size_t>(k)] + 1) + ": "; };
  std::vector<std::string> lines;
  for (const std::string& line : linesWith(text(out), "frame "))
    if (line.find("PC Mode") != std::string::npos || line.find(": P1 ") != std::string::npos) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{f(0) + "PC Mode credits " + std::to_string(booted), f(1) + "P2's PC Mode character is now 5",
                                             f(2) + "PC Mode credits 3", f(3) + "P1 out of lives (CONTINUE?)",
                                             f(4) + "P1 in play"}));
}

// The host of a four-player game with a CPU teammate on seat 3 and the
// automatic reload on: the teammate's input goes out in the second record,
// and player 1's empty gun on its reload prompt reloads by itself, each
// reload counted in the run's report.
TEST_F(HeadlessOnlineRun, TheCpuTeammatesSeatAndTheAutomaticReloadGoOutWithThisComputersInput) {
  struct Teammate final : vesk::CpuTeam {
    std::uint32_t mask = 0;
    std::vector<int> seats;  // the seats asked for
    bool seatInput(Runtime&, int seat, std::uint64_t, Runtime::GunInput& gun) override {
      seats.push_back(seat);
      gun = {1, 1, 100.0f, -50.0f, 0};
      return false;
    }
    std::uint32_t seatMask() const override { return mask; }
  };
  Teammate* teammate = nullptr;
  hooks.boot.team = [&teammate](std::uint32_t mask, const std::array<int, 4>&, float) {
    auto team = std::make_unique<Teammate>();
    team->mask = mask;
    teammate = team.get();
    return std::unique_ptr<vesk::CpuTeam>(std::move(team));
  };
  script = [this](ScriptedOnline&) { s->hostGame.seats = 4; };  // the record the host sends
  using vesk::port::A;
  afterTick = [](Runtime& rt, int) {
    rt.mem.set16(A::kMode, 4);
    rt.mem.set32(A::kShotsLive, 1);
    rt.mem.set32(A::kAmmoInUse, 1);
    rt.mem.set32(rt.seat_record(0), 5);
    rt.mem.set8(rt.seat_record(0) + 61, 0);  // no rounds
    rt.mem.set8(rt.seat_record(0) + 62, 1);  // the reload prompt
  };
  EXPECT_EQ(runOnline({"--frames", "10", "--players", "4", "--seat-bot", "3:2", "--auto-reload", "on"}), 0)
      << text(err);
  ASSERT_NE(teammate, nullptr) << "the boot made the CPU teammate";
  EXPECT_EQ(teammate->mask, 1u << 2) << "the host's second seat";
  ASSERT_EQ(online->inputs.size(), 10u);
  EXPECT_EQ(teammate->seats, std::vector<int>(10, 2));
  int reloads = 0;
  for (const auto& [counter, input] : online->inputs) {
    EXPECT_EQ(input.seat[1].buttons, vesk::netbits::kOnScreen | vesk::netbits::kFire) << counter;
    EXPECT_EQ(input.seat[1].x, 100.0f) << counter;
    if (counter > 0) {
      EXPECT_EQ(input.seat[0].buttons, vesk::netbits::kFire) << counter << ": a reload, off the screen";
    }
    reloads += input.seat[0].buttons == vesk::netbits::kFire;
  }
  EXPECT_GE(reloads, 9);
  EXPECT_EQ(linesWith(text(out), "auto reloads: "),
            std::vector<std::string>{"auto reloads: player 1 " + std::to_string(reloads) +
                                     ", player 2 0, player 3 0, player 4 0"});
}

// The test pause online: each paused pass tells the other computers and
// keeps the link alive; the close says so too, whether the pause ran its
// passes out or a key chose Continue.
TEST_F(HeadlessOnlineRun, TheTestPauseIsToldToTheOtherComputers) {
  const struct {
    const char* keys;  // VESK_PAUSE_KEYS, or none
    std::vector<bool> paused;
    int idles;
  } cases[] = {
      {nullptr, {true, true, true, false}, 3},
      {"a", {true, false}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys ? c.keys : "no keys");
    vesk::resetHeadlessRun();
    clearStreams();
    setenv("VESK_PAUSE_AT", "2:3", 1);
    if (c.keys) setenv("VESK_PAUSE_KEYS", c.keys, 1);
    EXPECT_EQ(runOnline({"--frames", "6"}), 0) << text(err);
    EXPECT_EQ(online->pausedCalls, c.paused);
    EXPECT_EQ(online->idles, c.idles);
    EXPECT_EQ(online->counter, 6u);
  }
}

// Two computers over loopback UDP, each a headless run of the real game and
// the netplay driver: the joiner in a child process, the host here. Both
// play the 40 online frames in lockstep and end with the same game.
// The hash a run's result line ends its game with.
std::string resultHash(const std::string& text) {
  const std::vector<std::string> lines = linesWith(text, "NET: result=");
  if (lines.size() != 1) return "no single result line";
  const size_t at = lines[0].find(" hash=");
  return at == std::string::npos ? "no hash" : lines[0].substr(at + 6, 16);
}

// CPU teammates whose seats aim one unit further right each frame.
struct MovingTeam final : vesk::CpuTeam {
  std::uint32_t mask = 0;
  bool seatInput(Runtime&, int, std::uint64_t frame, Runtime::GunInput& gun) override {
    gun.onScreen = 1;
    gun.x = static_cast<float>(frame % 200);
    return false;
  }
  std::uint32_t seatMask() const override { return mask; }
};

// What a computer's boot started, printed at its first frame: the mode,
// the seats, the characters and the game speed (the line every computer
// prints alike).
std::string bootedGame(const vesk::Startup& s, const Runtime& rt) {
  const vesk::port::Game<vesk::port::A>& logic = rt;
  char line[256];
  std::snprintf(
      line, sizeof line,
      "BOOTED boss=%d survival=%d horde=%d pc=%d coop4=%d players=%d charsOn=%d chars=%d,%d,%d,%d "
      "speed=%d",
      logic.bossMode, rt.survival.arena, rt.horde.size, rt.pm_on() ? 1 : 0, logic.coop4,
      s.settings.players, logic.charsOn, logic.seatCharacters[0], logic.seatCharacters[1],
      logic.seatCharacters[2], logic.seatCharacters[3], s.settings.gamespeed);
  return line;
}

struct HeadlessLoopback : vesk::test::RunnerFixture {
  HeadlessLoopback() {
    vesk::bindOnlineGame(hooks);
    loop.joinerCatchUp = [this](std::string& error) { return vesk::joinerCatchUp(*s, error); };
    // The modes' starts and the arenas as the program binds them.
    hooks.boot.boss = vesk::startBossMode;
    hooks.boot.survival = vesk::startSurvival;
    hooks.boot.horde = vesk::startHorde;
    entry.survivalArenaParse = vesk::game::survivalArenaParse;
    for (const vesk::game::SurvivalArena& arena : vesk::game::survivalArenas())
      entry.survivalArenas.push_back(arena.key);
    hooks.boot.team = [](std::uint32_t mask, const std::array<int, 4>&, float) {
      auto team = std::make_unique<MovingTeam>();
      team->mask = mask;
      return std::unique_ptr<vesk::CpuTeam>(std::move(team));
    };
  }
  // One computer's run: its exit code. Its first frame prints what it
  // booted, and the run's end how many values seat 3's gun took.
  int play(const std::vector<std::string>& args) {
    const std::vector<std::string> full = settleRun(args);
    if (const int code = vesk::connectOnline(*s); code >= 0) return 100 + code;
    session = std::make_unique<vesk::Session>(sessionHooks);
    bool first = true;
    std::set<float> seat3;
    vesk::gRenderFrame = [&](Runtime& rt) {
      if (first)
        std::fprintf(out, "%s\nCPU SEATS %u\n", bootedGame(*s, rt).c_str(), rt.cpuSeatMask);
      first = false;
      seat3.insert(rt.gunInput[2].x);
    };
    const int code = vesk::headlessRun(*s, *session, loop, headless, full);
    vesk::gRenderFrame = {};
    std::fprintf(out, "SEAT3 %zu values\n", seat3.size());
    return code;
  }
  struct Played {
    int hostCode = -1, joinerStatus = -1, asideStatus = -1;
    std::string hostText, joinerText;
  };
  // A UDP address of 127.0.0.1 that the system just handed out and took back.
  static vesk::net::Address freeAddress() {
    vesk::net::UdpSocket probe;
    std::string error;
    EXPECT_TRUE(probe.open({0x7F000001, 0}, error)) << error;
    return probe.local();
  }
  // The host's run here and the joiner's in a child, each with its own
  // arguments; `aside`, when given, runs in a child of its own beside them
  // with the joiner's process id, and its exit code is kept.
  Played pairUp(const std::vector<std::string>& hostArgs, const std::vector<std::string>& joinArgs,
                const std::function<void()>& inJoiner = {}, const std::function<int(pid_t)>& aside = {}) {
    vesk::test::TempDir joinerOut;
    const std::string joinerFile = joinerOut.file("joiner.txt");
    vesk::test::ChildProcess joiner(
        [&] {
          if (inJoiner) inJoiner();
          clearStreams();
          const int code = play(joinArgs);
          std::FILE* f = std::fopen(joinerFile.c_str(), "w");
          std::fputs((text(out) + text(err)).c_str(), f);
          std::fclose(f);
          return code;
        },
        60);
    std::unique_ptr<vesk::test::ChildProcess> beside;
    if (aside) beside = std::make_unique<vesk::test::ChildProcess>([&] { return aside(joiner.pid()); }, 60);
    Played p;
    p.hostCode = play(hostArgs);
    p.joinerStatus = joiner.wait();
    if (beside) p.asideStatus = beside->wait();
    p.hostText = text(out);
    p.joinerText = vesk::test::readAll(joinerFile);
    return p;
  }
  // The host's run here and each joiner's in a child of its own: the host's
  // exit code and text, then each joiner's status and text.
  struct Group {
    int hostCode = -1;
    std::string hostText;
    std::vector<int> joinerStatus;
    std::vector<std::string> joinerText;
  };
  Group together(const std::vector<std::string>& hostArgs,
                 const std::vector<std::vector<std::string>>& joinArgs) {
    vesk::test::TempDir joinerOut;
    std::vector<std::unique_ptr<vesk::test::ChildProcess>> joiners;
    for (std::size_t k = 0; k < joinArgs.size(); ++k) {
      const std::string file = joinerOut.file("joiner" + std::to_string(k) + ".txt");
      joiners.push_back(std::make_unique<vesk::test::ChildProcess>(
          [&, file, k] {
            clearStreams();
            const int code = play(joinArgs[k]);
            std::FILE* f = std::fopen(file.c_str(), "w");
            std::fputs((text(out) + text(err)).c_str(), f);
            std::fclose(f);
            return code;
          },
          60));
    }
    Group g;
    g.hostCode = play(hostArgs);
    g.hostText = text(out);
    for (std::size_t k = 0; k < joiners.size(); ++k) {
      g.joinerStatus.push_back(joiners[k]->wait());
      g.joinerText.push_back(
          vesk::test::readAll(joinerOut.file("joiner" + std::to_string(k) + ".txt")));
    }
    return g;
  }
  // The options of a short game at an address: the host's or a joiner's.
  static std::vector<std::string> shortGame(std::vector<std::string> role,
                                            const std::vector<std::string>& mode) {
    role.insert(role.end(), {"--frames", "20", "--code", "ZQXJWVKY", "--no-lan", "--stun", "off",
                             "--upnp", "off", "--net-timeout", "10", "--autofire"});
    role.insert(role.end(), mode.begin(), mode.end());
    return role;
  }
  // Every computer of a group played to the same end from the same boot;
  // the host's booted-game line.
  static std::string sameGame(const Group& g, const std::string& what) {
    EXPECT_EQ(g.hostCode, 0) << what << ": " << g.hostText;
    const std::vector<std::string> booted = linesWith(g.hostText, "BOOTED ");
    EXPECT_EQ(booted.size(), 1u) << what << ": " << g.hostText;
    EXPECT_NE(g.hostText.find("NET: result=ok"), std::string::npos) << what << ": " << g.hostText;
    for (std::size_t k = 0; k < g.joinerText.size(); ++k) {
      const std::string& t = g.joinerText[k];
      EXPECT_EQ(g.joinerStatus[k], vesk::test::exitedWith(0))
          << what << ", joiner " << k << ": " << t;
      EXPECT_NE(t.find("NET: result=ok"), std::string::npos)
          << what << ", joiner " << k << ": " << t;
      EXPECT_EQ(linesWith(t, "BOOTED "), booted) << what << ", joiner " << k;
      EXPECT_EQ(resultHash(t), resultHash(g.hostText)) << what << ", joiner " << k;
    }
    return booted.empty() ? std::string() : booted[0];
  }
  // Both computers' runs; the joiner leaves at its online frame `quitAt`
  // (0 never); the host goes on alone when its player leaves unless it is
  // told to wait for them.
  Played both(int quitAt, bool hostWaits = false, const char* timeout = "10") {
    const std::string address = freeAddress().str();
    const std::vector<std::string> common = {"--frames", "40", "--code", "ZQXJWVKY", "--no-lan", "--stun", "off",
                                             "--upnp", "off", "--net-timeout", timeout, "--autofire"};
    const auto with = [&common](std::vector<std::string> role) {
      role.insert(role.end(), common.begin(), common.end());
      return role;
    };
    return pairUp(hostWaits ? with({"--host", address}) : with({"--host", address, "--net-drop", "continue"}),
                  with({"--join", address}), [quitAt] {
                    if (quitAt > 0) setenv("VESK_NET_QUIT_AT", std::to_string(quitAt).c_str(), 1);
                  });
  }
};

TEST_F(HeadlessLoopback, AHostAndAJoinerPlayTheirFramesInLockstepToTheSameGame) {
  const Played p = both(0);
  const std::string &hostText = p.hostText, &joinerText = p.joinerText;
  const int hostCode = p.hostCode, joinerStatus = p.joinerStatus;
  EXPECT_EQ(hostCode, 0) << hostText << text(err);
  EXPECT_EQ(joinerStatus, vesk::test::exitedWith(0)) << joinerText;
  for (const std::string* t : {&hostText, &joinerText}) {
    EXPECT_EQ(linesWith(*t, "NET: result=").size(), 1u) << *t;
    EXPECT_NE(t->find("NET: result=ok"), std::string::npos) << *t;
    EXPECT_EQ(t->find("netplay stopped"), std::string::npos) << *t;
    EXPECT_NE(t->find("\n40 frames, last draw list "), std::string::npos) << *t;
  }
}

// One row a mode from the command line: both computers boot the same game
// (the start check passes), play it to the same end, and boot the mode the
// host chose.
TEST_F(HeadlessLoopback, EveryModeFromTheCommandLineBootsTheSameGameOnBothComputers) {
  const struct {
    const char* mode;
    std::vector<std::string> host, joiner;
    std::vector<std::string> booted;  // parts of the booted-game line
  } rows[] = {
      {"Arcade, Character Select picks",
       {"--char", "1=tamsel,2=g"},
       {},
       {"boss=0 ", "pc=0 ", "charsOn=1 chars=5,", "speed=0"}},
      {"Survival, an arena",
       {"--survival", "courtyard"},
       {},
       {"survival=0 ", "boss=0 ", "speed=0"}},
      {"Boss Mode, one boss",
       {"--boss-mode", "chariot"},
       {},
       {"boss=2 ", "survival=-1 ", "speed=1"}},
      {"PC Mode, picks",
       {"--pc-mode", "--net-pc-char", "3,4"},
       {"--net-pc-char", "6"},
       {"pc=1 ", "chars=3,6,4,", "speed=1"}},
      {"Horde: offline only", {"--horde-mode"}, {}, {"horde=0 ", "boss=0 ", "survival=-1 "}},
  };
  for (const auto& row : rows) {
    const std::string address = freeAddress().str();
    clearStreams();
    const Group g = together(shortGame({"--host", address}, row.host),
                             {shortGame({"--join", address}, row.joiner)});
    const std::string booted = sameGame(g, row.mode);
    for (const std::string& part : row.booted)
      EXPECT_NE(booted.find(part), std::string::npos) << row.mode << ": " << booted;
  }
}

// Four computers from the command line boot the host's four-seat game;
// a host of --net-pcs 4 with one joiner runs the two CPU seats and its
// joiner plays what they do.
TEST_F(HeadlessLoopback, FourSeatGamesFromTheCommandLineBootTheSameOnEveryComputer) {
  std::string address = freeAddress().str();
  clearStreams();
  const std::vector<std::string> joiner = shortGame({"--join", address}, {});
  Group g = together(shortGame({"--host", address}, {"--net-pcs", "4", "--net-wait", "3"}),
                     {joiner, joiner, joiner});
  std::string booted = sameGame(g, "four PCs");
  EXPECT_NE(booted.find("coop4=1 players=4 "), std::string::npos) << booted;

  address = freeAddress().str();
  clearStreams();
  g = together(shortGame({"--host", address}, {"--net-pcs", "4", "--net-wait", "1", "--seat-bot",
                                               "3:2", "--seat-bot", "4:2"}),
               {shortGame({"--join", address}, {})});
  booted = sameGame(g, "two PCs, two CPU seats");
  EXPECT_NE(booted.find("coop4=1 "), std::string::npos) << booted;
  EXPECT_EQ(linesWith(g.hostText, "CPU SEATS "), std::vector<std::string>{"CPU SEATS 12"})
      << "the host runs seats 3 and 4";
  EXPECT_EQ(linesWith(g.joinerText[0], "CPU SEATS "), std::vector<std::string>{"CPU SEATS 0"});
  const std::vector<std::string> seat3 = linesWith(g.joinerText[0], "SEAT3 ");
  ASSERT_EQ(seat3.size(), 1u) << g.joinerText[0];
  EXPECT_NE(seat3[0], "SEAT3 1 values")
      << "the joiner's seat 3 moves as the host's CPU player aims";
}

// The joiner leaves at online frame 20 and says goodbye; the host plays its
// 40 frames on alone, and its comparison with the peer cannot pass.
TEST_F(HeadlessLoopback, AJoinerLeavesAtItsFrameAndTheHostGoesOnAlone) {
  // The joiner's leaving switch is read once a process, and the joiner is a
  // fork of this one: the pair plays in a fresh one.
  vesk::test::inFreshProcess([&] {
    const Played p = both(20);
    EXPECT_EQ(linesWith(p.joinerText, "frame 20: VESK_NET_QUIT_AT"),
              (std::vector<std::string>{"frame 20: VESK_NET_QUIT_AT: this PC leaves the game"}))
        << p.joinerText;
    EXPECT_NE(p.joinerText.find(" since frame 0 (20 frames)\n"), std::string::npos)
        << "the joiner's game ran 20 frames: " << p.joinerText;
    EXPECT_NE(p.hostText.find("\n40 frames, last draw list "), std::string::npos) << p.hostText;
    EXPECT_NE(p.hostText.find("[net] player 2 left the game"), std::string::npos) << p.hostText;
    EXPECT_EQ(p.hostText.find("netplay stopped"), std::string::npos) << p.hostText;
    EXPECT_EQ(p.hostCode, 4) << "no result=ok without the peer: " << p.hostText;
  });
}

// Under the default drop rule a host without a person waits for its player
// to join again; the new session hears no one, and the wait ends the run as
// a silence of --net-timeout seconds instead of lasting for ever.
TEST_F(HeadlessLoopback, AHostWaitingForItsPlayerToComeBackStopsAfterTheTimeOut) {
  // The joiner's leaving switch is read once a process, and the joiner is a
  // fork of this one: the pair plays in a fresh one.
  vesk::test::inFreshProcess([&] {
    const Played p = both(20, true, "2");
    EXPECT_NE(p.hostText.find("[net] player 2 lost the connection at frame "), std::string::npos) << p.hostText;
    std::vector<std::string> stopped;
    for (const std::string& line : linesWith(p.hostText, "frame "))
      if (line.find(": netplay stopped: ") != std::string::npos) stopped.push_back(line);
    ASSERT_EQ(stopped.size(), 1u) << p.hostText;
    EXPECT_NE(stopped[0].find(": netplay stopped: P2 left: waiting for them to join again (same code)"),
              std::string::npos)
        << stopped[0];
    EXPECT_NE(p.hostText.find("NET: result=nobye player=1 frames="), std::string::npos) << p.hostText;
    EXPECT_EQ(p.hostCode, 4) << p.hostText;
  });
}

// While the joiner's process is stopped for 2 s, hellos from this PC's
// address reach the host: a stranger's, not the player's, so the game goes
// on with the player once it runs again and both end the same.
TEST_F(HeadlessLoopback, HellosFromThePlayersAddressWhileItIsStoppedLeaveTheGameAsItWas) {
  const vesk::net::Address host = freeAddress();
  const std::vector<std::string> common = {"--frames", "1000", "--code", "ABCD-EFGH", "--no-lan", "--stun", "off",
                                           "--upnp", "off", "--net-timeout", "10", "--autofire"};
  auto with = [&common](std::vector<std::string> role) {
    role.insert(role.end(), common.begin(), common.end());
    return role;
  };
  // Once the host has its player, stops the joiner, sends a hello every
  // 100 ms for 2 s and lets the joiner go on: exit code 0 when the host
  // answered a hello (on a handshake of its own), 1 when it never did, 2 when
  // the host never had its player.
  auto stranger = [host](pid_t joiner) {
    vesk::net::UdpSocket socket;
    std::string error;
    if (!socket.open({0x7F000001, 0}, error)) return 3;
    uint8_t reply[2048];
    vesk::net::Address from;
    // A hello of another version is refused for its version until the host
    // has its player, then as a game that is full.
    bool full = false;
    for (int i = 0; i < 600 && !full; ++i) {
      const uint8_t old[120] = {'V', 'N', 'P', '1', 1, 21, 0};
      socket.send(host, old, sizeof old);
      for (int n; !full && (n = socket.recv(reply, sizeof reply, from, 50)) >= 0;)
        full = n == 6 && reply[4] == 9 && reply[5] == 2;
    }
    if (!full) return 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(joiner, SIGSTOP);
    int answers = 0;
    for (int i = 0; i < 20; ++i) {
      uint8_t hello[120] = {'V', 'N', 'P', '1', 1, 22, 0};
      for (size_t b = 7; b < 55; ++b) hello[b] = uint8_t(std::rand());
      socket.send(host, hello, sizeof hello);
      for (int n; (n = socket.recv(reply, sizeof reply, from, 100)) >= 0;)
        if (n == 71 && reply[4] == 2) ++answers;
    }
    kill(joiner, SIGCONT);
    return answers > 0 ? 0 : 1;
  };
  const Played p = pairUp(with({"--host", host.str()}), with({"--join", host.str()}), {}, stranger);
  EXPECT_EQ(p.asideStatus, vesk::test::exitedWith(0)) << "the host answered the stranger's hellos";
  EXPECT_EQ(p.hostCode, 0) << p.hostText << text(err);
  EXPECT_EQ(p.joinerStatus, vesk::test::exitedWith(0)) << p.joinerText;
  for (const std::string* t : {&p.hostText, &p.joinerText})
    EXPECT_NE(t->find("NET: result=ok"), std::string::npos) << *t;
  EXPECT_EQ(resultHash(p.hostText), resultHash(p.joinerText));
  EXPECT_EQ(p.hostText.find("lost the connection"), std::string::npos) << p.hostText;
}

// A LAN game found by name: by default its announcement holds no code, so
// the joiner needs one; with the host's --lan-open it joins without.
TEST_F(HeadlessLoopback, ALanGameNeedsItsCodeUnlessTheHostOpensIt) {
  const struct {
    bool open, joinerHasCode;
    const char* joinerSays;
  } cases[] = {
      {false, false, "Type the host's password (or use the host's code: it holds the password)."},
      {false, true, "NET: result=ok"},
      {true, false, "(open on the LAN: no code needed)"},
  };
  for (const auto& c : cases) {
    const std::string host = freeAddress().str(), lobby = freeAddress().str();
    std::vector<std::string> hostArgs = {"--host", host, "--code", "ABCD-EFGH", "--lobby", lobby, "--lan-name", "Foo",
                                         "--frames", "40", "--stun", "off", "--upnp", "off", "--net-timeout",
                                         c.joinerHasCode || c.open ? "10" : "3", "--autofire"};
    if (c.open) hostArgs.push_back("--lan-open");
    std::vector<std::string> joinArgs = {"--join", "lan:Foo", "--lobby", lobby, "--frames", "40", "--stun", "off",
                                         "--net-timeout", "10", "--autofire"};
    if (c.joinerHasCode) joinArgs.insert(joinArgs.end(), {"--code", "ABCD-EFGH"});
    clearStreams();
    const Played p = pairUp(hostArgs, joinArgs);
    EXPECT_NE(p.joinerText.find(c.joinerSays), std::string::npos) << p.joinerText;
    if (c.open || c.joinerHasCode) {
      EXPECT_EQ(p.joinerStatus, vesk::test::exitedWith(0)) << p.joinerText;
      EXPECT_NE(p.hostText.find("NET: result=ok"), std::string::npos) << p.hostText;
    } else {
      EXPECT_EQ(p.joinerStatus, vesk::test::exitedWith(103)) << p.joinerText;
    }
  }
}

}  // namespace
