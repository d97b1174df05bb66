"""The boss airship (8 x 4 units), its four guns, thruster flames and shots, the arm
that lowers a gun, the guns' beam and the little gunners that crew them.

The hull is symmetric so it can face either way.  Gun mounts sit at
GUN_MOUNTS (pixels from the hull's top-left); guns pivot on their mount.
"""
import math

import pix
from sheets.tiles import noise

W, H = 128, 64
GUN_MOUNTS = [(26, 52), (46, 52), (82, 52), (102, 52)]
THRUSTERS = [(12, 46), (116, 46)]
CENTRE = (0.5, 0.5)


def hull():
    c = pix.Canvas(W, H)
    cx = W / 2
    for x in range(W):
        dx = (x + 0.5 - cx) / 60.0
        if abs(dx) >= 1:
            continue
        half = math.sqrt(1 - dx * dx)
        top = int(round(34 - 18 * half))
        bot = int(round(34 + 15 * half ** 0.6))
        for y in range(top, bot + 1):
            t = (y - top) / max(1, bot - top)
            shade = t - 0.15 * (1 - half)
            ch = 'g' if shade < 0.22 else 'G' if shade < 0.62 else 'K'
            if y == top + 1 and half > 0.2:
                ch = 'w' if abs(dx) < 0.5 else 'g'
            c.set(x, y, ch)
        # red band with portholes
        for y in (30, 31, 32, 33):
            if top < y < bot:
                c.set(x, y, 'r' if y < 32 else 'R')
    for i, px in enumerate(range(22, 108, 12)):
        if abs(px - cx) < 10:
            continue
        c.disc(px + 0.5, 31.5, 2.4, 'k')
        c.disc(px + 0.5, 31.5, 1.5, 'y' if i % 2 else 'c')
    # rivets along the upper plates
    for x in range(14, 114, 6):
        dx = (x + 0.5 - cx) / 60.0
        top = int(round(34 - 18 * math.sqrt(1 - dx * dx)))
        c.set(x, top + 6, 'h')
        c.set(x, 38, 'g')
    # panel seams
    for x in (40, 88):
        for y in range(20, 60):
            if c.get(x, y) in ('g', 'G', 'K'):
                c.set(x, y, 'K' if c.get(x, y) != 'K' else 'k')
    # cockpit dome with a glaring visor
    c.disc(cx, 17, 13, 'B')
    for y in range(2, 18):
        for x in range(W):
            if c.get(x, y) == 'B':
                d = math.hypot(x + 0.5 - cx, y + 0.5 - 17) / 13
                if (x - cx) + (y - 17) * 0.8 < -9 and d > 0.55:
                    c.set(x, y, 'C')
                elif d < 0.8 and (x + y) % 7 == 0 and x < cx:
                    c.set(x, y, 'c')
    c.rect(int(cx) - 9, 12, 18, 5, 'k')
    for ex in (-6, 3):
        c.rect(int(cx) + ex, 13, 4, 2, 'y')
        c.set(int(cx) + ex + (3 if ex < 0 else 0), 13, 'r')
    c.rect(int(cx) - 16, 17, 32, 3, 'G')      # dome collar
    c.hline(int(cx) - 16, int(cx) + 15, 17, 'g')
    # bomb hatch with warning stripes
    for x in range(int(cx) - 10, int(cx) + 10):
        for y in (50, 51, 52):
            c.set(x, y, 'y' if ((x + y) // 2) % 2 else 'k')
    c.rect(int(cx) - 8, 53, 16, 2, 'k')
    # end fins
    for side in (-1, 1):
        for i in range(10):
            x0 = int(cx + side * (54 + i * 0.5))
            for y in range(22 - i, 28):
                c.set(x0 if side > 0 else x0 - 1, y, 'R' if i > 2 else 'r')
    # thruster nozzles
    for tx, ty in THRUSTERS:
        c.rect(tx - 4, ty, 8, 5, 'K')
        c.rect(tx - 3, ty + 4, 6, 2, 'G')
        c.hline(tx - 3, tx + 2, ty, 'g')
    # gun mounts
    for mx, my in GUN_MOUNTS:
        c.rect(mx - 5, my - 2, 10, 4, 'G')
        c.hline(mx - 5, mx + 4, my - 2, 'g')
    return c.outlined()


def gun(broken=False):
    """Turret hanging from its mount, barrel pointing down."""
    c = pix.Canvas(16, 24)
    c.disc(8, 6, 6.5, 'G')
    c.disc(7, 5, 4.5, 'g')
    c.disc(8, 6, 2.5, 'K')
    if not broken:
        c.rect(5, 11, 6, 11, 'K')
        c.rect(6, 11, 2, 11, 'G')
        c.rect(4, 20, 8, 3, 'G')
        c.hline(4, 11, 20, 'g')
        c.set(8, 6, 'r')
        c.set(7, 6, 'y')
    else:
        # bent, cracked, scorched
        for i in range(8):
            x = 5 + int(i * 0.7)
            c.rect(x, 11 + i, 5, 1, 'K')
            c.set(x + 1, 11 + i, 'G')
        c.line(4, 2, 9, 9, 'k')
        c.line(9, 9, 12, 8, 'k')
        for x, y in ((3, 8), (11, 3), (12, 10), (6, 1)):
            c.set(x, y, 'K')
        c.set(8, 6, 'k')
    return c.outlined()


def thruster_flame(i):
    c = pix.Canvas(10, 18)
    length = (14, 11, 16)[i]
    for y in range(length):
        t = y / length
        half = 4 * (1 - t) ** 0.7 + (0.6 if (y + i) % 3 == 0 else 0)
        for x in range(10):
            d = abs(x + 0.5 - 5)
            if d < half:
                k = d / max(half, 0.1)
                c.set(x, y, 'Y' if k < 0.35 and t < 0.5 else 'y' if k < 0.6 else 'o' if t < 0.7 else 'r')
    for y in range(length):
        for x in range(10):
            if c.get(x, y) != pix.CLEAR and noise(x, y, 70 + i) < 0.08 * (y / length) * 3:
                c.set(x, y, pix.CLEAR)
    return c


def bullet(i):
    c = pix.Canvas(10, 10)
    r = 4.2 if i == 0 else 3.6
    c.disc(5, 5, r, 'o')
    c.disc(5, 5, r - 1.2, 'y')
    c.disc(4.5, 4.5, 1.4, 'Y' if i == 0 else 'w')
    return c.outlined('R')


def ball():
    c = pix.Canvas(14, 14)
    c.disc(7, 7, 6, 'K')
    c.disc(5.5, 5.5, 2.5, 'G')
    c.set(4, 4, 'g')
    return c.outlined()


def arm():
    """A telescopic arm standing on its bottom edge: a lowered gun hangs under it."""
    c = pix.Canvas(6, 16)
    for y in range(16):
        c.hline(1, 4, y, 'G')
        c.set(1, y, 'g')
        if y % 4 == 3:
            c.hline(1, 4, y, 'K')
    return c.outlined()


def beam(i):
    """The guns' shot: a column of fire 4 units long, hanging from its top."""
    c = pix.Canvas(12, 64)
    for y in range(64):
        wobble = 0.8 * math.sin((y + i * 5) * 0.6)
        half = 4.2 + wobble - 1.5 * (y / 64)
        for x in range(12):
            d = abs(x + 0.5 - 6)
            if d < half:
                k = d / half
                c.set(x, y, 'Y' if k < 0.3 else 'y' if k < 0.6 else 'o' if k < 0.85 else 'r')
    for y in range(0, 64, 7):
        c.set(6 + (y // 7 + i) % 3 - 1, y, 'w')
    return c


def gunner(frame):
    """The little gunner that crews a gun: a round goggled critter, 12 x 12."""
    c = pix.Canvas(12, 12)
    bob = 1 if frame == 1 else 0
    c.disc(6, 7 - bob * 0.5, 4.6, 'l')
    c.disc(5, 6 - bob * 0.5, 2.4, 'L')
    c.rect(2, 5 - bob, 8, 2, 'K')
    c.set(4, 5 - bob, 'c')
    c.set(7, 5 - bob, 'c')
    if frame >= 2:  # falling: arms up
        c.line(1, 5, 0, 1 + frame - 2, 'n')
        c.line(10, 5, 11, 1 + 3 - frame, 'n')
        c.rect(5, 9, 2, 1, 'k')
    else:
        c.set(1, 8, 'n')
        c.set(10, 8, 'n')
    return c.outlined()


def build():
    s = pix.Sheet('boss', pivot=CENTRE)
    f = s.frame
    body = hull()
    f('boss_body', body, mounts=[list(m) for m in GUN_MOUNTS], flames=[[tx, ty + 6] for tx, ty in THRUSTERS])
    f('boss_body_hurt', body.recolored({'k': 'k', '*': 'w'}))
    f('boss_gun', gun(), pivot=(0.5, 1.0 - 6 / 24))
    f('boss_gun_broken', gun(True), pivot=(0.5, 1.0 - 6 / 24))
    f('boss_gun_hurt', gun().recolored({'k': 'k', '*': 'w'}), pivot=(0.5, 1.0 - 6 / 24))
    for i in range(3):
        f('boss_flame_%d' % i, thruster_flame(i), pivot=(0.5, 1.0))
    s.anim('boss_flame', ['boss_flame_%d' % i for i in range(3)], 16)
    for i in range(2):
        f('boss_bullet_%d' % i, bullet(i))
    s.anim('boss_bullet', ['boss_bullet_0', 'boss_bullet_1'], 12)
    f('boss_ball', ball())
    f('boss_arm', arm(), pivot=(0.5, 0.0))
    for i in range(2):
        f('boss_beam_%d' % i, beam(i), pivot=(0.5, 1.0))
    s.anim('boss_beam', ['boss_beam_0', 'boss_beam_1'], 14)
    for i in range(4):
        f('boss_gunner_%d' % i, gunner(i), pivot=(0.5, 0.0))
    s.anim('boss_gunner', ['boss_gunner_0', 'boss_gunner_1'], 4)
    s.anim('boss_gunner_fall', ['boss_gunner_2', 'boss_gunner_3'], 10)
    return s
