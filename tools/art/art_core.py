"""The tray tool's icon and its hotkeys-off picture."""
import os

from artlib import Canvas, save_ico, scaled

BLUE = (31, 96, 169, 255)
LIGHT = (151, 169, 193, 255)
WHITE = (255, 255, 255, 255)
GREY = (128, 136, 148, 255)


def tool_icon(c, s):
    # A blue rounded tile with a white lightning key: "quick tool".
    c.round_rect(1 * s, 1 * s, 31 * s, 31 * s, 6 * s, BLUE)
    c.round_rect(3 * s, 3 * s, 29 * s, 16 * s, 5 * s, (255, 255, 255, 40))
    c.polygon([(18 * s, 4 * s), (8 * s, 18 * s), (15 * s, 18 * s), (12 * s, 28 * s),
               (24 * s, 13 * s), (17 * s, 13 * s)], WHITE)


def off_icon(c, s):
    # The same tile, greyed, with a slash: hotkeys switched off.
    c.round_rect(1 * s, 1 * s, 31 * s, 31 * s, 6 * s, GREY)
    c.polygon([(18 * s, 4 * s), (8 * s, 18 * s), (15 * s, 18 * s), (12 * s, 28 * s),
               (24 * s, 13 * s), (17 * s, 13 * s)], (235, 235, 235, 255))
    c.line(5 * s, 27 * s, 27 * s, 5 * s, 3.5 * s, (200, 40, 40, 255))


def make(out):
    save_ico([scaled(tool_icon, 32), scaled(tool_icon, 16)], os.path.join(out, 'tool.ico'))
    save_ico([scaled(off_icon, 16)], os.path.join(out, 'hotkeys_off.ico'))
