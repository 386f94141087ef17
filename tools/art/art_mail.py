"""The mail checker's icons (16 colours) and its announce sound mail.wav."""
import math
import os
import struct
import wave

from artlib import Canvas, scaled

# The standard 16-colour palette every display shows without dithering.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

WHITE = (255, 255, 255, 255)
PAPER = (255, 255, 255, 255)
EDGE = (0, 0, 128, 255)
FLAP = (192, 192, 192, 255)
RED = (255, 0, 0, 255)
YELLOW = (255, 255, 0, 255)
BLACK = (0, 0, 0, 255)
BLUE = (0, 0, 255, 255)
NAVY = (0, 0, 128, 255)


def nearest(rgb):
    best, index = None, 0
    for i, p in enumerate(PALETTE):
        d = sum((rgb[k] - p[k]) ** 2 for k in range(3))
        if best is None or d < best:
            best, index = d, i
    return index


def _dib16(c):
    """BITMAPINFOHEADER, 16-entry palette, 4-bit pixels and the AND mask, bottom-up."""
    w, h = c.w, c.h
    xor_stride = ((w * 4 + 31) // 32) * 4
    and_stride = ((w + 31) // 32) * 4
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 4, 0, (xor_stride + and_stride) * h, 0, 0, 16, 0)
    pal = b''.join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    xor, mask = b'', b''
    for y in range(h - 1, -1, -1):
        row = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x in range(w):
            r, g, b, a = c.get(x, y)
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
                index = 0
            else:
                index = nearest((r, g, b))
            row[x // 2] |= index << (4 if x % 2 == 0 else 0)
        xor += bytes(row)
        mask += bytes(bits)
    return header + pal + xor + mask


def save_ico16(images, path):
    entries, blobs = b'', b''
    offset = 6 + 16 * len(images)
    for c in images:
        blob = _dib16(c)
        entries += struct.pack('<BBBBHHII', c.w % 256, c.h % 256, 16, 0, 1, 4, len(blob), offset)
        blobs += blob
        offset += len(blob)
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, len(images)) + entries + blobs)


def envelope(c, s, x0, y0, x1, y1):
    # The outline is at least one pixel on every side, also at 16x16 where one design unit is half a pixel.
    left, top, right, bottom = round(x0 * s), round(y0 * s), round(x1 * s), round(y1 * s)
    edge = max(1, round(s))
    c.rect(left, top, right, bottom, EDGE)
    c.rect(left + edge, top + edge, right - edge, bottom - edge, PAPER)
    mid = (x0 + x1) / 2
    c.polygon([((x0 + 1) * s, (y0 + 1) * s), ((x1 - 1) * s, (y0 + 1) * s), (mid * s, (y0 + y1) / 2 * s)], FLAP)
    c.line((x0 + 1) * s, (y0 + 1) * s, mid * s, (y0 + y1) / 2 * s, 1.2 * s, EDGE)
    c.line((x1 - 1) * s, (y0 + 1) * s, mid * s, (y0 + y1) / 2 * s, 1.2 * s, EDGE)
    # The flap must not cover the outline.
    for x_a, y_a, x_b, y_b in ((left, top, right, top + edge), (left, bottom - edge, right, bottom),
                               (left, top, left + edge, bottom), (right - edge, top, right, bottom)):
        c.rect(x_a, y_a, x_b, y_b, EDGE)


def single(c, s):
    envelope(c, s, 2, 7, 30, 25)


def stack(c, s):
    # Three envelopes fanned out: mail is waiting.
    envelope(c, s, 1, 2, 23, 16)
    envelope(c, s, 5, 9, 27, 23)
    envelope(c, s, 9, 16, 31, 30)


def crossed(c, s):
    single(c, s)
    c.line(5 * s, 4 * s, 27 * s, 28 * s, 3.5 * s, RED)
    c.line(27 * s, 4 * s, 5 * s, 28 * s, 3.5 * s, RED)


def disc(frame):
    def draw(c, s):
        # A blue disc with a white quarter that turns a quarter each frame.
        c.circle(16 * s, 16 * s, 14 * s, NAVY)
        c.circle(16 * s, 16 * s, 12 * s, BLUE)
        a0 = frame * math.pi / 2
        pts = [(16 * s, 16 * s)]
        for k in range(9):
            a = a0 + k * (math.pi / 2) / 8
            pts.append(((16 + 12 * math.cos(a)) * s, (16 + 12 * math.sin(a)) * s))
        c.polygon(pts, WHITE)
    return draw


def face(happy):
    def draw(c, s):
        c.circle(16 * s, 16 * s, 15 * s, BLACK)
        c.circle(16 * s, 16 * s, 14 * s, YELLOW)
        c.circle(11 * s, 12 * s, 2 * s, BLACK)
        c.circle(21 * s, 12 * s, 2 * s, BLACK)
        if happy:
            c.shape(lambda x, y: (x - 16 * s) ** 2 + (y - 17 * s) ** 2 <= (8 * s) ** 2 and y >= 18 * s,
                    BLACK)
            c.shape(lambda x, y: (x - 16 * s) ** 2 + (y - 18.5 * s) ** 2 <= (5.5 * s) ** 2 and y >= 20 * s,
                    RED)
        else:
            c.shape(lambda x, y: (7.5 * s) ** 2 >= (x - 16 * s) ** 2 + (y - 28 * s) ** 2 >= (5.8 * s) ** 2
                    and y <= 23 * s, BLACK)
    return draw


def announce(path, rate=22050):
    """A short two-note chime."""
    notes = [(880.0, 0.16), (1318.5, 0.34)]
    frames = bytearray()
    for freq, length in notes:
        n = int(rate * length)
        for i in range(n):
            t = i / rate
            env = min(1.0, i / (rate * 0.01)) * math.exp(-5.0 * t / length)
            v = env * (0.6 * math.sin(2 * math.pi * freq * t) + 0.2 * math.sin(4 * math.pi * freq * t))
            frames += struct.pack('<h', int(max(-1.0, min(1.0, v)) * 20000))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def make(out):
    for name, draw in (('mail_found', stack), ('mail_empty', single), ('mail_failed', crossed)):
        save_ico16([scaled(draw, 32), scaled(draw, 16)], os.path.join(out, name + '.ico'))
    for i in range(4):
        save_ico16([scaled(disc(i), 16)], os.path.join(out, 'mail_wait%d.ico' % (i + 1)))
    save_ico16([scaled(face(True), 32)], os.path.join(out, 'mail_happy.ico'))
    save_ico16([scaled(face(False), 32)], os.path.join(out, 'mail_sad.ico'))
    announce(os.path.join(out, 'mail.wav'))
