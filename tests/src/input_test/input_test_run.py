#!/usr/bin/env python3
"""The scripted input test (`vesk --input-test REPORT`) run whole in the real
program, on a display (run it under xvfb-run), on the journeys' synthetic
game files made to serve it: regions whose chapter start also makes the
input task, and PC files with the HUD's sight sprites, which put the
PC edition's pause box where the test's clicks aim, and with the menus'
sprite fonts, by whose glyphs the classic pages place the rows and tabs
that the menu walks click.

The run is followed by its report: each stage the files let it reach shows
its own check lines there, waited for with a time-out, never for a count of
seconds. Past the last stage that can be reached on these files the run is
ended (the test's quit path writes its summary). The report's FAIL lines
may only be the ones named below, each with its reason.

Usage: input_test_run.py VESK SOURCE_DIR WRITE_REGIONS [--keep DIR]
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "journeys"))
from journeys import POLL_S, STEP_TIMEOUT_S, write_fixture  # noqa: E402

# The stages in the order a complete run passes them, each with a check line
# that only that stage records (a regular expression over the report).
STAGES = [
    (0, "first game", r"^ok   frame 10: the input task ran once this frame$"),
    (5, "classic menu walk", r"^(ok  |FAIL) frame \d+: main menu > Options: the Options screen"),
    (7, "remake menu walk", r"^(ok  |FAIL) frame \d+: Remake menu: "),
    (6, "PC Mode seats", r"^(ok  |FAIL) frame \d+: PC Mode, 4 players: four panels"),
    (9, "pads in the menus", r"^(ok  |FAIL) frame \d+: .*the Remake main menu, a DualSense plugged in: player 2's pad"),
    (8, "Boss Mode", r"^(ok  |FAIL) frame \d+: Boss Mode \(the Hermit\): chapter"),
    (1, "classic menus to the second game", r"^(ok  |FAIL) frame \d+: Classic: Arcade again: the players' choice"),
    (2, "second game", r"^(ok  |FAIL) frame 302: second game: the shooting started"),
    (3, "back to the main menu", r"^ok   frame \d+: Esc on the end screen: back in the main menu \(stage 3\)$"),
]

# The stages these files do not bring the run to, and why. The second game
# waits at its frame 302 until player 1 can shoot (the game in play, the
# shots live, player 1's state 5). The shots are made live by the game's
# letterbox task and its player shooting tasks, which these regions' chapter
# start does not make: the word stays 0, and the wait only ends when it
# gives up after 5999 passes, longer than this test may last. Made live from
# the chapter's start, the first game's reloads would want the reload sound
# that only the shooting tasks play. So the run is ended once the classic
# menus have started the second game.
NOT_REACHED = {
    2: "these regions make no task that makes the shots live, so the second game's wait does not end",
    3: "after the second game",
}

# The checks of the stages reached that need what the synthetic files do
# not hold, each with its reason (regular expressions over the check text).
# None of the first game's or the classic walk's: their checks all pass.
ALLOWED_FAILS = [
    # Stage 7. The regions' attract stays in its first game mode (0, no
    # drawing of its own): the live attract behind the remake menu never
    # shows a picture, and the boot's attract plays none of its modes.
    (r"^live attract: not running$", "the live attract needs the real game's attract"),
    (r"^Remake menu: rescrash: the live attract runs again", "the live attract needs the real game's attract"),
    (r"^Remake menu: K: the Classic page over the Remake backdrop, the live attract",
     "the live attract needs the real game's attract"),
    (r"^Remake boot: (logo only|the ZEMA logo drawn wide)", "the boot's logo picture and attract are the real game's"),
    (r"^autostart: ", "the boot's attract modes are the real game's"),
    # The PC files hold no PC models: the Models rows step to and through
    # PC, and where each step lands, the dropdown's focus after it included,
    # depends on the PC choice the real files offer.
    (r"^Remake menu: (Right on Models: PC|Left on Models: Arcade|a click on Models: its dropdown"
     r"|Enter on Models|Down in the dropdown: PC|Enter on PC: Models = PC|Escape: the dropdown closed)",
     "the PC models need the real PC files"),
    # The PC Mode page's portraits and the Gallery's entries are drawn
    # from the real models.
    (r"^Remake menu: Enter \(one press\): PC Mode's Remake page", "the PC Mode portraits need the real models"),
    (r"^Remake menu: (2: Humans|E on the Remake Gallery|Q: the entry before)",
     "the Gallery's entries need the real models"),
    # The run is ended as the second game starts: the quit's own check and
    # the two final checks that only a complete run passes.
    (r"^the game quit instead of going back to the launcher \(stage [12]\)$",
     "the run is ended as the second game starts"),
    (r"^the cut-scenes: pause, hold-to-skip all done \(opening step 0, Hermit step 0\)$",
     "the cut-scenes are the second game's and Boss Mode's"),
    (r"^Esc on the end screen: back in the main menu \(stage -1\)$", "the run is ended as the second game starts"),
]

CHECK = re.compile(r"^(ok  |FAIL) frame -?\d+: (.*)$", re.MULTILINE)
SUMMARY = re.compile(r"^(\d+) checks, (\d+) failed$", re.MULTILINE)


class Failed(Exception):
    pass


def run_env(prefs, fixture):
    env = dict(os.environ)
    env.update({"VESK_PREF_DIR": prefs, "VESK_ARCADE_DIGESTS": os.path.join(fixture, "arcade_table.tsv"),
                "SDL_AUDIODRIVER": "dummy",
                # The test ends the run itself: no time limit of its own.
                "VESK_INPUT_TEST_LIMIT": "0",
                # The regions' attract stays in its first game mode and
                # never goes round: the boot's attract, which the remake
                # walk waits for, ends by a key after this many passes.
                "VESK_ATTRACT_EXIT": "300"})
    # As in the journeys: the X11 libraries that SDL loads leave allocations
    # that LeakSanitizer cannot name, in any windowed run.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return env


def read(path):
    return open(path, errors="replace").read() if os.path.exists(path) else ""


# The longest a run may go without a new check line. A stage spans many
# checks and may take longer than a journey's step on a loaded machine; the
# longest silence is Boss Mode's: these regions have no boss for its lead-in
# to reach, so each of its ticks runs the lead-in's most frames.
SILENCE_S = 3 * STEP_TIMEOUT_S


def wait_for(process, report, pattern, what):
    """The report's text once PATTERN matches it; fails when the run ends
    first, or when SILENCE_S pass without a new check line."""
    expression = re.compile(pattern, re.MULTILINE)
    deadline, checks = time.monotonic() + SILENCE_S, 0
    while True:
        ended = process.poll() is not None
        text = read(report)
        if expression.search(text):
            return text
        if ended:
            raise Failed("%s: the program ended first (exit code %s)" % (what, process.returncode))
        now = len(CHECK.findall(text))
        if now != checks:
            deadline, checks = time.monotonic() + SILENCE_S, now
        if time.monotonic() >= deadline:
            raise Failed("%s: no new check line for %d s" % (what, SILENCE_S))
        time.sleep(POLL_S)


def check_report(text, reached):
    """The report's own lines against what the stages reached must show."""
    problems = []
    checks = CHECK.findall(text)
    passed = [line for result, line in checks if result == "ok  "]
    # The first game's pause: Down selects Exit (no Photo Mode before it),
    # and its Exit leads back to the menus, where the stage's checks follow.
    # The PC Mode seats' checks of steps 4, 76, 86 and 98.
    for wanted in ["Down: Exit", "Esc, Down, a click on Exit in the game: back in the main menu",
                   "the main menu: relative mouse mode off",
                   "the pause's Exit: no PC Mode left for the next game (soak)",
                   "PC Mode, 4 players: four panels", "PC Mode, 3 players, player 3 a computer",
                   "PC Mode, 2 players: the original's two panels", "Players' choice by a pad: RB, 2 players"]:
        if not any(line.startswith(wanted) for line in passed):
            problems.append("not ok: " + wanted)
    for result, line in checks:
        if result == "FAIL" and not any(re.search(pattern, line) for pattern, _ in ALLOWED_FAILS):
            problems.append("a FAIL line not named here: " + line)
    # The progress lines name only the stages reached.
    for stage in re.findall(r"^progress \d+ s: frame -?\d+, stage (-?\d+),", text, re.MULTILINE):
        if int(stage) not in reached + [-1]:
            problems.append("a progress line of stage %s, which should not be reached" % stage)
    summary = SUMMARY.search(text)
    if not summary:
        problems.append("no summary line")
    elif int(summary.group(1)) != len(checks):
        problems.append("the summary counts %s checks, the report holds %d" % (summary.group(1), len(checks)))
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("vesk")
    ap.add_argument("source")
    ap.add_argument("write_regions")
    ap.add_argument("--keep")
    args = ap.parse_args()
    work = args.keep or tempfile.mkdtemp(prefix="vesk-input-test-")
    os.makedirs(work, exist_ok=True)
    fixture, prefs, report = (os.path.join(work, n) for n in ("fixture", "prefs", "report.txt"))
    process = None
    try:
        if not write_fixture((args.write_regions, args.source), os.path.join(work, "regions"), fixture,
                             ["--in-play"], input_test=True):
            print("the fixture could not be written (write_arcade_regions, make_rom_fixture.py)")
            return 1
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(work, "output.txt"), "w") as out:
            process = subprocess.Popen([os.path.abspath(args.vesk), "--input-test", report, "--arcade",
                                        os.path.join(fixture, "roms"), "--pc", os.path.join(fixture, "pc")],
                                       env=run_env(prefs, fixture), stdout=out, stderr=subprocess.STDOUT)
        reached = []
        try:
            for stage, title, signal_line in STAGES:
                if stage in NOT_REACHED:
                    print("stage %d (%s) is not reached on synthetic files: %s" % (stage, title, NOT_REACHED[stage]))
                    continue
                wait_for(process, report, signal_line, "stage %d (%s)" % (stage, title))
                reached.append(stage)
                print("stage %d (%s) reached" % (stage, title))
            # The quit path: the test's failed quit check, its two final
            # checks and the summary.
            process.send_signal(signal.SIGTERM)
            text = wait_for(process, report, SUMMARY.pattern, "the summary after the quit")
            process.wait(timeout=STEP_TIMEOUT_S)
        except Failed as failed:
            print("FAILED: %s" % failed)
            return 1
        problems = check_report(text, reached)
        for problem in problems:
            print("FAILED: " + problem)
        if problems:
            return 1
        print("the input test reached stages %s; its FAIL lines are all named" % reached)
        return 0
    finally:
        if process and process.poll() is None:
            process.kill()
            process.wait()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
        elif process:
            print("the run's report, output and settings folder: " + work)


if __name__ == "__main__":
    sys.exit(main())
