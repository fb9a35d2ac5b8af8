#!/usr/bin/python3
"""An X window dump (xwd -root, 24 or 32 bits per pixel, TrueColor) as PNG,
with the standard library only: xwd2png.py IN.xwd OUT.png"""

import struct
import sys
import zlib


def main(src, dst):
    data = open(src, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header_size, width, height = h[0], h[4], h[5]
    lsb_first, bits_per_pixel, bytes_per_line, colors = h[7] == 0, h[11], h[12], h[19]
    step = bits_per_pixel // 8
    if step not in (3, 4):
        raise SystemExit("xwd2png: %d bits per pixel not handled" % bits_per_pixel)
    offset = header_size + colors * 12
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line:][:width * step]
        out = bytearray(b"\0")
        for x in range(0, width * step, step):
            px = line[x:x + step] if lsb_first else line[x:x + step][::-1]
            out += bytes((px[2], px[1], px[0]))
        rows.append(bytes(out))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(dst, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    main(*sys.argv[1:3])
