#!/usr/bin/env python3
"""Draws the pictures, bitmaps and cursors compiled into Lingvar.dll (run from this folder).

Every PNG is a 16x16 button face: a half-transparent (alpha 128) one-pixel frame around an opaque
face whose upper half carries the picture's colour and whose lower half is white. Picture 3069 uses
the colour R 50, G 100, B 200, picture 3070 is stored without alpha (24-bit), picture 3072 with a
palette and no transparency. Bitmaps are 24-bit BMP files, cursors monochrome 32x32 CUR files.
"""
import struct
import zlib

PNG_IDS = [3069, 3070, 3072, 3075, 3076, 3078, 3079, 3081, 3090, 3091, 3105, 3106, 3111, 3113,
           3115, 3116, 3117, 3118, 3122, 3123, 3124, 3126, 3134] + list(range(3142, 3150))
BMP_IDS = [3032, 3033, 3034, 3035, 3036, 3037, 3050, 3053, 3054, 3055, 3056, 3057, 3058, 3126,
           4000, 4001, 4010]
CURSOR_IDS = [106, 3045, 3046, 3047, 3048, 3049, 3060, 3061, 3065]

PALETTE = [(50, 100, 200), (229, 13, 34), (77, 220, 35), (249, 219, 9), (68, 226, 220),
           (200, 80, 200), (255, 128, 0), (120, 120, 255)]


def colour_of(index):
    return PALETTE[index % len(PALETTE)]


def face(colour, x, y):
    """(r, g, b, a) of one pixel of a 16x16 button face."""
    if x in (0, 15) or y in (0, 15):
        return colour + (128,)
    if y < 8:
        return colour + (255,)
    return (255, 255, 255, 255)


def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(path, colour, mode):
    rows = b''
    palette = []
    for y in range(16):
        row = b'\0'
        for x in range(16):
            r, g, b, a = face(colour, x, y)
            if mode == 'rgba':
                row += bytes((r, g, b, a))
            elif mode == 'rgb':
                row += bytes((r, g, b))
            else:
                entry = (r, g, b)
                if entry not in palette:
                    palette.append(entry)
                row += bytes((palette.index(entry),))
        rows += row
    colour_type = {'rgba': 6, 'rgb': 2, 'palette': 3}[mode]
    data = b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 16, 8, colour_type, 0, 0, 0))
    if mode == 'palette':
        data += png_chunk(b'PLTE', b''.join(bytes(p) for p in palette))
    data += png_chunk(b'IDAT', zlib.compress(rows, 9)) + png_chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)


def write_bmp(path, colour, width, height):
    stride = (width * 3 + 3) & ~3
    pixels = b''
    for y in reversed(range(height)):  # bottom-up
        row = b''
        for x in range(width):
            r, g, b, _ = face(colour, x % 16, y % 16) if height == 16 else face(colour, x % 16, y)
            row += bytes((b, g, r))
        pixels += row + b'\0' * (stride - len(row))
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    data = b'BM' + struct.pack('<IHHI', 14 + len(header) + len(pixels), 0, 0, 14 + len(header)) + header + pixels
    with open(path, 'wb') as f:
        f.write(data)


def cursor_shape(kind):
    """Set of (x, y) black pixels of a 32x32 cursor and its hot spot."""
    points = set()
    if kind == 'cross':
        for i in range(4, 29):
            points.add((16, i))
            points.add((i, 16))
        return points, (16, 16)
    if kind == 'hsize':
        for x in range(4, 29):
            points.add((x, 16))
        for d in range(5):
            for y in range(16 - d, 17 + d):
                points.add((4 + d, y))
                points.add((28 - d, y))
        return points, (16, 16)
    if kind == 'vsize':
        for y in range(4, 29):
            points.add((16, y))
        for d in range(5):
            for x in range(16 - d, 17 + d):
                points.add((x, 4 + d))
                points.add((x, 28 - d))
        return points, (16, 16)
    if kind == 'pen':
        for i in range(2, 24):
            points.add((i, i))
            points.add((i + 1, i))
        return points, (2, 2)
    if kind == 'box':
        for i in range(6, 27):
            points.update({(i, 6), (i, 26), (6, i), (26, i)})
        return points, (16, 16)
    # arrow
    for y in range(0, 20):
        for x in range(0, y // 2 + 1):
            points.add((x, y))
    return points, (0, 0)


def write_cursor(path, kind):
    points, (hx, hy) = cursor_shape(kind)
    xor_rows = b''
    and_rows = b''
    for y in reversed(range(32)):  # bottom-up
        xor_bits = 0
        and_bits = 0xFFFFFFFF
        for x in range(32):
            if (x, y) in points:
                and_bits &= ~(1 << (31 - x))  # opaque, black (xor 0)
        xor_rows += struct.pack('>I', xor_bits)
        and_rows += struct.pack('>I', and_bits & 0xFFFFFFFF)
    header = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 1, 0, len(xor_rows) + len(and_rows), 0, 0, 2, 0)
    image = header + b'\0\0\0\0' + b'\xff\xff\xff\0' + xor_rows + and_rows
    data = struct.pack('<HHH', 0, 2, 1) + struct.pack('<BBBBHHII', 32, 32, 0, 0, hx, hy, len(image), 22) + image
    with open(path, 'wb') as f:
        f.write(data)


def main():
    for n, pid in enumerate(PNG_IDS):
        mode = {3070: 'rgb', 3072: 'palette'}.get(pid, 'rgba')
        write_png('png%d.png' % pid, colour_of(n), mode)
    for n, bid in enumerate(BMP_IDS):
        width = 16 * 8 if bid in (4000, 4001) else 16
        write_bmp('bitmap%d.bmp' % bid, colour_of(n + 3), width, 16)
    kinds = ['arrow', 'cross', 'hsize', 'vsize', 'pen', 'box', 'cross', 'hsize', 'pen']
    for cid, kind in zip(CURSOR_IDS, kinds):
        write_cursor('cursor%d.cur' % cid, kind)


if __name__ == '__main__':
    main()
