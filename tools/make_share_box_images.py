#!/usr/bin/python3
"""Draws the pictures of the pack-sharing boxes in the plain box's style.

MESSAGEBOXES/F29_IL.PNG is the share form: 760 by 450 with the labels of its
six fields (the game draws each field's background, SHARE/EDIT, centred on
the field's place and the typed text over it; the places, relative to the
frame, are (194, 197), (556, 197), (194, 288), (556, 288), (194, 358) and
(556, 358)) and a slot 94..106 px below its top edge where the game writes
the pack's name. F32_IL.PNG is the same question without fields, for builds
that skip the e-mail dialog. F31_IL.PNG is the shared-pack box: 660 by 420,
centred on (400, 300), with a well for the download link (40 to 20 px above
the centre) and one for the claim ticket (60 to 90 px below it); its buttons
sit 173 px below the centre. SHARE/EDIT/F01.PNG and F02.PNG are a field's
background, plain and focused. NUMBERS/PICTURESDOWNLOADED/F00..F09.PNG are
the digits the pack download writes into the working box, 8 px wide, on
the dark of the boxes' wells so that two side by side read as a counter.
The frames come from make_box_images.box_frame; the lettering is Cantarell
Extra Bold (Debian fonts-cantarell, SIL OFL 1.1) and DejaVu Sans Condensed
Bold (Debian fonts-dejavu-core), as in the other boxes.

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_share_box_images.py
The outputs are committed under data/MAIN/GAME/IMAGES/; the build does not
run this script.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import SHADOW, WELL, box_frame, save  # noqa: E402
from make_gui_images import SCALE, keyed  # noqa: E402
from make_score_box_images import BODY, letter  # noqa: E402

LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
LABEL = (250, 216, 120)
TITLE = (255, 236, 170)
INK_SHADOW = (6, 12, 30)

FORM_W, FORM_H = 760, 450
FIELDS = [((194, 197), "Your name"), ((556, 197), "Your e-mail address"),
          ((194, 288), "Friend 1 (e-mail address)"), ((556, 288), "Friend 2 (e-mail address)"),
          ((194, 358), "Friend 3 (e-mail address)"), ((556, 358), "Friend 4 (e-mail address)")]
EDIT_W, EDIT_H = 313, 20
SUCCESS_W, SUCCESS_H = 660, 420


def label(image, xy, text, size=13, colour=LABEL, anchor="la"):
    draw = ImageDraw.Draw(image)
    face = ImageFont.truetype(LABEL_FONT, size)
    x, y = xy
    draw.text((x + 1, y + 1), text, font=face, fill=INK_SHADOW, anchor=anchor)
    draw.text((x, y), text, font=face, fill=colour, anchor=anchor)


def share_form():
    wells = [(22, 84, FORM_W - SHADOW - 22, 116), (22, 128, FORM_W - SHADOW - 22, 222),
             (22, 232, FORM_W - SHADOW - 22, 384)]
    image = box_frame(FORM_W, FORM_H, wells)
    letter(image, "SHARE A PICTURE PACK", (40, 22, FORM_W - SHADOW - 40, 58), TITLE, 24)
    label(image, (38, 68), "The pack you share:", 12)
    label(image, (38, 134), "From you", 14, TITLE)
    label(image, (38, 237), "To your friends: we e-mail them the claim ticket (all optional)", 14, TITLE)
    for (x, y), text in FIELDS:
        label(image, (x - 156, y - 28), text)
    return image


def share_plain():
    image = box_frame(480, 240)
    letter(image, "SHARE A PICTURE PACK", (40, 22, 435, 58), TITLE, 24)
    letter(image, "Send this pack to the pack server?\nYou will get a claim ticket\nto give to your friends.",
           (30, 82, 445, 170), BODY, 16)
    return image


def shared_box():
    cx, cy = SUCCESS_W // 2, SUCCESS_H // 2
    wells = [(20, cy - 48, SUCCESS_W - SHADOW - 20, cy - 12), (20, cy + 52, SUCCESS_W - SHADOW - 20, cy + 98)]
    image = box_frame(SUCCESS_W, SUCCESS_H, wells)
    letter(image, "YOUR PACK IS SHARED", (40, 22, SUCCESS_W - SHADOW - 40, 58), TITLE, 24)
    letter(image, "Your friends can fetch it from this page:", (30, cy - 82, SUCCESS_W - 30, cy - 52), BODY, 16)
    letter(image, "or type this claim ticket into Tave Lore:", (30, cy + 14, SUCCESS_W - 30, cy + 44), BODY, 16)
    return image


def edit_field(focused):
    s = SCALE
    big = Image.new("RGB", (EDIT_W * s, EDIT_H * s), (0, 0, 0))
    shape = Image.new("L", big.size, 0)
    box = (0, 0, EDIT_W * s - 1, EDIT_H * s - 1)
    ImageDraw.Draw(shape).rounded_rectangle(box, radius=4 * s, fill=255)
    draw = ImageDraw.Draw(big)
    draw.rounded_rectangle(box, radius=4 * s, fill=(4, 10, 24) if not focused else (10, 20, 44),
                           outline=(250, 200, 90) if focused else (110, 150, 210), width=2 * s if focused else s)
    return keyed(big, shape)


def digit(n):
    s = SCALE
    big = Image.new("RGB", (8 * s, 14 * s), WELL)
    face = ImageFont.truetype(LABEL_FONT, 13 * s)
    draw = ImageDraw.Draw(big)
    draw.text((4 * s + s, 7 * s + s), str(n), font=face, fill=INK_SHADOW, anchor="mm")
    draw.text((4 * s, 7 * s), str(n), font=face, fill=(255, 255, 255), anchor="mm")
    return big.resize((8, 14), Image.LANCZOS)


def main():
    save(share_form(), "MESSAGEBOXES", "F29_IL.PNG")
    save(shared_box(), "MESSAGEBOXES", "F31_IL.PNG")
    save(share_plain(), "MESSAGEBOXES", "F32_IL.PNG")
    for frame, focused in ((1, False), (2, True)):
        save(edit_field(focused), "SHARE", "EDIT", "F%02d.PNG" % frame)
    for n in range(10):
        save(digit(n), "NUMBERS", "PICTURESDOWNLOADED", "F%02d.PNG" % n)


if __name__ == "__main__":
    main()
