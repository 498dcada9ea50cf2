#!/usr/bin/env python3
"""Draws the reading panes' buttons: 14 x 14, a left-pointing triangle (open the second pane)
and a cross (close it), black on white as RGB PNGs. Run from the repository root."""
import struct
import zlib

SIZE = 14
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def triangle():
    # Its point at the left, its upright edge at x 9, seven rows above and below the middle.
    pixels = [[WHITE] * SIZE for _ in range(SIZE)]
    for x in range(4, 10):
        half = x - 4
        for y in range(6 - half, 8 + half):
            if 1 <= y < SIZE - 1:
                pixels[y][x] = BLACK
    return pixels


def cross():
    # Two strokes two pixels thick, leaving a three-pixel margin.
    pixels = [[WHITE] * SIZE for _ in range(SIZE)]
    for y in range(3, SIZE - 3):
        # Each stroke's second pixel lies toward the middle, so the cross mirrors both ways.
        inward = 1 if y < SIZE // 2 else -1
        for x in (y, y + inward, SIZE - 1 - y, SIZE - 1 - y - inward):
            pixels[y][x] = BLACK
    return pixels


def write_png(path, pixels):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


write_png("resources/bible/bitmaps/pane_close1000.png", cross())
write_png("resources/bible/bitmaps/pane_open1002.png", triangle())
