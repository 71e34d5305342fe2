#!/usr/bin/env python3
"""Writes a gloomhall-headless script of a long, seeded random walk through the level.

The walk starts the game, escapes the start pocket (turn around, push into the breakable
block and shoot it), then wanders: held turns, walking and running forwards and backwards,
shots, the flashlight, the map and weapon switches, with frame times from near zero to a
fifth of a second. The same seed always gives the same script, so two builds of the game can
be compared on it byte for byte.

usage: random_walk_script.py [--seed N] [--frames N] > walk.txt
"""
import argparse
import random

STEADY_TICKS = 166667  # 60 frames per second
HELD_KEYS = ["LEFT", "RIGHT", "W", "S", "LSHIFT"]
# Chances per frame that an idle key goes down and a held key goes up: short turns and long
# walks forward, so that the walk travels.
PRESS_CHANCE = {"LEFT": 0.04, "RIGHT": 0.04, "W": 0.1, "S": 0.02, "LSHIFT": 0.03}
RELEASE_CHANCE = {"LEFT": 0.25, "RIGHT": 0.25, "W": 0.03, "S": 0.2, "LSHIFT": 0.05}
TAPS = {"SPACE": 0.06, "F": 0.02, "TAB": 0.015, "1": 0.015, "2": 0.015}


def frame_ticks(rng):
    """Mostly ordinary frame times, sometimes tiny, long or exactly zero."""
    kind = rng.random()
    if kind < 0.6:
        return rng.randint(100000, 400000)
    if kind < 0.8:
        return STEADY_TICKS
    if kind < 0.9:
        return rng.randint(1, 20000)
    if kind < 0.98:
        return rng.randint(400000, 2000000)
    return 0


def escape_the_pocket():
    """The fixed opening: the title, ENTER, and the way out of the start pocket."""
    lines = ["0", "166667", "200000", "166667 ^ENTER", "0", "166667", "166667 +LEFT"]
    lines += ["166667"] * 47
    lines += ["166667 -LEFT +W", "166667 ^SPACE"]
    lines += ["166667"] * 20
    lines += ["166667 -W"]
    return lines


def random_walk(rng, frames):
    held = set()
    lines = []
    for _ in range(frames):
        changes = []
        for key in HELD_KEYS:
            if key in held:
                if rng.random() < RELEASE_CHANCE[key]:
                    held.discard(key)
                    changes.append("-" + key)
            elif rng.random() < PRESS_CHANCE[key]:
                held.add(key)
                changes.append("+" + key)
        for key, chance in TAPS.items():
            if rng.random() < chance:
                changes.append("^" + key)
        lines.append(" ".join([str(frame_ticks(rng))] + changes))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--frames", type=int, default=2000)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    lines = [f"# random walk, seed {args.seed}, {args.frames} frames after the escape"]
    lines += escape_the_pocket() + random_walk(rng, args.frames) + ["166667 ^ESC"]
    print("\n".join(lines))


if __name__ == "__main__":
    main()
