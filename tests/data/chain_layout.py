#!/usr/bin/env python3
"""Prints the first layout of a chain of N links of length L whose ball lies
D from the hand, worked out in double precision with Python's math module,
in the frame where the ball is the origin and the hand lies on +z.

Usage: chain_layout.py D TOTAL LINK
Output: "theta DEGREES" (the coil's first angle, or "theta none" when the
row is straight to the end), then one line "p K Y Z" per node, 0 to N.

The row runs straight from the hand, a link at a time, while more than two
links of distance are left; the rest coils round the ball on the circle of
radius L, each point a sixth of a turn on from the one before, the first one
L from the last straight point.
"""
import math
import sys

d, total, link = (float(a) for a in sys.argv[1:4])
n = int(total / link)
length = total / n
points = {0: (0.0, d), n: (0.0, 0.0)}
r, j = d, 1
while 2 * length < r and j <= 62:
    r -= length
    points[j] = (0.0, r)
    j += 1
if j < n:
    theta = math.acos(r / 2 / length)
    print(f"theta {math.degrees(theta):.4f}")
    for i in range(j, n):
        a = theta + (i - j) * math.pi / 3
        points[i] = (length * math.sin(a), length * math.cos(a))
else:
    print("theta none")
for k in range(n + 1):
    y, z = points[k]
    print(f"p {k} {y:.6f} {z:.6f}")
