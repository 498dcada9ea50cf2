#!/usr/bin/env python3
"""Draws the study tools' pictures as RGB PNGs on white: the commentary-level selector's book
pictures (none, book, chapter, verse), the tap-mode selector's marks, and the image viewer's
toolbar buttons, 16 x 16 each. Run from the repository root."""
import struct
import zlib

SIZE = 16
WHITE = (255, 255, 255)
BLACK, GREY, BLUE = (0, 0, 0), (150, 150, 150), (0, 70, 170)

# 5 x 7 letters, one string a row.
LETTERS = {
    "B": ["1111.", "1...1", "1...1", "1111.", "1...1", "1...1", "1111."],
    "C": [".111.", "1...1", "1....", "1....", "1....", "1...1", ".111."],
    "V": ["1...1", "1...1", "1...1", "1...1", ".1.1.", ".1.1.", "..1.."],
    "w": [".....", ".....", "1...1", "1...1", "1.1.1", "1.1.1", ".1.1."],
    "c": [".....", ".....", ".111.", "1....", "1....", "1....", ".111."],
}


def blank():
    return [[WHITE] * SIZE for _ in range(SIZE)]


def put(pixels, x, y, ink):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        pixels[y][x] = ink


def letter(pixels, name, left, top, ink):
    for dy, row in enumerate(LETTERS[name]):
        for dx, c in enumerate(row):
            if c == "1":
                put(pixels, left + dx, top + dy, ink)


def book(letter_name):
    """An open book's cover outline, with the level's letter on it (none: empty)."""
    pixels = blank()
    for x in range(2, 14):
        put(pixels, x, 1, BLACK)
        put(pixels, x, 14, BLACK)
    for y in range(1, 15):
        put(pixels, 2, y, BLACK)
        put(pixels, 13, y, BLACK)
        put(pixels, 4, y, BLACK)
    if letter_name:
        letter(pixels, letter_name, 6, 4, BLUE)
    return pixels


def plus(pixels, left, top):
    for i in range(5):
        put(pixels, left + 2, top + i, BLACK)
        put(pixels, left + i, top + 2, BLACK)


def diamond(pixels, left, top):
    for x, y in ((2, 0), (1, 1), (3, 1), (0, 2), (4, 2), (1, 3), (3, 3), (2, 4)):
        put(pixels, left + x, top + y, BLACK)


def tap_mode(word_mark, category_mark):
    """Two rows: a mark and w (what a tap takes), a mark and c (which category)."""
    pixels = blank()
    word_mark(pixels, 0, 1)
    letter(pixels, "w", 7, -2, BLACK)
    category_mark(pixels, 0, 10)
    letter(pixels, "c", 7, 7, BLACK)
    return pixels


def dot():
    pixels = blank()
    for x in (7, 8):
        for y in (7, 8):
            put(pixels, x, y, BLACK)
    return pixels


def arrow(pointing_right, ink):
    pixels = blank()
    for i in range(6):
        for y in range(8 - i, 8 + i + 1):
            x = 11 - i if pointing_right else 4 + i
            put(pixels, x, y, ink)
    return pixels


def face():
    pixels = blank()
    centre = 7.5
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            if 6 <= d < 7:
                put(pixels, x, y, BLACK)
    for x, y in ((5, 5), (10, 5), (5, 6), (10, 6)):
        put(pixels, x, y, BLACK)
    for x in range(5, 11):
        put(pixels, x, 11 if 6 <= x <= 9 else 10, BLACK)
    return pixels


def landscape():
    pixels = blank()
    for x in range(1, 15):
        put(pixels, x, 2, BLACK)
        put(pixels, x, 13, BLACK)
    for y in range(2, 14):
        put(pixels, 1, y, BLACK)
        put(pixels, 14, y, BLACK)
    # Two hills and a sun.
    for top_x, top_y in ((5, 8), (10, 9)):
        for x in range(2, 14):
            for y in range(top_y + abs(x - top_x), 13):
                put(pixels, x, y, BLUE)
    for x, y in ((11, 5), (12, 5), (11, 6), (12, 6)):
        put(pixels, x, y, BLACK)
    return pixels


def cross():
    pixels = blank()
    for i in range(4, 12):
        put(pixels, i, i, BLACK)
        put(pixels, i + 1, i, BLACK)
        put(pixels, 15 - i, i, BLACK)
        put(pixels, 14 - i, i, BLACK)
    return pixels


def write_png(path, pixels):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


ICONS = {
    "commentary_book1200": book("B"),
    "commentary_chapter1204": book("C"),
    "commentary_verse1208": book("V"),
    "commentary_none1304": book(None),
    "tap_off1288": dot(),
    # Letters or words (plus, diamond before w), the current or a chosen category (before c).
    "tap_letters_current1290": tap_mode(plus, plus),
    "tap_words_current1292": tap_mode(diamond, plus),
    "tap_letters_chosen1294": tap_mode(plus, diamond),
    "tap_words_chosen1296": tap_mode(diamond, diamond),
    "image_next1262": arrow(True, BLACK),
    "image_next_off1264": arrow(True, GREY),
    "image_previous1266": arrow(False, BLACK),
    "image_previous_off1268": arrow(False, GREY),
    "image_face1270": face(),
    "image_landscape1272": landscape(),
    "image_close1220": cross(),
}
for name, pixels in ICONS.items():
    write_png("resources/bible/bitmaps/%s.png" % name, pixels)
