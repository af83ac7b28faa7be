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

Usage: journeys.py VESK SOURCE_DIR [--only N] [--keep DIR]
  --only N    plays journey N alone
  --keep DIR  plays in DIR and leaves it there: the fixture, each run's
              settings folder, log and screenshots

A journey is one function below and one row of JOURNEYS.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import colour_share  # noqa: E402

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

    def play(self, name, args, keys, prefs=None, env=None):
        """Runs vesk ARGS with the key script KEYS in the folder WORK/NAME;
        ENV sets more variables, or with None removes them."""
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
        run_env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        for key, value in (env or {}).items():
            if value is None:
                run_env.pop(key, None)
            else:
                run_env[key] = value
        with open(os.path.join(folder, "output.txt"), "w") as out:
            try:
                code = subprocess.run([self.vesk, "--shot-dir", shots] + args, env=run_env, stdout=out,
                                      stderr=subprocess.STDOUT, timeout=RUN_TIMEOUT_S).returncode
            except subprocess.TimeoutExpired:
                raise StepFailed(name, "the run did not end within %d s" % RUN_TIMEOUT_S)
        log = open(os.path.join(folder, "output.txt"), errors="replace").read()
        return Run(code, log, prefs, shots)


# From the menus' first pass on: the splash pictures ended by a key the menus
# leave alone (a press a picture, whichever has ended by its time already),
# the main menu, its Escape (the Quit page, on No), Up (Yes) and Enter; a
# pass long after that which the program must not reach.
MENUS_THEN_QUIT = [
    "12:F3", "16:F3", "20:F3", "24:F3",
    "40:shot=menus",
    "44:Escape",
    "60:shot=quit",
    "64:Up",
    "68:Return",
    "600:shot=still-running",
    "610:quit",
]


def check_menus_then_quit(run):
    logged = run.shot_logged("menus")
    step("the menus", logged and "(menu screen 1," in logged, "not on the main menu: %s" % logged)
    share = colour_share(run.shot("menus"), SPLASH_RED)
    step("the menus", share < 0.01, "the splash is still shown (%.1f%% of the picture)" % (100 * share))
    logged = run.shot_logged("quit")
    step("the Quit page", logged and "(menu screen 21," in logged, "Escape did not ask: %s" % logged)
    step("Quit", run.code == 0 and not run.shot_logged("still-running"),
         "exit code %s%s" % (run.code, ", the program went on after Yes" if run.shot_logged("still-running") else ""))


def first_run(player):
    """A fresh settings folder: the setup window with its zones filled by the
    command line, Enter (the check, then Play), the opening splash, the main
    menu, Quit. Played once; the journeys that go on from it share it."""
    if not player.first:
        keys = ["3:shot=setup", "5:Return", "8:shot=splash"] + MENUS_THEN_QUIT
        player.first = player.play("first-run", ["--setup", "--arcade", player.arcade, "--pc", player.pc],
                                   ";".join(keys))
    return player.first


def setup_window_to_the_menus(player):
    """The first run, step by step; launcher.ini keeps the folders given."""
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
    check_menus_then_quit(run)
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


def second_run_to_the_menus(player):
    """The settings folder of the first run: the check passes unseen and the
    program opens on the menus."""
    first = first_run(player)
    run = player.play("second-run", [], ";".join(MENUS_THEN_QUIT), prefs=first.prefs)
    step("the silent check", run.line(r"\[files\] Arcade ROMs: all 29 match MAME's vesk \(Revision A\) \(checked before"),
         "the kept regions were not taken")
    step("the silent check", not run.has("setup window on"), "the setup window was shown")
    check_menus_then_quit(run)


# The journeys in the order they are played: (number, title, function).
JOURNEYS = [
    (0, "the synthetic set refused without its digest table", setup_window_refuses_without_the_table),
    (1, "setup window to the menus", setup_window_to_the_menus),
    (4, "a second run opens straight to the menus", second_run_to_the_menus),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("vesk")
    ap.add_argument("source")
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
        made = subprocess.run([sys.executable, os.path.join(args.source, "tools", "make_rom_fixture.py"),
                               os.path.join(work, "fixture")], stdout=subprocess.DEVNULL)
        if made.returncode != 0:
            print("make_rom_fixture.py failed")
            return 1
        player = Player(os.path.abspath(args.vesk), work)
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
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
