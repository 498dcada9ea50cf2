#!/usr/bin/env python3
"""Draws the installed-database list's row marks: 11 x 11 check boxes and radio buttons, empty
and on, in black and in grey, as RGB PNGs on white. Run from the repository root."""
from rgb_png import write_png

SIZE = 11
WHITE = (255, 255, 255)

# A check box: the frame, and the tick as two strokes, two pixels thick.
TICK = [(2, 5), (3, 6), (4, 7), (5, 6), (6, 5), (7, 4), (8, 3),
        (2, 6), (3, 7), (4, 8), (5, 7), (6, 6), (7, 5), (8, 4)]


def check_box(ink, ticked):
    pixels = [[WHITE] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):
        for x, y in ((i, 0), (i, SIZE - 1), (0, i), (SIZE - 1, i)):
            pixels[y][x] = ink
    if ticked:
        for x, y in TICK:
            pixels[y][x] = ink
    return pixels


def radio(ink, selected):
    pixels = [[WHITE] * SIZE for _ in range(SIZE)]
    centre = (SIZE - 1) / 2
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            if 4.5 <= d < 5.5 or (selected and d < 2.5):
                pixels[y][x] = ink
    return pixels


BLACK, GREY = (0, 0, 0), (150, 150, 150)
ICONS = {
    "check_empty1012": check_box(BLACK, False),
    "check_ticked1014": check_box(BLACK, True),
    "check_grey_empty1016": check_box(GREY, False),
    "check_grey_ticked1018": check_box(GREY, True),
    "radio_empty1020": radio(BLACK, False),
    "radio_selected1022": radio(BLACK, True),
    "radio_grey_empty1024": radio(GREY, False),
    "radio_grey_selected1026": radio(GREY, True),
}
for name, pixels in ICONS.items():
    write_png("resources/bible/bitmaps/%s.png" % name, pixels)
