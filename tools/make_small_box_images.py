#!/usr/bin/python3
"""Draws the frames of the small boxes into MESSAGEBOXES (loaded on demand).

Each frame is the plain box of make_box_images.py at its own height, with
its header plaque on the ribbon, its text in the well, a sunken slot behind
each text field (the game fills the field itself, black, and draws the
typed text) and the label of its check box. The game adds the buttons and
the check box. Frames: 7 e-mail, 9 connection check, 10 no connection,
12 no server after a score was kept, 13 no server with no score to post,
25 racing name, 27 dictionary word, 30 claim ticket, 33 agreement to share,
34 agreement to claim, 35 racing download error. A box with a check box
has its body's well, the check box under it and the buttons on the
bottom row. Field rectangles and check-box centres match the boxes' code
in game/screens.

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_small_box_images.py
The outputs are committed under data/MAIN/GAME/IMAGES/; the build does not
run this script.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import BOX_W, SHADOW, box_frame, header_plaque, save  # noqa: E402
from make_gui_images import KEY  # noqa: E402

TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
TEXT = (232, 238, 252)
LABEL = (250, 216, 120)
HEADER_CENTRE_Y = 40

# frame: (height, header, body lines, fields [(left, top, right, bottom, label)], check label (x, y, text))
BOXES = {
    7: (240, "STAY IN TOUCH",
        ["Leave your e-mail address and we will tell you",
         "about new picture packs and new games."],
        [(36, 140, 414, 163, "Your e-mail address:")], None),
    9: (200, "CHECKING",
        ["Checking your internet connection...", "Press Esc to stop waiting."],
        [], None),
    10: (255, "NO CONNECTION",
         ["Tave Lore could not reach the internet.",
          "Open the web page all the same?"],
         [], (45, 177, "I am always connected: do not check again")),
    12: (310, "NO SERVER",
         ["The game's servers did not answer, so your",
          "score could not join the world records.",
          "It is kept all the same in the local table",
          "on this computer. Switch world records off",
          "below to play without the servers."],
         [], (81, 232, "Switch world records off")),
    # The same box when no score was on its way: only the boards were asked for.
    13: (310, "NO SERVER",
         ["The game's servers did not answer, so the",
          "world records could not be fetched. The",
          "scores on this computer are as they were.",
          "Switch world records off below to play",
          "without the servers."],
         [], (81, 232, "Switch world records off")),
    25: (240, "RACING NAME",
         ["Type the name the other racers will see.",
          "Leave it empty to race as the default name."],
         [(36, 140, 414, 163, "Your racing name:")], None),
    27: (330, "PROPOSE A WORD",
         ["Is a word missing from the dictionary?",
          "Send it to us, with a definition if you like."],
         [(36, 165, 415, 188, "Word (3 to 12 letters):"),
          (36, 230, 415, 253, "Definition (optional, Tab to switch):")], None),
    30: (240, "CLAIM A PACK",
         ["Type or paste the claim ticket of the",
          "picture pack that a friend shared with you."],
         [(36, 140, 414, 163, "Claim ticket:")], None),
    33: (275, "SHARING A PACK",
         ["Share only pictures that are yours to share.",
          "Shared packs may be seen by other players;",
          "offensive pictures are removed."],
         [], (34, 197, "I agree: do not ask me again")),
    34: (275, "CLAIMING A PACK",
         ["Claimed packs come from other players.",
          "Tave Lore does not check their pictures;",
          "claim packs only from people you trust."],
         [], (34, 197, "I agree: do not ask me again")),
    # The racing download's error: no race starts.
    35: (250, "NO RACERS",
         ["The racing server did not send the other racers,",
          "so this race cannot start. Try again later, or",
          "race the built-in racers with the name #vimbo."],
         [], None),
}


def font(size):
    return ImageFont.truetype(TEXT_FONT, size)


def shadowed(draw, xy, text, face, colour, anchor="la"):
    x, y = xy
    draw.text((x + 1, y + 1), text, font=face, fill=(6, 12, 30), anchor=anchor)
    draw.text((x, y), text, font=face, fill=colour, anchor=anchor)


# A check box sits this far under the body's well; the buttons' row (the
# framework's bottom row, 36 px above the lower edge) as far under it.
CHECK_BELOW_WELL = 42


def small_box(height, header, lines, fields, check, wells=None):
    if wells is None and check:
        wells = [(10, 72, BOX_W - SHADOW - 10, check[1] - CHECK_BELOW_WELL)]
    box = box_frame(BOX_W, height, wells)
    plaque = header_plaque(header)
    # The plaque's key colour stays out of the box.
    mask = Image.new("L", plaque.size, 0)
    mask.putdata([0 if p == KEY else 255 for p in plaque.getdata()])
    box.paste(plaque, ((BOX_W - 5 - plaque.width) // 2, HEADER_CENTRE_Y - plaque.height // 2), mask)

    draw = ImageDraw.Draw(box)
    body = font(15)
    top = 78
    for i, line in enumerate(lines):
        shadowed(draw, ((BOX_W - 5) // 2, top + i * 20), line, body, TEXT, "ma")
    label = font(13)
    for l, t, r, b, text in fields:
        shadowed(draw, (l, t - 19), text, label, LABEL)
        # A sunken slot one pixel round the field the game fills.
        draw.rectangle((l - 2, t - 2, r + 1, b + 1), fill=(6, 10, 22))
        draw.line([(l - 2, b + 2), (r + 2, b + 2)], fill=(110, 150, 210))
        draw.line([(r + 2, t - 2), (r + 2, b + 2)], fill=(110, 150, 210))
        draw.rectangle((l, t, r - 1, b - 1), fill=(0, 0, 0))
    if check:
        x, y, text = check
        shadowed(draw, (x + 18, y), text, label, LABEL, "lm")
    return box


def main():
    for frame, box in BOXES.items():
        save(small_box(*box), "MESSAGEBOXES", "F%02d_IL.PNG" % frame)


if __name__ == "__main__":
    main()
