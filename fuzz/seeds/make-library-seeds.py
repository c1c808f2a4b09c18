#!/usr/bin/env python3
"""Writes library seeds made by vlmtool itself:

- open_library/c-*.vlm: libraries that between them hold every chain the engine walks: the
  directory chain over several blocks, photo entries with continuation slots, every stored file
  type, a stored file over several blocks, system entries, and a second library with an odd size.
- header_record/c-*.bin: the header-record fuzzer's input (block 0, the 89 bytes of the photo
  head's record, then the header's continuation blocks) for a header with every column type and
  every option kind, for one whose columns spill into continuation blocks, and for a photo whose
  record carries a value in every column.

Usage: make-library-seeds.py VLMTOOL. It rewrites the files it owns (c-*) and nothing else.
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BLOCK = 4096
HEAD_RECORD = 2 * BLOCK + 16 + 42   # directory block 2, first slot, the head's record
HEAD_BYTES = 89


def run(*args):
    subprocess.run([VLMTOOL] + [str(a) for a in args], check=True, stdout=subprocess.DEVNULL)


def columns_of_every_type(lib):
    run("columns", "add", lib, "--name", "Title", "--type", 0, "--id", "A", "--display-format", "%1",
        "--input-format", "%1", "--field-name", "Title")
    run("columns", "add", lib, "--name", "Notes", "--type", 1, "--id", "B", "--width", -40)
    run("columns", "add", lib, "--name", "Taken", "--type", 2, "--id", "C",
        "--display-format", '%m%cm/%d%cd/%Y%s"%n"%h%ct:%M%ct:%S %p', "--field-name", "Date",
        "--field-name-2", "Time")
    run("columns", "add", lib, "--name", "Events", "--type", 3, "--id", "D", "--display-format", '%1%s", "',
        "--input-format", "%1", "--field-name", "Event")
    for kind, cid in ((4, "E"), (5, "F"), (6, "G"), (7, "H")):
        run("columns", "add", lib, "--name", "Pair %d" % kind, "--type", kind, "--id", cid,
            "--display-format", '%1%c12" "%2%s", "', "--input-format", '%2%c12","%c1" "%1',
            "--field-name", "First", "--field-name-2", "Second")


def options_of_every_kind(lib):
    run("options", "set", lib, "--int", "PhotoListView", 2)
    run("options", "set", lib, "--int", "A name of twenty-six bytes", -32768)
    run("options", "set", lib, "--array", "PhotoListColumnOrder", ",".join(str(i - 12) for i in range(24)))
    run("options", "set", lib, "--string", "PictureDelay", "5")
    run("options", "set", lib, "--string", "Separator", "x" * 79)


def values_in_every_column(lib, name):
    run("set", lib, name, "Title", "A title")
    run("set", lib, name, "Notes", "Two\nlines")
    run("set", lib, name, "Taken", "2001-02-03 04:05:06")
    run("set", lib, name, "Events", "Holiday", "Garden")
    for kind in (4, 5, 6, 7):
        run("set", lib, name, "Pair %d" % kind, "Anna|Lee")


def header_seed(lib):
    data = open(lib, "rb").read()
    return data[:BLOCK] + data[HEAD_RECORD:HEAD_RECORD + HEAD_BYTES] + data[3 * BLOCK:]


def write(folder, name, data):
    path = os.path.join(HERE, folder, name)
    with open(path, "wb") as f:
        f.write(data)
    print("%s (%d bytes)" % (path, len(data)))


def picture(work, name, size):
    path = os.path.join(work, name)
    subprocess.run(["convert", "-size", size, "plasma:", "-quality", "60", path], check=True)
    return path


def main():
    with tempfile.TemporaryDirectory() as work:
        # The header alone: every column type and option kind, continuation blocks from 3 on.
        lib = os.path.join(work, "header.vlm")
        run("create", lib)
        columns_of_every_type(lib)
        options_of_every_kind(lib)
        run("add", lib, "--name", "one.jpg")
        write("header_record", "c-every-kind.bin", header_seed(lib))
        # Short values that fit the head's record, so the column readers see them.
        run("set", lib, "one.jpg", "Taken", "2001-02-03 04:05:06")
        run("set", lib, "one.jpg", "Pair 4", "A|L")
        write("header_record", "c-every-kind-values.bin", header_seed(lib))

        lib = os.path.join(work, "wide.vlm")
        run("create", lib)
        for i in range(30):
            run("columns", "add", lib, "--name", "Column %d" % i, "--type", i % 3, "--id", chr(0x30 + i))
        run("add", lib, "--name", "one.jpg")
        write("header_record", "c-many-columns.bin", header_seed(lib))

        # Chains: two directory blocks of photos, stored files of every type (one over several
        # blocks), continuation slots from long values, and system entries from the header.
        lib = os.path.join(work, "chains.vlm")
        run("create", lib)
        columns_of_every_type(lib)
        options_of_every_kind(lib)
        thumb = picture(work, "t.jpg", "24x16")
        large = picture(work, "l.jpg", "160x120")
        sound = os.path.join(work, "s.wav")
        with open(sound, "wb") as f:
            body = b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 1, 8000, 8000, 1, 8) + b"data" + struct.pack("<I", 8) + bytes(8)
            f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
        for i in range(32):
            name = "photo%02d.jpg" % i
            args = ["add", lib, "--name", name] + (["--thumbnail", thumb] if i < 2 else [])
            if i == 0:
                args += ["--original", large, "--high-res", thumb, "--full-screen", thumb, "--sound", sound]
            run(*args)
        values_in_every_column(lib, "photo00.jpg")
        run("set", lib, "photo01.jpg", "Notes", "n" * 1500)
        write("open_library", "c-chains.vlm", open(lib, "rb").read())
        # The same bytes with one more, the writing open's selector.
        write("open_library", "c-chains-writable.vlm", open(lib, "rb").read() + b"\x01")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    VLMTOOL = sys.argv[1]
    main()
