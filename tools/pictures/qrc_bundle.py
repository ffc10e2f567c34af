#!/usr/bin/python3
"""Reads the files of a compiled Qt resource bundle (.rcc).

The bundle starts with "qres", a big-endian version (1 to 3) and the offsets
of its tree, data and names sections (version 3 adds a flags word). Each tree
entry is a name offset, a flags word and either a directory's child count and
first child or a file's locale and data offset (version 2 and up add a
modification time). A file's data is a length and its bytes; compressed files
hold a big-endian uncompressed size followed by a zlib stream, and version 3
may use zstd instead.

    for path, data in read_bundle('animals.rcc'): ...
"""
import struct
import zlib

COMPRESSED = 0x01
DIRECTORY = 0x02
COMPRESSED_ZSTD = 0x04


class BundleError(ValueError):
    pass


def _u16(buf, at):
    if at + 2 > len(buf):
        raise BundleError('truncated bundle')
    return struct.unpack_from('>H', buf, at)[0]


def _u32(buf, at):
    if at + 4 > len(buf):
        raise BundleError('truncated bundle')
    return struct.unpack_from('>I', buf, at)[0]


def _name(buf, names, offset):
    at = names + offset
    length = _u16(buf, at)
    start = at + 6  # length, then a 32-bit hash
    if start + 2 * length > len(buf):
        raise BundleError('truncated name')
    return buf[start:start + 2 * length].decode('utf-16-be')


def _data(buf, data, offset, flags):
    at = data + offset
    size = _u32(buf, at)
    body = buf[at + 4:at + 4 + size]
    if len(body) != size:
        raise BundleError('truncated file data')
    if flags & COMPRESSED:
        return zlib.decompress(body[4:])
    if flags & COMPRESSED_ZSTD:
        import zstandard  # only newer bundles need it
        return zstandard.ZstdDecompressor().decompress(body)
    return body


def read_bundle(path):
    """Yields (path, bytes) for every file of the bundle."""
    with open(path, 'rb') as f:
        buf = f.read()
    if buf[:4] != b'qres':
        raise BundleError(f'{path}: not a resource bundle')
    version, tree, data, names = struct.unpack_from('>IIII', buf, 4)
    if version not in (1, 2, 3):
        raise BundleError(f'{path}: bundle version {version}')
    entry_size = 14 if version == 1 else 22

    def walk(index, prefix, depth):
        if depth > 64:
            raise BundleError('bundle tree too deep')
        at = tree + index * entry_size
        name = _name(buf, names, _u32(buf, at)) if index else ''
        flags = _u16(buf, at + 4)
        full = f'{prefix}/{name}' if name else prefix
        if flags & DIRECTORY:
            count, first = _u32(buf, at + 6), _u32(buf, at + 10)
            for child in range(first, first + count):
                yield from walk(child, full, depth + 1)
        else:
            yield full, _data(buf, data, _u32(buf, at + 10), flags)

    yield from walk(0, '', 0)


if __name__ == '__main__':
    import sys
    for bundle in sys.argv[1:]:
        for name, blob in read_bundle(bundle):
            print(f'{len(blob):8d} {name}')
