#!/usr/bin/env python3
"""Writes one small seed per BMP header variant, depth and compression into image_bmp/.

Each picture is 5 x 3 pixels, written twice: as a file (first byte even) and as a packed bitmap
without the file header (first byte odd), which is how the fuzz target tells them apart.
It rewrites the files it owns (v-*.bin) and nothing else.
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "image_bmp")
WIDTH, HEIGHT = 5, 3


def pad(row):
    return row + b"\0" * ((4 - len(row) % 4) % 4)


def palette(count, core=False):
    entries = []
    for i in range(count):
        value = (i * 255) // max(count - 1, 1)
        entries.append(bytes([value, 255 - value, (i * 40) & 255]) + (b"" if core else b"\0"))
    return b"".join(entries)


def rows(bits):
    out = b""
    for y in range(HEIGHT):
        if bits == 1:
            row = bytes([0b10110000 >> (y % 2)])
        elif bits == 2:
            row = bytes([0b00011011, 0b11000000 >> (2 * y)])
        elif bits == 4:
            row = bytes([0x12, 0x34, 0x50 + y])
        elif bits == 8:
            row = bytes([(x + y * 5) % 256 for x in range(WIDTH)])
        elif bits == 16:
            row = b"".join(struct.pack("<H", (x * 0x1111 + y * 0x0421) & 0xFFFF) for x in range(WIDTH))
        elif bits == 24:
            row = b"".join(bytes([x * 40, y * 80, 200]) for x in range(WIDTH))
        else:
            row = b"".join(bytes([x * 40, y * 80, 200, 255]) for x in range(WIDTH))
        out += pad(row)
    return out


def info(size, bits, compression=0, height=HEIGHT, colours=0):
    if size == 12:
        return struct.pack("<IHHHH", 12, WIDTH, height, 1, bits)
    header = struct.pack("<IiiHHIIiiII", size, WIDTH, height, 1, bits, compression, 0, 2835, 2835, colours, 0)
    header = header[:size] if size < 40 else header + b"\0" * (size - 40)
    return header


RLE8 = bytes([3, 1, 0, 3, 4, 5, 6, 0, 0, 0, 2, 1, 0, 2, 7, 0, 0, 0, 0, 1])  # run, absolute, end of line, delta, end
RLE4 = bytes([5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 2, 2, 0, 0, 1])
MASKS565 = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
MASKS888 = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)

VARIANTS = {
    "core-1": info(12, 1) + palette(2, True) + rows(1),
    "core-4": info(12, 4) + palette(16, True) + rows(4),
    "core-8": info(12, 8) + palette(256, True) + rows(8),
    "core-24": info(12, 24) + rows(24),
    "os2-short-24": info(16, 24) + rows(24),
    "os2-64-8": info(64, 8, colours=8) + palette(8) + rows(8),
    "info-1": info(40, 1) + palette(2) + rows(1),
    "info-2": info(40, 2) + palette(4) + rows(2),
    "info-4": info(40, 4, colours=16) + palette(16) + rows(4),
    "info-8-few-colours": info(40, 8, colours=20) + palette(20) + rows(8),
    "info-16": info(40, 16) + rows(16),
    "info-24": info(40, 24) + rows(24),
    "info-24-top-down": info(40, 24, height=-HEIGHT) + rows(24),
    "info-32": info(40, 32) + rows(32),
    "info-rle8": info(40, 8, 1, colours=8) + palette(8) + RLE8,
    "info-rle4": info(40, 4, 2, colours=16) + palette(16) + RLE4,
    "info-bitfields-16": info(40, 16, 3) + MASKS565 + rows(16),
    "info-bitfields-32": info(40, 32, 3) + MASKS888[:12] + rows(32),
    "info-alphabitfields-32": info(40, 32, 6) + MASKS888 + rows(32),
    "v2-52-bitfields-16": info(52, 16, 3)[:40] + MASKS565 + rows(16),
    "v3-56-bitfields-32": info(56, 32, 3)[:40] + MASKS888 + rows(32),
    "v4-108-bitfields-32": info(108, 32, 3)[:40] + MASKS888 + b"\0" * 52 + rows(32),
    "v5-124-24": info(124, 24) + rows(24),
    "v5-124-bitfields-16": info(124, 16, 3)[:40] + MASKS565 + b"\0" * 72 + rows(16),
    "info-jpeg": info(40, 0, 4) + b"\xff\xd8\xff\xd9",
    "info-png": info(40, 0, 5) + b"\x89PNG\r\n\x1a\n",
}


def header_size(dib):
    return struct.unpack("<I", dib[:4])[0]


def main():
    for name in os.listdir(HERE):
        if name.startswith("v-"):
            os.remove(os.path.join(HERE, name))
    for name, dib in VARIANTS.items():
        # Pixels start after the header, masks and colour table: the packed bitmap's own layout.
        pixels_at = 14 + (len(dib) - _pixel_bytes(name, dib))
        file = b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, pixels_at) + dib
        with open(os.path.join(HERE, "v-%s.bin" % name), "wb") as f:
            f.write(b"\x00" + file)
        with open(os.path.join(HERE, "v-%s-dib.bin" % name), "wb") as f:
            f.write(b"\x01" + dib)


def _pixel_bytes(name, dib):
    if "rle8" in name:
        return len(RLE8)
    if "rle4" in name:
        return len(RLE4)
    if "jpeg" in name:
        return 4
    if "png" in name:
        return 8
    bits = struct.unpack("<H", dib[10:12])[0] if header_size(dib) == 12 else struct.unpack("<H", dib[14:16])[0]
    return len(rows(bits))


if __name__ == "__main__":
    main()
