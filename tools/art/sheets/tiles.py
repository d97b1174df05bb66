"""16x16 ground tiles.  Grass, dirt, stone and wood; 45 and 26 degree slopes.

Tiles are generated from a surface profile so flat pieces and slopes share the
same grass band and dirt texture and line up across tile edges.
Pivot is the bottom-left corner: a tile at cell (i, j) covers [i, i+1] x [j, j+1].
"""
import os

import pix

T = 16


def noise(x, y, seed=0):
    """Deterministic per-pixel hash in [0, 1)."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xffffffff
    n = ((n ^ (n >> 13)) * 1274126177) & 0xffffffff
    return ((n ^ (n >> 16)) & 0xffff) / 65536.0


def dirt_px(x, y, seed=1):
    """Dirt texture that tiles: speckles plus a few fixed pebbles."""
    x %= T
    y %= T
    pebbles = {(3, 5): 't', (4, 5): 'T', (3, 6): 't', (11, 10): 't', (12, 10): 't', (11, 11): 'U',
               (7, 13): 't', (13, 3): 't', (14, 3): 'U', (1, 12): 'U', (9, 7): 'U', (10, 7): 'U'}
    if (x, y) in pebbles:
        return pebbles[(x, y)]
    r = noise(x, y, seed)
    if r < 0.06:
        return 'U'
    if r > 0.97:
        return 't'
    return 'u'


def stone_px(x, y):
    x %= T
    y %= T
    # two courses of bricks per tile, offset by half a brick
    row = y // 8
    yy = y % 8
    off = 0 if row == 0 else 8
    xx = (x + off) % 16
    if yy == 7 or xx == 15:
        return 'K'
    if yy == 0 or xx == 0:
        return 'g'
    if yy == 6 or xx == 14:
        return 'G'
    return 'G' if noise(x, y, 7) < 0.12 else 'g' if noise(x, y, 8) < 0.06 else 'h'


def wood_px(x, y):
    x %= T
    y %= T
    yy = y % 4
    if yy == 3:
        return 'U'
    seam = (x == (5 if (y // 4) % 2 else 12))
    if seam:
        return 'U'
    if yy == 0:
        return 'T' if noise(x, y, 3) < 0.5 else 't'
    if (x, yy) in ((2, 1), (9, 2)) and (y // 4) % 2 == 0:
        return 'u'
    return 't' if noise(x, y, 4) > 0.15 else 'u'


MATERIAL = {'dirt': dirt_px, 'stone': stone_px, 'wood': wood_px}
# top surface treatment per material: list of rows below the outline
GRASS_ROWS = ['L', 'l', 'l', 'n', 'n']


def grass_px(x, depth, seed):
    """Colour `depth` rows below the surface outline; None means use the fill."""
    if depth < len(GRASS_ROWS):
        ch = GRASS_ROWS[depth]
        if depth == 1 and noise(x, 0, seed) < 0.25:
            return 'L'
        return ch
    # ragged lower edge of the grass hanging into the dirt
    drip = [2, 0, 1, 3, 1, 0, 0, 2, 1, 0, 3, 1, 0, 1, 2, 0][x % 16]
    if depth < len(GRASS_ROWS) + drip:
        return 'N'
    return None


def cap_px(material, x, depth):
    """Top edge for stone/wood: a lit lip."""
    if material == 'stone':
        if depth == 0:
            return 'g'
        if depth == 1:
            return 'h'
        return None
    if material == 'wood':
        return 'T' if depth == 0 else None
    return None


def make(top, material='dirt', grass=True, left=False, right=False, bottom=False, seed=0):
    """top(x) -> y of the surface outline, or None for a tile full to the top edge."""
    fill = MATERIAL[material]
    c = pix.Canvas(T, T)
    for x in range(T):
        ty = top(x) if top else None
        for y in range(T):
            if ty is not None and y < ty:
                continue
            if ty is not None and y == ty:
                c.set(x, y, 'k')
                continue
            ch = None
            if ty is not None:
                d = y - ty - 1
                ch = grass_px(x, d, seed) if grass else cap_px(material, x, d)
            c.set(x, y, ch or fill(x, y))
    if left or right:
        for y in range(T):
            for side, on in ((0, left), (T - 1, right)):
                if not on:
                    continue
                inner = 1 if side == 0 else T - 2
                if c.get(side, y) == pix.CLEAR:
                    continue
                c.set(side, y, 'k')
                if c.get(inner, y) not in ('k', pix.CLEAR):
                    c.set(inner, y, 'N' if (grass and top and y < 7) else 'U' if material == 'dirt' else 'K')
        if top:
            # round the top corners
            for side, on in ((0, left), (T - 1, right)):
                if on:
                    c.set(side, top(side), pix.CLEAR)
                    c.set(side, top(side) + 1, 'k')
                    inner = 1 if side == 0 else T - 2
                    c.set(inner, top(inner), 'k')
    if bottom:
        for x in range(T):
            bump = 1 if noise(x, 99, seed) < 0.3 else 0
            c.set(x, T - 1, 'k')
            if bump and not ((left and x < 2) or (right and x > T - 3)):
                c.set(x, T - 2, 'k')
            elif c.get(x, T - 2) != 'k':
                c.set(x, T - 2, 'U' if material == 'dirt' else 'K')
        for side, on in ((0, left), (T - 1, right)):
            if on:
                c.set(side, T - 1, pix.CLEAR)
    return c


def build():
    s = pix.Sheet('tiles', pivot=(0.0, 0.0))
    flat = lambda x: 0  # noqa: E731
    f = s.frame
    f('tile_grass_l', make(flat, left=True, seed=1))
    f('tile_grass_m', make(flat, seed=2))
    f('tile_grass_m2', make(flat, seed=3))
    f('tile_grass_r', make(flat, right=True, seed=4))
    f('tile_grass_single', make(flat, left=True, right=True, seed=5))
    f('tile_dirt', make(None))
    f('tile_dirt_l', make(None, left=True))
    f('tile_dirt_r', make(None, right=True))
    f('tile_dirt_bottom', make(None, bottom=True, seed=6))
    f('tile_dirt_bottom_l', make(None, bottom=True, left=True, seed=7))
    f('tile_dirt_bottom_r', make(None, bottom=True, right=True, seed=8))
    f('tile_grass_bottom', make(flat, bottom=True, seed=9))  # thin ledge, grass on top, rough underside

    for mat in ('stone', 'wood'):
        f('tile_%s_top' % mat, make(flat, mat, grass=False))
        f('tile_%s_top_l' % mat, make(flat, mat, grass=False, left=True))
        f('tile_%s_top_r' % mat, make(flat, mat, grass=False, right=True))
        f('tile_%s' % mat, make(None, mat))
        f('tile_%s_l' % mat, make(None, mat, left=True))
        f('tile_%s_r' % mat, make(None, mat, right=True))
        f('tile_%s_bottom' % mat, make(None, mat, bottom=True, seed=10))

    # Slopes.  "up" rises to the right.  The surface outline passes through the
    # tile corners so neighbouring slope and flat tiles meet without steps.
    def up45(x):
        return T - 1 - x

    def up26a(x):   # lower half of a two-tile 26 degree rise: 0 -> 8 px
        return T - 1 - x // 2

    def up26b(x):   # upper half: 8 -> 16 px
        return T // 2 - 1 - x // 2

    for mat, grass in (('grass', True), ('stone', False)):
        m = 'dirt' if mat == 'grass' else mat
        for name, fn in (('45', up45), ('26a', up26a), ('26b', up26b)):
            up = make(fn, m, grass=grass, seed=11)
            f('tile_%s_slope%s_up' % (mat, name), up)
            f('tile_%s_slope%s_down' % (mat, name), up.flipped())
    # underside of a slope, for ceilings that slant
    ceil45 = make(up45, 'dirt', grass=False).vflipped()
    f('tile_dirt_ceil45_up', ceil45)
    f('tile_dirt_ceil45_down', ceil45.flipped())
    # one-way planks, walkable top edge at the tile's top
    props = pix.load_parts(os.path.join(pix.HERE, 'props.txt'))
    for part in ('plank_l', 'plank_m', 'plank_r'):
        plank = pix.Canvas(T, T)
        plank.put(props[part], 0, 0, outline=False)
        f('tile_' + part, plank)
    add_themes(s)
    return s


# Every level but the meadow draws the same tile shapes in its own colours:
# letter swaps of the meadow set, named tile_<theme>_<piece>.
THEMES = {
    # dry stubble over red clay, for the fields and the graveyard at dusk
    'fields': {'L': 'Y', 'l': 'y', 'n': 'o', 'N': 'U', 'u': 'S', 't': 'T', 'h': 'T', 'g': 'Y', 'G': 't'},
    # rubble over dark rock, purple-grey stone and old timber, for the mine
    'mine': {'L': 'g', 'l': 'G', 'n': 'K', 'N': 'k', 'u': 'K', 'U': 'k', 't': 'G', 'h': 'P', 'G': 'K', 'g': 'G',
             'K': 'k', 'T': 't'},
    # snow over grey rock and ice-blue stone, for the heights
    'heights': {'L': 'w', 'l': 'C', 'n': 'c', 'N': 'h', 'u': 'G', 'U': 'K', 't': 'g', 'h': 'c', 'g': 'C', 'G': 'h'},
}


def add_themes(s):
    base = list(s.frames)
    for theme, swap in THEMES.items():
        for name, canvas, _ in base:
            s.frame(name.replace('tile_', 'tile_%s_' % theme, 1), canvas.recolored(swap))
