"""HUD, menus, dialogue frame, screen wipes, title logo and touch controls.

Nine-slice frames carry "slice": [left, top, right, bottom] border widths in
pixels; bar frames carry "fill": [x, y, w, h], the rectangle the matching
fill sprite covers when full.  Pivots are top-left ([0, 1]) for HUD pieces and
centred for touch controls.
"""
import math
import os
import sys

import pix

sys.path.insert(0, os.path.join(pix.HERE, '..', 'font'))
import build_font  # noqa: E402

TITLE = 'PLATFORMER'
TOP_LEFT = (0.0, 1.0)
CENTRE = (0.5, 0.5)

HEART = """
.kkk.kkk.
kmmrkrrrk
kmrrrrrrk
krrrrrrRk
.krrrrRk.
..krrRk..
...kRk...
....k....
"""

FUEL = """
..kkkk....
.kggGk....
kkkkkkkk..
kyoooooRk.
kyoooooRk.
kyokkkoRk.
kyokykoRk.
kyokkkoRk.
kyoooooRk.
kyoooooRk.
kRRRRRRRk.
.kkkkkkk..
"""

FIST = """
...wwwwwww..
..wwgwgwgww.
..wwgwgwgwww
.wwwwwwwwwww
wwwwwwwwwwww
wgwwwwwwwwww
wwggwwwwwwww
.wwwwwwwwww.
..wwwwwwww..
"""

FLAME = """
.....w......
....ww......
....www..w..
...wwww.ww..
..wwwwwwww..
..wwwowwwww.
.wwwwoowwww.
.wwwooyowww.
wwwwoyyowwww
wwwooyyyowww
wwwoyyyyowww
.wwooyyoowww
..wwoooowww.
...wwwwwww..
"""

TALK = """
..wwwwwwww..
.wwwwwwwwww.
wwwwwwwwwwww
wwggwggwggww
wwggwggwggww
wwwwwwwwwwww
.wwwwwwwwww.
..wwwwwwww..
...www......
..ww........
.w..........
"""

ARROW = """
w......
ww.....
www....
wwww...
wwwww..
wwww...
www....
ww.....
w......
"""


def grid(text):
    return pix.Canvas.from_rows([r for r in text.strip('\n').split('\n')])


def rounded_box(w, h, outline='k', rim='g', rim2=None, inner='K', corner=1):
    c = pix.Canvas(w, h)
    c.rect(0, 0, w, h, outline)
    c.rect(1, 1, w - 2, h - 2, rim)
    if rim2:
        c.hline(1, w - 2, h - 2, rim2)
        c.vline(w - 2, 1, h - 2, rim2)
    c.rect(2, 2, w - 4, h - 4, inner)
    for (x, y) in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        c.set(x, y, pix.CLEAR)
    if corner > 1:
        for (x, y, dx, dy) in ((0, 0, 1, 1), (w - 1, 0, -1, 1), (0, h - 1, 1, -1), (w - 1, h - 1, -1, -1)):
            c.set(x + dx, y, pix.CLEAR)
            c.set(x, y + dy, pix.CLEAR)
            c.set(x + dx, y + dy, outline)
    return c


def bar_fill(w, h, top, body, bottom):
    c = pix.Canvas(w, h, body)
    c.hline(0, w - 1, 0, top)
    c.hline(0, w - 1, h - 1, bottom)
    for x in range(0, w, 4):   # notches read as segments while the bar drains
        c.set(x + 3, h - 2, bottom)
    return c


def gem(frame, n=6, w=11, h=11, colours=('C', 'c', 'b', 'c'), edge='B'):
    """A cut gem turning about its vertical axis.  The facet bands repeat every
    half turn, so n frames over half a turn loop seamlessly."""
    theta = math.pi * frame / n
    c = pix.Canvas(w, h)
    crown = max(2, h // 4)
    for y in range(h - 1):
        if y <= crown:
            half = w * 0.28 + (w / 2 - 0.5 - w * 0.28) * y / crown
        else:
            half = (w / 2 - 0.5) * (1 - (y - crown) / (h - 1 - crown)) + 0.5
        for x in range(w):
            u = (x + 0.5 - w / 2) / max(half, 0.01)
            if abs(u) > 1:
                continue
            facet = int(math.floor((math.asin(u) + theta) / (math.pi / 4))) % 4
            ch = colours[facet]
            if y == crown:
                ch = 'w' if colours[0] == 'C' else colours[0]
            elif y > crown and abs(u) > 0.8:
                ch = edge
            c.set(x, y, ch)
    c.set(w // 2 - 1, 1, 'w')
    return c.outlined('k', pad=True)


def ring_button(d, face='G', rim='w', pressed=False):
    c = pix.Canvas(d, d)
    r = d / 2
    c.disc(r, r, r - 0.2, 'k')
    c.disc(r, r, r - 1.2, 'y' if pressed else rim)
    c.disc(r, r, r - 3.2, 'g' if pressed else face)
    return c


def icon_on(base, icon, outline=True):
    c = base.copy()
    x = (base.w - icon.w) // 2
    y = (base.h - icon.h) // 2
    c.put(icon, x, y, outline=outline)
    return c


def text_canvas(text, colour='w'):
    glyphs = build_font.parse(os.path.join(pix.HERE, '..', 'font', 'glyphs.txt'))
    width = sum(len(glyphs[ord(ch)][0]) + 1 for ch in text) - 1
    c = pix.Canvas(width, 9)
    x = 0
    for ch in text:
        rows = glyphs[ord(ch)]
        for y, row in enumerate(rows):
            for i, p in enumerate(row):
                if p == '#':
                    c.set(x + i, y, colour)
        x += len(rows[0]) + 1
    return c


def logo(text):
    """Chunky title: font scaled 3x, gold gradient, ink outline, wine drop shadow."""
    t = text_canvas(text).scaled(3)
    bx = t.bbox()
    h = bx[3] + 1
    body = pix.Canvas(t.w, h)
    for y in range(h):
        ch = 'Y' if y < 4 else 'y' if y < 12 else 'o'
        for x in range(t.w):
            if t.get(x, y) != pix.CLEAR:
                body.set(x, y, ch)
    # a bright bevel on the upper-left edge of each stroke
    for y in range(h):
        for x in range(t.w):
            if body.get(x, y) != pix.CLEAR and body.get(x, y - 1) == pix.CLEAR and y >= 4:
                body.set(x, y, 'Y')
    c = pix.Canvas(t.w + 6, h + 7)
    shadow = body.recolored({'*': 'R'})
    c.put(shadow, 3, 5, outline=True, ink='k', diagonal=True)
    c.put(body, 2, 2, outline=True, ink='k', diagonal=True)
    return c


def iris(i, n=6, w=96, h=54):
    """Black cover with a round hole that closes as i goes 0..n-1."""
    c = pix.Canvas(w, h, 'k')
    r = math.hypot(w, h) / 2 * 0.96 * (1 - i / (n - 1))
    if r > 0:
        for y in range(h):
            for x in range(w):
                if (x + 0.5 - w / 2) ** 2 + (y + 0.5 - h / 2) ** 2 < r * r:
                    c.set(x, y, pix.CLEAR)
    return c


def build():
    s = pix.Sheet('ui', pivot=TOP_LEFT)
    f = s.frame

    f('ui_health_frame', rounded_box(56, 10, rim='g', rim2='G'), fill=[2, 2, 52, 6])
    f('ui_health_fill', bar_fill(52, 6, 'm', 'r', 'R'))
    f('ui_fuel_frame', rounded_box(56, 10, rim='g', rim2='G'), fill=[2, 2, 52, 6])
    f('ui_fuel_fill', bar_fill(52, 6, 'y', 'o', 'u'))
    f('ui_heart', grid(HEART))
    f('ui_heart_empty', grid(HEART).recolored({'m': 'G', 'r': 'K', 'R': 'K'}))
    f('ui_gem', gem(0))
    f('ui_fuel', grid(FUEL))
    f('ui_slot', rounded_box(20, 20, rim='g', rim2='G', corner=2))
    f('ui_slot_selected', rounded_box(20, 20, rim='y', rim2='o', corner=2))
    f('ui_dialog', rounded_box(24, 24, rim='w', rim2='g', inner='B', corner=2).put(
        pix.Canvas(20, 20, 'B'), 2, 2, outline=False), slice=[8, 8, 8, 8])
    dlg = [fr for fr in s.frames if fr[0] == 'ui_dialog'][0][1]
    for x, y in ((3, 3), (20, 3), (3, 20), (20, 20)):   # corner studs
        dlg.set(x, y, 'c')
    arrow = grid(ARROW).recolored({'w': 'y'})
    arrow.px[4][0] = 'Y'
    f('ui_cursor_0', arrow.outlined(), pivot=CENTRE)
    f('ui_cursor_1', arrow.outlined().shifted(1, 0).put(pix.Canvas(1, 1), 0, 0, outline=False), pivot=CENTRE)
    s.anim('ui_cursor', ['ui_cursor_0', 'ui_cursor_1'], 4)
    btn = rounded_box(24, 16, rim='w', rim2='G', inner='g', corner=2)
    f('ui_button', btn, slice=[6, 6, 6, 6])
    pressed = pix.Canvas(24, 16)
    pressed.put(rounded_box(24, 15, rim='G', rim2='g', inner='G', corner=2), 0, 1, outline=False)
    f('ui_button_pressed', pressed, slice=[6, 6, 6, 6])
    pause = pix.Canvas(10, 12)
    pause.rect(1, 1, 3, 10, 'w')
    pause.rect(6, 1, 3, 10, 'w')
    f('ui_pause', pause.outlined(), pivot=CENTRE)
    f('ui_cover', pix.Canvas(8, 8, 'k'))
    for i in range(6):
        f('ui_iris_%d' % i, iris(i), pivot=CENTRE)
    s.anim('ui_iris_close', ['ui_iris_%d' % i for i in range(6)], 15, loop=False)
    s.anim('ui_iris_open', ['ui_iris_%d' % i for i in reversed(range(6))], 15, loop=False)
    f('ui_logo', logo(TITLE), pivot=CENTRE)

    # Touch controls: light rings and icons, meant to be drawn at ~50% alpha.
    up = grid(ARROW).rot90().rot90().rot90()
    icons = {'left': grid(ARROW).flipped(), 'right': grid(ARROW), 'jump': up, 'down': up.vflipped(),
             'punch': grid(FIST), 'flame': grid(FLAME), 'talk': grid(TALK)}
    for name, icon in icons.items():
        for pressed_state in (False, True):
            b = icon_on(ring_button(40, pressed=pressed_state), icon.scaled(2))
            f('ui_touch_%s%s' % (name, '_pressed' if pressed_state else ''), b, pivot=CENTRE)
    base = pix.Canvas(56, 56)
    base.disc(28, 28, 27.8, 'k')
    base.disc(28, 28, 26.8, 'w')
    base.disc(28, 28, 24.8, 'k')
    base.disc(28, 28, 24, 'G')
    for ang in range(4):   # direction ticks
        a = ang * math.pi / 2
        base.set(int(28 + math.cos(a) * 21), int(28 + math.sin(a) * 21), 'w')
    f('ui_touch_stick_base', base, pivot=CENTRE)
    knob = pix.Canvas(28, 28)
    knob.disc(14, 14, 13.8, 'k')
    knob.disc(14, 14, 12.8, 'g')
    knob.disc(13, 13, 9, 'w')
    knob.disc(15, 15, 6, 'g')
    f('ui_touch_stick_knob', knob, pivot=CENTRE)
    small = icon_on(ring_button(28), pause)
    f('ui_touch_pause', small, pivot=CENTRE)
    f('ui_touch_pause_pressed', icon_on(ring_button(28, pressed=True), pause), pivot=CENTRE)
    return s
