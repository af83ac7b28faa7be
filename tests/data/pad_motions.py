#!/usr/bin/env python3
"""Prints gyro and accelerometer readings of a pad in known
motions, in SDL's pad axes (x right, y up, z towards the player), made with
SciPy's rotations so that the test's expectations rest on an independent
computation of the sensor frames.

Each motion is a block:
  motion NAME
  r ax ay az gx gy gz      one reading, 60 a second
The first 30 readings hold the pad still in its pose; the last 10 turn it
right about the room's vertical at 0.5 rad/s.
"""
import numpy as np
from scipy.spatial.transform import Rotation as R

G = 9.80665
DT = 1.0 / 60
UP = np.array([0.0, 1.0, 0.0])  # the room's vertical, as the pad's y when it lies flat

# Poses: the rotation from the pad's frame into the room's.
POSES = {
    "flat": R.identity(),
    # Rolled onto its side: the pad's left edge (-x) points up.
    "rolled": R.from_euler("z", -90, degrees=True),
    # Tilted 45 degrees: its front raised, the pad's up half towards the player.
    "tilted": R.from_euler("x", -45, degrees=True),
}


def readings(pose):
    rows = []
    orientation = pose
    for k in range(40):
        turning = k >= 30
        # Turning right is a negative turn about the room's vertical.
        step = R.from_rotvec(UP * (-0.5 * DT if turning else 0.0))
        nxt = step * orientation
        # The body rate: the rotation from this pose to the next in the pad's frame.
        gyro = (orientation.inv() * nxt).as_rotvec() / DT
        accel = orientation.inv().apply(UP * G)  # the reading opposes gravity
        rows.append((accel, gyro))
        orientation = nxt
    return rows


for name, pose in POSES.items():
    print(f"motion {name}")
    for accel, gyro in readings(pose):
        print("r " + " ".join(f"{v:.7f}" for v in (*accel, *gyro)))
