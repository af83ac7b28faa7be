/*
 * Drives a game for a number of ticks without a window and prints the result lines at the end.
 * Each turn of the loop in runHeadless prepares the tick's input and cheats, steps the runtime,
 * then passes the outcome to the traces, the render and view hooks and the sound, and looks for a
 * reason to stop. A game over under the CPU player, or a Chapter Retry, restarts the game and
 * calls runHeadless again for the frames left. HeadlessState and Aids are process-wide, so counts,
 * times and switches carry over into such nested calls until resetHeadlessRun puts them back.
 */
#include "src/headless/headless_runner.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>

#include "game/audio/audio.h"
#include "game/runtime/host.h"
#include "game/runtime/runtime.h"
#include "game/session/autofire.h"
#include "game/session/cheats.h"
#include "game/session/gun_rules.h"
#include "game/session/run_report.h"
#include "game/session/whizzo_clock.h"
#include "port/layout.h"
#include "src/start/boot_hooks.h"
#include "src/start/dev_switches.h"
#include "src/loop/game_hooks.h"
#include "src/headless/gun_replay.h"
#include "src/headless/headless_aids.h"
#include "src/headless/headless_dumps.h"
#include "src/headless/headless_online.h"
#include "src/headless/headless_report.h"
#include "src/loop/lives_out.h"
#include "src/headless/perf_lines.h"
#include "src/loop/seat_input.h"
#include "src/start/start_hooks.h"
#include "src/headless/state_trace.h"
#include "src/headless/team_stats.h"
#include "src/vr/vr_dual_test.h"

namespace vesk {
namespace {

using port::A;
using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 16.666666666666668;
constexpr std::uint16_t kNormalUnits = 42;  // a tick's units at normal speed
constexpr double kTypingTickHz = 60.0;

// What the frame loop keeps for the process besides the run state: the
// traces, the replay, the take-outs of --lives-out, the automatic reloads
// and the once-read switches.
struct Aids {
  HeadlessAids tests;
  HeadlessTraces traces;
  StateTrace trace;
  GunReplay replay;
  bool replayLoaded = false;
  // Read from the environment whenever an Aids is built, so resetHeadlessRun reads it again too.
  LivesOut livesOut{LivesOut::seatsFromEnvironment()};
  HeadlessOnline online;
  // Added up over nested runs as well, since endOfRun prints the totals once, from the innermost
  // call.
  std::array<int, 4> reloads{};
  std::array<bool, 4> held{};
  // Tells an absent switch from a limit of 0: unset, the automatic fire has no end; set to 0, it
  // does not fire at all, as no frame number is below 0.
  bool autofireUntilSet = false;
  std::uint64_t autofireUntil = 0;
  std::string gunReplayPath;
};

// Built at the first call. A reset assigns into the same object, so a reference held by a caller
// stays valid.
Aids& aids() {
  static Aids a;
  return a;
}

float msSince(Clock::time_point t0) {
  return static_cast<float>(static_cast<double>(
                                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count()) /
                            1e6);
}

// The first call of the process reads the switches that the run keeps.
void firstCall(const HeadlessRun& run, HeadlessState& st, Aids& a) {
  st.firstCall = false;
  a.tests.configure(run.audio, run.photoTestAt, run.photoTestFor);
  a.traces.configure();
  // Either "over" or a frame index in digits; the loop empties it when it is used, so the nested
  // run that follows does not retry again.
  st.retryAt = envText("VESK_RETRY_AT");
  if (const char* until = devSwitch("VESK_AUTOFIRE_UNTIL")) {
    a.autofireUntilSet = true;
    a.autofireUntil = std::strtoull(until, nullptr, 10);
  }
  a.gunReplayPath = envText("VESK_GUN_REPLAY");
  a.replay.livesMin = std::atoi(envText("VESK_LIVES_MIN").c_str());
  a.trace.configure();
}

// The result word of the verdict line.
std::string resultWord(const HeadlessRun& run, const game::Runtime& rt, const HeadlessState& st) {
  // A watchdog problem outranks the rest, even a finished chapter. Without one, the game overs
  // decide: with botGameOvers at 3, a run stopped after 2 gives "frames" and after 3 "gameover".
  if (run.watchdog && !run.watchdog->problem().empty()) return "problem";
  if (rt.gameEnded == 0) return st.gameOvers < run.botGameOvers ? "frames" : "gameover";
  return "clear";
}

// The end of a run: the verdict line of a CPU player's run, then the
// report. The call's result, 0.
int endOfRun(const HeadlessRun& run, game::Runtime& rt, int frames, std::uint32_t scriptAt,
             std::uint64_t scriptSince) {
  HeadlessState& st = headlessState();
  std::FILE* out = run.out;
  // The verdict needs at least one measured tick; a bot run of 0 frames prints only the report.
  if (run.bot && !st.frameMs.empty()) {
    RobustFigures f;
    f.result = resultWord(run, rt, st);
    f.frames = st.totalFrames;
    f.gameOvers = st.gameOvers;
    f.event = rt.mem.s8(A::kArea);
    f.chapterDone = rt.gameEnded;
    f.bot = run.bot->counters();
    if (run.watchdog) {
      f.maxima = run.watchdog->maxima();
      f.problem = run.watchdog->problem();
      f.problemFrame = run.watchdog->problemFrame();
    }
    f.badAccesses = st.badAccesses;
    f.firstBad = st.firstBad;
    // The runtime's count plus those saved before each restart after a game over, so the line
    // covers the games of the whole run.
    f.nanDraws = rt.nanDraws + st.nanDrawsBefore;
    std::fputs(robustLine(f, st.frameMs).c_str(), out);
  }
  std::fputs(whizzoSummary(game::gWhizzo, "at the end", rt.mem.u8(A::kChapter) + 1).c_str(), out);
  std::fflush(out);
  if (run.game && run.game->qwelReport) run.game->qwelReport(rt);
  // The count is the one asked of this call, which for a nested run is the remainder; the verdict
  // line has the total of ticks instead.
  std::fprintf(out, "%d frames, last draw list %zu models\n", frames, rt.drawModels.size());
  if (devSwitchOn("VESK_DUMP_DRAWLIST")) std::fputs(drawListDump(rt).c_str(), out);
  std::fflush(out);
  game::report(rt, run.autoreload, aids().reloads, out);
  if (devSwitchOn("VESK_DUMP_TASKS")) std::fputs(taskDump(rt).c_str(), out);
  std::fprintf(out, "event script at 0x%X (op %s) since frame %llu (%llu frames)\n", scriptAt,
               HeadlessTraces::eventOpName(rt, scriptAt).c_str(), static_cast<unsigned long long>(scriptSince),
               static_cast<unsigned long long>(rt.frameNumber - scriptSince));
  teamStatsPrint(rt, "end", run.bot, run.cpuTeam(), out);
  std::fputs(HeadlessTraces::fourPlayerSeats(rt).c_str(), out);
  std::fputs(soundCounts(run.audio).c_str(), out);
  if (run.audio && devSwitchOn("VESK_SOUND_TABLE")) std::fputs(soundTable(*run.audio).c_str(), out);
  std::fflush(out);
  return 0;
}

// The frames left to a nested run after frame i, in a game booted afresh
// (a game over's restart, Chapter Retry) that the boot's hook set up as
// every booted game.
HeadlessRun nested(const HeadlessRun& run, long long i) {
  // Frame i itself is spent, hence the extra 1: of 1000 frames with i at 299, 300 are done and 700
  // are left. On the last frame the result is 0, and the nested call goes straight to its report.
  HeadlessRun next = run;
  next.frames = std::max(0LL, run.frames - i - 1);
  return next;
}

// The Boss Mode's or survival's end of this tick, finished: true ends the run.
// Online the boss mode's end needs no ended-this-tick flag, and the online
// game is settled before either finish.
bool modeFinished(const HeadlessRun& run, game::Runtime& rt) {
  const GameHooks* h = run.game;
  const bool online = run.online != nullptr;
  // Offline, finished must be set as well as the kOver state; online the state alone is enough.
  // Other ids do not end a run here.
  if (rt.bossMode.id >= 2 && rt.bossMode.id <= 6 && (online || rt.bossMode.finished) &&
      rt.bossMode.state == game::BossMode::kOver) {
    HeadlessOnline::settle(run, rt);
    if (h && h->bossModeFinish) h->bossModeFinish(rt);
    return true;
  }
  // Offline survival ends once its game over has played, as in the window.
  const bool over = online ? rt.survival.state == 4 : rt.survival.state != 0 && rt.survival.endedNow;
  // A survival test may end the run by its own hook, whether or not survival has reached its game
  // over.
  const bool testDone = run.survivalTest > 0 && run.survivalFinished && run.survivalFinished(rt);
  if (over || testDone) {
    HeadlessOnline::settle(run, rt);
    if (h && h->survivalFinish) h->survivalFinish(rt);
    return true;
  }
  return false;
}

}  // namespace

HeadlessState& headlessState() {
  static HeadlessState state;
  return state;
}

// Puts the process-wide run state back to its initial values, for a further run in the same
// process. The trace is closed while its object is still the old one, before the assignment
// replaces it. The times in gPerf are left as they are.
void resetHeadlessRun() {
  aids().trace.close();
  aids() = Aids{};
  headlessState() = HeadlessState{};
  teamStats() = TeamStats{};
  vrDualTest() = VrDualTest{};
}

// Sorts a copy, as the position of the slowest tick needs the original order. Times of 10, 12, 30
// and 11 ms give a mean of 15.75, a p50 of 12, a p99 and a maximum of 30, and ms_max_at=2. With no
// times the figures are 0.
std::string robustLine(const RobustFigures& f, const std::vector<float>& frameMs) {
  std::vector<float> sorted = frameMs;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  double sum = 0;
  for (const float ms : frameMs) sum += ms;
  const auto at = [&](double share) {
    // The index is share * n rounded down and held to the last element: for 4 times, 0.5 gives
    // index 2 and 0.99 gives 3.
    return n == 0 ? 0.0 : static_cast<double>(sorted[std::min(n - 1, static_cast<std::size_t>(share * n))]);
  };
  const double max = n == 0 ? 0.0 : static_cast<double>(sorted.back());
  // Counts from 0 over the ticks of the whole run, nested calls included, so it is not the frame
  // index of the call that was slow. Of equal maxima the first one counts.
  const std::size_t maxAt =
      n == 0 ? 0 : static_cast<std::size_t>(std::max_element(frameMs.begin(), frameMs.end()) - frameMs.begin());
  // snprintf stops at the buffer's end; the problem text, whose length is open, comes last and so
  // cannot push out the figures before it.
  char line[1024];
  std::snprintf(line, sizeof line,
                "ROBUST: result=%s frames=%llu gameovers=%d event=%d chapter_done=%d joins=%d continues=%d "
                "leaves=%d cutscene_starts=%d shots=%d reloads=%d max_tasks=%zu max_shootable=%zu max_draw=%zu "
                "bad_access=%llu first_bad=0x%X ms_mean=%.4f ms_p50=%.4f ms_p99=%.4f ms_max=%.3f ms_max_at=%zu "
                "nan_draws=%llu problem_frame=%llu problem=\"%s\"\n",
                f.result.c_str(), static_cast<unsigned long long>(f.frames), f.gameOvers, f.event, f.chapterDone,
                f.bot.joins, f.bot.continues, f.bot.leaves, f.bot.cutsceneStarts, f.bot.shots, f.bot.reloads,
                f.maxima.tasks, f.maxima.shootable, f.maxima.draws, static_cast<unsigned long long>(f.badAccesses),
                f.firstBad, n == 0 ? 0.0 : sum / static_cast<double>(n), at(0.5), at(0.99), max, maxAt,
                static_cast<unsigned long long>(f.nanDraws), static_cast<unsigned long long>(f.problemFrame),
                f.problem.c_str());
  return line;
}

// Returns 0 at a normal end and 5 when the restart after a game over fails. The runtime is taken
// from the host at each call, so a nested call works on the one the restart left there; the outer
// call must not touch its own rt after a successful restart or retry.
int runHeadless(const HeadlessRun& run) {
  HeadlessState& st = headlessState();
  Aids& a = aids();
  std::FILE* out = run.out;
  game::Runtime& rt = *run.host.runtime;
  // Installed once, as the flag lives in the shared state and nested calls find it set.
  if (run.bot && !st.crashHandler && run.crashHandler) {
    run.crashHandler(st.totalFrames);
    st.crashHandler = true;
  }
  if (st.firstCall) firstCall(run, st, a);
  a.traces.newCall();

  // Starting from the current values makes the loop print a mode line only at a change, not at the
  // first tick.
  std::uint16_t modeShown = rt.mem.u16(A::kMode);
  std::uint32_t subShown = rt.mem.u32(A::kSubMode);
  std::uint32_t scriptBefore = rt.mem.u32(A::kScriptOp);
  std::uint64_t scriptSince = 0;
  // A named empty list gives both arms of the choice below the same kind of value, so joins refers
  // to the caller's list instead of a copy.
  const std::vector<std::uint64_t> noJoins;
  const std::vector<std::uint64_t>& joins = run.joins ? *run.joins : noJoins;
  // A negative count becomes 0, and a huge one is held to what the int index i can reach.
  const int frames = static_cast<int>(std::clamp<long long>(run.frames, 0, INT32_MAX));
  // Captures by reference, so each end reports the script position as it is at that moment, not as
  // it was here.
  const auto end = [&] { return endOfRun(run, rt, frames, scriptBefore, scriptSince); };

  // Online the online frame counter ends the run and the online step gives
  // the input; the offline input steps and the player joins are left out.
  const bool online = run.online != nullptr;
  // A CPU player's run is measured even when not asked for, because its verdict line is built from
  // the times.
  const bool timed = run.timed || run.bot;
  std::uint16_t stepUnits = 0;  // the units stepMs was worked out for (0: none yet)
  double stepMs = 0;
  const std::function<bool(int)> reloadWanted = [&rt](int seat) { return game::autoReloadWanted(rt, seat); };
  for (int i = 0;;) {
    // The online limit applies only when netFrames is 0 or more; otherwise an online run also
    // stops by i.
    if (online && run.netFrames >= 0 ? HeadlessOnline::limitReached(run) : i >= frames) return end();
    a.traces.progress(rt, out);
    a.tests.soundRestart(rt, run.audio, out);
    a.tests.photoTest(rt, run.audio, out, online);
    if (a.tests.pauseStep(rt, run.audio, out, run.online)) continue;  // held: no tick, the same frame index
    a.traces.beforeTick(rt, out);
    a.tests.keepLives(rt);
    // Read before the step: the joins, the replay, the traces and the sound lines refer to the
    // tick by this number.
    const std::uint64_t frameBefore = rt.frameNumber;
    const std::uint32_t script = rt.mem.u32(A::kScriptOp);
    // scriptBefore holds the position at the start of the previous tick, so a change made during a
    // tick is dated to the tick after it.
    if (script != scriptBefore) scriptSince = frameBefore;

    if (online && HeadlessOnline::leaves(run, i, out)) return end();
    // The tick's input: the online step's, the CPU player's, the replay's or
    // the automatic fire's.
    if (online) {
      // One source gives the input, in this order: online, CPU player, replay, automatic fire. A
      // loaded replay therefore silences the automatic fire.
      if (!a.online.step(run, rt, i, out, a.reloads)) return end();
    } else if (run.bot) {
      run.bot->frame(rt, st.totalFrames);
    } else if (!a.replay.events.empty()) {
      a.replay.step(rt, a.trace.gameFrame0, frameBefore);
    } else if (run.autofire && !(a.autofireUntilSet && frameBefore >= a.autofireUntil)) {
      game::autofire(rt, static_cast<std::uint64_t>(i), a.held);
    }
    if (run.vr && run.vrTest && !online) run.vr->dualTestTick(rt, vrDualTest());
    // Offline the typing mode steps before the game frame, at the arcade's
    // 60 Hz, and the CPU teammates aim.
    if (!online) {
      if (run.game && run.game->qwelBefore) run.game->qwelBefore(rt, kTypingTickHz);
      if (CpuTeam* team = run.cpuTeam()) team->frame(rt, st.totalFrames);
    }
    a.livesOut.tick(rt, run.livesOut);
    game::applyCheats(rt, online);
    if (!online) {
      autoReloadSeats(rt, run.autoreload, reloadWanted, a.reloads);
      a.tests.edgeReload(rt, i + 1 == frames, out);
    }
    rt.scoreDisplay = !online && run.scoreDisplay;
    // An entry holds the seat in its upper 32 bits and the frame number in its lower 32:
    // 0x1000000F0 calls player_join(1) on frame 240. It has to come before rt.frame(), so that the
    // join is part of that tick.
    if (!online)
      for (const std::uint64_t entry : joins)
        if ((entry & 0xFFFFFFFFu) == frameBefore) rt.player_join(static_cast<int>(entry >> 32));

    if (run.audio) run.audio->traceFrame = frameBefore;  // the frame of the tick's sound lines
    // Called on every tick, with phase 0 when the level is 0. A result of 0 units stands for
    // normal speed below.
    const std::uint16_t units = game::gWhizzo.account(game::gWhizzo.level ? game::whizzoPhase(rt) : 0);
    a.tests.whizzoTrace(rt, game::gWhizzo.lastPhase, out);
    const Clock::time_point t0 = timed ? Clock::now() : Clock::time_point{};
    if (!online) {
      // The step's length changes only with the tick's units: divided once
      // for each new count.
      if (const std::uint16_t tick = units ? units : kNormalUnits; tick != stepUnits) {
        // 42 units give 16.67 ms, 21 give 8.33 and 84 give 33.33. As 0 units were replaced by 42,
        // stepUnits is 0 only before the first tick, which forces the first calculation.
        stepUnits = tick;
        stepMs = tick * kFrameMs / kNormalUnits;
      }
      rt.bossMode.stepMs = stepMs;
    }
    // The one game step of the turn. What the tick should see must be written above; the code
    // below reads its outcome.
    rt.frame();
    // Online the typing mode takes its after-step only once the online
    // game has ended.
    if (online) run.online->after(rt);
    if ((!online || run.online->ended()) && run.game && run.game->qwelAfter) run.game->qwelAfter(rt);

    if (run.qwelTest && run.game && run.game->qwelChapterOver && run.game->qwelChapterOver(rt)) return end();
    if (online) a.online.pcModeLines(rt, out);
    a.traces.afterTick(rt, out);
    if (run.bot || run.cpuTeam()) teamStats().bookkeep(rt);  // only their runs print the team's figures
    a.tests.rollbackProbe(rt);
    if (timed) {
      // Measured time, apart from the outer stepMs that the boss mode gets. It covers the game
      // step and the steps after it up to here, but not the render hooks or the sound, which is
      // timed on its own.
      const float stepMs = msSince(t0);
      st.frameMs.push_back(stepMs);
      gPerf.logic.push_back(stepMs);
    }
    // Ends before the render hooks and the sound of this tick.
    if (modeFinished(run, rt)) return end();
    if (!rt.bossMode.restarted) {
      a.trace.step(rt, frameBefore);
      if (!a.replayLoaded) {
        // Loading waits for the first tick that is not a boss mode restart, so the events play
        // from the following tick on. The flag is set whatever load finds, so a missing replay is
        // not looked for again each tick.
        a.replayLoaded = true;
        a.replay.load(a.gunReplayPath.c_str(), out);
      }
    }
    if (rt.startedChapter >= 0) {
      const int chapter = rt.startedChapter;
      // Taken once: -1 means no new chapter, so the clear is reported only on this tick. The
      // number counts from 0; a value of 2 prints "chapter 3 starts", and the summary gets 2, the
      // chapter before it counted from 1.
      rt.startedChapter = -1;
      std::fprintf(out, "frame %d: chapter %d starts (after the clear)\n", i, chapter + 1);
      teamStatsPrint(rt, "clear", run.bot, run.cpuTeam(), out);
      std::fputs(whizzoSummary(game::gWhizzo, "so far", chapter).c_str(), out);
      if (gChapterChanged) gChapterChanged(chapter);
    }
    if (gRenderFrame) gRenderFrame(rt);
    if (gViewTick) gViewTick(rt);
    if (timed) {
      const Clock::time_point s0 = Clock::now();
      if (run.audio) run.audio->renderFrame();
      gPerf.sound.push_back(msSince(s0));
    } else if (run.audio) {
      run.audio->renderFrame();
    }
    ++st.totalFrames;
    if (online && (rt.gameEnded != 0 || rt.menuReturn)) HeadlessOnline::settle(run, rt);

    if (run.bot) {
      if (run.watchdog) {
        run.watchdog->check(rt);
        if (const std::string problem = run.watchdog->problem(); !problem.empty()) {
          std::fprintf(out, "frame %d: watchdog: %s\n", i, problem.c_str());
          return end();
        }
      }
      // A CPU player's run does not get past this block after a game over: it ends or restarts
      // here, so a retry at "over" and the game over line further down are for other runs.
      if (rt.menuReturn) {
        ++st.gameOvers;
        std::fprintf(out, "frame %d (total %llu): game over %d\n", i, static_cast<unsigned long long>(st.totalFrames),
                     st.gameOvers);
        if (st.gameOvers >= run.botGameOvers) return end();
        // Saved before the restart, since the nested call reads its count from the runtime it
        // finds then.
        st.nanDrawsBefore += rt.nanDraws;
        if (!gRestart || !gRestart()) {
          std::fputs("ROBUST: result=restart-failed\n", out);
          std::fflush(out);
          return 5;
        }
        // The watchdog starts over with the game a game over restarts; a
        // Chapter Retry's nested run keeps its maxima.
        if (run.watchdog) run.watchdog->reset();
        return runHeadless(nested(run, i));
      }
      // Counts ticks with a bad access, not accesses, as the flag is only looked at once per tick.
      // It stays set here; the check at the end of the tick prints and clears it.
      if (rt.mem.fault) {
        ++st.badAccesses;
        if (st.firstBad == 0) st.firstBad = rt.mem.faultAddress;
      }
    }

    a.traces.afterFrame(rt, i, out);
    if (rt.gameEnded != 0) {
      std::fprintf(out, "frame %d: the chapter is over (the game's end: the next chapter is not playable)\n", i);
      if (rt.pm_on() && run.game && run.game->pcModeFinish)
        run.game->pcModeFinish(rt, run.game->pmOwnSeats ? run.game->pmOwnSeats() : 15);
      return end();
    }
    const std::uint16_t mode = rt.mem.u16(A::kMode);
    const std::uint32_t sub = rt.mem.u32(A::kSubMode);
    if (mode != modeShown || sub != subShown) {
      std::fprintf(out, "frame %d: game mode %d sub-mode %u\n", i, mode, sub);
      modeShown = mode;
      subShown = sub;
    }
    // Must stand before the game over's end below, or a retry at "over" would find the run already
    // finished. A value of "120" retries after the tick with index 120 of this call.
    if (!st.retryAt.empty() && gRetry) {
      const bool over = st.retryAt == "over" && rt.menuReturn;
      const bool atFrame = std::isdigit(static_cast<unsigned char>(st.retryAt[0])) && i == std::atoi(st.retryAt.c_str());
      if (over || atFrame) {
        // Emptied before the retry, since the nested run shares this state and would otherwise
        // retry at the same frame again.
        st.retryAt.clear();
        std::fprintf(out, "frame %d: Chapter Retry\n", i);
        if (gRetry()) return runHeadless(nested(run, i));
        std::fprintf(out, "frame %d: Chapter Retry not possible here\n", i);
        return end();
      }
    }
    if (rt.menuReturn) {
      std::fprintf(out, "frame %d: game over done (%s)\n", i,
                   rt.pm_on() ? "PC Mode: the names, the table; online the session ends here"
                              : "the window starts the chapter again");
      if (rt.pm_on() && run.game && run.game->pcModeFinish)
        run.game->pcModeFinish(rt, run.game->pmOwnSeats ? run.game->pmOwnSeats() : 15);
      return end();
    }
    if (rt.mem.fault) {
      std::fprintf(out, "frame %d: access outside the mapped memory at 0x%X\n", i, rt.mem.faultAddress);
      // Cleared so that a later bad access shows up as a new one, with its own address; the run
      // goes on.
      rt.mem.fault = false;
      rt.mem.faultAddress = 0;
    }
    // The position from the start of this tick, not the one after it, to match the comparison at
    // the top of the loop.
    scriptBefore = script;
    ++i;
  }
}

}  // namespace vesk
