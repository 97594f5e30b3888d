#!/usr/bin/env python3
"""Draws the info tip's pin pictures (face\\Tip\\): TipNotTop.bmp, the pin lying on its side (the
tip hides when the pointer leaves), and TipTop.bmp, the pin pushed in (the tip stays).

The pin button shows the picture as it is, centred on the button face: 24-bit BMP files on the
face colour, 16 by 16 pixels, the size of the button.

    make_tip.py <output folder>
"""
import os
import struct
import sys

SIZE = 16
FACE = (240, 240, 240)
OUTLINE = (58, 51, 50)       # the tip's title colour
HEAD = (70, 120, 190)
HEAD_LIGHT = (150, 190, 235)
NEEDLE = (110, 110, 110)


def canvas():
    return [[FACE] * SIZE for _ in range(SIZE)]


def rect(pixels, x0, y0, x1, y1, colour):
    """Fills the pixels with x0 <= x <= x1 and y0 <= y <= y1."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            pixels[y][x] = colour


def framed(pixels, x0, y0, x1, y1, fill, light):
    rect(pixels, x0, y0, x1, y1, OUTLINE)
    rect(pixels, x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)
    rect(pixels, x0 + 1, y0 + 1, x0 + 1, y1 - 1, light)


def pin_on_its_side():
    """Needle to the left, head to the right."""
    pixels = canvas()
    rect(pixels, 1, 8, 5, 8, NEEDLE)            # needle
    rect(pixels, 6, 4, 6, 12, OUTLINE)          # plate
    framed(pixels, 7, 6, 11, 10, HEAD, HEAD_LIGHT)   # body
    framed(pixels, 12, 3, 14, 13, HEAD, HEAD_LIGHT)  # cap
    return pixels


def pin_pushed_in():
    """Head up, needle down into the surface."""
    pixels = [list(row) for row in zip(*pin_on_its_side())]   # turned: needle at the top
    return pixels[::-1]                                      # needle at the bottom


def write_bmp(path, pixels):
    height, width = len(pixels), len(pixels[0])
    row_size = (width * 3 + 3) & ~3
    image = bytearray()
    for row in reversed(pixels):   # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (row_size - len(line))
        image += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + image)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_bmp(os.path.join(folder, "TipNotTop.bmp"), pin_on_its_side())
    write_bmp(os.path.join(folder, "TipTop.bmp"), pin_pushed_in())


if __name__ == "__main__":
    main()
