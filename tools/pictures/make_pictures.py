#!/usr/bin/python3
# Makes the built-in 320 by 240 JPEG-2000 pictures in data/pictures/ from the
# free photographs of the Debian packages listed in pictures.list (each
# cropped to 4:3 around its centre, then resized), and prints the rows of the
# Pictures section of data/SOURCES.md. A source is a file, or a Qt resource
# bundle and the path inside it ("bundle.rcc!/path"). Needs PIL with OpenJPEG
# and WebP and the packages named in the list; the build uses the committed
# results and needs neither. With names as arguments only those are made.
import io
import os
import sys

from PIL import Image

from qrc_bundle import read_bundle

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'data', 'pictures')
RATE = 11  # compression ratio: about 20 KB a picture


def read_list():
    with open(os.path.join(HERE, 'pictures.list'), encoding='utf-8') as f:
        for line in f:
            if line.strip() and not line.startswith('#'):
                yield line.rstrip('\n').split('|')


_bundles = {}


def open_source(source):
    if '!' not in source:
        return Image.open(source)
    bundle, inner = source.split('!', 1)
    if bundle not in _bundles:
        _bundles[bundle] = dict(read_bundle(bundle))
    return Image.open(io.BytesIO(_bundles[bundle][inner]))


def crop_4_3(image, cx, cy, zoom):
    w, h = image.size
    cw = min(w, h * 4 / 3) / zoom
    ch = cw * 3 / 4
    left = min(max(cx * w - cw / 2, 0), w - cw)
    top = min(max(cy * h - ch / 2, 0), h - ch)
    return image.crop((int(left), int(top), int(left + cw), int(top + ch)))


def main(only):
    os.makedirs(OUT, exist_ok=True)
    for name, source, cx, cy, zoom, package, licence, holder, origin in read_list():
        if not only or name in only:
            image = open_source(source).convert('RGB')
            picture = crop_4_3(image, float(cx), float(cy), float(zoom)).resize((320, 240), Image.LANCZOS)
            picture.save(os.path.join(OUT, name), 'JPEG2000', quality_mode='rates', quality_layers=[RATE],
                         irreversible=True, no_jp2=False)
        shown = source if '!' not in source else os.path.basename(source.split('!')[0]) + ':' + source.split('!')[1]
        credit = f'{licence} ({holder})' + (f', {origin}' if origin else '')
        print(f'| {name} | {shown} | {package} | {credit} |')


if __name__ == '__main__':
    sys.exit(main(set(sys.argv[1:])))
