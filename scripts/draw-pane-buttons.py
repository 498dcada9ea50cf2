#!/usr/bin/env python3
"""Draws the reading panes' buttons: 14 x 14, a left-pointing triangle (open the second pane)
and a cross (close it), black on white as RGB PNGs. Run from the repository root."""
from pngwrite import write_png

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


write_png("resources/bible/bitmaps/pane_close1000.png", cross())
write_png("resources/bible/bitmaps/pane_open1002.png", triangle())
