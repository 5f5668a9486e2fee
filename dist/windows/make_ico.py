#!/usr/bin/env python3
"""Writes a Windows icon (.ico) holding the PNG icons of a folder (16.png ... 256.png) as they are.

  make_ico.py OUT.ico ICON_FOLDER
"""
import struct
import sys
from pathlib import Path


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    return struct.unpack(">II", data[16:24])


def main():
    out, folder = Path(sys.argv[1]), Path(sys.argv[2])
    images = sorted((png_size(p.read_bytes())[0], p.read_bytes()) for p in folder.glob("*.png"))
    # Windows reads PNG entries since Vista; a size of 256 is written as 0.
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, blobs = b"", b""
    for size, data in images:
        width, height = png_size(data)
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data),
                               offset + len(blobs))
        blobs += data
    out.parent.mkdir(parents=True, exist_ok=True)
    new = header + entries + blobs
    if not out.exists() or out.read_bytes() != new:
        out.write_bytes(new)


if __name__ == "__main__":
    main()
