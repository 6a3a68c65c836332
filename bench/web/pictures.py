#!/usr/bin/python3
"""The game's embedded pictures as PNGs for the canvas port (bench/web/peer.html).

    pictures.py OUT_DIR BMP...

Each BMP of assets/pictures/ (the files the build embeds: 8-bit palettized, bottom-up) becomes
OUT_DIR/<name>.png, RGBA, its white pixels transparent: the game's white colour key, which a
canvas has no other way to apply. Python's standard library alone, so that any build can run it.
"""
import os
import struct
import sys
import zlib


def read_bmp(path):
    """(width, height, rows of RGBA bytes, top row first)."""
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        raise ValueError("%s: not a BMP" % path)
    offset = struct.unpack_from("<I", data, 10)[0]
    header = struct.unpack_from("<I", data, 14)[0]
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    colours = struct.unpack_from("<I", data, 46)[0] or 256
    if bits != 8 or compression != 0:
        raise ValueError("%s: not an uncompressed 8-bit BMP" % path)
    palette = []
    for i in range(colours):
        b, g, r = data[14 + header + 4 * i:14 + header + 4 * i + 3]
        palette.append(bytes((r, g, b, 0 if (r, g, b) == (255, 255, 255) else 255)))
    stride = (width + 3) & ~3
    rows = []
    for y in range(abs(height)):
        source = y if height < 0 else abs(height) - 1 - y
        line = data[offset + source * stride:offset + source * stride + width]
        rows.append(b"".join(palette[i] for i in line))
    return width, abs(height), rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for path in sys.argv[2:]:
        name = os.path.splitext(os.path.basename(path))[0]
        write_png(os.path.join(out, name + ".png"), *read_bmp(path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
