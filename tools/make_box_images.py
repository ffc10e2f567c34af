#!/usr/bin/python3
"""Draws the plain message box's frame and the box header pictures.

MESSAGEBOXES/F01_IL.PNG is the plain box (loaded on demand): a navy panel
with a gold bevelled rim, a lighter ribbon where the header sits, a sunken
well behind the body text and a drop shadow. The header pictures
(MESSAGEBOXHEADERS/<NAME>/F01.PNG) are gold plaques with their lettering,
drawn to sit centred 40 px below the box's top edge. Every picture is a
24-bit PNG keyed with exact magenta (255, 0, 255) outside its outline; the
shapes are drawn four times larger and reduced, and edge pixels are blended
against a dark rim, never against magenta, so no pink fringe shows.
Lettering: Cantarell Extra Bold (Debian fonts-cantarell, SIL OFL 1.1).

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_box_images.py
The outputs are committed under data/MAIN/GAME/IMAGES/; the build does not
run this script.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_gui_images import KEY, SCALE, fit_font, mix  # noqa: E402
from make_gui_images import gradient as vertical_gradient  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "MAIN", "GAME", "IMAGES")
FONT = "/usr/share/fonts/opentype/cantarell/Cantarell-ExtraBold.otf"
RIM = (14, 18, 32)
WELL = (12, 26, 58)  # the sunken wells' fill

# The plain box: the layout leaves the title or header in the top 50 px,
# the body from 50 px to 40 px above the bottom, and the buttons centred
# 36 px above the bottom.
BOX_W, BOX_H = 480, 280
SHADOW = 5

HEADERS = {
    "DEFAULT": "TAVE LORE",
    "QUITCONFIRMATION": "QUIT GAME?",
    "ENDCONFIRMATION": "END GAME?",
    "MARLOWPIES": "NOTICE",
}
HEADER_W, HEADER_H = 300, 40


def keyed(big, shape):
    """Reduces a picture drawn at SCALE and keys what lies outside shape."""
    w, h = big.width // SCALE, big.height // SCALE
    small = big.resize((w, h), Image.LANCZOS)
    coverage = shape.resize((w, h), Image.BOX)
    out = Image.new("RGB", (w, h), KEY)
    px, cov, src = out.load(), coverage.load(), small.load()
    for y in range(h):
        for x in range(w):
            a = cov[x, y]
            if a >= 128:
                px[x, y] = mix(RIM, src[x, y], min(1.0, a / 255 * 1.15))
    return out


def rounded(draw, box, radius, fill):
    draw.rounded_rectangle(box, radius=radius, fill=fill)


def box_frame(width=BOX_W, height=BOX_H, wells=None):
    """The box panel; wells are sunken (left, top, right, bottom) areas, by
    default the one behind the body text."""
    s = SCALE
    W, H = width * s, height * s
    panel_w, panel_h = (width - SHADOW) * s, (height - SHADOW) * s
    big = Image.new("RGB", (W, H), RIM)
    shape = Image.new("L", (W, H), 0)
    sd = ImageDraw.Draw(shape)
    # The shadow, offset to the lower right, then the panel over it.
    rounded(sd, (SHADOW * s, SHADOW * s, W - 1, H - 1), 18 * s, 255)
    rounded(sd, (0, 0, panel_w - 1, panel_h - 1), 18 * s, 255)
    draw = ImageDraw.Draw(big)
    rounded(draw, (SHADOW * s, SHADOW * s, W - 1, H - 1), 18 * s, (8, 10, 18))

    # Gold rim: light on the top-left, dark on the bottom-right.
    rim = vertical_gradient((panel_w, panel_h), (250, 216, 120), (150, 96, 24))
    rim_mask = Image.new("L", (panel_w, panel_h), 0)
    rounded(ImageDraw.Draw(rim_mask), (0, 0, panel_w - 1, panel_h - 1), 18 * s, 255)
    big.paste(rim, (0, 0), rim_mask)
    inset = 6 * s
    bevel = Image.new("L", (panel_w, panel_h), 0)
    rounded(ImageDraw.Draw(bevel), (2 * s, 2 * s, panel_w - 1 - 2 * s, panel_h - 1 - 2 * s), 16 * s, 255)
    highlight = Image.new("RGB", (panel_w, panel_h), (255, 240, 190))
    ring = Image.new("L", (panel_w, panel_h), 0)
    ImageDraw.Draw(ring).rounded_rectangle((2 * s, 2 * s, panel_w - 1 - 2 * s, panel_h - 1 - 2 * s),
                                           radius=16 * s, outline=150, width=s)
    big.paste(highlight, (0, 0), ring)

    # The navy face inside the rim.
    face = vertical_gradient((panel_w - 2 * inset, panel_h - 2 * inset), (44, 86, 150), (16, 34, 74))
    face_mask = Image.new("L", face.size, 0)
    rounded(ImageDraw.Draw(face_mask), (0, 0, face.width - 1, face.height - 1), 13 * s, 255)
    big.paste(face, (inset, inset), face_mask)
    draw = ImageDraw.Draw(big)
    # A dark line under the rim's inner edge gives the face its depth.
    draw.rounded_rectangle((inset, inset, inset + face.width - 1, inset + face.height - 1), radius=13 * s,
                           outline=(10, 20, 44), width=2 * s)

    # The header ribbon across the top.
    ribbon = vertical_gradient((face.width - 24 * s, 52 * s), (72, 124, 196), (38, 74, 136))
    ribbon_mask = Image.new("L", ribbon.size, 0)
    rounded(ImageDraw.Draw(ribbon_mask), (0, 0, ribbon.width - 1, ribbon.height - 1), 10 * s, 255)
    big.paste(ribbon, (inset + 12 * s, 14 * s), ribbon_mask)
    draw.line([(inset + 22 * s, 14 * s + ribbon.height), (panel_w - inset - 22 * s, 14 * s + ribbon.height)],
              fill=(150, 190, 240), width=s)

    # The sunken wells (behind the body text unless told).
    if wells is None:
        wells = [(10, 72, width - SHADOW - 10, height - SHADOW - 60)]
    for left, top, right, bottom in wells:
        well = (left * s, top * s, right * s, bottom * s)
        draw.rounded_rectangle(well, radius=8 * s, fill=WELL)
        draw.rounded_rectangle(well, radius=8 * s, outline=(70, 110, 170), width=s)
        draw.line([(well[0] + 8 * s, well[1] + s), (well[2] - 8 * s, well[1] + s)], fill=(4, 10, 26), width=2 * s)

    # Small gold studs in the corners.
    for cx, cy in ((16, 16), (width - SHADOW - 16, 16), (16, height - SHADOW - 16),
                   (width - SHADOW - 16, height - SHADOW - 16)):
        draw.ellipse(((cx - 4) * s, (cy - 4) * s, (cx + 4) * s, (cy + 4) * s), fill=(240, 196, 90),
                     outline=(120, 74, 16), width=s)
        draw.ellipse(((cx - 2) * s, (cy - 3) * s, (cx) * s, (cy - 1) * s), fill=(255, 246, 210))
    return keyed(big, shape)


def header_plaque(label):
    s = SCALE
    W, H = HEADER_W * s, HEADER_H * s
    shape = Image.new("L", (W, H), 0)
    # A plaque with pointed ends, like a ribbon's knot.
    point = 18 * s
    outline = [(point, 0), (W - point, 0), (W - 1, H // 2), (W - point, H - 1), (point, H - 1), (0, H // 2)]
    ImageDraw.Draw(shape).polygon(outline, fill=255)
    big = vertical_gradient((W, H), (252, 222, 132), (176, 112, 30))
    draw = ImageDraw.Draw(big)
    inner = [(point + 3 * s, 3 * s), (W - point - 3 * s, 3 * s), (W - 1 - 5 * s, H // 2),
             (W - point - 3 * s, H - 1 - 3 * s), (point + 3 * s, H - 1 - 3 * s), (5 * s, H // 2)]
    draw.polygon(inner, outline=(120, 72, 14), width=s)
    draw.line([(point + 4 * s, 5 * s), (W - point - 4 * s, 5 * s)], fill=(255, 246, 214), width=s)

    font = fit_font(FONT, label, W - 2 * point - 16 * s, H - 16 * s)
    left, top, right, bottom = font.getbbox(label)
    x = (W - (right - left)) // 2 - left
    y = (H - (bottom - top)) // 2 - top
    # Engraved lettering: a light edge below, the dark letters over it.
    text = Image.new("L", (W, H), 0)
    ImageDraw.Draw(text).text((x, y + 2 * s), label, font=font, fill=255)
    big.paste((255, 240, 196), (0, 0), text)
    text = Image.new("L", (W, H), 0)
    ImageDraw.Draw(text).text((x, y), label, font=font, fill=255)
    big.paste((70, 36, 6), (0, 0), text.filter(ImageFilter.MaxFilter(3)))
    big.paste((120, 20, 10) if "?" in label else (28, 52, 110), (0, 0), text)
    return keyed(big, shape)


def save(image, *parts):
    path = os.path.join(ROOT, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path)


def main():
    save(box_frame(), "MESSAGEBOXES", "F01_IL.PNG")
    for name, label in HEADERS.items():
        save(header_plaque(label), "MESSAGEBOXHEADERS", name, "F01.PNG")


if __name__ == "__main__":
    main()
