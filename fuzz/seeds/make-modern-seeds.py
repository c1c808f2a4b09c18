#!/usr/bin/env python3
"""Writes small seeds for the WebP, HEIF/AVIF and colour-profile fuzzers with the formats' own
tools (cwebp, img2webp, heif-enc, avifenc, ImageMagick, exiftool): image_webp/ (lossy, lossless,
alpha, animation, ICCP and EXIF chunks), image_heif/ (HEVC, AV1, alpha, an Exif item, an ICC
profile, an nclx box) and image_colour/ (matrix/curve RGB profiles written here). 16 x 12
pictures keep every seed under a few kilobytes. It rewrites the files it owns.
"""
import os
import shutil
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def icc_profile(name, colorants, gamma=None):
    """A version 2 display profile: D50-adapted colorants, the sRGB curve or a plain gamma."""
    def tag_xyz(x, y, z):
        return b"XYZ \0\0\0\0" + struct.pack(">iii", *(round(v * 65536) for v in (x, y, z)))
    if gamma is None:
        curve = b"para\0\0\0\0" + struct.pack(">HH", 3, 0) + struct.pack(
            ">5i", *(round(v * 65536) for v in (2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045)))
    else:
        curve = b"curv\0\0\0\0" + struct.pack(">IH", 1, round(gamma * 256)) + b"\0\0"
    text = name.encode() + b"\0"
    desc = b"desc\0\0\0\0" + struct.pack(">I", len(text)) + text + bytes(4 + 4 + 2 + 1 + 67)
    tags = [(b"desc", desc), (b"cprt", b"text\0\0\0\0none\0"), (b"wtpt", tag_xyz(0.9642, 1.0, 0.8249))]
    tags += [(sig, tag_xyz(*xyz)) for sig, xyz in zip((b"rXYZ", b"gXYZ", b"bXYZ"), colorants)]
    tags += [(sig, curve) for sig in (b"rTRC", b"gTRC", b"bTRC")]
    table, data = struct.pack(">I", len(tags)), b""
    start = 128 + 4 + 12 * len(tags)
    for sig, body in tags:
        body += bytes(-len(body) % 4)
        table += sig + struct.pack(">II", start + len(data), len(body))
        data += body
    header = bytearray(128)
    struct.pack_into(">II", header, 0, 128 + len(table) + len(data), 0)
    struct.pack_into(">I4s4s4s", header, 8, 0x02100000, b"mntr", b"RGB ", b"XYZ ")
    header[36:40] = b"acsp"
    struct.pack_into(">3i", header, 68, *(round(v * 65536) for v in (0.9642, 1.0, 0.8249)))
    return bytes(header) + table + data


DISPLAY_P3 = [(0.515102, 0.241196, -0.001053), (0.291965, 0.692239, 0.041882), (0.157153, 0.066564, 0.784073)]
ADOBE_RGB = [(0.609741, 0.311111, 0.019470), (0.205276, 0.625671, 0.060867), (0.149185, 0.063217, 0.744568)]


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    work = tempfile.mkdtemp()
    try:
        def w(name):
            return os.path.join(work, name)
        open(w("p3.icc"), "wb").write(icc_profile("Display P3 (seed)", DISPLAY_P3))
        run(CONVERT, "-size", "16x12", "gradient:red-blue", "-fill", "yellow", "-draw", "rectangle 0,0 5,4", "-depth", "8", "PNG24:" + w("a.png"))
        run(CONVERT, w("a.png"), "-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel", "-depth", "8", "PNG32:" + w("alpha.png"))
        run(CONVERT, w("a.png"), "-profile", w("p3.icc"), w("p3.png"))
        run(CONVERT, w("a.png"), "-quality", "80", w("a.jpg"))
        run("exiftool", "-q", "-overwrite_original", "-Make=Seed", "-Orientation#=6",
            "-DateTimeOriginal=2024:05:06 07:08:09", w("a.jpg"))

        outputs = {
            "image_webp/lossy.webp": ["cwebp", "-q", "50", w("a.png"), "-o"],
            "image_webp/lossless.webp": ["cwebp", "-lossless", w("a.png"), "-o"],
            "image_webp/alpha.webp": ["cwebp", "-q", "50", w("alpha.png"), "-o"],
            "image_webp/icc.webp": ["cwebp", "-q", "30", "-metadata", "icc", w("p3.png"), "-o"],
            "image_webp/exif.webp": ["cwebp", "-q", "30", "-metadata", "exif", w("a.jpg"), "-o"],
            "image_webp/animated.webp": ["img2webp", "-lossy", "-q", "20", w("a.png"), w("alpha.png"), "-o"],
            "image_heif/hevc.heic": ["heif-enc", "-q", "30", w("a.png"), "-o"],
            "image_heif/alpha.heic": ["heif-enc", "-q", "30", w("alpha.png"), "-o"],
            "image_heif/exif.heic": ["heif-enc", "-q", "30", w("a.jpg"), "-o"],
            "image_heif/icc.heic": ["heif-enc", "-q", "30", w("p3.png"), "-o"],
            "image_heif/av1.avif": ["heif-enc", "-A", "-q", "30", w("a.png"), "-o"],
            "image_heif/nclx.avif": ["avifenc", "-s", "10", "--cicp", "12/13/6", w("a.png")],
        }
        for target, command in outputs.items():
            path = os.path.join(HERE, target)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            run(*command, path)
        colour = os.path.join(HERE, "image_colour")
        os.makedirs(colour, exist_ok=True)
        open(os.path.join(colour, "display-p3.icc"), "wb").write(icc_profile("Display P3 (seed)", DISPLAY_P3))
        open(os.path.join(colour, "adobe-rgb.icc"), "wb").write(icc_profile("Adobe RGB (seed)", ADOBE_RGB, 2.2))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
