#!/usr/bin/python3
"""Draws the game's buttons, check box and slider knob.

Every button set gets four frames: 1 normal, 2 pressed, 3 disabled and
4 hovered (also the blink phase). The check box gets 1 off, 2 on,
3 disabled and 4 blink; the slider knob one frame. Each frame is a 24-bit
PNG keyed with exact magenta (255, 0, 255) outside the control's outline;
shapes and labels are drawn four times larger and reduced, and the edge
pixels are blended against the dark rim, never against magenta, so no pink
fringe shows. Labels use DejaVu Sans Condensed Bold (Debian fonts-dejavu-extra, fonts-dejavu-core).

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_gui_images.py
The outputs are committed under data/MAIN/GAME/IMAGES/; the build does not
run this script.
"""
import os

from PIL import Image, ImageChops, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "MAIN", "GAME", "IMAGES")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
SYMBOLS = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
KEY = (255, 0, 255)
RIM = (22, 30, 48)
SCALE = 4

# Body colours (top, bottom of the gradient) per look.
BLUE = ((92, 156, 228), (30, 78, 156))
GREEN = ((112, 204, 96), (38, 120, 44))
RED = ((232, 110, 96), (150, 36, 30))
GOLD = ((250, 208, 92), (196, 126, 20))
GREY = ((168, 172, 180), (112, 116, 124))

# What a box button does names its colour, the same in every box: a harmless
# confirm is green, a way back (cancel, no) blue, and only the choice that
# ends, quits, replaces or deletes something red.
CONFIRM, GO_BACK, DESTRUCTIVE = GREEN, BLUE, RED

# The play screen's minimise and close buttons, in the corner above the
# picture frame and left of the right pane: big enough to hit at once.
WINDOW_BUTTON = (22, 18)

# name: (width, height, label, body colours, label font); labels of one
# character or two are drawn with the symbol font.
BUTTONS = {
    # the box button table
    "OK": (108, 34, "OK", CONFIRM),
    "CANCEL": (108, 34, "CANCEL", GO_BACK),
    "YES": (108, 34, "YES", CONFIRM),
    # The YES of a question that quits, ends the game, replaces or deletes.
    "YESDESTRUCTIVE": (108, 34, "YES", DESTRUCTIVE),
    "NO": (108, 34, "NO", GO_BACK),
    "NEXT": (108, 34, "NEXT", BLUE),
    "BACK": (108, 34, "BACK", BLUE),
    "MOREGAMES": (108, 34, "MORE GAMES", BLUE),
    "DLGNOTHANKS": (108, 34, "NO THANKS", GO_BACK),
    "DLGSUBMIT": (108, 34, "SUBMIT", CONFIRM),
    "ONLINESUPPORT": (108, 34, "SUPPORT", BLUE),
    "SEND": (108, 34, "SEND", CONFIRM),
    "AGREE": (108, 34, "I AGREE", CONFIRM),
    # the play screen
    "SHUFFLE": (54, 36, "\u21c4", BLUE),
    "LASTWORD": (54, 36, "\u21ba", BLUE),
    "SUBMIT": (104, 40, "SUBMIT", GREEN),
    "PLAYBACK": (54, 36, "\u2190", BLUE),
    "CLEAR": (54, 36, "\u2715", RED),
    "QUIT": (120, 38, "QUIT", RED),
    "MENU": (120, 38, "MENU", BLUE),
    "HELP": (120, 38, "HELP", BLUE),
    "HINT0": (72, 44, "HINT 0", GREY),
    "HINT1": (72, 44, "HINT 1", GOLD),
    "HINT2": (72, 44, "HINT 2", GOLD),
    "HINT3": (72, 44, "HINT 3", GOLD),
    "PLAYMINIMIZE": WINDOW_BUTTON + ("_", BLUE),
    "PLAYCLOSE": WINDOW_BUTTON + ("x", RED),
    "NEXTLEVEL": (180, 44, "NEXT LEVEL", GOLD),
    "FREEWORD": (180, 44, "FREE WORD", GOLD),
    # boxes
    "QUITSAVEGAME": (116, 34, "SAVE & QUIT", GREEN),
    "RESUMEGAME": (240, 38, "RESUME GAME", GREEN),
    "SAVEGAME": (240, 38, "SAVE GAME", BLUE),
    "SUBMITDICTIONARY": (240, 38, "SUGGEST A WORD", BLUE),
    "OPTIONS": (240, 38, "OPTIONS", BLUE),
    "ENDGAME": (240, 38, "END GAME", RED),
    "EXITTODESKTOP": (240, 38, "EXIT TO DESKTOP", RED),
    "CLEARHIGHSCORES": (180, 32, "CLEAR HIGH SCORES", RED),
    "TIPSRESUME": (140, 30, "RESUME", GREEN),
    "TIPSNEXT": (140, 30, "NEXT TIP", BLUE),
    "TIPSDISABLE": (140, 30, "NO MORE TIPS", BLUE),
    "COPYTOCLIPBOARD": (200, 34, "COPY TO CLIPBOARD", BLUE),
}


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def lighter(colour, t):
    return mix(colour, (255, 255, 255), t)


def darker(colour, t):
    return mix(colour, (0, 0, 0), t)


def gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGB", size)
    draw = ImageDraw.Draw(img)
    for y in range(h):
        draw.line([(0, y), (w, y)], fill=mix(top, bottom, y / max(1, h - 1)))
    return img


def keyed(big, shape):
    """Reduces the large drawing and its shape mask; outside the shape
    (less than half covered) becomes magenta."""
    w, h = big.size[0] // SCALE, big.size[1] // SCALE
    small = big.resize((w, h), Image.LANCZOS)
    mask = shape.resize((w, h), Image.BOX).point(lambda v: 255 if v >= 128 else 0)
    out = Image.new("RGB", (w, h), KEY)
    out.paste(small, (0, 0), mask)
    return out


def fit_font(path, label, max_width, max_height):
    size = max_height
    while size > 4:
        font = ImageFont.truetype(path, size)
        box = font.getbbox(label)
        if box[2] - box[0] <= max_width and box[3] - box[1] <= max_height:
            return font
        size -= 1
    return ImageFont.truetype(path, 4)


# A button's label: letters of one share of the button's height (a symbol
# a larger one), and at least the same room at both ends; only a label too
# long for that shrinks.
LABEL_HEIGHT_SHARE = 0.4
SYMBOL_HEIGHT_SHARE = 0.6
LABEL_END_ROOM = 12


def is_symbol(label):
    return len(label) <= 1 or not label.isascii()


def label_room(W, H, rim, label):
    """The width and height (at SCALE) a button's label may take."""
    share = SYMBOL_HEIGHT_SHARE if is_symbol(label) else LABEL_HEIGHT_SHARE
    return W - 2 * (rim + LABEL_END_ROOM * SCALE), min(H - 2 * (rim + 3 * SCALE), int(H * share))


def button_rim(width, height):
    return max(SCALE, SCALE * min(width, height) // 24)


def label_font_size(width, height, label):
    """The font size (at SCALE) a button of this size gives its label."""
    W, H = width * SCALE, height * SCALE
    return fit_font(FONT, label, *label_room(W, H, button_rim(width, height), label)).size


def draw_label(draw, centre, label, width, height, colour, shadow, size=None):
    symbol = is_symbol(label)
    font = ImageFont.truetype(FONT, size) if size else fit_font(SYMBOLS if symbol else FONT, label, width, height)
    box = draw.textbbox((0, 0), label, font=font)
    x = centre[0] - (box[0] + box[2]) / 2
    y = centre[1] - (box[1] + box[3]) / 2
    if shadow:
        draw.text((x + SCALE * 0.75, y + SCALE * 0.75), label, font=font, fill=shadow)
    draw.text((x, y), label, font=font, fill=colour)


def button_frame(width, height, label, body, look, label_size=None):
    """One frame of a rounded, bevelled button; look is normal, pressed,
    disabled or hover; label_size (at SCALE) sets the label's font, so that
    the buttons of one row share it."""
    W, H = width * SCALE, height * SCALE
    radius = min(H // 3, 9 * SCALE)
    top, bottom = body
    if look == "disabled":
        top, bottom = GREY
    elif look == "hover":
        top, bottom = lighter(top, 0.25), lighter(bottom, 0.2)
    elif look == "pressed":
        top, bottom = darker(bottom, 0.15), darker(top, 0.25)

    shape = Image.new("L", (W, H), 0)
    ImageDraw.Draw(shape).rounded_rectangle([0, 0, W - 1, H - 1], radius, fill=255)

    big = Image.new("RGB", (W, H), RIM)
    rim = button_rim(width, height)
    inner = [rim, rim, W - 1 - rim, H - 1 - rim]
    inner_radius = max(1, radius - rim)
    face = gradient((W, H), top, bottom)
    face_mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(face_mask).rounded_rectangle(inner, inner_radius, fill=255)
    big.paste(face, (0, 0), face_mask)

    # Bevel: a light upper edge and a dark lower edge (the other way round
    # when pressed), and a soft gloss over the top half.
    bevel = max(SCALE, rim)
    lit, shade = (lighter(top, 0.55), darker(bottom, 0.35))
    if look == "pressed":
        lit, shade = shade, lit
    edge = Image.new("L", (W, H), 0)
    ImageDraw.Draw(edge).rounded_rectangle(inner, inner_radius, outline=255, width=bevel)
    upper = Image.new("L", (W, H), 0)
    ImageDraw.Draw(upper).rectangle([0, 0, W, H // 2], fill=255)
    big.paste(lit, (0, 0), ImageChops.multiply(edge, upper))
    big.paste(shade, (0, 0), ImageChops.multiply(edge, ImageChops.invert(upper)))
    if look != "pressed" and height >= 16:
        gloss = Image.new("L", (W, H), 0)
        gi = [inner[0] + bevel, inner[1] + bevel, inner[2] - bevel, inner[1] + (inner[3] - inner[1]) // 2]
        ImageDraw.Draw(gloss).rounded_rectangle(gi, max(1, inner_radius - bevel), fill=60)
        big.paste((255, 255, 255), (0, 0), gloss)

    draw = ImageDraw.Draw(big)
    offset = SCALE if look == "pressed" else 0
    centre = (W / 2 + offset, H / 2 + offset)
    text = (96, 100, 108) if look == "disabled" else (255, 255, 255)
    shadow = None if look == "disabled" else darker(bottom, 0.5)
    if (width, height) == WINDOW_BUTTON:
        # The window buttons: a bold drawn glyph in a square at the middle
        # instead of text, and a dark ring that parts them from the ground.
        pen = SCALE * 2
        half = min(W, H) * 0.22
        x0, y0, x1, y1 = W / 2 - half + offset, H / 2 - half + offset, W / 2 + half + offset, H / 2 + half + offset
        if label == "x":
            draw.line([(x0, y0), (x1, y1)], fill=text, width=pen)
            draw.line([(x0, y1), (x1, y0)], fill=text, width=pen)
        else:
            draw.line([(x0, y1), (x1, y1)], fill=text, width=pen)
        draw.rounded_rectangle([0, 0, W - 1, H - 1], radius, outline=(12, 16, 32), width=SCALE)
    else:
        draw_label(draw, centre, label, *label_room(W, H, rim, label), text, shadow, label_size)
    if look == "hover":
        glow = Image.new("L", (W, H), 0)
        ImageDraw.Draw(glow).rounded_rectangle([SCALE // 2, SCALE // 2, W - 1 - SCALE // 2, H - 1 - SCALE // 2],
                                               radius, outline=200, width=SCALE)
        big.paste((255, 236, 140), (0, 0), glow)
    return keyed(big, shape)


def check_box_frame(look):
    size = 22
    S = size * SCALE
    shape = Image.new("L", (S, S), 0)
    ImageDraw.Draw(shape).rounded_rectangle([0, 0, S - 1, S - 1], 4 * SCALE, fill=255)
    big = Image.new("RGB", (S, S), RIM)
    draw = ImageDraw.Draw(big)
    well_top, well_bottom = ((196, 200, 206), (246, 248, 250))
    if look == "disabled":
        well_top, well_bottom = ((150, 152, 156), (178, 180, 184))
    well = gradient((S, S), well_top, well_bottom)
    mask = Image.new("L", (S, S), 0)
    ImageDraw.Draw(mask).rounded_rectangle([3 * SCALE, 3 * SCALE, S - 1 - 3 * SCALE, S - 1 - 3 * SCALE], 2 * SCALE,
                                           fill=255)
    big.paste(well, (0, 0), mask)
    # The raised frame around the well.
    draw.rounded_rectangle([SCALE, SCALE, S - 1 - SCALE, S - 1 - SCALE], 3 * SCALE,
                           outline=(120, 170, 230) if look != "disabled" else (120, 124, 130), width=2 * SCALE)
    if look == "blink":
        draw.rounded_rectangle([SCALE // 2, SCALE // 2, S - 1 - SCALE // 2, S - 1 - SCALE // 2], 4 * SCALE,
                               outline=(255, 226, 96), width=2 * SCALE)
    if look == "on":
        tick = [(6 * SCALE, 11 * SCALE), (9.5 * SCALE, 15 * SCALE), (16 * SCALE, 6 * SCALE)]
        draw.line([(x + SCALE * 0.6, y + SCALE * 0.6) for x, y in tick], fill=(18, 70, 20), width=3 * SCALE,
                  joint="curve")
        draw.line(tick, fill=(60, 180, 60), width=3 * SCALE, joint="curve")
    return keyed(big, shape)


def slider_knob():
    width, height = 16, 26
    W, H = width * SCALE, height * SCALE
    shape = Image.new("L", (W, H), 0)
    ImageDraw.Draw(shape).rounded_rectangle([0, 0, W - 1, H - 1], 5 * SCALE, fill=255)
    big = Image.new("RGB", (W, H), RIM)
    face = gradient((W, H), (236, 240, 246), (132, 142, 158))
    mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(mask).rounded_rectangle([SCALE, SCALE, W - 1 - SCALE, H - 1 - SCALE], 4 * SCALE, fill=255)
    big.paste(face, (0, 0), mask)
    draw = ImageDraw.Draw(big)
    for i in (-1, 0, 1):  # grip lines
        y = H / 2 + i * 4 * SCALE
        draw.line([(4 * SCALE, y), (W - 4 * SCALE, y)], fill=(96, 104, 118), width=SCALE)
        draw.line([(4 * SCALE, y + SCALE), (W - 4 * SCALE, y + SCALE)], fill=(250, 252, 255), width=SCALE)
    return keyed(big, shape)


def save(image, folder, frame):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    image.save(os.path.join(path, "F%02d.PNG" % frame), optimize=True)


def main():
    for name, (width, height, label, body) in BUTTONS.items():
        for frame, look in ((1, "normal"), (2, "pressed"), (3, "disabled"), (4, "hover")):
            save(button_frame(width, height, label, body, look), os.path.join("BUTTONS", name), frame)
    for frame, look in ((1, "off"), (2, "on"), (3, "disabled"), (4, "blink")):
        save(check_box_frame(look), "CHECKBOXES", frame)
    save(slider_knob(), "SLIDERKNOB", 1)


if __name__ == "__main__":
    main()
