#!/usr/bin/env python3
"""Builds scene files from ASCII level maps.

    python3 tools/level/build_level.py            every map in tools/level/maps/
    python3 tools/level/build_level.py Level1     one map
    python3 tools/level/build_level.py --check    fails when a committed scene is stale

A map is a grid of characters, one per 1x1-unit cell; the last line is the bottom row
(y 0 to 1) and the first column is x 0 to 1. Lines starting with ';' are comments.
The legend is in LEGEND below and at the top of every map.

Terrain becomes tile sprites from the tiles sheet (16 px = 1 unit) with the edge pieces
chosen from the neighbours, plus merged colliders on the Ground layer: one box per
rectangle of equal horizontal runs of solid cells, one triangle per straight run of
slope tiles, and one box with a one-way effector per run of planks. Everything else
becomes template instances or decoration sprites. The scene furniture (game manager,
hero, camera, HUD, pause menu, music, parallax background) is added around the map.

Python 3 standard library only. The output is deterministic.
"""
import json
import sys
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
MAPS = ROOT / 'tools' / 'level' / 'maps'
SCENES = ROOT / 'content' / 'scenes'

TILES = 'sprites/tiles.json#'
PROPS = 'sprites/props.json#'
BACKGROUNDS = 'sprites/backgrounds.json#'

LEGEND = {
    '#': 'grass-topped dirt', '%': 'stone',
    '/': '45-degree slope up', '\\': '45-degree slope down',
    'r': '26-degree slope up, low half', 'R': '26-degree slope up, high half',
    'F': '26-degree slope down, high half', 'f': '26-degree slope down, low half',
    '=': 'one-way plank',
    '1': 'spawn cabinet at the start (left cell of two)', '2': 'checkpoint spawn cabinet (left cell of two)',
    'k': 'checkpoint flag', 'E': 'exit door',
    'b': 'bug', 'z': 'zombie', 'c': 'crate', 'p': 'pot', 'O': 'rock that only a ground pound breaks',
    '@': 'elder (trades the flamethrower for the key)', '&': 'farmer (trades the chair for gems)', 'K': 'key',
    'g': 'gem', 'G': 'big gem', 'h': 'health', 'u': 'fuel',
    't': 'big tree', 'y': 'small tree', 'w': 'bush', '*': 'flower', ',': 'grass tuft',
    'o': 'rock', 'l': 'lamp', '>': 'sign', 'm': 'windmill',
}

SOLID = {'#': 'grass', '%': 'stone'}
SLOPES = {  # character: tile name after the material
    '/': 'slope45_up', '\\': 'slope45_down',
    'r': 'slope26a_up', 'R': 'slope26b_up', 'F': 'slope26b_down', 'f': 'slope26a_down',
}

# Sprite pivots: characters and props stand on their bottom centre, pickups are centred;
# colliders of the enemy templates are centred on the object.
TEMPLATES = {  # character: (template, offset of the object from the cell's bottom-left)
    'b': ('templates/Bug.json', (0.5, 0.31)),
    'z': ('templates/Zombie.json', (0.5, 0.86)),
    'c': ('templates/Crate.json', (0.5, 0)),
    'p': ('templates/Pot.json', (0.5, 0)),
    'g': ('templates/Gem.json', (0.5, 0.5)),
    'G': ('templates/BigGem.json', (0.5, 0.5)),
    'h': ('templates/HealthPickup.json', (0.5, 0.5)),
    'u': ('templates/FuelPickup.json', (0.5, 0.5)),
    'O': ('templates/Rock.json', (0.5, 0)),
    '@': ('templates/Elder.json', (0.5, 0)),
    '&': ('templates/Farmer.json', (0.5, 0)),
    'K': ('templates/ItemPickup.json', (0.5, 0.5)),
    'm': ('templates/Windmill.json', (0.5, 0)),
    'E': ('templates/Exit.json', (1, 0)),
}

DECORATIONS = {  # character: sprite choices, picked by position so a rebuild is stable
    't': ['prop_tree_0'], 'y': ['prop_tree_1'], 'w': ['prop_bush'],
    '*': ['prop_flower_0', 'prop_flower_1', 'prop_flower_2'],
    ',': ['prop_grass_0', 'prop_grass_1', 'prop_grass_2'],
    'o': ['prop_rock_0', 'prop_rock_1'], 'l': ['prop_lamp'], '>': ['prop_exit_sign'],
}

# The ground objects carry the surface that picks the footstep sounds.
GROUND_TEMPLATES = {'grass': 'templates/GroundGrass.json', 'stone': 'templates/GroundStone.json'}

PLANK_THICKNESS = 6 / 16

# Far layers follow the camera most. A layer moves factor x frame time x 10 of the
# camera's movement: at 60 frames a second, factor 6 would pin it to the screen.
BACKGROUND_LAYERS = [  # name, sprite, factor, scale, bottom relative to the start camera
    ('Sky', 'bg_sky', 4.8, 2, -10.5),
    ('Hills', 'bg_hills', 3.6, 2, -6.5),
    ('Trees', 'bg_trees', 2.1, 1, -4.0),
]
STRIP_WIDTH = 320 / 16
CAMERA_OFFSET_Y = 1.5  # the main camera template's follow offset
SKY_TOP = '#3a7ccc'


@dataclass
class Grid:
    rows: list  # rows[y] is the string of row y, bottom row first

    @property
    def width(self):
        return max(len(r) for r in self.rows)

    @property
    def height(self):
        return len(self.rows)

    def at(self, x, y):
        if y < 0 or y >= len(self.rows) or x < 0:
            return ' '
        row = self.rows[y]
        return row[x] if x < len(row) else ' '

    def cells(self):
        for y in range(self.height):
            for x in range(len(self.rows[y])):
                yield x, y, self.rows[y][x]


def read_map(path):
    return parse_map(path.read_text().splitlines(), path.name)


def parse_map(lines, name):
    rows = [l for l in lines if not l.startswith(';')]
    while rows and not rows[-1].strip():
        rows.pop()
    for i, line in enumerate(rows):
        for ch in line:
            if ch != ' ' and ch not in LEGEND:
                raise ValueError(f'{name}: row {i + 1}: unknown map character {ch!r}')
    return Grid(list(reversed(rows)))


def is_ground(ch):
    return ch in SOLID or ch in SLOPES


def material_below(grid, x, y):
    """Slopes take the material of the ground they rest on."""
    for below in range(y - 1, -1, -1):
        ch = grid.at(x, below)
        if ch in SOLID:
            return SOLID[ch]
    return 'grass'


# --- tiles -------------------------------------------------------------------------

def solid_tile(grid, x, y, material):
    up, down = grid.at(x, y + 1), grid.at(x, y - 1)
    open_left, open_right = not is_ground(grid.at(x - 1, y)), not is_ground(grid.at(x + 1, y))
    top = not is_ground(up)
    bottom = not is_ground(down) and y > 0
    if material == 'stone':
        base = 'stone_top' if top else 'stone'
        if top or not bottom:
            return base + ('_l' if open_left and not open_right else '_r' if open_right and not open_left else '')
        return 'stone_bottom'
    if top:
        if bottom:
            return 'grass_bottom'
        if open_left and open_right:
            return 'grass_single'
        if open_left:
            return 'grass_l'
        if open_right:
            return 'grass_r'
        return 'grass_m2' if (x * 7 + y * 3) % 5 == 0 else 'grass_m'
    if bottom:
        return 'dirt_bottom_l' if open_left else 'dirt_bottom_r' if open_right else 'dirt_bottom'
    return 'dirt_l' if open_left else 'dirt_r' if open_right else 'dirt'


def tiles(grid):
    out = []
    for x, y, ch in grid.cells():
        if ch in SOLID:
            name = solid_tile(grid, x, y, SOLID[ch])
        elif ch in SLOPES:
            name = material_below(grid, x, y) + '_' + SLOPES[ch]
        else:
            continue
        out.append((x, y, 'tile_' + name))
    return out


# --- colliders ---------------------------------------------------------------------

# A slope run climbs `rise` rows every `step` cells; `pattern` is the characters of one step.
SLOPE_RUNS = [('/', 1, 1, 1), ('\\', 1, 1, -1), ('rR', 2, 1, 1), ('Ff', 2, 1, -1)]


def matches(grid, pattern, x, y):
    return all(grid.at(x + i, y) == c for i, c in enumerate(pattern))


def slope_runs(grid):
    """Straight runs of slope tiles as (material, convex outline). A run that tops out
    against solid ground takes in one column of it, flat: a box's side there would stop
    bodies that slide up the slope. Two slopes meeting in a peak are refused for the
    same reason: the second one's side would stand across the first one's top."""
    seen = set()
    runs = []
    for x, y, ch in grid.cells():
        for pattern, step, rise, direction in SLOPE_RUNS:
            if ch != pattern[0] or (x, y) in seen or matches(grid, pattern, x - step, y - rise * direction):
                continue  # not the run's left end
            n, cx, cy = 0, x, y
            while matches(grid, pattern, cx, cy) and (cx, cy) not in seen:
                for i in range(step):
                    seen.add((cx + i, cy))
                n += 1
                cx += step
                cy += rise * direction
            x1 = x + n * step
            if direction > 0:
                top = y + n
                if grid.at(x1, top - 1) in SLOPES:
                    raise ValueError(f'slopes meet in a peak at x {x1}: put a flat cell between them')
                outline = [(x, y), (x1, y), (x1, top)]
                if grid.at(x1, top - 1) in SOLID:
                    outline = [(x, y), (x1 + 1, y), (x1 + 1, top), (x1, top)]
            else:
                top, base = y + 1, y + 1 - n
                outline = [(x, top), (x, base), (x1, base)]
                if grid.at(x - 1, y) in SOLID:
                    outline = [(x - 1, top), (x - 1, base), (x1, base), (x, top)]
            runs.append((material_below(grid, x, y), outline))
    return runs


def inside(outline, px, py):
    """Inside a convex outline or on its edge."""
    signs = set()
    for (ax, ay), (bx, by) in zip(outline, outline[1:] + outline[:1]):
        cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax)
        if cross:
            signs.add(cross > 0)
    return len(signs) < 2


def covered_by_slopes(grid, runs):
    """Solid cells that lie wholly under a slope: the slope's outline stands for them,
    so no box corner pokes into the slope's surface."""
    covered = set()
    for _, outline in runs:
        xs = [p[0] for p in outline]
        ys = [p[1] for p in outline]
        for x in range(min(xs), max(xs)):
            for y in range(min(ys), max(ys)):
                corners = [(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)]
                if grid.at(x, y) in SOLID and all(inside(outline, *c) for c in corners):
                    covered.add((x, y))
    return covered


def boxes(grid, covered):
    """Rectangles of solid cells: maximal runs per row, stacked while the run repeats
    exactly in the row above. Returns (material, x, y, width, height)."""
    open_rects = {}  # (material, x0, x1) -> bottom row
    done = []
    for y in range(grid.height + 1):
        runs = set()
        x = 0
        while y < grid.height and x < grid.width:
            ch = grid.at(x, y)
            if ch in SOLID and (x, y) not in covered:
                start = x
                while grid.at(x, y) == ch and (x, y) not in covered:
                    x += 1
                runs.add((SOLID[ch], start, x))
            else:
                x += 1
        for key in list(open_rects):
            if key not in runs:
                material, x0, x1 = key
                bottom = open_rects.pop(key)
                done.append((material, x0, bottom, x1 - x0, y - bottom))
        for key in runs:
            open_rects.setdefault(key, y)
    return sorted(done, key=lambda b: (b[0], b[2], b[1]))


def planks(grid):
    """Runs of planks as (x, y, length)."""
    out = []
    for y in range(grid.height):
        x = 0
        while x < grid.width:
            if grid.at(x, y) == '=':
                start = x
                while grid.at(x, y) == '=':
                    x += 1
                out.append((start, y, x - start))
            else:
                x += 1
    return out


# --- scene objects -----------------------------------------------------------------

def num(v):
    """Whole numbers without a decimal point, others rounded to what the eye can see."""
    r = round(v, 4)
    return int(r) if r == int(r) else r


def vec(*vs):
    return [num(v) for v in vs]


def sprite(name, order=0, layer=None, sheet=PROPS):
    s = {'type': 'SpriteRenderer', 'sprite': sheet + name}
    if layer:
        s['sortingLayer'] = layer
    if order:
        s['sortingOrder'] = order
    return s


def ground_objects(grid):
    runs = slope_runs(grid)
    rects = boxes(grid, covered_by_slopes(grid, runs))
    objects = []
    for material in ('grass', 'stone'):
        colliders = [{'type': 'BoxCollider2D', 'size': vec(w, h), 'offset': vec(x + w / 2, y + h / 2)}
                     for m, x, y, w, h in rects if m == material]
        colliders += [{'type': 'PolygonCollider2D', 'points': [vec(*p) for p in outline]}
                      for m, outline in runs if m == material]
        if colliders:
            objects.append({'template': GROUND_TEMPLATES[material], 'components': colliders})
    return objects


def plank_objects(grid):
    objects = []
    for x, y, n in planks(grid):
        parts = []
        for i in range(n):
            piece = 'prop_plank_l' if i == 0 else 'prop_plank_r' if i == n - 1 else 'prop_plank_m'
            parts.append({'position': vec(i, 0), 'components': [sprite(piece, 3)]})
        objects.append({'name': 'Plank', 'layer': 'Ground', 'position': vec(x, y + 1),
                        'components': [{'type': 'BoxCollider2D', 'size': vec(n, PLANK_THICKNESS),
                                        'offset': vec(n / 2, -PLANK_THICKNESS / 2)},
                                       {'type': 'PlatformEffector2D'}],
                        'children': parts})
    return objects


def tile_object(x, y, name):
    return {'position': vec(x, y), 'components': [sprite(name, sheet=TILES)]}


def cabinet(name, x, y):
    return {'template': 'templates/SpawnCabinet.json', 'name': name, 'position': vec(x + 1, y)}


def checkpoint_flag(x, y):
    return {'name': 'CheckpointFlag', 'position': vec(x + 0.5, y),
            'components': [sprite('prop_flag_up_0', 2),
                           {'type': 'Animator', 'controller': 'animations/checkpoint_flag.json'}],
            'children': [{'name': 'CheckpointZone', 'position': vec(0, 1.5),
                          'components': [{'type': 'BoxCollider2D', 'isTrigger': True, 'size': vec(1.2, 3)},
                                         {'type': 'Collectable', 'itemType': 'InventoryItem',
                                          'itemName': 'reachedCheckpoint',
                                          'collectSounds': ['sounds/checkpoint.ogg']}]}]}


def things(grid):
    """Cabinets, pickups, enemies, props and decorations, left to right."""
    out = []
    start = None
    for y in range(grid.height):
        for x in range(grid.width):
            ch = grid.at(x, y)
            if ch == '1':
                out.append((x, y, cabinet('SpawnCabinet1', x, y)))
                start = (x + 1, y)
            elif ch == '2':
                out.append((x, y, cabinet('SpawnCabinet2', x, y)))
            elif ch == 'k':
                out.append((x, y, checkpoint_flag(x, y)))
            elif ch in TEMPLATES:
                path, (dx, dy) = TEMPLATES[ch]
                out.append((x, y, {'template': path, 'position': vec(x + dx, y + dy)}))
            elif ch in DECORATIONS:
                choices = DECORATIONS[ch]
                name = choices[(x * 5 + y) % len(choices)]
                out.append((x, y, {'name': 'Decoration', 'position': vec(x + 0.5, y),
                                   'components': [sprite(name, 1)]}))
    if start is None:
        raise ValueError('the map has no spawn cabinet "1"')
    out.sort(key=lambda t: (t[0], t[1]))
    return [o for _, _, o in out], start


def background(grid, camera):
    """Sky, far hills and near trees, repeated over the level's width and a screen more on
    each side, as layers of one parallax background."""
    layers = []
    for order, (name, frame, factor, scale, bottom) in enumerate(BACKGROUND_LAYERS):
        width = STRIP_WIDTH * scale
        count = int(grid.width // width) + 3
        copies = [{'position': vec((i - 1) * width, 0), 'scale': vec(scale, scale),
                   'components': [sprite(frame, order, 'Background', BACKGROUNDS)]}
                  for i in range(count)]
        layers.append({'name': name, 'position': vec(0, camera[1] + bottom),
                       'components': [{'type': 'ParallaxLayer', 'parallaxFactor': factor}],
                       'children': copies})
    return {'name': 'Background', 'components': [{'type': 'ParallaxBackground'}], 'children': layers}


def scene(grid):
    placed, (hx, hy) = things(grid)
    spawn_y = hy + 0.05  # the cabinet template's spawn point
    camera = (hx, spawn_y + CAMERA_OFFSET_Y)
    everywhere = {'BoxCollider2D': {'size': vec(grid.width + 20, grid.height + 20)}}
    middle = vec(grid.width / 2, grid.height / 2)
    objects = [
        {'template': 'templates/GameManager.json',
         'overrides': {'GameManager': {'playerUI': 'hud', 'dialogueBox': 'dialogueBox'}}},
        {'template': 'templates/MainCamera.json', 'position': vec(camera[0], camera[1], -10),
         'components': [{'type': 'ParallaxCamera', 'tilt': 3.15}],
         'overrides': {'Camera': {'backgroundColor': SKY_TOP}}},
        {'template': 'templates/HUD.json', 'id': 'hud'},
        {'template': 'templates/DialogueBox.json', 'id': 'dialogueBox'},
        {'template': 'templates/PauseMenu.json', 'id': 'pause'},
        {'template': 'templates/MusicZone.json', 'position': middle, 'overrides': everywhere},
        {'template': 'templates/AmbienceZone.json', 'position': middle, 'overrides': everywhere},
        background(grid, camera),
        {'template': 'templates/Hero.json', 'position': vec(hx, spawn_y),
         'overrides': {'NewPlayer': {'pauseMenu': 'pause'}}},
    ]
    objects += ground_objects(grid)
    objects.append({'name': 'Tiles', 'children': [tile_object(*t) for t in tiles(grid)]})
    objects += plank_objects(grid)
    objects += placed
    return {'objects': objects}


# --- output ------------------------------------------------------------------------

def dump(obj):
    """One scene object a line; tiles and other children too, so diffs stay readable."""
    def one(o):
        return json.dumps(o, separators=(',', ':'))

    def entry(o, indent):
        pad = ' ' * indent
        kids = o.get('children')
        if not kids or len(one(o)) < 200:
            return pad + one(o)
        head = dict(o)
        del head['children']
        text = one(head)[:-1] + ',"children":[\n'
        text += ',\n'.join(entry(k, indent + 2) for k in kids)
        return pad + text + '\n' + pad + ']}'

    return '{"objects": [\n' + ',\n'.join(entry(o, 2) for o in obj['objects']) + '\n]}\n'


# Maps that hold a boss fight, with the template of the fight's object set. The set works
# in world coordinates: the checkpoint cabinet's opening (InstantiateBoss) copies it to
# the origin again to start the fight over after the hero's revival.
BOSS_FIGHTS = {'Boss': 'templates/BossItems.json'}


def with_boss_fight(level, items):
    """Adds the fight's object set, a hero who holds "fightingBoss" from the start and a
    checkpoint cabinet that resets the fight when it revives the hero."""
    for entry in level['objects']:
        if entry.get('template') == 'templates/Hero.json':
            entry['overrides']['NewPlayer']['cheatItems'] = ['fightingBoss']
        elif entry.get('name') == 'SpawnCabinet2':
            entry['overrides'] = {'AnimatorFunctions': {'boss': items}}
    level['objects'].append({'template': items})
    return level


def build(name):
    grid = read_map(MAPS / f'{name}.txt')
    level = scene(grid)
    return dump(with_boss_fight(level, BOSS_FIGHTS[name]) if name in BOSS_FIGHTS else level)


def main(args):
    check = '--check' in args
    names = [a for a in args if not a.startswith('--')] or sorted(p.stem for p in MAPS.glob('*.txt'))
    stale = []
    for name in names:
        text = build(name)
        out = SCENES / f'{name}.json'
        if check:
            if not out.exists() or out.read_text() != text:
                stale.append(str(out.relative_to(ROOT)))
            continue
        out.write_text(text)
        print(f'{out.relative_to(ROOT)}: {len(text) // 1024} KB')
    if stale:
        print('stale, run tools/level/build_level.py:', ', '.join(stale))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
