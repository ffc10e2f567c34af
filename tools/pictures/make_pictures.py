#!/usr/bin/python3
# Makes the built-in 320 by 240 JPEG-2000 pictures in data/pictures/ from the
# free photographs of Debian's wallpaper and puzzle packages listed in
# pictures.list (each cropped to 4:3 around its centre, then resized), and
# prints the rows of the Pictures section of data/SOURCES.md. Needs PIL with
# OpenJPEG and the packages named in the list; the build uses the committed
# results and needs neither.
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'data', 'pictures')
RATE = 11  # compression ratio: about 20 KB a picture


def read_list():
    with open(os.path.join(HERE, 'pictures.list'), encoding='utf-8') as f:
        for line in f:
            if line.strip() and not line.startswith('#'):
                yield line.rstrip('\n').split('|')


def crop_4_3(image, cx, cy, zoom):
    w, h = image.size
    cw = min(w, h * 4 / 3) / zoom
    ch = cw * 3 / 4
    left = min(max(cx * w - cw / 2, 0), w - cw)
    top = min(max(cy * h - ch / 2, 0), h - ch)
    return image.crop((int(left), int(top), int(left + cw), int(top + ch)))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, source, cx, cy, zoom, package, licence, holder in read_list():
        image = Image.open(source).convert('RGB')
        picture = crop_4_3(image, float(cx), float(cy), float(zoom)).resize((320, 240), Image.LANCZOS)
        picture.save(os.path.join(OUT, name), 'JPEG2000', quality_mode='rates', quality_layers=[RATE],
                     irreversible=True, no_jp2=False)
        print(f'| {name} | {source} | {package} | {licence} ({holder}) |')


if __name__ == '__main__':
    sys.exit(main())
