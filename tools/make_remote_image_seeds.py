#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_remote_image: small PNG, GIF and JPEG files
made here (no outside files), each behind the size-limit byte the target
reads first. Usage: make_remote_image_seeds.py <corpus folder>"""
import os
import struct
import sys
import zlib


def png(width, height, pixels=None):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    rows = b""
    for y in range(height):
        rows += b"\x00" + bytes(((x * 40) & 255, (y * 60) & 255, 128) [c] for x in range(width) for c in range(3))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def gif(width, height):
    # Two colours, each pixel a literal code between clear codes (code size 2).
    out = b"GIF89a" + struct.pack("<HH", width, height) + b"\x80\x00\x00" + b"\x00\x00\x00\xff\xff\xff"
    out += b"!\xf9\x04\x00\x00\x00\x00\x00"
    out += b"," + struct.pack("<HHHH", 0, 0, width, height) + b"\x00" + b"\x02"
    bits, count, data = 0, 0, bytearray()
    def put(code, size):
        nonlocal bits, count
        bits |= code << count
        count += size
        while count >= 8:
            data.append(bits & 255)
            bits >>= 8
            count -= 8
    for i in range(width * height):
        put(4, 3)            # clear: the table stays small, every code is 3 bits
        put(i & 1, 3)
    put(5, 3)                # end
    if count:
        data.append(bits & 255)
    for i in range(0, len(data), 255):
        block = bytes(data[i:i + 255])
        out += bytes([len(block)]) + block
    return out + b"\x00;"


def jpeg():
    # One 8 x 8 grey block: DC difference 0, then end of block.
    seg = lambda marker, data: b"\xff" + bytes([marker]) + struct.pack(">H", len(data) + 2) + data
    out = b"\xff\xd8"
    out += seg(0xdb, b"\x00" + b"\x01" * 64)
    out += seg(0xc0, b"\x08" + struct.pack(">HH", 8, 8) + b"\x01" + b"\x01\x11\x00")
    counts = b"\x01" + b"\x00" * 15
    out += seg(0xc4, b"\x00" + counts + b"\x00")
    out += seg(0xc4, b"\x10" + counts + b"\x00")
    out += seg(0xda, b"\x01\x01\x00\x00\x3f\x00")
    return out + b"\x3f" + b"\xff\xd9"


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "png-wide": b"\x20" + png(12, 5),
        "png-tall": b"\x01" + png(3, 9),
        "gif": b"\x10" + gif(6, 4),
        "jpeg": b"\x40" + jpeg(),
        "png-huge-header": b"\x20" + png(1, 1)[:16] + struct.pack(">II", 60000, 60000) + png(1, 1)[24:],
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
