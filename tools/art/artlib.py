"""Tiny drawing kit (standard library only) that writes BMP, ICO and CUR files."""
import math
import struct


class Canvas:
    """RGBA pixels, origin top-left."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def get(self, x, y):
        return tuple(self.px[y * self.w + x])

    def blend(self, x, y, rgba, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        r, g, b, a = rgba
        a = a / 255.0 * min(cover, 1.0)
        d = self.px[y * self.w + x]
        da = d[3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for i, c in enumerate((r, g, b)):
            d[i] = round((c * a + d[i] * da * (1 - a)) / oa)
        d[3] = round(oa * 255)

    def rect(self, x0, y0, x1, y1, rgba):
        """Fills [x0, x1) x [y0, y1)."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, rgba)

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        span = max(1, y1 - y0 - 1)
        for y in range(max(0, y0), min(self.h, y1)):
            t = (y - y0) / span
            c = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(4))
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, c)

    def shape(self, inside, rgba, x0=0, y0=0, x1=None, y1=None, samples=4):
        """Anti-aliased fill of the points where inside(x, y) holds."""
        x1 = self.w if x1 is None else x1
        y1 = self.h if y1 is None else y1
        n = samples * samples
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                            hits += 1
                if hits:
                    self.blend(x, y, rgba, hits / n)

    def circle(self, cx, cy, r, rgba):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, rgba,
                   int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2)

    def ring(self, cx, cy, r, width, rgba):
        self.shape(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, rgba,
                   int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2)

    def round_rect(self, x0, y0, x1, y1, radius, rgba):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
        self.shape(inside, rgba, int(x0) - 1, int(y0) - 1, int(x1) + 2, int(y1) + 2)

    def line(self, xa, ya, xb, yb, width, rgba):
        dx, dy = xb - xa, yb - ya
        length2 = dx * dx + dy * dy or 1

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / length2))
            px, py = xa + t * dx, ya + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
        self.shape(inside, rgba, int(min(xa, xb) - width) - 1, int(min(ya, yb) - width) - 1,
                   int(max(xa, xb) + width) + 2, int(max(ya, yb) + width) + 2)

    def polygon(self, pts, rgba):
        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.shape(inside, rgba, int(min(xs)) - 1, int(min(ys)) - 1, int(max(xs)) + 2, int(max(ys)) + 2)

    def on(self, background):
        """A copy flattened onto an opaque colour."""
        out = Canvas(self.w, self.h, tuple(background) + (255,))
        for y in range(self.h):
            for x in range(self.w):
                out.blend(x, y, self.get(x, y))
        return out


def _dib(canvas, with_mask_rows):
    """BITMAPINFOHEADER + 32-bit bottom-up pixels (+ AND mask for icons)."""
    w, h = canvas.w, canvas.h
    height = h * 2 if with_mask_rows else h
    header = struct.pack('<IiiHHIIiiII', 40, w, height, 1, 32, 0, w * h * 4, 2835, 2835, 0, 0)
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b, a = canvas.get(x, y)
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    data = header + b''.join(rows)
    if with_mask_rows:
        stride = ((w + 31) // 32) * 4
        for y in range(h - 1, -1, -1):
            bits = bytearray(stride)
            for x in range(w):
                if canvas.get(x, y)[3] < 128:
                    bits[x // 8] |= 0x80 >> (x % 8)
            data += bytes(bits)
    return data


def save_bmp(canvas, path, background=(250, 250, 250)):
    """24-bit BMP, flattened onto `background`."""
    flat = canvas.on(background)
    w, h = flat.w, flat.h
    stride = (w * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b, _ = flat.get(x, y)
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        pixels += row
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    with open(path, 'wb') as f:
        f.write(file_header + header + pixels)


def _flat_rows(canvas, background):
    """Rows from the top, each a list of (b, g, r) on the opaque background."""
    flat = canvas.on(background)
    return [[tuple(flat.get(x, y)[2::-1]) for x in range(flat.w)] for y in range(flat.h)]


def save_bmp_rle8(canvas, path, background=(250, 250, 250)):
    """8-bit palette BMP compressed by runs (BI_RLE8), the same pixels as save_bmp; only for
    pictures of at most 256 colours (raises ValueError otherwise). Windows loads it as it is."""
    rows = _flat_rows(canvas, background)
    colours = sorted({p for row in rows for p in row})
    if len(colours) > 256:
        raise ValueError('%s: %d colours do not fit a palette' % (path, len(colours)))
    index = {c: i for i, c in enumerate(colours)}
    pixels = bytearray()
    for row in reversed(rows):
        x = 0
        while x < len(row):
            n = 1
            while x + n < len(row) and n < 255 and row[x + n] == row[x]:
                n += 1
            pixels += bytes((n, index[row[x]]))
            x += n
        pixels += b'\0\0'  # end of line
    pixels[-2:] = b'\0\1'  # end of the picture
    palette = b''.join(bytes((b, g, r, 0)) for b, g, r in colours)
    w, h = canvas.w, canvas.h
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 1, len(pixels), 2835, 2835, len(colours), 0)
    offset = 14 + len(header) + len(palette)
    file_header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(file_header + header + palette + pixels)


def pack_picture(rows):
    """The packed picture format that platform/PackedPicture.h reads: b'ZPK1', width and height
    (16-bit little-endian), then the pixels from the top row down as blue-green-red, in chunks: a
    byte c below 128 and c + 1 pixels, or a byte c of 128 or more and one pixel repeated c - 127
    times."""
    h, w = len(rows), len(rows[0])
    px = [p for row in rows for p in row]
    out = bytearray(b'ZPK1' + struct.pack('<HH', w, h))
    literal = []

    def flush():
        while literal:
            chunk = literal[:128]
            del literal[:128]
            out.append(len(chunk) - 1)
            for p in chunk:
                out.extend(p)

    i = 0
    while i < len(px):
        n = 1
        while i + n < len(px) and n < 128 and px[i + n] == px[i]:
            n += 1
        if n >= 2:
            flush()
            out.append(127 + n)
            out.extend(px[i])
        else:
            literal.append(px[i])
        i += n
    flush()
    return bytes(out)


def unpack_picture(data):
    """The rows that pack_picture packed: the check that the format loses nothing."""
    assert data[:4] == b'ZPK1'
    w, h = struct.unpack_from('<HH', data, 4)
    px, i = [], 8
    while i < len(data):
        c = data[i]
        if c < 128:
            px += [tuple(data[i + 1 + 3 * k:i + 4 + 3 * k]) for k in range(c + 1)]
            i += 1 + 3 * (c + 1)
        else:
            px += [tuple(data[i + 1:i + 4])] * (c - 127)
            i += 4
    return [px[y * w:(y + 1) * w] for y in range(h)]


def save_packed(canvas, path, background=(250, 250, 250)):
    """The same pixels as save_bmp, stored by pack_picture, for pictures of many colours."""
    rows = _flat_rows(canvas, background)
    data = pack_picture(rows)
    if unpack_picture(data) != rows:
        raise AssertionError('%s: the packed picture does not give its pixels back' % path)
    with open(path, 'wb') as f:
        f.write(data)


def _icon_file(images, kind, hotspots=None):
    entries = b''
    blobs = b''
    offset = 6 + 16 * len(images)
    for i, c in enumerate(images):
        blob = _dib(c, True)
        if kind == 2 and hotspots:
            planes, bits = hotspots[i]
        else:
            planes, bits = 1, 32
        entries += struct.pack('<BBBBHHII', c.w % 256, c.h % 256, 0, 0, planes, bits, len(blob), offset)
        blobs += blob
        offset += len(blob)
    return struct.pack('<HHH', 0, kind, len(images)) + entries + blobs


def save_ico(images, path):
    with open(path, 'wb') as f:
        f.write(_icon_file(images, 1))


def save_cur(canvas, hotspot, path):
    with open(path, 'wb') as f:
        f.write(_icon_file([canvas], 2, [hotspot]))


def scaled(draw, size):
    """Draws with draw(canvas, s) where s scales a 32-unit design to `size`."""
    c = Canvas(size, size)
    draw(c, size / 32.0)
    return c


def rgba(r, g, b, a=255):
    return (r, g, b, a)


def lerp(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


__all__ = ['Canvas', 'save_bmp', 'save_bmp_rle8', 'save_packed', 'save_ico', 'save_cur', 'scaled', 'rgba', 'lerp', 'math']
