#!/usr/bin/env python3
"""Draws the sample story's shared buttons (next, previous, close) into its UI bundle: a disc with a
white arrow or cross, 144 px across, which the player shows at that size, over 48 dp on the phone's
420 dpi screen. Pure Python (zlib only); run it again after changing a drawing.

    scripts/draw-story-buttons.py [bundle folder]
"""

import math
import os
import struct
import sys
import zlib

SIZE = 144
SAMPLES = 4  # samples a pixel along each axis
BLUE = (64, 96, 192)
RED = (192, 64, 64)
WHITE = (255, 255, 255)


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


def near_segment(x, y, a, b, half):
    ax, ay, bx, by = a[0], a[1], b[0], b[1]
    t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
    return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) <= half


def draw(disc, mark):
    """Rows of RGBA bytes: the disc in `disc`, `mark(x, y)` (units of the picture, 0..1) in white."""
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            cover = ink = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE
                    y = (py + (sy + 0.5) / SAMPLES) / SIZE
                    if math.hypot(x - 0.5, y - 0.5) <= 0.48:
                        cover += 1
                        ink += mark(x, y)
            n = SAMPLES * SAMPLES
            if cover == 0:
                row += bytes(4)
                continue
            w = ink / cover
            rgb = [round(disc[i] * (1 - w) + WHITE[i] * w) for i in range(3)]
            row += bytes(rgb + [round(255 * cover / n)])
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    raw = b"".join(b"\0" + r for r in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "data", "StreamingAssets", "Stories", "LittleMoon", "android", "lm01ui")
    right = lambda x, y: inside_triangle(x, y, (0.38, 0.27), (0.38, 0.73), (0.74, 0.5))
    left = lambda x, y: inside_triangle(x, y, (0.62, 0.27), (0.62, 0.73), (0.26, 0.5))
    cross = lambda x, y: near_segment(x, y, (0.31, 0.31), (0.69, 0.69), 0.06) or near_segment(
        x, y, (0.31, 0.69), (0.69, 0.31), 0.06)
    write_png(os.path.join(folder, "next.png"), draw(BLUE, right))
    write_png(os.path.join(folder, "previous.png"), draw(BLUE, left))
    write_png(os.path.join(folder, "close.png"), draw(RED, cross))


if __name__ == "__main__":
    main()
