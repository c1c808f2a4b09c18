#!/usr/bin/env python3
"""Writes one small seed per TIFF picture type and layout into image_tiff/: bilevel both ways
round, grey 4/8/16, palette 4/8, RGB 8/16 chunky and planar, RGB with alpha, CMYK, tiles,
PackBits, two directories, and both byte orders. It rewrites the files it owns (t-*.tif).
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "image_tiff")
WIDTH, HEIGHT = 4, 2
SHORT, LONG, RATIONAL = 3, 4, 5


def tiff(images, big_endian=False):
    """images: list of (tags, data) where tags map number -> (type, values) and data is the pixel
    bytes, placed by StripOffsets/TileOffsets (the value 'DATA' is replaced by its offset)."""
    e = ">" if big_endian else "<"
    out = bytearray((b"MM\0*" if big_endian else b"II*\0") + b"\0\0\0\0")
    ifd_link = 4
    for tags, data in images:
        data_at = len(out)
        out += data + (b"\0" if len(data) % 2 else b"")
        extra = bytearray()
        entries = sorted(tags.items())
        ifd_at = len(out)
        extra_at = ifd_at + 2 + 12 * len(entries) + 4
        struct.pack_into(e + "I", out, ifd_link, ifd_at)
        ifd = bytearray(struct.pack(e + "H", len(entries)))
        for tag, (kind, values) in entries:
            values = [data_at + v[1] if isinstance(v, tuple) else v for v in values]
            if kind == RATIONAL:
                payload = b"".join(struct.pack(e + "II", n, 1) for n in values)
            else:
                payload = b"".join(struct.pack(e + ("H" if kind == SHORT else "I"), v) for v in values)
            if len(payload) <= 4:
                field = payload + b"\0" * (4 - len(payload))
            else:
                field = struct.pack(e + "I", extra_at + len(extra))
                extra += payload + (b"\0" if len(payload) % 2 else b"")
            ifd += struct.pack(e + "HHI", tag, kind, len(values)) + field
        ifd_link = ifd_at + len(ifd)
        ifd += b"\0\0\0\0"
        out += ifd + extra
    return bytes(out)


def strip_tags(bits, samples, photometric, data_len, compression=1, planar=1, extra_samples=None, palette=None,
               width=WIDTH, height=HEIGHT):
    tags = {
        256: (SHORT, [width]), 257: (SHORT, [height]), 258: (SHORT, [bits] * samples),
        259: (SHORT, [compression]), 262: (SHORT, [photometric]), 277: (SHORT, [samples]),
        282: (RATIONAL, [72]), 283: (RATIONAL, [72]), 296: (SHORT, [2]), 284: (SHORT, [planar]),
    }
    if planar == 2:
        per = data_len // samples
        tags[273] = (LONG, [("DATA", i * per) for i in range(samples)])
        tags[279] = (LONG, [per] * samples)
        tags[278] = (SHORT, [height])
    else:
        tags[273] = (LONG, [("DATA", 0)])
        tags[279] = (LONG, [data_len])
        tags[278] = (SHORT, [height])
    if extra_samples is not None:
        tags[338] = (SHORT, [extra_samples])
    if palette is not None:
        tags[320] = (SHORT, palette)
    return tags


def pixels(bits, samples, width=WIDTH, height=HEIGHT):
    row_bytes = (width * bits * samples + 7) // 8
    return bytes((i * 37 + 11) % 256 for i in range(row_bytes * height))


def one(bits, samples, photometric, **kw):
    data = pixels(bits, samples)
    return [(strip_tags(bits, samples, photometric, len(data), **kw), data)]


def packbits_image():
    rows = [bytes([0, 10, 253, 200]), bytes([3, 1, 2, 3, 4])]  # literal then repeat; one literal row
    data = b"".join(rows)
    return [(strip_tags(8, 1, 1, len(data), compression=32773), data)]


def tiled():
    data = bytes((i * 13) % 256 for i in range(16 * 16))
    tags = strip_tags(8, 1, 1, len(data), width=20, height=10)
    for tag in (273, 279, 278):
        del tags[tag]
    tags[322] = (SHORT, [16])
    tags[323] = (SHORT, [16])
    tags[324] = (LONG, [("DATA", 0), ("DATA", 0)])
    tags[325] = (LONG, [len(data), len(data)])
    return [(tags, data)]


def palette(bits):
    n = 1 << bits
    return [i * 65535 // (n - 1) for i in range(n)] + [(n - 1 - i) * 65535 // (n - 1) for i in range(n)] + [32768] * n


SEEDS = {
    "bilevel-white-is-zero": one(1, 1, 0),
    "bilevel-black-is-zero": one(1, 1, 1),
    "grey4": one(4, 1, 1),
    "grey8": one(8, 1, 1),
    "grey16": one(16, 1, 1),
    "palette4": one(4, 1, 3, palette=palette(4)),
    "palette8": one(8, 1, 3, palette=palette(8)),
    "rgb8": one(8, 3, 2),
    "rgb16": one(16, 3, 2),
    "rgb8-planar": one(8, 3, 2, planar=2),
    "rgba8-associated": one(8, 4, 2, extra_samples=1),
    "rgba8-unassociated": one(8, 4, 2, extra_samples=2),
    "cmyk8": one(8, 4, 5),
    "packbits": packbits_image(),
    "tiles": tiled(),
    "two-directories": one(8, 1, 1) + one(8, 3, 2),
}


def main():
    for name in os.listdir(HERE):
        if name.startswith("t-"):
            os.remove(os.path.join(HERE, name))
    for name, images in SEEDS.items():
        with open(os.path.join(HERE, "t-%s.tif" % name), "wb") as f:
            f.write(tiff(images))
    for name in ("rgb16", "grey16", "two-directories"):
        with open(os.path.join(HERE, "t-%s-mm.tif" % name), "wb") as f:
            f.write(tiff(SEEDS[name], big_endian=True))


if __name__ == "__main__":
    main()
