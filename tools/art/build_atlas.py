#!/usr/bin/env python3
"""Builds every sprite sheet into content/sprites/<sheet>.png + .json.

    python3 tools/art/build_atlas.py              # all sheets + docs/art-sheet.png
    python3 tools/art/build_atlas.py hero tiles   # only these sheets
    python3 tools/art/build_atlas.py --preview /tmp/prev   # also enlarged previews

The map editor's tilesets (content/tilesets/) are remade from the sheets each time.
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
import tilesets  # noqa: E402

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


def group_frames(sheet):
    """Collapse name_0..name_N runs with one size and pivot into one row."""
    rows = []
    for name, c, pivot in sheet.frames:
        base, _, num = name.rpartition('_')
        if num.isdigit() and rows:
            last = rows[-1]
            if last['base'] == base and last['hi'] == int(num) - 1 and last['size'] == (c.w, c.h) \
                    and last['pivot'] == pivot:
                last['hi'] = int(num)
                continue
        if num.isdigit():
            rows.append({'base': base, 'lo': int(num), 'hi': int(num), 'size': (c.w, c.h), 'pivot': pivot})
        else:
            rows.append({'base': name, 'lo': None, 'hi': None, 'size': (c.w, c.h), 'pivot': pivot})
    out = []
    for r in rows:
        if r['lo'] is None:
            label = r['base']
        elif r['lo'] == r['hi']:
            label = '%s_%d' % (r['base'], r['lo'])
        else:
            label = '%s_%d..%d' % (r['base'], r['lo'], r['hi'])
        out.append((label, r['size'], r['pivot']))
    return out


def catalogue(sheets_and_atlases):
    lines = ['### Palette', '', '| letter | colour | name |', '| --- | --- | --- |']
    with open(os.path.join(HERE, 'palette.txt')) as f:
        for line in f:
            line = line.split('#', 1)[0].split()
            if line:
                lines.append('| `%s` | #%s | %s |' % (line[0], line[1], line[2] if len(line) > 2 else ''))
    lines.append('')
    for sheet, atlas in sheets_and_atlases:
        lines.append('### %s  (`content/sprites/%s.png`, %dx%d)' % (sheet.name, sheet.name, atlas.w, atlas.h))
        lines.append('')
        lines.append('| frames | w x h | pivot |')
        lines.append('| --- | --- | --- |')
        for label, (w, h), (px, py) in group_frames(sheet):
            extra = sheet.meta.get(label, {})
            note = ''.join(' %s=%s' % (k, v) for k, v in extra.items())
            lines.append('| `%s`%s | %dx%d | %g, %g |' % (label, note, w, h, px, py))
        if sheet.anims:
            lines.append('')
            lines.append('Animations: ' + ', '.join(
                '`%s` (%d, %g fps%s)' % (n, len(a['frames']), a['fps'], '' if a['loop'] else ', once')
                for n, a in sheet.anims.items()))
        lines.append('')
    return '\n'.join(lines)


def update_doc(text, path=os.path.join(ROOT, 'docs', 'art.md')):
    """Replace the generated catalogue between its markers in docs/art.md."""
    start, end = '<!-- sprite catalogue: generated by build_atlas.py -->', '<!-- end of sprite catalogue -->'
    if not os.path.exists(path):
        return
    doc = open(path).read()
    if start not in doc or end not in doc:
        return
    head, rest = doc.split(start, 1)
    _, tail = rest.split(end, 1)
    new = head + start + '\n\n' + text + '\n' + end + tail
    if new != doc:
        with open(path, 'w') as f:
            f.write(new)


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
    built = []
    for n in names:
        mod = importlib.import_module('sheets.' + n)
        sheet = mod.build()
        atlas = sheet.write(outdir, getattr(mod, 'MAX_W', 512))
        atlases.append(atlas)
        built.append((sheet, atlas))
        print('%-12s %4dx%-4d %3d frames %3d anims' % (n, atlas.w, atlas.h, len(sheet.frames), len(sheet.anims)))
        if prev:
            preview(sheet, atlas, prev)
    tilesets.write_all()
    if names == SHEETS:
        contact_sheet(atlases, os.path.join(ROOT, 'docs', 'art-sheet.png'))
        update_doc(catalogue(built))


if __name__ == '__main__':
    main(sys.argv[1:])
