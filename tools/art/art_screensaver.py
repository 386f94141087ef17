"""The screensaver's icon: a night screen with a crescent moon and a star."""
import os

from artlib import save_ico, scaled

FRAME = (70, 80, 96, 255)
NIGHT = (24, 42, 92, 255)
DUSK = (64, 96, 170, 255)
MOON = (250, 224, 120, 255)
STAR = (255, 255, 255, 255)


def saver_icon(c, s):
    # A monitor whose screen shows the night sky: the screensaver at work.
    c.round_rect(2 * s, 4 * s, 30 * s, 24 * s, 2 * s, FRAME)
    c.vgradient(round(4 * s), round(6 * s), round(28 * s), round(22 * s), NIGHT, DUSK)
    # The crescent: the moon's disc less a disc shifted up and right.
    c.shape(lambda x, y: (x - 13 * s) ** 2 + (y - 14 * s) ** 2 <= (5 * s) ** 2
            and (x - 15.5 * s) ** 2 + (y - 12.5 * s) ** 2 > (4.4 * s) ** 2, MOON)
    c.polygon([(22 * s, 8 * s), (23 * s, 10.5 * s), (25.5 * s, 11 * s), (23 * s, 11.5 * s), (22 * s, 14 * s),
               (21 * s, 11.5 * s), (18.5 * s, 11 * s), (21 * s, 10.5 * s)], STAR)
    c.rect(round(13 * s), round(24 * s), round(19 * s), round(27 * s), FRAME)
    c.rect(round(9 * s), round(27 * s), round(23 * s), round(29 * s), FRAME)


def make(out):
    save_ico([scaled(saver_icon, 32), scaled(saver_icon, 16)], os.path.join(out, 'glimora.ico'))
