#!/usr/bin/env python3
"""Whether a rectangle of two PNG pictures of the same size differs.

Usage: png_region.py A.png B.png LEFT TOP RIGHT BOTTOM  (pixels, y down from the top)
Status 0 when some pixel of the rectangle differs, 1 when all are the same, 2 on a picture it
cannot read. Reads 8-bit RGB and RGBA pictures without interlacing, as the client writes them.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if not header:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or not channels or interlace:
        raise ValueError(f"{path}: not 8-bit RGB or RGBA without interlacing")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def main():
    if len(sys.argv) != 7:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        a, b = read_png(sys.argv[1]), read_png(sys.argv[2])
    except (OSError, ValueError, zlib.error) as error:
        print(f"png_region: {error}", file=sys.stderr)
        return 2
    if a[:3] != b[:3]:
        print("png_region: the pictures differ in size or kind", file=sys.stderr)
        return 2
    left, top, right, bottom = (int(v) for v in sys.argv[3:])
    channels = a[2]
    for y in range(top, bottom):
        if a[3][y][left * channels:right * channels] != b[3][y][left * channels:right * channels]:
            print(f"png_region: row {y} of the rectangle differs")
            return 0
    print("png_region: the rectangle is the same in both")
    return 1


if __name__ == "__main__":
    sys.exit(main())
