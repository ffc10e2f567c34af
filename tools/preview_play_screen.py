#!/usr/bin/python3
"""Composes mock-ups of the play screen from the committed pictures, at the
places the game draws them, to judge the art by eye: the main mode, the
word duel, letter racing, and the level-end and game-over panels.

Run with Debian's python3:  /usr/bin/python3 tools/preview_play_screen.py DIR
It writes DIR/art-preview-main.png, -duel.png, -racing.png and -panels.png.
"""
import glob
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import FONT as HEADING  # noqa: E402
from make_gui_images import FONT as LABEL, KEY  # noqa: E402
from make_play_images import DATA, IMAGES, RACER_X, RACER_Y, RACING_TRAY  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def frame(folder, number):
    for ext in ("PNG", "JPG"):
        for name in ("F%02d.%s" % (number, ext), "F%02d_IL.%s" % (number, ext)):
            path = os.path.join(IMAGES, folder, name)
            if os.path.exists(path):
                return Image.open(path).convert("RGB")
    raise FileNotFoundError("%s frame %d" % (folder, number))


def place(screen, image, centre, translucency=0, keyed=True):
    """Draws an image centred on a point, as a sprite or display object."""
    x, y = int(centre[0]) - image.width // 2, int(centre[1]) - image.height // 2
    mask = Image.new("L", image.size, 255 - translucency)
    if keyed:
        key = ImageChops.difference(image, Image.new("RGB", image.size, KEY)).convert("L").point(
            lambda v: 255 if v else 0)
        mask = ImageChops.multiply(mask, key)
    screen.paste(image, (x, y), mask)


def write(screen, box, label, face, size, colour, shadow=(0, 0, 0)):
    draw = ImageDraw.Draw(screen)
    f = ImageFont.truetype(face, size)
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    if shadow:
        draw.text((cx + 1, cy + 1), label, font=f, fill=shadow, anchor="mm")
    draw.text((cx, cy), label, font=f, fill=colour, anchor="mm")


def number(screen, value, centre, commas):
    label = "{:,}".format(value) if commas else str(value)
    glyphs = [frame("NUMBERS/SCORELEVEL", 11 if ch == "," else int(ch)) for ch in label]
    width = sum(g.width for g in glyphs)
    x = centre[0] - width // 2
    for g in glyphs:
        place(screen, g, (x + g.width // 2, centre[1]))
        x += g.width


def photo(size, index=2):
    pictures = sorted(glob.glob(os.path.join(ROOT, "data", "pictures", "*.jp2")))
    return Image.open(pictures[index % len(pictures)]).convert("RGB").resize(size, Image.LANCZOS)


def puzzle(screen, centre, size, shown, index):
    """The view: the photo where pieces are shown, the empty view elsewhere."""
    base = frame("PUZZLEVIEW/SPRITE", 1 if size[0] == 320 else 2).resize(size)
    picture = photo(size, index)
    cols, rows = 4, 4
    cw, ch = size[0] // cols, size[1] // rows
    for k in shown:
        c, r = k % cols, k // cols
        base.paste(picture.crop((c * cw, r * ch, c * cw + cw, r * ch + ch)), (c * cw, r * ch))
    place(screen, base, centre, keyed=False)


def letter_row(screen, letters, centre_x, in_word=(), powerups=None, hover=None):
    n = len(letters)
    for i, letter in enumerate(letters):
        x = i * 50 - (n * 50) // 2 + centre_x + 25
        t = 200 if i in in_word else 0
        place(screen, frame("LETTERTILES/SHADOWS", 1), (x + 3, 402 + 4), translucency=148)
        place(screen, frame("LETTERTILES/NORMAL", ord(letter)), (x, 402), translucency=t)
        if powerups and i in powerups:
            place(screen, frame("LETTERTILES/POWERUPS/" + powerups[i], ord(letter)), (x, 402), translucency=t)
        if hover == i:
            place(screen, frame("LETTERTILES/HIGHLIGHT", 1), (x, 402), translucency=170)


def word_area(screen, word, message, mode):
    place(screen, frame("WORDAREA/ERASE", 0), (400, 313))
    write(screen, (230, 285, 570, 341), word, HEADING, 30, (120, 255, 120))
    write(screen, (175, 346, 625, 366), message, LABEL, 14, (255, 236, 160))


def buttons(screen, mode):
    for name, at in (("SHUFFLE", (505, 478)), ("LASTWORD", (563, 478)), ("SUBMIT", (400, 478)),
                     ("PLAYBACK", (240, 478)), ("CLEAR", (298, 478)), ("QUIT", (132, 488)),
                     ("MENU", (132, 532)), ("HELP", (132, 576))):
        place(screen, frame("BUTTONS/" + name, 1), at)
    if mode == "main":
        place(screen, frame("BUTTONS/HINT2", 1), (166, 408))
        place(screen, frame("BUTTONS/NEXTLEVEL", 1), (400, 550))
    if mode == "duel":
        place(screen, frame("BUTTONS/FREEWORD", 1), (400, 550))


def target_panel(screen):
    place(screen, frame("LAYOUTS/TAV", 4), (658, 300))
    groups = [["ONE", "TON", "NET", "TEN", "SET", "SON", "TOE", "NOT"], ["NOTE", "TONE", "STONE"[:4], "NEST"],
              ["STONE", "ONSET", "NOTES"], ["STONED"]]
    y0 = 14
    for g, words in enumerate(groups):
        y0 += 10
        length = len(words[0])
        two = length < 5 and len(words) >= 5
        per_col = (len(words) + 1) // 2 if two else len(words)
        for k, word in enumerate(words):
            col, row = (k // per_col, k % per_col) if two else (0, k)
            x = 628 + col * 89 + (0 if two else {3: 48, 4: 40, 5: 32, 6: 24, 7: 16}.get(len(word), 0))
            y = y0 + row * 24 + 12
            for i, letter in enumerate(word):
                found = k % 3 != 2
                if found:
                    tile = frame("LETTERTILES/TAVELORE", ord(letter))
                elif i == 0 and g == 1:
                    tile = frame("LETTERTILES/TAVELOREBLUE", ord(letter))
                else:
                    tile = frame("LETTERTILES/TAVELORERED", 0)
                place(screen, tile, (x + i * 18, y))
        y0 += per_col * 24
        if g < len(groups) - 1:
            place(screen, frame("LAYOUTS/TAV", 2), (698, y0 + 6))
            y0 += 12


def common(mode):
    screen = Image.open(os.path.join(DATA, "PLAY", "SCREENS", "PLAY01.PNG")).convert("RGB")
    if mode != "racing":
        place(screen, frame("LAYOUTS/TAV", 5), (113, 321))
        place(screen, frame("ERASE/SCORE", 1), (112, 218))
        number(screen, 1234560 if mode == "main" else 89420, (112, 219), True)
        place(screen, frame("ERASE/LEVEL", 1), (112 if mode == "main" else 114, 329))
        number(screen, 4 if mode == "main" else 3, (114, 330), False)
    buttons(screen, mode)
    return screen


def place_all(screen, items):
    """(folder, frame, centre) triples, drawn in order."""
    for folder, number_, centre in items:
        place(screen, frame(folder, number_), centre)


def main_mode():
    screen = common("main")
    target_panel(screen)
    puzzle(screen, (397, 148), (320, 240), [0, 1, 2, 5, 6, 9, 12, 13, 14, 15], 2)
    word_area(screen, "STONE", "Welcome to level 4! Find the hidden words.", 1)
    letter_row(screen, "STONEDAR", 400, in_word=(0, 1, 2, 3, 4), hover=6)
    place(screen, frame("POPUPHINTS", 3), (517, 550))
    return screen


def duel_mode():
    screen = common("duel")
    place_all(screen, (("LAYOUTS/DUEL", 1, (658, 300)), ("METERS/BLOCK", 30, (733, 205)),
                       ("METERS/PIECE", 18, (733, 312)), ("METERS/FREEZE", 50, (738, 214)),
                       ("LAYOUTS/DUEL/MODEPLATE", 1, (100, 97))))
    puzzle(screen, (397, 148), (320, 240), [0, 5, 10, 3, 7], 40)
    word_area(screen, "RAIN", "Word duel! Beat the blocker to the picture.", 2)
    letter_row(screen, "TRAINSEL", 400, in_word=(1, 2, 3, 4),
               powerups={0: "DOUBLE", 2: "BLOCKERFREEZE", 5: "FREEHINT", 6: "TRIPLE", 7: "EXTRALETTER"})
    place_all(screen, (("POPUPHINTS", 5, (698, 409)), ("POPUPHINTS", 7, (212, 548))))
    return screen


def racing_mode():
    screen = common("racing")
    place_all(screen, (("LAYOUTS/RACING", 9, RACING_TRAY[0]), ("LAYOUTS/RACING", 4, (113, 221)),
                       ("LAYOUTS/RACING", 1, (658, 300)),
                       ("LAYOUTS/RACING", 7, (100, 97)), ("LAYOUTS/RACING", 8, (112, 322)),
                       ("LAYOUTS/RACING", 5, (111, 164)), ("ERASE/LEVEL", 1, (113, 229))))
    number(screen, 5, (113, 230), False)
    place(screen, frame("METERS/PIECE", 27), (113, 312))
    write(screen, (240, 3, 550, 17), "WORDSMITH", LABEL, 12, (0xFD, 0x92, 0x46))
    colours = ((0x00, 0xB0, 0xFF), (0x1B, 0xC1, 0x01), (0x0C, 0x42, 0xF0))
    for i, y in enumerate(RACER_Y):
        place(screen, frame("LAYOUTS/RACING/ERASE", 2 * i + 1), (RACER_X, y - 77))
        place(screen, frame("LAYOUTS/RACING/ERASE", 2 * i + 2), (RACER_X, y + 81))
        write(screen, (RACER_X - 80, y - 92, RACER_X + 80, y - 58), ("Ada", "Basil", "Clementine")[i], LABEL, 12,
              colours[i])
        puzzle(screen, (RACER_X, y + 1), (160, 120), list(range(0, 16, i + 2)), 7)
        for k, letter in enumerate("PLANETS"):
            place(screen, frame("LETTERTILES/RACING", ord(letter)), (RACER_X - 57 + 17 * k, y + 75))
        write(screen, (RACER_X - 80, y + 83, RACER_X + 80, y + 98), '"PLANE"', LABEL, 10, (255, 255, 255))
    puzzle(screen, (397, 148), (320, 240), [1, 2, 4, 8, 11], 7)
    word_area(screen, "SLANT", "Final round! Give it everything.", 3)
    letter_row(screen, "PLANETS", 375, in_word=(0, 1, 2))
    return screen


def panels():
    """The level-end panel of the main mode and a game-over panel of a race,
    with their texts drawn where the game draws them."""
    screen = main_mode()
    dx = -28
    for n, at in enumerate(((293, 378), (486, 366), (302, 504), (495, 493)), start=1):
        place(screen, frame("ENDLEVEL/SHADOWS", n), (at[0] + dx + 4, at[1] + 4), translucency=148)
    for n, at in enumerate(((293, 378), (486, 366), (302, 504), (495, 493)), start=1):
        place(screen, frame("ENDLEVEL", n), (at[0] + dx, at[1]))
    for n, y, lines in ((5, 323, ["Well done!"]), (6, 427, ["Target words:  24", "Words found:  19", "Hint letters:  3"]),
                        (7, 532, ["Bonus awarded:  4,500"])):
        image = frame("ENDLEVEL", n)
        place(screen, image, (372, y))
        top = y - image.height // 2
        for k, line in enumerate(lines):
            step = image.height / (len(lines) + 1)
            write(screen, (372 - 150, top + step * (k + 1) - 10, 372 + 150, top + step * (k + 1) + 10), line,
                  HEADING if n == 5 else LABEL, 24 if n == 5 else 15, (255, 255, 255))
    place(screen, frame("ENDLEVEL", 8), (493, 571))
    over = racing_mode()
    for n, at in enumerate(((300, 435), (485, 435)), start=1):
        place(over, frame("GAMEOVER/SHADOWS", n), (at[0] - 28 + 4, at[1] + 4), translucency=148)
        place(over, frame("GAMEOVER", n), (at[0] - 28, at[1]))
    place_all(over, (("GAMEOVER", 8, (370, 352)), ("GAMEOVER", 10, (370, 378)), ("GAMEOVER", 9, (370, 488))))
    for k, line in enumerate(("1st:  Basil", "2nd:  Player", "3rd:  Ada", "4th:  Clementine")):
        write(over, (270, 446 + 26 * k, 470, 466 + 26 * k), line, LABEL, 15, (255, 255, 255))
    place(over, frame("GAMEOVER", 7), (489, 576))
    both = Image.new("RGB", (1600, 600))
    both.paste(screen, (0, 0))
    both.paste(over, (800, 0))
    return both


def write_previews(folder):
    for name, make in (("main", main_mode), ("duel", duel_mode), ("racing", racing_mode), ("panels", panels)):
        make().save(os.path.join(folder, "art-preview-%s.png" % name))


if __name__ == "__main__":
    write_previews(sys.argv[1] if len(sys.argv) > 1 else ".")
