"""The pixels of a PNG file as the program writes its screenshots (8-bit
RGB or RGBA, not interlaced), read with zlib alone."""
import re
import struct
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def read_png(path):
    """(width, height, channels, rows): rows is a list of bytes, one a row."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    at, idat, width = 8, b"", 0
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: PNG of depth %d, colour type %d, interlace %d" % (path, depth, colour, interlace))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytes(stride)
    for y in range(height):
        filt, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if filt == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif filt == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, previous))
        elif filt == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif filt == 4:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up_left = previous[i - channels] if i >= channels else 0
                line[i] = (line[i] + _paeth(left, previous[i], up_left)) & 0xFF
        previous = bytes(line)
        rows.append(previous)
    return width, height, channels, rows


def colour_share(path, rgb):
    """The share of the picture's pixels that are exactly the colour rgb."""
    width, height, channels, rows = read_png(path)
    pixel = bytes(rgb)
    count = 0
    for row in rows:
        count += sum(1 for x in range(0, len(row), channels) if row[x:x + 3] == pixel)
    return count / float(width * height)


def light_shapes(path, level):
    """The shapes of a picture's light pixels (each of red, green and blue at
    least LEVEL), as colour_shapes gives them."""
    return colour_shapes(path, (level, level, level), (255, 255, 255))


def colour_shapes(path, low, high):
    """The shapes of a picture's pixels whose red, green and blue each lie in
    LOW to HIGH (a value of each, inclusive), joined where they touch,
    diagonals too: the picture's width and height, and a list of (left, top,
    right, bottom, pixels), right and bottom exclusive."""
    width, height, channels, rows = read_png(path)
    within = [bytes(1 if low[k] <= value <= high[k] else 0 for value in range(256)) for k in range(3)]
    parent = []  # a shape's parent shape; a shape that is its own is a whole shape

    def root(shape):
        while parent[shape] != shape:
            parent[shape] = parent[parent[shape]]
            shape = parent[shape]
        return shape

    runs, above = [], []  # every run (y, start, end, shape); the row above's
    for y, row in enumerate(rows):
        # The row's mask, one byte a pixel, from its three colour planes at once.
        planes = [int.from_bytes(row[k::channels].translate(within[k]), "big") for k in range(3)]
        mask = (planes[0] & planes[1] & planes[2]).to_bytes(width, "big")
        row_runs, first = [], 0
        for found in re.finditer(b"\x01+", mask):
            start, end = found.span()
            while first < len(above) and above[first][2] < start:
                first += 1
            shape = None
            k = first
            while k < len(above) and above[k][1] <= end:
                other = root(above[k][3])
                if shape is None:
                    shape = other
                elif other != shape:
                    parent[other] = shape
                k += 1
            if shape is None:
                shape = len(parent)
                parent.append(shape)
            row_runs.append((y, start, end, shape))
        runs += row_runs
        above = row_runs
    shapes = {}
    for y, start, end, shape in runs:
        left, top, right, bottom, pixels = shapes.get(root(shape), (start, y, end, y + 1, 0))
        shapes[root(shape)] = (min(left, start), top, max(right, end), y + 1, pixels + end - start)
    return width, height, list(shapes.values())


def lit_share(path, top, bottom):
    """The share of the pixels in the rows from TOP to BOTTOM (shares of the
    height) that are lit: a colour byte above 128."""
    width, height, channels, rows = read_png(path)
    band = rows[int(top * height):int(bottom * height)]
    lit = sum(1 for row in band for x in range(0, len(row), channels) if max(row[x:x + 3]) > 128)
    return lit / float(max(1, width * len(band)))
