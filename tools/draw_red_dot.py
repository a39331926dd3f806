#!/usr/bin/env python3
# Writes the memory list's default change marker, png/dot-red.png: a 10 x 10
# anti-aliased red dot on transparency. Run by hand when the art changes:
#   tools/draw_red_dot.py resources/app
import struct
import sys
import zlib


def dot_pixels(size=10, radius=4.0, colour=(0xE0, 0x50, 0x50)):
    rows = []
    centre = size / 2.0
    for y in range(size):
        row = bytearray([0])  # filter: none
        for x in range(size):
            # Coverage by 4 x 4 supersampling.
            inside = 0
            for sy in range(4):
                for sx in range(4):
                    px = x + (sx + 0.5) / 4.0 - centre
                    py = y + (sy + 0.5) / 4.0 - centre
                    if px * px + py * py <= radius * radius:
                        inside += 1
            row += bytes(colour) + bytes([round(255 * inside / 16)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "resources/app"
    with open(folder + "/png/dot-red.png", "wb") as f:
        f.write(png(10, 10, dot_pixels()))
