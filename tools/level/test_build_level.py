"""Checks of the level builder: tiles, merged colliders, placed things, committed scenes.

    python3 -m unittest discover -s tools/level -p 'test_*.py'
"""
import json
import unittest

import build_level as bl


def grid(*lines):
    """A map from its lines, top row first, as in a map file."""
    return bl.Grid(list(reversed(lines)))


def colliders(g, kind):
    out = []
    for o in bl.ground_objects(g):
        out += [(o['template'], c) for c in o['components'] if c['type'] == kind]
    return out


class Colliders(unittest.TestCase):
    def test_solid_cells_merge_into_one_box_per_rectangle_of_equal_runs(self):
        g = grid('   ##   ',
                 '########',
                 '########')
        boxes = [c for _, c in colliders(g, 'BoxCollider2D')]
        self.assertEqual(boxes, [{'type': 'BoxCollider2D', 'size': [8, 2], 'offset': [4, 1]},
                                 {'type': 'BoxCollider2D', 'size': [2, 1], 'offset': [4, 2.5]}])

    def test_grass_and_stone_are_separate_ground_objects_with_their_surface(self):
        g = grid('###%%%')
        found = {t: c['size'] for t, c in colliders(g, 'BoxCollider2D')}
        self.assertEqual(found, {'templates/GroundGrass.json': [3, 1], 'templates/GroundStone.json': [3, 1]})

    def test_a_slope_run_is_one_outline_that_takes_in_the_ground_it_tops_out_on(self):
        # Rises from y 1 to y 4; the flat column at x 4 joins the outline, so no box side
        # stands where the slope meets the top.
        g = grid('   /####',
                 '  /#####',
                 ' /######',
                 '########')
        polygons = [c['points'] for _, c in colliders(g, 'PolygonCollider2D')]
        self.assertEqual(polygons, [[[1, 1], [5, 1], [5, 4], [4, 4]]])
        boxes = [(c['offset'], c['size']) for _, c in colliders(g, 'BoxCollider2D')]
        for (cx, cy), (w, h) in boxes:
            self.assertFalse(cx - w / 2 < 5 and cy + h / 2 > 1, 'a box overlaps the slope: %s' % boxes)

    def test_runs_of_each_slope_kind_are_found_from_their_left_end(self):
        cases = {
            'down 45': (grid('#\\   ', '##\\  ', '#####'), [[[0, 3], [0, 1], [3, 1], [1, 3]]]),
            'up 26': (grid('    rR#', '  rR###', 'rR#####', '#######'), [[[0, 1], [7, 1], [7, 4], [6, 4]]]),
            'down 26': (grid('#Ff    ', '###Ff  ', '#####Ff', '#######'), [[[0, 4], [0, 1], [7, 1], [1, 4]]]),
        }
        for name, (g, expected) in cases.items():
            with self.subTest(name):
                self.assertEqual([c['points'] for _, c in colliders(g, 'PolygonCollider2D')], expected)

    def test_slopes_meeting_in_a_peak_are_refused(self):
        with self.assertRaises(ValueError):
            bl.ground_objects(grid(' /\\ ', '####'))

    def test_a_run_of_planks_is_one_one_way_platform_hanging_from_its_top(self):
        [plank] = bl.plank_objects(grid(' === ', '     ', '#####'))
        self.assertEqual(plank['position'], [1, 3])
        self.assertEqual(plank['layer'], 'Ground')
        types = [c['type'] for c in plank['components']]
        self.assertEqual(types, ['BoxCollider2D', 'PlatformEffector2D'])
        self.assertEqual(plank['components'][0]['offset'], [1.5, -0.1875])
        pieces = [k['components'][0]['sprite'].split('#')[1] for k in plank['children']]
        self.assertEqual(pieces, ['prop_plank_l', 'prop_plank_m', 'prop_plank_r'])


class Tiles(unittest.TestCase):
    def test_edges_pick_the_matching_pieces(self):
        g = grid(' ##### ',
                 ' ##### ',
                 '  ###  ')
        names = {(x, y): n[len('tile_'):] for x, y, n in bl.tiles(g)}
        self.assertEqual(names[(1, 2)], 'grass_l')
        self.assertEqual(names[(5, 2)], 'grass_r')
        self.assertIn(names[(3, 2)], ('grass_m', 'grass_m2'))
        self.assertEqual(names[(1, 1)], 'dirt_bottom_l')
        self.assertEqual(names[(3, 1)], 'dirt')
        self.assertEqual(names[(3, 0)], 'dirt')  # the bottom row of the map is no underside
        self.assertEqual(names[(2, 0)], 'dirt_l')

    def test_slopes_take_the_material_they_stand_on(self):
        names = {n for _, _, n in bl.tiles(grid(' /\\ ', '%%##'))}
        self.assertIn('tile_stone_slope45_up', names)
        self.assertIn('tile_grass_slope45_down', names)


class Things(unittest.TestCase):
    def test_cabinets_and_templates_stand_where_their_pivots_expect(self):
        g = grid('1  z c g 2 ', '###########')
        placed, start = bl.things(g)
        self.assertEqual(start, (1, 1))
        by_name = {o.get('name', o.get('template')): o['position'] for o in placed}
        self.assertEqual(by_name['SpawnCabinet1'], [1, 1])
        self.assertEqual(by_name['SpawnCabinet2'], [10, 1])
        self.assertEqual(by_name['templates/Zombie.json'], [3.5, 1.86])
        self.assertEqual(by_name['templates/Crate.json'], [5.5, 1])
        self.assertEqual(by_name['templates/Gem.json'], [7.5, 1.5])

    def test_a_map_without_a_start_cabinet_or_with_an_unknown_character_is_refused(self):
        with self.assertRaises(ValueError):
            bl.things(grid('  ', '##'))
        with self.assertRaises(ValueError):
            bl.parse_map(['; a comment', ' Q ', '###'], 'Bad.txt')

    def test_the_background_covers_the_level_and_a_screen_either_side(self):
        g = grid('1' + ' ' * 99, '#' * 100)
        for layer in bl.background(g, (1, 2))['children']:
            xs = [c['position'][0] for c in layer['children']]
            width = bl.STRIP_WIDTH * layer['children'][0]['scale'][0]
            self.assertLessEqual(min(xs), -width)
            self.assertGreaterEqual(max(xs) + width, 100 + width)


class CommittedScenes(unittest.TestCase):
    def test_every_map_builds_to_the_committed_scene(self):
        for path in sorted(bl.MAPS.glob('*.txt')):
            with self.subTest(path.stem):
                scene = bl.SCENES / f'{path.stem}.json'
                self.assertEqual(scene.read_text(), bl.build(path.stem),
                                 'run python3 tools/level/build_level.py ' + path.stem)
                json.loads(scene.read_text())


if __name__ == '__main__':
    unittest.main()
