#!/usr/bin/python3
"""Draws the load box: its frame (MESSAGEBOXES frame 20) and its two buttons.

The frame is the plain box of make_box_images.py, 480 by 360, so that on the
800 by 600 screen its two big buttons sit at y 298 and 402 (the box's code
places them there); it carries its own header plaque and question, since
the load box draws no header or body text, and a reminder that Esc goes
back. The buttons (LOAD/IMAGES/BUTTONS/TAVELORE and WORDDUEL) are the
game's buttons of make_gui_images.py, larger, with the four usual frames:
normal, pressed, disabled (the mode that has no saved game) and hovered.

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_load_box_images.py
The outputs are committed under data/MAIN/; the build does not run this
script.
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import BOX_W, box_frame, header_plaque, save  # noqa: E402
from make_gui_images import BLUE, GREEN, KEY, button_frame  # noqa: E402
from make_small_box_images import LABEL, TEXT, font, shadowed  # noqa: E402

LOAD_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "MAIN", "LOAD", "IMAGES")
BOX_H = 360
SCREEN_H = 600
HEADER_CENTRE_Y = 40
BUTTON_W, BUTTON_H = 300, 64
# Screen rows of the two buttons, as the box's code places them.
BUTTON_ROWS = (298, 402)
BUTTONS = {"TAVELORE": ("RESUME TAVE LORE", GREEN), "WORDDUEL": ("RESUME WORD DUEL", BLUE)}


def load_frame():
    top = (SCREEN_H - BOX_H) // 2
    # A well behind each button, a little larger than it.
    wells = []
    for row in BUTTON_ROWS:
        y = row - top
        wells.append(((BOX_W - 5 - BUTTON_W) // 2 - 10, y - BUTTON_H // 2 - 8,
                      (BOX_W - 5 + BUTTON_W) // 2 + 10, y + BUTTON_H // 2 + 8))
    box = box_frame(BOX_W, BOX_H, wells)
    plaque = header_plaque("RESUME A GAME")
    mask = Image.new("L", plaque.size, 0)
    mask.putdata([0 if p == KEY else 255 for p in plaque.getdata()])
    box.paste(plaque, ((BOX_W - 5 - plaque.width) // 2, HEADER_CENTRE_Y - plaque.height // 2), mask)
    draw = ImageDraw.Draw(box)
    shadowed(draw, ((BOX_W - 5) // 2, 82), "Which saved game do you want to play on?", font(15), TEXT, "ma")
    shadowed(draw, ((BOX_W - 5) // 2, BOX_H - 5 - 24), "Esc: back to the title", font(13), LABEL, "ma")
    return box


def main():
    save(load_frame(), "MESSAGEBOXES", "F20_IL.PNG")
    for name, (label, body) in BUTTONS.items():
        folder = os.path.join(LOAD_ROOT, "BUTTONS", name)
        os.makedirs(folder, exist_ok=True)
        for frame, look in ((1, "normal"), (2, "pressed"), (3, "disabled"), (4, "hover")):
            button_frame(BUTTON_W, BUTTON_H, label, body, look).save(
                os.path.join(folder, "F%02d.PNG" % frame), optimize=True)


if __name__ == "__main__":
    main()
