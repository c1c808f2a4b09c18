#!/usr/bin/env python3
"""Writes one small seed per colour mode, depth and compression the PSD reader knows into
image_psd/: 4 x 2 pictures, raw and PackBits, and one large-document (version 2) file.
It rewrites the files it owns (m-*.psd) and nothing else.
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "image_psd")
WIDTH, HEIGHT = 4, 2
MODES = {"bitmap": 0, "grey": 1, "indexed": 2, "rgb": 3, "cmyk": 4, "multichannel": 7, "duotone": 8, "lab": 9}
CHANNELS = {"rgb": 3, "lab": 3, "cmyk": 4}


def row(channel, y, depth):
    if depth == 1:
        return bytes([0b10100000 >> y])
    values = [(channel * 60 + y * 90 + x * 40) % 256 for x in range(WIDTH)]
    if depth == 8:
        return bytes(values)
    if depth == 16:
        return b"".join(struct.pack(">H", v * 257) for v in values)
    return b"".join(struct.pack(">f", v / 255.0) for v in values)


def packbits(data):
    # A literal run for the first byte, then the rest as one repeat or literal: both codes appear.
    out = bytes([0, data[0]])
    rest = data[1:]
    if rest and all(b == rest[0] for b in rest) and len(rest) > 1:
        return out + bytes([257 - len(rest), rest[0]])
    if rest:
        out += bytes([len(rest) - 1]) + rest
    return out


def psd(mode, depth, rle, version=1, extra_channels=0):
    channels = CHANNELS.get(mode, 1) + extra_channels
    head = b"8BPS" + struct.pack(">H", version) + b"\0" * 6
    head += struct.pack(">HIIHH", channels, HEIGHT, WIDTH, depth, MODES[mode])
    mode_data = bytes(range(256)) * 3 if mode == "indexed" else (b"\0" * 8 if mode == "duotone" else b"")
    head += struct.pack(">I", len(mode_data)) + mode_data
    head += struct.pack(">I", 12) + b"8BIM" + struct.pack(">HHI", 0x03ED, 0, 0)  # one resource
    head += struct.pack(">Q" if version == 2 else ">I", 0)                          # no layers
    rows = [row(c, y, depth) for c in range(channels) for y in range(HEIGHT)]
    if not rle:
        return head + struct.pack(">H", 0) + b"".join(rows)
    packed = [packbits(r) for r in rows]
    counts = b"".join(struct.pack(">I" if version == 2 else ">H", len(p)) for p in packed)
    return head + struct.pack(">H", 1) + counts + b"".join(packed)


def main():
    for name in os.listdir(HERE):
        if name.startswith("m-"):
            os.remove(os.path.join(HERE, name))
    cases = [("bitmap", 1), ("grey", 8), ("grey", 16), ("grey", 32), ("indexed", 8), ("rgb", 8), ("rgb", 16),
             ("rgb", 32), ("cmyk", 8), ("cmyk", 16), ("multichannel", 8), ("duotone", 8), ("lab", 8), ("lab", 16)]
    for mode, depth in cases:
        for rle in (False, True):
            name = "m-%s-%d-%s.psd" % (mode, depth, "rle" if rle else "raw")
            with open(os.path.join(HERE, name), "wb") as f:
                f.write(psd(mode, depth, rle))
    with open(os.path.join(HERE, "m-rgb-8-rle-large.psd"), "wb") as f:
        f.write(psd("rgb", 8, True, version=2))
    with open(os.path.join(HERE, "m-rgb-8-raw-alpha.psd"), "wb") as f:
        f.write(psd("rgb", 8, False, extra_channels=1))


if __name__ == "__main__":
    main()
