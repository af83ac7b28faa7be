#!/usr/bin/env python3
"""Traces the renderer's frame draws with apitrace and checks their GL calls.

    check_draw_trace.py APITRACE TEST_PROGRAM [GTEST_FILTER]

Runs the test program (default filter RendererTrace.*) under
`apitrace trace --api egl` (SDL's offscreen driver reaches Mesa through EGL)
and reads the trace back with `apitrace pickle`, which keeps every float
exactly (the text of `apitrace dump` rounds them to about 7 digits, so two
different values could read as a repeat). The test frames each frame draw
with two debug markers, "frame draw: N ranges" and "frame draw end".

Within each frame draw it checks that
  - no glUniform* call sets a location of the program in use to the value it
    already holds (values persist per program object, so they are tracked per
    program; an array or matrix call sets one value per element, at the
    location plus the element's index, and repeats when all of them do);
  - no glUseProgram, glBindVertexArray or glActiveTexture makes current what
    already is, and no glBindTexture binds to the active unit's target the
    texture already bound there;
  - the number of draw calls (glDraw*) is N, one per drawn range.

What is exempt: the renderer tracks these values per draw, so what holds
when a draw starts is not known to it, and each draw may set every value
once, whatever it was before: the first set of each program, vertex array,
active unit, unit binding and uniform location within a draw is never a
repeat (the draw's set-up, its frame uniforms and the first item's values).
After that nothing is exempt: the passes, the pre-pass, the zones, the item
and texture-set changes and the set-down at the draw's end must each set
only what changes. Calls on location -1 set nothing and are not checked.
Only the calls named above are checked; clears, depth and colour masks and
texture parameters are not.
"""

import os
import pickle
import re
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from apitrace_run import traced_run  # noqa: E402

BEGIN = re.compile(r"frame draw: (\d+) ranges")
END = "frame draw end"
UNIFORM = re.compile(r"glUniform(Matrix)?([1-4](?:x[234])?)(f|i|ui|d)(v?)$")
GL_TEXTURE0 = 0x84C0
MAX_REPORTED = 20


class Pointer(int):
    """apitrace's pickled pointers."""


class TraceUnpickler(pickle.Unpickler):
    # The pickle stream names one class of apitrace's own; nothing else loads.
    def find_class(self, module, name):
        if name == "Pointer":
            return Pointer
        raise pickle.UnpicklingError(f"unexpected class {module}.{name} in the trace")


def exact(value):
    """A key that tells floats apart by their bits (0.0 from -0.0)."""
    if isinstance(value, float):
        return struct.pack("<d", value)
    return value


def uniform_elements(name, args):
    """The (location, value) pairs that a glUniform* call sets, or None."""
    m = UNIFORM.match(name)
    if not m:
        return None
    matrix, shape, kind, vector = m.groups()
    arg = dict(args)
    location = arg["location"]
    if not vector:
        return [(location, (kind, tuple(exact(arg[f"v{k}"]) for k in range(int(shape)))))]
    if matrix:
        cols, rows = (int(shape[0]), int(shape[2])) if "x" in shape else (int(shape), int(shape))
    else:
        cols, rows = int(shape), 1
    size = cols * rows
    values = list(arg["value"])
    elements = []
    for e in range(arg["count"]):
        v = values[e * size:(e + 1) * size]
        if matrix and arg.get("transpose"):
            v = [v[i * cols + j] for j in range(cols) for i in range(rows)]  # to column order
        elements.append((location + e, (kind + (shape if matrix else ""), tuple(exact(x) for x in v))))
    return elements


def describe(call):
    no, name, args, _, _ = call
    shown = []
    for key, value in args:
        text = repr(value)
        shown.append(f"{key} = {text if len(text) < 60 else text[:57] + '...'}")
    return f"{no} {name}({', '.join(shown)})"


class Checker:
    def __init__(self):
        # GL state over the whole trace; the draw's own knowledge below.
        self.program = 0
        self.vao = 0
        self.active = GL_TEXTURE0
        self.bindings = {}  # (unit, target) -> texture
        self.uniforms = {}  # (program, location) -> value
        self.in_draw = False
        self.established = set()
        self.want = 0
        self.draws = 0
        self.frames = 0
        self.checked = 0
        self.faults = []

    def fault(self, call, why):
        self.faults.append(f"{describe(call)}: {why}")

    def state(self, call, key, current, new, store):
        """One state-setting call: a repeat when the draw set the value already."""
        if self.in_draw:
            self.checked += 1
            if key in self.established and current == new:
                self.fault(call, "repeats what this draw made current")
            self.established.add(key)
        store(new)

    def on_call(self, call):
        no, name, args, _, _ = call
        arg = dict(args)
        if name == "glDebugMessageInsert":
            text = arg.get("buf")
            text = text.decode() if isinstance(text, bytes) else str(text)
            begin = BEGIN.fullmatch(text)
            if begin:
                if self.in_draw:
                    self.fault(call, "a frame draw begins inside another")
                self.in_draw, self.established, self.draws = True, set(), 0
                self.want = int(begin.group(1))
            elif text == END:
                if not self.in_draw:
                    self.fault(call, "a frame draw ends that did not begin")
                elif self.draws != self.want:
                    self.fault(call, f"the frame draw made {self.draws} draw calls for {self.want} ranges")
                self.in_draw = False
                self.frames += 1
            return
        if name == "glUseProgram":
            self.state(call, "program", self.program, arg["program"], lambda v: setattr(self, "program", v))
        elif name == "glBindVertexArray":
            self.state(call, "vao", self.vao, arg["array"], lambda v: setattr(self, "vao", v))
        elif name == "glActiveTexture":
            self.state(call, "active", self.active, arg["texture"], lambda v: setattr(self, "active", v))
        elif name == "glBindTexture":
            key = ("texture", self.active, arg["target"])
            self.state(call, key, self.bindings.get(key), arg["texture"],
                       lambda v: self.bindings.__setitem__(key, v))
        elif name.startswith("glDraw") or name.startswith("glMultiDraw"):
            if self.in_draw:
                self.draws += 1
        elif name == "glLinkProgram":
            for key in [k for k in self.uniforms if k[0] == arg["program"]]:
                del self.uniforms[key]
        else:
            elements = uniform_elements(name, args)
            if elements is None or elements[0][0] < 0:
                return
            keys = [("uniform", self.program, loc) for loc, _ in elements]
            if self.in_draw:
                self.checked += 1
                if all(k in self.established and self.uniforms.get(k[1:]) == v
                       for k, (_, v) in zip(keys, elements)):
                    self.fault(call, f"program {self.program} holds this value at the location already")
                self.established.update(keys)
            for loc, value in elements:
                self.uniforms[(self.program, loc)] = value


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.split("\n\n")[1])
    apitrace, program = sys.argv[1], sys.argv[2]
    gtest_filter = sys.argv[3] if len(sys.argv) == 4 else "RendererTrace.*"
    with tempfile.TemporaryDirectory() as folder:
        trace = traced_run(apitrace, program, gtest_filter, folder)
        checker = Checker()
        with subprocess.Popen([apitrace, "pickle", trace], stdout=subprocess.PIPE) as pickled:
            unpickler = TraceUnpickler(pickled.stdout)
            while True:
                try:
                    checker.on_call(unpickler.load())
                except EOFError:
                    break
        if pickled.returncode != 0:
            sys.exit(f"apitrace pickle failed (exit {pickled.returncode})")
    if checker.in_draw:
        checker.faults.append("the trace ends inside a frame draw")
    if checker.frames == 0 or checker.checked == 0:
        sys.exit("the trace holds no frame draw: were the program's GL calls traced?")
    for line in checker.faults[:MAX_REPORTED]:
        print(line)
    if len(checker.faults) > MAX_REPORTED:
        print(f"... and {len(checker.faults) - MAX_REPORTED} more")
    print(f"{checker.frames} frame draws, {checker.checked} state calls checked, "
          f"{len(checker.faults)} faults")
    sys.exit(1 if checker.faults else 0)


if __name__ == "__main__":
    main()
