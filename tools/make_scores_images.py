#!/usr/bin/python3
"""Draws the scores screen's pictures: the background, the page headings,
the two tab strips and their hover highlights, the score and racing panels
and the screen's two buttons.

It shares the look of the buttons, boxes and play screen
(make_gui_images.py, make_box_images.py, make_play_images.py): navy faces,
gold bevelled rims, DejaVu Sans Condensed Bold for labels and Cantarell
Extra Bold for headings. Keyed pictures are 24-bit PNGs with exact magenta
(255, 0, 255) outside their outline. The game draws every picture by its
top-left corner: the background, headings and panels at (0, 0), the
panels at (26, 97) and the tab strip at (0, 68); each highlight is placed
centred on its tab.

The screen, 800 x 600:

    y 0-68    heading plaque (frame 1 main game, 2 word duel, 3 racing)
    y 69-98   five tabs: x 26-159, 165-294, 299-447, 435-575, 571-711
    y 97-548  the panel: column titles, line 0 (the player's own row) at
              y 126, lines 1-20 at 139 + 19 n, each 16 px of grey cells
    y 576     the menu button (x 400, or 300 with race again at 500)

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_scores_images.py
The outputs are committed under data/MAIN/SCORES/IMAGES/; the build does not
run this script.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import FONT as HEADING  # noqa: E402
from make_gui_images import BLUE, GOLD, GREEN, KEY, SCALE, button_frame, gradient  # noqa: E402
from make_gui_images import FONT as LABEL  # noqa: E402
from make_play_images import NAVY, big_canvas, gold_panel, keyed, paste_keyed, plaque, screen_ground, text  # noqa: E402

IMAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "MAIN", "SCORES", "IMAGES")

TABS = [(26, 69, 133, 29), (165, 69, 129, 29), (299, 69, 148, 29), (435, 69, 140, 29), (571, 69, 140, 29)]
TAB_LABELS = ["LOCAL HIGH SCORES", "DAILY HIGH SCORES", "ALL-TIME HIGH SCORES", "DAILY RACING", "GLOBAL RACING"]
STRIP_Y = 68
PANEL_AT = (26, 97)
PANEL_SIZE = (748, 452)
CELL_GREY = (193, 193, 193)
DUEL = ((40, 104, 112), (12, 44, 56))      # the word duel's teal face
DUEL_TAB = ((64, 150, 156), (20, 70, 80))
MAIN_TAB = ((72, 124, 196), (30, 64, 130))

# Columns: (x from, x to, title) in screen pixels.
SCORE_COLUMNS = [(121, 172, "RANK"), (176, 407, "NAME"), (413, 465, "LEVEL"), (464, 572, "AVG. WORD"),
                 (577, 681, "SCORE")]
RACING_COLUMNS = [(86, 138, "RANK"), (141, 375, "NAME"), (378, 478, "GAMES"), (520, 600, "LETTERS/MIN"),
                  (640, 714, "AVG. TIME")]
HEADINGS = {1: "HIGH SCORES", 2: "WORD DUEL HIGH SCORES", 3: "RACING SCORES"}
PANEL_NAMES = {1: "LOCAL", 2: "DAILY", 3: "ALL-TIME"}


def line_top(line):
    return 126 if line == 0 else 139 + 19 * line


def save(image, folder, frame):
    path = os.path.join(IMAGES, folder)
    os.makedirs(path, exist_ok=True)
    image.save(os.path.join(path, "F%02d.PNG" % frame), optimize=True)


def background():
    big = screen_ground().resize((800 * SCALE, 600 * SCALE), Image.BICUBIC)
    # The button tray under the panel.
    ImageDraw.Draw(big).rounded_rectangle([v * SCALE for v in (180, 554, 620, 598)], 14 * SCALE,
                                          fill=(8, 18, 42), outline=(44, 76, 132), width=SCALE)
    return big.resize((800, 600), Image.LANCZOS)


def heading(mode):
    """The page heading: a gold plaque centred in the top band, keyed around."""
    out = Image.new("RGB", (800, STRIP_Y), KEY)
    width = 300 if mode == 1 else 420
    paste_keyed(out, plaque(width, 50, HEADINGS[mode]), ((800 - width) // 2, 10))
    return out


def drawn_tab(tab):
    """A tab as drawn: its rectangle, cut short of the next tab where the
    two rectangles overlap, so that no tab lies over its neighbour."""
    x, y, tw, th = TABS[tab - 1]
    if tab < len(TABS):
        tw = min(tw, TABS[tab][0] - 4 - x)
    return x, y, tw, th


def tab_label_size(label, width, largest=11, room=8):
    """The largest size up to 11 at which the label keeps room at both ends of its tab."""
    size = largest
    while size > 7 and ImageFont.truetype(LABEL, size).getlength(label) > width - 2 * room:
        size -= 1
    return size


def tab_shape(draw, box, fill, outline=None, width=1):
    x0, y0, x1, y1 = box
    r = 9 * SCALE
    draw.rounded_rectangle((x0, y0, x1, y1 + r), r, fill=fill, outline=outline, width=width)


def tab_strip(colours):
    """The five tabs, drawn from the last so the earlier ones lie on top."""
    w, h = 800, 32
    big = big_canvas(w, h)
    shape = Image.new("L", (w * SCALE, h * SCALE), 0)
    # One size for every label: the largest that the tightest tab allows.
    size = min(tab_label_size(label, drawn_tab(tab)[2]) for tab, label in enumerate(TAB_LABELS, start=1))
    for tab, label in reversed(list(enumerate(TAB_LABELS, start=1))):
        x, y, tw, th = drawn_tab(tab)
        box = [x * SCALE, (y - STRIP_Y) * SCALE, (x + tw) * SCALE - 1, (y - STRIP_Y + th) * SCALE - 1]
        tab_shape(ImageDraw.Draw(shape), box, 255)
        face = gradient((tw * SCALE, th * SCALE), *colours)
        mask = Image.new("L", face.size, 0)
        tab_shape(ImageDraw.Draw(mask), [0, 0, face.width - 1, face.height - 1], 255)
        big.paste(face, (box[0], box[1]), mask)
        tab_shape(ImageDraw.Draw(big), box, None, (214, 170, 70), 2 * SCALE)
        text(big, (x + tw / 2, y - STRIP_Y + th / 2 + 1), label, LABEL, size)
    return keyed(big, shape.crop((0, 0, w * SCALE, h * SCALE)))


def tab_highlight(tab):
    """A glowing gold ring the size of the tab; the tab shows through it."""
    x, y, tw, th = drawn_tab(tab)
    big = big_canvas(tw, th, (255, 226, 110))
    shape = Image.new("L", (tw * SCALE, th * SCALE), 0)
    d = ImageDraw.Draw(shape)
    tab_shape(d, [0, 0, tw * SCALE - 1, th * SCALE - 1], 255)
    tab_shape(d, [3 * SCALE, 3 * SCALE, tw * SCALE - 1 - 3 * SCALE, th * SCALE - 1], 0)
    return keyed(big, shape)


def panel(columns, face, caption, tab):
    """The table's panel: a navy (or teal) face in a gold rim, a glowing
    bar under its own tab, the column titles above line 0 and grey bands
    under the cells of all 21 lines."""
    w, h = PANEL_SIZE
    ox, oy = PANEL_AT
    big = big_canvas(w, h)
    shape = Image.new("L", (w * SCALE, h * SCALE), 0)
    gold_panel(big, shape, (0, 0, w, h), 12, face=face, rim=5)
    draw = ImageDraw.Draw(big)
    x, _, tw, _ = drawn_tab(tab)
    draw.rounded_rectangle([(x - ox + 4) * SCALE, 6 * SCALE, (x - ox + tw - 4) * SCALE, 10 * SCALE], 2 * SCALE,
                           fill=(255, 226, 110))
    left, right = columns[0][0] - ox - 3, columns[-1][1] - ox + 3
    for line in range(21):
        top = line_top(line) - oy
        band = [left * SCALE, (top - 1) * SCALE, right * SCALE, (top + 17) * SCALE]
        colour = (255, 214, 110) if line == 0 else (120, 128, 140)
        draw.rounded_rectangle(band, 3 * SCALE, fill=CELL_GREY, outline=colour, width=SCALE)
    # A gold rule between the player's own line and the table.
    draw.line([(left * SCALE, (line_top(1) - oy - 8) * SCALE), (right * SCALE, (line_top(1) - oy - 8) * SCALE)],
              fill=(214, 170, 70), width=SCALE)
    for x0, x1, title in columns:
        text(big, ((x0 + x1) / 2 - ox, 117 - oy), title, LABEL, 11, fill=(255, 226, 140))
    if caption:
        text(big, ((columns[0][0] - ox) / 2 + 2, line_top(0) - oy + 8), "YOU", LABEL, 11, fill=(255, 226, 140))
        text(big, ((columns[0][0] - ox) / 2 + 2, line_top(1) - oy + 8), caption, LABEL, 10, fill=(200, 214, 240))
    return keyed(big, shape)


def main():
    save(background(), "BACKGROUND", 1)
    for mode in (1, 2, 3):
        save(heading(mode), "HEADERS", mode)
    save(tab_strip(MAIN_TAB), "TABS", 1)
    save(tab_strip(DUEL_TAB), "TABS", 2)
    for tab in range(1, 6):
        save(tab_highlight(tab), os.path.join("TABHIGHLIGHTS", "TAVELORE"), tab)
    for tab in (1, 2, 3):
        save(panel(SCORE_COLUMNS, NAVY, PANEL_NAMES[tab], tab), os.path.join("SCOREPANELS", "TAVELORE"), tab)
        save(panel(SCORE_COLUMNS, DUEL, PANEL_NAMES[tab], tab), os.path.join("SCOREPANELS", "WORDDUEL"), tab)
    save(panel(RACING_COLUMNS, NAVY, "DAILY", 4), os.path.join("SCOREPANELS", "RACING"), 1)
    save(panel(RACING_COLUMNS, NAVY, "GLOBAL", 5), os.path.join("SCOREPANELS", "RACING"), 2)
    for name, label, body in (("MENU", "MAIN MENU", BLUE), ("RACEAGAIN", "RACE AGAIN", GREEN)):
        for frame, look in ((1, "normal"), (2, "pressed"), (3, "disabled"), (4, "hover")):
            save(button_frame(160, 40, label, body, look), os.path.join("BUTTONS", name), frame)


if __name__ == "__main__":
    main()
