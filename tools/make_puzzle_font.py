#!/usr/bin/env python3
"""Makes the "puzzle" face (data/MAIN/FONTS/PUZZLE.TTF) whose 'P' is the
reference jigsaw piece: a square body of 68.4 % of the em, centred, with one
round tab on each side that reaches the em's edge. The jigsaw masks are cut
from this glyph, so its ink box must be exactly one em by one em.

Needs FontForge's Python module (Debian: python3-fontforge). The generated
font is committed, so the build does not need FontForge.
Usage: make_puzzle_font.py [output.ttf]
"""
import math
import os
import sys

import fontforge

EM = 1000
ASCENT, DESCENT = 800, 200
BODY = 684                        # side of the square body
MARGIN = (EM - BODY) // 2         # 158: room for a tab on every side
HEAD_RADIUS = 75                  # round head of a tab
HEAD_CENTRE = MARGIN - HEAD_RADIUS  # head centre above the body's edge
NECK = 50                         # half the width of a tab's neck
FILLET = 20                       # rounding where the neck meets the edge
ARC_STEPS = 40


def arc(cx, cy, r, start, end, steps):
    return [(cx + r * math.cos(start + (end - start) * i / steps),
             cy + r * math.sin(start + (end - start) * i / steps)) for i in range(steps + 1)]


def top_side(left, right, edge):
    """Points of the top edge from the left corner up to (not including) the
    right corner, clockwise in y-up coordinates: a narrow neck that flares
    into a round head in the middle."""
    cx = (left + right) / 2
    hy = edge + HEAD_CENTRE
    neck_top = hy - math.sqrt(HEAD_RADIUS ** 2 - NECK ** 2)
    lean = math.atan2(neck_top - hy, -NECK)   # where the head meets the neck, left
    points = [(left, edge)]
    points += arc(cx - NECK - FILLET, edge + FILLET, FILLET, -math.pi / 2, 0, 8)
    points += arc(cx, hy, HEAD_RADIUS, lean + 2 * math.pi, -math.pi - lean, ARC_STEPS)
    points += arc(cx + NECK + FILLET, edge + FILLET, FILLET, math.pi, 3 * math.pi / 2, 8)
    return points


def piece_outline():
    left, right = MARGIN, MARGIN + BODY
    bottom, top = -DESCENT + MARGIN, -DESCENT + MARGIN + BODY
    cx, cy = (left + right) / 2, (bottom + top) / 2
    side = top_side(left, right, top)
    outline = []
    for quarter in range(4):  # top, right, bottom, left: each a clockwise quarter turn
        a = -quarter * math.pi / 2
        ca, sa = math.cos(a), math.sin(a)
        for (x, y) in side:
            dx, dy = x - cx, y - cy
            outline.append((round(cx + dx * ca - dy * sa), round(cy + dx * sa + dy * ca)))
    return outline


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "MAIN", "FONTS", "PUZZLE.TTF")
    font = fontforge.font()
    font.encoding = "UnicodeBmp"
    font.em = EM
    font.ascent, font.descent = ASCENT, DESCENT
    font.familyname = font.fontname = "puzzle"
    font.fullname = "puzzle"
    font.copyright = "Made for Tave Lore by tools/make_puzzle_font.py; public domain."

    space = font.createChar(32, "space")
    space.width = EM // 2

    glyph = font.createChar(ord("P"), "P")
    pen = glyph.glyphPen()
    points = piece_outline()
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()
    pen = None
    glyph.width = EM
    glyph.correctDirection()
    xmin, ymin, xmax, ymax = glyph.boundingBox()
    assert (xmin, ymin, xmax, ymax) == (0, -DESCENT, EM, ASCENT), glyph.boundingBox()
    font.generate(out)


if __name__ == "__main__":
    main()
