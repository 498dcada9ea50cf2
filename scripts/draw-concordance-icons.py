#!/usr/bin/env python3
"""Draws the concordance form's toolbar pictures as 16 x 16 RGB PNGs on white: the search
button's binoculars, the Lookup line's small clear arrow and the open book with a green arrow
that leads back to the reader. Run from the repository root."""
import importlib.util
import os

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("list_icons", os.path.join(here, "draw-list-icons.py"))
list_icons = importlib.util.module_from_spec(spec)
spec.loader.exec_module(list_icons)

SIZE = 16
WHITE, BLACK, GREY, GREEN = (255, 255, 255), (0, 0, 0), (120, 120, 120), (0, 150, 0)


def blank():
    return [[WHITE] * SIZE for _ in range(SIZE)]


def disc(pixels, cx, cy, outer, inner, ink):
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if inner <= d < outer:
                pixels[y][x] = ink


def binoculars():
    pixels = blank()
    for cx in (4, 11):
        disc(pixels, cx, 10.5, 3.6, 1.6, BLACK)
        for y in range(3, 8):
            for x in range(cx - 2, cx + 2):
                pixels[y][x] = BLACK
    for x in range(6, 10):
        pixels[6][x] = GREY
        pixels[7][x] = GREY
    return pixels


def arrow(pixels, tip_x, y_mid, length, ink):
    """A left-pointing arrow: the head from the tip, then the shaft."""
    for i in range(4):
        for y in range(y_mid - i, y_mid + i + 1):
            pixels[y][tip_x + i] = ink
    for x in range(tip_x + 3, min(SIZE, tip_x + length)):
        pixels[y_mid][x] = ink
        pixels[y_mid + 1][x] = ink


def clear_arrow():
    pixels = blank()
    arrow(pixels, 3, 7, 11, BLACK)
    return pixels


def back_to_reader():
    pixels = blank()
    # The open book: two pages from a spine in the middle.
    for x in range(1, 15):
        pixels[6 + abs(x - 7) // 4][x] = BLACK
        pixels[14][x] = BLACK
    for y in range(6, 15):
        pixels[y][1] = BLACK
        pixels[y][14] = BLACK
        pixels[y][7] = GREY
    arrow(pixels, 2, 2, 12, GREEN)
    return pixels


ICONS = {
    "binoculars1228": binoculars(),
    "clear_arrow1010": clear_arrow(),
    "back_to_reader1230": back_to_reader(),
}
if __name__ == "__main__":
    for name, pixels in ICONS.items():
        list_icons.write_png("resources/bible/bitmaps/%s.png" % name, pixels)
