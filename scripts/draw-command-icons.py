#!/usr/bin/env python3
"""Draws the reading form's command-toolbar pictures, 16 x 16 RGB PNGs on white (white is the
bars' transparent colour): back and forward with their greyed "nowhere to go" forms, the mark
commands, the three display switches on and off, copying and the reading buttons. Ink black,
accent blue, grey for what is off, red for stop; the lower right corner of the mark pictures
stays light, as the current highlight category's sample is drawn there. Run from the
repository root."""
from pngwrite import write_png

SIZE = 16
WHITE = (255, 255, 255)
BLACK, GREY, BLUE, RED = (0, 0, 0), (150, 150, 150), (0, 70, 170), (190, 30, 30)
LIGHT_BLUE = (170, 200, 235)

# Small glyphs, one string a row.
GLYPHS = {
    "S": [".111.", "1...1", "1....", ".111.", "....1", "1...1", ".111."],
    "#": [".1.1.", "11111", ".1.1.", "11111", ".1.1."],
    "a": [".11.", "...1", ".111", "1..1", ".111"],
}


def blank():
    return [[WHITE] * SIZE for _ in range(SIZE)]


def put(pixels, x, y, ink):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        pixels[y][x] = ink


def hline(pixels, x1, x2, y, ink):
    for x in range(x1, x2 + 1):
        put(pixels, x, y, ink)


def vline(pixels, x, y1, y2, ink):
    for y in range(y1, y2 + 1):
        put(pixels, x, y, ink)


def box(pixels, x1, y1, x2, y2, ink, fill=None):
    if fill:
        for y in range(y1 + 1, y2):
            hline(pixels, x1 + 1, x2 - 1, y, fill)
    hline(pixels, x1, x2, y1, ink)
    hline(pixels, x1, x2, y2, ink)
    vline(pixels, x1, y1, y2, ink)
    vline(pixels, x2, y1, y2, ink)


def glyph(pixels, name, left, top, ink):
    for dy, row in enumerate(GLYPHS[name]):
        for dx, c in enumerate(row):
            if c == "1":
                put(pixels, left + dx, top + dy, ink)


def strike(pixels, ink):
    """A diagonal from the lower left to the upper right: the feature is switched off."""
    for i in range(12):
        put(pixels, 2 + i, 13 - i, ink)
        put(pixels, 3 + i, 13 - i, ink)


def arrow(forward, ink):
    """A thick arrow pointing right (forward) or left: a shaft, then a head narrowing to its point."""
    pixels = blank()
    for x in range(2, 14):
        spread = 2 if x < 8 else 13 - x  # rows each side of the middle pair
        column = x if forward else SIZE - 1 - x
        vline(pixels, column, 7 - spread, 8 + spread, ink)
    return pixels


def ribbon(pixels, left, top, bottom, ink):
    """A bookmark ribbon 5 pixels wide with a notched end."""
    for y in range(top, bottom + 1):
        hline(pixels, left, left + 4, y, ink)
    put(pixels, left + 2, bottom, WHITE)
    put(pixels, left + 2, bottom - 1, WHITE)


def plus(pixels, cx, cy, ink):
    hline(pixels, cx - 2, cx + 2, cy, ink)
    vline(pixels, cx, cy - 2, cy + 2, ink)


def add_to_bookmarks():
    pixels = blank()
    ribbon(pixels, 2, 1, 13, BLUE)
    plus(pixels, 11, 4, BLACK)
    return pixels


def bookmarks():
    """A closed book with a ribbon hanging out below."""
    pixels = blank()
    box(pixels, 2, 1, 12, 11, BLACK, LIGHT_BLUE)
    vline(pixels, 4, 1, 11, BLACK)
    for y in range(9, 15):
        hline(pixels, 8, 9, y, BLUE)
    return pixels


def copy_verse():
    """Two overlapping pages, the front one with lines of text."""
    pixels = blank()
    box(pixels, 1, 1, 7, 9, GREY, WHITE)
    box(pixels, 4, 3, 10, 12, BLACK, WHITE)
    for y in (5, 7, 9):
        hline(pixels, 6, 8, y, BLUE)
    return pixels


def edit_category():
    """A pencil drawn over a category's stripe."""
    pixels = blank()
    hline(pixels, 1, 8, 13, BLUE)
    hline(pixels, 1, 8, 14, BLUE)
    for i in range(8):
        x, y = 3 + i, 10 - i
        put(pixels, x, y, BLACK)
        put(pixels, x + 1, y, BLUE)
        put(pixels, x + 1, y + 1, BLACK)
    put(pixels, 2, 11, BLACK)  # the point
    return pixels


def browse_marks():
    """Three highlighted lines with a downward arrow: step through the marks."""
    pixels = blank()
    for y in (2, 6):
        hline(pixels, 1, 6, y, BLACK)
    for y in (3, 4):
        hline(pixels, 1, 6, y, LIGHT_BLUE)
    hline(pixels, 1, 4, 10, BLACK)
    vline(pixels, 9, 1, 6, BLUE)
    for i in range(3):
        hline(pixels, 9 - i, 9 + i, 9 - i, BLUE)
    return pixels


def display_switch(draw, shown):
    """A display switch's picture: drawn in black and blue while the feature shows, in grey
    and struck through while it is hidden."""
    pixels = blank()
    draw(pixels, BLACK if shown else GREY, BLUE if shown else GREY)
    if not shown:
        strike(pixels, RED)
    return pixels


def strongs(pixels, ink, accent):
    """A letter with a number sign raised after it."""
    glyph(pixels, "S", 2, 5, ink)
    glyph(pixels, "#", 9, 1, accent)


def cross_references(pixels, ink, accent):
    """Two linked rings: one passage leading to another."""
    box(pixels, 1, 5, 7, 10, accent)
    box(pixels, 8, 5, 14, 10, accent)
    hline(pixels, 5, 10, 7, ink)
    hline(pixels, 5, 10, 8, ink)


def footnotes(pixels, ink, accent):
    """A line of text with a raised note letter after it."""
    for y in (9, 12):
        hline(pixels, 1, 9, y, ink)
    glyph(pixels, "a", 11, 2, accent)


def pause():
    pixels = blank()
    for x in (4, 5, 10, 11):
        vline(pixels, x, 3, 12, BLACK)
    return pixels


def resume():
    """A play triangle, its point at the right."""
    pixels = blank()
    for x in range(4, 12):
        top = 2 + (x - 4) * 5 // 7
        vline(pixels, x, top, SIZE - 1 - top, BLUE)
    return pixels


def stop():
    pixels = blank()
    box(pixels, 3, 3, 12, 12, RED, RED)
    return pixels


PICTURES = {
    "previous1238": arrow(False, BLACK),
    "next1240": arrow(True, BLACK),
    "add_bookmark1242": add_to_bookmarks(),
    "bookmarks1244": bookmarks(),
    "copy_verse1246": copy_verse(),
    "strongs_off1248": display_switch(strongs, False),
    "strongs_on1250": display_switch(strongs, True),
    "xrefs_on1254": display_switch(cross_references, True),
    "xrefs_off1256": display_switch(cross_references, False),
    "footnotes_on1258": display_switch(footnotes, True),
    "footnotes_off1260": display_switch(footnotes, False),
    "previous_none1280": arrow(False, GREY),
    "next_none1282": arrow(True, GREY),
    "edit_category1286": edit_category(),
    "browse_marks1302": browse_marks(),
    "resume1306": resume(),
    "stop1308": stop(),
    "pause1310": pause(),
}

for name, pixels in PICTURES.items():
    write_png(f"resources/bible/bitmaps/{name}.png", pixels)
