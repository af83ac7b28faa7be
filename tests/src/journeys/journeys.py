#!/usr/bin/env python3
"""The real program played by script, as a player plays it.

Each journey starts `vesk` on a display (run it under xvfb-run) with a settings
folder of its own, on the synthetic game files of tools/make_rom_fixture.py
and their digest table (VESK_ARCADE_DIGESTS), and plays by the program's own
scripted input: the key script of VESK_KEYS, which also names the
screenshots it takes. Each step is checked on what the program itself gives:
its log lines, its exit code, its files, the pictures it wrote. A journey
prints one line; the script stops at the first step that does not hold,
naming it.

Usage: journeys.py VESK SOURCE_DIR WRITE_REGIONS [--only N] [--keep DIR]
  WRITE_REGIONS  the tests' write_arcade_regions, whose regions the
              fixture's ROMs are cut from, so that the game boots
  --only N    plays journey N alone
  --keep DIR  plays in DIR and leaves it there: the fixture, each run's
              settings folder, log and screenshots

A journey is one function below and one row of JOURNEYS.
"""
import argparse
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import colour_share, read_png  # noqa: E402

# A run that has not ended by then has hung.
RUN_TIMEOUT_S = 300

# The setup window's face, and the fixture's splash picture (its sprite on a
# texture page of one colour).
SETUP_FACE = (240, 240, 240)
SPLASH_RED = (255, 0, 0)


class StepFailed(Exception):
    def __init__(self, step, detail):
        super().__init__(step + ": " + detail)
        self.step = step
        self.detail = detail


def step(name, holds, detail):
    if not holds:
        raise StepFailed(name, detail)


class Run:
    """One run of the program: its exit code, its output (its log lines among
    them), its settings folder and its screenshots folder."""

    def __init__(self, code, log, prefs, shots):
        self.code, self.log, self.prefs, self.shots = code, log, prefs, shots

    def has(self, text):
        return text in self.log

    def line(self, pattern):
        """The first log line matching the regular expression, or None."""
        match = re.search(pattern, self.log, re.MULTILINE)
        return match.group(0) if match else None

    def shot(self, name):
        return os.path.join(self.shots, name + ".png")

    def shot_logged(self, name):
        """The log line of a named screenshot, or None when none was written."""
        return self.line(r"screenshot: " + re.escape(self.shot(name)) + r"( \(.*\))?$")

    def settings(self):
        path = os.path.join(self.prefs, "launcher.ini")
        return open(path).read() if os.path.exists(path) else ""


class Player:
    """Starts the program as a player does, on the fixture's files."""

    def __init__(self, vesk, work):
        self.vesk, self.work = vesk, work
        self.fixture = os.path.join(work, "fixture")
        self.arcade = os.path.join(self.fixture, "roms")
        self.pc = os.path.join(self.fixture, "pc")
        self.digests = os.path.join(self.fixture, "arcade_table.tsv")
        self.first = None
        self.running = []

    def start(self, name, args, keys, prefs=None, env=None):
        """Starts vesk ARGS with the key script KEYS in the folder WORK/NAME;
        ENV sets more variables, or with None removes them. The run goes on
        beside the script, its output read as it comes (a Live run)."""
        folder = os.path.join(self.work, name)
        shots = os.path.join(folder, "shots")
        os.makedirs(shots, exist_ok=True)
        prefs = prefs or os.path.join(folder, "prefs")
        run_env = dict(os.environ)
        run_env.update({"VESK_PREF_DIR": prefs, "VESK_KEYS": keys, "VESK_ARCADE_DIGESTS": self.digests})
        # In the sanitizer build: the X11 libraries that SDL loads and unloads
        # again leave a few allocations that LeakSanitizer can no longer
        # name, in any windowed run; the program's own leaks are the test
        # programs' to find.
        # Sound on a device that plays nothing, on any desktop.
        run_env["SDL_AUDIODRIVER"] = "dummy"
        run_env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        for key, value in (env or {}).items():
            if value is None:
                run_env.pop(key, None)
            else:
                run_env[key] = value
        process = subprocess.Popen([self.vesk, "--shot-dir", shots] + args, env=run_env, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT)
        live = Live(name, process, os.path.join(folder, "output.txt"), prefs, shots)
        self.running.append(live)
        return live

    def stop_all(self):
        """Ends the runs a failed step left going."""
        for live in self.running:
            if live.process.poll() is None:
                live.process.kill()
                live.process.wait()
        self.running = []

    def play(self, name, args, keys, prefs=None, env=None):
        """Runs vesk as start does, to its end."""
        return self.start(name, args, keys, prefs, env).end()


class Live:
    """A run going on: its output kept line by line as it comes, in
    output.txt too, so that a step can wait for a line of it."""

    def __init__(self, name, process, output, prefs, shots):
        self.name, self.process, self.prefs, self.shots = name, process, prefs, shots
        self.started = time.monotonic()
        self.lines, self.ended = [], False
        self.news = threading.Condition()
        self.reader = threading.Thread(target=self._read, args=(output,), daemon=True)
        self.reader.start()

    def _read(self, output):
        with open(output, "w") as out:
            for raw in self.process.stdout:
                line = raw.decode(errors="replace")
                out.write(line)
                with self.news:
                    self.lines.append(line)
                    self.news.notify_all()
        with self.news:
            self.ended = True
            self.news.notify_all()

    def wait_for(self, pattern, step_name):
        """The first output line matching PATTERN (a regular expression),
        once the run has written it; the step fails when the run ends or
        hangs first."""
        regex = re.compile(pattern)
        seen = 0
        with self.news:
            while True:
                for line in self.lines[seen:]:
                    if regex.search(line):
                        return line.rstrip("\n")
                seen = len(self.lines)
                left = self.started + RUN_TIMEOUT_S - time.monotonic()
                step(step_name, not self.ended, "%s ended without a line matching %r" % (self.name, pattern))
                step(step_name, left > 0, "%s wrote no line matching %r within %d s" % (self.name, pattern,
                                                                                       RUN_TIMEOUT_S))
                self.news.wait(left)

    def logged(self, pattern):
        """Whether an output line so far matches PATTERN."""
        regex = re.compile(pattern)
        with self.news:
            return any(regex.search(line) for line in self.lines)

    def end(self):
        """Waits for the run's end: its Run."""
        try:
            code = self.process.wait(max(1, self.started + RUN_TIMEOUT_S - time.monotonic()))
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise StepFailed(self.name, "the run did not end within %d s" % RUN_TIMEOUT_S)
        self.reader.join()
        return Run(code, "".join(self.lines), self.prefs, self.shots)


# From the menus' first pass on: the splash pictures ended by a key the menus
# leave alone (a press a picture, whichever has ended by its time already);
# at their end the boot's attract takes the screen, and a key (Space) leaves
# it for the main menu.
TO_THE_MENUS = ["12:F3", "16:F3", "20:F3", "24:F3", "40:Space"]


def at(start, items):
    """Key script items ("pass:what") with their passes counted from START."""
    out = []
    for item in items:
        number, what = item.split(":", 1)
        out.append("%d:%s" % (start + int(number), what))
    return out


# From the main menu on (its pass 0): its Escape (the Quit page, on No), Up
# (Yes) and Enter; a pass long after that which the program must not reach.
# The main menu dims after five idle seconds, and a key that finds it dimmed
# only wakes it: a script keeps its keys on the main menu close together.
QUIT = ["0:Escape", "16:shot=quit", "20:Up", "24:Return", "400:shot=still-running", "410:quit"]

def check_menus(run, shot="menus"):
    step("the attract", run.has("front end: the boot's splash is over -> the attract") and
         run.has("front end: the attract (a key or a click: the main menu)"),
         "the opening splash's end did not bring the boot's attract")
    logged = run.shot_logged(shot)
    step("the menus", logged and "(menu screen 1," in logged, "not on the main menu: %s" % logged)
    share = colour_share(run.shot(shot), SPLASH_RED)
    step("the menus", share < 0.01, "the splash is still shown (%.1f%% of the picture)" % (100 * share))


def check_quit(run):
    logged = run.shot_logged("quit")
    step("the Quit page", logged and "(menu screen 21," in logged, "Escape did not ask: %s" % logged)
    step("Quit", run.code == 0 and not run.shot_logged("still-running"),
         "exit code %s%s" % (run.code, ", the program went on after Yes" if run.shot_logged("still-running") else ""))


def game_frames(run, *shots):
    """The game frames of in-game screenshots, in order; the step fails on a
    shot that was not taken in the game."""
    frames = []
    for shot in shots:
        logged = run.shot_logged(shot)
        match = re.search(r"\(frame (\d+), event (-?\d+)\)$", logged or "")
        step("the game screen", match, "no picture of the game: %s" % logged)
        frames.append((int(match.group(1)), int(match.group(2))))
    return frames


# The end-of-run report of a run that ends in a game: the chapter it plays.
def report_chapter(run):
    match = re.search(r"^chapter (\d+) event (-?\d+), event script", run.log, re.MULTILINE)
    return int(match.group(1)) if match else None


# From the main menu on: Story Mode, Arcade, the players page's Start (one
# player), the Character Select's Start; two pictures of the game; Escape,
# the pause menu's last item (Exit); the main menu again.
ARCADE = ["0:Return", "14:Return", "30:shot=players", "34:Return", "50:shot=select", "54:Return"]
ARCADE_THEN_EXIT = ARCADE + ["100:shot=game-1", "160:shot=game-2", "164:Escape", "180:shot=pause", "184:Up",
                             "188:Return", "220:shot=menus-again"]


def first_run(player):
    """A fresh settings folder: the setup window with its zones filled by the
    command line, Enter (the check, then Play), the opening splash, the
    boot's attract, the main menu; Arcade for one player, the game, its pause
    menu's Exit, the main menu; Quit. Played once; the journeys that go on
    from it share it."""
    if not player.first:
        keys = (["3:shot=setup", "5:Return", "8:shot=splash"] + TO_THE_MENUS + ["60:shot=menus"] +
                at(64, ARCADE_THEN_EXIT) + at(64 + 224, QUIT))
        player.first = player.play("first-run", ["--setup", "--arcade", player.arcade, "--pc", player.pc],
                                   ";".join(keys))
    return player.first


def setup_window_to_the_menus(player):
    """The first run, step by step, up to the main menu."""
    run = first_run(player)
    step("the digest table", run.has("data check: digests from " + player.digests),
         "no start-up line naming " + player.digests)
    step("the setup window", run.has("setup window on") and run.shot_logged("setup"),
         "no setup window, or no picture of it")
    share = colour_share(run.shot("setup"), SETUP_FACE)
    step("the setup window", share > 0.25, "its picture is %.0f%% the window's face colour" % (100 * share))
    step("the check", run.line(r"\[files\] Arcade ROMs: all 29 match MAME's vesk \(Revision A\); regions built in "),
         "the arcade ROMs did not pass: " + (run.line(r"\[files\] .*ROMs missing or different.*") or "no verdict"))
    step("the check", run.line(r"\[files\] PC files: .*") and not run.has("Some PC files are missing"),
         "the PC files did not pass")
    step("Play", run.has("setup window off"), "the setup window did not hand over")
    step("the opening splash", run.shot_logged("splash"), "no picture in the menus' first passes")
    share = colour_share(run.shot("splash"), SPLASH_RED)
    step("the opening splash", share > 0.1, "the splash picture is not shown (%.1f%% of it)" % (100 * share))
    check_menus(run)


def arcade_plays(player):
    """The first run's Arcade: the players page, the Character Select, then
    the game screen, whose frames go on."""
    run = first_run(player)
    logged = run.shot_logged("players")
    step("Arcade", logged and "(menu screen 22," in logged, "no players page: %s" % logged)
    logged = run.shot_logged("select")
    step("1 player", logged and "(menu screen 16," in logged, "no Character Select: %s" % logged)
    step("the Character Select's Start", run.has("Character Select: 1=1"), "no pick for one player")
    (first, event1), (second, event2) = game_frames(run, "game-1", "game-2")
    step("the game plays", 0 < first < second, "the game's frames went from %d to %d" % (first, second))
    step("the game plays", event1 == event2 == 0, "not the chapter's first event: %d, %d" % (event1, event2))
    for shot in ("game-1", "game-2"):
        share = colour_share(run.shot(shot), SPLASH_RED)
        step("the game screen", share < 0.01, "%s shows the splash (%.1f%%)" % (shot, 100 * share))


def exit_to_the_menus_and_quit(player):
    """The first run's pause menu: Exit, the main menu, Quit; launcher.ini
    keeps the folders given."""
    run = first_run(player)
    game_frames(run, "pause")
    step("Exit", run.shot_logged("menus-again") and "(menu screen 1," in run.shot_logged("menus-again"),
         "not back on the main menu: %s" % run.shot_logged("menus-again"))
    check_quit(run)
    settings = run.settings()
    step("the settings kept", "\narcade=%s\n" % player.arcade in "\n" + settings and
         "\npc=%s\n" % player.pc in "\n" + settings, "launcher.ini holds no arcade= and pc= of the files given")


def setup_window_refuses_without_the_table(player):
    """The first run without the digest switch: the built-in table refuses
    the synthetic set and the setup window stays, saying so."""
    keys = "5:Return;30:shot=refused;40:quit"
    run = player.play("no-table", ["--setup", "--arcade", player.arcade, "--pc", player.pc], keys,
                      env={"VESK_ARCADE_DIGESTS": None})
    step("the built-in table", not run.has("data check: digests from"), "a digest table was named")
    step("the check", run.line(r"\[files\] 29 of 29 ROMs missing or different: "),
         "the built-in table did not refuse the synthetic set")
    step("the setup window stays", not run.has("setup window off") and run.shot_logged("refused"),
         "the setup window handed over")
    share = colour_share(run.shot("refused"), SETUP_FACE)
    step("the setup window stays", share > 0.25, "its picture is %.0f%% the window's face colour" % (100 * share))
    step("the setup window stays", run.code == 0, "exit code %s" % run.code)


# From the main menu on: More Modes, Survival, its first arena, the players
# page's Start (one player); two pictures of the survival game; Escape, the
# pause menu's Exit; the main menu again. A few passes of the game: on the
# synthetic regions its lead-in never reaches the arena's event and runs its
# most arcade frames in each tick.
SURVIVAL_THEN_EXIT = ["0:Down", "4:Return", "16:Return", "30:shot=arenas", "34:Return", "50:shot=players",
                      "54:Return", "74:shot=survival-1", "78:shot=survival-2", "80:Escape", "96:shot=pause",
                      "100:Up", "104:Return", "136:shot=menus-again"]


def second_run_to_survival(player):
    """The settings folder of the first run: the check passes unseen and the
    program opens on the menus; Survival's first arena plays and the pause
    menu's Exit goes back to the menus."""
    first = first_run(player)
    keys = TO_THE_MENUS + ["60:shot=menus"] + at(64, SURVIVAL_THEN_EXIT + ["150:quit"])
    run = player.play("second-run", [], ";".join(keys), prefs=first.prefs)
    step("the silent check", run.line(r"\[files\] Arcade ROMs: all 29 match MAME's vesk \(Revision A\) \(checked before"),
         "the kept regions were not taken")
    step("the silent check", not run.has("setup window on"), "the setup window was shown")
    check_menus(run)
    logged = run.shot_logged("arenas")
    step("Survival", logged and "(menu screen 1, group 5," in logged, "not on the arenas: %s" % logged)
    logged = run.shot_logged("players")
    step("arena 1", logged and "(menu screen 22," in logged, "no players page: %s" % logged)
    step("the survival game", run.line(r"^INFO: Survival Mode: \S.*, 1 player\(s\)$"),
         "no survival game for one player was booted")
    (first_frame, _), (second_frame, _) = game_frames(run, "survival-1", "survival-2")
    step("the survival game", first_frame < second_frame,
         "its frames went from %d to %d" % (first_frame, second_frame))
    game_frames(run, "pause")
    logged = run.shot_logged("menus-again")
    step("leave", logged and "(menu screen 1," in logged, "not back on the main menu: %s" % logged)
    step("the end", run.code == 0, "exit code %s" % run.code)


def ends_in_a_game(run, shots, chapter):
    """A run that the key script ends in a game: its pictures are the game's,
    its frames go on, and its end-of-run report names CHAPTER."""
    frames = [frame for frame, _ in game_frames(run, *shots)]
    step("the game plays", frames == sorted(frames) and frames[0] < frames[-1], "its frames: %s" % frames)
    played = report_chapter(run)
    step("chapter %d" % chapter, played == chapter, "the run ended in chapter %s" % played)
    step("the end", run.code == 0, "exit code %s" % run.code)


# From the main menu on: Story Mode, Chapter Select, the second chapter, the
# players page's Start, the Character Select's Start; the game, which the
# script ends.
CHAPTER_2 = ["0:Return", "12:Down", "16:Down", "20:Return", "32:shot=chapters", "36:Right", "46:Return",
             "62:shot=players", "66:Return", "82:shot=select", "86:Return", "130:shot=game-1", "170:shot=game-2",
             "180:quit"]


def chapter_select_2(player):
    """The first run's settings folder: Chapter Select's second chapter plays
    chapter 2."""
    first = first_run(player)
    run = player.play("chapter-2", [], ";".join(TO_THE_MENUS + at(64, CHAPTER_2)), prefs=first.prefs)
    logged = run.shot_logged("chapters")
    step("Chapter Select", logged and "(menu screen 9," in logged, "not on the chapters: %s" % logged)
    logged = run.shot_logged("players")
    step("the second chapter", logged and "(menu screen 22," in logged, "no players page: %s" % logged)
    ends_in_a_game(run, ("game-1", "game-2"), 2)


def leave_by_the_pause_menu(name):
    """From the game on: a picture of it, Escape, the pause menu's Exit and a
    picture of the main menu (NAME, NAME-pause, NAME-menus)."""
    return ["0:shot=" + name, "4:Escape", "20:shot=%s-pause" % name, "24:Up", "28:Return",
            "60:shot=%s-menus" % name]


# From the main menu on: More Modes, Boss Mode, its first boss, the players
# page's Start; the boss fight, left by the pause menu. Then More Modes,
# Keyfright 0, Play; the typing game, left the same way. Then Arcade for one
# player, which the script ends. The boss fight, like Survival, plays a few
# passes only.
MODES_THEN_ARCADE = (at(0, ["0:Down", "4:Return", "16:Down", "20:Down", "24:Return", "36:shot=boss-page",
                            "40:Return", "56:shot=boss-players", "60:Return"]) +
                     at(80, leave_by_the_pause_menu("boss")) +
                     at(144, ["0:Down", "4:Return", "16:Down", "20:Down", "24:Down", "28:Return",
                              "40:shot=typing-page", "44:Return"]) +
                     at(240, leave_by_the_pause_menu("typing")) +
                     at(304, ARCADE + ["100:shot=arcade-1", "140:shot=arcade-2", "150:quit"]))

# The boot's lines of each mode, which a plain game's start does not log.
MODE_LINES = r"^INFO: (Boss Mode|Survival Mode|Horde Mode|PC Mode|Keyfright 0)\b.*$"


def modes_then_a_plain_game(player):
    """The first run's settings folder: Boss Mode's first boss, then the
    typing game, each left by the pause menu; then Arcade is a plain game of
    chapter 1."""
    first = first_run(player)
    run = player.play("modes", [], ";".join(TO_THE_MENUS + at(64, MODES_THEN_ARCADE)), prefs=first.prefs)
    logged = run.shot_logged("boss-page")
    step("Boss Mode", logged and "(menu screen 7," in logged, "not on the Boss Mode page: %s" % logged)
    step("one boss", run.line(r"^INFO: Boss Mode: \S.* \(chapter \d+ event \d+\)$"), "no boss fight was booted")
    game_frames(run, "boss", "boss-pause")
    step("leave the boss", "(menu screen 1," in (run.shot_logged("boss-menus") or ""), "not back on the main menu")
    logged = run.shot_logged("typing-page")
    step("Keyfright 0", logged and "(menu screen 1, group 3," in logged, "not on the typing mode's entries: %s" % logged)
    step("the typing game", run.has("INFO: Keyfright 0\n") and run.line(r"^QWEL: The Keyfright 0, dictionary "),
         "no typing game was booted")
    game_frames(run, "typing", "typing-pause")
    step("leave the typing game", "(menu screen 1," in (run.shot_logged("typing-menus") or ""),
         "not back on the main menu")
    # The Arcade start: its pick, and no mode's line after it.
    picked = run.log.rfind("Character Select: 1=1")
    step("Arcade", picked > run.log.find("typing-menus.png"), "no Character Select after the typing game")
    later = re.search(MODE_LINES, run.log[picked:], re.MULTILINE)
    step("a plain game", not later, "the Arcade start booted a mode: %s" % (later.group(0) if later else ""))
    for shot in ("arcade-1", "arcade-2"):
        _, event = game_frames(run, shot)[0]
        step("a plain game", event == 0, "%s is at event %d, not the chapter's first" % (shot, event))
    ends_in_a_game(run, ("arcade-1", "arcade-2"), 1)


def settings_value(text, key):
    """The value of KEY in a launcher.ini text, or None."""
    match = re.search(r"^" + re.escape(key) + r"=(.*)$", text, re.MULTILINE)
    return match.group(1) if match else None


# From the menus' first pass on: the splashes ended, the main menu's Options
# (its fourth entry), the page's Music (its ninth) one step up, back to the
# first row; the first tab (E), Video, whose Menu Gamma (its 21st row) a few
# steps up (brighter), back to the first row; the tabs on to System,
# whose first row is Repair / Change Files; in the setup window Enter: its
# check, then back to the menus; then Quit.
MENU_GAMMA_ROW, MENU_GAMMA_STEPS = 20, 8
MUSIC_THEN_SETUP_WINDOW = TO_THE_MENUS + at(20, (
    ["40:shot=menus", "44:Down", "48:Down", "52:Down", "56:Return", "80:shot=options"] +
    ["%d:Down" % (84 + 4 * i) for i in range(8)] + ["116:Right", "124:shot=music"] +
    ["%d:Up" % (128 + 4 * i) for i in range(8)] + ["160:E", "172:shot=video"] +
    ["%d:Down" % (176 + 4 * i) for i in range(MENU_GAMMA_ROW)] +
    ["%d:Right" % (264 + 4 * i) for i in range(MENU_GAMMA_STEPS)] +
    ["%d:Up" % (304 + 4 * i) for i in range(MENU_GAMMA_ROW)] +
    ["%d:E" % (392 + 4 * i) for i in range(5)] +
    ["420:shot=system", "424:Return", "450:Return", "490:shot=back", "494:Escape", "510:shot=quit", "514:Up",
     "518:Return", "830:shot=still-running", "840:quit"]))

# The next start on those settings: the main menu's picture at the pass of
# the one taken before the change, then the end.
MENUS_AGAIN = TO_THE_MENUS + ["60:shot=menus", "70:quit"]


def brightness(path):
    """The sum of a picture's colour bytes, and its size."""
    width, height, channels, rows = read_png(path)
    return sum(sum(row[x] for x in range(len(row)) if x % channels < 3) for row in rows), (width, height)


def menu_change_kept_past_the_setup_window(player):
    """The first run's settings folder: the music volume and Menu Gamma
    changed in the menus, then the setup window opened from Options > System
    and left with its check: the launcher.ini that the next start reads keeps
    the changes, and that start's main menu is brighter than before them."""
    first = first_run(player)
    prefs = os.path.join(player.work, "menu-change-prefs")
    shutil.copytree(first.prefs, prefs, dirs_exist_ok=True)
    before = settings_value(first.settings(), "musicvolume")
    run = player.play("menu-change", [], ";".join(MUSIC_THEN_SETUP_WINDOW), prefs=prefs)
    logged = run.shot_logged("options")
    step("the Options page", logged and "(menu screen 2," in logged, "not on the Options page: %s" % logged)
    logged = run.shot_logged("system")
    step("the System tab", logged and "(menu screen 100," in logged, "not on a settings tab: %s" % logged)
    step("Repair / Change Files", run.has("setup window on"), "the setup window did not open")
    step("back to the menus", run.line(r"setup window off") and run.shot_logged("back"),
         "the setup window did not hand back")
    logged = run.shot_logged("back")
    step("back to the menus", logged and "(menu screen 1," in logged, "not on the main menu: %s" % logged)
    step("Quit", run.code == 0 and not run.shot_logged("still-running"), "exit code %s" % run.code)
    after = settings_value(run.settings(), "musicvolume")
    step("the change kept", after is not None and after != before,
         "launcher.ini's musicvolume is %s, as before the change (%s)" % (after, before))
    step("the folders kept", settings_value(run.settings(), "arcade") == player.arcade and
         settings_value(run.settings(), "pc") == player.pc, "launcher.ini lost arcade= or pc=")
    logged = run.shot_logged("video")
    step("the Video tab", logged and "(menu screen 100," in logged, "not on a settings tab: %s" % logged)
    kept = settings_value(run.settings(), "menugamma")
    step("Menu Gamma kept", kept and re.fullmatch(r"\d\.\d\d", kept) and float(kept) > 1,
         "launcher.ini's menugamma is %s, not above 1.00" % kept)
    again = player.play("menu-gamma", [], ";".join(MENUS_AGAIN), prefs=prefs)
    logged = again.shot_logged("menus")
    step("the next start", logged and "(menu screen 1," in logged, "not on the main menu: %s" % logged)
    step("Menu Gamma kept", settings_value(again.settings(), "menugamma") == kept,
         "the next start left menugamma at %s" % settings_value(again.settings(), "menugamma"))
    (before, size), (after, size_again) = brightness(run.shot("menus")), brightness(again.shot("menus"))
    step("the menus brighter", size == size_again and after > before,
         "the main menu's colour bytes sum to %d at gamma %s, %d at 1.00 (%s, %s)" %
         (after, kept, before, size_again, size))


# The song the menus ask for, in the log: the fixture's QARNE.EXE holds no
# cue table, so the menus name the arcade song they play in its place.
MENU_SONG = r"^INFO: menu music: QARNE\.EXE's cue \d+ is not a song \(.*\): the arcade's song 0x[0-9a-f]+$"


def main_menu_plays_its_song(player):
    """The first run: the main menu that the attract's key brings asks for
    its song, which the sound board plays."""
    run = first_run(player)
    start = run.log.find("front end: the attract (a key or a click: the main menu)")
    end = run.log.find("screenshot: " + run.shot("menus"))
    step("the attract", 0 <= start < end, "no attract before the main menu's picture")
    song = re.search(MENU_SONG, run.log[start:end], re.MULTILINE)
    step("the main menu's song", song, "no song was asked between the attract and the main menu's picture")
    refused = run.line(r"^INFO: menu music: no (sound at all|arcade sound board).*$")
    step("the main menu's song", not refused, refused or "")


# From the main menu on: Story Mode, its Co-op page, whose Online Co-op
# opens the online pages with the Co-op page's row (the third) chosen.
TO_THE_ONLINE_PAGES = ["0:Return", "12:Down", "16:Down", "20:Down", "24:Return", "36:shot=coop", "40:Down",
                       "44:Down", "48:Return", "60:shot=online"]


def free_join_port():
    """A UDP port of those a join code can name that no one here uses."""
    for port in range(47800, 47804):
        probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            probe.bind(("", port))
            return port
        except OSError:
            continue
        finally:
            probe.close()
    raise StepFailed("a free port", "UDP 47800-47803 are all in use here")


# The host's passes from the main menu on: the online pages, Host a Game,
# Start Hosting; in the waiting room Your Code (its first row), which copies
# the code. At START_GAME, once the joiner is in, the room's Start Game (its
# rows: Your Code, Copy Code, Player 2, Start Game) and two pictures of the
# game; the run ends in the game QUIT passes later, after the joiner's.
START_GAME = 1600


def host_online(quit):
    return (at(0, TO_THE_ONLINE_PAGES) +
            at(60, ["4:Up", "8:Up", "12:Return", "24:shot=host", "28:Return", "50:shot=hosting", "54:Return",
                    "70:shot=copied"]) +
            at(START_GAME, ["-10:shot=before-start", "0:Down", "4:Down", "12:Return", "160:shot=game-1",
                            "220:shot=game-2", "%d:quit" % quit]))


# The joiner's passes from the main menu on: the online pages, Join a Game,
# then on the Join page (its second row chosen) Paste Code, and Join (the
# next row): the waiting room, or the game when it runs already; from pass
# GAME on two pictures of the game and the window closed.
def join_online(game):
    return (at(0, TO_THE_ONLINE_PAGES) +
            at(60, ["4:Up", "8:Return", "20:shot=join", "24:Return", "36:shot=pasted", "40:Down", "44:Return",
                    "80:shot=waiting-room"]) +
            at(game, ["0:shot=game-1", "60:shot=game-2", "80:quit"]))


# The start check's line, the same on both computers.
SAME_START = r"\[net\] both games started the same \(state ([0-9a-f]{16})\)"
COMMON_ONLINE = ["--stun", "off", "--upnp", "off"]


def online_pair(player, name, host_quit):
    """Two programs on this computer's display, each with its own settings
    folder (a copy of the first run's): one hosts from the online pages and
    copies its code, the other pastes the code on its Join page and joins.
    The host starts the game, and both pass the start check with the same
    state. The two live runs and the joiner's settings folder."""
    first = first_run(player)
    folders = {}
    for role in ("host", "joiner"):
        folders[role] = os.path.join(player.work, "%s-%s-prefs" % (name, role))
        shutil.copytree(first.prefs, folders[role], dirs_exist_ok=True)
    host = player.start(name + "-host", COMMON_ONLINE + ["--net-port", str(free_join_port())],
                        ";".join(TO_THE_MENUS + at(64, host_online(host_quit))), prefs=folders["host"])
    host.wait_for(r"\[net\] hosting on UDP ", "Start Hosting")
    host.wait_for(r"screenshot: .*copied\.png", "Your Code copied")
    joiner = player.start(name + "-joiner", COMMON_ONLINE,
                          ";".join(TO_THE_MENUS + at(64, join_online(START_GAME + 160))), prefs=folders["joiner"])
    joiner.wait_for(r"\[net\] online: in the host's waiting room: \[1\] ", "the joiner in the waiting room")
    step("the joiner in the waiting room", not host.logged(r"screenshot: .*before-start\.png"),
         "only after the host's Start Game: the joiner started too slowly for START_GAME")
    host.wait_for(r"screenshot: .*before-start\.png", "Start Game")
    host_start = host.wait_for(SAME_START, "the host's start check")
    joiner_start = joiner.wait_for(SAME_START, "the joiner's start check")
    step("the same game", re.search(SAME_START, host_start).group(1) == re.search(SAME_START, joiner_start).group(1),
         "%s / %s" % (host_start, joiner_start))
    return host, joiner, folders["joiner"]


def played_online(runs):
    """The runs played their game (its frames go on) in the same chapter and
    ended in it with exit code 0."""
    chapters = []
    for run in runs:
        frames = [frame for frame, _ in game_frames(run, "game-1", "game-2")]
        step("the game plays", frames[0] < frames[1], "%s: its frames %s" % (run.prefs, frames))
        step("the end", run.code == 0, "%s: exit code %s" % (run.prefs, run.code))
        chapters.append(report_chapter(run))
    step("the same chapter", None not in chapters and len(set(chapters)) == 1,
         "the runs ended in chapters %s" % chapters)


def online_game_from_the_menus(player):
    """An online pair from the menus plays the same game; each ends it by
    closing its window, the joiner first."""
    host, joiner, _ = online_pair(player, "online", 900)
    joined = joiner.end()
    played_online([host.end(), joined])


# The host's last pass of a game its player leaves and joins again: time
# for the joiner's program to start again and reach the game.
REJOIN_HOST_QUIT = 3000


def a_killed_joiner_joins_again(player):
    """An online pair from the menus; the joiner's program is killed in the
    game, the host waits for its player, and the program started again on
    its settings folder joins again by the same pages: it catches up with
    the host's game at the frame the host lets it in, and both play on."""
    host, joiner, prefs = online_pair(player, "rejoin", REJOIN_HOST_QUIT)
    joiner.wait_for(r"screenshot: .*game-1\.png \(frame ", "the joiner's game")
    joiner.process.kill()
    step("the joiner killed", joiner.end().code == -signal.SIGKILL, "it was not killed")
    host.wait_for(r"\[net\] player 2 lost the connection at frame \d+: open for them to join again",
                  "the host waits for its player")
    again = player.start("rejoin-joiner-again", COMMON_ONLINE, ";".join(TO_THE_MENUS + at(64, join_online(300))),
                         prefs=prefs)
    joining = re.search(r"at frame (\d+) ", host.wait_for(r"\[net\] player 2 is joining at frame \d+ ",
                                                         "the host lets its player in again")).group(1)
    caught = re.search(r": (\d+) frames", again.wait_for(r"\[net\] caught up with the host's game: \d+ frames",
                                                         "the catch-up")).group(1)
    step("the catch-up", joining == caught, "the host let it in at frame %s, it caught up %s frames" % (joining, caught))
    host.wait_for(r"\[net\] player 2 joined the running game at frame " + joining + "$", "the host plays on with it")
    rejoined = again.end()
    host.wait_for(r"\[net\] player 2 left the game", "the joiner leaves")
    step("the host plays on", not host.logged(r"\[net\] left the online game"),
         "the host left before its player did: REJOIN_HOST_QUIT is too early for this machine")
    played = host.end()
    played_online([played, rejoined])
    first = game_frames(rejoined, "game-1")[0][0]
    step("the game plays on", first >= int(caught), "its first picture at frame %d, before the catch-up's end" % first)


# The journeys in the order they are played: (number, title, function).
JOURNEYS = [
    (0, "the synthetic set refused without its digest table", setup_window_refuses_without_the_table),
    (1, "setup window to the menus", setup_window_to_the_menus),
    (2, "Arcade for one player: the game screen, its frames going on", arcade_plays),
    (3, "the pause menu's Exit, the menus, Quit", exit_to_the_menus_and_quit),
    (4, "a second run opens straight to the menus and plays Survival", second_run_to_survival),
    (5, "changes in the menus kept past the setup window, the next start brighter", menu_change_kept_past_the_setup_window),
    (6, "Chapter Select's second chapter plays chapter 2", chapter_select_2),
    (7, "Boss Mode, the typing game, then Arcade is a plain chapter 1", modes_then_a_plain_game),
    (8, "the main menu after the opening splash plays its song", main_menu_plays_its_song),
    (9, "an online game from the menus: one PC hosts, the other joins by its code", online_game_from_the_menus),
    (10, "a joiner's program killed in an online game joins again and plays on", a_killed_joiner_joins_again),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("vesk")
    ap.add_argument("source")
    ap.add_argument("write_regions")
    ap.add_argument("--only", type=int)
    ap.add_argument("--keep")
    args = ap.parse_args()
    chosen = [j for j in JOURNEYS if args.only is None or j[0] == args.only]
    if not chosen:
        print("no journey %d" % args.only)
        return 2
    work = args.keep or tempfile.mkdtemp(prefix="vesk-journeys-")
    os.makedirs(work, exist_ok=True)
    try:
        regions = os.path.join(work, "regions")
        wrote = subprocess.run([args.write_regions, regions], stdout=subprocess.DEVNULL)
        made = subprocess.run([sys.executable, os.path.join(args.source, "tools", "make_rom_fixture.py"),
                               os.path.join(work, "fixture"), "--regions", regions], stdout=subprocess.DEVNULL)
        if wrote.returncode != 0 or made.returncode != 0:
            print("the fixture could not be written (write_arcade_regions, make_rom_fixture.py)")
            return 1
        player = Player(os.path.abspath(args.vesk), work)
        for number, title, journey in chosen:
            try:
                journey(player)
            except StepFailed as failed:
                player.stop_all()
                print("journey %d: %s ... FAILED at %s: %s" % (number, title, failed.step, failed.detail))
                if args.keep:
                    print("the runs' output, settings folders and pictures: " + work)
                return 1
            print("journey %d: %s ... ok" % (number, title))
        return 0
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
