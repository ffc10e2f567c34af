#!/usr/bin/python3
"""Draws the screens shown before the title: the maker's logo with its ball,
star and web-address frames, the game's own logo, and the loading screen
with the slot of its progress bar.

The maker is our own small studio, Quillowby Studio: its mark is the word
QUILLOWBY whose O is a glowing ink ball (the LOGO_BALL frames flicker over
it), with a sparkle (LOGO_STAR) over the Q. The game's mark is a jigsaw
piece carrying the letters T and L beside the TAVE LORE plaque. Both share
the look of the buttons, boxes and play screen (make_gui_images.py,
make_box_images.py, make_play_images.py): navy grounds, gold bevelled rims,
Cantarell Extra Bold headings and DejaVu Sans Condensed Bold labels. Keyed
frames are 24-bit PNGs with exact magenta (255, 0, 255) outside their
outline, drawn four times larger and reduced against a dark rim.

Screen places (centres, as the game positions its sprites):
    LOGO_BALL (424, 314), LOGO_STAR (280, 201), LOGO_URL (400, 432);
    the loading bar fills (240, 435)-(560, 439) on the loading screen.

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_logo_images.py
The outputs are committed under data/MAIN/LOADING, LOGO and LOGO2; the build
does not run this script.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import FONT as HEADING  # noqa: E402
from make_box_images import keyed  # noqa: E402
from make_gui_images import SCALE, mix  # noqa: E402
from make_gui_images import FONT as LABEL  # noqa: E402
from make_play_images import DATA, GOLD_RIM, SCREEN, draw_piece_icon, font, gradient, paste_keyed, plaque, save  # noqa: E402
from make_play_images import text as centred_text  # noqa: E402

# The ball is the O of the maker's word, placed so that the whole word is centred.
BALL_AT, STAR_AT, URL_AT = (424, 314), (280, 201), (400, 432)
BAR = (240, 435, 560, 439)
MAKER = "QUILLOWBY"
MAKER_SIZE = 84
INK_BALL = ((120, 200, 255), (22, 60, 160))
URL_TEXT = "quillowby.example"
URL_SIZE = (300, 28)
URL_FRAMES = 8


def ground(glow_centre=(400, 300), glow=70):
    """The navy screen ground with a soft glow and faint scattered jigsaw
    pieces, drawn at twice the size and reduced."""
    s = 2
    W, H = 800 * s, 600 * s
    img = gradient((W, H), *SCREEN)
    draw = ImageDraw.Draw(img)
    for k in range(28):
        # A fixed scatter (golden-angle spiral), never random.
        a = k * 2.39996
        r = 60 + 17 * k
        cx, cy = 400 + r * math.cos(a) * 1.25, 300 + r * math.sin(a)
        draw_piece_icon_outline(draw, cx * s, cy * s, (10 + k % 4 * 3) * s, (22, 40, 80), s)
    light = Image.new("L", (W, H), 0)
    gx, gy = glow_centre
    ImageDraw.Draw(light).ellipse(((gx - 260) * s, (gy - 220) * s, (gx + 260) * s, (gy + 220) * s), fill=glow)
    img.paste((44, 80, 150), (0, 0), light.filter(ImageFilter.GaussianBlur(80 * s)))
    return img.resize((800, 600), Image.LANCZOS)


def draw_piece_icon_outline(draw, cx, cy, r, colour, width):
    body = (cx - r, cy - r, cx + r, cy + r)
    draw.rectangle(body, outline=colour, width=width)
    for tx, ty in ((cx + r * 1.35, cy), (cx, cy - r * 1.35)):
        tr = r * 0.45
        draw.ellipse((tx - tr, ty - tr, tx + tr, ty + tr), outline=colour, width=width)


def keyed_frame(size, draw_on):
    """A keyed frame of a size; draw_on(big, shape) draws at SCALE."""
    w, h = size
    big = Image.new("RGB", (w * SCALE, h * SCALE), (14, 18, 32))
    shape = Image.new("L", big.size, 0)
    draw_on(big, shape)
    return keyed(big, shape)


# ---------------------------------------------------------------- maker's logo

def maker_layout():
    """Left x of the maker's word so that its O is centred on the ball, and
    the font: the word is cut in three, QUILL + O + WBY."""
    f = font(HEADING, MAKER_SIZE)
    head, ball_letter = MAKER[:5], MAKER[5]
    left = BALL_AT[0] - f.getlength(head) - f.getlength(ball_letter) / 2
    return f, left


def ink_ball(big, cx, cy, r, glint, brightness):
    """The ink ball at SCALE: a blue sphere with a glint at an angle."""
    s = SCALE
    top, bottom = mix(INK_BALL[0], (255, 255, 255), brightness), INK_BALL[1]
    d = 2 * r * s
    mask = Image.new("L", (d, d), 0)
    ImageDraw.Draw(mask).ellipse((0, 0, d - 1, d - 1), fill=255)
    big.paste(gradient((d, d), top, bottom), (round((cx - r) * s), round((cy - r) * s)), mask)
    d = ImageDraw.Draw(big)
    d.ellipse(((cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s), outline=GOLD_RIM[0], width=2 * s)
    if glint is not None:
        gx, gy = cx + r * 0.45 * math.cos(glint), cy + r * 0.45 * math.sin(glint)
        gr = r * 0.28
        shine = Image.new("L", big.size, 0)
        ImageDraw.Draw(shine).ellipse(((gx - gr) * s, (gy - gr) * s, (gx + gr) * s, (gy + gr) * s), fill=230)
        big.paste((255, 255, 255), (0, 0), shine.filter(ImageFilter.GaussianBlur(gr * s * 0.4)))


def ball_frame(frame):
    """Frames 1-4: the ball lit from four sides; 5: the first bright flash."""
    size = 64
    r = 26

    def draw_on(big, shape):
        c = size / 2
        ImageDraw.Draw(shape).ellipse(((c - r - 1) * SCALE, (c - r - 1) * SCALE, (c + r + 1) * SCALE,
                                       (c + r + 1) * SCALE), fill=255)
        if frame == 5:
            ink_ball(big, c, c, r, None, 0.85)
        else:
            ink_ball(big, c, c, r, -math.pi * 0.75 + frame * math.pi / 2, 0.1 * frame)
    return keyed_frame((size, size), draw_on)


def star_frame(frame):
    """A four-pointed gold sparkle; frames 0-3 from small to large."""
    size = 56
    r = (9, 14, 20, 26)[frame]

    def draw_on(big, shape):
        c = size / 2 * SCALE
        inner = r * 0.22 * SCALE
        points = []
        for k in range(8):
            a = math.pi / 4 * k - math.pi / 2
            rad = r * SCALE if k % 2 == 0 else inner
            points.append((c + rad * math.cos(a), c + rad * math.sin(a)))
        ImageDraw.Draw(shape).polygon(points, fill=255)
        glow = Image.new("L", big.size, 0)
        ImageDraw.Draw(glow).polygon(points, fill=255)
        big.paste(gradient(big.size, (255, 246, 200), GOLD_RIM[0]), (0, 0), glow)
        ImageDraw.Draw(big).ellipse((c - inner, c - inner, c + inner, c + inner), fill=(255, 255, 255))
    return keyed_frame((size, size), draw_on)


def url_frame(frame):
    """The web address writing itself out: frame n shows n eighths of it."""
    shown = URL_TEXT[:round(len(URL_TEXT) * frame / URL_FRAMES)]

    def draw_on(big, shape):
        w, h = URL_SIZE
        box = (0, 0, w * SCALE - 1, h * SCALE - 1)
        ImageDraw.Draw(shape).rounded_rectangle(box, 10 * SCALE, fill=255)
        ImageDraw.Draw(big).rounded_rectangle(box, 10 * SCALE, fill=(10, 22, 50), outline=(50, 86, 146),
                                              width=SCALE)
        if shown:
            d = ImageDraw.Draw(big)
            f = font(LABEL, 16 * SCALE)
            # Left-aligned where the whole address would start, so the
            # letters stay put as it writes out.
            x = (w * SCALE - f.getlength(URL_TEXT)) / 2
            d.text((x, h * SCALE / 2), shown, font=f, fill=(200, 220, 255), anchor="lm")
    return keyed_frame(URL_SIZE, draw_on)


def maker_screen():
    img = ground(glow_centre=(400, 300))
    big = img.resize((800 * SCALE, 600 * SCALE), Image.BICUBIC)
    f, left = maker_layout()
    fs = font(HEADING, MAKER_SIZE * SCALE)
    d = ImageDraw.Draw(big)
    y = BALL_AT[1] * SCALE
    x = left * SCALE
    for i, letter in enumerate(MAKER):
        width = fs.getlength(letter)
        if i == 5:
            # The O is the ink ball at rest.
            ink_ball(big, BALL_AT[0], BALL_AT[1], 26, -math.pi * 0.75, 0.0)
        else:
            d.text((x + 2 * SCALE, y + 3 * SCALE), letter, font=fs, fill=(4, 8, 20), anchor="lm")
            d.text((x, y), letter, font=fs, fill=(236, 242, 255), anchor="lm")
        x += width
    # A gold rule and the word STUDIO under the name.
    d.line([(left * SCALE, (y / SCALE + 52) * SCALE), (x, (y / SCALE + 52) * SCALE)], fill=GOLD_RIM[0],
           width=2 * SCALE)
    img = big.resize((800, 600), Image.LANCZOS)
    centred_text(img, ((left + x / SCALE) / 2, BALL_AT[1] + 74), "S T U D I O", HEADING, 22, fill=GOLD_RIM[0],
                 shadow=(4, 8, 20), scale=1)
    return img


# ---------------------------------------------------------------- game's logo

def game_mark(size):
    """The game's mark: a gold jigsaw piece carrying the letters T and L."""
    def draw_on(big, shape):
        r = size * 0.3
        c = size * 0.45 * SCALE
        rs = r * SCALE
        draw_piece_icon(ImageDraw.Draw(shape), c, c + rs * 0.3, rs, 255, 255)
        draw_piece_icon(ImageDraw.Draw(big), c, c + rs * 0.3, rs, GOLD_RIM[0], (120, 72, 14))
        d = ImageDraw.Draw(big)
        f = font(HEADING, int(r * 0.95) * SCALE)
        d.text((c - rs * 0.42, c + rs * 0.3), "T", font=f, fill=(28, 52, 110), anchor="mm")
        d.text((c + rs * 0.45, c + rs * 0.3), "L", font=f, fill=(28, 52, 110), anchor="mm")
    return keyed_frame((size, size), draw_on)


def game_logo(img, centre, scale):
    """The mark and the TAVE LORE plaque side by side, centred on a point."""
    mark = game_mark(int(150 * scale))
    title = plaque(int(300 * scale), int(84 * scale), "TAVE LORE")
    gap = int(10 * scale)
    total = mark.width + gap + title.width
    x = centre[0] - total // 2
    paste_keyed(img, mark, (x, centre[1] - mark.height // 2 - int(8 * scale)))
    paste_keyed(img, title, (x + mark.width + gap, centre[1] - title.height // 2))


def game_logo_screen():
    img = ground()
    game_logo(img, (400, 270), 1.0)
    centred_text(img, (400, 380), "A word-and-jigsaw game", LABEL, 22, fill=(200, 220, 255), shadow=(4, 8, 20),
                 scale=1)
    return img


def loading_screen():
    img = ground(glow_centre=(400, 250))
    game_logo(img, (400, 240), 0.9)
    centred_text(img, (400, 405), "LOADING", HEADING, 24, fill=GOLD_RIM[0], shadow=(4, 8, 20), scale=1)
    # The bar's slot: a sunken well in a gold frame around the bar's rectangle.
    big = img.resize((800 * SCALE, 600 * SCALE), Image.BICUBIC)
    x0, y0, x1, y1 = BAR
    d = ImageDraw.Draw(big)
    d.rounded_rectangle([(x0 - 8) * SCALE, (y0 - 7) * SCALE, (x1 + 8) * SCALE, (y1 + 6) * SCALE], 7 * SCALE,
                        fill=(120, 72, 14))
    d.rounded_rectangle([(x0 - 6) * SCALE, (y0 - 5) * SCALE, (x1 + 6) * SCALE, (y1 + 4) * SCALE], 5 * SCALE,
                        fill=GOLD_RIM[0])
    d.rounded_rectangle([(x0 - 3) * SCALE, (y0 - 3) * SCALE, (x1 + 3) * SCALE, (y1 + 2) * SCALE], 3 * SCALE,
                        fill=(6, 10, 24))
    img = big.resize((800, 600), Image.LANCZOS)
    # The bar's own pixels stay one flat dark colour under the red fill.
    ImageDraw.Draw(img).rectangle([x0, y0, x1 - 1, y1 - 1], fill=(6, 10, 24))
    return img


def main():
    # The loading screen is the first frame the player sees: a JPEG decodes
    # several times faster than a PNG of the same picture.
    save(loading_screen(), os.path.join(DATA, "LOADING", "SCREENS", "LOADING.JPG"))
    save(maker_screen(), os.path.join(DATA, "LOGO", "SCREENS", "LOGO.PNG"))
    save(game_logo_screen(), os.path.join(DATA, "LOGO2", "SCREENS", "LOGO2.PNG"))
    images = os.path.join(DATA, "LOGO", "IMAGES")
    for frame in range(1, 6):
        save(ball_frame(frame), os.path.join(images, "BALL", "F%02d.PNG" % frame))
    for frame in range(0, 4):
        save(star_frame(frame), os.path.join(images, "STAR", "F%02d.PNG" % frame))
    for frame in range(1, URL_FRAMES + 1):
        save(url_frame(frame), os.path.join(images, "URL", "F%02d.PNG" % frame))


if __name__ == "__main__":
    main()
