#!/usr/bin/env python3
"""Draws the game's icons, the gem on a sky tile: the web app's home-screen icons into
web/icons/ and the desktop's icons (the hicolor theme's sizes) into packaging/icons/.

    python3 tools/art/build_icons.py

The icons are pixel art like the rest of the game, scaled by whole pixels, and the
output is deterministic: same sources, same bytes. A size that is no whole multiple of the
32-pixel tile (the menus' small 16, 24 and 48 px icons) is drawn from a tile with the gem
at its own size, so small icons stay crisp instead of being blurred down.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, HERE)

import pix  # noqa: E402
from sheets import ui  # noqa: E402

# The tiles icons are drawn from, in art pixels across, with the gem's scale on each;
# a size takes the first tile it is a whole multiple of.
TILES = ((32, 2), (16, 1), (24, 1))
# Where each set goes and its sizes in pixels.
SETS = {
    os.path.join('web', 'icons'): (192, 512),
    os.path.join('packaging', 'icons'): (16, 24, 32, 48, 64, 128, 256, 512),
}


def icon(tile=32, gem_scale=2):
    """A sky tile over a strip of ground with the gem in the middle, kept inside the
    maskable safe zone."""
    c = pix.Canvas(tile, tile, 'b')
    ground = tile - round(tile * 6 / 32)
    for y in range(tile // 2, tile):
        for x in range(tile):
            c.set(x, y, 'c' if y < ground else 'n')
    gem = ui.gem(0).scaled(gem_scale)
    # A little above the middle, with at least a pixel of sky over its outline.
    top = max(2, (tile - gem.h) // 2 - gem_scale // 2)
    c.put(gem, (tile - gem.w) // 2, top, outline=True)
    return c


def icon_of_size(size):
    """The icon at size pixels, from the first tile that size is a whole multiple of."""
    for tile, gem_scale in TILES:
        if size % tile == 0:
            return icon(tile, gem_scale).scaled(size // tile)
    raise ValueError('no icon tile fits %d px' % size)


def build(root=ROOT):
    """Writes every set under root; returns the paths written."""
    paths = []
    for folder, sizes in SETS.items():
        outdir = os.path.join(root, folder)
        os.makedirs(outdir, exist_ok=True)
        for size in sizes:
            path = os.path.join(outdir, 'icon-%d.png' % size)
            pix.save_canvas(path, icon_of_size(size))
            paths.append(path)
    return paths


if __name__ == '__main__':
    for p in build():
        print(os.path.relpath(p, ROOT))
