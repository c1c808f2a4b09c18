#!/usr/bin/env python3
"""Writes the report-options seed: three 48-byte font blocks, the page block, then the columns
flag, size index and a letter page at 100 pixels per inch as 16-bit words."""
import struct
import sys


def font(size, weight, face):
    return (struct.pack('<HHIHHH', size, 0, 0, weight, 0, 0) + face.encode() + b'\0').ljust(48, b'\0')


page = struct.pack('<iiiiHHHH', 1000, 1000, 1000, 1000, 1, 1, 0, 0).ljust(48, b'\0')
rest = struct.pack('<8H', 1, 2, 850, 1100, 800, 1050, 100, 100).ljust(48, b'\0')
with open(sys.argv[1] if len(sys.argv) > 1 else 'letter-two-columns.bin', 'wb') as f:
    f.write(font(120, 700, 'Arial') + font(100, 70, 'Arial') + font(80, 400, 'Liberation Sans') + page + rest)
