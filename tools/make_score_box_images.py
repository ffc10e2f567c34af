#!/usr/bin/python3
"""Draws the score-name box's pictures in the plain box's style.

MESSAGEBOXES/F05_IL.PNG is the name entry (the game fills and draws the name
field at 36..415 x 163..188), WORKING/F01.PNG the working box (the
spinner turns centred 109 px below its top edge, Cancel sits 24 px above its
lower edge) and WORKING_ANIMATION/F01..F05.PNG the spinner's five frames.
The failure box is the no-server box's frame 12 (make_small_box_images.py).
The frames come from make_box_images.box_frame; the lettering is Cantarell
Extra Bold (Debian fonts-cantarell, SIL OFL 1.1), like the box headers.

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_score_box_images.py
The outputs are committed under data/MAIN/GAME/IMAGES/; the build does not
run this script.
"""
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import FONT, SHADOW, box_frame, save  # noqa: E402
from make_gui_images import KEY, SCALE, fit_font, keyed  # noqa: E402

TITLE = (255, 236, 170)
BODY = (226, 234, 248)
INK_SHADOW = (6, 12, 30)


def letter(image, text, box, colour, size):
    """Centred lines inside box (left, top, right, bottom), with a shadow."""
    draw = ImageDraw.Draw(image)
    lines = text.split("\n")
    left, top, right, bottom = box
    line_h = (bottom - top) // len(lines)
    for i, line in enumerate(lines):
        font = fit_font(FONT, line, right - left, min(size, line_h))
        x0, y0, x1, y1 = draw.textbbox((0, 0), line, font=font)
        x = (left + right - (x1 - x0)) // 2 - x0
        y = top + i * line_h + (line_h - (y1 - y0)) // 2 - y0
        draw.text((x + 1, y + 1), line, font=font, fill=INK_SHADOW)
        draw.text((x, y), line, font=font, fill=colour)


def titled_box(width, height, title, well_bottom=60):
    image = box_frame(width, height, [(10, 72, width - SHADOW - 10, height - SHADOW - well_bottom)])
    letter(image, title, (40, 22, width - SHADOW - 40, 58), TITLE, 24)
    return image


def name_entry():
    image = titled_box(450, 260, "NEW HIGH SCORE!")
    letter(image, "Type your name for the high-score table,\nthen press OK.", (30, 86, 415, 150), BODY, 16)
    # The field's rim; the game fills the inside.
    ImageDraw.Draw(image).rounded_rectangle((33, 160, 418, 191), radius=4, outline=(150, 190, 240), width=2)
    return image


def working():
    # Frame 1 serves every box that waits for a server, so it names none.
    return titled_box(400, 220, "PLEASE WAIT", well_bottom=52)


def spinner(frame, count=5, size=48):
    """Eight gold beads round a ring; the bright one moves on each frame."""
    s = SCALE
    big = Image.new("RGB", (size * s, size * s), (12, 26, 58))
    shape = Image.new("L", big.size, 0)
    draw, sd = ImageDraw.Draw(big), ImageDraw.Draw(shape)
    centre, ring, bead = size * s / 2, (size / 2 - 7) * s, 5 * s
    lead = (frame - 1) * 8 / count
    for i in range(8):
        a = 2 * math.pi * i / 8 - math.pi / 2
        x, y = centre + ring * math.cos(a), centre + ring * math.sin(a)
        glow = max(0.0, 1.0 - ((lead - i) % 8) / 4)
        colour = tuple(int(c1 + (c2 - c1) * glow) for c1, c2 in zip((90, 70, 30), (255, 230, 140)))
        box = (x - bead, y - bead, x + bead, y + bead)
        draw.ellipse(box, fill=colour, outline=(120, 74, 16), width=s)
        sd.ellipse(box, fill=255)
    return keyed(big, shape)


def main():
    save(name_entry(), "MESSAGEBOXES", "F05_IL.PNG")
    save(working(), "WORKING", "F01.PNG")
    for frame in range(1, 6):
        save(spinner(frame), "WORKING_ANIMATION", "F%02d.PNG" % frame)


if __name__ == "__main__":
    main()
