#!/usr/bin/env python3
"""Writes the game's animation items (binary ANI) into data/MAIN/GAME/ANIS/.

Each animation is a list of frame records; a record is ten little-endian
16-bit words (flags, image op, advance, position op, parameter, duration,
value, dx, dy, reserved) after a 32-byte header. Usage: make_anis.py [outdir]
"""
import os
import struct
import sys

# Image ops
NONE, NEXT, PREV, SET, FIRST, LAST, FWD_BY, BACK_BY = range(8)
# Advance rules
ADV_NEXT, ADV_AT_PARAM, ADV_AT_FIRST, ADV_AT_LAST, ADV_AT_FIRST1, ADV_AT_LAST1, \
    ADV_STAY, ADV_TO_SECOND, ADV_RESTART, ADV_STOP = range(10)
# Position ops
POS_NONE, POS_OFFSET, POS_MOVE, POS_PLACE = range(4)


def rec(image=NONE, advance=ADV_NEXT, position=POS_NONE, param=0, duration=0,
        value=0, dx=0, dy=0, flags=0, sounds=None):
    return (flags, image, advance, position, param, duration, value, dx, dy, sounds)


def ani_bytes(records, name=b"", flags=0):
    out = struct.pack("<IIIII12x", 32, 0, flags, len(records), len(name)) + name
    for (fl, image, advance, position, param, duration, value, dx, dy, sounds) in records:
        if sounds:
            fl |= 2
        out += struct.pack("<10h", fl, image, advance, position, param, duration, value, dx, dy, 0)
        if sounds:
            out += " ".join(sounds).encode("ascii") + b"\0"
    return out


ANIMATIONS = {
    # Step through the set every 100 / 120 ms, wrapping to the first frame.
    "CYCLE100": [rec(NEXT, ADV_NEXT, duration=100)],
    "CYCLE120": [rec(NEXT, ADV_NEXT, duration=120)],
    # Play the set once, quickly, and stop on its last frame.
    "FORWARD50": [rec(NEXT, ADV_AT_LAST, duration=50), rec(advance=ADV_STOP)],
    "FORWARD100": [rec(NEXT, ADV_AT_LAST, duration=100), rec(advance=ADV_STOP)],
    "BACKWARD100": [rec(LAST, ADV_NEXT, duration=0), rec(PREV, ADV_AT_FIRST, duration=100),
                    rec(advance=ADV_STOP)],
    "BACKFORTH100": [rec(NEXT, ADV_AT_LAST, duration=100), rec(PREV, ADV_AT_FIRST, duration=100),
                     rec(advance=ADV_RESTART)],
    # Score digits spin through their frames twice as fast and come to rest.
    "LETTERSPIN": [rec(NEXT, ADV_AT_LAST, duration=40), rec(FIRST, ADV_NEXT, duration=40),
                   rec(NEXT, ADV_AT_LAST, duration=60), rec(advance=ADV_STOP)],
    # A bonus label bobs down-right and back; the last record is never reached.
    "BONUSFLOAT": [rec(position=POS_MOVE, dx=1, dy=1, duration=100)] * 3
                  + [rec(position=POS_MOVE, dx=-1, dy=-1, duration=100)] * 2
                  + [rec(position=POS_MOVE, dx=-1, dy=-1, duration=100, advance=ADV_RESTART),
                     rec(advance=ADV_STOP)],
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "MAIN", "GAME", "ANIS")
    os.makedirs(outdir, exist_ok=True)
    for name, records in sorted(ANIMATIONS.items()):
        with open(os.path.join(outdir, name + ".ANI"), "wb") as f:
            f.write(ani_bytes(records))


if __name__ == "__main__":
    main()
