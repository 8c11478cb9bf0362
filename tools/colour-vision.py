#!/usr/bin/env python3
"""Colour-vision simulation of a PNG screenshot, with nothing beyond Python itself.

    tools/colour-vision.py IN.png OUT_PREFIX      writes OUT_PREFIX-deuteranopia.png
                                                  and OUT_PREFIX-protanopia.png
    tools/colour-vision.py --pairs                the four water colours, pair by pair

The simulations are the usual full-severity matrices (Machado, Oliveira and
Fernandes, 2009) applied in linear RGB. --pairs prints the lightness (CIE L*)
of the game's four water colours and, for every pair, the lightness
difference and the colour distance (CIE76 delta E) under normal vision and
under each simulation: a pair close in both is told apart by its symbol only.
"""
import struct
import sys
import zlib

MATRICES = {
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
}

# The four water colours (sRGB 0..1) as the game's palette holds them
# (src/content/templates/palette.cpp, Palette::waterColour).
WATERS = {1: ("blue", (0.12, 0.36, 0.92)), 2: ("green", (0.40, 0.90, 0.38)),
          3: ("violet", (0.82, 0.58, 1.0)), 4: ("red", (0.82, 0.13, 0.10))}


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(1.0, max(0.0, c))
    return c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def simulate(rgb, m):
    lin = [to_linear(v) for v in rgb]
    return tuple(to_srgb(sum(m[i][j] * lin[j] for j in range(3))) for i in range(3))


def lab(rgb):
    r, g, b = (to_linear(v) for v in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116

    fx, fy, fz = f(x), f(y), f(z)
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def convert(src, prefix):
    width, height, bpp, rows = read_png(src)
    lin = [to_linear(v / 255) for v in range(256)]
    # sRGB encoding by table: 4096 steps of linear light are finer than a byte.
    enc = [round(255 * to_srgb(i / 4095)) for i in range(4096)]
    for name, m in MATRICES.items():
        out = []
        for r in rows:
            line = bytearray(width * 3)
            for x in range(width):
                R, G, B = lin[r[x * bpp]], lin[r[x * bpp + 1]], lin[r[x * bpp + 2]]
                for i in range(3):
                    v = m[i][0] * R + m[i][1] * G + m[i][2] * B
                    line[x * 3 + i] = enc[min(4095, max(0, int(v * 4095 + 0.5)))]
            out.append(line)
        write_png(f"{prefix}-{name}.png", width, height, out)
        print(f"{prefix}-{name}.png")


def pairs():
    for vision in ("normal",) + tuple(MATRICES):
        cols = {k: (n, rgb if vision == "normal" else simulate(rgb, MATRICES[vision]))
                for k, (n, rgb) in WATERS.items()}
        print(f"{vision}: " + ", ".join(f"{n} L*={lab(c)[0]:.0f}" for n, c in cols.values()))
        for a in range(1, 5):
            for b in range(a + 1, 5):
                la, lb = lab(cols[a][1]), lab(cols[b][1])
                de = sum((la[i] - lb[i]) ** 2 for i in range(3)) ** 0.5
                print(f"  {cols[a][0]:>6}-{cols[b][0]:<6} dL*={abs(la[0] - lb[0]):5.1f}  dE={de:5.1f}")


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if a != "--pairs"]
    if len(args) == 2:
        convert(args[0], args[1])
    elif args or "--pairs" not in sys.argv:
        raise SystemExit(__doc__)
    if "--pairs" in sys.argv:
        pairs()
