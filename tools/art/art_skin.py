"""The window skin's pictures: the frame strip, the caption-button pictures, the title icon,
the online-help icon and the hand cursor.

The strip is drawn as a small window of its own (150 x 155 pixels) with the same outline the
program gives its windows, so the pieces the layout copies out of it (corners unscaled, bands and
edges stretched) join up at any window size.
"""
import math
import os

from artlib import Canvas, save_bmp, save_bmp_rle8, save_ico, save_cur, scaled
from art_core import tool_icon

STRIP_W, STRIP_H = 150, 155
BACK = (250, 250, 250, 255)
BLUE = (31, 96, 169, 255)
LIGHT = (151, 169, 193, 255)
WHITE = (255, 255, 255, 255)
TITLE_TOP = (253, 254, 255, 255)
TITLE_BOTTOM = (206, 223, 244, 255)
BAND_TOP = (238, 244, 252, 255)
BAND_BOTTOM = (214, 228, 246, 255)
OUTLINE = (86, 128, 186, 255)
INNER = (255, 255, 255, 200)

TITLE_ROWS = 28         # the top-right corner piece is 29 rows high: the title bar ends inside it
BOTTOM_ROWS = 35        # the bottom-right corner piece is 35 rows high
BUTTON_Y = 8            # 120 twips
BUTTON_XS = (77, 98, 119)   # SW - 1095, SW - 780, SW - 465 twips, in pixels
BUTTON_W, BUTTON_H = 17, 16


def _in_ellipse(x, y, l, t, r, b):
    cx, cy = (l + r) / 2.0, (t + b) / 2.0
    rx, ry = (r - l) / 2.0, (b - t) / 2.0
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def inside_outline(x, y, w, h):
    """The window outline the program sets, tested at the pixel's centre."""
    px, py = x + 0.5, y + 0.5
    rects = [(0, 26, w, h - 26), (23, 0, w - 23, h), (23, 52, w, h - 6), (52, 52, w - 6, h)]
    for l, t, r, b in rects:
        if l <= px < r and t <= py < b:
            return True
    ellipses = [(0, 0, 52, 52), (w - 50, 0, w + 1, 52), (0, h - 52, 52, h), (w - 9, h - 9, w, h)]
    return any(_in_ellipse(px, py, *e) for e in ellipses)


def frame(w, h):
    """A whole window frame of w x h pixels without its caption buttons."""
    c = Canvas(w, h, BACK)
    c.vgradient(0, 0, w, TITLE_ROWS, TITLE_TOP, TITLE_BOTTOM)
    c.rect(0, TITLE_ROWS, w, TITLE_ROWS + 1, LIGHT)
    c.rect(0, h - BOTTOM_ROWS, w, h - BOTTOM_ROWS + 1, LIGHT)
    c.vgradient(0, h - BOTTOM_ROWS + 1, w, h, BAND_TOP, BAND_BOTTOM)
    # A thin light rim inside the edge, then the outline itself.
    inside = [[inside_outline(x, y, w, h) for x in range(w)] for y in range(h)]

    def edge_distance(x, y):
        for d in (1, 2):
            for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)):
                nx, ny = x + dx, y + dy
                if not (0 <= nx < w and 0 <= ny < h) or not inside[ny][nx]:
                    return d
        return 0

    for y in range(h):
        for x in range(w):
            if not inside[y][x]:
                c.px[y * w + x] = list(BACK)
                continue
            d = edge_distance(x, y)
            if d == 1:
                c.px[y * w + x] = list(OUTLINE)
            elif d == 2:
                c.blend(x, y, INNER)
    return c


def glyph(c, kind, ox, oy, colour):
    """Minimise, maximise or close mark in a 17 x 16 box at (ox, oy)."""
    if kind == 'min':
        c.rect(ox + 5, oy + 10, ox + 12, oy + 12, colour)
    elif kind == 'max':
        c.rect(ox + 5, oy + 4, ox + 12, oy + 6, colour)
        c.rect(ox + 5, oy + 4, ox + 6, oy + 12, colour)
        c.rect(ox + 11, oy + 4, ox + 12, oy + 12, colour)
        c.rect(ox + 5, oy + 11, ox + 12, oy + 12, colour)
    else:
        c.line(ox + 5, oy + 4.5, ox + 12, oy + 11.5, 1.8, colour)
        c.line(ox + 12, oy + 4.5, ox + 5, oy + 11.5, 1.8, colour)


def button_face(c, ox, oy, fill, border):
    c.round_rect(ox + 0.5, oy + 0.5, ox + BUTTON_W - 0.5, oy + BUTTON_H - 0.5, 3, border)
    c.round_rect(ox + 1.5, oy + 1.5, ox + BUTTON_W - 1.5, oy + BUTTON_H - 1.5, 2, fill)


def crop(c, x0, y0, w, h):
    out = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            out.px[y * w + x] = list(c.get(x0 + x, y0 + y))
    return out


def strip_and_buttons():
    base = frame(STRIP_W, STRIP_H)
    strip = Canvas(STRIP_W, STRIP_H)
    strip.px = [list(p) for p in base.px]
    for kind, x in zip(('min', 'max', 'close'), BUTTON_XS):
        glyph(strip, kind, x, BUTTON_Y, BLUE if kind != 'max' else LIGHT)
    pictures = {}
    looks = {
        'hover': ((255, 255, 255, 255), (120, 160, 215, 255), BLUE),
        'pressed': ((188, 210, 240, 255), BLUE, (20, 64, 120, 255)),
    }
    for kind, x in (('min', BUTTON_XS[0]), ('close', BUTTON_XS[2])):
        for look, (fill, border, mark) in looks.items():
            p = crop(base, x, BUTTON_Y, BUTTON_W, BUTTON_H)
            button_face(p, 0, 0, fill, border)
            dx = 1 if look == 'pressed' else 0
            glyph(p, kind, dx, dx, mark)
            pictures[(kind, look)] = p
    return strip, pictures


def help_icon(c, s):
    # A blue disc with a white question mark: online help.
    c.circle(16 * s, 16 * s, 15 * s, BLUE)
    c.circle(16 * s, 14 * s, 12.5 * s, (255, 255, 255, 40))
    cx, cy, r, width = 16 * s, 12 * s, 5.5 * s, 3.2 * s

    def hook(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r - width / 2 <= d <= r + width / 2):
            return False
        a = math.degrees(math.atan2(y - cy, x - cx))
        return a <= 90 and a >= -200 or a >= 160
    c.shape(hook, WHITE)
    c.line(16 * s, 17.5 * s, 16 * s, 20 * s, width, WHITE)
    c.circle(16 * s, 25 * s, 2 * s, WHITE)


def hand_cursor():
    # A pointing hand whose fingertip is the hot spot at the top-left corner.
    black, white = (0, 0, 0, 255), WHITE
    c = Canvas(32, 32)
    parts = [
        (0, 0, 7, 18, 3.5),      # index finger
        (5, 9, 12, 20, 3),       # middle finger
        (10, 10, 17, 21, 3),     # ring finger
        (15, 11, 21, 22, 3),     # little finger
        (0, 14, 21, 29, 5),      # palm
    ]
    for x0, y0, x1, y1, rad in parts:
        c.round_rect(x0, y0, x1, y1, rad, black)
    for x0, y0, x1, y1, rad in parts:
        c.round_rect(x0 + 1.3, y0 + 1.3, x1 - 1.3, y1 - 1.3, max(1, rad - 1.3), white)
    return c


def make(out):
    strip, pictures = strip_and_buttons()
    save_bmp_rle8(strip, os.path.join(out, 'skin_strip.bmp'))
    for (kind, look), p in pictures.items():
        save_bmp(p, os.path.join(out, 'skin_%s_%s.bmp' % (kind, look)))
    save_ico([scaled(tool_icon, 24)], os.path.join(out, 'skin_title.ico'))
    save_ico([scaled(help_icon, 28)], os.path.join(out, 'skin_vx.ico'))
    save_cur(hand_cursor(), (0, 0), os.path.join(out, 'skin_hand.cur'))


if __name__ == '__main__':
    import sys
    make(sys.argv[1] if len(sys.argv) > 1 else '.')
