#!/usr/bin/env python3
# Writes the faces of the firmware notice's buttons into the updater archive:
# images/notice-button-{up,over,down}.png, 96 x 28, a rounded face with a
# one-pixel outline for the notice's light grey dialog (the captions are the
# buttons' own labels). Run by hand when the art changes:
#   tools/draw_notice_buttons.py resources/updater
import os
import struct
import sys
import zlib

WIDTH, HEIGHT, RADIUS = 96, 28, 4.0


def inside_rounded(px, py, x0, y0, x1, y1, r):
    cx = min(max(px, x0 + r), x1 - r)
    cy = min(max(py, y0 + r), y1 - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def face_pixels(face, outline, top):
    rows = []
    for y in range(HEIGHT):
        row = bytearray([0])  # filter: none
        for x in range(WIDTH):
            outer = inner = 0
            for sy in range(4):
                for sx in range(4):
                    px = x + (sx + 0.5) / 4.0
                    py = y + (sy + 0.5) / 4.0
                    if inside_rounded(px, py, 0.0, 0.0, WIDTH, HEIGHT, RADIUS):
                        outer += 1
                        if inside_rounded(px, py, 1.0, 1.0, WIDTH - 1.0, HEIGHT - 1.0, RADIUS - 1.0):
                            inner += 1
            alpha = outer / 16.0
            mix = inner / outer if outer else 0.0
            # A light band across the upper half of the face.
            fill = top if y < HEIGHT // 2 else face
            colour = [round(fill[i] * mix + outline[i] * (1.0 - mix)) for i in range(3)]
            row += bytes(colour) + bytes([round(255 * alpha)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "resources/updater"
    os.makedirs(folder + "/images", exist_ok=True)
    states = {
        "up": ((0xEC, 0xEC, 0xEC), (0x80, 0x80, 0x80), (0xF6, 0xF6, 0xF6)),
        "over": ((0xF4, 0xF4, 0xF4), (0x4F, 0x7F, 0xBF), (0xFC, 0xFC, 0xFC)),
        "down": ((0xC8, 0xC8, 0xC8), (0x4F, 0x7F, 0xBF), (0xC0, 0xC0, 0xC0)),
    }
    for name, (face, outline, top) in states.items():
        with open(folder + "/images/notice-button-" + name + ".png", "wb") as f:
            f.write(png(WIDTH, HEIGHT, face_pixels(face, outline, top)))
