/*
 * Builds a running game from the session's choices. bootGame() loads a fresh runtime, copies
 * settings and run options into it, settles seats, characters and CPU players, and last starts the
 * chosen mode through startModeCaught(). The order matters, since later steps read what earlier
 * ones wrote to the runtime, to GameBoot and to the settings themselves. Online, the seats and the
 * PC Mode rules come from the host's settings. The view queries are bound apart from the boot,
 * because they depend on the caller's view.
 */
#include "src/start/game_boot.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>

#include "game/session/session_helpers.h"
#include "game/session/whizzo_clock.h"
#include "game/settings/setting_codecs.h"
#include "game/runtime/diff_replay.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "src/start/boot_choices.h"
#include "src/start/world_choices.h"
#include "src/start/host_settings.h"
#include "src/start/session_hooks.h"
#include "src/start/startup.h"

namespace vesk {
namespace {

using port::A;

// Replaces the session's game with a fresh one over the region files.
bool loadRegions(Startup& s) {
  GameBoot& b = s.boot;
  // Loaded into a local host first: when the files cannot be read, the game in b.host stays as it
  // was.
  game::Host fresh;
  if (!fresh.load(s.run.regions, s.run.snapshot, s.root + "/tools/ghidra/names.tsv", b.error)) {
    std::fprintf(s.err, "%s\n", b.error.c_str());
    return false;
  }
  b.host.runtime.reset();  // nothing of the old game outlives its memory
  b.host = std::move(fresh);
  return true;
}

// The choices of seats, PC Mode and characters; online the host's.
void seatsAndCharacters(Startup& s, game::Runtime& rt) {
  const RunOptions& run = s.run;
  const GameStart& start = run.start;
  const game::LaunchConfig& c = s.settings;
  port::Game<A>& logic = rt;
  // Continues and free play from this computer's settings, for a local game and for an online game
  // outside PC Mode.
  const auto localRules = [&] {
    logic.continues = c.continues;
    logic.freePlay = run.pcFreePlay || c.freeplay;
  };
  logic.seatWords = {};
  if (!s.online) {
    rt.ownSeat = -1;
    rt.onlineGame = false;
    // Boss Mode wins over PC Mode when both are chosen.
    logic.pcMode = start.pcMode && start.bossMode == 0;
    localRules();
    // One pick is enough to turn characters on, but PC Mode and Boss Mode leave the picks unused.
    const bool picks = !logic.pcMode && start.bossMode == 0 &&
                       std::any_of(start.charPick.begin(), start.charPick.end(), [](int p) { return p != 0; });
    logic.charsOn = picks;
    // With picks, a seat without one gets its own number: picks 0, 3, 0, 0 give characters 1, 3,
    // 3, 4. Without picks the PC Mode characters are copied.
    for (int seat = 0; seat < 4; ++seat) {
      const int pick = start.charPick[static_cast<std::size_t>(seat)];
      logic.seatCharacters[static_cast<std::size_t>(seat)] =
          !picks ? start.pcChars[static_cast<std::size_t>(seat)] : pick != 0 ? pick : seat + 1;
    }
    return;
  }
  const net::Settings& host = s.hostGame;
  rt.ownSeat = s.online->session().ownSeat;
  rt.onlineGame = true;
  const auto hostCharacters = [&] {
    for (int seat = 0; seat < 4; ++seat)
      logic.seatCharacters[static_cast<std::size_t>(seat)] = host.pcChars[seat];
  };
  // In PC Mode the continues, free play, characters and auto reload all come from the host, so
  // that every computer runs the same rules.
  if (host.pcMode && start.bossMode == 0) {
    logic.pcMode = 1;
    logic.continues = host.continues;
    logic.freePlay = host.freePlay;
    logic.charsOn = 0;
    hostCharacters();
    logic.autoReload = host.autoReload;
    return;
  }
  logic.pcMode = 0;
  localRules();
  // Outside PC Mode the host's first character doubles as the switch: 0 there means that
  // characters are off for all four seats.
  logic.charsOn = start.bossMode == 0 && host.pcChars[0] != 0;
  if (logic.charsOn)
    hostCharacters();
  else
    logic.seatCharacters = start.pcChars;
}

// The CPU players of the seats the mode gives them, and on the host of an
// online game where every computer plays one seat, the inputs it sends for
// them.
void cpuPlayers(Startup& s, game::Runtime& rt, bool fourSeats) {
  GameBoot& b = s.boot;
  const game::LaunchConfig& c = s.settings;
  CpuSeatRules rules;
  // Seat 1 gets level 0 whatever the settings say; the bot settings count from seat 2, at index 1.
  rules.levels = {0, c.bots[1], c.bots[2], c.bots[3]};
  rules.online = s.online != nullptr;
  rules.fourSeats = fourSeats;
  rules.host = !s.online || !s.online->joiner();
  rules.onePerPc = s.online && s.online->session().onePerPc;
  rules.pcMode = rt.pm_on();
  rules.pcCpuSeats = s.run.start.pcCpuSeats;
  const CpuSeats seats = cpuSeats(rules);
  // The old team goes before the new one is chosen, so a boot without CPU seats ends with no team
  // and an empty mask.
  b.team.reset();
  b.teamMask = 0;
  if (seats.mask != 0) {
    b.team = s.hooks.boot.team(seats.mask, seats.levels, cpuHalfWidth(c.aspect));
    // The hook may give no team; the mask then stays 0 and the seats are not announced as CPU
    // players.
    if (b.team) b.teamMask = seats.mask;
  }
  if (b.teamMask != 0) {
    std::string played;
    for (int seat = 1; seat < 4; ++seat)
      if (b.teamMask >> seat & 1)
        played += (played.empty() ? "seat " : ", seat ") + std::to_string(seat + 1) + " at level " +
                  std::to_string(seats.levels[static_cast<std::size_t>(seat)]);
    SDL_Log("CPU players: %s", played.c_str());
  }
  rt.cpuSeatMask = b.teamMask;
  if (!s.online) return;
  // Cleared on each online boot, so that a callback from an earlier boot does not go on sending
  // inputs for seats this one does not fill.
  s.online->hostSeats = {};
  if (b.team && fourSeats && rules.onePerPc)
    s.online->hostSeats = [&b](game::Runtime& runtime, std::uint64_t frame, net::Frame& input) {
      // The callback holds a reference to GameBoot and reads the team and mask when it is called,
      // so GameBoot must outlive it and a team must be present by then.
      netHostSeats(runtime, frame, input, b.teamMask,
                   [&b](game::Runtime& r, int seat, std::uint64_t f, game::Runtime::GunInput& gun) {
                     return b.team->seatInput(r, seat, f, gun);
                   });
    };
}

// Starts the chosen mode on the prepared runtime.
bool startMode(Startup& s, game::Runtime& rt, int chapter, bool title) {
  GameBoot& b = s.boot;
  const RunOptions& run = s.run;
  const GameStart& start = run.start;
  const game::LaunchConfig& c = s.settings;
  const BootHooks& hooks = s.hooks.boot;
  const bool online = s.online != nullptr;
  // Set before the boss branch below, where bootTickClock() reads it to work out the length of a
  // tick.
  b.bossTick = start.bossMode != 0 && run.chapterStart;
  // The hook that begins the horde runs as an argument of the log call, so the call cannot be
  // dropped as mere output. Nothing returns here: the title or the chapter start below still
  // follows.
  if (start.hordeSize > 0 && run.chapterStart && start.survivalArena < 0 && !online && start.bossMode == 0)
    SDL_Log("Horde Mode: %s, %d player(s)", hooks.horde(rt, start.hordeSize).c_str(), c.players);
  if (start.survivalArena >= 0 && run.chapterStart) {
    hooks.survival(rt, run, c.players);
    // The names come from another part and may be empty; an arena number past their end is logged
    // as "?".
    const auto& arenas = s.entry.survivalArenas;
    const auto arena = static_cast<std::size_t>(start.survivalArena);
    SDL_Log("Survival Mode: %s, %d player(s)", arena < arenas.size() ? arenas[arena].c_str() : "?",
            c.players);
    return true;
  }
  // A title is shown only on a fresh chapter start, and it comes before Boss Mode, so a boss run
  // starts here only once the title is not asked for.
  if (title && run.chapterStart) {
    rt.apply_settings();
    rt.attract_begin();
    return true;
  }
  if (start.bossMode != 0) {
    // Online every computer's boss clock counts the same ticks.
    const double msPerTick = online ? 1000.0 / gameTickHz(c.gamespeed, bootTickClock(s)) : 0.0;
    // The cast reaches the game logic's mode number; plain rt.bossMode is the runtime's BossMode
    // record that startBossMode() fills.
    static_cast<port::Game<A>&>(rt).bossMode = start.bossMode;
    const BossStart boss = hooks.boss(rt, start.bossMode, c.players, msPerTick);
    SDL_Log("Boss Mode: %s (chapter %d event %d)", bossModeName(start.bossMode), boss.chapter + 1,
            boss.event);
    return true;
  }
  if (run.chapterStart) {
    // The cheat screen's event counts unless this is a Chapter Retry, which uses the run's own
    // event.
    const bool cheat = start.event >= 0 && start.retryChapter < 0;
    const int event = cheat ? start.event : run.event;
    rt.chapter_start(run.ending ? 3 : chapter, event, c.players, 4);
    if (cheat) SDL_Log("Cheat screen: chapter %d from event %d", chapter + 1, event);
    // The ending starts as chapter index 3 above; its words are written after chapter_start, on
    // top of the state that call sets up.
    if (run.ending) {
      rt.mem.set32(A::kChapterEndGo, 1);
      rt.mem.set32(A::kSubMode, 6);
      rt.texture_area_load(12, -1);
    }
    return true;
  }
  // The loaded state plays on: the settings go into it as they are.
  rt.apply_settings();
  // Seat 2 joins a loaded state only when exactly two players are set.
  if (c.players == 2) rt.player_join(1);
  return true;
}

// Starts the mode as startMode does; the game logic halting on the way (the
// arcade program's endless loop after an error, over damaged regions) or a
// task ending outside a task walk fails the boot with its reason.
bool startModeCaught(Startup& s, game::Runtime& rt, int chapter, bool title) {
  // Only these two exceptions become a failed boot; others pass through to the caller. The runtime
  // is left as far as the start had come, so a false result means it must not be played.
  const char* what = nullptr;
  try {
    return startMode(s, rt, chapter, title);
  } catch (const game::Runtime::Halt&) {
    what = "debug_halt";
  } catch (const game::Runtime::Unwind&) {
    what = "a task's end outside a task walk";
  }
  GameBoot& b = s.boot;
  // Names the routine that was running at the stop, which is often the only clue to a damaged
  // region file.
  b.error = std::string("the game stopped during the boot: ") + what + " in " + rt.routineName(rt.runningRoutine());
  std::fprintf(s.err, "%s\n", b.error.c_str());
  return false;
}

}  // namespace

BossStart startBossMode(game::Runtime& rt, int mode, int players, double msPerTick) {
  game::BossMode& run = rt.bossMode;
  run.begin(mode);
  run.players = players;
  // Zero, as startMode() passes for a local game, leaves the record's own step in place.
  if (msPerTick > 0) run.stepMs = msPerTick;
  run.startGame(rt, players);
  // Keeps the lookup within the first four starts: an index of 5 reads entry 3. The chapter
  // returned is 0-based, and startMode() adds one for its log.
  const auto& start = game::kBossStarts[static_cast<std::size_t>(std::clamp(run.index, 0, 3))];
  return {start[0], start[1]};
}

std::string startHorde(game::Runtime& rt, int size) {
  rt.horde.begin(rt, size);
  rt.weapons.begin(rt, game::Weapons::Mode::Drops);
  return game::HordeMode::sizeName(size);
}

void startSurvival(game::Runtime& rt, const RunOptions& run, int players) {
  game::SurvivalMode& survival = rt.survival;
  // Every choice has to be in the record before startGame() runs at the end. The arena is a
  // 0-based index, and startMode() calls its hook only when it is not negative.
  survival.arena = run.start.survivalArena;
  survival.seed = run.survivalSeed;
  survival.smgWave = run.survivalSmgWave;
  survival.weaponsWave = run.survivalWeaponsWave;
  survival.cycle = run.survivalCycle;
  survival.cap = run.survivalCap;
  survival.useCuts = run.survivalCut;
  survival.testBuyer = run.survivalBuyer;
  survival.startGame(rt, players);
}

// Reads GameBoot, so it is right only after the boot has set bossTick and, for typing, the speed.
// Without typing the speed may still be an earlier game's, with qwel false beside it.
TickClock bootTickClock(const Startup& s) {
  TickClock clock;
  clock.bossTick = s.boot.bossTick;
  clock.pcMode = s.run.start.pcMode;
  clock.qwel = s.run.start.typing;
  clock.qwelSpeed = s.boot.typingSpeed;
  return clock;
}

bool bootGame(Startup& s) {
  GameBoot& b = s.boot;
  RunOptions& run = s.run;
  GameStart& start = run.start;
  game::LaunchConfig& c = s.settings;
  const bool online = s.online != nullptr;
  const bool headless = run.frames >= 0;
  b.error.clear();
  if (!loadRegions(s)) return false;
  // Taken after loadRegions(), which replaces the runtime; a reference from before it would
  // dangle.
  game::Runtime& rt = *b.host.runtime;
  port::Game<A>& logic = rt;

  rt.livesKept = run.livesKept;
  // The solo seat choice counts only for a local game with one player and no CPU player in seat 2.
  rt.soloSeat2 = !online && c.players == 1 && c.bots[1] < 1 ? c.soloseat : 0;
  const game::PcModeData& pm = s.digests.pmData(c.pc);
  logic.pcCameraPaths = pm.cameraWords;
  logic.pmMotionImage = pm.programTable;
  if (s.diffReplay && !run.diffReplay.empty()) {
    rt.diffReplay = s.diffReplay.get();
    rt.diff_replay_start(s.diffReplay->palette2);
    // Bound again on each boot, since the callback refers to the runtime just made and the replay
    // outlives it.
    s.diffReplay->onVblank = [&rt](std::uint32_t routine, std::uint32_t list) {
      rt.diff_vblank_ran(routine, list);
    };
  }

  // This state is global and not part of the runtime, so a new runtime alone would keep the last
  // game's values.
  game::gWhizzo = {};
  game::gWhizzo.level = std::clamp(c.whizzomode, 0, 3);
  if (game::gWhizzo.level != 0) SDL_Log("Whizzo Mode: %s", game::whizzoName(game::gWhizzo.level));
  // Chosen before the typing mode is: an online game keeps its name.
  rt.rankingPath = !run.rankingFile.empty() ? run.rankingFile
                   : !headless ? s.settingsFolder + game::rankingName(game::gWhizzo.level, start.typing,
                                                                      start.hordeSize)
                               : std::string();

  // Written into the run's own choices, so typing stays off for later boots as well.
  if (online) start.typing = false;
  rt.typingMode = start.typing;
  TypingStart typing;
  if (start.typing) {
    typing = s.hooks.boot.typing(s);
    b.typingSpeed = typing.speed;
  }
  rt.nameScript = run.nameKeys;
  rt.rankingZeroScores = run.rankingLow;
  // Name entry needs the explicit option, or an interactive run without an input test, auto start
  // or checkpoints.
  rt.nameEntryAllowed = run.nameEntry || (s.interactive && run.inputTest.empty() && !run.autoStart &&
                                          run.checkpoints.empty());
  rt.audio = s.audioRunning ? s.audio.get() : nullptr;
  rt.difficulty = c.difficulty;
  rt.lives = c.lives;
  rt.noRanking = start.typing && typing.variants;
  // Comes after the ranking path, name entry and lives are set above, because it overrides all
  // three.
  if (rt.noRanking) {
    rt.rankingPath.clear();
    rt.nameEntryAllowed = false;
    if (typing.oneLife) rt.lives = 0x11;
  }

  rt.blood = game::runtimeBlood(c);
  rt.guards = c.cuts != 0;
  rt.defaultRoute = run.defaultRoute;
  // A refused route ends the boot with the reason in b.error, before any choice reaches the
  // runtime's map.
  if (!checkRoutes(rt.mem, run.route, run.routeRefused, s.err, b.error)) return false;
  rt.routeChoices.clear();
  for (const auto& [key, choice] : run.route) rt.routeChoices[key] = static_cast<std::uint8_t>(choice);

  game::runtimeModels(rt, c, b.pcUsable, questMenus(s));
  // The PC edition's world brings its presentation and its attract order
  // (the prologue before Chapter 1, no opening screen).
  rt.pcLook = rt.pcModels;
  rt.introAllowed = true;
  rt.fbiScreen = c.fbi || run.fbiScreen;
  // A headless run writes to the session's output with the frame number in front. The callback is
  // stored in the runtime it refers to, so both go together.
  if (headless) {
    std::FILE* out = s.out;
    rt.logLine = [&rt, out](const std::string& line) {
      std::fprintf(out, "[runtime %llu] %s\n", static_cast<unsigned long long>(rt.frameNumber),
                   line.c_str());
    };
  } else {
    rt.logLine = [](const std::string& line) { SDL_Log("[runtime] %s", line.c_str()); };
  }

  rt.continueChapters = run.continueChapters;
  // The settings change before the seat count, characters and CPU players are worked out below, so
  // all of them see one player and no bots.
  if (!run.vrBackend.empty()) {
    // VR is played alone: for every later boot of the session too.
    rt.vrActive = true;
    c.players = 1;
    c.soloseat = 0;
    c.bots[1] = c.bots[2] = c.bots[3] = 0;
  }

  // Online the host's seat count decides, even when fewer people play; locally three or more
  // players open all four seats.
  const bool fourSeats = online ? s.hostGame.seats == 4 : c.players > 2;
  logic.coop4 = fourSeats ? 1 : 0;
  logic.fixedTextRegion = online ? s.hostGame.gameText : c.gametext == 1;
  rt.trailerMode = run.trailer;
  game::effectSettings(rt, c, start.typing && !online);
  rt.scenePicks = c.scene4p;

  // Goes before cpuPlayers(), which asks the runtime whether PC Mode is on.
  seatsAndCharacters(s, rt);
  // A step of 0 or more from the command line is already a factor; a negative one means not given,
  // and the percentage is used: 130 becomes 1.3.
  logic.coopBossScale = static_cast<float>(run.bossStep >= 0 ? run.bossStep : c.boss4p / 100.0);
  logic.coopEnemyDamage = static_cast<float>(run.enemyStep >= 0 ? run.enemyStep : c.enemy4p / 100.0);
  cpuPlayers(s, rt, fourSeats);

  const int chapter =
      bootChapter(start.retryChapter, start.chapter, run.chapter, c.chapter, rt.mem.s8(A::kChapter));
  TitleChoice t;
  t.override = start.request;
  t.choice = run.title;
  t.interactive = s.interactive;
  t.setting = c.title != 0;
  t.inputTest = !run.inputTest.empty();
  t.autoStart = run.autoStart;
  // Has to stay last: it starts the game logic, which runs on everything set above.
  return startModeCaught(s, rt, chapter, showTitle(t, chapter));
}

bool restartBoot(Startup& s) {
  if (s.online) s.online->markRestart();
  return bootGame(s);
}

// The callbacks hold the caller's pointer by reference and not the view in it, so a view made or
// replaced later is found without binding again. The pointer itself must live until
// unbindViewQueries() or the runtime's end.
void bindViewQueries(game::Runtime& rt, const std::unique_ptr<game::GameView>& view) {
  rt.pcModelDrawable = [&view](int id) { return view && view->hasModel(static_cast<std::uint32_t>(id)); };
  rt.ragdollWalls = [&view]() -> const game::RagdollWalls* { return view ? &view->walls : nullptr; };
}

void unbindViewQueries(game::Runtime& rt) {
  rt.pcModelDrawable = nullptr;
  rt.ragdollWalls = nullptr;
}

// A null `view` binds nothing, while a pointer to an empty unique_ptr binds callbacks that answer
// "no model" and "no walls" until a view exists.
void setUpBootedRuntime(game::Runtime& rt, const std::unique_ptr<game::GameView>* view, CpuPlayer* bot) {
  if (view) bindViewQueries(rt, *view);
  // The frames the CPU player marked for its next shot, rest and reload
  // were the old game's.
  if (bot) bot->restarted();
}

}  // namespace vesk
