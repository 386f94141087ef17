"""The picture beside the hotkey switch on the main panel."""
import os

from artlib import save_ico, scaled

KEY = (236, 240, 246, 255)
EDGE = (98, 112, 134, 255)
BLUE = (31, 96, 169, 255)


def switch_icon(c, s):
    # A keyboard key cap with a blue dot: "hotkeys".
    c.round_rect(1 * s, 3 * s, 31 * s, 29 * s, 5 * s, EDGE)
    c.round_rect(3 * s, 4 * s, 29 * s, 25 * s, 4 * s, KEY)
    c.circle(16 * s, 14.5 * s, 5 * s, BLUE)


def make(out):
    save_ico([scaled(switch_icon, 16)], os.path.join(out, 'hk_switch.ico'))
