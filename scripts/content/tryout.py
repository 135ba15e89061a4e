#!/usr/bin/env python3
"""Plays stages headless with their reference strokes, nudged copies of them and the idle stroke:
    scripts/content/tryout.py [binary] [stage ...]"""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.abspath(os.path.join(HERE, "..", "..", "content"))
IDLE = [[60 + 25 * i, 1270] for i in range(5)]


def play(binary, stage, stroke, shot=None):
    args = [binary, "--headless", "--content-dir", CONTENT, "--scene", "InGame", "--stage", str(stage),
            "--report", "json"]
    if stroke:
        args += ["--stroke", " ".join(f"{x},{y}" for x, y in stroke)]
    if shot:
        args += ["--screenshot", shot]
    out = subprocess.run(args, capture_output=True, text=True).stdout.strip().splitlines()
    return json.loads(out[-1]) if out else {"result": "crash"}


def nudged(stroke):
    yield "as is", stroke
    for dx, dy in [(-20, 0), (20, 0), (0, -20), (0, 20)]:
        yield f"moved {dx:+},{dy:+}", [[x + dx, y + dy] for x, y in stroke]
    cx = sum(p[0] for p in stroke) / len(stroke)
    cy = sum(p[1] for p in stroke) / len(stroke)
    for s in (0.9, 1.1):
        yield f"scaled {s}", [[round(cx + (x - cx) * s), round(cy + (y - cy) * s)] for x, y in stroke]
    yield "slow", [p for p in stroke for _ in (0, 1)]


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "build", "dev", "inkguard")
    stages = [int(a) for a in sys.argv[2:]] or sorted(
        int(f[5:-5]) for f in os.listdir(os.path.join(CONTENT, "Solutions")))
    # --stage takes the place in the shipped list, which is not the stage's number from 101 on.
    order = [s["StageFrameNo"] for s in json.load(open(os.path.join(CONTENT, "stage.json")))["StageList"]]
    for n in stages:
        at = order.index(n) + 1
        stroke = json.load(open(os.path.join(CONTENT, "Solutions", f"Stage{n}.json")))["stroke"]
        for what, s in nudged(stroke):
            r = play(binary, at, s)
            print(f"Stage{n} {what:14} {r['result']:9} {r.get('seconds', 0):5.2f}s {r.get('touched')}")
        r = play(binary, at, IDLE)
        print(f"Stage{n} {'idle':14} {r['result']:9} {r.get('seconds', 0):5.2f}s {r.get('touched')}")


if __name__ == "__main__":
    main()
