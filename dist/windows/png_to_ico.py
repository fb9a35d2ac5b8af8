#!/usr/bin/python3
"""Wraps a PNG (at most 256x256) into a one-image .ico file, the form
Windows reads since Vista: ICONDIR, one ICONDIRENTRY, the PNG as it is.

  png_to_ico.py icon.png icon.ico
"""
import struct
import sys


def main():
    src, dst = sys.argv[1:3]
    png = open(src, "rb").read()
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        sys.exit("png_to_ico: %s is no PNG" % src)
    width, height = struct.unpack(">II", png[16:24])
    if not (0 < width <= 256 and 0 < height <= 256):
        sys.exit("png_to_ico: %s is %dx%d; an icon is at most 256x256" % (src, width, height))
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png),
                        len(header) + 16)
    with open(dst, "wb") as f:
        f.write(header + entry + png)


if __name__ == "__main__":
    main()
