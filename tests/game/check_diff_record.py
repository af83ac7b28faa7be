#!/usr/bin/env python3
"""Reads the comparison replay's record file with Python's struct module, on
its own terms, and checks it against the values the test program set.

    check_diff_record.py TEST_GAME_PROGRAM

Runs DiffReplayTest.RecordForTheIndependentReader with VESK_DIFF_RECORD_DIR
naming a fresh folder, then decodes ours.rec there and compares its header,
frames, watch ranges and task entries with expected.txt."""
import os
import struct
import subprocess
import sys
import tempfile


def decode(data, ranges_len):
    """[(number, counter, mode, rand, [range bytes], [(task, size, bytes)])]"""
    at = 0

    def take(n):
        nonlocal at
        if at + n > len(data):
            raise ValueError(f"record ends inside a field at byte {at}")
        chunk = data[at:at + n]
        at += n
        return chunk

    frames = []
    while at < len(data):
        if take(4) != b"FRAM":
            raise ValueError(f"no FRAM tag at byte {at - 4}")
        number, counter, mode, rand = struct.unpack("<4I", take(16))
        ranges = [take(n) for n in ranges_len]
        (count,) = struct.unpack("<I", take(4))
        tasks = []
        for _ in range(count):
            task, size = struct.unpack("<2I", take(8))
            tasks.append((task, size, take(size)))
        frames.append((number, counter, mode, rand, ranges, tasks))
    return frames


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, VESK_DIFF_RECORD_DIR=folder)
        subprocess.run([program, "--gtest_filter=DiffReplayTest.RecordForTheIndependentReader"],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "ours.rec"), "rb") as f:
            data = f.read()
        with open(os.path.join(folder, "expected.txt")) as f:
            lines = [l.split() for l in f if l.strip()]

    if data[:8] != b"VESKREC1":
        sys.exit("ours.rec: no VESKREC1 magic")
    (w,) = struct.unpack_from("<I", data, 8)
    watch = [struct.unpack_from("<2I", data, 12 + 8 * i) for i in range(w)]
    want_watch = lines[0][1:]
    want_watch = [(int(want_watch[i], 16), int(want_watch[i + 1])) for i in range(0, len(want_watch), 2)]
    problems = []
    if watch != want_watch:
        problems.append(f"watch ranges {watch}, expected {want_watch}")
    frames = decode(data[12 + 8 * w:], [n for _, n in watch])
    want_frames = [l for l in lines if l[0] == "frame"]
    want_tasks = [(int(l[1], 16), int(l[2]), bytes.fromhex("".join(l[3:]))) for l in lines if l[0] == "task"]
    if len(frames) != len(want_frames):
        problems.append(f"{len(frames)} frames, expected {len(want_frames)}")
    for got, want in zip(frames, want_frames):
        number, counter, mode, rand, ranges, tasks = got
        expect = (int(want[1]), int(want[2]), int(want[3], 16), int(want[4], 16))
        if (number, counter, mode, rand) != expect:
            problems.append(f"frame {number}: {(number, counter, mode, rand)}, expected {expect}")
        if [r.hex().upper() for r in ranges] != want[5:]:
            problems.append(f"frame {number}: ranges {[r.hex() for r in ranges]}, expected {want[5:]}")
        if tasks != want_tasks:
            problems.append(f"frame {number}: tasks {tasks}, expected {want_tasks}")
    if problems:
        sys.exit("\n".join(problems))
    print(f"ours.rec: {len(frames)} frames, {len(watch)} watch ranges, {len(want_tasks)} tasks a frame")


if __name__ == "__main__":
    main()
