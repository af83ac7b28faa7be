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

Usage: journeys.py VESK SOURCE_DIR WRITE_REGIONS [--online] [--only N[,N...]] [--keep DIR]
       journeys.py --entries
  WRITE_REGIONS  the tests' write_arcade_regions, whose regions (in play:
              a chapter's start puts the game in play, the HUD's texts
              show) the fixture's ROMs are cut from, so that the game boots
  --online    plays the online journeys (ONLINE), which the others leave
  --only N    plays journey N alone (or the journeys listed, in order)
  --keep DIR  plays in DIR and leaves it there: the fixture, each run's
              settings folder, log and screenshots
  --entries   prints the test entries, a line each: the numbers of the
              journeys that one entry plays, and "online" for an online
              one, which binds the join ports
  --slow ROLE=MS  an online pair's host or joiner sleeps MS ms after each
              pass (VESK_PASS_SLEEP_MS), a slow machine beside a fast one

A journey is one function below and one row of JOURNEYS.
"""
import argparse
import array
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import wave

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import colour_share, colour_shapes, light_shapes, lit_share, read_png  # noqa: E402

# A scripted run that has not ended by then has hung.
RUN_TIMEOUT_S = 300
# A step that waits on a run in the background, or on its display, gives up
# after this long (the sanitizer build draws a 4K window a few times a
# second); it reads the run's output again this often.
STEP_TIMEOUT_S = 120
# A screenshot key whose picture has not come by then is pressed again.
PRESS_AGAIN_S = 10
POLL_S = 0.02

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
        # The pictures that the player's screenshot key took, by the names
        # the journey gave them.
        self.pictures = {}

    def has(self, text):
        return text in self.log

    def line(self, pattern):
        """The first log line matching the regular expression, or None."""
        match = re.search(pattern, self.log, re.MULTILINE)
        return match.group(0) if match else None

    def shot(self, name):
        return self.pictures.get(name) or os.path.join(self.shots, name + ".png")

    def shot_logged(self, name):
        """The log line of a named screenshot, or None when none was written."""
        return self.line(r"screenshot: " + re.escape(self.shot(name)) + r"( \(.*\))?$")

    def settings(self):
        path = os.path.join(self.prefs, "launcher.ini")
        return open(path).read() if os.path.exists(path) else ""


def write_fixture(tools, regions, fixture, options=(), input_test=False):
    """Writes the regions of write_arcade_regions (with its OPTIONS) into
    REGIONS and the fixture cut from them into FIXTURE; whether both tools
    did. TOOLS: write_arcade_regions and the source folder. With INPUT_TEST
    the files serve the scripted input test: the chapter's start makes the
    input task (the seats join, shoot and reload) and the PC files hold the
    sprites of the PC edition's HUD and pause box, where its clicks aim."""
    write_regions, source = tools
    extra = ["--input-task"] if input_test else []
    wrote = subprocess.run([write_regions, regions] + list(options) + extra, stdout=subprocess.DEVNULL)
    made = subprocess.run([sys.executable, os.path.join(source, "tools", "make_rom_fixture.py"), fixture,
                           "--regions", regions] + (["--hud-sprites", "--menu-fonts"] if input_test else []),
                          stdout=subprocess.DEVNULL)
    return wrote.returncode == 0 and made.returncode == 0


class LiveRun(Run):
    """A run of the program in the background, its output followed as it
    grows: the log holds the whole lines written so far, and the code is None
    until the run has ended. Its live pictures (the key script's shots named
    live-PASS) are removed once they are passed over, unless kept."""

    def __init__(self, process, output, prefs, shots):
        super().__init__(None, "", prefs, shots)
        self.process = process
        self.output = open(output, errors="replace")
        self.partial = ""
        self.started = time.monotonic()
        self.live = re.compile(r"^INFO: screenshot: (%s/live-\d+\.png) \(menu screen (\d+), group (\d+),.*$" %
                               re.escape(shots), re.MULTILINE)
        # A picture of the game that the screenshot key took: named by the
        # time and its frame, which its line gives too.
        self.taken = re.compile(r"^INFO: screenshot: (%s/vesk_\S+\.png) \(frame (\d+), event -?\d+\)$" %
                                re.escape(shots), re.MULTILINE)
        self.kept, self.swept = set(), 0
        self.window = None

    def read(self):
        """Takes the output's new whole lines into the log."""
        self.partial += self.output.read()
        end = self.partial.rfind("\n") + 1
        self.log += self.partial[:end]
        self.partial = self.partial[end:]

    def wait(self, name, pattern, start=0, deadline=None):
        """The first match of the regular expression PATTERN in the log from
        offset START on, waited for; the step NAME fails when the run ends or
        the deadline passes first (by default STEP_TIMEOUT_S from now)."""
        asked = time.monotonic()
        deadline = deadline or asked + STEP_TIMEOUT_S
        expression = re.compile(pattern, re.MULTILINE) if isinstance(pattern, str) else pattern
        while True:
            ended = self.process.poll() is not None
            self.read()
            match = expression.search(self.log, start)
            if match:
                return match
            step(name, not ended, "the program ended first (exit code %s); its last online lines and pictures: %s" %
                 (self.process.returncode, " | ".join(re.findall(r"^.*(?:\[net\]|screenshot: ).*$", self.log,
                                                                 re.MULTILINE)[-4:])))
            step(name, time.monotonic() < deadline, "the program did not get there within %d s" % (deadline - asked))
            time.sleep(POLL_S)

    def next_live(self, name, start, deadline=None):
        """The first live picture logged from offset START on, waited for:
        (its path, its page (menu screen, group), the offset after its line).
        The live pictures before it go."""
        match = self.wait(name, self.live, start, deadline)
        self.sweep(match.start())
        return match.group(1), (int(match.group(2)), int(match.group(3))), match.end()

    def window_on(self, name, display):
        """The X window id of the run's shown window on DISPLAY."""
        if self.window is None:
            self.window = display.window_id(name, self.process.pid)
        return self.window

    def press(self, name, display, key):
        """KEY pressed and let go in the run's window on DISPLAY, as the
        player's keyboard does it (XTEST), once the window has the
        keyboard's focus."""
        display.xdotool(name, "windowfocus", "--sync", self.window_on(name, display), "key", key)

    def picture(self, name, display, after=-1):
        """A picture of the game by the player's screenshot key (F12), kept
        as the picture NAME, whose frame is past AFTER: the key is pressed
        again while the game holds at a frame (it waits for the other PC),
        until the step's time-out. Its frame."""
        deadline = time.monotonic() + STEP_TIMEOUT_S
        while True:
            self.read()
            start = len(self.log)
            self.press(name, display, "F12")
            try:
                match = self.wait(name, self.taken, start, min(deadline, time.monotonic() + PRESS_AGAIN_S))
            except StepFailed:
                # A press the window did not take (on a loaded machine its
                # focus may come late) is made again, until the step's
                # time-out.
                if self.process.poll() is not None or time.monotonic() >= deadline:
                    raise
                continue
            if int(match.group(2)) > after:
                self.pictures[name] = match.group(1)
                return int(match.group(2))
            os.remove(match.group(1))

    def sweep(self, end):
        """Removes the live pictures logged before offset END that are not kept."""
        for match in self.live.finditer(self.log, self.swept, end):
            if match.group(1) not in self.kept and os.path.exists(match.group(1)):
                os.remove(match.group(1))
        self.swept = max(self.swept, end)

    def end(self, name):
        """Waits for the run's end, RUN_TIMEOUT_S from its start and at least
        STEP_TIMEOUT_S from now (a live run is ended when its steps are
        done, however long they took); its exit code. The log then holds
        the whole output."""
        left = max(RUN_TIMEOUT_S - (time.monotonic() - self.started), STEP_TIMEOUT_S)
        try:
            self.code = self.process.wait(timeout=left)
        except subprocess.TimeoutExpired:
            raise StepFailed(name, "the run did not end within %d s" % left)
        self.read()
        self.log, self.partial = self.log + self.partial, ""
        return self.code

    def stop(self):
        """Ends the run when it still goes on (a step failed), and closes its
        output; once."""
        if self.output.closed:
            return
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.read()
        self.sweep(len(self.log))
        self.output.close()


class Player:
    """Starts the program as a player does, on the files of the fixture
    WORK/FIXTURE."""

    def __init__(self, vesk, work, tools, fixture="fixture"):
        self.vesk, self.work, self.tools = vesk, work, tools
        self.fixture = os.path.join(work, fixture)
        # The runs' folders: a player on another fixture keeps its own, so
        # that its first run is not the journeys' first run.
        self.runs = work if fixture == "fixture" else os.path.join(work, fixture + "-runs")
        self.arcade = os.path.join(self.fixture, "roms")
        self.pc = os.path.join(self.fixture, "pc")
        self.digests = os.path.join(self.fixture, "arcade_table.tsv")
        self.first = None
        self.running = []
        self.others = {}
        self.display = None

    def on_fixture(self, name, *options):
        """A player on the fixture WORK/NAME, whose regions write_arcade_regions
        writes with OPTIONS; written on first use."""
        if name not in self.others:
            if not write_fixture(self.tools, os.path.join(self.work, name + "-regions"),
                                 os.path.join(self.work, name), options):
                raise StepFailed("the fixture", "write_arcade_regions %s or make_rom_fixture.py failed" %
                                 " ".join(options))
            other = Player(self.vesk, self.work, self.tools, name)
            # Its runs and its display are this player's, ended with them.
            other.running, other.screen = self.running, self.screen
            self.others[name] = other
        return self.others[name]

    def screen(self):
        """The X display of the runs that the journey plays by the mouse and
        the keyboard beside their key scripts, opened on first use (see
        Display): two screens of 1920 x 1080, the pointer away from the
        windows."""
        if not self.display:
            with open(os.path.join(self.work, "xvfb.txt"), "w") as log:
                self.display = Display("1920x1080", log)
            self.display.pointer_away("the X display")
        return self.display

    def close(self):
        """Ends what a failed step left going: the runs in the background and
        the display."""
        self.stop_all()
        if self.display:
            self.display.close()
            self.display = None

    def prepare(self, name, keys, prefs, env):
        """The run folder NAME (in WORK, or on another fixture in its own
        folder of runs) with its screenshots folder, the settings folder
        (PREFS, or one in the run folder) and the run's environment: the key
        script KEYS, and ENV setting more variables, or with None removing
        them."""
        folder = os.path.join(self.runs, name)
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
        return folder, shots, prefs, run_env

    def play(self, name, args, keys, prefs=None, env=None):
        """Runs vesk ARGS with the key script KEYS in the run folder NAME to
        its end; ENV sets more variables, or with None removes them."""
        folder, shots, prefs, run_env = self.prepare(name, keys, prefs, env)
        with open(os.path.join(folder, "output.txt"), "w") as out:
            try:
                code = subprocess.run([self.vesk, "--shot-dir", shots] + args, env=run_env, stdout=out,
                                      stderr=subprocess.STDOUT, timeout=RUN_TIMEOUT_S).returncode
            except subprocess.TimeoutExpired:
                raise StepFailed(name, "the run did not end within %d s" % RUN_TIMEOUT_S)
        log = open(os.path.join(folder, "output.txt"), errors="replace").read()
        return Run(code, log, prefs, shots)

    def stop_all(self):
        """Ends the runs in the background that a failed step left going."""
        for run in self.running:
            run.stop()
        self.running.clear()

    def start(self, name, args, keys, prefs=None, env=None):
        """Starts vesk as play does, in the background: a LiveRun."""
        folder, shots, prefs, run_env = self.prepare(name, keys, prefs, env)
        output = os.path.join(folder, "output.txt")
        with open(output, "w") as out:
            process = subprocess.Popen([self.vesk, "--shot-dir", shots] + args, env=run_env, stdout=out,
                                       stderr=subprocess.STDOUT)
        run = LiveRun(process, output, prefs, shots)
        self.running.append(run)
        return run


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


# Colour tests of a pixel: player 1's red and player 2's blue.
def red(rgb):
    return rgb[0] > 60 and rgb[0] > rgb[2] + 40


def blue(rgb):
    return rgb[2] > 60 and rgb[2] > rgb[0] + 40


# Player 4's yellow: the lowest and highest red, green and blue.
YELLOW = ((151, 151, 0), (255, 255, 99))


def colour_count(path, colour):
    """The number of the picture's pixels that pass the colour test."""
    _, _, channels, rows = read_png(path)
    return sum(1 for row in rows for x in range(0, len(row), channels) if colour(row[x:x + 3]))


# A pixel of a picture that is light: the sum of its red, green and blue.
LIGHT = 600


def light_rows(path):
    """The rows of a picture that hold a light pixel."""
    _, _, channels, rows = read_png(path)
    return [y for y, row in enumerate(rows) if any(sum(row[x:x + 3]) > LIGHT for x in range(0, len(row), channels))]


def pixels_differing(path, other, rows):
    """The number of pixels in the given rows that differ between two
    pictures of one window."""
    a, b = read_png(path), read_png(other)
    step("the same window", a[:3] == b[:3], "the pictures are %s and %s" % (a[:2], b[:2]))
    channels = a[2]
    return sum(1 for y in rows for x in range(0, len(a[3][y]), channels) if a[3][y][x:x + 3] != b[3][y][x:x + 3])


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
        # Player 1's sight, which the HUD draws only for a seat in play: in
        # the title and the attract no seat aims.
        sight = colour_count(run.shot(shot), red)
        step("the HUD", sight > 20, "%s shows no sight in player 1's colour (%d pixels)" % (shot, sight))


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
    # Survival's own HUD: its text rows, where the plain game of the first
    # run shows nothing of the kind.
    for shot in ("survival-1", "survival-2"):
        rows = light_rows(run.shot(shot))
        differ = pixels_differing(run.shot(shot), first.shot("game-1"), rows)
        step("the survival HUD", rows and differ > 1000,
             "%s: %d light rows, %d pixels in them unlike the plain game's" % (shot, len(rows), differ))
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


# From the main menu on: Story Mode, PC Mode; on the players page 3 (the
# count row above Start), then player 2's row switched to the computer, and
# Start (left of Back, below the seats' rows); on the PC Mode page player 3's
# Ready (below its arrows), then player 1's (right of its arrows), which
# starts the game; the game, which the script ends. The PC Mode page's keys
# come some passes apart: four passes apart, a run on a quiet machine lost
# one of them.
PC_MODE_CPU_SEAT = ["0:Return", "12:Down", "16:Return", "32:Up", "36:Right", "40:Right", "44:Return", "56:Left",
                    "60:Down", "64:Return", "70:shot=seats", "76:Down", "80:Down", "84:Left", "88:Return",
                    "102:shot=pc-mode", "126:Down", "150:Down", "174:Return", "198:Up", "222:Up", "246:Right",
                    "270:Return", "300:shot=game-1", "330:shot=game-2", "340:quit"]

# The program's line when the PC Mode portraits are ready (loaded, made, or
# given up on), after which the PC Mode page is built once more.
PORTRAITS_READY = r"^INFO: PC Mode portraits: (from .*|made in \d+ ms, kept in .*|.* \(the extras without pictures\))$"


def pc_mode_with_a_cpu_seat(player):
    """The first run's settings folder: PC Mode for three players, player 2
    the computer's: the game boots PC Mode with that CPU seat and the
    players in play. The menus make the PC Mode portraits one a pass from
    their first pass on and build the PC Mode page again when they are
    ready; the walk over the page comes after that, which the log shows."""
    first = first_run(player)
    run = player.play("pc-mode", [], ";".join(TO_THE_MENUS + at(64, PC_MODE_CPU_SEAT)), prefs=first.prefs)
    ready = re.search(PORTRAITS_READY, run.log, re.MULTILINE)
    seats = run.log.find("screenshot: " + run.shot("seats"))
    step("the portraits", ready and 0 <= ready.start() < seats,
         "the PC Mode portraits were not ready before the PC Mode page: %s" % (ready.group(0) if ready else "no line"))
    logged = run.shot_logged("seats")
    step("PC Mode", logged and "(menu screen 22," in logged, "no players page: %s" % logged)
    logged = run.shot_logged("pc-mode")
    step("the PC Mode page", logged and "(menu screen 16," in logged, "not on the PC Mode page: %s" % logged)
    line = run.line(r"^INFO: PC Mode: characters \d+, \d+, \d+, \d+, CPU seats [0-9a-f]+$")
    step("PC Mode", line, "no PC Mode game was booted")
    step("a CPU seat", line.endswith("CPU seats 2"), "player 2 is not the computer's: %s" % line)
    in_play = [int(seat) for seat in re.findall(r"^player (\d): state 5 ", run.log, re.MULTILINE)]
    step("three players", in_play == [1, 2, 3], "the players in play: %s" % in_play)
    ends_in_a_game(run, ("game-1", "game-2"), 1)


# From the main menu on: Story Mode, PC Mode; on the players page 3 (the
# count row above the seats' rows), then down the seats' rows to Back and
# left to Start, with the seats left as launcher.ini has them; the PC Mode
# page, which the mouse plays from the live pictures on.
PC_MODE_PAGE = ["0:Return", "12:Down", "16:Return", "32:Up", "36:Right", "40:Right", "44:Return", "56:Down",
                "60:Down", "64:Down", "68:Left", "70:shot=seats", "76:Return", "102:shot=pc-mode"]


def panel_strips(shapes, width, height, right, bottom):
    """The entries' strips of the PC Mode page's panel in the window's
    quarter (RIGHT, BOTTOM), left to right: a person's Ready and, but for
    player 1's, the seat's CPU / Player switch. The top panels' strips lie
    in the window's upper third, the bottom panels' about its middle, and
    the page's Back, below the panels, is none of them."""
    found = []
    for shape in strips(shapes, width):
        x, y = centre(shape)
        if y < 0.8 * height and (x > width / 2) == right and (y > 0.4 * height) == bottom:
            found.append(shape)
    return sorted(found, key=lambda s: s[0])


def click_in_panel(mouse, name, seat, right, bottom, strip):
    """A click at the strip STRIP of SEAT's panel (the window's quarter
    RIGHT, BOTTOM), which must show it; the log's offset before the click.
    The pointer stays on the strip: the click acts where it is once the
    menus' hand has played it."""
    page, shapes = mouse.look(name)
    found = panel_strips(shapes, mouse.width, mouse.height, right, bottom)
    step(name, page[0] == 16 and len(found) > strip,
         "%s: %d strips in player %d's panel" % (page_name(page), len(found), seat))
    _, _, end = mouse.move(name, *centre(found[strip]))
    mouse.display.xdotool(name, "click", "1")
    return end


def switch_to_the_computer(mouse, seat, right, bottom):
    """A click at the CPU switch of SEAT's panel (the window's quarter
    RIGHT, BOTTOM): a live picture after it shows the panel with one strip,
    its Ready given way to the CPU label, within the step's time-out."""
    name = "player %d's CPU" % seat
    end = click_in_panel(mouse, name, seat, right, bottom, 1)
    deadline = time.monotonic() + STEP_TIMEOUT_S
    while True:
        path, page, end = mouse.run.next_live(name, end, deadline)
        _, _, shapes = light_shapes(path, MENU_LIGHT)
        if page[0] == 16 and len(panel_strips(shapes, mouse.width, mouse.height, right, bottom)) == 1:
            mouse.run.kept.add(path)
            return


def pc_mode_with_cpu_seats(player):
    """The first run's settings, with no CPU level for seats 2 and 3
    (p2bot=0, p3bot=0): PC Mode for three players, and on the PC Mode page
    (once its portraits are ready, after which the menus build it once
    more) the mouse switches players 2 and 3 to the computer (their panels'
    Ready give way to the CPU label) and clicks player 1's Ready, which
    starts the game: the game boots PC Mode with both seats the computer's,
    the program names them as the seats its CPU players play, at the Normal
    level, and the three players are in play."""
    first = first_run(player)
    prefs = os.path.join(player.work, "pc-mode-cpu-prefs")
    shutil.copytree(first.prefs, prefs, dirs_exist_ok=True)
    ini = os.path.join(prefs, "launcher.ini")
    kept = [line for line in open(ini).read().splitlines() if not re.match(r"p[23]bot=", line)]
    with open(ini, "w") as out:
        out.write("\n".join(kept + ["p2bot=0", "p3bot=0"]) + "\n")
    keys = TO_THE_MENUS + at(64, PC_MODE_PAGE) + live_shots(64 + 106)
    name = "pc-mode-cpu"
    folder = os.path.join(player.work, name)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "xvfb.txt"), "w") as log, Display("1920x1080", log) as display:
        run = player.start(name, [], ";".join(keys), prefs=prefs, env={"DISPLAY": display.name})
        try:
            run.wait("the PC Mode page", r"^INFO: screenshot: " + re.escape(run.shot("pc-mode")) + " ")
            run.wait("the portraits", PORTRAITS_READY)
            mouse = Mouse(run, display, display.window("the window", run.process.pid))
            switch_to_the_computer(mouse, 2, True, False)
            switch_to_the_computer(mouse, 3, False, True)
            start = click_in_panel(mouse, "player 1's Ready", 1, False, False, 0)
            line = run.wait("PC Mode", r"^INFO: PC Mode: characters \d+, \d+, \d+, \d+, CPU seats [0-9a-f]+$",
                            start).group(0)
            played = run.wait("the CPU players", r"^INFO: CPU players: .*$", start).group(0)
            closed(run, "the run's end")
        finally:
            run.stop()
    logged = run.shot_logged("seats")
    step("PC Mode", logged and "(menu screen 22," in logged, "no players page: %s" % logged)
    step("the CPU seats", line.endswith("CPU seats 6"), "seats 2 and 3 are not the computer's: %s" % line)
    step("the computer plays them", played == "INFO: CPU players: seat 2 at level 2, seat 3 at level 2",
         "the CPU players: %s" % played)
    states = seat_states(run)
    step("three players", states.get(1) == states.get(2) == states.get(3) == 5 and states.get(4) != 5,
         "the seats of the run's report: %s" % states)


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


# From the main menu on: its Options (the fourth entry); two tabs on (E),
# Video then Audio, whose Music (four rows down) Enter turns off; five
# seconds of the menus without music, then Enter again, Music On; the end.
MUSIC_OFF_AT, MUSIC_ON_AT = 96, 396
MUSIC_OFF_AND_ON = ["0:Down", "4:Down", "8:Down", "12:Return", "36:shot=options", "40:E", "52:E",
                    "64:shot=audio"] + ["%d:Down" % (68 + 4 * i) for i in range(4)] + \
                   ["%d:Return" % MUSIC_OFF_AT, "%d:Return" % MUSIC_ON_AT, "%d:quit" % (MUSIC_ON_AT + 240)]
# A stretch of the recording that is silence, and one of music: its
# samples' largest size (of 32767) on either side; the stretch's frames.
SILENT, LOUD = 2, 1000
STRETCH = 441


def sounding(path, frames):
    """Whether each stretch of FRAMES frames of the WAV recording at PATH
    holds music (a sample louder than LOUD) or silence (none above SILENT),
    or neither (None); and the recording's rate."""
    step("the recording", os.path.exists(path), "the program wrote no %s" % path)
    with wave.open(path) as wav:
        step("the recording", wav.getsampwidth() == 2 and wav.getnchannels() == 2,
             "%s is not 16-bit stereo" % path)
        rate, data = wav.getframerate(), wav.readframes(wav.getnframes())
    samples = array.array("h", data)
    if sys.byteorder == "big":
        samples.byteswap()
    out = []
    for start in range(0, len(samples), 2 * frames):
        peak = max(abs(v) for v in samples[start:start + 2 * frames])
        out.append(True if peak > LOUD else False if peak <= SILENT else None)
    return out, rate


def music_off_silences_the_board(player):
    """Synthetic files whose sound board plays the menus' song (the
    write_arcade_regions --songs program: notes for as long as the song
    goes on), and the program's output recorded (--audio-wav, in place of
    the sound device): the setup window, the splash and the attract, then
    the main menu's song on the board; on the Options page's Audio tab
    Music Off stops it, the menus ask for no song while it is off and the
    recording holds silence, and Music On plays the page's song again: the
    recording holds the music before the silence and after it."""
    songs = player.on_fixture("songs-fixture", "--songs")
    name = "music-off"
    wav = os.path.join(songs.runs, name, "output.wav")
    keys = ["5:Return"] + TO_THE_MENUS + ["60:shot=menus"] + at(64, MUSIC_OFF_AND_ON)
    run = songs.play(name, ["--setup", "--arcade", songs.arcade, "--pc", songs.pc, "--audio-wav", wav],
                     ";".join(keys))
    check_menus(run)
    step("the main menu's song", re.search(MENU_SONG, run.log, re.MULTILINE), "no song was asked for")
    logged = run.shot_logged("audio")
    step("the Audio tab", logged and "(menu screen 100," in logged, "not on a settings tab: %s" % logged)
    board_song = r"^INFO: \[sound\] sound: the board's song 0x[0-9A-F]{6} %s$"
    off = re.search(board_song % re.escape("stopped (Music: Off)"), run.log, re.MULTILINE)
    step("Music Off", off, "the board's song was not stopped")
    on = re.compile(board_song % re.escape("again (Music: On)"), re.MULTILINE).search(run.log, off.end())
    step("Music On", on, "the board's song did not come back")
    asked = re.search(MENU_SONG, run.log[off.end():on.start()], re.MULTILINE)
    step("no song while the music is off", not asked, asked.group(0) if asked else "")
    again = re.compile(MENU_SONG, re.MULTILINE).search(run.log, on.end())
    step("the page's song again", again, "no song was asked for after Music On")
    step("the end", run.code == 0, "exit code %s" % run.code)
    # The menus record a pass's output each pass (about 60 a second), and
    # a song's start is a quarter second of silence. The music off is the
    # longest silence after the music began: as long as its passes at least.
    heard, rate = sounding(wav, STRETCH)
    step("the recording", True in heard, "%s holds no music" % wav)
    first = heard.index(True)
    silences, start = [], None
    for i in range(first, len(heard) + 1):
        if i < len(heard) and heard[i] is False:
            start = i if start is None else start
        elif start is not None:
            silences.append((i - start, start))
            start = None
    longest, since = max(silences or [(0, first)])

    def seconds(stretches):
        return stretches * STRETCH / rate

    least = (MUSIC_ON_AT - MUSIC_OFF_AT) / 60.0 * 0.9
    step("no music while it is off", seconds(longest) >= least,
         "the longest silence after the music began is %.2f s, under the %.2f s of the music off" %
         (seconds(longest), least))
    before, after = heard[first:since], heard[since + longest:]
    step("music before it", seconds(before.count(True)) >= 1,
         "%.2f s of music before the silence" % seconds(before.count(True)))
    step("music after it", seconds(after.count(True)) >= 1 and True in after[-rate // STRETCH:],
         "%.2f s of music after the silence, none in its last second" % seconds(after.count(True)))


class Display:
    """An X display of the journey's own (Xvfb on a free number) with two
    screens of one size, for a run that the mouse plays: a scripted run
    shows its window only when there is a second display, centred by that
    display's size, and an X window stays on the screen it was made on, the
    first; there the pointer reaches it."""

    def __init__(self, size, log):
        self.size = size
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-noreset",
                                        "-screen", "0", size + "x24", "-screen", "1", size + "x24"],
                                       pass_fds=[write], stdout=log, stderr=log)
        os.close(write)
        # Xvfb writes its number and a line break once it takes connections;
        # a pipe closed before the line break ends it.
        number, deadline = b"", time.monotonic() + STEP_TIMEOUT_S
        while not number.endswith(b"\n") and select.select([read], [], [], max(deadline - time.monotonic(), 0))[0]:
            got = os.read(read, 16)
            if not got:
                break
            number += got
        os.close(read)
        number = number.decode().strip() if number.endswith(b"\n") else ""
        if not number.isdigit():
            self.close()
            raise StepFailed("the X display", "Xvfb did not start (%s)" % log.name)
        self.name = ":" + number

    def close(self):
        self.server.terminate()
        self.server.wait()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def xdotool(self, name, *args):
        """xdotool ARGS on this display (XTEST: the events of a real mouse);
        its output."""
        try:
            done = subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=self.name),
                                  capture_output=True, text=True, timeout=STEP_TIMEOUT_S)
        except FileNotFoundError:
            raise StepFailed(name, "no xdotool (scripts/install-deps installs it)")
        except subprocess.TimeoutExpired:
            raise StepFailed(name, "xdotool %s did not answer within %d s" % (args[0], STEP_TIMEOUT_S))
        step(name, done.returncode == 0, "xdotool %s: %s" % (" ".join(args), done.stderr.strip()))
        return done.stdout

    def pointer_away(self, name):
        """The pointer to the first screen's bottom right corner, off the
        centred windows. (Not on the second screen: with the pointer there
        a new window's menus find their hand moved off the row that a key
        script's walk starts from.)"""
        width, height = self.size.split("x")
        self.xdotool(name, "mousemove", "--screen", "0", str(int(width) - 1), str(int(height) - 1))

    def window_id(self, name, pid):
        """The X window id of the shown window of the process PID."""
        found = self.xdotool(name, "search", "--sync", "--onlyvisible", "--pid", str(pid)).split()
        step(name, found, "no window of the program is shown")
        return found[0]

    def window(self, name, pid):
        """The shown window of the process PID: its x, y, width, height and
        screen, from the X server."""
        shell = self.xdotool(name, "getwindowgeometry", "--shell", self.window_id(name, pid))
        geometry = dict(line.split("=", 1) for line in shell.split())
        return tuple(int(geometry[key]) for key in ("X", "Y", "WIDTH", "HEIGHT", "SCREEN"))


# From the main menu on, a picture every few passes up to a pass that a
# journey played by the mouse must not reach: the pictures show what each
# click did, and their lines mark the passes gone by.
LIVE_EVERY, LIVE_PASSES = 4, 4000
CLICK_PASSES = 100


def live_shots(start):
    return (["%d:shot=live-%05d" % (p, p) for p in range(start, start + LIVE_PASSES, LIVE_EVERY)] +
            ["%d:shot=still-running" % (start + LIVE_PASSES), "%d:quit" % (start + LIVE_PASSES + 10)])


class Mouse:
    """The player's mouse over the program's window in a live run: it looks
    at the page in the run's live pictures and clicks at what it finds
    there. A picture's pixel is the window's: the program writes the
    window's picture."""

    def __init__(self, run, display, window):
        self.run, self.display = run, display
        self.x, self.y, self.width, self.height, self.screen = window

    def move(self, name, x, y):
        """Moves the pointer to the window's pixel (x, y); the second live
        picture logged after the move, drawn by a pass after the one that took
        the move in (the first may come from a pass that had read its events
        before the move). The main menu fades after five idle seconds and a
        click that finds it faded only wakes it: the move wakes it first."""
        self.display.xdotool(name, "mousemove", "--screen", str(self.screen), str(self.x + x), str(self.y + y))
        self.run.read()
        _, _, end = self.run.next_live(name, len(self.run.log))
        return self.run.next_live(name, end)

    def look(self, name):
        """The pointer away in the window's top left corner, the next picture
        of the page: (its page, its light shapes)."""
        path, page, _ = self.move(name, 1, 1)
        self.run.kept.add(path)
        width, height, shapes = light_shapes(path, MENU_LIGHT)
        step(name, (width, height) == (self.width, self.height),
             "%s is %d x %d, not the window's size" % (path, width, height))
        return page, shapes

    def click(self, name, point, page):
        """A click at the window's pixel POINT of PAGE; the first live picture
        of another page after it. A click acts a few passes later, once the
        hand has played its click: the step fails when the page is the same
        after CLICK_PASSES."""
        self.move(name, *point)
        end = len(self.run.log)
        self.display.xdotool(name, "click", "1")
        for _ in range(CLICK_PASSES // LIVE_EVERY):
            path, shown, end = self.run.next_live(name, end)
            if shown != page:
                self.run.kept.add(path)
                return path, shown
        raise StepFailed(name, "the click did nothing: still %s after %d passes" % (page_name(page), CLICK_PASSES))


# The remake menus' light shapes: the paper strips of the entries (filled
# and wide) and the outlined key caps of the button legend (hollow), whose
# lines in the bottom right corner are the corner buttons.
MENU_LIGHT = 120


def strips(shapes, width):
    """The entries' strips, top to bottom."""
    found = [s for s in shapes if s[2] - s[0] >= max(width // 8, 4 * (s[3] - s[1])) and
             s[4] >= 0.6 * (s[2] - s[0]) * (s[3] - s[1])]
    return sorted(found, key=lambda s: s[1])


def corner_buttons(shapes, width, height):
    """The outlined key caps in the bottom right quarter, top to bottom."""
    found = [s for s in shapes if height // 60 <= s[3] - s[1] <= s[2] - s[0] <= 4 * (s[3] - s[1]) and
             s[4] <= 0.5 * (s[2] - s[0]) * (s[3] - s[1]) and
             s[0] + s[2] > 1.5 * width and s[1] + s[3] > 1.5 * height]
    return sorted(found, key=lambda s: s[1])


def centre(shape):
    return (shape[0] + shape[2]) // 2, (shape[1] + shape[3]) // 2


def page_name(page):
    return "menu screen %d, group %d" % page


def look_at(mouse, name, entries=None, corner=None):
    """The page in view, its entries' strips and its corner buttons, as many
    as ENTRIES and CORNER where given."""
    page, shapes = mouse.look(name)
    found = strips(shapes, mouse.width), corner_buttons(shapes, mouse.width, mouse.height)
    step(name, entries in (None, len(found[0])) and corner in (None, len(found[1])),
         "%s shows %d entries and %d corner buttons" % ((page_name(page),) + tuple(map(len, found))))
    return (page,) + found


def click_opens(mouse, name, shape, page, opened):
    """A click at the centre of SHAPE on PAGE opens the page OPENED."""
    path, shown = mouse.click(name, centre(shape), page)
    step(name, shown == opened, "the click opened %s (%s)" % (page_name(shown), path))


def corner_buttons_clicked(player, name, args, screen, size):
    """A first run in a window of SIZE on an X screen of SCREEN, played by
    the mouse from the main menu on: the first entry (Story Mode) opens its
    entries, whose corner Back goes back; the main menu's corner Quit asks,
    and the question's first entry (Yes) ends the run."""
    keys = ["5:Return"] + TO_THE_MENUS + ["60:shot=menus"] + live_shots(64)
    folder = os.path.join(player.work, name)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "xvfb.txt"), "w") as log, Display(screen, log) as display:
        run = player.start(name, args + ["--setup", "--arcade", player.arcade, "--pc", player.pc], ";".join(keys),
                           env={"DISPLAY": display.name})
        try:
            run.wait("the menus", r"^INFO: screenshot: " + re.escape(run.shot("menus")) + " ")
            check_menus(run)
            window = display.window("the window", run.process.pid)
            step("the window", window[2:4] == size, "the window is %d x %d" % window[2:4])
            mouse = Mouse(run, display, window)
            page, entries, _ = look_at(mouse, "the main menu", entries=5, corner=2)
            step("the main menu", page == (1, 0), "on %s" % page_name(page))
            click_opens(mouse, "Story Mode", entries[0], page, (1, 4))
            page, _, corner = look_at(mouse, "Story Mode's entries", corner=2)
            click_opens(mouse, "the corner's Back", corner[0], page, (1, 0))
            page, _, corner = look_at(mouse, "the main menu again", corner=2)
            click_opens(mouse, "the corner's Quit", corner[0], page, (21, 0))
            _, entries, _ = look_at(mouse, "the Quit page", entries=2)
            mouse.move("Yes", *centre(entries[0]))
            display.xdotool("Yes", "click", "1")
            step("Yes", run.end("Yes") == 0 and not run.shot_logged("still-running"),
                 "exit code %s%s" % (run.code, ", the run went on" if run.shot_logged("still-running") else ""))
        finally:
            run.stop()
    return run


def safe_mode_corner_buttons(player):
    """Safe Mode's first run (its 1280 x 720 window on a 1920 x 1080 screen)
    played by the mouse."""
    run = corner_buttons_clicked(player, "mouse-safe-mode", ["--safe-mode"], "1920x1080", (1280, 720))
    step("Safe Mode", run.has("INFO: Safe Mode: a 1280 x 720 window, "), "no start-up line of Safe Mode")


def window_4k_corner_buttons(player):
    """A first run in a 3840 x 2160 window played by the mouse."""
    corner_buttons_clicked(player, "mouse-4k", ["--size", "3840x2160"], "3840x2160", (3840, 2160))


# From the main menu on: Arcade for one player; a picture of the game;
# Escape, the pause menu's second item (Settings) and a picture of the
# paused game with it chosen; Enter, the settings page over the game;
# Escape, back to the paused game.
PAUSE_SETTINGS = ARCADE + ["100:shot=game-1", "104:Escape", "124:Down", "130:shot=paused", "134:Return",
                           "170:shot=settings", "174:Escape", "200:shot=back", "210:quit"]

def light_and_dark(paused, settings):
    """Over the box round the light pixels of the paused game's picture: the
    mean brightness (R + G + B) of the settings page's pixels where the
    paused picture is light and where it is dark, and the light pixels'
    count."""
    width, height, channels, game = read_png(paused)
    shown = read_png(settings)
    step("the same window", shown[:2] == (width, height), "the pictures are %s and %s" % ((width, height), shown[:2]))

    def tone(rows, stride, x, y):
        return sum(rows[y][x * stride:x * stride + 3])

    light = [(x, y) for y in range(height) for x in range(width) if tone(game, channels, x, y) > LIGHT]
    if not light:
        return 0, 0, 0
    sums = {True: [], False: []}
    for y in range(min(y for _, y in light), max(y for _, y in light) + 1):
        for x in range(min(x for x, _ in light), max(x for x, _ in light) + 1):
            sums[tone(game, channels, x, y) > LIGHT].append(tone(shown[3], shown[2], x, y))
    return sum(sums[True]) / len(sums[True]), sum(sums[False]) / max(len(sums[False]), 1), len(light)


def pause_settings_show_the_game(player):
    """The first run's settings folder: Arcade, the pause menu's Settings;
    the settings page shows the paused game's picture behind it, taken
    without the pause box (the page is no brighter where the box stood), and
    Escape goes back to the paused game."""
    first = first_run(player)
    run = player.play("pause-settings", [], ";".join(TO_THE_MENUS + at(64, PAUSE_SETTINGS)), prefs=first.prefs)
    game_frames(run, "game-1", "paused")
    logged = run.shot_logged("settings")
    step("Settings", logged and "(menu screen 2," in logged, "not on the settings page: %s" % logged)
    lit, dark, count = light_and_dark(run.shot("paused"), run.shot("settings"))
    step("the paused game", count > 500, "%d light pixels in the paused game's picture" % count)
    step("no pause box behind the page", lit < dark + 10,
         "the page is %.0f bright where the pause box stood, %.0f around it" % (lit, dark))
    game_frames(run, "back")
    step("back to the pause menu", read_png(run.shot("back")) == read_png(run.shot("paused")),
         "the picture after Escape is not the paused game's")
    step("the end", run.code == 0, "exit code %s" % run.code)



# From the main menu on: Arcade for one player; two pictures of the game.
ARCADE_PICTURES = ARCADE + ["100:shot=game-1", "140:shot=game-2", "150:quit"]


def corner_rows(path, left, colour):
    """The rows of the picture's bottom quarter that hold a pixel of the
    colour test in its left (or right) half."""
    width, height, channels, rows = read_png(path)
    x0, x1 = (0, width // 2) if left else (width // 2, width)
    return [y for y in range(3 * height // 4, height)
            if any(colour(rows[y][x * channels:x * channels + 3]) for x in range(x0, x1))]


def pc_models_show_the_hud(player):
    """The first run's settings, with the PC models chosen on the command
    line: Arcade for one player, whose game frames show the HUD's text in
    the players' colours in the bottom corners (the fixture's PC files hold
    no HUD sprites, so the HUD draws its own), player 1's lines not player
    2's: player 1 plays and player 2 waits for a start, where the title
    would show both waiting."""
    first = first_run(player)
    prefs = os.path.join(player.work, "pc-models-prefs")
    shutil.copytree(first.prefs, prefs, dirs_exist_ok=True)
    run = player.play("pc-models", ["--models", "pc"], ";".join(TO_THE_MENUS + at(64, ARCADE_PICTURES)),
                      prefs=prefs)
    ends_in_a_game(run, ("game-1", "game-2"), 1)
    for shot in ("game-1", "game-2"):
        one, two = corner_rows(run.shot(shot), True, red), corner_rows(run.shot(shot), False, blue)
        step("the HUD", one and two, "%s: no HUD text of player 1 (%d rows) or player 2 (%d rows) in the bottom "
             "corners" % (shot, len(one), len(two)))
        step("player 1 plays", (one[0], one[-1]) != (two[0], two[-1]),
             "%s: both players' corners show the same lines (rows %d-%d)" % (shot, one[0], one[-1]))


# From the main menu on: Extras, Gallery, its Cut-scenes page (C), Play
# (F5), which runs the game ahead to the chosen scene (the first row,
# chapter 1's scene 00) and plays it; two pictures of it; Escape, the Scenes
# page again; its Escape, the main menu's Extras list that holds the Gallery;
# Escape, the top list; Quit.
SCENE_PLAY_THEN_BACK = (["0:Down", "4:Down", "8:Return", "20:Return", "50:C", "70:shot=scenes", "74:F5",
                         "200:shot=scene-1", "260:shot=scene-2", "264:Escape", "290:shot=scenes-again",
                         "294:Escape", "320:shot=menus-again", "324:Escape"] + at(334, QUIT))


def scene_viewer_without_smooth(player):
    """A player's settings file with Smooth Motion off (smooth=0), on
    synthetic files whose chapter 1 starts its opening scene as the arcade's
    script does: the setup window and the menus as the first run; Extras >
    Gallery > Cut-scenes, Play: the viewer's run ahead reaches the scene's
    start and the scene plays, its frames going on, the viewer's keys shown
    under it; Escape: the Scenes page; Quit."""
    scenes = player.on_fixture("scene-fixture", "--opening-scene")
    prefs = os.path.join(player.work, "scene-viewer-prefs")
    os.makedirs(prefs, exist_ok=True)
    with open(os.path.join(prefs, "launcher.ini"), "w") as out:
        out.write("smooth=0\n")
    keys = ["3:shot=setup", "5:Return"] + TO_THE_MENUS + ["60:shot=menus"] + at(64, SCENE_PLAY_THEN_BACK)
    run = scenes.play("scene-viewer", ["--setup", "--arcade", scenes.arcade, "--pc", scenes.pc], ";".join(keys),
                      prefs=prefs)
    check_menus(run)
    logged = run.shot_logged("scenes")
    step("the Scenes page", logged and "(menu screen 19," in logged, "not on the Scenes page: %s" % logged)
    step("Play", run.has("cut-scene viewer: Chapter 1 scene 00, "), "the viewer did not start the first row")
    pace = run.line(r"^INFO: game speed: .*$")
    step("Smooth Motion off", pace and pace.endswith("; smooth motion off"), "the game ran with: %s" % pace)
    missed = run.line(r"cut-scene viewer: Scene \d+ was not reached.*")
    step("the scene's start", not missed, missed or "")
    watching = run.line(r"cut-scene viewer: watching from frame \d+, .*")
    step("the scene's start", watching, "the viewer's run ahead never saw the scene start")
    step("the scene's start", "fire at" not in run.log, "the run ahead's autofire printed its shots")
    (first, _), (second, _) = game_frames(run, "scene-1", "scene-2")
    step("the scene plays", run.log.find(watching) < run.log.find(run.shot("scene-1")) and first < second,
         "its frames went from %d to %d" % (first, second))
    over = run.line(r"cut-scene viewer: the scene is over \(frame \d+\)")
    step("the scene plays", not over or run.log.find(over) > run.log.find(run.shot("scene-2")),
         "it was over before its second picture: %s" % over)
    # The synthetic world draws nothing: above the viewer's key lines along
    # its bottom (which fade out a few seconds after the start) the picture
    # is black, without the run ahead's lines at its top left.
    for shot in ("scene-1", "scene-2"):
        above = lit_share(run.shot(shot), 0, 0.8)
        step("the scene's picture", above == 0, "%s: %.2f%% lit above the key lines" % (shot, 100 * above))
    logged = run.shot_logged("scenes-again")
    step("Escape", logged and "(menu screen 19," in logged, "not back on the Scenes page: %s" % logged)
    logged = run.shot_logged("menus-again")
    step("the Scenes page's Escape", logged and "(menu screen 1, group 2," in logged,
         "not on the main menu's Extras list: %s" % logged)
    check_quit(run)
    step("Smooth Motion kept off", settings_value(run.settings(), "smooth") == "0",
         "launcher.ini's smooth is now %s" % settings_value(run.settings(), "smooth"))


class Choices:
    """A player's keys on the pages on the way to an online game, pressed one
    each KEY_STEP passes: on the Co-op page from its first row, ending there
    (Online Co-op follows), and on the Host or Join page from the row it
    opens on, ending back on it (Start Hosting or Paste Code follows)."""

    def __init__(self, coop=(), page=()):
        self.coop, self.page = list(coop), list(page)


NO_CHOICES = Choices()

# Return acts on the row chosen once the hand has played its click (about
# 110 ms): a key after it waits longer than that.
KEY_STEP = 12


def pressed(keys):
    """Key script items for KEYS, one each KEY_STEP passes from pass 0 on;
    with the pass after the last one's step."""
    return ["%d:%s" % (KEY_STEP * i, key) for i, key in enumerate(keys)], KEY_STEP * len(keys)


# From the main menu on: Story Mode, its Co-op page (the COOP keys there),
# whose Online Co-op opens the online pages with the Co-op page's row (the
# third) chosen; with the pass after the online page's picture.
def to_the_online_pages(coop):
    keys, took = pressed(coop)
    return (["0:Return", "12:Down", "16:Down", "20:Down", "24:Return", "36:shot=coop"] + at(40, keys) +
            at(40 + took, ["0:Down", "4:Down", "8:Return", "20:shot=online"]), 60 + took)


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
# the CHOICES' keys there, Start Hosting; in the waiting room Your Code (its
# first row), which copies the code, and the focus put on the next two rows
# that act (Copy Code, Play Alone), a picture of each. What comes after that
# waits for the other program: the journey acts then (start_game,
# pictures_of_play, closed).
def host_online(choices):
    pages, online = to_the_online_pages(choices.coop)
    keys, took = pressed(choices.page)
    return (pages + at(online, ["4:Up", "8:Up", "12:Return", "24:shot=host"] + at(28, keys) +
                       at(28 + took, ["0:Return", "22:shot=hosting", "26:Return", "42:shot=copied", "46:Down",
                                      "58:shot=copy-code", "62:Down", "74:shot=play-alone"])))


# The joiner's passes from the main menu on: the online pages, Join a Game,
# then on the Join page (its second row chosen) the CHOICES' keys, Paste
# Code, and Join (the next row): the waiting room, or the game when it runs
# already.
def join_online(choices):
    pages, online = to_the_online_pages(choices.coop)
    keys, took = pressed(choices.page)
    return (pages + at(online, ["4:Up", "8:Return", "20:shot=join"] + at(24, keys) +
                       at(24 + took, ["0:Return", "12:shot=pasted", "16:Down", "20:Return",
                                      "56:shot=waiting-room"])))


# The start check's line, the same on both computers.
SAME_START = r"\[net\] both games started the same \(state ([0-9a-f]{16})\)"
COMMON_ONLINE = ["--stun", "off", "--upnp", "off"]


def waited(run, pattern, name):
    """The text matching PATTERN once the live run has logged it; the step
    NAME fails when the run ends first or STEP_TIMEOUT_S pass without it."""
    return run.wait(name, pattern).group(0)


def logged(run, pattern):
    """The live run's first log line so far matching PATTERN, or None."""
    run.read()
    return run.line(pattern)


def ended(run, name):
    """The live run, once it has ended (its whole log, its exit code)."""
    run.end(name)
    run.stop()
    return run


def closed(run, name):
    """The live run's window closed as the desktop closes it (SIGTERM, which
    SDL turns into the quit event of a closed window); the run once it has
    ended."""
    run.process.terminate()
    return ended(run, name)


def pictures_of_play(run, display, after=-1):
    """Two pictures of the live run's game by its screenshot key, the first
    of a frame past AFTER, the second of a later frame (game-1, game-2)."""
    run.picture("game-2", display, run.picture("game-1", display, after))


# The mark of the entry that has the focus on a remake menu page: a bar of
# this red down its left edge, taller than any run of the background's red.
def focus_red(rgb):
    return rgb[0] > 150 and rgb[1] < 60 and rgb[2] < 60


FOCUS_BAR_LEAST = 20


def focus_mark(path):
    """Where the focus mark stands in the picture: the longest run of the
    mark's red down one column, of FOCUS_BAR_LEAST pixels at least; its
    column and its middle row, or None."""
    width, height, channels, rows = read_png(path)
    best, mark = 0, None
    for x in range(width):
        run = 0
        for y in range(height + 1):
            if y < height and focus_red(rows[y][x * channels:x * channels + 3]):
                run += 1
                continue
            if run > best:
                best, mark = run, (x, y - (run + 1) // 2)
            run = 0
    return mark if best >= FOCUS_BAR_LEAST else None


# How far into a row from its focus mark a click goes.
INTO_THE_ROW = 40


def start_game(host, display):
    """The host's Start Game, clicked with the mouse once the joiner is in
    its waiting room; the click, to be made then. The row is found in the
    host's pictures of its room before the joiner came, when the keys put
    the focus on Your Code (copied), Copy Code (copy-code) and Play Alone
    (play-alone), the row below Start Game while no one has joined: one
    row's height above Play Alone. The host's window is moved to the
    screen's left edge, out from under the joiner's window to come (a
    scripted run's window is centred), and the pointer goes onto the row
    now (the hand follows it), so that the host has taken the move by the
    time it logs the joiner's arrival: a click acts where the hand is."""
    name = "Start Game"
    marks = [focus_mark(host.shot(shot)) for shot in ("copied", "copy-code", "play-alone")]
    step(name, None not in marks and marks[0][1] < marks[1][1] < marks[2][1],
         "the focus marks of the waiting room's pictures: %s" % marks)
    _, y, _, _, screen = display.window(name, host.process.pid)
    display.xdotool(name, "windowmove", "--sync", host.window_on(name, display), "0", str(y))
    display.xdotool(name, "mousemove", "--screen", str(screen), str(marks[2][0] + INTO_THE_ROW),
                    str(y + marks[2][1] - (marks[1][1] - marks[0][1])))
    return lambda: display.xdotool(name, "click", "1")


# The online programs slowed by --slow: milliseconds of sleep after each
# pass, by role (host, joiner).
SLOWED = {}


def online_env(player, role):
    """The environment of an online program of ROLE: the journey's display,
    and its sleep after each pass where --slow asks for one."""
    env = {"DISPLAY": player.screen().name}
    if role in SLOWED:
        env["VESK_PASS_SLEEP_MS"] = SLOWED[role]
    return env


def online_pair(player, name, host_choices=NO_CHOICES, joiner_choices=NO_CHOICES, joiner_pictures=True,
                pictures_after=-1):
    """Two programs on the journey's display, each with its own settings
    folder (a copy of the first run's): one hosts from the online pages and
    copies its code, the other pastes the code on its Join page and joins;
    each makes its CHOICES on the way. Once the joiner is in the waiting
    room the host starts the game, and both pass the start check with the
    same state; then two pictures of the host's game and (with
    JOINER_PICTURES) of the joiner's, past the frame PICTURES_AFTER. The two
    live runs and the joiner's settings folder."""
    first = first_run(player)
    display = player.screen()
    folders = {}
    for role in ("host", "joiner"):
        folders[role] = os.path.join(player.work, "%s-%s-prefs" % (name, role))
        shutil.copytree(first.prefs, folders[role], dirs_exist_ok=True)
    host = player.start(name + "-host", COMMON_ONLINE + ["--net-port", str(free_join_port())],
                        ";".join(TO_THE_MENUS + at(64, host_online(host_choices))), prefs=folders["host"],
                        env=online_env(player, "host"))
    waited(host, r"\[net\] hosting on UDP ", "Start Hosting")
    waited(host, r"screenshot: .*play-alone\.png", "the host's waiting room")
    click_start_game = start_game(host, display)
    joiner = player.start(name + "-joiner", COMMON_ONLINE,
                          ";".join(TO_THE_MENUS + at(64, join_online(joiner_choices))),
                          prefs=folders["joiner"], env=online_env(player, "joiner"))
    waited(joiner, r"\[net\] online: in the host's waiting room: \[1\] ", "the joiner in the waiting room")
    waited(host, r"\[net\] player 2 \(.*\) joined from ", "the host's waiting room with the joiner")
    click_start_game()
    host_start = waited(host, SAME_START, "the host's start check")
    display.pointer_away("the pointer away")
    joiner_start = waited(joiner, SAME_START, "the joiner's start check")
    step("the same game", re.search(SAME_START, host_start).group(1) == re.search(SAME_START, joiner_start).group(1),
         "%s / %s" % (host_start, joiner_start))
    pictures_of_play(host, display, pictures_after)
    if joiner_pictures:
        pictures_of_play(joiner, display, pictures_after)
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
    host, joiner, _ = online_pair(player, "online")
    joined = closed(joiner, "the joiner's end")
    played_online([closed(host, "the host's end"), joined])


def join_again(player, name, host, joiner, prefs):
    """Kills the joiner's program in the online game; the host waits for its
    player, and the program started again (the run NAME) on its settings
    folder PREFS joins by the same pages and catches up with the host's game
    at the frame the host lets it in. The killed run, the run started again
    and that frame."""
    joiner.process.kill()
    killed = ended(joiner, "the joiner killed")
    step("the joiner killed", killed.code == -signal.SIGKILL, "it was not killed")
    waited(host, r"\[net\] player 2 lost the connection at frame \d+: open for them to join again",
           "the host waits for its player")
    again = player.start(name, COMMON_ONLINE, ";".join(TO_THE_MENUS + at(64, join_online(NO_CHOICES))),
                         prefs=prefs, env=online_env(player, "joiner"))
    joining = re.search(r"at frame (\d+) ", waited(host, r"\[net\] player 2 is joining at frame \d+ ",
                                                  "the host lets its player in again")).group(1)
    caught = re.search(r": (\d+) frames", waited(again, r"\[net\] caught up with the host's game: \d+ frames",
                                                  "the catch-up")).group(1)
    step("the catch-up", joining == caught, "the host let it in at frame %s, it caught up %s frames" % (joining, caught))
    return killed, again, joining


def a_killed_joiner_joins_again(player):
    """An online pair from the menus; the joiner's program is killed in the
    game, the host waits for its player, and the program started again on
    its settings folder joins again by the same pages: it catches up with
    the host's game at the frame the host lets it in, and both play on."""
    host, joiner, prefs = online_pair(player, "rejoin")
    _, again, joining = join_again(player, "rejoin-joiner-again", host, joiner, prefs)
    waited(host, r"\[net\] player 2 joined the running game at frame " + joining + "$", "the host plays on with it")
    pictures_of_play(again, player.screen())
    rejoined = closed(again, "the joiner's end")
    waited(host, r"\[net\] player 2 left the game", "the joiner leaves")
    step("the host plays on", not logged(host, r"\[net\] left the online game"),
         "the host left before its player did")
    played = closed(host, "the host's end")
    played_online([played, rejoined])
    first = game_frames(rejoined, "game-1")[0][0]
    step("the game plays on", first >= int(joining), "its first picture at frame %d, before the catch-up's end" % first)


def edit_settings(prefs, values):
    """Sets KEY=VALUE lines of the settings folder's launcher.ini as a player
    edits the file: a key's line changed in place, a missing one added."""
    path = os.path.join(prefs, "launcher.ini")
    lines = open(path).read().splitlines()
    for key, value in values.items():
        keyed = [n for n, text in enumerate(lines) if text.startswith(key + "=")]
        if keyed:
            lines[keyed[0]] = "%s=%s" % (key, value)
        else:
            lines.append("%s=%s" % (key, value))
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


# A game of two players with one life each (one at most): on the fight's
# files the slugs' first leaps take both lives, the continue count-downs run
# out and the game is over.
FIGHT_SETTINGS = {"players": 2, "startlives": 1, "maxlives": 1}
HIT_OUT = r"\[runtime\] player %d hit: lives 0$"
GAME_OVER = r"\[runtime\] game mode 5$"


def over_and_again(run, name):
    """Follows the live run's online game to its game over and the game
    started again after it: both players' last lives taken, the game-over
    mode, then the new game's slugs taking a life again, which the new game
    gave back. The offset after that."""
    offset = 0
    for seat in (1, 2):
        offset = max(offset, run.wait(name + ": the slugs hit player %d" % seat, HIT_OUT % seat).end())
    offset = run.wait(name + ": the game over", GAME_OVER, offset).end()
    again = re.compile(r"(%s|%s)" % (HIT_OUT % 1, HIT_OUT % 2), re.MULTILINE)
    return run.wait(name + ": the game started again", again, offset).end()


def no_desync(runs, name):
    """No run's game, so far, has come out different from the other PC's
    (the state hashes they exchange every frame); else the step NAME fails."""
    for run in runs:
        if not run.output.closed:
            run.read()
        desync = run.line(r"NET: desync at frame .*")
        step(name, not desync, "%s: %s" % (run.prefs, desync))


def no_sanitizer_report(run):
    """The ended run's output holds no report of the sanitizer build's
    checks (a memory fault, undefined behaviour)."""
    report = re.search(r"^.*(ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer).*$", run.log, re.MULTILINE)
    step("no memory fault", not report, "%s: %s" % (run.prefs, report and report.group(0)))
    return run


def a_joiner_rejoins_after_an_online_game_over(player):
    """An online pair from the menus on the fight's files, its settings file
    edited for two players with one life each: the slugs end the game on
    both PCs, and both start it again; the joiner's program is then
    killed, started again on its settings folder it joins by the same pages,
    replays the host's game with its restart, and catches up at the frame
    the host lets it in; both play on in the new game. The host's program
    is closed at the end as the desktop closes it."""
    fight = player.on_fixture("fight-fixture", "--fight")
    edit_settings(first_run(fight).prefs, FIGHT_SETTINGS)
    host, joiner, prefs = online_pair(fight, "game-over", joiner_pictures=False)
    over_and_again(joiner, "the joiner's game")
    over_and_again(host, "the host's game")
    no_desync((host, joiner), "the same game started again on both PCs")
    killed, again, joining = join_again(fight, "game-over-joiner-again", host, joiner, prefs)
    no_sanitizer_report(killed)
    waited(again, SAME_START, "the start check after the catch-up")
    waited(host, r"\[net\] player 2 joined the running game at frame " + joining + "$", "the host plays on with it")
    pictures_of_play(again, player.screen())
    rejoined = no_sanitizer_report(closed(again, "the joiner's end"))
    waited(host, r"\[net\] player 2 left the game", "the joiner leaves")
    played = no_sanitizer_report(closed(host, "the host's end"))
    no_desync((played, rejoined), "the same game after the catch-up")
    played_online([played, rejoined])
    left = re.search(r"\[net\] left the online game at frame (\d+)$", played.log, re.MULTILINE)
    step("the host plays on", left and int(left.group(1)) > int(joining),
         "it left at %s, the joiner came in at frame %s" % (left and left.group(1), joining))
    # The new game's frames count from its start, which the catch-up's
    # replay passed before the frame the joiner came in.
    (first, _), (second, _) = game_frames(rejoined, "game-1", "game-2")
    step("the game plays on", first < int(joining) and first < second,
         "the joiner's pictures at frames %d, %d after a catch-up of %s frames" % (first, second, joining))


# On the Host page from Start Hosting: Game Mode (the third row) stepped
# MODES times by Return from Arcade (PC Mode, Boss Mode, Survival), the
# mode's own row below it (Your Character, Boss, Survival Arena) STEPS
# times, then back up.
def host_mode(modes, steps):
    return Choices(page=["Down", "Down"] + ["Return"] * modes + ["Down"] + ["Return"] * steps + ["Up"] * 3)


# On the Join page from Paste Code: Your Character (the fifth row) stepped
# STEPS times by Return from Auto, then back up.
def join_character(steps):
    return Choices(page=["Down"] * 3 + ["Return"] * steps + ["Up"] * 3)


# The lines a boot logs of its game: the mode's, and the clock's that the
# mode runs at (the host's default game speed).
GAME_SPEED = r"game speed: .*"

# Modes of the Host page: the host's and the joiner's choices, the line the
# host logs of the game it releases, the lines both boots log alike, and the
# fixture played on (None: the journeys' own; else the regions' option and
# the settings its first run's file is edited to). Survival in the second
# arena; PC Mode with Tamsel (5) for the host and the Researcher (6) for the
# joiner: its boot logs no line of its own, and the start check's state
# holds the seats' characters; Boss Mode's first boss (the Boss row stepped
# once, from All Bosses to the Chariot) on regions that hold its boss event
# (on the others its start runs ahead for the event by the tens of
# thousands of frames a pass, without end), whose slugs hit the players:
# nine lives of at most nine (a pair that the game files' table of lives,
# empty in these files, does not hold, so the game takes it as given) keep
# the game going past both PCs' pictures.
MODES_FROM_THE_MENUS = [
    ("Survival", host_mode(3, 1), NO_CHOICES, r"\[net\] Survival Mode: arena 2, seed \d+",
     [r"Survival Mode: platform, \d player\(s\)"], None),
    ("PC Mode", host_mode(1, 5), join_character(6), r"\[net\] PC Mode: characters 5, 6, \d+, \d+; continues \d+",
     [], None),
    ("Boss Mode", host_mode(2, 1), NO_CHOICES, r"\[net\] Boss Mode: Chariot",
     [r"Boss Mode: Chariot \(chapter 1 event 19\)"], ("--boss", {"startlives": 9, "maxlives": 9})),
]


def last_line(run, pattern):
    """The last line the run logged that PATTERN matches whole, or None."""
    found = list(re.finditer(r"^INFO: (%s)$" % pattern, run.log, re.MULTILINE))
    return found[-1].group(1) if found else None


def modes_from_the_menus(player):
    """For Survival, PC Mode and Boss Mode, an online pair from the menus: the host
    chooses the mode on its Host page (with its arena or character), the
    joiner its character on its Join page. Both pass the start check
    with the same state, log the same booted mode at the same game speed,
    and play it."""
    for mode, host_choices, joiner_choices, released, booted, fixture in MODES_FROM_THE_MENUS:
        name = mode.lower().replace(" ", "-")
        on = player
        if fixture:
            on = player.on_fixture(name + "-fixture", fixture[0])
            edit_settings(first_run(on).prefs, fixture[1])
        host, joiner, _ = online_pair(on, name, host_choices, joiner_choices)
        joined = closed(joiner, "the joiner's end")
        runs = [closed(host, "the host's end"), joined]
        played_online(runs)
        step(mode, last_line(runs[0], released), "the host released no such game: %s" % released)
        for pattern in booted + [GAME_SPEED]:
            lines = [last_line(run, pattern) for run in runs]
            step(mode, lines[0] and lines[0] == lines[1], "the boots logged %s / %s" % tuple(lines))


# On the Co-op page from its first row, a row's value stepped by Right (its
# Return opens the list of its values): the host's Players in Arcade (the
# fourth row) from 1 to 4, a game of four seats in play, two on each PC;
# the joiner's Player 4: Human / CPU (the eighth row) from Human to CPU
# Easy. Then back up.
FOUR_PLAYERS = Choices(coop=["Down"] * 3 + ["Right"] * 3 + ["Up"] * 3)
PLAYER_4_CPU = Choices(coop=["Down"] * 7 + ["Right"] + ["Up"] * 7)


def seat_states(run):
    """The seats' states of the run's end report, by seat number."""
    return {int(seat): int(state) for seat, state in re.findall(r"^player (\d): state (\d+) ", run.log, re.MULTILINE)}


def sight_centre(path):
    """Where seat 4's sight stands: the middle of the picture's largest shape
    of its yellow, as shares of its width and height from its top left
    corner (a notice in a like colour, the round trip's on a slow link, is
    letters, each a small shape of its own); None when there is none."""
    width, height, shapes = colour_shapes(path, *YELLOW)
    if not shapes:
        return None
    left, top, right, bottom, _ = max(shapes, key=lambda shape: shape[4])
    return (left + right) / 2 / width, (top + bottom) / 2 / height


def a_cpu_seat_on_the_joiner(player):
    """An online pair from the menus: the host's Co-op page asks for four
    players, a game of four seats on two PCs, and the joiner's makes its
    Player 4 (its second seat) the computer's. Both PCs play the four seats,
    and on both screens seat 4's sight, in its colour, stands where the
    joiner's CPU player's input puts it: at the picture's middle, for the
    game holds nothing to shoot at, and not at the corner where the
    joiner's second pointer would put it."""
    # The CPU player's sight comes to the middle over the game's first
    # frames: the pictures are of frames past the first 200.
    host, joiner, _ = online_pair(player, "cpu-seat", FOUR_PLAYERS, PLAYER_4_CPU, pictures_after=200)
    joined = closed(joiner, "the joiner's end")
    runs = [closed(host, "the host's end"), joined]
    played_online(runs)
    for run in runs:
        states = seat_states(run)
        step("four seats", states == {1: 5, 2: 5, 3: 5, 4: 5}, "%s: the seats of its report: %s" % (run.prefs, states))
        for shot in ("game-1", "game-2"):
            at = sight_centre(run.shot(shot))
            step("the CPU seat's sight", at and abs(at[0] - 0.5) < 0.05 and abs(at[1] - 0.5) < 0.05,
                 "seat 4's sight on %s: %s" % (run.shot(shot), at))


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
    (9, "Safe Mode's 1280 x 720 window: the mouse clicks entries and corner buttons", safe_mode_corner_buttons),
    (10, "a 3840 x 2160 window: the mouse clicks entries and corner buttons", window_4k_corner_buttons),
    (11, "the pause menu's Settings over the paused game's picture", pause_settings_show_the_game),
    (12, "Arcade with the PC models: the game frames show the HUD", pc_models_show_the_hud),
    (13, "the cut-scene viewer with Smooth Motion off: Play reaches the scene, Escape the Scenes page",
     scene_viewer_without_smooth),
    (14, "PC Mode for three players with a CPU seat", pc_mode_with_a_cpu_seat),
    (15, "an online game from the menus: one PC hosts, the other joins by its code", online_game_from_the_menus),
    (16, "a joiner's program killed in an online game joins again and plays on", a_killed_joiner_joins_again),
    (17, "an online game over starts the game again on both PCs; a killed joiner joins it again and plays on",
     a_joiner_rejoins_after_an_online_game_over),
    (18, "Survival, PC Mode and Boss Mode from the menus' online pages boot the same game on both PCs", modes_from_the_menus),
    (19, "a four-seat game of two PCs from the menus: the joiner's CPU seat in play on both", a_cpu_seat_on_the_joiner),
    (20, "PC Mode for three players, seats 2 and 3 switched to the computer on its page by the mouse",
     pc_mode_with_cpu_seats),
    (21, "Music Off on the Audio tab: the recorded output holds no music; Music On: the song again",
     music_off_silences_the_board),
]


# The online journeys: pairs of programs on a display of the journey's own
# (Player.screen), the code passed by its clipboard and the host on one of
# the join ports, which the test entries give a network of its own each.
ONLINE = {15, 16, 17, 18, 19}
# The journeys that check the first run and nothing else: one entry plays
# them over one first run.
FIRST_RUN_CHECKS = {1, 2, 3, 8}


def entries():
    """The test entries, in the journeys' order: the first run's checks
    together, any other journey alone; an online one marked so."""
    out = []
    for number, _, _ in JOURNEYS:
        if number not in FIRST_RUN_CHECKS:
            out.append(str(number) + (" online" if number in ONLINE else ""))
        elif number == min(FIRST_RUN_CHECKS):
            out.append(",".join(str(n) for n in sorted(FIRST_RUN_CHECKS)))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("vesk", nargs="?")
    ap.add_argument("source", nargs="?")
    ap.add_argument("write_regions", nargs="?")
    ap.add_argument("--online", action="store_true")
    ap.add_argument("--only")
    ap.add_argument("--keep")
    ap.add_argument("--entries", action="store_true")
    ap.add_argument("--slow", action="append", default=[], metavar="ROLE=MS")
    args = ap.parse_args()
    for slow in args.slow:
        role, _, ms = slow.partition("=")
        if role not in ("host", "joiner") or not ms.isdigit():
            ap.error("--slow takes host=MS or joiner=MS")
        SLOWED[role] = ms
    if args.entries:
        print("\n".join(entries()))
        return 0
    if not args.write_regions:
        ap.error("VESK, SOURCE_DIR and WRITE_REGIONS are needed")
    if args.only is None:
        chosen = [j for j in JOURNEYS if (j[0] in ONLINE) == args.online]
    else:
        wanted = {int(n) for n in args.only.split(",") if n.strip().isdigit()}
        chosen = [j for j in JOURNEYS if j[0] in wanted]
        if len(chosen) != len(args.only.split(",")):
            print("no such journeys: %s" % args.only)
            return 2
    work = args.keep or tempfile.mkdtemp(prefix="vesk-journeys-")
    os.makedirs(work, exist_ok=True)
    player = None
    try:
        tools = (args.write_regions, args.source)
        if not write_fixture(tools, os.path.join(work, "regions"), os.path.join(work, "fixture"), ["--in-play"]):
            print("the fixture could not be written (write_arcade_regions, make_rom_fixture.py)")
            return 1
        player = Player(os.path.abspath(args.vesk), work, tools)
        for number, title, journey in chosen:
            try:
                journey(player)
            except StepFailed as failed:
                print("journey %d: %s ... FAILED at %s: %s" % (number, title, failed.step, failed.detail))
                if args.keep:
                    print("the runs' output, settings folders and pictures: " + work)
                return 1
            print("journey %d: %s ... ok" % (number, title))
        return 0
    finally:
        if player:
            player.close()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
