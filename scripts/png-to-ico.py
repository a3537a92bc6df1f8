#!/usr/bin/env python3
"""Puts PNG images, one per size, into a Windows icon file (.ico holding PNG
images, which Windows reads since Vista): png-to-ico.py out.ico a.png b.png ..."""
import struct
import sys


def size_of(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG image")
    width, height = struct.unpack(">II", png[16:24])
    return width, height


def main():
    out, names = sys.argv[1], sys.argv[2:]
    images = [open(n, "rb").read() for n in names]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for png in images:
        w, h = size_of(png)
        # 256 is written as 0 in the one-byte fields.
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    with open(out, "wb") as f:
        f.write(header + entries + b"".join(images))


main()
