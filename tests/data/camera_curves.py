#!/usr/bin/env python3
"""Reference values of camera path channels: reads lines of
`t k0.time k0.value k0.in k0.out k1.time ...` and prints, for each line, the
cubic Hermite spline through the keys at t, by SciPy. A segment's slope at
its start is the start key's slope out, at its end the end key's slope in;
SciPy takes one slope a key, so each line is evaluated on the segment alone."""
import bisect
import sys

from scipy.interpolate import CubicHermiteSpline

for line in open(sys.argv[1]):
    v = [float(x) for x in line.split()]
    t, keys = v[0], [v[i:i + 4] for i in range(1, len(v), 4)]
    k = bisect.bisect_left([key[0] for key in keys], t)
    a, b = keys[k - 1], keys[k]
    s = CubicHermiteSpline([a[0], b[0]], [a[1], b[1]], [a[3], b[2]])
    print(repr(float(s(t))))
