"""Reads and compares PNG pictures with Python's standard library alone (8-bit RGB or RGBA, no interlace):
enough for screenshots of the browser and of the desktop game."""

import struct
import zlib


def read(path):
    """(width, height, rows of RGBA bytes)"""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = row
        if channels == 3:
            rgba = bytearray(width * 4)
            for x in range(width):
                rgba[x * 4:x * 4 + 3] = row[x * 3:x * 3 + 3]
                rgba[x * 4 + 3] = 255
            row = rgba
        rows.append(bytes(row))
    return width, height, rows


def difference(a, b, threshold=40):
    """The share of pixels (0..1) whose colour differs by more than `threshold` in some channel, and the mean
    absolute difference per channel (0..255). The pictures must be of one size."""
    wa, ha, ra = a
    wb, hb, rb = b
    if (wa, ha) != (wb, hb):
        raise ValueError(f"sizes differ: {wa}x{ha} and {wb}x{hb}")
    differing, total = 0, 0
    for row_a, row_b in zip(ra, rb):
        for x in range(0, wa * 4, 4):
            d = max(abs(row_a[x + c] - row_b[x + c]) for c in range(3))
            total += abs(row_a[x] - row_b[x]) + abs(row_a[x + 1] - row_b[x + 1]) + abs(row_a[x + 2] - row_b[x + 2])
            if d > threshold:
                differing += 1
    return differing / (wa * ha), total / (wa * ha * 3)
