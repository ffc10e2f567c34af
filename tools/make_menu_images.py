#!/usr/bin/python3
"""Draws the in-game menu box and the options box, and the header of the
question that clears the home high scores.

MESSAGEBOXES/F03_IL.PNG is the menu: the box panel of make_box_images.py
with "GAME MENU" in its ribbon and a sunken well behind the column of six
buttons (centred from 119 px below the top, 43 px apart; in a race five,
from 125 px, 50 px apart). MESSAGEBOXES/F04_IL.PNG is the options box:
"OPTIONS" in the ribbon, the labels of the seven check boxes (centred at
x = 63 from 98 px down), the sound group with the two slider tracks
(x = 61 to 313 at 375 and 443 px) and room for the clear-scores button at
314 px and for OK and Cancel 36 px above the bottom. The labels are part of
the picture, the controls are drawn over it. Both are keyed with exact
magenta outside the panel, as every box is. SLIDERKNOB/F02.PNG is the slider
track: the groove with its ticks on the well's own colour, opaque, so that
drawing it at the track's middle wipes the knob's last place before the
knob is drawn again.
Lettering: Cantarell Extra Bold (titles) and DejaVu Sans Condensed Bold
(labels), as the other boxes and buttons.

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_menu_images.py
The outputs are committed under data/MAIN/GAME/IMAGES/; the build does not
run this script.
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import FONT as TITLE_FONT, SHADOW, WELL, box_frame, header_plaque, save  # noqa: E402
from make_gui_images import FONT as LABEL_FONT, KEY, SCALE, fit_font  # noqa: E402

MENU_W, MENU_H = 320, 400
OPTIONS_W, OPTIONS_H = 380, 540

# (centre y, label) of the check boxes; their hit areas reach over these.
CHECK_LABELS = [
    (98, "FULL SCREEN"),
    (123, "SHOW GAME-PLAY TIPS"),
    (158, "ALWAYS DOWNLOAD NEW PICTURES"),
    (183, "NEVER DOWNLOAD NEW PICTURES"),
    (218, "INTERNET ALWAYS CONNECTED"),
    (243, "DISABLE HIGH SCORES"),
    (278, "SHOW ACTIVE PICTURE PACKS"),
]
CHECK_X, LABEL_X = 63, 84
TRACK_LEFT, TRACK_RIGHT = 61, 313
SLIDERS = [(375, "SOUND EFFECTS"), (443, "MUSIC")]
LABEL_COLOUR = (236, 226, 190)
TITLE_COLOUR = (255, 232, 150)



class Overlay:
    """Draws over a keyed panel at SCALE and reduces it again; whatever lay
    outside the panel stays magenta."""

    def __init__(self, panel):
        self.panel = panel
        self.big = panel.resize((panel.width * SCALE, panel.height * SCALE), Image.NEAREST)
        self.draw = ImageDraw.Draw(self.big)

    def text(self, x, y, label, font_path, height, colour, centred=False, max_width=1000):
        s = SCALE
        font = fit_font(font_path, label, max_width * s, height * s)
        box = self.draw.textbbox((0, 0), label, font=font)
        left = x * s - ((box[0] + box[2]) / 2 if centred else box[0])
        top = y * s - (box[1] + box[3]) / 2
        self.draw.text((left + s, top + s), label, font=font, fill=(6, 12, 28))
        self.draw.text((left, top), label, font=font, fill=colour)

    def result(self):
        small = self.big.resize(self.panel.size, Image.LANCZOS)
        out = self.panel.copy()
        src, dst, orig = small.load(), out.load(), self.panel.load()
        for y in range(out.height):
            for x in range(out.width):
                if orig[x, y] != KEY:
                    dst[x, y] = src[x, y]
        return out


def title(overlay, width, label):
    overlay.text((width - SHADOW) / 2, 40, label, TITLE_FONT, 26, TITLE_COLOUR, centred=True)


def menu_frame():
    inner = MENU_W - SHADOW
    overlay = Overlay(box_frame(MENU_W, MENU_H, wells=[(20, 84, inner - 20, MENU_H - SHADOW - 24)]))
    title(overlay, MENU_W, "GAME MENU")
    return overlay.result()


def options_frame():
    inner = OPTIONS_W - SHADOW
    wells = [(20, 80, inner - 20, 294), (20, 334, inner - 20, OPTIONS_H - SHADOW - 66)]
    overlay = Overlay(box_frame(OPTIONS_W, OPTIONS_H, wells=wells))
    title(overlay, OPTIONS_W, "OPTIONS")
    for y, label in CHECK_LABELS:
        overlay.text(LABEL_X, y, label, LABEL_FONT, 13, LABEL_COLOUR, max_width=inner - LABEL_X - 28)
    for y, label in SLIDERS:
        overlay.text(TRACK_LEFT - 4, y - 24, label, LABEL_FONT, 13, LABEL_COLOUR)
    return overlay.result()


def slider_track():
    """The groove from TRACK_LEFT to TRACK_RIGHT, wide and tall enough to
    cover the knob (16 by 26) anywhere on it."""
    s = SCALE
    length = TRACK_RIGHT - TRACK_LEFT
    width, height = length + 16 + 8, 30
    left, right, y = (width - length) / 2, (width + length) / 2, height / 2
    big = Image.new("RGB", (width * s, height * s), WELL)
    draw = ImageDraw.Draw(big)
    draw.rounded_rectangle(((left - 4) * s, (y - 4) * s, (right + 4) * s, (y + 4) * s), radius=4 * s,
                           fill=(6, 14, 34), outline=(86, 128, 190), width=s)
    draw.line([((left - 1) * s, (y - 2) * s), ((right + 1) * s, (y - 2) * s)], fill=(2, 6, 18), width=s)
    for i in range(11):  # a tick every tenth of the range
        x = left + length * i / 10
        tall = 6 if i in (0, 5, 10) else 4
        draw.line([(x * s, (y + 7) * s), (x * s, (y + 7 + tall) * s)], fill=(150, 180, 220), width=s)
    return big.resize((width, height), Image.LANCZOS)


def main():
    save(menu_frame(), "MESSAGEBOXES", "F03_IL.PNG")
    save(options_frame(), "MESSAGEBOXES", "F04_IL.PNG")
    save(header_plaque("CLEAR SCORES?"), "MESSAGEBOXHEADERS", "HIGHSCORES", "F01.PNG")
    save(slider_track(), "SLIDERKNOB", "F02.PNG")


if __name__ == "__main__":
    main()
