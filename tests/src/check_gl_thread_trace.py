#!/usr/bin/env python3
"""Traces a test with apitrace and checks that all its GL calls are on one thread.

    check_gl_thread_trace.py APITRACE TEST_PROGRAM GTEST_FILTER LABEL COUNT

Runs the test program under apitrace (tests/tools/apitrace_run.py) and reads the trace back with
`apitrace dump --thread-ids=yes`, which prefixes every call with "@" and the
number of the thread that made it. It checks that
  - every EGL and GL call of the run was made on one thread (the test's
    main thread: the background work's tasks make none);
  - the run drew something (a glDraw* call);
  - at least COUNT glObjectLabel calls named an object LABEL.
"""

import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from apitrace_run import traced_run  # noqa: E402

CALL = re.compile(r"^@(\d+) ((?:gl|egl)[A-Za-z0-9_]*)\(")
MAX_REPORTED = 20


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__.split("\n\n")[1])
    apitrace, program, gtest_filter, label, count = sys.argv[1:6]
    threads = {}
    draws = labels = 0
    with tempfile.TemporaryDirectory() as folder:
        trace = traced_run(apitrace, program, gtest_filter, folder)
        dump = subprocess.run([apitrace, "dump", "--thread-ids=yes", "--call-nos=no", "--color=never", trace],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if dump.returncode != 0:
            sys.exit(f"apitrace dump failed (exit {dump.returncode}): {dump.stderr}")
    for line in dump.stdout.splitlines():
        m = CALL.match(line)
        if not m:
            continue
        thread, name = int(m.group(1)), m.group(2)
        threads.setdefault(thread, []).append(name)
        if name.startswith("glDraw"):
            draws += 1
        if name == "glObjectLabel" and f'label = "{label}"' in line:
            labels += 1
    faults = []
    if len(threads) != 1:
        for thread, names in sorted(threads.items()):
            faults.append(f"thread {thread}: {len(names)} calls, first {', '.join(names[:5])}")
    if draws == 0:
        faults.append("the run drew nothing: were its GL calls traced?")
    if labels < int(count):
        faults.append(f'{labels} objects labelled "{label}", not {count}')
    for line in faults[:MAX_REPORTED]:
        print(line)
    calls = sum(len(n) for n in threads.values())
    print(f"{calls} calls on {len(threads)} thread(s), {draws} draws, {labels} labelled \"{label}\"")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
