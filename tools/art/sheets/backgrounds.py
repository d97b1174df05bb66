"""Parallax strips, each 320 px wide and seamless when repeated horizontally.

Everything is built from sums of sines whose periods divide the width, and
clouds/trees wrap around the right edge, so copies placed side by side join.
Pivot is bottom-left: the strips stand on the horizon line.
"""
import math

import pix
from sheets.tiles import noise

W = 320
MAX_W = 330


def periodic(x, terms):
    """terms: (amplitude, whole cycles across W, phase)."""
    return sum(a * math.sin(2 * math.pi * (k * x / W) + ph) for a, k, ph in terms)


def dither(x, y, t):
    """Ordered 4x4 dither threshold test for a blend t in [0, 1]."""
    m = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
    return t * 16 > m[y % 4][x % 4] + 0.5


def band(c, y0, y1, top, bottom):
    """Dithered vertical blend from colour top at y0 to bottom at y1."""
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        for x in range(c.w):
            c.set(x, y, bottom if dither(x, y, t) else top)


def wrap_put(c, part, x, y):
    for dx in (-W, 0, W):
        c.put(part, x + dx, y, outline=False)


def cloud(w, h, seed):
    """A puffy cloud: overlapping discs, flat shaded underside."""
    c = pix.Canvas(w, h)
    n = max(3, w // 10)
    for i in range(n):
        cx = 4 + (w - 8) * (i + 0.5) / n
        r = h * 0.22 + h * 0.3 * math.sin(math.pi * (i + 0.5) / n) ** 2 + noise(i, seed, 5) * h * 0.18
        c.disc(cx, h - r - 1, r, 'w')
    base = h - 3
    for y in range(base, h):
        for x in range(w):
            if c.get(x, y) != pix.CLEAR:
                c.set(x, y, 'C')
    # soft shadow on the underside of each puff
    for y in range(h):
        for x in range(w):
            if c.get(x, y) == 'w' and c.get(x, y + 2) == pix.CLEAR and y > h // 2:
                c.set(x, y, 'C')
    return c


def sky():
    c = pix.Canvas(W, 180)
    band(c, 0, 24, 'b', 'b')
    band(c, 24, 64, 'b', 'c')
    band(c, 64, 120, 'c', 'c')
    band(c, 120, 156, 'c', 'C')
    band(c, 156, 172, 'C', 'C')
    band(c, 172, 180, 'C', 'Y')
    for i, (x, y, w, h) in enumerate([(14, 30, 56, 16), (120, 62, 40, 12), (196, 22, 70, 20),
                                      (260, 96, 44, 12), (70, 110, 30, 9), (300, 50, 28, 9)]):
        wrap_put(c, cloud(w, h, i), x, y)
    return c


def hills():
    """Far hills in haze colours with a nearer, slightly darker ridge."""
    h = 100
    c = pix.Canvas(W, h)
    far = [(9, 1, 0.3), (5, 3, 1.7), (2, 7, 0.4)]
    near = [(10, 2, 2.1), (4, 5, 0.9), (2, 11, 2.8)]
    for x in range(W):
        top = int(40 + periodic(x, far))
        for y in range(max(0, top), h):
            c.set(x, y, 'C' if y == top else 'h')
        top2 = int(66 + periodic(x, near))
        for y in range(max(0, top2), h):
            c.set(x, y, 'h' if y == top2 else 'H')
    # tiny tree silhouettes along the near ridge
    for i in range(22):
        x = int(W * (i + noise(i, 1, 2) * 0.6) / 22)
        top2 = int(66 + periodic(x, near))
        r = 2 + int(noise(i, 2, 2) * 3)
        t = pix.Canvas(2 * r + 1, 2 * r + 3)
        t.disc(r + 0.5, r + 0.5, r + 0.4, 'H')
        t.rect(r, 2 * r, 1, 3, 'H')
        wrap_put(c, t, x - r, top2 - 2 * r - 1)
    return c


def tree(r, seed):
    """Round-canopy tree for the near layer: lit top-left, dark underside."""
    w = 2 * r + 2
    hh = 2 * r + 12
    t = pix.Canvas(w, hh)
    t.rect(r - 1, 2 * r - 2, 3, hh - 2 * r + 2, 'U')
    t.vline(r - 1, 2 * r, hh - 1, 'u')
    for i in range(5):
        a = 2 * math.pi * i / 5 + seed
        cx = r + 1 + math.cos(a) * r * 0.45
        cy = r + 1 + math.sin(a) * r * 0.35
        t.disc(cx, cy, r * 0.62, 'n')
    t.disc(r + 1, r + 1, r * 0.7, 'n')
    for y in range(hh):
        for x in range(w):
            if t.get(x, y) != 'n':
                continue
            if t.get(x - 2, y - 2) == pix.CLEAR or (x + y) < r:
                t.set(x, y, 'l')
            elif t.get(x + 1, y + 2) != 'n' and t.get(x + 1, y + 2) != 'l':
                t.set(x, y, 'N')
    return t.outlined('N')


def near():
    """Near scenery: a band of bushes and round trees, solid at the bottom."""
    h = 120
    c = pix.Canvas(W, h)
    trees = []
    for i in range(14):
        x = int(W * (i + 0.2 + noise(i, 4, 1) * 0.6) / 14)
        r = 8 + int(noise(i, 5, 1) * 9)
        lift = int(noise(i, 6, 1) * 18)
        trees.append((lift, x, r, i))
    for lift, x, r, i in sorted(trees, reverse=True):   # taller ones behind
        t = tree(r, i * 0.7)
        wrap_put(c, t, x - r, h - 20 - t.h + 6 - lift // 2)
    ground = [(3, 2, 0.5), (2, 5, 1.9), (1, 13, 0.2)]
    for x in range(W):
        top = int(h - 26 + periodic(x, ground))
        for y in range(top, h):
            if y == top:
                ch = 'l'
            elif y < top + 3:
                ch = 'n'
            else:
                ch = 'N'
            c.set(x, y, ch)
        # bush bumps
        b = periodic(x, [(4, 16, 0.0), (2, 23, 1.0)])
        if b > 1.5:
            for y in range(top - int(b - 1.5) - 1, top):
                c.set(x, y, 'n')
            c.set(x, top - int(b - 1.5) - 2, 'l')
    return c


def cave():
    """Dark stone wall for caves, tileable both ways: wrapped Voronoi cells
    read as boulders, lit on their upper-left edges."""
    w, h = W, 180
    cols, rows = 10, 6
    pts = []
    for j in range(rows):
        for i in range(cols):
            pts.append(((i + 0.2 + 0.6 * noise(i, j, 13)) * w / cols,
                        (j + 0.2 + 0.6 * noise(i, j, 14)) * h / rows, i + j * cols))
    c = pix.Canvas(w, h)
    near = {}
    for y in range(h):
        for x in range(w):
            best = second = 1e9
            who = 0
            for px, py, k in pts:
                dx = min(abs(x - px), w - abs(x - px))
                dy = min(abs(y - py), h - abs(y - py))
                d = dx * dx + dy * dy
                if d < best:
                    best, second, who = d, best, k
                elif d < second:
                    second = d
            near[(x, y)] = (who, second ** 0.5 - best ** 0.5)
    for y in range(h):
        for x in range(w):
            who, edge = near[(x, y)]
            if edge < 1.2:
                ch = 'k'
            else:
                up = near[((x - 1) % w, (y - 1) % h)]
                tone = noise(who, 0, 15)
                ch = 'P' if tone > 0.93 else 'K'
                if up[1] < 1.2 and edge < 3:
                    ch = 'G' if ch == 'K' else 'p'
                elif noise(x, y, 16) < 0.012:
                    ch = 'k'
            c.set(x, y, ch)
    # a few crystals catching the light
    for i in range(14):
        x = int(noise(i, 1, 12) * (w - 2))
        y = int(noise(i, 2, 12) * (h - 3))
        c.set(x, y, 'p')
        c.set(x, y + 1, 'm' if i % 3 == 0 else 'p')
        c.set(x + 1, y + 1, 'p')
    return c


def build():
    s = pix.Sheet('backgrounds', pivot=(0.0, 0.0))
    s.frame('bg_sky', sky())
    s.frame('bg_hills', hills())
    s.frame('bg_trees', near())
    s.frame('bg_cave', cave())
    add_themes(s)
    return s


def graves():
    """A dark line of fence, crosses and bare trees, for the graveyard's near layer."""
    h = 90
    c = pix.Canvas(W, h)
    ground = [(2, 3, 0.7), (1, 7, 2.2)]
    for x in range(W):
        top = int(h - 14 + periodic(x, ground))
        for y in range(top, h):
            c.set(x, y, 'P' if y == top else 'K')
        if x % 8 in (0, 1):  # fence pickets
            for y in range(top - 12, top):
                c.set(x, y, 'K')
    for x in range(W):
        top = int(h - 14 + periodic(x, ground))
        c.set(x, top - 8, 'K')
        c.set(x, top - 4, 'K')
    for i in range(7):  # crosses and round stones behind the fence
        x = int(W * (i + 0.3 + noise(i, 3, 21) * 0.4) / 7)
        top = int(h - 14 + periodic(x, ground))
        if i % 2:
            c.rect(x, top - 18, 2, 18, 'K')
            c.rect(x - 4, top - 14, 10, 2, 'K')
        else:
            c.disc(x + 3, top - 9, 5, 'K')
            c.rect(x - 2, top - 9, 11, 9, 'K')
    for i in range(4):  # bare trees
        x = int(W * (i + 0.5 + noise(i, 9, 21) * 0.3) / 4)
        top = int(h - 14 + periodic(x, ground))
        c.rect(x, top - 50, 3, 50, 'K')
        for j, (dx, dy) in enumerate(((-9, -14), (8, -12), (-6, -4), (7, -2))):
            c.line(x + 1, top - 44 + j * 8, x + 1 + dx, top - 44 + j * 8 + dy, 'K')
    return c


# Each level's backdrop: the meadow strips in the level's own colours.
THEMES = {
    'fields': {'bg_sky': {'b': 'H', 'c': 'p', 'C': 'm', 'Y': 'o', 'w': 'Y'},
               'bg_hills': {'C': 'T', 'h': 'o', 'H': 'S'},
               'bg_trees': {'n': 'o', 'l': 'y', 'N': 'R', 'U': 'K', 'u': 'U'}},
    'mine': {'bg_cave': {'K': 'k', 'G': 'K', 'P': 'K', 'p': 'P', 'm': 'p'}},
    'heights': {'bg_sky': {'b': 'B', 'c': 'b', 'C': 'c', 'Y': 'C'},
                'bg_hills': {'C': 'w', 'h': 'g', 'H': 'G'},
                'bg_trees': {'n': 'N', 'l': 'C', 'N': 'K', 'U': 'k', 'u': 'K'}},
}


def add_themes(s):
    base = {name: canvas for name, canvas, _ in s.frames}
    for theme, strips in THEMES.items():
        for name, swap in strips.items():
            s.frame(name.replace('bg_', 'bg_%s_' % theme, 1), base[name].recolored(swap))
    s.frame('bg_fields_graves', graves())
