#!/usr/bin/env python3
"""Writes one small seed per chunk kind and layout the WAVE reader handles into wave_file/:
formats with and without a fact chunk, odd-sized chunks with their pad byte, unknown chunks
before and inside the form, a chunk list before the RIFF form, and a form holding two format
chunks. It rewrites the files it owns (c-*.wav) and nothing else.
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wave_file")


def chunk(cid, data):
    return cid + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def fmt(tag, channels=1, rate=8000, bits=16, extra=None):
    block = channels * max(bits // 8, 1)
    data = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    if extra is not None:
        data += struct.pack("<H", len(extra)) + extra
    return chunk(b"fmt ", data)


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


SAMPLES = chunk(b"data", bytes(range(16)))
ODD = chunk(b"data", bytes(range(7)))
FACT = chunk(b"fact", struct.pack("<I", 8))
LIST = chunk(b"LIST", b"INFO" + chunk(b"INAM", b"tone\0"))
EXTENSIBLE = struct.pack("<HI", 16, 4) + bytes.fromhex("0100000000001000800000aa00389b71")

SEEDS = {
    "pcm8": riff(fmt(1, bits=8), SAMPLES),
    "pcm16-stereo": riff(fmt(1, channels=2), SAMPLES),
    "pcm-odd-data": riff(fmt(1, bits=8), ODD, LIST),
    "pcm-list-first": riff(LIST, fmt(1), SAMPLES),
    "pcm-fmt-extra": riff(fmt(1, extra=b""), SAMPLES),
    "float-fact": riff(fmt(3, bits=32), FACT, SAMPLES),
    "alaw-fact": riff(fmt(6, bits=8), FACT, SAMPLES),
    "mulaw-nofact": riff(fmt(7, bits=8), SAMPLES),
    "adpcm-fact": riff(fmt(2, bits=4, extra=struct.pack("<HH", 505, 7) + b"\0" * 28), FACT, SAMPLES),
    "extensible-fact": riff(fmt(0xFFFE, extra=EXTENSIBLE), FACT, SAMPLES),
    "data-before-fmt": riff(SAMPLES, fmt(1)),
    "two-fmt": riff(fmt(1), fmt(3, bits=32), SAMPLES),
    "two-data-two-fact": riff(fmt(2, bits=4), FACT, FACT, SAMPLES, SAMPLES),
    "short-fact": riff(fmt(2, bits=4), chunk(b"fact", b"\1\0"), SAMPLES),
    "junk-before-riff": chunk(b"JUNK", b"xyz") + riff(fmt(1), SAMPLES),
    "other-form-first": b"RIFF" + struct.pack("<I", 8) + b"AVI " + b"\0" * 4 + riff(fmt(1), SAMPLES),
    "no-fmt": riff(SAMPLES),
    "short-fmt": riff(chunk(b"fmt ", b"\1\0\1\0"), SAMPLES),
}


def main():
    for name in os.listdir(HERE):
        if name.startswith("c-"):
            os.remove(os.path.join(HERE, name))
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, "c-%s.wav" % name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
