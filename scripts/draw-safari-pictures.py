#!/usr/bin/env python3
"""Draws the photo safari's species that have no fitting clip-art (flat shapes, side view, facing right)
into its resources bundle: the animal alone on a clear ground. `scripts/pick-pictures.py` runs it and
makes each species' backdrop and silhouette pictures from these. Pure Python (zlib only).

    scripts/draw-safari-pictures.py [bundle folder [species ...]]
"""

import math
import os
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 3  # samples a pixel along each axis


class Canvas:
    """A painter of shapes, each sampled SAMPLES x SAMPLES times a pixel; colours kept premultiplied."""

    def __init__(self, size=SIZE):
        self.size = size
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def _paint(self, box, inside, colour, alpha=1.0):
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.size - 1, int(math.ceil(x1))), min(self.size - 1, int(math.ceil(y1)))
        step = 1.0 / SAMPLES
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / (SAMPLES * SAMPLES)
                p = self.px[y * self.size + x]
                for i in range(3):
                    p[i] = p[i] * (1 - a) + colour[i] * a
                p[3] = p[3] + a * (1 - p[3])

    def ellipse(self, cx, cy, rx, ry, colour, turn=0.0):
        c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
        r = max(rx, ry)

        def inside(x, y):
            dx, dy = x - cx, y - cy
            u, v = dx * c + dy * s, -dx * s + dy * c
            return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0

        self._paint((cx - r, cy - r, cx + r, cy + r), inside, colour)

    def circle(self, cx, cy, r, colour):
        self.ellipse(cx, cy, r, r, colour)

    def polygon(self, points, colour):
        xs, ys = [p[0] for p in points], [p[1] for p in points]

        def inside(x, y):
            odd = False
            j = len(points) - 1
            for i, (xi, yi) in enumerate(points):
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    odd = not odd
                j = i
            return odd

        self._paint((min(xs), min(ys), max(xs), max(ys)), inside, colour)

    def rect(self, x0, y0, x1, y1, colour, radius=0.0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx, cy = min(max(x, x0 + radius), x1 - radius), min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

        self._paint((x0, y0, x1, y1), inside, colour)

    def line(self, points, width, colour):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            n = max(2, int(math.hypot(bx - ax, by - ay) / (width * 0.3)))
            for k in range(n + 1):
                t = k / n
                self.circle(ax + (bx - ax) * t, ay + (by - ay) * t, width / 2, colour)

    def png(self, path):
        rows = []
        for y in range(self.size):
            row = bytearray([0])
            for x in range(self.size):
                r, g, b, a = self.px[y * self.size + x]
                k = 1.0 / a if a > 0 else 0.0
                row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r * k, g * k, b * k, a))
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
        with open(path, "wb") as f:
            f.write(data + chunk(b"IEND", b""))


def eye(c, x, y, r=4.5):
    c.circle(x, y, r, (1, 1, 1))
    c.circle(x + r * 0.25, y, r * 0.6, (0.08, 0.06, 0.05))


def legs(c, xs, top, bottom, width, colour, hoof=None):
    for x in xs:
        c.rect(x - width / 2, top, x + width / 2, bottom, colour, radius=width * 0.35)
        if hoof:
            c.rect(x - width / 2, bottom - width * 0.5, x + width / 2, bottom, hoof, radius=width * 0.2)


def lion(c):
    coat, mane, dark = (0.88, 0.64, 0.30), (0.58, 0.32, 0.12), (0.35, 0.20, 0.10)
    c.line([(62, 150), (36, 128), (30, 104)], 7, coat)
    c.circle(30, 100, 9, mane)
    legs(c, [82, 104, 150, 170], 150, 212, 18, coat)
    c.ellipse(126, 146, 62, 34, coat)
    c.circle(180, 112, 44, mane)
    c.circle(186, 116, 30, coat)
    c.circle(166, 88, 9, coat)
    c.circle(204, 90, 9, coat)
    c.ellipse(206, 128, 14, 10, (0.96, 0.82, 0.58))
    c.polygon([(208, 118), (220, 118), (214, 126)], dark)
    eye(c, 186, 108)
    eye(c, 204, 108, 4)


def elephant(c):
    skin, ear, tusk = (0.60, 0.60, 0.66), (0.70, 0.60, 0.66), (0.97, 0.94, 0.86)
    legs(c, [64, 94, 142, 168], 150, 218, 26, skin, hoof=(0.50, 0.50, 0.55))
    c.ellipse(114, 128, 72, 52, skin)
    c.line([(40, 118), (30, 150)], 6, skin)
    c.circle(176, 108, 38, skin)
    c.line([(200, 122), (214, 150), (216, 178), (226, 192)], 20, skin)
    c.ellipse(150, 108, 26, 36, ear, turn=-10)
    c.polygon([(196, 134), (222, 146), (198, 142)], tusk)
    eye(c, 190, 98)


def giraffe(c):
    coat, spot, dark = (0.96, 0.80, 0.38), (0.66, 0.38, 0.16), (0.45, 0.28, 0.12)
    legs(c, [70, 88, 132, 148], 140, 226, 12, coat, hoof=dark)
    c.ellipse(108, 132, 50, 28, coat)
    c.polygon([(130, 120), (150, 110), (196, 44), (184, 36), (128, 106)], coat)
    c.line([(60, 130), (44, 156)], 5, coat)
    c.circle(44, 158, 5, dark)
    for (x, y, r) in [(86, 126, 9), (108, 122, 10), (130, 130, 8), (98, 144, 8), (120, 146, 7), (150, 104, 6),
                      (164, 86, 6), (176, 68, 5)]:
        c.ellipse(x, y, r, r * 0.8, spot)
    c.ellipse(200, 38, 24, 13, coat, turn=15)
    c.rect(186, 14, 191, 28, dark, radius=2)
    c.rect(196, 12, 201, 26, dark, radius=2)
    c.circle(188, 14, 4, dark)
    c.circle(198, 12, 4, dark)
    eye(c, 198, 34, 4)
    c.circle(220, 44, 2.5, dark)


def rhino(c):
    skin, horn = (0.50, 0.50, 0.54), (0.90, 0.86, 0.76)
    legs(c, [70, 96, 140, 162], 150, 212, 24, skin, hoof=(0.40, 0.40, 0.44))
    c.ellipse(114, 136, 68, 44, skin)
    c.line([(46, 124), (36, 146)], 5, skin)
    c.polygon([(164, 110), (214, 122), (230, 148), (206, 168), (166, 160)], skin)
    c.polygon([(212, 124), (230, 82), (226, 128)], horn)
    c.polygon([(196, 118), (204, 98), (208, 120)], horn)
    c.ellipse(170, 104, 8, 13, skin, turn=-20)
    eye(c, 192, 132, 4)


def meerkat(c):
    fur, belly, dark = (0.80, 0.64, 0.44), (0.92, 0.82, 0.64), (0.30, 0.22, 0.16)
    c.line([(116, 210), (84, 222), (60, 216)], 10, fur)
    c.circle(58, 214, 6, dark)
    c.ellipse(128, 150, 34, 62, fur)
    c.ellipse(136, 158, 18, 44, belly)
    c.rect(104, 196, 124, 224, fur, radius=8)
    c.rect(134, 196, 154, 224, fur, radius=8)
    c.line([(150, 118), (162, 136), (156, 146)], 9, fur)
    c.ellipse(138, 74, 26, 24, fur)
    c.polygon([(152, 66), (180, 78), (152, 88)], fur)
    c.circle(180, 78, 4, dark)
    c.circle(118, 58, 6, dark)
    c.ellipse(146, 70, 8, 6, dark)
    eye(c, 148, 70, 3.5)


SPECIES = {"lion": lion, "elephant": elephant, "giraffe": giraffe, "rhino": rhino, "meerkat": meerkat}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "data", "StreamingAssets", "Asset_Bundles", "Android",
        "pellowminisafari_resources", "pictures")
    os.makedirs(folder, exist_ok=True)
    for name in sys.argv[2:] or list(SPECIES):
        animal = Canvas()
        SPECIES[name](animal)
        animal.png(os.path.join(folder, name + ".png"))
        print("drew", name)


if __name__ == "__main__":
    main()
