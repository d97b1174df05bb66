#!/usr/bin/env python3
"""Checks for the pixel font.  The TrueType checks need fontTools (python3-fonttools).

    /usr/bin/python3 -m unittest discover -s tools/font -p 'test_*.py'
"""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import build_font  # noqa: E402

SRC = os.path.join(HERE, 'glyphs.txt')
TTF = os.path.join(build_font.ROOT, 'content', 'fonts', 'game.ttf')

try:
    import fontTools  # noqa: F401
    HAVE_FT = True
except ImportError:
    HAVE_FT = False


class GlyphSourceTest(unittest.TestCase):
    def test_every_printable_ascii_glyph_fits_the_cell(self):
        g = build_font.parse(SRC)
        for code in range(32, 127):
            rows = g[code]
            self.assertTrue(7 <= len(rows) <= 9, chr(code))       # caps height plus at most 2 descender rows
            self.assertTrue(1 <= len(rows[0]) <= 5, chr(code))


@unittest.skipUnless(HAVE_FT, 'fontTools not installed')
class CompiledFontTest(unittest.TestCase):
    def test_outlines_rasterise_back_to_the_grid(self):
        from fontTools.ttLib import TTFont
        font = TTFont(TTF)
        cmap, glyf, hmtx = font.getBestCmap(), font['glyf'], font['hmtx']
        src = build_font.parse(SRC)
        for code in range(32, 127):
            name = cmap[code]
            rows = src[code]
            self.assertEqual(hmtx[name][0], (len(rows[0]) + 1) * build_font.PX, chr(code))
            ink = set()
            g = glyf[name]
            if g.numberOfContours > 0:
                coords, ends, _ = g.getCoordinates(glyf)
                start = 0
                for end in ends:
                    xs = [p[0] for p in coords[start:end + 1]]
                    ys = [p[1] for p in coords[start:end + 1]]
                    start = end + 1
                    for y in range(min(ys) // 100, max(ys) // 100):
                        for x in range(min(xs) // 100, max(xs) // 100):
                            ink.add((x, build_font.BASE_ROW - 1 - y))
            want = {(x, y) for y, r in enumerate(rows) for x, ch in enumerate(r) if ch == '#'}
            self.assertEqual(ink, want, chr(code))

    def test_committed_font_is_current(self):
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, 'game.ttf')
            build_font.build(SRC, out)
            with open(out, 'rb') as a, open(TTF, 'rb') as b:
                self.assertTrue(a.read() == b.read(), 'game.ttf is stale: run tools/font/build_font.py')


if __name__ == '__main__':
    unittest.main()
