#!/usr/bin/env python3
"""Draws the reading form's navigation-bar pictures, 16 x 16 RGB PNGs on white in the family of
the study pictures: black ink, blue accent, grey for what cannot be used. The pictures of a level
without commentary are the level's own picture in grey, and the book-shaped ones start from the
empty commentary book, so the family stays one. Run from the repository root, after
draw-study-icons.py."""
import struct
import zlib

from pngwrite import write_png

SIZE = 16
FOLDER = "resources/bible/bitmaps/"
WHITE = (255, 255, 255)
BLACK, GREY, BLUE = (0, 0, 0), (150, 150, 150), (0, 70, 170)


def read_png(name):
    """Reads back an RGB PNG as the icon scripts write it (no filtering, one IDAT run)."""
    with open(FOLDER + name + ".png", "rb") as f:
        data = f.read()
    at, idat = 8, b""
    while at < len(data):
        length, tag = struct.unpack(">I4s", data[at:at + 8])
        if tag == b"IHDR":
            width, height = struct.unpack(">II", data[at + 8:at + 16])
        elif tag == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    rows = []
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        assert row[0] == 0, "only unfiltered rows are read"
        rows.append([tuple(row[1 + 3 * x:4 + 3 * x]) for x in range(width)])
    return rows


def greyed(pixels):
    return [[px if px == WHITE else GREY for px in row] for row in pixels]


def blank():
    return [[WHITE] * SIZE for _ in range(SIZE)]


def put(pixels, x, y, ink):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        pixels[y][x] = ink


def chevrons(pointing_right, ink):
    """Two chevrons side by side: turn the page."""
    pixels = blank()
    for left in (3, 8):
        for i in range(5):
            x = left + (i if pointing_right else 4 - i)
            put(pixels, x, 3 + i, ink)
            put(pixels, x, 12 - i, ink)
            put(pixels, x + 1, 3 + i, ink)
            put(pixels, x + 1, 12 - i, ink)
    return pixels


def level_shown():
    """The empty commentary book with its pages filled: the level on display."""
    pixels = read_png("commentary_none1304")
    for y in range(2, 14):
        for x in range(5, 13):
            put(pixels, x, y, BLUE)
    return pixels


def introduction():
    """The empty commentary book with a blue i on its cover."""
    pixels = read_png("commentary_none1304")
    for y in (4, 5):
        put(pixels, 8, y, BLUE)
        put(pixels, 9, y, BLUE)
    for y in range(7, 12):
        put(pixels, 8, y, BLUE)
        put(pixels, 9, y, BLUE)
    for x in (7, 10):
        put(pixels, x, 11, BLUE)
    return pixels


def sheet(with_lines):
    """A sheet with a folded corner; written on (blue lines) when the verse has a note."""
    pixels = blank()
    for y in range(1, 15):
        put(pixels, 3, y, BLACK)
        put(pixels, 12, y, BLACK if y >= 5 else WHITE)
    for x in range(3, 13):
        put(pixels, x, 14, BLACK)
        put(pixels, x, 1, BLACK if x <= 8 else WHITE)
    for i in range(4):
        put(pixels, 9 + i, 1 + i, BLACK)
        put(pixels, 8, 1 + i, BLACK)
        put(pixels, 8 + i, 4, BLACK)
    if with_lines:
        for y in (7, 9, 11):
            for x in range(5, 11):
                put(pixels, x, y, BLUE)
    return pixels


def back_arrow(pixels):
    """The family's "go back" sign in the lower left corner: an arrow pointing left."""
    for x in range(1, 8):
        put(pixels, x, 12, BLACK)
    for i in range(1, 4):
        put(pixels, 1 + i, 12 - i, BLACK)
        put(pixels, 1 + i, 12 + i, BLACK)


def back_to_concordance():
    """A magnifying glass, and the way back."""
    pixels = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - 9.5) ** 2 + (y - 5.5) ** 2) ** 0.5
            if 3.2 <= d < 4.3:
                put(pixels, x, y, BLACK)
            elif d < 3.2:
                put(pixels, x, y, BLUE if (x + y) % 3 == 0 else WHITE)
    for i in range(3):
        put(pixels, 12 + i, 9 + i, BLACK)
        put(pixels, 13 + i, 9 + i, BLACK)
    back_arrow(pixels)
    return pixels


def back_to_explorer():
    """A small tree of topics, and the way back."""
    pixels = blank()
    for y in range(2, 11):
        put(pixels, 9, y, BLACK)
    for x in range(9, 14):
        put(pixels, x, 6, BLACK)
        put(pixels, x, 10, BLACK)
    for x, y in ((8, 1), (9, 1), (10, 1), (8, 2), (10, 2), (8, 3), (9, 3), (10, 3)):
        put(pixels, x, y, BLACK)
    for top in (5, 9):
        for x in range(13, 16):
            for y in range(top, top + 3):
                put(pixels, x, y, BLUE)
    back_arrow(pixels)
    return pixels


def continue_ribbon():
    """A ribbon mark with the notch at its foot, and a play triangle: read on."""
    pixels = blank()
    for y in range(1, 15):
        for x in range(2, 7):
            notch = y >= 12 and abs(x - 4) < y - 11
            put(pixels, x, y, WHITE if notch else BLUE)
    for i in range(5):
        for y in range(8 - i, 8 + i + 1):
            put(pixels, 13 - i, y, BLACK)
    return pixels


ICONS = {
    "commentary_book_none1202": greyed(read_png("commentary_book1200")),
    "commentary_chapter_none1206": greyed(read_png("commentary_chapter1204")),
    "commentary_verse_none1210": greyed(read_png("commentary_verse1208")),
    "page_previous1212": chevrons(False, BLACK),
    "page_previous_off1214": chevrons(False, GREY),
    "page_next1216": chevrons(True, BLACK),
    "page_next_off1218": chevrons(True, GREY),
    "commentary_shown1222": level_shown(),
    "note1224": sheet(True),
    "note_none1226": sheet(False),
    "back_to_concordance1232": back_to_concordance(),
    "continue_ribbon1234": continue_ribbon(),
    "back_to_explorer1236": back_to_explorer(),
    # The verse's pictures: the image viewer's own landscape.
    "verse_images1274": read_png("image_landscape1272"),
    "introduction1276": introduction(),
}
for name, pixels in ICONS.items():
    write_png(FOLDER + name + ".png", pixels)
