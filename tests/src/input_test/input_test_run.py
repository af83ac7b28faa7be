#!/usr/bin/env python3
"""The scripted input test (`vesk --input-test REPORT`) run whole in the real
program, on a display (run it under xvfb-run), on the journeys' synthetic
game files made to serve it: regions whose chapter start also makes the
input task, and PC files with the HUD's sight sprites, which put the
PC edition's pause box where the test's clicks aim, and with the menus'
sprite fonts, by whose glyphs the classic pages place the rows and tabs
that the menu walks click.

The run is followed by its report: each stage shows its own check lines
there, waited for with a time-out, never for a count of seconds, up to the
test's own end, whose summary line it writes before the program ends by
itself. The report's FAIL lines may only be the ones named below, each
with its reason.

Usage: input_test_run.py VESK SOURCE_DIR WRITE_REGIONS [--keep DIR]
"""
import argparse
import os
import re
import shutil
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

# The second game waits at its frame 302 until player 1 can shoot (the game
# in play, the shots live, player 1's state 5). The shots are made live by
# the game's letterbox task and its player shooting tasks, which these
# regions' chapter start does not make (made live from the chapter's start,
# the first game's reloads would want the reload sound that only the
# shooting tasks play): the wait gives up after its 5999 held passes, and
# the rest of the second game's checks run on the game as it stands.

# The FAIL lines these files bring, each the exact check text (after
# "FAIL frame N: "), with the frames it may come at (None: any) and its
# reason. None of the first game's or the classic walk's: their checks all
# pass.
# The wait's give-up, which the allowance of the second game's input
# series needs.
GIVE_UP = "second game: the shooting started after 6000 frames (P1 state 5, shot_enable 0)"
BOOT_MODES = ' the attract\'s modes "" (want "9 2 8 3 6"'
ALLOWED_FAILS = [
    # Stage 7. The boot's attract plays its opening screen first, in the
    # idle mode for its 360 frames, so the row's 299 frames see none of the
    # attract's modes (the mode list "", no 4: no game started), and the
    # ZEMA logo has no picture of the real game's behind it.
    (['Remake boot: logo only yes,' + BOOT_MODES + ') in 299 frames, then the menu',
      "autostart: 4 players + CPU seats, a pad held as it came (let go at attract frame 200), the launch click / "
      "Enter let go:" + BOOT_MODES + ", no 4 = no game started) in 299 frames, then the menu",
      "Remake boot: the ZEMA logo drawn wide (its backdrop at the screen's left edge)"],
     None, "the boot's attract modes and logo picture are the real game's"),
    # The live attract's host and view run (the log says "live attract:
    # running", see LIVE_RUNNING), but its game mode 0 draws nothing, so the
    # front end never holds a picture of it.
    (["live attract: not running",
      'Remake menu: rescrash: the live attract runs again after the changes (screen 1, focus "Options", width 640)',
      'Remake menu: rescrash: the live attract runs again (screen 1, focus "Options", width 640)',
      'Remake menu: K: the Classic page over the Remake backdrop, the live attract (screen 17, focus "", width '
      '640)'],
     None, "the live attract's picture needs the real game's attract"),
    # With 2 players the PC Mode page gives seat 2 no character of its own
    # (Frontend::pcModeOpen fills seats 2 to 4 only for 3 or more), so the
    # row counts one seat with a pick.
    (["Remake menu: Enter (one press): PC Mode's Remake page, the 2 players kept (screen 16, focus \"Start\", "
      "width 640)"],
     None, "PC Mode's page opened for 2 players picks for seat 1 alone"),
    # The Gallery's Humans list and its entries are the real models'.
    (["Remake menu: 2: Humans; its list's scroll bar dragged down: the list scrolls, the hand follows (screen 17, "
      'focus "", width 640)',
      "Remake menu: E on the Remake Gallery: the next entry, the menu's sound (screen 17, focus \"\", width 640)",
      'Remake menu: Q: the entry before (screen 17, focus "", width 640)'],
     None, "the Gallery's entries need the real models"),
    # Stage 2. The wait at frame 302 gives up (see above): the shots never
    # go live, and the second game's checks run on the game as it stands.
    ([GIVE_UP], (302, 302),
     "these regions never make the shots live"),
    # The rest of the second game's input series, frames 303 to 1866, runs
    # on the game as it stands after the give-up (not ready to shoot, the
    # shots never live; no shooting task counts the gun's rounds down), as
    # the test's own rule for that case has it: what its pads, guns and
    # pauses give then changes from run to run, so any of its lines may
    # fail, but only after that give-up. The Photo Mode series after it
    # (frames 1867 to 1903) and the end must pass.
    (None, (303, 1866), "the second game's input series after its wait gave up"),
    # The end: no opening cut-scene on these regions, and Boss Mode's
    # lead-in finds no boss, so neither cut-scene's hold-to-skip runs.
    (["the cut-scenes: pause, hold-to-skip all done (opening step 0, Hermit step 0)"], None,
     "the opening's and the Hermit's cut-scenes are the real game's"),
]

# The program's log line that shows the live attract's host and view
# running, which the allowance of "live attract: not running" needs.
LIVE_RUNNING = re.compile(r"^INFO: live attract: running ", re.MULTILINE)

CHECK = re.compile(r"^(ok  |FAIL) frame -?\d+: (.*)$", re.MULTILINE)
CHECK_FRAMES = re.compile(r"^(ok  |FAIL) frame (-?\d+): (.*)$", re.MULTILINE)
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


# The longest a stage may go without a check line it has not written
# before. A stage spans many checks and may take longer than a journey's
# step on a loaded machine; the longest silences are Boss Mode's (these
# regions have no boss for its lead-in to reach, so each of its ticks runs
# the lead-in's most frames) and the second game's wait at its frame 302.
SILENCE_S = 3 * STEP_TIMEOUT_S


def check_texts(text):
    """The report's check lines as kinds: their text with every number
    taken out, so a line written again and again, with its frame or a count
    going up, is one kind."""
    return {re.sub(r"-?\d+(\.\d+)?", "#", line) for _, line in CHECK.findall(text)}


def wait_for(process, report, pattern, what):
    """The report's text once PATTERN matches it; fails, naming WHAT, when
    the run ends first, or when SILENCE_S pass without a kind of check line
    not seen before (a stall that writes one line every frame fails too)."""
    expression = re.compile(pattern, re.MULTILINE)
    deadline, kinds = time.monotonic() + SILENCE_S, set()
    while True:
        ended = process.poll() is not None
        text = read(report)
        if expression.search(text):
            return text
        if ended:
            raise Failed("%s: the program ended first (exit code %s)" % (what, process.returncode))
        now = check_texts(text)
        if not now <= kinds:
            deadline, kinds = time.monotonic() + SILENCE_S, kinds | now
        if time.monotonic() >= deadline:
            last = CHECK.findall(text)[-1:]
            raise Failed("%s: no new check line for %d s (the last: %s)" %
                         (what, SILENCE_S, " ".join(line for _, line in last) or "none"))
        time.sleep(POLL_S)


def allowed(frame, line, gave_up):
    """The reason of an allowed FAIL line, or None; GAVE_UP: the second
    game's wait gave up."""
    for lines, frames, reason in ALLOWED_FAILS:
        if lines is None and not gave_up:
            continue
        if (lines is None or line in lines) and (frames is None or frames[0] <= frame <= frames[1]):
            return reason
    return None


def check_report(text, log):
    """The report's own lines against what a whole run must show; LOG is
    the program's output."""
    problems = []
    checks = CHECK.findall(text)
    passed = [line for result, line in checks if result == "ok  "]
    # The first game's pause: Down moves the selection to Exit, and its
    # Exit leads back to the menus, where the stage's checks follow. The PC
    # Mode seats' checks of steps 4, 76, 86 and 98. The second game's Photo
    # Mode series: F8 in play, then from the pause (its entry offered there
    # from frame 1867 to 1903), and Escape back to the pause's Exit.
    for wanted in ["Down: Exit", "Esc, Down, a click on Exit in the game: back in the main menu",
                   "the main menu: relative mouse mode off",
                   "the pause's Exit: no PC Mode left for the next game (soak)",
                   "PC Mode, 4 players: four panels", "PC Mode, 3 players, player 3 a computer",
                   "PC Mode, 2 players: the original's two panels", "Players' choice by a pad: RB, 2 players",
                   "Photo Mode: F8 starts it, the game held",
                   "the pause's Photo Mode (Continue, Photo Mode, Exit): Photo Mode over the pause",
                   "Photo Mode: Escape goes back to the pause",
                   "Esc on the end screen: back in the main menu (stage 3)"]:
        if not any(line.startswith(wanted) for line in passed):
            problems.append("not ok: " + wanted)
    gave_up = ("FAIL frame 302: " + GIVE_UP) in text
    for result, frame, line in CHECK_FRAMES.findall(text):
        if result != "FAIL":
            continue
        if line == "live attract: not running" and not LIVE_RUNNING.search(log):
            problems.append("live attract: not running, and the log has no running live attract")
        elif allowed(int(frame), line, gave_up) is None:
            problems.append("a FAIL line not named here: frame %s: %s" % (frame, line))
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
            # The pictures (Photo Mode's F12) go to the run's own folder, not
            # the program's default beside the sources.
            shots = os.path.join(work, "shots")
            os.makedirs(shots, exist_ok=True)
            process = subprocess.Popen([os.path.abspath(args.vesk), "--input-test", report, "--shot-dir", shots,
                                        "--arcade", os.path.join(fixture, "roms"), "--pc",
                                        os.path.join(fixture, "pc")],
                                       env=run_env(prefs, fixture), stdout=out, stderr=subprocess.STDOUT)
        started = time.monotonic()
        try:
            for stage, title, signal_line in STAGES:
                wait_for(process, report, signal_line, "stage %d (%s)" % (stage, title))
                print("stage %d (%s) reached after %.0f s" % (stage, title, time.monotonic() - started))
            # The test's own end: its two final checks, the summary, and
            # the program ending by itself.
            text = wait_for(process, report, SUMMARY.pattern, "the summary after stage 3")
            try:
                process.wait(timeout=STEP_TIMEOUT_S)
            except subprocess.TimeoutExpired:
                raise Failed("the program did not end within %d s of the summary" % STEP_TIMEOUT_S)
            print("the run took %.0f s" % (time.monotonic() - started))
        except Failed as failed:
            print("FAILED: %s" % failed)
            return 1
        problems = check_report(text, read(os.path.join(work, "output.txt")))
        for problem in problems:
            print("FAILED: " + problem)
        if problems:
            return 1
        print("the input test reached its end; its FAIL lines are all named")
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
