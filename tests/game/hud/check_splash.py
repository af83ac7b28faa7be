#!/usr/bin/env python3
"""Computes the settings previews' blood splash over a grey picture on its
own terms and compares it with what the test program composes.

    check_splash.py TEST_GAME_PROGRAM

Runs Previews.SplashListing with VESK_SPLASH_OUT naming a fresh file: the
RGBA bytes of a 480 x 270 preview (aim at 0.49, 0.44) and of a 240 x 135 one
(aim at 0.56, 0.58), both grey 128 with the blood colour 0x7C129E."""
import math
import os
import struct
import subprocess
import sys
import tempfile

BLOOD = (0x7C, 0x12, 0x9E)


def rand01(i, k):
    x = ((i * 0x9E3779B1) & 0xFFFFFFFF) ^ k
    x ^= x >> 15
    x = (x * 0x2C1B3C6D) & 0xFFFFFFFF
    x ^= x >> 12
    x = (x * 0x297A2D39) & 0xFFFFFFFF
    return ((x & 0xFFFFFF) ^ (x >> 15)) / float(1 << 24)


def mask(h):
    c = h / 270.0
    g = math.floor(84 * c)
    cells = {}

    def keep(dx, dy, v):
        if -g <= dx <= g and -g <= dy <= g:
            cells[(dx, dy)] = max(cells.get((dx, dy), 0.0), v)

    for dy in range(-g, g + 1):
        for dx in range(-g, g + 1):
            a = math.atan2(dy, dx)
            r = math.sqrt(dx * dx + dy * dy)
            edge = 13 * c * (1 + 0.32 * math.sin(3 * a + 1.3) + 0.18 * math.sin(7 * a + 0.4)
                             + 0.1 * math.sin(11 * a))
            v = 1.4 * min(1.0, (edge - r) / (2.5 * c))
            if v > 0:
                keep(dx, dy, v)
    for i in range(70):
        a1, a2, a3 = (rand01(i, k) for k in (0x47BB0A3A, 0xCDA6D4B1, 0x53929F28))
        angle = a1 * 6.2832
        t = a2 ** 0.8
        n = (64 * t + 13) * c
        u = max((0.6 + 0.6 * a3) * (4.4 - 3.2 * t), 0.8) * c
        s = 2.5 * t + 1
        cx = math.cos(angle) * n
        cy = math.sin(angle) * n * 0.85 + n * n * 0.004 / c
        b = 1.2 - 0.4 * t
        e = math.floor(s * u)
        fx, fy = int(cx), int(cy)
        for dy in range(fy - e - 2, fy + e + 3):
            for dx in range(fx - e - 2, fx + e + 3):
                if not (-g <= dx <= g and -g <= dy <= g):
                    continue
                along = ((dx - cx) * math.cos(angle) + (dy - cy) * math.sin(angle)) / s
                across = (dy - cy) * math.cos(angle) - (dx - cx) * math.sin(angle)
                v = b * min(max((u - math.sqrt(along * along + across * across)) / 0.9, 0.0), 1.0)
                keep(dx, dy, v)
        if i % 3 == 0:
            d = 0.0
            while d < 0.45 * n:
                keep(int(cx - math.cos(angle) * d), int(cy - math.sin(angle) * d),
                     0.55 * (1 - d / (0.45 * n)))
                d += 0.5
    return cells


def splash(w, h, fx, fy):
    pic = bytearray([128, 128, 128, 255] * (w * h))
    ax, ay = math.floor(w * fx), math.floor(h * fy)
    for (dx, dy), j in mask(h).items():
        x, y = ax + dx, ay + dy
        if j <= 0.02 or not (0 <= x < w and 0 <= y < h):
            continue
        m = 0.94 * min(1.0, 1.3 * j)
        shade = 1.6 if j < 0.3 else 1.6 - 0.75 * min(j - 0.3, 1.0)
        at = (y * w + x) * 4
        for k in range(3):
            v = pic[at + k] * (1 - m) + min(shade * BLOOD[k], 255.0) * m + 0.5
            pic[at + k] = int(min(max(v, 0.0), 255.0))
    return bytes(pic)


def f32(v):
    """The aim fractions are single-precision numbers in the program."""
    return struct.unpack("f", struct.pack("f", v))[0]


def main():
    want = splash(480, 270, f32(0.49), f32(0.44)) + splash(240, 135, f32(0.56), f32(0.58))
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "splash.rgba")
        env = dict(os.environ, VESK_SPLASH_OUT=path)
        subprocess.run([sys.argv[1], "--gtest_filter=Previews.SplashListing"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        with open(path, "rb") as f:
            got = f.read()
    if len(got) != len(want):
        print(f"{len(got)} bytes listed, {len(want)} expected")
        return 1
    worst = max(abs(a - b) for a, b in zip(got, want))
    changed = sum(1 for a in want if a != 128 and a != 255)
    if worst > 1 or changed < 1000:
        print(f"largest difference {worst}, {changed} bytes of splash")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
