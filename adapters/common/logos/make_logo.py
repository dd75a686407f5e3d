#!/usr/bin/env python3
"""Draws a plug-in's logo: an 8-bit bitmap with a 256-entry colour table
(uncompressed, bottom row first), a colour gradient with a framed title in
a small block font.

    make_logo.py WIDTH HEIGHT "TITLE" R,G,B R,G,B OUT.bmp

The two colours are the gradient's ends; the title is drawn in white."""
import struct
import sys

FONT = {  # 5 x 7 glyphs, one string per row
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    '0': ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    '3': ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    '6': ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    '7': ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    '.': ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ' ': ["00000"] * 7,
}


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    title = sys.argv[3].upper()
    c0 = [int(v) for v in sys.argv[4].split(',')]
    c1 = [int(v) for v in sys.argv[5].split(',')]
    out = sys.argv[6]

    # Colours 0..249 the gradient, 254 the frame, 255 white.
    palette = []
    for i in range(256):
        if i < 250:
            t = i / 249.0
            rgb = [round(a + (b - a) * t) for a, b in zip(c0, c1)]
        elif i == 254:
            rgb = [40, 40, 40]
        else:
            rgb = [255, 255, 255]
        palette.append(rgb)

    pixels = [[int(249 * (x + y) / (width + height - 2)) for x in range(width)] for y in range(height)]
    for x in range(width):
        pixels[0][x] = pixels[height - 1][x] = 254
    for y in range(height):
        pixels[y][0] = pixels[y][width - 1] = 254

    scale = max(1, min((width - 8) // (6 * len(title)), (height - 8) // 8))
    text_w = (6 * len(title) - 1) * scale
    left = (width - text_w) // 2
    top = (height - 7 * scale) // 2
    for n, ch in enumerate(title):
        glyph = FONT.get(ch, FONT[' '])
        for gy, row in enumerate(glyph):
            for gx, bit in enumerate(row):
                if bit != '1':
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        x = left + (6 * n + gx) * scale + dx
                        y = top + gy * scale + dy
                        if 0 < x < width - 1 and 0 < y < height - 1:
                            pixels[y][x] = 255

    stride = (width + 3) & ~3
    image = bytearray()
    for y in range(height - 1, -1, -1):  # bottom row first
        image += bytes(pixels[y]) + bytes(stride - width)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(image), 2835, 2835, 256, 0)
    colours = b''.join(bytes([b, g, r, 0]) for r, g, b in palette)
    body = header + colours + bytes(image)
    file_header = struct.pack('<2sIHHI', b'BM', 14 + len(body), 0, 0, 14 + 40 + 1024)
    with open(out, 'wb') as f:
        f.write(file_header + body)


if __name__ == '__main__':
    main()
