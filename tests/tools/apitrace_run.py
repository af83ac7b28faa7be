"""A test program's run under apitrace, for the trace checks of the tests.

SDL's offscreen driver reaches Mesa through EGL, so the run is traced with
`apitrace trace --api egl`.
"""

import os
import subprocess
import sys


def traced_run(apitrace, program, gtest_filter, folder):
    """Runs the program's tests of the filter under apitrace; the trace's path.

    Ends the check with the run's output when the run fails or leaves no
    trace."""
    env = dict(os.environ)
    # The sanitizer runtime must come first unless told otherwise; apitrace's
    # wrapper is preloaded before it. Its leak check has nothing to do here.
    env["ASAN_OPTIONS"] = "verify_asan_link_order=0:detect_leaks=0"
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    trace = os.path.join(folder, "run.trace")
    run = subprocess.run([apitrace, "trace", "--api", "egl", "-o", trace, program,
                          f"--gtest_filter={gtest_filter}"],
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0 or not os.path.exists(trace):
        sys.stdout.write(run.stdout)
        sys.exit(f"the traced run failed (exit {run.returncode})")
    return trace
