"""Tilesets for the map editor, made from the sprite sheets and the templates.

    content/tilesets/terrain.tsj   the tiles sheet as a grid: names, classes, collision shapes
    content/tilesets/objects.tsj   one picture per template with a sprite and per decoration
    content/tilesets/objects/*.png those pictures, cut from the sheets
    content/tilesets/backgrounds/*.png  the backgrounds one by one, for image layers

A terrain tile's class names the template that receives its colliders (its footstep
surface); an object tile's class names the template placed where it is stamped, and its
originX / originY say where on the picture the template's origin lies. Decorations have
no class: their "sprite" property is what the game draws.
"""
import json
import os
import struct
import zlib

import pix
from sheets.tiles import THEMES

ROOT = os.path.normpath(os.path.join(pix.HERE, '..', '..'))
CONTENT = os.path.join(ROOT, 'content')
T = 16

DECORATIONS = ['prop_tree_0', 'prop_tree_1', 'prop_bush', 'prop_flower_0', 'prop_flower_1', 'prop_flower_2',
               'prop_grass_0', 'prop_grass_1', 'prop_grass_2', 'prop_rock_0', 'prop_rock_1', 'prop_lamp',
               'prop_lamp_off', 'prop_exit_sign']

# Collision shapes in the editor's pixels (y down), by the tile's name after "tile_".
FULL = [{'x': 0, 'y': 0, 'width': T, 'height': T}]
SLOPES = {  # surface height at the left and right edge, in pixels from the bottom
    'slope45_up': (0, 16), 'slope45_down': (16, 0),
    'slope26a_up': (0, 8), 'slope26b_up': (8, 16), 'slope26b_down': (16, 8), 'slope26a_down': (8, 0),
}
CEILINGS = {'dirt_ceil45_up': [(0, 0), (16, 0), (16, 16)], 'dirt_ceil45_down': [(0, 0), (16, 0), (0, 16)]}
PLANK_PIXELS = 6


def polygon(points):
    return [{'x': 0, 'y': 0, 'polygon': [{'x': x, 'y': y} for x, y in points]}]


def terrain_tile(name):
    """(class, shapes) of a terrain tile."""
    short = name[len('tile_'):]
    if short.split('_')[0] in THEMES:  # a level's own colours of the same piece
        short = short.split('_', 1)[1]
    material = short.split('_')[0]
    cls = {'grass': 'GroundGrass', 'dirt': 'GroundGrass', 'stone': 'GroundStone', 'wood': 'GroundStone',
           'plank': 'Plank'}[material]
    if short in CEILINGS:
        return cls, polygon(CEILINGS[short])
    if material == 'plank':
        return cls, [{'x': 0, 'y': 0, 'width': T, 'height': PLANK_PIXELS}]
    for slope, (left, right) in SLOPES.items():
        if short.endswith(slope):
            corners = [(0, T), (T, T), (T, T - right), (0, T - left)]
            return cls, polygon([c for i, c in enumerate(corners) if c not in corners[:i]])
    return cls, FULL


def numbered(shapes):
    return [dict(s, id=i + 1, name='', type='', rotation=0, visible=True) for i, s in enumerate(shapes)]


def terrain():
    with open(os.path.join(CONTENT, 'sprites', 'tiles.json')) as f:
        sheet = json.load(f)
    frames = list(sheet['frames'].items())
    first = frames[0][1]
    margin = first['x']
    spacing = frames[1][1]['x'] - first['x'] - T
    columns = sum(1 for _, fr in frames if fr['y'] == first['y'])
    w, h = png_size(os.path.join(CONTENT, 'sprites', 'tiles.png'))
    tiles = []
    for i, (name, fr) in enumerate(frames):
        if (fr['x'], fr['y']) != (margin + (i % columns) * (T + spacing), margin + (i // columns) * (T + spacing)):
            raise ValueError('tiles.png is no longer a grid at ' + name)
        cls, shapes = terrain_tile(name)
        tiles.append({'id': i, 'type': cls, 'properties': [{'name': 'name', 'type': 'string', 'value': name}],
                      'objectgroup': {'type': 'objectgroup', 'draworder': 'index', 'name': '', 'opacity': 1,
                                      'visible': True, 'x': 0, 'y': 0, 'objects': numbered(shapes)}})
    return tileset('terrain', {'image': '../sprites/tiles.png', 'imagewidth': w, 'imageheight': h, 'margin': margin,
                               'spacing': spacing, 'columns': columns, 'tilecount': len(frames)}, tiles)


def tileset(name, fields, tiles):
    doc = {'type': 'tileset', 'version': '1.8', 'tiledversion': '1.8.2', 'name': name,
           'tilewidth': T, 'tileheight': T}
    doc.update(fields)
    doc['tiles'] = tiles
    return doc


# --- object pictures ---------------------------------------------------------------

def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    return struct.unpack('>II', head[16:24])


def read_png(path):
    """RGBA rows of a PNG that pix.write_png made (8-bit RGBA, filter 0)."""
    with open(path, 'rb') as f:
        data = f.read()
    pos, idat, w, h = 8, b'', 0, 0
    while pos < len(data):
        ln, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + ln]
        if tag == b'IHDR':
            w, h = struct.unpack('>II', body[:8])
        elif tag == b'IDAT':
            idat += body
        pos += 12 + ln
    raw = zlib.decompress(idat)
    stride = w * 4 + 1
    return [raw[y * stride + 1:(y + 1) * stride] for y in range(h)]


class Sheets:
    def __init__(self):
        self.cache = {}

    def frame(self, ref):
        """(rows, w, h, pivot) of "sprites/<sheet>.json#<frame>"."""
        path, name = ref.split('#')
        if path not in self.cache:
            with open(os.path.join(CONTENT, path)) as f:
                doc = json.load(f)
            self.cache[path] = (doc, read_png(os.path.join(CONTENT, path[:-5] + '.png')))
        doc, rows = self.cache[path]
        fr = doc['frames'][name]
        cut = [r[fr['x'] * 4:(fr['x'] + fr['w']) * 4] for r in rows[fr['y']:fr['y'] + fr['h']]]
        return cut, fr['w'], fr['h'], fr.get('pivot', [0.5, 0.5])


def first_sprite(entry, offset=(0.0, 0.0)):
    """The first sprite of a template tree (root first) and its object's offset from the root."""
    for c in entry.get('components', []):
        if c.get('type') == 'SpriteRenderer' and c.get('sprite'):
            return c['sprite'], offset
    for child in entry.get('children', []):
        p = child.get('position', [0, 0])
        found = first_sprite(child, (offset[0] + p[0], offset[1] + p[1]))
        if found:
            return found
    return None


def picture_tile(i, image, w, h, props, cls=''):
    return {'id': i, 'type': cls, 'image': 'objects/' + image, 'imagewidth': w, 'imageheight': h,
            'properties': props}


def committed_ids():
    """Picture name -> tile id of the committed objects tileset: maps refer to tiles by id,
    so a picture keeps its id and new ones come after the last."""
    path = os.path.join(CONTENT, 'tilesets', 'objects.tsj')
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return {t['image'][len('objects/'):-len('.png')]: t['id'] for t in json.load(f)['tiles']}


def objects(outdir):
    """The objects tileset; writes its pictures into outdir/objects."""
    sheets = Sheets()
    pictures = os.path.join(outdir, 'objects')
    os.makedirs(pictures, exist_ok=True)
    tiles = []
    ids = committed_ids()

    def add(name, ref, cls, origin, props):
        rows, w, h, _ = sheets.frame(ref)
        pix.write_png(os.path.join(pictures, name + '.png'), w, h, rows)
        props = props + [{'name': 'originX', 'type': 'float', 'value': round(origin[0], 4)},
                         {'name': 'originY', 'type': 'float', 'value': round(origin[1], 4)}]
        if name not in ids:
            ids[name] = max(ids.values(), default=-1) + 1
        tiles.append(picture_tile(ids[name], name + '.png', w, h, props, cls))

    folder = os.path.join(CONTENT, 'templates')
    for file in sorted(os.listdir(folder)):
        with open(os.path.join(folder, file)) as f:
            found = first_sprite(json.load(f))
        if not found:
            continue
        ref, (ox, oy) = found
        _, w, h, pivot = sheets.frame(ref)
        # The template's origin on the picture: the sprite's pivot less its object's offset.
        add(file[:-5], ref, file[:-5], (pivot[0] - ox * T / w, pivot[1] - oy * T / h), [])
    for name in DECORATIONS:
        ref = 'sprites/props.json#' + name
        _, _, _, pivot = sheets.frame(ref)
        add(name, ref, '', pivot, [{'name': 'sprite', 'type': 'string', 'value': ref}])
    tiles.sort(key=lambda t: t['id'])
    w = max(t['imagewidth'] for t in tiles)
    h = max(t['imageheight'] for t in tiles)
    doc = tileset('objects', {'columns': 0, 'tilecount': len(tiles), 'margin': 0, 'spacing': 0,
                              'grid': {'orientation': 'orthogonal', 'width': 1, 'height': 1}}, tiles)
    doc['tilewidth'], doc['tileheight'] = w, h
    return doc


def backgrounds(outdir):
    """Each background of the backgrounds sheet as a picture of its own, for image layers."""
    sheets = Sheets()
    with open(os.path.join(CONTENT, 'sprites', 'backgrounds.json')) as f:
        names = list(json.load(f)['frames'])
    os.makedirs(outdir, exist_ok=True)
    for name in names:
        rows, w, h, _ = sheets.frame('sprites/backgrounds.json#' + name)
        pix.write_png(os.path.join(outdir, name + '.png'), w, h, rows)


def write_json(path, doc):
    tmp = path + '.tmp'
    with open(tmp, 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')
    os.replace(tmp, path)


def write_all(outdir=os.path.join(CONTENT, 'tilesets')):
    os.makedirs(outdir, exist_ok=True)
    backgrounds(os.path.join(outdir, 'backgrounds'))
    write_json(os.path.join(outdir, 'terrain.tsj'), terrain())
    write_json(os.path.join(outdir, 'objects.tsj'), objects(outdir))


if __name__ == '__main__':
    write_all()
