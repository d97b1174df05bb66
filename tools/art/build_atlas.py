#!/usr/bin/env python3
"""Builds every sprite sheet into content/sprites/<sheet>.png + .json.

    python3 tools/art/build_atlas.py              # all sheets + docs/art-sheet.png
    python3 tools/art/build_atlas.py hero tiles   # only these sheets
    python3 tools/art/build_atlas.py --preview /tmp/prev   # also enlarged previews

Each sheet is described by tools/art/sheets/<sheet>.py, whose build() returns a
pix.Sheet.  Output is deterministic: same sources, same bytes.
"""
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, HERE)

import pix  # noqa: E402

SHEETS = ['hero', 'tiles', 'backgrounds', 'props', 'particles', 'ui', 'enemies', 'boss', 'npcs']


def preview(sheet, atlas, outdir):
    """Enlarged atlas plus one strip per animation, on a neutral backdrop."""
    k = 4 if atlas.w * atlas.h < 300 * 300 else 2
    bg = pix.Canvas(atlas.w, atlas.h, 'h')
    bg.put(atlas, 0, 0, outline=False)
    pix.save_canvas(os.path.join(outdir, sheet.name + '.png'), bg.scaled(k))
    byname = {f[0]: f[1] for f in sheet.frames}
    rows = []
    for name, a in sheet.anims.items():
        fr = [byname[n] for n in a['frames']]
        rows.append(fr)
    if not rows:
        return
    cw = max(sum(c.w + 2 for c in r) for r in rows)
    ch = sum(max(c.h for c in r) + 2 for r in rows)
    strip = pix.Canvas(cw, ch, 'g')
    y = 0
    for r in rows:
        x = 0
        hh = max(c.h for c in r)
        for c in r:
            strip.put(c, x, y + hh - c.h, outline=False)
            x += c.w + 2
        y += hh + 2
    pix.save_canvas(os.path.join(outdir, sheet.name + '_anims.png'), strip.scaled(4 if cw < 400 else 2))


def contact_sheet(atlases, path):
    """All atlases side by side at 2x on a dark checker, for the docs."""
    gap = 4
    cols_w = 900
    placed, x, y, rowh = [], gap, gap, 0
    for a in atlases:
        if x + a.w + gap > cols_w and x > gap:
            x, y, rowh = gap, y + rowh + gap, 0
        placed.append((a, x, y))
        x += a.w + gap
        rowh = max(rowh, a.h)
    w = max(px + a.w for a, px, _ in placed) + gap
    h = y + rowh + gap
    c = pix.Canvas(w, h)
    for yy in range(h):
        for xx in range(w):
            c.px[yy][xx] = 'K' if ((xx // 8) + (yy // 8)) % 2 else 'G'
    for a, px, py in placed:
        c.put(a, px, py, outline=False)
    pix.save_canvas(path, c)


def main(argv):
    prev = None
    names = []
    it = iter(argv)
    for a in it:
        if a == '--preview':
            prev = next(it)
        else:
            names.append(a)
    names = names or SHEETS
    outdir = os.path.join(ROOT, 'content', 'sprites')
    os.makedirs(outdir, exist_ok=True)
    if prev:
        os.makedirs(prev, exist_ok=True)
    atlases = []
    for n in names:
        mod = importlib.import_module('sheets.' + n)
        sheet = mod.build()
        atlas = sheet.write(outdir, getattr(mod, 'MAX_W', 512))
        atlases.append(atlas)
        print('%-12s %4dx%-4d %3d frames %3d anims' % (n, atlas.w, atlas.h, len(sheet.frames), len(sheet.anims)))
        if prev:
            preview(sheet, atlas, prev)
    if names == SHEETS:
        contact_sheet(atlases, os.path.join(ROOT, 'docs', 'art-sheet.png'))


if __name__ == '__main__':
    main(sys.argv[1:])
