#!/usr/bin/python3
"""Draws the title screen, the mode-select screen and the start-level box:
their backgrounds, buttons, the dancing game name and the sparkle that
flashes over the title's letter tiles.

The look is the one of the buttons, boxes, play screen and logos
(make_gui_images.py, make_box_images.py, make_play_images.py,
make_logo_images.py): the navy ground with faint jigsaw pieces, gold
bevelled rims, the gold TAVE LORE plaque beside the game's jigsaw mark,
Cantarell Extra Bold headings and DejaVu Sans Condensed Bold labels.

Screen places the game uses (centres):
    title: the dancing name (397, 80); five letter tiles at x 160, 280, 400,
    520, 640 on y 222; the version label in (11, 366)-(795, 382); buttons on
    y 458 (x 80, 230, 400, 570, 720) and y 562 (x 305, 400, 495);
    mode select: the dancing name (400, 42); mode buttons (220, 415) and
    (580, 415), whose clicks reach 190 px up over the pictures; back (402, 541);
    start-level box: ten buttons at (L+75+75i, T+170) and (L+75+75i, T+245).

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_title_images.py
The outputs are committed under data/MAIN/TITLE, SELECT and LEVEL; the build
does not run this script.
"""
import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import FONT as HEADING  # noqa: E402
from make_gui_images import BLUE, GOLD, GREEN, RED, SCALE, button_frame, keyed, label_font_size, mix  # noqa: E402
from make_gui_images import FONT as LABEL  # noqa: E402
from make_logo_images import game_mark, ground  # noqa: E402
from make_play_images import (CREAM, DATA, GOLD_RIM, INK, NAVY, big_canvas, draw_piece_icon, font,  # noqa: E402
                              gold_panel, paste_keyed, plaque, save, well)
from make_play_images import text as centred_text  # noqa: E402

LOOKS = ((1, "normal"), (2, "pressed"), (3, "disabled"), (4, "hover"))
NAME = "TAVE LORE"
DANCE_FRAMES = 8
TILE_LETTERS = "WORDS"
TILE_X = (160, 280, 400, 520, 640)
TILE_Y = 222
TILE_SIZE = 84
PALE = (200, 220, 255)
DEEP = (4, 8, 20)

TITLE_BUTTONS = {
    "RESUMEGAME": (140, 46, "RESUME", GREEN),
    "OPTIONS": (140, 46, "OPTIONS", BLUE),
    "NEWGAME": (150, 50, "NEW GAME", GOLD),
    "HIGHSCORES": (140, 46, "HIGH SCORES", BLUE),
    "EXIT": (140, 46, "EXIT", RED),
    "ADDPHOTOS": (176, 40, "ADD PICTURES", BLUE),
    "CREATEEDITPHOTOS": (176, 40, "MY PICTURE PACKS", BLUE),
    "ENTERCLAIMTICKET": (176, 40, "CLAIM TICKET", BLUE),
    "TITLEMOREGAMES": (150, 34, "MORE GAMES", BLUE),
    "ZUBRANE": (140, 34, "QUILLOWBY", GOLD),
}
# The buttons side by side on the title: each row's labels share one size,
# the largest that fits every button of the row.
TITLE_ROWS = (("RESUMEGAME", "OPTIONS", "NEWGAME", "HIGHSCORES", "EXIT"),
              ("ADDPHOTOS", "CREATEEDITPHOTOS", "ENTERCLAIMTICKET"))
SELECT_BUTTONS = {
    # The set named for the duel is the main picture game's button.
    "WORDDUEL": (220, 46, "PICTURE GAME", GOLD),
    "LETTERRACING": (220, 46, "LETTER RACING", GREEN),
    "MAINMENU": (160, 40, "MAIN MENU", BLUE),
}
LEVELS = (1, 10, 20, 30, 40, 50, 60, 70, 80, 90)
LEVEL_BOX = (450, 320)


def save_set(folder, frame, image):
    save(image, os.path.join(folder, "F%02d.PNG" % frame))


def button_set(folder, name, spec, label_size=None):
    width, height, label, body = spec
    for frame, look in LOOKS:
        save_set(os.path.join(folder, name), frame, button_frame(width, height, label, body, look, label_size))


def row_label_size(names):
    return min(label_font_size(*TITLE_BUTTONS[name][:3]) for name in names)


# ---------------------------------------------------------------- dancing name

def dancing_name(frame, height, tracking):
    """The gold name plaque whose letters bob in a wave: each letter rises
    and tilts a little later than the one before it."""
    s = SCALE
    size = int(height * 0.62)
    f = font(HEADING, size * s)
    widths = [f.getlength(c) + tracking * s for c in NAME]
    total = sum(widths)
    w = int(total / s) + 2 * height
    h = int(height * 1.6)
    big = big_canvas(w, h)
    shape = Image.new("L", big.size, 0)
    # The plaque behind the letters stays still.
    back = plaque(w - 10, height, "")
    big.paste(back.resize((back.width * s, back.height * s), Image.NEAREST), (5 * s, (h - height) // 2 * s))
    plate = ImageChops.difference(back, Image.new("RGB", back.size, (255, 0, 255))).convert("L").point(
        lambda v: 255 if v else 0)
    shape.paste(plate.resize((back.width * s, back.height * s), Image.NEAREST), (5 * s, (h - height) // 2 * s))
    x = (w * s - total) / 2
    phase = 2 * math.pi * frame / DANCE_FRAMES
    for i, c in enumerate(NAME):
        cw = widths[i]
        if c != " ":
            lift = math.sin(phase - i * 0.7) * height * 0.16
            tilt = math.sin(phase - i * 0.7 + 1.2) * 7
            glyph = Image.new("L", (int(cw + 8 * s), int(size * 1.6 * s)), 0)
            ImageDraw.Draw(glyph).text((glyph.width / 2, glyph.height / 2), c, font=f, fill=255, anchor="mm")
            glyph = glyph.rotate(tilt, resample=Image.BICUBIC)
            gx = int(x + cw / 2 - glyph.width / 2)
            gy = int(h * s / 2 - glyph.height / 2 - lift * s)
            # Light edge below, dark outline, then the ink: the plaque's lettering.
            edge = Image.new("L", big.size, 0)
            edge.paste(glyph, (gx, gy + 2 * s))
            big.paste((255, 240, 196), (0, 0), edge)
            ink = Image.new("L", big.size, 0)
            ink.paste(glyph, (gx, gy))
            big.paste((70, 36, 6), (0, 0), ink.filter(ImageFilter.MaxFilter(5)))
            big.paste(mix(INK, (60, 110, 200), 0.5 + 0.5 * math.sin(phase - i * 0.7)), (0, 0), ink)
            shape.paste(255, (0, 0), ink.filter(ImageFilter.MaxFilter(9)))
        x += cw
    return keyed(big, shape)


# ---------------------------------------------------------------- title

def letter_tile(letter, size):
    """A cream letter tile in a gold rim, like the play screen's tiles but
    larger."""
    s = SCALE
    big = big_canvas(size, size)
    shape = Image.new("L", big.size, 0)
    ImageDraw.Draw(shape).rounded_rectangle((0, 0, size * s - 1, size * s - 1), 12 * s, fill=255)
    gold_panel(big, None, (0, 0, size, size), 12, face=CREAM, rim=5)
    f = font(HEADING, int(size * 0.62) * s)
    d = ImageDraw.Draw(big)
    c = size * s / 2
    d.text((c, c + 3 * s), letter, font=f, fill=(255, 248, 226), anchor="mm")
    d.text((c, c), letter, font=f, fill=INK, anchor="mm")
    return keyed(big, shape)


def sparkle():
    """TITLE_TILE: a white glow the size of a letter tile with a four-point
    star; shown half see-through over a tile, it lights it up."""
    size = TILE_SIZE + 12
    s = SCALE
    big = Image.new("RGB", (size * s, size * s), (255, 255, 255))
    shape = Image.new("L", big.size, 0)
    ImageDraw.Draw(shape).rounded_rectangle((6 * s, 6 * s, (size - 6) * s, (size - 6) * s), 14 * s, fill=255)
    c = size * s / 2
    star = Image.new("L", big.size, 0)
    d = ImageDraw.Draw(star)
    for a in (0, math.pi / 2):
        for sign in (1, -1):
            tip = (c + sign * math.cos(a) * c, c + sign * math.sin(a) * c)
            side1 = (c + math.cos(a + math.pi / 2) * 8 * s, c + math.sin(a + math.pi / 2) * 8 * s)
            side2 = (c - math.cos(a + math.pi / 2) * 8 * s, c - math.sin(a + math.pi / 2) * 8 * s)
            d.polygon([tip, side1, side2], fill=255)
    shape.paste(255, (0, 0), star)
    tint = Image.new("RGB", big.size, (255, 236, 150))
    big.paste(tint, (0, 0), Image.eval(star, lambda v: 255 - v))
    return keyed(big, shape)


def title_screen():
    img = ground(glow_centre=(400, 160), glow=90)
    s = SCALE
    big = img.resize((800 * s, 600 * s), Image.BICUBIC)
    # A still name under the dancing one, seen while the music rests.
    name = dancing_name(0, 84, 6)
    mark = game_mark(120)
    # The tile row sits on a navy ribbon with a gold edge.
    gold_panel(big, None, (60, TILE_Y - 62, 740, TILE_Y + 62), 20, face=NAVY, rim=5)
    # The button rows sit in sunken wells.
    well(big, (6, 426, 794, 490), radius=14)
    well(big, (196, 536, 604, 588), radius=12)
    img = big.resize((800, 600), Image.LANCZOS)
    paste_keyed(img, mark, (397 - name.width // 2 - mark.width + 18, 80 - mark.height // 2 - 6))
    paste_keyed(img, name, (397 - name.width // 2, 80 - name.height // 2))
    for x, letter in zip(TILE_X, TILE_LETTERS):
        tile = letter_tile(letter, TILE_SIZE)
        paste_keyed(img, tile, (x - tile.width // 2, TILE_Y - tile.height // 2))
    centred_text(img, (400, 315), "Find the words, free the picture", LABEL, 24, fill=PALE, shadow=DEEP, scale=1)
    centred_text(img, (400, 345), "a word-and-jigsaw game", LABEL, 16, fill=(150, 176, 220), shadow=DEEP, scale=1)
    centred_text(img, (400, 524), "PICTURE PACKS", HEADING, 13, fill=GOLD_RIM[0], shadow=DEEP, scale=1)
    return img


# ---------------------------------------------------------------- mode select

def mode_picture(kind, size):
    """The picture above a mode button: the main game's half-built jigsaw
    picture with letter tiles, or racing letters with speed streaks."""
    w, h = size
    tiles = []  # (letter, size, left, top), laid on after the reduction
    s = SCALE
    big = big_canvas(w, h)
    gold_panel(big, None, (0, 0, w, h), 16, face=NAVY, rim=6)
    d = ImageDraw.Draw(big)
    if kind == "main":
        # A little landscape in the jigsaw grid, some pieces still missing.
        x0, y0, x1, y1 = 30, 22, w - 30, h - 72
        sky = Image.new("RGB", ((x1 - x0) * s, (y1 - y0) * s))
        sd = ImageDraw.Draw(sky)
        for y in range(sky.height):
            sd.line([(0, y), (sky.width, y)], fill=mix((120, 180, 240), (250, 210, 150), y / sky.height))
        sd.ellipse((sky.width * 0.65, sky.height * 0.15, sky.width * 0.85, sky.height * 0.45), fill=(255, 236, 150))
        sd.polygon([(0, sky.height), (sky.width * 0.35, sky.height * 0.35), (sky.width * 0.7, sky.height)],
                   fill=(70, 120, 90))
        sd.polygon([(sky.width * 0.4, sky.height), (sky.width * 0.75, sky.height * 0.5), (sky.width, sky.height * 0.8),
                    (sky.width, sky.height)], fill=(46, 92, 70))
        big.paste(sky, (x0 * s, y0 * s))
        cols, rows = 5, 3
        cw, ch = (x1 - x0) / cols, (y1 - y0) / rows
        for i in range(1, cols):
            d.line([((x0 + i * cw) * s, y0 * s), ((x0 + i * cw) * s, y1 * s)], fill=(20, 34, 70), width=s)
        for j in range(1, rows):
            d.line([(x0 * s, (y0 + j * ch) * s), (x1 * s, (y0 + j * ch) * s)], fill=(20, 34, 70), width=s)
        for (i, j) in ((3, 0), (4, 1), (1, 2), (2, 1)):
            d.rectangle(((x0 + i * cw) * s + s, (y0 + j * ch) * s + s, (x0 + (i + 1) * cw) * s - s,
                         (y0 + (j + 1) * ch) * s - s), fill=(12, 26, 58))
        for k, letter in enumerate("PLAY"):
            tiles.append((letter, 40, int(w / 2 - 92 + k * 48), h - 58))
    else:
        # Four racers' letters streaking right, a chequered flag at the end.
        for lane in range(3):
            y = 44 + lane * 44
            for k in range(6):
                d.line([((20 + k * 6) * s, (y + k % 3 * 6 - 6) * s), ((60 + k * 8) * s, (y + k % 3 * 6 - 6) * s)],
                       fill=mix((90, 140, 220), (14, 30, 70), k / 6), width=2 * s)
            for k, letter in enumerate(("RACE", "FAST", "WORD")[lane]):
                tiles.append((letter, 34, 72 + lane * 12 + k * 38, y - 17))
        fx, fy = w - 52, 24
        for i in range(4):
            for j in range(3):
                colour = (250, 250, 250) if (i + j) % 2 == 0 else (20, 20, 30)
                d.rectangle(((fx + i * 9) * s, (fy + j * 9) * s, (fx + i * 9 + 9) * s, (fy + j * 9 + 9) * s),
                            fill=colour)
        d.line([(fx * s, fy * s), (fx * s, (fy + 110) * s)], fill=GOLD_RIM[0], width=2 * s)
        centred_text(big, (w / 2, h - 36), "4 PLAYERS  \u2022  5 ROUNDS", HEADING, 15, fill=PALE, shadow=DEEP)
    img = big.resize((w, h), Image.LANCZOS)
    for letter, tile_size, left, top in tiles:
        paste_keyed(img, letter_tile(letter, tile_size), (left, top))
    return img


def select_screen():
    img = ground(glow_centre=(400, 260), glow=70)
    # Each picture fills the area its button's click reaches.
    for centre, kind, caption in (((220, 300), "main", "Free the hidden picture, one word at a time"),
                                  ((580, 300), "racing", "Uncover each picture before three racers")):
        pic = mode_picture(kind, (300, 210))
        img.paste(pic, (centre[0] - pic.width // 2, centre[1] - pic.height // 2 - 20))
        centred_text(img, (centre[0], 452), caption, LABEL, 13, fill=PALE, shadow=DEEP, scale=1)
    centred_text(img, (400, 110), "CHOOSE YOUR GAME", HEADING, 30, fill=GOLD_RIM[0], shadow=DEEP, scale=1)
    return img


# ---------------------------------------------------------------- start level

def level_box():
    w, h = LEVEL_BOX
    s = SCALE
    big = big_canvas(w, h)
    shape = Image.new("L", big.size, 0)
    gold_panel(big, shape, (0, 0, w, h), 22, face=NAVY, rim=8)
    head = plaque(300, 56, "START LEVEL")
    img = keyed(big, shape)
    paste_keyed(img, head, ((w - head.width) // 2, 26))
    centred_text(img, (w // 2, 112), "Where would you like to begin?", LABEL, 17, fill=PALE, shadow=DEEP, scale=1)
    centred_text(img, (w // 2, h - 32), "Levels 1, 10 and 20 are always open  \u2022  Esc to go back", LABEL, 12,
                 fill=(150, 176, 220), shadow=DEEP, scale=1)
    return img


def main():
    title = os.path.join(DATA, "TITLE")
    save(title_screen(), os.path.join(title, "SCREENS", "TITLE.JPG"))
    for frame in range(1, DANCE_FRAMES + 1):
        save_set(os.path.join(title, "IMAGES", "TAVDANCE"), frame, dancing_name(frame - 1, 84, 6))
    save_set(os.path.join(title, "IMAGES", "TILE"), 1, sparkle())
    row_sizes = {name: row_label_size(row) for row in TITLE_ROWS for name in row}
    for name, spec in TITLE_BUTTONS.items():
        button_set(os.path.join(title, "IMAGES", "BUTTONS"), name, spec, row_sizes.get(name))

    select = os.path.join(DATA, "SELECT")
    save(select_screen(), os.path.join(select, "SCREENS", "SELECT.JPG"))
    for frame in range(1, DANCE_FRAMES + 1):
        save_set(os.path.join(select, "IMAGES", "TAVDANCE"), frame, dancing_name(frame - 1, 56, 4))
    for name, spec in SELECT_BUTTONS.items():
        button_set(os.path.join(select, "IMAGES", "BUTTONS"), name, spec)

    level = os.path.join(DATA, "LEVEL")
    save_set(os.path.join(level, "IMAGES", "DIALOG"), 1, level_box())
    for n in LEVELS:
        button_set(os.path.join(level, "IMAGES", "BUTTONS"), "LEVEL%02d" % n, (64, 52, str(n), GOLD))


if __name__ == "__main__":
    main()
