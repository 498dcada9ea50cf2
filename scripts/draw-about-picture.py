#!/usr/bin/env python3
"""Draws the About box's picture: an open book on a lectern line, 48 x 40, as an RGB PNG on
white. Run from the repository root."""
from pngwrite import write_png

W, H = 48, 40
WHITE, INK, PAGE, SPINE = (255, 255, 255), (40, 40, 90), (245, 235, 205), (150, 60, 40)


def picture():
    pixels = [[WHITE] * W for _ in range(H)]
    # Two pages rising to the spine, each with a few lines of text.
    for x in range(4, W - 4):
        lift = abs(x - W // 2) // 6
        for y in range(8 - lift + 4, 30 - lift + 4):
            pixels[y][x] = PAGE
        pixels[8 - lift + 4][x] = INK
        pixels[30 - lift + 4][x] = INK
        if abs(x - W // 2) > 3 and x % 20 not in (4, 5):
            for line in range(15, 31, 4):
                pixels[line - lift][x] = INK
    for y in range(10, 34):
        pixels[y][W // 2] = SPINE
        pixels[y][W // 2 - 1] = SPINE
    for y in range(12, 35):
        pixels[y][4] = INK
        pixels[y][W - 5] = INK
    # The lectern's edge under the book.
    for x in range(2, W - 2):
        pixels[36][x] = SPINE
        pixels[37][x] = SPINE
    return pixels


write_png("resources/bible/bitmaps/about5000.png", picture())
