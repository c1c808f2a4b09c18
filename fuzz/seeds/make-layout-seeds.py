#!/usr/bin/env python3
"""Writes one small seed per record class and reference form of the layout stream into
layout_stream/ and layout_roundtrip/: each class alone, a later class reference, the long class
reference, one- and three-byte string lengths, a picture with a crop, and a stream ending inside a
record. It rewrites the files it owns (s-*.bin) and nothing else.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def new_class(name):
    return struct.pack("<HHH", 0xFFFF, 0, len(name)) + name


def rect(l, t, r, b):
    return struct.pack("<4i", l, t, r, b)


def obj_fields(pos=(0, 0, 100, 100), shape=0):
    return (rect(*pos) + rect(*pos) + struct.pack("<i", shape) + struct.pack("<H", 1) +
            struct.pack("<IiiI", 6, 1, 1, 0) + struct.pack("<H", 1) + struct.pack("<IIi", 0, 0xC0C0C0, 0))


def rect_fields(kind, pos=(0, 0, 100, 100), shape=0):
    return obj_fields(pos, shape) + struct.pack("<H", kind) + struct.pack("<ii", 32, 32)


def string(s):
    if len(s) < 255:
        return bytes([len(s)]) + s
    return b"\xff" + struct.pack("<H", len(s)) + s


def font():
    return struct.pack("<5i", 140, 0, 0, 0, 700) + bytes([0, 0, 0, 0, 0, 0, 0, 0x22]) + b"Arial".ljust(32, b"\0")


def text_fields(text):
    return rect_fields(4) + string(text) + struct.pack("<I", 0) + font()


def image_fields():
    return (rect_fields(5, (0, 0, 400, 300), 1) + struct.pack("<I", 1) + rect(16, 0, 64, 48) +
            struct.pack("<ii", 48, 48) + rect(0, 0, 64, 48) + string(b"photo.jpg"))


SEEDS = {
    "s-object.bin": new_class(b"CDrawObj") + obj_fields(),
    "s-rect.bin": new_class(b"CDrawRect") + rect_fields(0),
    "s-shapes.bin": new_class(b"CDrawRect") + rect_fields(2) + new_class(b"CDrawText") + text_fields(b"Hi") +
                    b"\x01\x80" + rect_fields(3, (0, 0, -50, 70)),
    "s-text-long.bin": new_class(b"CDrawText") + text_fields(b"x" * 300),
    "s-image.bin": new_class(b"CDrawImage") + image_fields(),
    "s-long-reference.bin": new_class(b"CDrawRect") + rect_fields(1) + struct.pack("<HI", 0x7FFF, 0x80000001) +
                            rect_fields(0),
    "s-cut.bin": (new_class(b"CDrawImage") + image_fields())[:-3],
}

for target in ("layout_stream", "layout_roundtrip"):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
