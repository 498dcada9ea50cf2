#!/usr/bin/env python3
"""Reads a PNG snapshot and answers about its pixels, for the scripted-run tests.

  png-pixels.py FILE.png at X Y             prints the pixel's colour as RRGGBB
  png-pixels.py FILE.png count X0 Y0 X1 Y1 RRGGBB
                                            prints how many pixels of the box have that colour
  png-pixels.py FILE.png digest X0 Y0 X1 Y1  prints a digest of the box's pixels, to tell two
                                            pictures' boxes alike or not
"""
import hashlib
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6):
                sys.exit('only 8-bit RGB and RGBA pictures')
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    step = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                a, b, c = abs(guess - left), abs(guess - up), abs(guess - corner)
                line[i] = (line[i] + (left if a <= b and a <= c else up if b <= c else corner)) & 255
        rows.append(line)
        previous = line
    return lambda x, y: '%02X%02X%02X' % tuple(rows[y][x * step:x * step + 3])


def main():
    pixel = read_png(sys.argv[1])
    if sys.argv[2] == 'at':
        print(pixel(int(sys.argv[3]), int(sys.argv[4])))
    elif sys.argv[2] == 'count':
        x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7])
        want = sys.argv[7].upper()
        print(sum(pixel(x, y) == want for y in range(y0, y1) for x in range(x0, x1)))
    elif sys.argv[2] == 'digest':
        x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7])
        box = ''.join(pixel(x, y) for y in range(y0, y1) for x in range(x0, x1))
        print(hashlib.sha256(box.encode()).hexdigest()[:16])


main()
