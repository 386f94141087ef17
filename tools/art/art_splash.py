"""The splash and about window's background picture (420 x 264 pixels)."""
import math
import os

from artlib import Canvas, save_packed

W, H = 420, 264
BAND = 140  # the picture part above the text area

DEEP = (18, 62, 128, 255)
SKY = (74, 146, 214, 255)
PAPER_TOP = (246, 249, 253, 255)
PAPER_BOTTOM = (226, 235, 246, 255)
WHITE = (255, 255, 255, 255)


def logo(c, x, y, size):
    # The tool's tile: a rounded square with a lightning key.
    s = size / 32.0
    c.round_rect(x + 1 * s, y + 1 * s, x + 31 * s, y + 31 * s, 6 * s, (255, 255, 255, 60))
    c.round_rect(x + 2 * s, y + 2 * s, x + 30 * s, y + 30 * s, 5 * s, (31, 96, 169, 255))
    c.polygon([(x + 18 * s, y + 4 * s), (x + 8 * s, y + 18 * s), (x + 15 * s, y + 18 * s),
               (x + 12 * s, y + 28 * s), (x + 24 * s, y + 13 * s), (x + 17 * s, y + 13 * s)], WHITE)


def dial(c, cx, cy, r):
    # An odometer dial: rim, tick marks and a needle.
    c.ring(cx, cy, r, 4, (255, 255, 255, 170))
    c.circle(cx, cy, r - 6, (255, 255, 255, 40))
    for i in range(11):
        a = math.radians(210 - i * 24)
        x0, y0 = cx + (r - 9) * math.cos(a), cy - (r - 9) * math.sin(a)
        x1, y1 = cx + (r - 16) * math.cos(a), cy - (r - 16) * math.sin(a)
        c.line(x0, y0, x1, y1, 2, (255, 255, 255, 200))
    a = math.radians(60)
    c.line(cx, cy, cx + (r - 20) * math.cos(a), cy - (r - 20) * math.sin(a), 3, (255, 214, 90, 255))
    c.circle(cx, cy, 5, WHITE)


def make(out):
    c = Canvas(W, H, (250, 250, 250, 255))
    c.vgradient(0, 0, W, BAND, DEEP, SKY)
    # Soft light circles across the band.
    for cx, cy, r, a in ((60, 150, 90, 26), (200, -30, 110, 20), (390, 120, 70, 24)):
        c.circle(cx, cy, r, (255, 255, 255, a))
    logo(c, 24, 26, 88)
    dial(c, 336, 72, 52)
    c.vgradient(0, BAND, W, H, PAPER_TOP, PAPER_BOTTOM)
    c.rect(0, BAND, W, BAND + 3, (255, 196, 60, 255))
    c.rect(24, 228, W - 24, 229, (170, 186, 210, 255))
    # A thin frame, since the window has no border of its own.
    c.rect(0, 0, W, 1, DEEP)
    c.rect(0, H - 1, W, H, DEEP)
    c.rect(0, 0, 1, H, DEEP)
    c.rect(W - 1, 0, W, H, DEEP)
    save_packed(c, os.path.join(out, 'splash.zpk'))
