"""Small effects.  Pivot is the centre of each frame."""
import math

import pix
from sheets.tiles import noise


def puff(size, r, body, rim, holes=0.0, seed=0, lumps=3):
    """Round cloud made of a few discs; `holes` breaks it up as it fades."""
    c = pix.Canvas(size, size)
    m = size / 2
    for i in range(lumps):
        a = 2 * math.pi * i / lumps + seed
        c.disc(m + math.cos(a) * r * 0.45, m + math.sin(a) * r * 0.35, r * 0.7, body)
    for y in range(size):
        for x in range(size):
            if c.get(x, y) == pix.CLEAR:
                continue
            if holes and noise(x, y, seed + 31) < holes:
                c.set(x, y, pix.CLEAR)
            elif c.get(x + 1, y + 1) == pix.CLEAR or c.get(x, y + 1) == pix.CLEAR:
                c.set(x, y, rim)
    return c


def star(size, arm, core, tip, diag=0):
    c = pix.Canvas(size, size)
    m = size // 2
    for d in range(-arm, arm + 1):
        ch = core if abs(d) < arm - 1 else tip
        c.set(m + d, m, ch)
        c.set(m, m + d, ch)
    for d in range(-diag, diag + 1):
        c.set(m + d, m + d, tip)
        c.set(m + d, m - d, tip)
    # chunky centre so the star reads at a glance
    fat = max(1, arm // 2)
    for d in range(-fat + 1, fat):
        c.set(m + d, m - 1, core)
        c.set(m + d, m + 1, core)
        c.set(m - 1, m + d, core)
        c.set(m + 1, m + d, core)
    c.set(m, m, 'w')
    return c


def flame(i):
    """A tongue of fire, wide at the back and licking forward (to the right)."""
    c = pix.Canvas(14, 12)
    for x in range(14):
        t = x / 13
        half = 5.0 * math.sin(math.pi * (0.15 + 0.85 * t)) * (1 - 0.35 * t)
        wob = math.sin(t * 9 + i * 1.7) * 1.2
        cy = 6 + wob * t
        for y in range(12):
            d = abs(y + 0.5 - cy)
            if d > half:
                continue
            k = d / max(0.01, half)
            ch = 'Y' if k < 0.3 and t > 0.15 else 'y' if k < 0.55 else 'o' if k < 0.85 else 'r'
            if noise(x, y, i + 40) < 0.12 and k > 0.5:
                continue
            c.set(x, y, ch)
    return c


def bits(seed, colours, n, spread, size=12):
    c = pix.Canvas(size, size)
    m = size / 2
    for i in range(n):
        a = 2 * math.pi * (i + noise(i, seed, 2) * 0.6) / n
        r = spread * (0.6 + noise(i, seed, 3) * 0.4)
        x, y = int(m + math.cos(a) * r), int(m + math.sin(a) * r)
        ch = colours[i % len(colours)]
        c.set(x, y, ch)
        if (i + seed) % 2 == 0:
            c.set(x + 1, y, ch)
        if (i + seed) % 3 == 0:
            c.set(x, y + 1, ch)
    return c


def boom(i):
    """Explosion: a lumpy fireball that swells, then breaks into smoke."""
    size = 32
    c = pix.Canvas(size, size)
    m = size / 2
    r = [5, 9, 12, 12, 13][i]
    if i < 3:
        for y in range(size):
            for x in range(size):
                dx, dy = x + 0.5 - m, y + 0.5 - m
                ang = math.atan2(dy, dx)
                edge = r * (1 + 0.14 * math.sin(5 * ang + i * 1.3) + 0.08 * math.sin(9 * ang + 2 * i))
                d = math.hypot(dx, dy) / edge
                if d < 1:
                    hot = d - (0.25 if dy < 0 else 0) * 0   # centred core
                    c.set(x, y, 'w' if (i == 0 and d < 0.5) else 'Y' if hot < 0.4 else 'y' if hot < 0.72 else 'o')
        return c.outlined('R')
    body, rim, holes = (('G', 'K', 0.15), ('g', 'G', 0.5))[i - 3]
    return puff(size, r, body, rim, holes=holes, seed=i, lumps=5)


def build():
    s = pix.Sheet('particles', pivot=(0.5, 0.5))
    f = s.frame

    for i, (r, holes) in enumerate([(3, 0), (4.5, 0), (5.5, 0.25), (6, 0.55)]):
        f('fx_dust_%d' % i, puff(14, r, 'w', 'g', holes, seed=i))
    s.anim('fx_dust', ['fx_dust_%d' % i for i in range(4)], 14, loop=False)

    f('fx_spark_0', star(11, 3, 'Y', 'y'))
    f('fx_spark_1', star(11, 5, 'Y', 'o', diag=2))
    f('fx_spark_2', star(11, 4, 'y', 'r').recolored({'w': 'y'}))
    s.anim('fx_spark', ['fx_spark_%d' % i for i in range(3)], 18, loop=False)

    for i in range(4):
        f('fx_flame_%d' % i, flame(i).outlined('R'))
    s.anim('fx_flame', ['fx_flame_%d' % i for i in range(4)], 16)

    for i, (r, holes) in enumerate([(3.5, 0), (5, 0.15), (6, 0.45)]):
        f('fx_smoke_%d' % i, puff(14, r, 'G', 'K', holes, seed=i + 5))
    s.anim('fx_smoke', ['fx_smoke_%d' % i for i in range(3)], 8, loop=False)

    f('fx_sparkle_0', star(7, 1, 'w', 'C'))
    f('fx_sparkle_1', star(7, 3, 'C', 'c', diag=1))
    f('fx_sparkle_2', star(7, 2, 'c', 'c').recolored({'w': 'C'}))
    s.anim('fx_sparkle', ['fx_sparkle_%d' % i for i in range(3)], 12, loop=False)

    for i in range(3):
        f('fx_goo_%d' % i, bits(i, 'plp', 7, 2 + i * 1.6).outlined('P') if i < 2 else bits(i, 'pP', 7, 5.5))
    s.anim('fx_goo', ['fx_goo_%d' % i for i in range(3)], 12, loop=False)

    for i in range(3):
        f('fx_chips_%d' % i, bits(i + 3, 'tTu', 6, 2 + i * 1.8).outlined('U'))
    s.anim('fx_chips', ['fx_chips_%d' % i for i in range(3)], 12, loop=False)

    for i in range(5):
        f('fx_boom_%d' % i, boom(i))
    s.anim('fx_boom', ['fx_boom_%d' % i for i in range(5)], 14, loop=False)

    # a single hot ember for the flamethrower's trail and the boss's thrusters
    e = pix.Canvas(3, 3)
    e.set(1, 0, 'o'); e.set(0, 1, 'o'); e.set(1, 1, 'Y'); e.set(2, 1, 'o'); e.set(1, 2, 'r')
    f('fx_ember', e)
    return s
