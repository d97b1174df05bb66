#!/usr/bin/env python3
"""Checks for the sprite pipeline and the committed sheets.

    python3 -m unittest discover -s tools/art -p 'test_*.py'
"""
import glob
import json
import os
import struct
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import build_atlas  # noqa: E402
import pix  # noqa: E402

SPRITES = os.path.join(build_atlas.ROOT, 'content', 'sprites')


def read_png(path):
    """Minimal RGBA decoder for what write_png produces (8-bit RGBA, filter 0)."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat = 8, b''
    w = h = None
    while pos < len(data):
        ln, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + ln]
        crc, = struct.unpack('>I', data[pos + 8 + ln:pos + 12 + ln])
        assert crc == zlib.crc32(tag + body) & 0xffffffff, 'bad CRC in ' + tag.decode()
        if tag == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
            assert (depth, ctype) == (8, 6)
        elif tag == b'IDAT':
            idat += body
        pos += 12 + ln
    raw = zlib.decompress(idat)
    stride = w * 4 + 1
    rows = [raw[y * stride + 1:(y + 1) * stride] for y in range(h)]
    assert all(raw[y * stride] == 0 for y in range(h))
    return w, h, rows


class CanvasTest(unittest.TestCase):
    def test_png_round_trip(self):
        c = pix.Canvas.from_rows(['k.r', '.wy'])
        with tempfile.TemporaryDirectory() as d:
            p = os.path.join(d, 'a.png')
            pix.save_canvas(p, c)
            w, h, rows = read_png(p)
        self.assertEqual((w, h), (3, 2))
        self.assertEqual(rows[0][8:12], bytes(pix.PALETTE['r']) + b'\xff')
        self.assertEqual(rows[0][4:8], b'\0\0\0\0')

    def test_put_rings_part_in_ink_without_covering_it(self):
        c = pix.Canvas(5, 5)
        c.put(pix.Canvas.from_rows(['r']), 2, 2)
        self.assertEqual([''.join(r) for r in c.px], ['.....', '..k..', '.krk.', '..k..', '.....'])
        # padded outline keeps the ring of a part that fills its canvas
        self.assertEqual(pix.Canvas.from_rows(['rr']).outlined(pad=True).w, 4)

    def test_unknown_letter_is_rejected(self):
        with self.assertRaises(ValueError):
            pix.Canvas.from_rows(['kZ'])

    def test_packing_keeps_frames_apart(self):
        s = pix.Sheet('t')
        for i, (w, h) in enumerate([(30, 10), (5, 40), (200, 3), (17, 17), (1, 1), (300, 20)] * 3):
            s.frame('f%d' % i, pix.Canvas(w, h, 'r'))
        aw, ah, place = s.pack(max_w=256)
        rects = [(place[i][0], place[i][1], c.w, c.h) for i, (_, c, _) in enumerate(s.frames)]
        assert_separated(self, rects, aw, ah)


def assert_separated(test, rects, aw, ah):
    for x, y, w, h in rects:
        test.assertTrue(x >= 1 and y >= 1 and x + w <= aw - 1 and y + h <= ah - 1, (x, y, w, h))
    for i, (x, y, w, h) in enumerate(rects):
        for (x2, y2, w2, h2) in rects[i + 1:]:
            apart = x + w + 1 <= x2 or x2 + w2 + 1 <= x or y + h + 1 <= y2 or y2 + h2 + 1 <= y
            test.assertTrue(apart, ((x, y, w, h), (x2, y2, w2, h2)))


class CommittedSheetsTest(unittest.TestCase):
    """What the renderer will read: every sheet is self-consistent."""

    def test_sheets_are_consistent(self):
        seen = {}
        sheets = sorted(glob.glob(os.path.join(SPRITES, '*.json')))
        self.assertEqual(sorted(os.path.basename(p)[:-5] for p in sheets), sorted(build_atlas.SHEETS))
        for path in sheets:
            with open(path) as f:
                doc = json.load(f)
            w, h, rows = read_png(path[:-5] + '.png')
            self.assertEqual(doc['pixelsPerUnit'], 16)
            # the game's reader refuses unknown keys at every level
            self.assertEqual(set(doc), {'pixelsPerUnit', 'frames', 'animations'})
            rects = []
            for name, fr in doc['frames'].items():
                self.assertEqual(set(fr), {'x', 'y', 'w', 'h', 'pivot'}, name)
                self.assertNotIn(name, seen, 'frame name used by two sheets')
                seen[name] = path
                px, py = fr['pivot']
                self.assertTrue(0 <= px <= 1 and 0 <= py <= 1, name)
                rects.append((fr['x'], fr['y'], fr['w'], fr['h']))
                # no frame is blank
                self.assertTrue(any(rows[y][x * 4 + 3] for y in range(fr['y'], fr['y'] + fr['h'])
                                    for x in range(fr['x'], fr['x'] + fr['w'])), name)
            assert_separated(self, rects, w, h)
            for an, a in doc['animations'].items():
                self.assertEqual(set(a), {'frames', 'fps', 'loop'}, an)
                self.assertTrue(a['frames'] and a['fps'] > 0, an)
                for fr in a['frames']:
                    self.assertIn(fr, doc['frames'], an)

    def test_committed_sheets_match_their_sources(self):
        """Fails when a source changed but the sheet was not rebuilt (or the build is not repeatable)."""
        import importlib
        with tempfile.TemporaryDirectory() as d:
            for n in build_atlas.SHEETS:
                mod = importlib.import_module('sheets.' + n)
                mod.build().write(d, getattr(mod, 'MAX_W', 512))
                for ext in ('.png', '.json'):
                    with open(os.path.join(d, n + ext), 'rb') as a, open(os.path.join(SPRITES, n + ext), 'rb') as b:
                        self.assertTrue(a.read() == b.read(), n + ext + ' is stale: run tools/art/build_atlas.py')

    def test_committed_tilesets_match_the_sheets(self):
        import tilesets
        committed = os.path.join(build_atlas.ROOT, 'content', 'tilesets')
        with tempfile.TemporaryDirectory() as d:
            tilesets.write_all(d)
            for path in sorted(glob.glob(os.path.join(d, '**', '*.*'), recursive=True)):
                name = os.path.relpath(path, d)
                with open(path, 'rb') as a, open(os.path.join(committed, name), 'rb') as b:
                    self.assertTrue(a.read() == b.read(), name + ' is stale: run tools/art/build_atlas.py')

    def test_committed_icons_match_their_source(self):
        import build_icons
        with tempfile.TemporaryDirectory() as d:
            for path in build_icons.build(d):
                name = os.path.relpath(path, d)
                with open(path, 'rb') as a, open(os.path.join(build_atlas.ROOT, name), 'rb') as b:
                    self.assertTrue(a.read() == b.read(), name + ' is stale: run tools/art/build_icons.py')

    def test_terrain_shapes_follow_the_tile_names(self):
        import tilesets
        cls, shapes = tilesets.terrain_tile('tile_stone_slope26b_up')
        self.assertEqual(cls, 'GroundStone')
        self.assertEqual(shapes[0]['polygon'], [{'x': 0, 'y': 16}, {'x': 16, 'y': 16}, {'x': 16, 'y': 0},
                                                {'x': 0, 'y': 8}])
        self.assertEqual(tilesets.terrain_tile('tile_grass_slope45_up')[1][0]['polygon'],
                         [{'x': 0, 'y': 16}, {'x': 16, 'y': 16}, {'x': 16, 'y': 0}])
        self.assertEqual(tilesets.terrain_tile('tile_plank_m'), ('Plank', [{'x': 0, 'y': 0, 'width': 16, 'height': 6}]))


if __name__ == '__main__':
    unittest.main()
