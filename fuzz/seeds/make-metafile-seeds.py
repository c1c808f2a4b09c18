#!/usr/bin/env python3
"""Writes one small seed per record kind the metafile players handle into image_metafile/.

Each seed is a whole 32 x 32 metafile that sets up a pen and a brush and then holds the one
record, so that the fuzzer starts past the headers and inside every branch of the players.
The fuzz target reads the first byte: odd for an enhanced metafile, even for a Windows one.
Run it from anywhere; it rewrites the files it owns (emf-*.bin, wmf-*.bin) and nothing else.
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "image_metafile")


def u32(*values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


def u16(*values):
    return b"".join(struct.pack("<H", v & 0xFFFF) for v in values)


def dib(width=2, height=2):
    """A packed 24-bit bitmap: info header and rows."""
    row = bytes([0, 0, 255, 0, 255, 0]) + b"\0" * ((4 - (width * 3) % 4) % 4)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 0, 0, 0, 0)
    return header + row * height


# Enhanced metafiles: records are type, size, parameters.
def emf_record(kind, params=b""):
    return u32(kind, 8 + len(params)) + params


def emf(records):
    body = b"".join(records) + emf_record(14, u32(0, 16, 0))
    header_size = 88
    total = header_size + len(body)
    header = u32(1, header_size, 0, 0, 31, 31, 0, 0, 846, 846, 0x464D4520, 0x10000, total, 0)
    header += u16(4, 0) + u32(0, 0, 0, 1024, 768, 320, 240)
    assert len(header) == header_size
    return b"\x01" + header + body


BOUNDS = u32(0, 0, 31, 31)
SETUP_EMF = [
    emf_record(38, u32(1, 0, 3, 0, 0x0000FF)),          # pen 1, red, 3 wide
    emf_record(39, u32(2, 0, 0x00FF00, 0)),             # brush 2, green
    emf_record(37, u32(1)),
    emf_record(37, u32(2)),
]
POINTS32 = u32(2, 2, 28, 5, 28, 28)
POINTS16 = u16(2, 2, 28, 5, 28, 28)
BEZIER32 = u32(2, 2, 10, 30, 20, 0, 29, 29)
BEZIER16 = u16(2, 2, 10, 30, 20, 0, 29, 29)
EMF_RECORDS = {
    "polybezier": (2, BOUNDS + u32(4) + BEZIER32),
    "polygon": (3, BOUNDS + u32(3) + POINTS32),
    "polyline": (4, BOUNDS + u32(3) + POINTS32),
    "polybezierto": (5, BOUNDS + u32(3) + BEZIER32[8:]),
    "polylineto": (6, BOUNDS + u32(3) + POINTS32),
    "polypolyline": (7, BOUNDS + u32(2, 5, 3, 2) + POINTS32 + u32(1, 1, 30, 30)),
    "polypolygon": (8, BOUNDS + u32(2, 5, 3, 2) + POINTS32 + u32(1, 1, 30, 30)),
    "setwindowextex": (9, u32(64, 64)),
    "setwindoworgex": (10, u32(4, 4)),
    "setviewportextex": (11, u32(32, 32)),
    "setviewportorgex": (12, u32(2, 2)),
    "setmapmode-anisotropic": (17, u32(8)),
    "setpolyfillmode-winding": (19, u32(2)),
    "movetoex": (27, u32(3, 3)),
    "savedc": (33, b""),
    "restoredc": (34, u32(0xFFFFFFFF)),
    "setworldtransform": (35, struct.pack("<6f", 1.0, 0.25, 0.0, 1.0, 2.0, 2.0)),
    "modifyworldtransform-left": (36, struct.pack("<6fI", 0.5, 0.0, 0.0, 0.5, 1.0, 1.0, 2)),
    "modifyworldtransform-right": (36, struct.pack("<6fI", 1.0, 0.0, 0.5, 1.0, 0.0, 0.0, 3)),
    "modifyworldtransform-identity": (36, struct.pack("<6fI", 0, 0, 0, 0, 0, 0, 1)),
    "selectobject-stock": (37, u32(0x80000004)),
    "deleteobject": (40, u32(1)),
    "ellipse": (42, u32(2, 2, 29, 20)),
    "rectangle": (43, u32(4, 4, 27, 27)),
    "roundrect": (44, u32(1, 1, 30, 30, 8, 8)),
    "lineto": (54, u32(30, 1)),
    "polybezier16": (85, BOUNDS + u32(4) + BEZIER16),
    "polygon16": (86, BOUNDS + u32(3) + POINTS16),
    "polyline16": (87, BOUNDS + u32(3) + POINTS16),
    "polybezierto16": (88, BOUNDS + u32(3) + BEZIER16[4:]),
    "polylineto16": (89, BOUNDS + u32(3) + POINTS16),
    "polypolyline16": (90, BOUNDS + u32(2, 5, 3, 2) + POINTS16 + u16(1, 1, 30, 30)),
    "polypolygon16": (91, BOUNDS + u32(2, 5, 3, 2) + POINTS16 + u16(1, 1, 30, 30)),
    "extcreatepen": (95, u32(3, 0, 0, 0, 0, 0x10000, 4, 0, 0xFF0000, 0)),
}


def emf_bitblt(stretch):
    bitmap = dib()
    fixed = 8 + 16 + 16 + 4 + 8 + 24 + 4 + 4 + 16 + (8 if stretch else 0)
    params = BOUNDS + u32(4, 4, 16, 16, 0x00CC0020, 0, 0) + struct.pack("<6f", 1, 0, 0, 1, 0, 0)
    params += u32(0, 0, fixed, 40, fixed + 40, len(bitmap) - 40)
    if stretch:
        params += u32(2, 2)
    return params + bitmap


def emf_stretchdibits():
    bitmap = dib()
    fixed = 8 + 16 + 8 + 16 + 16 + 8 + 8
    params = BOUNDS + u32(2, 2, 0, 0, 2, 2, fixed, 40, fixed + 40, len(bitmap) - 40, 0, 0x00CC0020, 20, 20)
    return params + bitmap


EMF_RECORDS["bitblt-patblt"] = (76, BOUNDS + u32(4, 4, 16, 16, 0x00F00021, 0, 0) + b"\0" * 32 + u32(0, 0, 0, 0))
EMF_RECORDS["bitblt"] = (76, emf_bitblt(False))
EMF_RECORDS["stretchblt"] = (77, emf_bitblt(True))
EMF_RECORDS["stretchdibits"] = (81, emf_stretchdibits())


# Windows metafiles: records are size in words, function, parameters.
def wmf_record(function, params=b""):
    assert len(params) % 2 == 0
    return u32(3 + len(params) // 2) + u16(function) + params


def wmf(records, placeable=True):
    body = b"".join(records) + wmf_record(0)
    header = u16(1, 9, 0x300) + u32(9 + len(body) // 2) + u16(8) + u32(0) + u16(0)
    head = b""
    if placeable:
        head = u32(0x9AC6CDD7) + u16(0) + u16(0, 0, 32, 32) + u16(96) + u32(0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", head[:20]):
            checksum ^= word
        head += u16(checksum)
    return b"\x00" + head + header + body


SETUP_WMF = [
    wmf_record(0x020C, u16(32, 32)),                    # window extent
    wmf_record(0x02FA, u16(0, 2, 0) + u32(0x0000FF)),   # pen, red, 2 wide
    wmf_record(0x02FC, u16(0) + u32(0x00FF00) + u16(0)),  # brush, green
    wmf_record(0x012D, u16(0)),
    wmf_record(0x012D, u16(1)),
]
WMF_POINTS = u16(2, 2, 28, 5, 28, 28)
WMF_RECORDS = {
    "savedc": (0x001E, b""),
    "setpolyfillmode-winding": (0x0106, u16(2)),
    "restoredc": (0x0127, u16(0xFFFF)),
    "deleteobject": (0x01F0, u16(0)),
    "createpalette": (0x00F7, u16(0x300, 1) + u32(0x00808080)),
    "createpatternbrush": (0x01F9, b"\0" * 14),
    "dibcreatepatternbrush": (0x0142, u16(0, 0) + dib()),
    "setwindoworg": (0x020B, u16(2, 2)),
    "setwindowext": (0x020C, u16(64, 64)),
    "lineto": (0x0213, u16(30, 30)),
    "moveto": (0x0214, u16(3, 3)),
    "createpenindirect-null": (0x02FA, u16(5, 1, 0) + u32(0)),
    "createfontindirect": (0x02FB, b"\0" * 18 + b"Sans\0\0"),
    "createbrushindirect-null": (0x02FC, u16(1) + u32(0) + u16(0)),
    "polygon": (0x0324, u16(3) + WMF_POINTS),
    "polyline": (0x0325, u16(3) + WMF_POINTS),
    "ellipse": (0x0418, u16(20, 29, 2, 2)),
    "rectangle": (0x041B, u16(27, 27, 4, 4)),
    "polypolygon": (0x0538, u16(2, 3, 2) + WMF_POINTS + u16(1, 1, 30, 30)),
    "roundrect": (0x061C, u16(8, 8, 30, 30, 1, 1)),
    "patblt": (0x061D, u32(0x00F00021) + u16(10, 10, 4, 4)),
    "createregion": (0x06FF, b"\0" * 22),
    "dibbitblt-patblt": (0x0940, u32(0x00F00021) + u16(0, 0, 8, 8, 2, 2)),
    "dibbitblt": (0x0940, u32(0x00CC0020) + u16(0, 0, 2, 2, 4, 4) + dib()),
    "dibstretchblt": (0x0B41, u32(0x00CC0020) + u16(2, 2, 0, 0, 16, 16, 4, 4) + dib()),
    "stretchdib": (0x0F43, u32(0x00CC0020) + u16(0, 2, 2, 0, 0, 16, 16, 4, 4) + dib()),
}


def main():
    os.makedirs(HERE, exist_ok=True)
    for name in os.listdir(HERE):
        if name.startswith(("emf-", "wmf-")):
            os.remove(os.path.join(HERE, name))
    for name, (kind, params) in EMF_RECORDS.items():
        with open(os.path.join(HERE, "emf-%s.bin" % name), "wb") as f:
            f.write(emf(SETUP_EMF + [emf_record(kind, params)]))
    for name, (function, params) in WMF_RECORDS.items():
        with open(os.path.join(HERE, "wmf-%s.bin" % name), "wb") as f:
            f.write(wmf(SETUP_WMF + [wmf_record(function, params)]))
    # Without the placeable header the window extent gives the size.
    with open(os.path.join(HERE, "wmf-no-placeable.bin"), "wb") as f:
        f.write(wmf(SETUP_WMF + [wmf_record(0x041B, u16(27, 27, 4, 4))], placeable=False))


if __name__ == "__main__":
    main()
