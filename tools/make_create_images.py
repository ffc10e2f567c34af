#!/usr/bin/python3
"""Draws the pack-creation screen and the boxes around it: the screen's
background, the erase patches cut from it, the photo frame, the row check
boxes, the thumbnail frame and selection mark of the pack list, the
screen's buttons, the new-pack name box (frame 28), our own picture-path
box (frame 36) and the header of the photo questions.

The look is the one of the title and the boxes (make_title_images.py,
make_gui_images.py, make_box_images.py, make_small_box_images.py): the
navy ground, gold bevelled panels, sunken wells and the same buttons.

Screen places the game uses (centres unless said):
    pack list: rows at (203, 151 + 70 k), k = 0..5, each 360 by 60; its
    erase patch at (193, 327) covers x 23-383, y 121-531; per row the check
    box at x 50, the 80 by 60 thumbnail from (73, y - 30), its frame at
    x 113, the number right-aligned in x 15-33, the name in x 165-368;
    photo: 320 by 240 at (600, 235); label in (433, 75)-(765, 102);
    buttons: up (67, 569), down (163, 569), new pack (297, 569),
    previous (481, 419), add (600, 397), remove (600, 446), next (718, 419),
    share (509, 500), delete (691, 500) or (600, 500), finished (600, 562).

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_create_images.py
The outputs are committed under data/MAIN/CREATE and data/MAIN/GAME/IMAGES;
the build does not run this script.
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import FONT as HEADING  # noqa: E402
from make_box_images import header_plaque  # noqa: E402
from make_box_images import save as save_box  # noqa: E402
from make_gui_images import BLUE, GOLD, GREEN, KEY, RED, SCALE, button_frame, check_box_frame, keyed  # noqa: E402
from make_gui_images import FONT as LABEL  # noqa: E402
from make_logo_images import ground  # noqa: E402
from make_play_images import DATA, GOLD_RIM, NAVY, big_canvas, crop_at, gold_panel, save, well  # noqa: E402
from make_play_images import text as centred_text  # noqa: E402
from make_small_box_images import small_box  # noqa: E402

CREATE = os.path.join(DATA, "CREATE")
LIST_X, LIST_Y, ROWS = 203, 325, 6
LIST_AREA = (17, 121, 383, 531)    # wide enough for the row numbers at its left
PHOTO = (600, 235)
PHOTO_SIZE = (320, 240)
LABEL_RECT = (433, 75, 765, 102)
PALE = (200, 220, 255)
DEEP = (4, 8, 20)
LOOKS = ((1, "normal"), (2, "pressed"), (3, "disabled"), (4, "hover"))

BUTTONS = {
    "ARROWUP": (84, 40, "UP", BLUE),
    "ARROWDOWN": (84, 40, "DOWN", BLUE),
    "NEWPHOTOPACK": (150, 40, "NEW PACK", GREEN),
    "PREV": (88, 40, "< PREV", BLUE),
    "ADDPHOTO": (136, 40, "ADD PICTURE", GREEN),
    "REMOVEPHOTO": (136, 40, "REMOVE PICTURE", RED),
    "NEXT": (88, 40, "NEXT >", BLUE),
    "SHAREPHOTOPACK": (160, 40, "SHARE PACK", BLUE),
    "DELETEPHOTOPACK": (160, 40, "DELETE PACK", RED),
    "FINISHED": (170, 44, "FINISHED", GOLD),
}

NEWPACK_BOX = (240, "NEW PICTURE PACK",
               ["Type a name for your new picture pack;",
                "then choose the first picture to put in it."],
               [(36, 140, 414, 163, "Pack name:")], None)
PATH_BOX = (240, "ADD A PICTURE",
            ["Type the full path of a picture file:",
             "JPEG, JPEG 2000, PNG, GIF, BMP, TGA or PCX."],
            [(36, 140, 414, 163, "Picture file:")], None)


def background():
    img = ground(glow_centre=(600, 240), glow=70)
    s = SCALE
    big = img.resize((800 * s, 600 * s), Image.BICUBIC)
    # The list on a navy panel, its rows in a sunken well.
    gold_panel(big, None, (10, 104, 396, 544), 18, face=NAVY, rim=6)
    well(big, LIST_AREA, radius=10)
    # The photo in a gold frame, the label in a well above it.
    px, py = PHOTO
    pw, ph = PHOTO_SIZE
    gold_panel(big, None, (px - pw // 2 - 10, py - ph // 2 - 10, px + pw // 2 + 10, py + ph // 2 + 10), 10,
               face=NAVY, rim=6)
    well(big, (LABEL_RECT[0] - 4, LABEL_RECT[1] - 3, LABEL_RECT[2] + 4, LABEL_RECT[3] + 3), radius=8)
    # The button rows sit in wells.
    well(big, (16, 546, 380, 592), radius=12)
    well(big, (428, 372, 772, 472), radius=12)
    well(big, (424, 476, 776, 524), radius=12)
    img = big.resize((800, 600), Image.LANCZOS)
    centred_text(img, (203, 50), "MY PICTURE PACKS", HEADING, 30, fill=GOLD_RIM[0], shadow=DEEP, scale=1)
    centred_text(img, (203, 84), "Tick the packs whose pictures you want in your games", LABEL, 12,
                 fill=PALE, shadow=DEEP, scale=1)
    return img


def photo_placeholder(label_lines):
    """A 320 by 240 panel for 'no picture', also the blank the pictures go into."""
    w, h = PHOTO_SIZE
    big = big_canvas(w, h)
    gold_panel(big, None, (0, 0, w, h), 6, face=((30, 56, 104), (12, 24, 56)), rim=3)
    img = big.resize((w, h), Image.LANCZOS)
    for i, line in enumerate(label_lines):
        centred_text(img, (w // 2, h // 2 - 12 + 26 * i), line, HEADING if i == 0 else LABEL, 20 if i == 0 else 13,
                     fill=GOLD_RIM[0] if i == 0 else PALE, shadow=DEEP, scale=1)
    return img


def ring(size, inner, radius, colours, width):
    """A gold ring of the given outer size round a transparent middle."""
    w, h = size
    s = SCALE
    big = Image.new("RGB", (w * s, h * s), KEY)
    shape = Image.new("L", big.size, 0)
    d = ImageDraw.Draw(shape)
    d.rounded_rectangle((0, 0, w * s - 1, h * s - 1), radius * s, fill=255)
    iw, ih = inner
    ox, oy = (w - iw) // 2, (h - ih) // 2
    d.rectangle((ox * s, oy * s, (ox + iw) * s - 1, (oy + ih) * s - 1), fill=0)
    top, bottom = colours
    face = Image.new("RGB", big.size)
    fd = ImageDraw.Draw(face)
    for y in range(face.height):
        t = y / max(1, face.height - 1)
        fd.line([(0, y), (face.width, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))
    big.paste(face, (0, 0), shape)
    ImageDraw.Draw(big).rounded_rectangle((s, s, w * s - 1 - s, h * s - 1 - s), radius * s,
                                          outline=(255, 240, 190), width=max(1, width // 3) * s)
    return keyed(big, shape)


def save_set(folder, frame, image):
    save(image, os.path.join(CREATE, "IMAGES", folder, "F%02d.PNG" % frame))


def main():
    bg = background()
    save(bg, os.path.join(CREATE, "SCREENS", "FRAME01.JPG"))
    # Erase patches: the background itself, so that erasing restores it.
    save_set("ERASE", 1, crop_at(bg, (0, 0), (LIST_X - 10, LIST_Y + 2), (364, 414)))
    save_set("ERASE", 2, photo_placeholder(["NO PICTURE YET", "Make a pack, then add your pictures"]))
    save_set("ERASE", 3, crop_at(bg, (0, 0), (602, 89), (336, 30)))
    save_set("BLANKS", 1, photo_placeholder(["PHOTO", ""]))
    for frame, look in ((1, "off"), (2, "on"), (3, "disabled"), (4, "blink")):
        save_set("CHECKBOXES", frame, check_box_frame(look))
    # The thumbnail's frame keeps within the selected row's mark (62 high).
    thumb_frame = ring((86, 62), (80, 58), 6, GOLD_RIM, 3)
    mark = ring((354, 62), (342, 52), 10, ((255, 236, 150), (230, 170, 50)), 3)
    # Frame 1 frames the thumbnail, frame 5 marks the selected row; the
    # frames between are never drawn and repeat frame 1.
    for frame in range(1, 5):
        save_set("PREVIEW", frame, thumb_frame)
    save_set("PREVIEW", 5, mark)
    for name, (width, height, label, body) in BUTTONS.items():
        for frame, look in LOOKS:
            save_set(os.path.join("BUTTONS", name), frame, button_frame(width, height, label, body, look))

    save_box(small_box(*NEWPACK_BOX), "MESSAGEBOXES", "F28_IL.PNG")
    save_box(small_box(*PATH_BOX), "MESSAGEBOXES", "F36_IL.PNG")
    save_box(header_plaque("PICTURE PACKS"), "MESSAGEBOXHEADERS", "PICTURES", "F01.PNG")


if __name__ == "__main__":
    main()
