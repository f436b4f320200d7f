#!/usr/bin/env python3
"""Writes the seed files of the fuzz corpora that are not copies of the project's own files:
small BMP files of every depth and compression the BMP reader takes (1, 4, 8, 16, 24 and 32
bits; RLE4, RLE8, bit fields; bottom-up and top-down; the old 12-byte header), and, given the
path of formconv, the window forms of tests/fuzz/seeds/*.txt as binary forms. The JPEG seeds
are tests/data/graphics/*.jpg. Run from the repository root:

    python3 tests/fuzz/make_seeds.py build/tools/formconv/formconv
"""
import glob
import os
import struct
import subprocess
import sys

OUT = "tests/fuzz/corpus/bmp_reader"


def bmp(name, width, height, bits, pixels, palette=b"", compression=0, info=40, masks=b""):
    """pixels: the pixel array as stored (rows padded by the caller)."""
    if info == 12:
        header = struct.pack("<IHHHH", 12, width, abs(height), 1, bits)
    else:
        header = struct.pack("<IiiHHIIiiII", info, width, height, 1, bits, compression,
                             len(pixels), 2835, 2835, len(palette) // 4 if info != 12 else 0, 0)
        header += b"\0" * (info - 40)
    off = 14 + len(header) + len(masks) + len(palette)
    data = b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + header + masks + palette + pixels
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def rows(width, height, bytes_per_row, cell):
    out = b""
    stride = (bytes_per_row + 3) // 4 * 4
    for y in range(height):
        row = bytes(cell(x, y) for x in range(bytes_per_row))
        out += row + b"\0" * (stride - len(row))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    gray = b"".join(bytes((i, i, i, 0)) for i in range(256))
    bmp("bits1.bmp", 9, 3, 1, rows(9, 3, 2, lambda x, y: 0xA5 ^ y), bytes((0, 0, 0, 0, 255, 255, 255, 0)))
    bmp("bits4.bmp", 5, 3, 4, rows(5, 3, 3, lambda x, y: (x * 16 + y) & 0xFF), gray[:64])
    bmp("bits8.bmp", 4, 4, 8, rows(4, 4, 4, lambda x, y: x * 40 + y), gray)
    bmp("bits16.bmp", 3, 2, 16, rows(3, 2, 6, lambda x, y: (x * 37 + y * 11) & 0xFF))
    bmp("bits24.bmp", 3, 3, 24, rows(3, 3, 9, lambda x, y: (x * 29 + y * 7) & 0xFF))
    bmp("bits24-topdown.bmp", 3, -2, 24, rows(3, 2, 9, lambda x, y: (x * 13 + y) & 0xFF))
    bmp("bits32.bmp", 2, 2, 32, rows(2, 2, 8, lambda x, y: 0x80 if x % 4 == 3 else x * 30 + y))
    bmp("bitfields32.bmp", 2, 2, 32, rows(2, 2, 8, lambda x, y: x * 20 + y), compression=3,
        masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF))
    bmp("bitfields16.bmp", 2, 2, 16, rows(2, 2, 4, lambda x, y: x * 50 + y), compression=3,
        masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F))
    rle8 = bytes((3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 2, 1, 0, 0, 1))
    bmp("rle8.bmp", 6, 2, 8, rle8, gray, compression=1)
    rle4 = bytes((4, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1))
    bmp("rle4.bmp", 4, 2, 4, rle4, gray[:64], compression=2)
    bmp("core12.bmp", 2, 2, 24, rows(2, 2, 6, lambda x, y: 200 - x - y), info=12)
    bmp("v5header.bmp", 2, 1, 24, rows(2, 1, 6, lambda x, y: 17 * x), info=124)
    if len(sys.argv) > 1:
        for text in glob.glob("tests/fuzz/seeds/*.txt"):
            name = os.path.splitext(os.path.basename(text))[0] + ".bin"
            subprocess.run([sys.argv[1], "--to", "binary", "-o",
                            os.path.join("tests/fuzz/corpus/window_form", name), text], check=True)


if __name__ == "__main__":
    main()
