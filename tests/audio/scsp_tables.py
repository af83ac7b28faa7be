#!/usr/bin/env python3
"""Writes tests/data/scsp_tables.txt: the sound chip's tables computed
straight from their formulas, for scsp_tables_test.cpp to compare against.
Single-precision steps are rounded to float32 one operation at a time, and a
power is the correctly rounded float32 of the exact power, as in the chip.

    python3 tests/audio/scsp_tables.py > tests/data/scsp_tables.txt
"""
import math
import struct


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def powf(base, exponent):
    return f32(math.pow(f32(base), f32(exponent)))


def line(name, values):
    print(name, ' '.join(str(v) for v in values))


# Pan, level and send gains for a selection of levels, every pan and send.
TL_DB = [f32(v) for v in (0.4, 0.8, 1.5, 3, 6, 12, 24, 48)]
PAN_DB = [f32(v) for v in (3, 6, 12, 24)]
SDL_DB = [f32(v) for v in (-1000000, -36, -30, -24, -18, -12, -6, 0)]
for tl in (0, 1, 2, 3, 4, 8, 16, 32, 64, 128, 0x5A, 0xA5, 0xFF):
    for pan in range(32):
        for sdl in range(8):
            a = f32(0)
            for b in range(8):
                if tl & (1 << b):
                    a = f32(a + TL_DB[b])
            level = powf(10, f32(-a / 20))
            p = f32(0)
            for b in range(4):
                if pan & (1 << b):
                    p = f32(p + PAN_DB[b])
            gain = 0.0 if pan & 0xF == 0xF else powf(10, f32(-p / 20))
            left, right = (1.0, gain) if pan & 0x10 else (gain, 1.0)
            send = 0.0 if sdl == 0 else powf(10, f32(SDL_DB[sdl] / 20))
            side = [int(f32(f32(f32(f32(4 * s) * level) * send) * 4096)) for s in (left, right)]
            print('pan', tl | pan << 8 | sdl << 13, side[0], side[1])

# Envelope levels: 3/32 dB a step below 4096.
line('eg', [int(f32(4096 * powf(10, f32(f32(f32(3 * i - 3069) / 32) / 20)))) for i in range(1024)])

# Attack and decay steps from their times in ms.
AR_TIMES = [100000, 100000, 8100, 6900, 6000, 4800, 4000, 3400, 3000, 2400, 2000, 1700, 1500, 1200, 1000, 860,
            760, 600, 500, 430, 380, 300, 250, 220, 190, 150, 130, 110, 95, 76, 63, 55, 47, 38, 31, 27, 24, 19,
            15, 13, 12, 9.4, 7.9, 6.8, 6.0, 4.7, 3.8, 3.4, 3.0, 2.4, 2.0, 1.8, 1.6, 1.3, 1.1, 0.93, 0.85, 0.65,
            0.53, 0.44, 0.40, 0.35, 0, 0]
DR_TIMES = [100000, 100000, 118200, 101300, 88600, 70900, 59100, 50700, 44300, 35500, 29600, 25300, 22200,
            17700, 14800, 12700, 11100, 8900, 7400, 6300, 5500, 4400, 3700, 3200, 2800, 2200, 1800, 1600, 1400,
            1100, 920, 790, 690, 550, 460, 390, 340, 270, 230, 200, 170, 140, 110, 98, 85, 68, 57, 49, 43, 34,
            28, 25, 22, 18, 14, 12, 11, 8.5, 7.1, 6.1, 5.4, 4.3, 3.6, 3.1]


def steps(times, instant):
    out = [0, 0]
    for r in range(2, 64):
        out.append(instant if times[r] == 0 else int(1023000.0 / (times[r] * 44100.0) * 65536.0))
    return out


line('attack', steps(AR_TIMES, 0x4000000))
line('decay', steps(DR_TIMES, None))

# LFO waveforms; the noise comes from the chip's random state.
state, noise = 0x1234567, []
for k in range(256):
    state = (state * 1103515245 + 12345) & 0xFFFFFFFF
    noise.append((state >> 8) & 0xFF)
K = range(256)
line('plfo_saw', [k if k < 128 else k - 256 for k in K])
line('plfo_square', [127 if k < 128 else -128 for k in K])
line('plfo_triangle', [2 * k if k < 64 else 255 - 2 * k if k < 128 else 256 - 2 * k if k < 192 else 2 * k - 511
                       for k in K])
line('plfo_noise', [128 - noise[k] for k in K])
line('alfo_saw', [255 - k for k in K])
line('alfo_square', [255 if k < 128 else 0 for k in K])
line('alfo_triangle', [255 - 2 * k if k < 128 else 2 * k - 256 for k in K])
line('alfo_noise', noise)

# LFO depth scales.
CENTS = [f32(v) for v in (0, 7, 13.5, 27, 55, 112, 230, 494)]
DB = [f32(v) for v in (0, -0.4, -0.8, -1.5, -3, -6, -12, -24)]
for s in range(8):
    line('pscale%d' % s, [int(f32(256 * powf(2, f32(f32(f32(f32(k - 128) / 128) * CENTS[s]) / 1200)))) for k in K])
for s in range(8):
    line('ascale%d' % s, [int(f32(256 * powf(10, f32(f32(f32(f32(k) / 256) * DB[s]) / 20)))) for k in K])

# LFO phase steps per frame.
FREQ = [0.17, 0.19, 0.23, 0.27, 0.34, 0.39, 0.45, 0.55, 0.68, 0.78, 0.92, 1.1, 1.39, 1.6, 1.87, 2.27, 2.87, 3.31,
        3.92, 4.79, 6.15, 7.18, 8.6, 10.8, 14.4, 17.2, 21.5, 28.7, 43.1, 57.4, 86.1, 172.3]
line('lfo_step', [int(f32(f32(f32(f32(f) * 256) / 44100) * 256)) for f in FREQ])
