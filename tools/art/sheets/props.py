"""Props, pickups, items and scenery.  Pivot is bottom-centre unless noted."""
import math
import os

import pix
from sheets.tiles import noise, wood_px
from sheets.ui import gem, grid
from sheets.backgrounds import tree

P = pix.load_parts(os.path.join(pix.HERE, 'props.txt'))
CENTRE = (0.5, 0.5)


def crate(broken=False):
    c = pix.Canvas(16, 16)
    if not broken:
        c.rect(0, 0, 16, 16, 'k')
        c.rect(1, 1, 14, 14, 'u')
        # lit frame boards top/left, shaded bottom/right
        c.rect(1, 1, 14, 2, 't')
        c.hline(1, 14, 1, 'T')
        c.rect(1, 1, 2, 14, 't')
        c.vline(1, 1, 14, 'T')
        c.rect(1, 13, 14, 2, 'U')
        c.rect(13, 3, 2, 12, 'U')
        c.vline(13, 3, 12, 'u')
        # inner panel of boards
        for y in range(3, 13):
            for x in range(3, 13):
                c.set(x, y, 'U' if (y - 3) % 3 == 2 else 'u' if noise(x, y, 2) < 0.8 else 't')
        # diagonal brace, lit on its upper edge
        c.line(3, 11, 11, 3, 'T')
        c.line(3, 12, 12, 3, 't')
        c.line(4, 12, 12, 4, 'U')
        for x, y in ((2, 2), (13, 2), (2, 13), (13, 13)):
            c.set(x, y, 'g')
        return c
    # a heap of splintered boards
    for i, (x0, y0, x1, y1) in enumerate([(1, 14, 9, 12), (6, 14, 14, 13), (3, 11, 10, 9), (9, 11, 14, 8)]):
        c.line(x0, y0, x1, y1, 't' if i % 2 else 'u')
        c.line(x0, y0 + 1, x1, y1 + 1, 'U')
    return c.outlined()


def pot(broken=False):
    c = pix.Canvas(12, 12)
    if not broken:
        prof = [3, 4, 3, 4, 5, 5, 5, 5, 4, 4, 3]
        for y, half in enumerate(prof):
            for x in range(6 - half, 6 + half):
                t = (x - (6 - half)) / (2 * half)
                c.set(x, y + 1, 'T' if t < 0.25 else 't' if t < 0.7 else 'u')
        c.hline(3, 8, 1, 'u')
        c.hline(2, 9, 5, 'R')     # painted band
        c.set(4, 5, 'o')
        c.set(7, 5, 'o')
        return c.outlined()
    for x0, y0, pts in ((1, 8, 'TTt.ttu'), (6, 9, 'ttuRu'), (3, 10, 'uRtt')):
        for i, ch in enumerate(pts):
            if ch != '.':
                c.set(x0 + i % 3, y0 + i // 3, ch)
    return c.outlined()


def rock(w, h, seed, hi='g', mid='G', lo='K'):
    c = pix.Canvas(w, h)
    for y in range(h):
        for x in range(w):
            dx = (x + 0.5 - w / 2) / (w / 2)
            dy = (y + 0.5 - h) / h
            r = dx * dx + dy * dy + (noise(x // 2, y // 2, seed) - 0.5) * 0.25
            if r < 1:
                light = -dx * 0.6 - (dy + 0.4) * 1.2
                c.set(x, y, hi if light > 0.55 else lo if light < -0.35 else mid)
    return c.outlined()


def cabinet(open_amount):
    """Spawn booth, 2x3 units.  open_amount 0 (shut) .. 1 (wide open)."""
    w, h = 32, 48
    c = pix.Canvas(w, h)
    # cornice and body
    c.rect(0, 2, w, 5, 'U')
    c.rect(1, 3, w - 2, 2, 'u')
    c.hline(1, w - 2, 3, 't')
    c.rect(2, 7, w - 4, h - 9, 'u')
    for y in range(7, h - 2):
        c.set(2, y, 't')
        c.set(3, y, 't')
        c.set(w - 3, y, 'U')
        c.set(w - 4, y, 'U')
    c.rect(1, h - 3, w - 2, 3, 'G')       # metal plinth
    c.hline(1, w - 2, h - 3, 'g')
    for x in range(3, w - 3, 5):
        c.set(x, h - 2, 'g')
    # lamp on top lights once the door opens
    c.rect(13, 0, 6, 2, 'y' if open_amount > 0 else 'G')
    c.set(14, 0, 'Y' if open_amount > 0 else 'g')
    # doorway
    dx0, dy0, dw, dh = 6, 10, 20, h - 14
    c.rect(dx0 - 1, dy0 - 1, dw + 2, dh + 1, 'k')
    if open_amount > 0:
        c.rect(dx0, dy0, dw, dh, 'K')
        # warm light spilling in from above
        for y in range(dy0, dy0 + dh):
            for x in range(dx0, dx0 + dw):
                if abs(x + 0.5 - (dx0 + dw / 2)) < 2 + (y - dy0) * 0.25 and noise(x, y, 3) < 0.8 - (y - dy0) / dh * 0.6:
                    c.set(x, y, 'P')
        c.hline(dx0, dx0 + dw - 1, dy0, 'k')
    leaf = int(round(dw * math.cos(open_amount * math.pi / 2 * 0.96)))
    if leaf > 0:
        # door leaf, hinged on the left; narrows as it swings towards us
        c.rect(dx0, dy0, leaf, dh, 'r')
        for y in range(dy0, dy0 + dh):
            c.set(dx0 + leaf - 1, y, 'R')
        c.hline(dx0, dx0 + leaf - 1, dy0, 'm' if leaf > 3 else 'r')
        if leaf >= 8:
            wx0 = dx0 + max(1, leaf // 2 - 4)
            ww = min(8, leaf - 3)
            c.rect(wx0, dy0 + 4, ww, 6, 'k')
            c.rect(wx0 + 1, dy0 + 5, ww - 2, 4, 'c')
            c.set(wx0 + 1, dy0 + 5, 'C')
            c.rect(wx0, dy0 + 14, ww, dh - 20, 'R')
            c.rect(wx0 + 1, dy0 + 15, ww - 2, dh - 22, 'r')
        if leaf >= 4:
            c.set(dx0 + leaf - 3, dy0 + dh // 2 + 2, 'y')   # handle
            c.set(dx0 + leaf - 3, dy0 + dh // 2 + 3, 'o')
        if leaf < dw:
            for y in range(dy0, dy0 + dh):
                c.set(dx0 + leaf, y, 'k')
    return c.outlined()


def flag(up, wave=0):
    c = pix.Canvas(16, 32)
    c.rect(3, 1, 2, 30, 'g')
    c.vline(4, 1, 30, 'G')
    c.rect(2, 0, 4, 2, 'y')
    c.rect(1, 29, 6, 3, 'G')
    if up:
        for x in range(9):
            off = int(round(math.sin(x * 0.8 + wave * math.pi) * 1.0))
            top = 2 + off
            for y in range(top, top + 7 - x // 3):
                c.set(5 + x, y, 'r' if y > top else 'm')
            c.set(5 + x, top + 6 - x // 3, 'R')
    else:
        c.rect(5, 22, 3, 6, 'G')
        c.vline(7, 22, 27, 'K')
    return c.outlined()


def trampoline(stretch):
    """stretch: -2 squashed .. +3 bulging up."""
    c = pix.Canvas(24, 14)
    base_y = 13
    c.rect(1, base_y - 1, 22, 2, 'G')
    c.hline(1, 22, base_y - 1, 'g')
    mat_y = base_y - 6 - stretch
    for x in (4, 18):
        for y in range(mat_y + 1, base_y - 1):
            c.set(x, y, 'g' if (y - mat_y) % 2 else 'G')
            c.set(x + 1, y, 'G' if (y - mat_y) % 2 else 'g')
    for x in range(1, 23):
        sag = 0
        if stretch < 0:
            sag = int(round(-stretch * math.sin(math.pi * (x - 1) / 21)))
        elif stretch > 0:
            sag = -int(round(min(1, stretch) * math.sin(math.pi * (x - 1) / 21)))
        c.set(x, mat_y + sag, 'r')
        c.set(x, mat_y + sag + 1, 'R')
    return c.outlined()


def windmill_blades(frame, n=4, size=41):
    c = pix.Canvas(size, size)
    m = size // 2
    for b in range(4):
        a = math.pi / 2 * b + (math.pi / 2) * frame / n
        ca, sa = math.cos(a), math.sin(a)
        for r in range(3, m):
            for wdt in range(-1, 5 if r > 6 else 1):
                x = m + ca * r - sa * wdt
                y = m + sa * r + ca * wdt
                ch = 'w' if wdt > 0 and r > 6 else 'u'
                if wdt in (1, 4) and r > 6:
                    ch = 'g'
                c.set(int(round(x)), int(round(y)), ch)
    c.disc(m + 0.5, m + 0.5, 2.5, 'G')
    c.set(m, m, 'g')
    return c.outlined()


def windmill_tower():
    c = pix.Canvas(24, 48)
    for y in range(4, 48):
        half = 5 + (y - 4) * 6 / 44
        for x in range(24):
            d = x + 0.5 - 12
            if abs(d) < half:
                c.set(x, y, 'T' if d < -half * 0.4 else 't' if d < half * 0.5 else 'u')
    c.rect(6, 2, 12, 4, 'R')
    c.hline(6, 17, 2, 'r')
    c.rect(10, 36, 5, 12, 'U')       # door
    c.set(13, 42, 'y')
    c.rect(10, 14, 4, 4, 'k')
    c.rect(11, 15, 2, 2, 'y')
    return c.outlined()


def lamp(on=True):
    c = pix.Canvas(12, 40)
    c.rect(5, 10, 2, 28, 'G')
    c.vline(5, 10, 37, 'g')
    c.rect(3, 37, 6, 3, 'K')
    c.rect(2, 1, 8, 2, 'K')
    c.rect(3, 3, 6, 6, 'y' if on else 'G')
    c.rect(4, 4, 2, 3, 'Y' if on else 'g')
    c.rect(3, 9, 6, 1, 'K')
    c.set(5, 0, 'K')
    c.set(6, 0, 'K')
    out = c.outlined()
    return out


def glow(r=14):
    """Soft light disc for lamps, meant for additive or translucent drawing."""
    d = 2 * r
    c = pix.Canvas(d, d)
    for y in range(d):
        for x in range(d):
            q = math.hypot(x + 0.5 - r, y + 0.5 - r) / r
            if q < 1 and ((x + y) % 2 == 0 or q < 0.55):
                c.set(x, y, 'Y' if q < 0.35 else 'y')
    return c


def exit_door():
    """Wooden door set in a stone arch, 2 x 2.5 units."""
    w, h = 32, 40
    c = pix.Canvas(w, h)
    cx = w / 2
    for y in range(h):
        for x in range(w):
            dx = x + 0.5 - cx
            # arch: semicircle over straight jambs
            outer = (y >= 14 and abs(dx) < 15) or (y < 14 and dx * dx + (y - 14) ** 2 < 15 ** 2)
            inner = (y >= 14 and abs(dx) < 10) or (y < 14 and dx * dx + (y - 14.5) ** 2 < 10 ** 2)
            if inner and y >= 5:
                plank = int((x - 6) // 5)
                ch = 'u' if (x - 6) % 5 else 'U'
                if (x - 6) % 5 == 1:
                    ch = 't'
                c.set(x, y, ch)
            elif outer:
                c.set(x, y, 'g' if noise(x // 4, y // 4, 21) < 0.5 else 'h')
    # stone joints
    for y in range(14, h, 6):
        c.hline(1, 5, y, 'G')
        c.hline(26, 30, y, 'G')
    c.rect(9, 22, 14, 1, 'U')       # iron bands
    c.rect(9, 30, 14, 1, 'U')
    c.rect(20, 24, 2, 3, 'y')       # handle
    c.set(20, 24, 'Y')
    return c.outlined()


def exit_sign():
    """Signpost with an arrow pointing on."""
    c = pix.Canvas(20, 24)
    c.rect(8, 8, 3, 16, 'u')
    c.vline(8, 8, 23, 't')
    for y in range(1, 10):
        span = 17 if y in (1, 9) else 18
        tip = 18 - abs(y - 5)
        c.hline(1, min(span, tip), y, 'T' if y < 3 else 't')
    c.hline(1, 14, 9, 'u')
    for y in range(3, 8):    # arrow
        c.hline(4, 11, 5, 'R')
    for d in range(3):
        c.vline(11 + d, 3 + d, 7 - d, 'R')
    return c.outlined()


def tombstone(shape):
    """A grave marker: a round-topped stone, a cross or a wide slab, mossy at the foot."""
    w, h = (24, 20) if shape == 'wide' else (14, 22)
    c = pix.Canvas(w, h)
    if shape == 'cross':
        c.rect(5, 0, 4, h, 'g')
        c.rect(1, 5, 12, 4, 'g')
        c.vline(8, 0, h - 1, 'G')
        c.hline(1, 12, 8, 'G')
    else:
        r = w // 2 - 1
        c.disc(w / 2, r + 1, r, 'g')
        c.rect(1, r + 1, w - 2, h - r - 1, 'g')
        c.vline(w - 2, r, h - 1, 'G')
        for y in (6, 9, 12):  # worn lettering
            c.hline(w // 2 - 3, w // 2 + 2, y, 'G')
    for x in range(w):
        if c.get(x, h - 1) != pix.CLEAR:
            c.set(x, h - 1, 'n')
            if noise(x, 3, 31) < 0.5:
                c.set(x, h - 2, 'l' if c.get(x, h - 2) != pix.CLEAR else pix.CLEAR)
    return c.outlined()


def signpost():
    """A board on a post, for signs that can be read."""
    c = pix.Canvas(20, 22)
    c.rect(9, 8, 3, 14, 'u')
    c.vline(9, 8, 21, 't')
    c.rect(1, 1, 18, 9, 't')
    c.hline(1, 18, 1, 'T')
    c.hline(1, 18, 9, 'u')
    for y in (4, 6):  # the writing
        c.hline(4, 15, y, 'U')
    return c.outlined()


def gear(teeth=8, r=10):
    """A cog wheel: the mine's spinning machinery and the wheel bot's wheel."""
    n = 2 * r + 5
    c = pix.Canvas(n, n)
    cx = cy = n / 2
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        c.disc(cx + math.cos(a) * (r + 0.5), cy + math.sin(a) * (r + 0.5), 2.2, 'G')
    c.disc(cx, cy, r, 'G')
    c.disc(cx, cy, r - 2, 'g')
    c.disc(cx, cy, r - 5, 'G')
    c.disc(cx, cy, 2, 'K')
    for i in range(3):  # spokes show the turning
        a = 2 * math.pi * i / 3
        c.line(int(cx), int(cy), int(cx + math.cos(a) * (r - 3)), int(cy + math.sin(a) * (r - 3)), 'K')
    return c.outlined()


def cage():
    """Iron bars on a wooden base: holds a character until it is broken."""
    c = pix.Canvas(22, 26)
    c.rect(0, 22, 22, 4, 'u')
    c.hline(0, 21, 22, 't')
    c.rect(0, 0, 22, 3, 'G')
    c.hline(0, 21, 0, 'g')
    for x in range(1, 22, 4):
        c.rect(x, 3, 2, 19, 'G')
        c.vline(x, 3, 21, 'g')
    return c.outlined()


def iron_crate():
    """A crate bound in iron: only a ground pound breaks it."""
    c = crate().recolored({'u': 'G', 't': 'g', 'T': 'C', 'U': 'K'})
    for x, y in ((3, 3), (12, 3), (3, 12), (12, 12), (7, 7), (8, 8)):
        c.set(x, y, 'y')
    return c


def bush():
    c = pix.Canvas(24, 14)
    for cx, cy, r in ((6, 9, 5), (12, 7, 6.5), (18, 9, 5)):
        c.disc(cx, cy, r, 'n')
    c.rect(1, 12, 22, 2, 'n')
    for y in range(14):
        for x in range(24):
            if c.get(x, y) == 'n':
                if c.get(x - 1, y - 2) == pix.CLEAR or c.get(x, y - 2) == pix.CLEAR:
                    c.set(x, y, 'l')
                elif y > 10 and noise(x, y, 4) < 0.5:
                    c.set(x, y, 'N')
    for x, y in ((7, 6), (13, 4), (17, 8)):
        c.set(x, y, 'm')
    return c.outlined()


def big_tree(r, seed):
    t = tree(r, seed)
    return t.recolored({'N': 'N'}).outlined()


def build():
    s = pix.Sheet('props', pivot=(0.5, 0.0))
    f = s.frame
    f('prop_crate', crate())
    f('prop_crate_broken', crate(True))
    f('prop_pot', pot())
    f('prop_pot_broken', pot(True))
    f('prop_rock_small', rock(12, 9, 1))
    f('prop_rock_small_broken', pix.Canvas(12, 9).put(rock(5, 4, 2), 0, 4).put(rock(4, 3, 3), 7, 5))

    for i in range(6):
        f('prop_gem_%d' % i, gem(i), pivot=CENTRE)
    s.anim('prop_gem_spin', ['prop_gem_%d' % i for i in range(6)], 10)
    for i in range(6):
        f('prop_gem_big_%d' % i, gem(i, w=17, h=15, colours=('m', 'p', 'P', 'p'), edge='P'), pivot=CENTRE)
    s.anim('prop_gem_big_spin', ['prop_gem_big_%d' % i for i in range(6)], 10)

    heart = P['heart'].padded().outlined(pad=True)
    f('prop_heart_0', heart, pivot=CENTRE)
    f('prop_heart_1', P['heart_big'].outlined(pad=True), pivot=CENTRE)
    s.anim('prop_heart_pulse', ['prop_heart_0', 'prop_heart_1'], 4)
    fuel = P['fuel']
    f('prop_fuel_0', fuel.outlined(pad=True), pivot=CENTRE)
    f('prop_fuel_1', fuel.recolored({'o': 'y', 'y': 'Y'}).outlined(pad=True), pivot=CENTRE)
    s.anim('prop_fuel_shine', ['prop_fuel_0', 'prop_fuel_1'], 4)

    for name in ('chair', 'flamethrower', 'key', 'shovel', 'item', 'horseshoe', 'bone'):
        f('item_%s' % name, P['item_' + name].outlined(pad=True), pivot=CENTRE)

    f('prop_cabinet_closed', cabinet(0))
    for i in range(5):
        f('prop_cabinet_opening_%d' % i, cabinet((i + 1) / 6))
    f('prop_cabinet_open', cabinet(1))
    s.anim('prop_cabinet_open', ['prop_cabinet_opening_%d' % i for i in range(5)] + ['prop_cabinet_open'], 12,
           loop=False)
    s.anim('prop_cabinet_close', ['prop_cabinet_open'] + ['prop_cabinet_opening_%d' % i for i in reversed(range(5))]
           + ['prop_cabinet_closed'], 12, loop=False)

    f('prop_flag_down', flag(False))
    f('prop_flag_up_0', flag(True, 0))
    f('prop_flag_up_1', flag(True, 1))
    s.anim('prop_flag_wave', ['prop_flag_up_0', 'prop_flag_up_1'], 4)

    f('prop_exit_door', exit_door())
    f('prop_exit_sign', exit_sign())

    f('prop_trampoline_up', trampoline(0))
    f('prop_trampoline_down', trampoline(-2))
    for i, st in enumerate([-3, 2, 1]):
        f('prop_trampoline_bounce_%d' % i, trampoline(st))
    s.anim('prop_trampoline_bounce', ['prop_trampoline_bounce_%d' % i for i in range(3)] + ['prop_trampoline_up'],
           16, loop=False)

    for part in ('plank_l', 'plank_m', 'plank_r'):
        # one-way platform pieces, 1 unit wide; pivot on the walkable top edge
        f('prop_%s' % part, P[part], pivot=(0.0, 1.0))

    for i in range(4):
        f('prop_windmill_blades_%d' % i, windmill_blades(i), pivot=CENTRE)
    s.anim('prop_windmill_spin', ['prop_windmill_blades_%d' % i for i in range(4)], 8)
    f('prop_windmill_tower', windmill_tower())

    for i in range(3):
        f('prop_grass_%d' % i, P['grass_%d' % i])
        f('prop_flower_%d' % i, P['flower_%d' % i].outlined('N', pad=True))
    f('prop_tree_0', big_tree(16, 0.3))
    f('prop_tree_1', big_tree(12, 1.9))
    f('prop_bush', bush())
    f('prop_rock_0', rock(22, 14, 5))
    f('prop_rock_1', rock(14, 10, 6))
    f('prop_lamp', lamp(True))
    f('prop_lamp_off', lamp(False))
    f('prop_glow', glow(), pivot=CENTRE)
    for shape in ('round', 'cross', 'wide'):
        f('prop_tombstone_%s' % shape, tombstone(shape))
    f('prop_signpost', signpost())
    f('prop_gear', gear(), pivot=CENTRE)
    f('prop_wheel', gear(6, 6), pivot=CENTRE)
    f('prop_cage', cage())
    f('prop_iron_crate', iron_crate())
    return s
