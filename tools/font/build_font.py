#!/usr/bin/env python3
"""Compiles tools/font/glyphs.txt into content/fonts/game.ttf.

    python3 tools/font/build_font.py      (needs fontTools: Debian python3-fonttools)

Every ink pixel becomes a square 100 font units wide, and the em is 1000
units, so the font is pixel-exact at 10 px, 20 px, 30 px ...  Caps are 7 px,
descenders 2 px.  The output is byte-identical between runs.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
PX = 100
EM = 1000
BASE_ROW = 7           # rows 0..6 stand on the baseline
ASCENT = 8 * PX        # one spare pixel above caps for accents/ticks
DESCENT = 2 * PX
LINE_GAP = 1 * PX
FIXED_TIME = 0x7c25b080  # 2020-01-01 in the font epoch (1904), keeps builds identical


def parse(path):
    glyphs = {}
    code, rows = None, []

    def flush():
        if code is not None:
            if code in glyphs:
                raise ValueError('glyph %d defined twice' % code)
            width = max((len(r) for r in rows), default=0)
            glyphs[code] = [r.ljust(width, '.') for r in rows]

    with open(path, encoding='utf-8') as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if line.startswith('char ') and len(line) == 6:
                flush()
                code, rows = ord(line[5]), []
            elif line.startswith('code '):
                flush()
                code, rows = int(line[5:], 0), []
            elif line and set(line) <= {'#', '.'}:
                if code is None:
                    raise ValueError('%s:%d: row outside a glyph' % (path, lineno))
                rows.append(line)
            elif line.strip() and not line.startswith('#'):
                raise ValueError('%s:%d: cannot read %r' % (path, lineno, line))
    flush()
    return glyphs


def glyph_outline(rows):
    """One rectangle per horizontal run of ink; clockwise, as TrueType wants."""
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    pen = TTGlyphPen(None)
    for r, row in enumerate(rows):
        top = (BASE_ROW - r) * PX
        bottom = top - PX
        x = 0
        while x < len(row):
            if row[x] != '#':
                x += 1
                continue
            start = x
            while x < len(row) and row[x] == '#':
                x += 1
            x0, x1 = start * PX, x * PX
            pen.moveTo((x0, bottom))
            pen.lineTo((x0, top))
            pen.lineTo((x1, top))
            pen.lineTo((x1, bottom))
            pen.closePath()
    return pen.glyph()


def glyph_name(code):
    return 'space' if code == 32 else 'uni%04X' % code


def build(src, out):
    try:
        from fontTools.fontBuilder import FontBuilder
    except ImportError:
        sys.exit('fontTools is missing: apt-get install python3-fonttools (then run with /usr/bin/python3)')
    glyphs = parse(src)
    missing = [c for c in range(32, 127) if c not in glyphs]
    if missing:
        raise ValueError('missing glyphs: ' + ''.join(map(chr, missing)))
    order = ['.notdef'] + [glyph_name(c) for c in sorted(glyphs)]
    fb = FontBuilder(EM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({c: glyph_name(c) for c in glyphs})
    outlines = {'.notdef': glyph_outline(['####', '#..#', '#..#', '#..#', '#..#', '#..#', '####'])}
    metrics = {'.notdef': (5 * PX, 0)}
    for c, rows in glyphs.items():
        n = glyph_name(c)
        outlines[n] = glyph_outline(rows)
        width = len(rows[0]) if rows else 3
        metrics[n] = ((width + 1) * PX, 0)
    fb.setupGlyf(outlines)
    # left side bearing must equal each glyph's xMin
    glyf = fb.font['glyf']
    metrics = {n: (adv, getattr(glyf[n], 'xMin', 0)) for n, (adv, _) in metrics.items()}
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=LINE_GAP)
    fb.setupNameTable({'familyName': 'Game Pixel', 'styleName': 'Regular',
                       'uniqueFontIdentifier': 'GamePixel-Regular-1', 'fullName': 'Game Pixel Regular',
                       'psName': 'GamePixel-Regular', 'version': 'Version 1.000'})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=LINE_GAP,
                usWinAscent=ASCENT, usWinDescent=DESCENT, sxHeight=5 * PX, sCapHeight=7 * PX,
                fsType=0, achVendID='NONE')
    fb.setupPost(isFixedPitch=0, underlinePosition=-PX, underlineThickness=PX)
    fb.setupHead(unitsPerEm=EM, created=FIXED_TIME, modified=FIXED_TIME)
    fb.font.recalcTimestamp = False
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp = out + '.tmp'
    fb.save(tmp)
    os.replace(tmp, out)
    return glyphs


if __name__ == '__main__':
    g = build(os.path.join(HERE, 'glyphs.txt'), os.path.join(ROOT, 'content', 'fonts', 'game.ttf'))
    print('game.ttf: %d glyphs' % len(g))
