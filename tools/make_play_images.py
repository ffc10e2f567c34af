#!/usr/bin/python3
"""Draws the play screen's pictures: the background, side panels, meters,
letter tiles, word box, end panels, pop-up hints and the game-play tips.

It shares the look of the buttons and boxes (make_gui_images.py,
make_box_images.py): navy faces, gold bevelled rims, DejaVu Sans Condensed
Bold for labels and Cantarell Extra Bold for headings. Keyed pictures are
24-bit PNGs with exact magenta (255, 0, 255) outside their outline, drawn
four times larger and reduced, with the edge pixels blended against the dark
rim. Pictures that are drawn over the background at a fixed place (erase
images, text frames, the message cover) are cut from the very picture they
cover, so that they never show as rectangles.

The screen, 800 x 600 (every "at" is the centre of the picture):

    x 0        216 237                     557   598            796
    +-----------+---+----- racing name ------+-----+--------------+ y 0
    | logo 100,97   | picture frame          |     | right pane   |
    |  (duel and    |  237-557 x 28-268      |     | 658,300:     |
    |  racing plate |  (puzzle view 397,148) |     | word list,   |
    |  cover it)    |                        |     | duel meters  |
    +-----------+   +------------------------+     | 733,205 and  |
    | side panel|       word box 400,313 (340x56)  | 733,312, or  |
    | 113,321:  |     message strip 400,357        | the racers   |
    | score,    |     row y 402, racing x 375      | at 704, 96/  |
    | level,    |                                  | 296/496      |
    | hint      |  buttons y 478: 240 298 400 505 563             |
    +-----------+  next level / free word 400,550  |              |
    | quit, menu, help at x 132, y 488 532 576     |              |
    +----------------------------------------------+--------------+ y 600

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_play_images.py
With --preview DIR it also writes mock-ups of the three modes' screens
(DIR/art-preview-main.png, -duel.png, -racing.png). The outputs are
committed under data/MAIN/; the build does not run this script.
"""
import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import FONT as HEADING  # noqa: E402
from make_box_images import SHADOW as SHADOW_OF_BOX  # noqa: E402
from make_box_images import box_frame, keyed  # noqa: E402
from make_gui_images import BLUE, GOLD, KEY, SCALE, SYMBOLS, fit_font, mix  # noqa: E402
from make_gui_images import FONT as LABEL  # noqa: E402
from make_gui_images import gradient, lighter, darker  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "MAIN")
IMAGES = os.path.join(DATA, "GAME", "IMAGES")

# The palette of the boxes.
NAVY = ((44, 86, 150), (16, 34, 74))
WELL = (12, 26, 58)
WELL_LINE = (70, 110, 170)
GOLD_RIM = ((250, 216, 120), (150, 96, 24))
INK = (28, 52, 110)
WHITE = (255, 255, 255)
CREAM = ((255, 240, 200), (236, 196, 120))
SCREEN = ((20, 36, 72), (6, 12, 30))

# Places on the screen.
PICTURE = (237, 28, 557, 268)
PANE_CENTRE = (658, 300)
PANE_SIZE = (284, 600)
PANE_BOX = (598, 4, 796, 596)            # the visible part of the right pane
SIDE_CENTRE, SIDE_SIZE = (113, 321), (200, 290)
SCORE_WELL = ((112, 219), (184, 36))
LEVEL_WELL = ((114, 330), (96, 38))
HINT_SLOT = ((166, 408), (84, 52))
PLATE_CENTRE, PLATE_SIZE = (100, 97), (184, 64)
WORD_BOX = ((400, 313), (340, 56))
MESSAGE = ((400, 357), (460, 24))
MESSAGE_BAND = (210, 590)                # the strip's visible x range
ROW_X, RACING_ROW_X = 400, 375           # the letter row's centre: racing deals it 25 px left
TRAY_TOP, TRAY_BOTTOM = 280, 440
TRAY_HALF = 194                          # the tray holds the word box and a row of 7 tiles (8 close up)
# Racing's tray follows its row of eight tiles 50 px apart (x 176 to 573),
# 10 px to spare at either end; the word box (230 to 570) lies inside it.
RACING_TRAY_HALF = 209
TRAY_RIM = 4                             # the strip's band and the shelf keep this far inside the tray
# What the racing tray picture covers: the tray around either row, with its rim.
RACING_TRAY = ((381, 360), (434, 166))
METER_SIZE = (40, 96)
TILE = 48
RACER_Y = (96, 296, 496)
RACER_X = 704


def font(path, size):
    return ImageFont.truetype(path, size)


def frame_path(folder, frame, ext="PNG", suffix=""):
    return os.path.join(IMAGES, folder, "F%02d%s.%s" % (frame, suffix, ext))


def save(image, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.endswith(".JPG"):
        image.save(path, quality=92)
    else:
        image.save(path, optimize=True)


def save_frame(image, folder, frame, **kw):
    save(image, frame_path(folder, frame, **kw))


def box_of(centre, size):
    (x, y), (w, h) = centre, size
    return (x - w // 2, y - h // 2, x - w // 2 + w, y - h // 2 + h)


def crop_at(picture, origin, centre, size):
    """The part of a picture (placed with its top-left at origin) that a
    frame of the size centred on the screen point covers."""
    left, top, right, bottom = box_of(centre, size)
    return picture.crop((left - origin[0], top - origin[1], right - origin[0], bottom - origin[1]))


# ---------------------------------------------------------------- drawing kit

def big_canvas(w, h, colour=(14, 18, 32)):
    return Image.new("RGB", (w * SCALE, h * SCALE), colour)


def scaled(box):
    return [v * SCALE for v in box]


def gold_panel(img, shape, box, radius, face=NAVY, rim=6):
    """A navy face inside a gold bevelled rim, drawn at SCALE into img (and
    its outline into shape)."""
    s = SCALE
    x0, y0, x1, y1 = scaled(box)
    w, h = x1 - x0, y1 - y0
    if shape is not None:
        ImageDraw.Draw(shape).rounded_rectangle((x0, y0, x1 - 1, y1 - 1), radius * s, fill=255)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius * s, fill=255)
    img.paste(gradient((w, h), *GOLD_RIM), (x0, y0), mask)
    ring = Image.new("L", (w, h), 0)
    ImageDraw.Draw(ring).rounded_rectangle((2 * s, 2 * s, w - 1 - 2 * s, h - 1 - 2 * s), max(1, radius - 2) * s,
                                           outline=150, width=s)
    img.paste((255, 240, 190), (x0, y0), ring)
    inset = rim * s
    fw, fh = w - 2 * inset, h - 2 * inset
    fmask = Image.new("L", (fw, fh), 0)
    fr = max(1, radius - rim + 1) * s
    ImageDraw.Draw(fmask).rounded_rectangle((0, 0, fw - 1, fh - 1), fr, fill=255)
    img.paste(gradient((fw, fh), *face), (x0 + inset, y0 + inset), fmask)
    ImageDraw.Draw(img).rounded_rectangle((x0 + inset, y0 + inset, x1 - inset - 1, y1 - inset - 1), fr,
                                          outline=(10, 20, 44), width=2 * s)


def well(img, box, radius=6, fill=WELL):
    """A sunken well like the boxes' text well (box in screen pixels)."""
    s = SCALE
    b = scaled(box)
    draw = ImageDraw.Draw(img)
    draw.rounded_rectangle((b[0], b[1], b[2] - 1, b[3] - 1), radius * s, fill=fill)
    draw.rounded_rectangle((b[0], b[1], b[2] - 1, b[3] - 1), radius * s, outline=WELL_LINE, width=s)
    draw.line([(b[0] + radius * s, b[1] + s), (b[2] - radius * s, b[1] + s)], fill=(4, 10, 26), width=2 * s)


def ribbon(img, box, colours=((72, 124, 196), (38, 74, 136)), radius=8):
    s = SCALE
    b = scaled(box)
    w, h = b[2] - b[0], b[3] - b[1]
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius * s, fill=255)
    img.paste(gradient((w, h), *colours), (b[0], b[1]), mask)
    ImageDraw.Draw(img).line([(b[0] + 10 * s, b[3]), (b[2] - 10 * s, b[3])], fill=(150, 190, 240), width=s)


def text(img, centre, label, path, size, fill=WHITE, shadow=(0, 0, 0), scale=SCALE, anchor="mm"):
    """Text centred on a point given in screen pixels of the picture."""
    draw = ImageDraw.Draw(img)
    f = font(path, size * scale)
    x, y = centre[0] * scale, centre[1] * scale
    if shadow is not None:
        draw.text((x + scale, y + scale), label, font=f, fill=shadow, anchor=anchor)
    draw.text((x, y), label, font=f, fill=fill, anchor=anchor)


def wrap(label, path, size, width):
    f = font(path, size)
    lines, line = [], ""
    for word in label.split():
        trial = (line + " " + word).strip()
        if f.getlength(trial) <= width or not line:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def paragraph(img, box, label, path, size, fill=WHITE, shadow=(0, 0, 0), spacing=1.25, scale=SCALE):
    """Wrapped lines centred in a box given in screen pixels."""
    x0, y0, x1, y1 = box
    lines = wrap(label, path, size, x1 - x0)
    step = size * spacing
    top = (y0 + y1) / 2 - step * (len(lines) - 1) / 2
    for i, line in enumerate(lines):
        text(img, ((x0 + x1) / 2, top + i * step), line, path, size, fill, shadow, scale)


def engraved(img, centre, label, size, colour=INK):
    """Gold-plaque lettering: a light edge below, a dark outline, the ink."""
    s = SCALE
    f = font(HEADING, size * s)
    x, y = centre[0] * s, centre[1] * s
    layer = Image.new("L", img.size, 0)
    ImageDraw.Draw(layer).text((x, y + 2 * s), label, font=f, fill=255, anchor="mm")
    img.paste((255, 240, 196), (0, 0), layer)
    layer = Image.new("L", img.size, 0)
    ImageDraw.Draw(layer).text((x, y), label, font=f, fill=255, anchor="mm")
    img.paste((70, 36, 6), (0, 0), layer.filter(ImageFilter.MaxFilter(3)))
    img.paste(colour, (0, 0), layer)


def plaque(w, h, label, size=None, colour=INK):
    """A gold plaque with pointed ends (the box headers' shape) at any size."""
    s = SCALE
    W, H = w * s, h * s
    point = min(18, h // 2) * s
    shape = Image.new("L", (W, H), 0)
    ImageDraw.Draw(shape).polygon([(point, 0), (W - point, 0), (W - 1, H // 2), (W - point, H - 1),
                                   (point, H - 1), (0, H // 2)], fill=255)
    big = gradient((W, H), (252, 222, 132), (176, 112, 30))
    draw = ImageDraw.Draw(big)
    d = max(2, h // 12) * s
    draw.polygon([(point + d, d), (W - point - d, d), (W - 1 - 2 * d, H // 2), (W - point - d, H - 1 - d),
                  (point + d, H - 1 - d), (2 * d, H // 2)], outline=(120, 72, 14), width=s)
    draw.line([(point + d, d + 2 * s), (W - point - d, d + 2 * s)], fill=(255, 246, 214), width=s)
    if label:
        if size is None:
            f = fit_font(HEADING, label, W - 2 * point - 8 * s, H - 14 * s)
            size = f.size // s
        engraved(big, (w / 2, h / 2), label, size, colour)
    return keyed(big, shape)


def puzzle_piece_path(cx, cy, r):
    """A small jigsaw-piece icon outline (body square with two tabs)."""
    return [(cx - r, cy - r), (cx + r, cy + r)], [(cx + r * 1.35, cy, r * 0.45), (cx, cy - r * 1.35, r * 0.45)]


def draw_piece_icon(draw, cx, cy, r, fill, outline):
    body, tabs = puzzle_piece_path(cx, cy, r)
    for tx, ty, tr in tabs:
        draw.ellipse((tx - tr, ty - tr, tx + tr, ty + tr), fill=fill, outline=outline, width=SCALE)
    draw.rectangle(body, fill=fill, outline=outline, width=SCALE)
    for tx, ty, tr in tabs:  # hide the seams of the tabs
        inner = tr - SCALE
        draw.ellipse((tx - inner, ty - inner, tx + inner, ty + inner), fill=fill)


def snowflake(draw, cx, cy, r, colour, width):
    for k in range(6):
        a = math.pi / 3 * k
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        draw.line([(cx, cy), (ex, ey)], fill=colour, width=width)
        for t in (0.5, 0.75):
            bx, by = cx + r * t * math.cos(a), cy + r * t * math.sin(a)
            for side in (-1, 1):
                b = a + side * math.pi / 4
                draw.line([(bx, by), (bx + r * 0.28 * math.cos(b), by + r * 0.28 * math.sin(b))], fill=colour,
                          width=width)


def bulb(draw, cx, cy, r, colour, outline):
    draw.ellipse((cx - r, cy - r * 1.2, cx + r, cy + r * 0.8), fill=colour, outline=outline, width=SCALE)
    draw.rectangle((cx - r * 0.45, cy + r * 0.7, cx + r * 0.45, cy + r * 1.25), fill=(190, 196, 206),
                   outline=outline, width=SCALE)
    draw.line([(cx - r * 0.45, cy + r * 0.98), (cx + r * 0.45, cy + r * 0.98)], fill=outline, width=SCALE)


# ---------------------------------------------------------------- background

def screen_ground():
    """The screens' ground: the navy gradient under a faint lattice of
    jigsaw seams and a soft glow, 800 x 600."""
    s = 2  # drawn at twice the size and reduced
    W, H = 800 * s, 600 * s
    img = gradient((W, H), *SCREEN)
    draw = ImageDraw.Draw(img)
    # A faint lattice of jigsaw seams over the whole screen.
    for x in range(0, W, 40 * s):
        draw.line([(x, 0), (x, H)], fill=(24, 42, 82), width=s)
    for y in range(0, H, 40 * s):
        draw.line([(0, y), (W, y)], fill=(24, 42, 82), width=s)
    for x in range(20 * s, W, 40 * s):
        for y in range(20 * s, H, 40 * s):
            draw.ellipse((x - 5 * s, y - 25 * s, x + 5 * s, y - 15 * s), outline=(24, 42, 82), width=s)
    glow = Image.new("L", (W, H), 0)
    ImageDraw.Draw(glow).ellipse((160 * s, 0, 640 * s, 520 * s), fill=70)
    img.paste((40, 70, 130), (0, 0), glow.filter(ImageFilter.GaussianBlur(90 * s)))
    return img.resize((800, 600), Image.LANCZOS)


def tray_box(row_x):
    """The word tray: the word box (centred at 400) and the letter row above its shelf."""
    half = TRAY_HALF if row_x == ROW_X else RACING_TRAY_HALF
    return (row_x - half, TRAY_TOP, row_x + half, TRAY_BOTTOM)


def message_band(row_x):
    """The strip's visible x range: inside the tray around the row at row_x."""
    left, _, right, _ = tray_box(row_x)
    return max(MESSAGE_BAND[0], left + TRAY_RIM), min(MESSAGE_BAND[1], right - TRAY_RIM)


def background(row_x=ROW_X):
    """The play screen's background, its word tray around a letter row centred at row_x."""
    big = screen_ground().resize((800 * SCALE, 600 * SCALE), Image.BICUBIC)
    # The picture frame, its top edge under the racing name.
    x0, y0, x1, y1 = PICTURE
    gold_panel(big, None, (x0 - 9, y0 - 8, x1 + 9, y1 + 8), 10, face=((6, 12, 28), (6, 12, 28)), rim=8)
    # A thin band for the racing name along the top.
    band = scaled((250, 2, 540, 18))
    ImageDraw.Draw(big).rounded_rectangle(band, 6 * SCALE, fill=(8, 16, 38), outline=(44, 70, 120), width=SCALE)
    # The logo plate that the duel and racing plates cover.
    logo = plaque(PLATE_SIZE[0], PLATE_SIZE[1], "TAVE LORE")
    # The word tray: the word box, message strip and letter row sit on it.
    tray = tray_box(row_x)
    d = ImageDraw.Draw(big)
    d.rounded_rectangle(scaled(tray), 16 * SCALE, fill=(10, 22, 50), outline=(50, 86, 146), width=SCALE)
    mx0, mx1 = message_band(row_x)
    d.rounded_rectangle(scaled((mx0, 346, mx1, 368)), 8 * SCALE, fill=(18, 36, 76))
    # The shelf under the letters.
    shelf = (tray[0] + 2 * TRAY_RIM, tray[2] - 2 * TRAY_RIM)
    d.rounded_rectangle(scaled((shelf[0], 428, shelf[1], 434)), 3 * SCALE, fill=(4, 8, 20))
    d.line(scaled((shelf[0] + 8, 435, shelf[1] - 8, 435)), fill=(60, 96, 156), width=SCALE)
    # Button trays: the word buttons and the game buttons.
    for box in ((206, 452, 594, 504), (60, 464, 204, 598)):
        d.rounded_rectangle(scaled(box), 12 * SCALE, fill=(8, 18, 42), outline=(44, 76, 132), width=SCALE)
    img = big.resize((800, 600), Image.LANCZOS)
    paste_keyed(img, logo, box_of(PLATE_CENTRE, PLATE_SIZE)[:2])
    return img


def paste_keyed(dest, image, at):
    mask = ImageChops.difference(image, Image.new("RGB", image.size, KEY)).convert("L").point(
        lambda v: 255 if v else 0)
    dest.paste(image, at, mask)


# ---------------------------------------------------------------- side panels

def keyed_picture(size, draw_on):
    """A keyed picture of a size: draw_on(big, shape) draws at SCALE."""
    w, h = size
    big = big_canvas(w, h)
    shape = Image.new("L", (w * SCALE, h * SCALE), 0)
    draw_on(big, shape)
    return keyed(big, shape)


def local(box, origin):
    return (box[0] - origin[0], box[1] - origin[1], box[2] - origin[0], box[3] - origin[1])


def labelled_well(big, origin, label, centre, size, label_y):
    box = local(box_of(centre, size), origin)
    well(big, box)
    text(big, ((box[0] + box[2]) / 2, label_y - origin[1]), label, HEADING, 14, fill=(250, 216, 120))


def placed_picture(centre, size, draw_inside, radius=0):
    """A keyed picture of a size centred on a screen point; with a radius it
    is a gold-rimmed panel. draw_inside(big, shape, origin) adds the rest,
    origin being the picture's top-left on the screen."""
    origin = box_of(centre, size)

    def draw(big, shape):
        if radius:
            gold_panel(big, shape, (0, 0) + size, radius)
        draw_inside(big, shape, origin)
    return keyed_picture(size, draw), origin


def side_panel():
    def inside(big, shape, origin):
        labelled_well(big, origin, "SCORE", *SCORE_WELL, label_y=190)
        labelled_well(big, origin, "LEVEL", *LEVEL_WELL, label_y=301)
        d = ImageDraw.Draw(big)
        for y in (252, 366):
            d.line(scaled((24 - origin[0], y - origin[1], 200 - origin[0], y - origin[1])), fill=(80, 120, 190),
                   width=SCALE)
        slot = local(box_of(*HINT_SLOT), origin)
        well(big, slot, radius=10, fill=(8, 18, 44))
        bulb(d, (62 - origin[0]) * SCALE, (408 - origin[1]) * SCALE, 11 * SCALE, (255, 226, 110), (90, 60, 10))
    return placed_picture(SIDE_CENTRE, SIDE_SIZE, inside, radius=14)


def racing_round_panel():
    def inside(big, shape, origin):
        labelled_well(big, origin, "ROUND", (113, 230), (96, 38), label_y=199)
    return placed_picture((113, 221), (190, 70), inside, radius=12)


def racing_meter_panel():
    """The gauge's panel, its bottom clear of the racing row's first tile (y 382)."""
    size, bottom = (196, 128), 376

    def inside(big, shape, origin):
        gold_panel(big, shape, (0, 0, size[0], bottom - origin[1]), 12)
        d = ImageDraw.Draw(big)
        well(big, local(box_of((113, 312), (METER_SIZE[0] + 8, METER_SIZE[1] + 6)), origin), radius=10)
        for cx, label in ((52, "NEXT"), (174, "PIECE")):
            draw_piece_icon(d, (cx - origin[0]) * SCALE, (316 - origin[1]) * SCALE, 11 * SCALE, (250, 208, 92),
                            (120, 72, 14))
            text(big, (cx - origin[0], 346 - origin[1]), label, HEADING, 12, fill=(250, 216, 120))
    return placed_picture((112, 322), size, inside)


def pane_base(draw_inside):
    """A right-hand pane: its visible part is PANE_BOX."""
    return placed_picture(PANE_CENTRE, PANE_SIZE, draw_inside)


def word_pane():
    def inside(big, shape, origin):
        gold_panel(big, shape, local(PANE_BOX, origin), 16)
        d = ImageDraw.Draw(big)
        x0, y0, x1, y1 = scaled(local(PANE_BOX, origin))
        for y in range(y0 + 40 * SCALE, y1 - 20 * SCALE, 24 * SCALE):  # faint ruled lines
            d.line([(x0 + 14 * SCALE, y), (x1 - 14 * SCALE, y)], fill=(40, 72, 130), width=SCALE)
    return pane_base(inside)


POWERUP_KINDS = {
    # kind: (ring colour, badge colour, badge mark)
    "DOUBLE": ((60, 190, 70), (38, 140, 44), "x2"),
    "TRIPLE": ((150, 90, 235), (96, 40, 180), "x3"),
    "FREEHINT": ((255, 210, 60), (214, 150, 20), "bulb"),
    "BLOCKERFREEZE": ((110, 200, 255), (30, 120, 210), "snow"),
    "EXTRALETTER": ((255, 140, 40), (210, 80, 20), "+"),
    "EXTRATURN": ((150, 160, 175), (90, 100, 118), "+T"),
    "2EXTRATURNS": ((150, 160, 175), (90, 100, 118), "2T"),
    "3EXTRATURNS": ((150, 160, 175), (90, 100, 118), "3T"),
}


def badge(draw, cx, cy, r, kind):
    ring, colour, mark = POWERUP_KINDS[kind]
    s = SCALE
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour, outline=(20, 24, 40), width=s)
    draw.ellipse((cx - r + 2 * s, cy - r + 2 * s, cx + r - 2 * s, cy), fill=lighter(colour, 0.25))
    if mark == "bulb":
        bulb(draw, cx, cy, r * 0.45, (255, 240, 150), (80, 50, 0))
    elif mark == "snow":
        snowflake(draw, cx, cy, r * 0.7, WHITE, int(1.6 * s))
    else:
        f = fit_font(SYMBOLS, mark, int(r * 1.6), int(r * 1.2))
        draw.text((cx + s * 0.5, cy + s * 0.5), mark, font=f, fill=(20, 24, 40), anchor="mm")
        draw.text((cx, cy), mark, font=f, fill=WHITE, anchor="mm")


def duel_pane():
    def inside(big, shape, origin):
        box = local(PANE_BOX, origin)
        gold_panel(big, shape, box, 16, face=((70, 40, 110), (22, 16, 58)))
        d = ImageDraw.Draw(big)
        cx = (box[0] + box[2]) / 2
        ribbon(big, (box[0] + 12, 14, box[2] - 12, 48), colours=((150, 60, 70), (90, 24, 40)))
        text(big, (cx, 31), "WORD DUEL", HEADING, 20)
        paragraph(big, (box[0] + 16, 58, box[2] - 16, 112), "Fill your meter faster than the blocker fills its own!",
                  LABEL, 11, fill=(236, 226, 250))
        for label, y in (("BLOCKER", 205), ("YOU", 312)):
            meter = local(box_of((733, y), (METER_SIZE[0] + 8, METER_SIZE[1] + 6)), origin)
            well(big, meter, radius=10)
            text(big, (box[0] + 52, y - origin[1] - 16), label, HEADING, 13, fill=(250, 216, 120))
        d.ellipse(scaled((box[0] + 36, 205 - 4, box[0] + 68, 205 + 28)), fill=(150, 40, 40), outline=(60, 10, 10),
                  width=SCALE)  # the blocker's mark: a red stop disc
        d.line(scaled((box[0] + 43, 205 + 12, box[0] + 61, 205 + 12)), fill=WHITE, width=4 * SCALE)
        draw_piece_icon(d, (box[0] + 50) * SCALE, (312 + 14) * SCALE, 10 * SCALE, (120, 210, 110), (20, 70, 20))
        # The power-up legend.
        text(big, (cx, 392), "SPECIAL TILES", HEADING, 13, fill=(250, 216, 120))
        rows = (("DOUBLE", "Word scores double"), ("TRIPLE", "Word scores triple"),
                ("FREEHINT", "A free word"), ("BLOCKERFREEZE", "Freezes the blocker"),
                ("EXTRALETTER", "One more letter"))
        for i, (kind, label) in enumerate(rows):
            y = 424 + i * 34
            badge(d, (box[0] + 30) * SCALE, y * SCALE, 13 * SCALE, kind)
            text(big, (box[0] + 52, y), label, LABEL, 12, fill=(236, 226, 250), anchor="lm")
    return pane_base(inside)


def racing_pane():
    def inside(big, shape, origin):
        for y in RACER_Y:
            box = local((RACER_X - 88, max(0, y - 96), RACER_X + 88, y + 100), origin)
            gold_panel(big, shape, box, 12, rim=4)
            view = local(box_of((RACER_X, y + 1), (166, 126)), origin)
            well(big, view, radius=4, fill=(4, 8, 20))
            name = local((RACER_X - 82, y - 93, RACER_X + 82, y - 61), origin)
            ribbon(big, name, colours=((236, 240, 246), (176, 186, 204)), radius=6)  # light, for dark names
            letters = local((RACER_X - 82, y + 65, RACER_X + 82, y + 98), origin)
            well(big, letters, radius=6)
    return pane_base(inside)


def separator():
    size = (150, 6)

    def draw(big, shape):
        W, H = size[0] * SCALE, size[1] * SCALE
        d = ImageDraw.Draw(shape)
        d.polygon([(0, H / 2), (W / 2, 0), (W, H / 2), (W / 2, H)], fill=255)
        big.paste(gradient((W, H), (255, 232, 150), (170, 110, 26)), (0, 0))
    return keyed_picture(size, draw)


# ---------------------------------------------------------------- numbers

def number_glyphs():
    """Digits 0-9 of one width, 10 a blank cell, 11 the comma; drawn on the
    wells' colour so that their edges blend into it."""
    w, h = 18, 26
    out = {}
    for frame, ch in list(enumerate("0123456789")) + [(10, ""), (11, ",")]:
        width = 8 if frame == 11 else w
        big = Image.new("RGB", (width * SCALE, h * SCALE), WELL)
        shape = Image.new("L", big.size, 0)
        if ch:
            f = font(LABEL, 24 * SCALE)
            ImageDraw.Draw(shape).text((width * SCALE / 2, h * SCALE / 2), ch, font=f, anchor="mm", fill=255)
            ImageDraw.Draw(big).text((width * SCALE / 2, h * SCALE / 2), ch, font=f, anchor="mm",
                                     fill=(255, 226, 120))
            shape = shape.filter(ImageFilter.MaxFilter(5))
        small = big.resize((width, h), Image.LANCZOS)
        mask = shape.resize((width, h), Image.BOX).point(lambda v: 255 if v >= 40 else 0)
        glyph = Image.new("RGB", (width, h), KEY)
        glyph.paste(small, (0, 0), mask)
        out[frame] = glyph
    return out


# ---------------------------------------------------------------- meters

def meter_frame(level, fill):
    """Frame level (0 empty .. 42 full) of a vertical gauge."""
    w, h = METER_SIZE

    def draw(big, shape):
        s = SCALE
        gold_panel(big, shape, (0, 0, w, h), 10, face=((6, 12, 28), (14, 24, 50)), rim=4)
        inner_top, inner_bottom = 7, h - 7
        top = inner_bottom - (inner_bottom - inner_top) * level / 42
        if level:
            tube = Image.new("L", big.size, 0)
            ImageDraw.Draw(tube).rounded_rectangle(scaled((7, inner_top, w - 7, inner_bottom)), 6 * s, fill=255)
            cut = Image.new("L", big.size, 0)
            ImageDraw.Draw(cut).rectangle((0, int(top * s), w * s, h * s), fill=255)
            mask = ImageChops.multiply(tube, cut)
            liquid = Image.new("RGB", big.size)
            ld = ImageDraw.Draw(liquid)
            for x in range(w * s):  # lit from the left
                t = abs(x / (w * s) - 0.38) * 2.2
                ld.line([(x, 0), (x, h * s)], fill=mix(lighter(fill[0], 0.35), fill[1], min(1, t)))
            big.paste(liquid, (0, 0), mask)
            ImageDraw.Draw(big).line(scaled((9, top, w - 9, top)), fill=lighter(fill[0], 0.6), width=s)
        d = ImageDraw.Draw(big)
        for k in range(1, 4):  # quarter marks
            y = inner_bottom - (inner_bottom - inner_top) * k / 4
            d.line(scaled((w - 14, y, w - 8, y)), fill=(250, 226, 150), width=s)
        d.rounded_rectangle(scaled((11, inner_top + 4, 13, inner_bottom - 10)), s, fill=(150, 170, 200))  # gloss
    return keyed_picture(METER_SIZE, draw)


def freeze_indicator():
    size = (62, 58)

    def draw(big, shape):
        s = SCALE
        d = ImageDraw.Draw(shape)
        d.rounded_rectangle((0, 0, size[0] * s - 1, size[1] * s - 1), 14 * s, fill=255)
        big.paste(gradient(big.size, (200, 238, 255), (60, 140, 220)), (0, 0))
        bd = ImageDraw.Draw(big)
        bd.rounded_rectangle((s, s, size[0] * s - 1 - s, size[1] * s - 1 - s), 13 * s, outline=(240, 252, 255),
                             width=2 * s)
        bd.polygon([(6 * s, 6 * s), (30 * s, 6 * s), (8 * s, 24 * s)], fill=(230, 248, 255))
        snowflake(bd, size[0] * s / 2, size[1] * s / 2, 22 * s, (20, 70, 150), 4 * s)
        snowflake(bd, size[0] * s / 2, size[1] * s / 2, 22 * s, WHITE, 2 * s)
    return keyed_picture(size, draw)


FREEZE_X = (0, 13, 27, 46, 0, 20, 35, 46, 0, 19, 32, 48, 0, 16, 30, 41)
FREEZE_Y = (0, 0, 0, 0, 16, 10, 7, 14, 29, 23, 23, 29, 40, 45, 39, 37)


def freeze_pieces(indicator):
    """The 16 burst pieces: piece i starts at its offset and reaches the next
    piece of its row and the lowest top of the row below, so that together
    they cover the whole indicator."""
    w, h = indicator.size
    pieces = []
    for i in range(16):
        row, col = divmod(i, 4)
        right = FREEZE_X[i + 1] if col < 3 else w
        bottom = max(FREEZE_Y[4 * (row + 1):4 * (row + 2)]) if row < 3 else h
        pieces.append(indicator.crop((FREEZE_X[i], FREEZE_Y[i], right, bottom)))
    return pieces


# ---------------------------------------------------------------- letter tiles

def tile_big(letter, size=TILE, face=CREAM, ink=(74, 36, 8), radius=8, bevel=3, font_size=34):
    s = SCALE
    W = size * s
    big = Image.new("RGB", (W, W), (14, 18, 32))
    shape = Image.new("L", (W, W), 0)
    ImageDraw.Draw(shape).rounded_rectangle((0, 0, W - 1, W - 1), radius * s, fill=255)
    big.paste(gradient((W, W), darker(face[1], 0.35), darker(face[1], 0.55)), (0, 0), shape)
    inner = Image.new("L", (W, W), 0)
    ImageDraw.Draw(inner).rounded_rectangle((s, s, W - 1 - 2 * s, W - 1 - 2 * s), (radius - 1) * s, fill=255)
    big.paste(lighter(face[0], 0.5), (0, 0), inner)
    top = Image.new("L", (W, W), 0)
    b = bevel * s
    ImageDraw.Draw(top).rounded_rectangle((b, b, W - 1 - b, W - 1 - b), max(1, radius - bevel) * s, fill=255)
    big.paste(gradient((W, W), *face), (0, 0), top)
    if letter:
        d = ImageDraw.Draw(big)
        f = font(SYMBOLS, font_size * s)
        c = (W / 2, W / 2 + s)
        d.text((c[0], c[1] + s), letter, font=f, fill=lighter(face[0], 0.7), anchor="mm")
        d.text(c, letter, font=f, fill=ink, anchor="mm")
    return big, shape


def letter_tile(letter):
    return keyed(*tile_big(letter))


def tile_shadow():
    W = TILE * SCALE
    shape = Image.new("L", (W, W), 0)
    ImageDraw.Draw(shape).rounded_rectangle((0, 0, W - 1, W - 1), 8 * SCALE, fill=255)
    return keyed(Image.new("RGB", (W, W), (0, 0, 0)), shape)


def tile_highlight():
    W = TILE * SCALE
    shape = Image.new("L", (W, W), 0)
    ImageDraw.Draw(shape).rounded_rectangle((0, 0, W - 1, W - 1), 8 * SCALE, outline=255, width=6 * SCALE)
    big = Image.new("RGB", (W, W), (255, 250, 200))
    ImageDraw.Draw(big).rounded_rectangle((0, 0, W - 1, W - 1), 8 * SCALE, outline=(255, 214, 60), width=3 * SCALE)
    return keyed(big, shape)


def powerup_overlay(kind):
    """A coloured ring and a badge in the top-right corner, clear of the
    letter; its edges are blended against the tile under it."""
    ring, colour, _ = POWERUP_KINDS[kind]
    big, _ = tile_big("")
    s = SCALE
    W = TILE * s
    shape = Image.new("L", (W, W), 0)
    sd = ImageDraw.Draw(shape)
    sd.rounded_rectangle((0, 0, W - 1, W - 1), 8 * s, outline=255, width=4 * s)
    r = 10 * s
    cx, cy = W - r - s, r + s
    sd.ellipse((cx - r, cy - r, cx + r, cy + r), fill=255)
    d = ImageDraw.Draw(big)
    d.rounded_rectangle((s, s, W - 1 - s, W - 1 - s), 7 * s, outline=ring, width=3 * s)
    badge(d, cx, cy, r, kind)
    return keyed(big, shape)


def small_tile(letter, face, ink, w=17, h=22, font_size=16):
    s = SCALE
    big = Image.new("RGB", (w * s, h * s), darker(face[1], 0.5))
    shape = Image.new("L", big.size, 0)
    ImageDraw.Draw(shape).rounded_rectangle((0, 0, w * s - 1, h * s - 1), 3 * s, fill=255)
    face_mask = Image.new("L", big.size, 0)
    ImageDraw.Draw(face_mask).rounded_rectangle((s, s, w * s - 1 - s, h * s - 1 - s), 2 * s, fill=255)
    big.paste(gradient(big.size, *face), (0, 0), face_mask)
    if letter:
        ImageDraw.Draw(big).text((w * s / 2, h * s / 2 + s / 2), letter, font=font(LABEL, font_size * s), fill=ink,
                                 anchor="mm")
    return keyed(big, shape)


# ---------------------------------------------------------------- word area

def word_box():
    (cx, cy), (w, h) = WORD_BOX

    def draw(big, shape):
        gold_panel(big, shape, (0, 0, w, h), 12, face=((10, 22, 52), (20, 40, 84)), rim=4)
    return keyed_picture((w, h), draw)


def message_covers(ground, row_x=ROW_X):
    """The strip under the word, cut from the background; outside the band
    it is keyed, so it never covers the right pane."""
    centre, size = MESSAGE
    cover = crop_at(ground, (0, 0), centre, size)
    left = centre[0] - size[0] // 2
    band = message_band(row_x)
    px = cover.load()
    for x in range(size[0]):
        if not band[0] <= left + x < band[1]:
            for y in range(size[1]):
                px[x, y] = KEY
    return cover


def splash(frame):
    size = 28

    def draw(big, shape):
        s = SCALE
        c = size * s / 2
        r = (5 + frame * 2.5) * s
        for target, colour in ((shape, 255), (big, (255, 236, 140))):
            d = ImageDraw.Draw(target)
            for k in range(8):
                a = math.pi / 4 * k + frame * 0.2
                rr = r if k % 2 == 0 else r * 0.6
                d.line([(c, c), (c + rr * math.cos(a), c + rr * math.sin(a))], fill=colour, width=int(2.5 * s))
            d.ellipse((c - 3 * s, c - 3 * s, c + 3 * s, c + 3 * s), fill=colour if target is shape else WHITE)
    return keyed_picture((size, size), draw)


# ---------------------------------------------------------------- end panels

def jigsaw_regions(size, origin, cuts, tabs):
    """Labels every pixel of a panel with its piece: cuts(x, y) names the
    piece of a screen point, tabs are (centre x, centre y, piece) knobs."""
    w, h = size
    labels = Image.new("L", size, 0)
    px = labels.load()
    for y in range(h):
        for x in range(w):
            sx, sy = x + origin[0], y + origin[1]
            piece = cuts(sx, sy)
            for tx, ty, owner in tabs:
                if (sx - tx) ** 2 + (sy - ty) ** 2 <= 11 * 11:
                    piece = owner
            px[x, y] = piece
    return labels


def panel_picture(size, draw_inside):
    big = big_canvas(*size)
    gold_panel(big, None, (0, 0) + size, 18)
    draw_inside(big)
    return big.resize(size, Image.LANCZOS)


def rounded_mask(size, radius=18):
    mask = Image.new("L", (size[0] * SCALE, size[1] * SCALE), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, mask.width - 1, mask.height - 1), radius * SCALE, fill=255)
    return mask.resize(size, Image.BOX).point(lambda v: 255 if v >= 128 else 0)


def cut_pieces(panel, origin, labels, outline, boxes):
    """Each piece: its bounding box of the panel, keyed outside the piece;
    its shadow: the same shape in black."""
    pieces, shadows = [], []
    for number, box in enumerate(boxes, start=1):
        local_box = local(box, origin)
        mask = labels.point(lambda v, n=number: 255 if v == n else 0)
        mask = ImageChops.multiply(mask, outline).crop(local_box)
        piece = Image.new("RGB", mask.size, KEY)
        piece.paste(panel.crop(local_box), (0, 0), mask)
        shadow = Image.new("RGB", mask.size, KEY)
        shadow.paste((0, 0, 0), (0, 0), mask)
        pieces.append(piece)
        shadows.append(shadow)
    return pieces, shadows


# The level-end panel in the places the game gives (it draws it 28 px further left):
# the pieces fly to their centres, so each piece's box follows from its
# centre and its outer corner.
ENDLEVEL_BOX = (181, 288, 619, 592)
ENDLEVEL_CENTRES = ((293, 378), (486, 366), (302, 504), (495, 493))
# Tall enough to cover the emptied word box above it, with the click prompt
# inside its lower rim.
GAMEOVER_BOX = (187, 274, 609, 596)
GAMEOVER_CENTRES = ((300, 435), (485, 435))


def piece_boxes(panel_box, centres, corners):
    boxes = []
    for (cx, cy), (cornx, corny) in zip(centres, corners):
        x = panel_box[0] if cornx == 0 else panel_box[2]
        y = panel_box[1] if corny == 0 else panel_box[3]
        x0, x1 = sorted((x, 2 * cx - x))
        y0, y1 = sorted((y, 2 * cy - y))
        boxes.append((x0, y0, x1, y1))
    return boxes


def endlevel_set():
    box = ENDLEVEL_BOX
    size = (box[2] - box[0], box[3] - box[1])

    def inside(big):
        o = box[:2]
        ribbon(big, local((193, 300, 607, 348), o), radius=10)
        well(big, local((200, 364, 600, 490), o), radius=10)
        well(big, local((196, 508, 604, 556), o), radius=10, fill=(40, 26, 8))
    panel = panel_picture(size, inside)
    boxes = piece_boxes(box, ENDLEVEL_CENTRES, ((0, 0), (1, 0), (0, 1), (1, 1)))

    def cuts(x, y):
        if x < 379:
            return 1 if y < 442 else 3
        if y < 419:
            return 2
        return 3 if (x < 397 and y >= 442) else 4
    labels = jigsaw_regions(size, box[:2], cuts, ((390, 353, 1), (280, 431, 3), (500, 430, 2), (386, 517, 4)))
    pieces, shadows = cut_pieces(panel, box[:2], labels, rounded_mask(size), boxes)
    texts = {5: ((400, 323), (426, 54)), 6: ((400, 427), (392, 118)), 7: ((400, 532), (426, 46))}
    frames = {n: crop_at(panel, box[:2], c, s) for n, (c, s) in texts.items()}
    return pieces, shadows, frames, boxes


GAMEOVER_LINES = {
    # frame: (words, plaque or line)
    3: "GAME OVER",
    8: "RACE OVER",
    11: "RACE ABANDONED",
    10: "All five rounds have been raced.",
    12: "You left the race early.",
}


def gameover_set():
    box = GAMEOVER_BOX
    size = (box[2] - box[0], box[3] - box[1])

    def inside(big):
        # The figures' well follows the banner and the reason line under it.
        well(big, local((200, 396, 596, 528), box[:2]), radius=10)
    panel = panel_picture(size, inside)
    boxes = piece_boxes(box, GAMEOVER_CENTRES, ((0, 0), (1, 0)))
    labels = jigsaw_regions(size, box[:2], lambda x, y: 1 if x < 387 else 2, ((398, 380, 1), (376, 500, 2)))
    pieces, shadows = cut_pieces(panel, box[:2], labels, rounded_mask(size), boxes)
    frames = {9: crop_at(panel, box[:2], (398, 462), (410, 132))}
    for frame in (10, 12):
        line = crop_at(panel, box[:2], (398, 378), (380, 20))
        big = line.resize((line.width * SCALE, line.height * SCALE), Image.BICUBIC)
        text(big, (190, 10), GAMEOVER_LINES[frame], LABEL, 13, fill=(255, 236, 170))
        frames[frame] = big.resize(line.size, Image.LANCZOS)
    for frame in (3, 8, 11):
        frames[frame] = plaque(260, 32, GAMEOVER_LINES[frame])
    return pieces, shadows, frames, boxes


# ---------------------------------------------------------------- pop-up hints

POPUPS = {
    # frame: (text, width, tail side, tail x offset from the centre); each
    # fits its place (GetStaticHintPlace in game/play/PopupHints.cpp) beside
    # what it names without covering a control.
    1: ("Find every word of this list to finish the level.", 180, "up", 0),
    2: ("Stuck? A hint shows a letter of every word you still need.", 190, "down", 50),
    3: ("Shuffle the letters to see new words in them.", 104, "up", -39),
    4: ("Picture complete! Go on to the next level here.", 100, "right", 0),
    5: ("Your words fill this meter. A full meter wins you a piece.", 180, "up", 35),
    6: ("The blocker fills its meter too. Beat it to the picture!", 180, "down", 35),
    7: ("You won a free word! Click here to play it.", 100, "right", 0),
    8: ("Takes back the last letter", 150, "down", 0),
    9: ("Brings back your last word", 150, "down", 0),
    10: ("Nearly there! Uncover the whole picture.", 190, "right", 0),
}


def popup(label, width, side, offset):
    lines = wrap(label, LABEL, 12, width - 20)
    body_h = 14 + 15 * len(lines)
    tail = 12
    w = width + (tail if side == "right" else 0)
    h = body_h + (tail if side in ("up", "down") else 0)
    top = tail if side == "up" else 0

    def draw(big, shape):
        s = SCALE
        body = scaled((0, top, width, top + body_h))
        cx = (width / 2 + offset) * s
        if side == "up":
            tri = [(cx - 8 * s, top * s + 2 * s), (cx, 0), (cx + 8 * s, top * s + 2 * s)]
        elif side == "down":
            tri = [(cx - 8 * s, (top + body_h) * s - 2 * s), (cx, h * s - 1), (cx + 8 * s, (top + body_h) * s - 2 * s)]
        else:
            my = body_h * s / 2
            tri = [(width * s - 2 * s, my - 8 * s), (w * s - 1, my), (width * s - 2 * s, my + 8 * s)]
        for target, fill in ((shape, 255), (big, (150, 96, 24))):
            d = ImageDraw.Draw(target)
            d.rounded_rectangle(body, 10 * s, fill=fill)
            d.polygon(tri, fill=fill)
        d = ImageDraw.Draw(big)
        inner = [body[0] + 2 * s, body[1] + 2 * s, body[2] - 2 * s, body[3] - 2 * s]
        d.rounded_rectangle(inner, 8 * s, fill=(255, 246, 220))
        shrink = [(x + (cx - x) * 0.25 if side != "right" else x - 2 * s, y) for x, y in tri]
        d.polygon(shrink, fill=(255, 246, 220))
        for i, line in enumerate(lines):
            text(big, (width / 2, top + 7 + 7.5 + 15 * i), line, LABEL, 12, fill=INK, shadow=None)
    return keyed_picture((w, h), draw)


# ---------------------------------------------------------------- tips

TIPS = {
    "TAVELORE": (
        ("BUILD WORDS", "Click the letters, or type them, to build a word, then press SUBMIT or Enter. "
         "Every new word of three letters or more scores, and brings the next piece of the picture nearer."),
        ("UNCOVER THE PICTURE", "Every few words, a piece of the picture appears; long words bring it sooner. "
         "Uncover the whole picture and find the listed words to finish the level."),
        ("THE WORD LIST", "The list on the right holds every word hidden in your letters. "
         "Long words uncover the picture fastest: look for them first."),
        ("STUCK?", "SHUFFLE (Space) mixes the letters so new words show. "
         "HINT (Insert) reveals one letter of every word you still need."),
        ("QUICK KEYS", "Backspace takes back a letter, Home clears the word, "
         "and Enter on an empty word brings back your last word."),
    ),
    "WORDDUEL": (
        ("WORD DUEL", "Every third level is a duel against the blocker. Your words fill your meter; "
         "the blocker fills its own. Special tiles: x2 and x3 multiply the score, the bulb gives a free word, "
         "the snowflake freezes the blocker and + deals one more letter."),
    ),
    "RACING": (
        ("LETTER RACING", "Race three players over five rounds, each racer on letters of its own. "
         "Uncover your picture first to win the round; the best places win the race."),
    ),
}
TIP_SIZE = (480, 300)


def button_picture(name):
    return Image.open(os.path.join(IMAGES, "BUTTONS", name, "F01.PNG")).convert("RGB")


def keycap(label):
    w = 18 + int(font(LABEL, 12).getlength(label))

    def draw(big, shape):
        ImageDraw.Draw(shape).rounded_rectangle((0, 0, w * SCALE - 1, 26 * SCALE - 1), 5 * SCALE, fill=255)
        big.paste(gradient(big.size, (236, 240, 246), (150, 160, 178)), (0, 0))
        text(big, (w / 2, 12), label, LABEL, 12, fill=INK, shadow=None)
    return keyed_picture((w, 26), draw)


def badge_picture(kind):
    def draw(big, shape):
        c = 14 * SCALE
        ImageDraw.Draw(shape).ellipse((0, 0, 28 * SCALE - 1, 28 * SCALE - 1), fill=255)
        badge(ImageDraw.Draw(big), c, c, c - SCALE, kind)
    return keyed_picture((28, 28), draw)


def tip_illustration(mode, number):
    """The pictures in a tip: the very tiles, buttons and meters it talks about."""
    if mode == "WORDDUEL":
        return [badge_picture(k) for k in ("DOUBLE", "TRIPLE", "FREEHINT", "BLOCKERFREEZE", "EXTRALETTER")]
    if mode == "RACING":
        return [small_tile(ch, CREAM, (74, 36, 8), w=16, h=18, font_size=13) for ch in "RACE"]
    return {
        1: lambda: [letter_tile(ch) for ch in "WORD"] + [button_picture("SUBMIT")],
        2: lambda: [piece_icon()],
        3: lambda: [small_tile(ch, CREAM, (74, 36, 8)) for ch in "TONE"] +
                   [small_tile("", ((240, 110, 96), (160, 36, 30)), WHITE) for _ in range(4)],
        4: lambda: [button_picture("SHUFFLE"), button_picture("HINT3")],
        5: lambda: [keycap(k) for k in ("Backspace", "Home", "Enter")],
    }[number]()


def piece_icon():
    def draw(big, shape):
        for target, fill, outline in ((shape, 255, 255), (big, (250, 208, 92), (120, 72, 14))):
            draw_piece_icon(ImageDraw.Draw(target), 20 * SCALE, 24 * SCALE, 13 * SCALE, fill, outline)
    return keyed_picture((44, 44), draw)


def tip_picture(mode, number, count, title, body):
    img = box_frame(*TIP_SIZE)
    w, h = img.size
    big = img.resize((w * SCALE, h * SCALE), Image.BICUBIC)
    text(big, (w / 2 - 2, 38), title, HEADING, 22)
    text(big, (w - 50, 38), "%d/%d" % (number, count), LABEL, 12, fill=(200, 220, 250))
    paragraph(big, (30, 76, w - 34, 176), body, LABEL, 14, fill=(236, 242, 252))
    out = big.resize((w, h), Image.LANCZOS)
    pictures = tip_illustration(mode, number)
    gap = 10
    x = (w - SHADOW_OF_BOX - sum(p.width for p in pictures) - gap * (len(pictures) - 1)) // 2
    for picture in pictures:
        paste_keyed(out, picture, (x, 208 - picture.height // 2))
        x += picture.width + gap
    # Keep the key exact where the frame is keyed.
    out.paste(KEY, (0, 0), ImageChops.difference(img, Image.new("RGB", img.size, KEY)).convert("L").point(
        lambda v: 0 if v else 255))
    return out


# ---------------------------------------------------------------- puzzle view

def view_frames():
    sprite, picture, flash = {}, {}, {}
    for frame, size in ((1, (320, 240)), (2, (160, 120)), (3, (160, 120)), (4, (160, 120))):
        sprite[frame] = gradient(size, (10, 18, 40), (4, 8, 20))
        picture[frame] = gradient(size, (30, 50, 90), (10, 20, 44))
        glow = Image.new("L", size, 0)
        ImageDraw.Draw(glow).ellipse((-size[0] // 4, -size[1] // 4, size[0] * 5 // 4, size[1] * 5 // 4), fill=255)
        f = Image.new("RGB", size, (228, 236, 255))
        f.paste((255, 255, 255), (0, 0), glow.filter(ImageFilter.GaussianBlur(size[0] // 6)))
        flash[frame] = f
    return sprite, picture, flash


# ---------------------------------------------------------------- main

def save_panel(folder, parts, blank, prompt, prompt_size=(150, 22)):
    """A panel's pieces and shadows (frames 1 up), its other frames, the
    blank copies of the frames that texts are drawn into, and the prompt."""
    pieces, shadows, frames, _ = parts
    for n, (piece, shadow) in enumerate(zip(pieces, shadows), start=1):
        save_frame(piece, folder, n)
        save_frame(shadow, folder + "/SHADOWS", n)
    for n, image in frames.items():
        save_frame(image, folder, n)
    for n in blank:
        save_frame(frames[n], folder + "/DUMMY", n)
    save_frame(plaque(*prompt_size, "CLICK TO CONTINUE", size=12), folder, prompt)


def write_all():
    play01 = background()
    save(play01, os.path.join(DATA, "PLAY", "SCREENS", "PLAY01.PNG"))
    out = {"PLAY01": play01}

    side, side_origin = side_panel()
    save_frame(side, "LAYOUTS/TAV", 5)
    save_frame(separator(), "LAYOUTS/TAV", 2)
    pane, pane_origin = word_pane()
    save_frame(pane, "LAYOUTS/TAV", 4)
    duel, _ = duel_pane()
    save_frame(duel, "LAYOUTS/DUEL", 1)
    racing, _ = racing_pane()
    save_frame(racing, "LAYOUTS/RACING", 1)
    rnd, _ = racing_round_panel()
    save_frame(rnd, "LAYOUTS/RACING", 4)
    save_frame(racing_meter_panel()[0], "LAYOUTS/RACING", 8)
    racing_ground = background(RACING_ROW_X)
    save_frame(crop_at(racing_ground, (0, 0), *RACING_TRAY), "LAYOUTS/RACING", 9)
    save_frame(plaque(PLATE_SIZE[0], PLATE_SIZE[1], "RACING", colour=(20, 90, 30)), "LAYOUTS/RACING", 7)
    save_frame(plaque(170, 30, "FINAL ROUND", colour=(120, 20, 10)), "LAYOUTS/RACING", 5)
    save_frame(plaque(PLATE_SIZE[0], PLATE_SIZE[1], "WORD DUEL", colour=(120, 20, 10)), "LAYOUTS/DUEL/MODEPLATE", 1)
    for frame in range(1, 6):
        t = (frame - 1) / 4
        w = round(360 + (200 - 360) * t) // 2 * 2
        h = round(124 + (70 - 124) * t) // 2 * 2
        save_frame(plaque(w, h, "WORD DUEL", colour=(120, 20, 10)), "LAYOUTS/DUEL/SCALING", frame)
    for i, y in enumerate(RACER_Y):
        save_frame(crop_at(racing, pane_origin, (RACER_X, y - 77), (168, 36)), "LAYOUTS/RACING/ERASE", 2 * i + 1)
        save_frame(crop_at(racing, pane_origin, (RACER_X, y + 81), (168, 36)), "LAYOUTS/RACING/ERASE", 2 * i + 2)

    for frame, glyph in number_glyphs().items():
        save_frame(glyph, "NUMBERS/SCORELEVEL", frame)
    save_frame(Image.new("RGB", (170, 26), WELL), "ERASE/SCORE", 1)
    save_frame(Image.new("RGB", (64, 28), WELL), "ERASE/LEVEL", 1)

    for frame, colours in (("PIECE", ((90, 220, 90), (20, 110, 30))), ("BLOCK", ((240, 90, 70), (130, 20, 20)))):
        for level in range(43):
            save_frame(meter_frame(level, colours), "METERS/" + frame, level)
    indicator = freeze_indicator()
    save_frame(indicator, "METERS/FREEZE", 50)
    for i, piece in enumerate(freeze_pieces(indicator), start=1):
        save_frame(piece, "EXPLOSIONS/BLOCKERFREEZE/EXP", i)

    overlays = {kind: powerup_overlay(kind) for kind in POWERUP_KINDS}
    for code in range(65, 91):
        letter = chr(code)
        save_frame(letter_tile(letter), "LETTERTILES/NORMAL", code)
        for kind, overlay in overlays.items():
            save_frame(overlay, "LETTERTILES/POWERUPS/" + kind, code)
        save_frame(small_tile(letter, CREAM, (74, 36, 8)), "LETTERTILES/TAVELORE", code)
        save_frame(small_tile(letter, ((240, 110, 96), (160, 36, 30)), WHITE), "LETTERTILES/TAVELORERED", code)
        save_frame(small_tile(letter, BLUE, WHITE), "LETTERTILES/TAVELOREBLUE", code)
        save_frame(small_tile(letter, CREAM, (74, 36, 8), w=16, h=18, font_size=13), "LETTERTILES/RACING", code)
    save_frame(small_tile("", ((240, 110, 96), (160, 36, 30)), WHITE), "LETTERTILES/TAVELORERED", 0)
    save_frame(small_tile("?", GOLD, WHITE), "LETTERTILES/TAVELOREBLUE", 1)
    save_frame(tile_shadow(), "LETTERTILES/SHADOWS", 1)
    save_frame(tile_highlight(), "LETTERTILES/HIGHLIGHT", 1)

    box = word_box()
    save_frame(box, "WORDAREA/ERASE", 0)
    save_frame(box, "WORDAREA/ERASE", 1)
    for mode, ground, row_x in ((1, play01, ROW_X), (2, play01, ROW_X), (3, racing_ground, RACING_ROW_X)):
        save_frame(message_covers(ground, row_x), "WORDAREA/ERASE/MESSAGE", mode)
    for frame in range(1, 5):
        save_frame(splash(frame), "SPLASH", frame)

    # Both prompts of one size, inside their panels' lower rims.
    save_panel("ENDLEVEL", endlevel_set(), blank=(5, 6, 7), prompt=8)
    save_panel("GAMEOVER", gameover_set(), blank=(9,), prompt=7)

    for frame, args in POPUPS.items():
        save_frame(popup(*args), "POPUPHINTS", frame)
    for mode, tips in TIPS.items():
        for n, (title, body) in enumerate(tips, start=1):
            save_frame(tip_picture(mode, n, len(tips), title, body), "TIPS/" + mode, n, suffix="_IL")

    sprite, picture, flash = view_frames()
    for frame in sprite:
        save_frame(sprite[frame], "PUZZLEVIEW/SPRITE", frame, ext="JPG")
        save_frame(picture[frame], "PUZZLEVIEW/PICTURE", frame, ext="JPG")
        save_frame(flash[frame], "PUZZLEVIEW/FLASH", frame, ext="JPG")


if __name__ == "__main__":
    write_all()
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        import preview_play_screen
        preview_play_screen.write_previews(sys.argv[2])
