"""The address book's program icon and the pictures of its icon buttons (web, mail, quick view)."""
import os

from artlib import Canvas, save_ico, scaled

BLUE = (31, 96, 169, 255)
LIGHT = (151, 169, 193, 255)
WHITE = (255, 255, 255, 255)
PAPER = (246, 242, 228, 255)
INK = (70, 80, 96, 255)
GREEN = (46, 139, 87, 255)


def box(c, x0, y0, x1, y1, s, rgba):
    c.rect(round(x0 * s), round(y0 * s), round(x1 * s), round(y1 * s), rgba)


def book_icon(c, s):
    # A blue card book with a white page and a person's head and shoulders: "contacts".
    c.round_rect(3 * s, 2 * s, 29 * s, 30 * s, 4 * s, BLUE)
    box(c, 6, 2, 8, 30, s, (20, 70, 130, 255))
    c.round_rect(10 * s, 5 * s, 26 * s, 27 * s, 2 * s, PAPER)
    c.circle(18 * s, 12 * s, 3.5 * s, INK)
    c.round_rect(12 * s, 17 * s, 24 * s, 24 * s, 4 * s, INK)
    for y in (7, 13, 19, 25):
        box(c, 1, y, 5, y + 2, s, LIGHT)


def web_icon(c, s):
    # A globe: circle with a meridian, the equator and a ring of latitude.
    c.circle(16 * s, 16 * s, 14 * s, BLUE)
    c.circle(16 * s, 16 * s, 11.2 * s, (90, 160, 220, 255))
    c.line(16 * s, 3 * s, 16 * s, 29 * s, 2 * s, WHITE)
    c.line(3 * s, 16 * s, 29 * s, 16 * s, 2 * s, WHITE)
    c.ring(16 * s, 16 * s, 6.4 * s, 1.8 * s, WHITE)


def mail_icon(c, s):
    # An envelope.
    box(c, 2, 6, 30, 26, s, INK)
    box(c, 4, 8, 28, 24, s, PAPER)
    c.line(4 * s, 8 * s, 16 * s, 18 * s, 2.4 * s, INK)
    c.line(28 * s, 8 * s, 16 * s, 18 * s, 2.4 * s, INK)


def view_icon(c, s):
    # A magnifying glass over a card.
    c.round_rect(2 * s, 4 * s, 24 * s, 28 * s, 3 * s, PAPER)
    c.ring(18 * s, 14 * s, 7.2 * s, 2.8 * s, GREEN)
    c.line(23 * s, 19 * s, 30 * s, 28 * s, 4.4 * s, GREEN)


def make(out):
    save_ico([scaled(book_icon, 32), scaled(book_icon, 16)], os.path.join(out, 'linvora.ico'))
    save_ico([scaled(web_icon, 16)], os.path.join(out, 'linvora_web.ico'))
    save_ico([scaled(mail_icon, 16)], os.path.join(out, 'linvora_mail.ico'))
    save_ico([scaled(view_icon, 16)], os.path.join(out, 'linvora_view.ico'))
