#!/usr/bin/env python3
"""Draws the game's icons, the gem on a sky tile: the web app's home-screen icons into
web/icons/ and the desktop's icons (the hicolor theme's sizes) into packaging/icons/.

    python3 tools/art/build_icons.py

The icons are pixel art like the rest of the game, scaled by whole pixels, and the
output is deterministic: same sources, same bytes.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, HERE)

import pix  # noqa: E402
from sheets import ui  # noqa: E402

TILE = 32  # art pixels across; every size is a whole multiple
# Where each set goes and its sizes in pixels.
SETS = {
    os.path.join('web', 'icons'): (192, 512),
    os.path.join('packaging', 'icons'): (32, 64, 128, 256, 512),
}


def icon():
    """A rounded sky tile with the gem in the middle, kept inside the maskable safe zone."""
    c = pix.Canvas(TILE, TILE, 'b')
    for y in range(TILE // 2, TILE):
        for x in range(TILE):
            c.set(x, y, 'c' if y < TILE - 6 else 'n')
    gem = ui.gem(0).scaled(2)
    c.put(gem, (TILE - gem.w) // 2, (TILE - gem.h) // 2 - 1, outline=True)
    return c


def build(root=ROOT):
    """Writes every set under root; returns the paths written."""
    art = icon()
    paths = []
    for folder, sizes in SETS.items():
        outdir = os.path.join(root, folder)
        os.makedirs(outdir, exist_ok=True)
        for size in sizes:
            path = os.path.join(outdir, 'icon-%d.png' % size)
            pix.save_canvas(path, art.scaled(size // TILE))
            paths.append(path)
    return paths


if __name__ == '__main__':
    for p in build():
        print(os.path.relpath(p, ROOT))
