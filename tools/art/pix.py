"""Small pixel-art toolkit: palette canvases, text sprites, PNG output, atlas packing.

Everything stays in palette letters until the PNG is written, so recolours
(flash frames, darker back limbs) are simple letter swaps.  Standard library only.
"""
import json
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CLEAR = '.'
INK = 'k'


def load_palette(path=os.path.join(HERE, 'palette.txt')):
    pal = {}
    with open(path) as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            letter, hexcol = line.split()[:2]
            if len(letter) != 1 or letter == CLEAR or letter in pal:
                raise ValueError('bad palette letter %r' % letter)
            pal[letter] = tuple(int(hexcol[i:i + 2], 16) for i in (0, 2, 4))
    return pal


PALETTE = load_palette()


class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    @classmethod
    def from_rows(cls, rows):
        w = max(len(r) for r in rows) if rows else 0
        c = cls(w, len(rows))
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch != CLEAR and ch not in PALETTE:
                    raise ValueError('unknown palette letter %r in %r' % (ch, row))
                c.px[y][x] = ch
        return c

    def copy(self):
        c = Canvas(self.w, self.h)
        c.px = [r[:] for r in self.px]
        return c

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return CLEAR

    def set(self, x, y, ch):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = ch

    def flipped(self):
        c = Canvas(self.w, self.h)
        c.px = [r[::-1] for r in self.px]
        return c

    def vflipped(self):
        c = Canvas(self.w, self.h)
        c.px = [r[:] for r in self.px[::-1]]
        return c

    def rot90(self):
        """Quarter turn clockwise."""
        c = Canvas(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                c.px[x][self.h - 1 - y] = self.px[y][x]
        return c

    def recolored(self, mapping):
        """mapping: dict letter->letter; key '*' means every opaque letter not listed."""
        c = self.copy()
        star = mapping.get('*')
        for row in c.px:
            for i, ch in enumerate(row):
                if ch == CLEAR:
                    continue
                if ch in mapping:
                    row[i] = mapping[ch]
                elif star is not None:
                    row[i] = star
        return c

    def outline_mask(self, diagonal=False):
        """Clear pixels touching an opaque one (4-neighbour, or 8 with diagonal)."""
        out = set()
        nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nb += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for y in range(-1, self.h + 1):
            for x in range(-1, self.w + 1):
                if self.get(x, y) != CLEAR and 0 <= x < self.w and 0 <= y < self.h:
                    continue
                for dx, dy in nb:
                    if self.get(x + dx, y + dy) != CLEAR:
                        out.add((x, y))
                        break
        return out

    def put(self, src, x, y, outline=True, flip=False, recolor=None, ink=INK, diagonal=False):
        """Draw src with its top-left at (x, y).  With outline, a ring of ink is
        drawn first so overlapping parts stay readable against each other."""
        if flip:
            src = src.flipped()
        if recolor:
            src = src.recolored(recolor)
        if outline:
            for ox, oy in src.outline_mask(diagonal):
                self.set(x + ox, y + oy, ink)
        for sy in range(src.h):
            row = src.px[sy]
            for sx in range(src.w):
                ch = row[sx]
                if ch != CLEAR:
                    self.set(x + sx, y + sy, ch)
        return self

    def padded(self, n=1):
        c = Canvas(self.w + 2 * n, self.h + 2 * n)
        c.put(self, n, n, outline=False)
        return c

    def outlined(self, ink=INK, diagonal=False, pad=False):
        """Ring the shape in ink; pad grows the canvas so edge pixels get a ring too."""
        c = self.padded() if pad else self.copy()
        src = c.copy() if pad else self
        for x, y in src.outline_mask(diagonal):
            c.set(x, y, ink)
        return c

    def rect(self, x0, y0, w, h, ch):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.set(x, y, ch)
        return self

    def hline(self, x0, x1, y, ch):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, ch)

    def vline(self, x, y0, y1, ch):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, ch)

    def line(self, x0, y0, x1, y1, ch):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, ch)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, ch, ring=None):
        """Filled circle centred on (cx, cy) (half-pixel centres allowed)."""
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d2 = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if d2 <= r * r:
                    if ring is not None and d2 > (r - ring) ** 2:
                        self.set(x, y, ch)
                    elif ring is None:
                        self.set(x, y, ch)
        return self

    def shifted(self, dx, dy):
        c = Canvas(self.w, self.h)
        c.put(self, dx, dy, outline=False)
        return c

    def bbox(self):
        xs = [x for y in range(self.h) for x in range(self.w) if self.px[y][x] != CLEAR]
        ys = [y for y in range(self.h) for x in range(self.w) if self.px[y][x] != CLEAR]
        if not xs:
            return None
        return min(xs), min(ys), max(xs), max(ys)

    def rgba_rows(self):
        rows = []
        for row in self.px:
            b = bytearray()
            for ch in row:
                if ch == CLEAR:
                    b += b'\0\0\0\0'
                else:
                    r, g, bl = PALETTE[ch]
                    b += bytes((r, g, bl, 255))
            rows.append(bytes(b))
        return rows

    def scaled(self, k):
        c = Canvas(self.w * k, self.h * k)
        for y in range(c.h):
            src = self.px[y // k]
            c.px[y] = [src[x // k] for x in range(c.w)]
        return c


def write_png(path, w, h, rows):
    """rows: list of h byte strings of w*4 RGBA bytes."""
    raw = b''.join(b'\0' + r for r in rows)

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9))
    png += chunk(b'IEND', b'')
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(png)
    os.replace(tmp, path)


def save_canvas(path, canvas):
    write_png(path, canvas.w, canvas.h, canvas.rgba_rows())


def load_parts(path):
    """Parse a text sprite file: blocks 'part NAME' ... 'end' holding rows of
    palette letters ('.' clear).  Lines after '#' are comments."""
    parts = {}
    name, rows = None, []
    with open(path) as f:
        for lineno, line in enumerate(f, 1):
            s = line.split('#', 1)[0].strip()
            if not s:
                continue
            if name is None:
                w = s.split()
                if w[0] != 'part' or len(w) != 2:
                    raise ValueError('%s:%d: expected "part NAME"' % (path, lineno))
                name, rows = w[1], []
                if name in parts:
                    raise ValueError('%s:%d: duplicate part %s' % (path, lineno, name))
            elif s == 'end':
                parts[name] = Canvas.from_rows(rows)
                name = None
            else:
                rows.append(s)
    if name is not None:
        raise ValueError('%s: part %s has no end' % (path, name))
    return parts


class Sheet:
    def __init__(self, name, pivot=(0.5, 0.0)):
        self.name = name
        self.default_pivot = pivot
        self.frames = []          # (name, canvas, pivot)
        self.anims = {}
        self.meta = {}            # layout notes per frame, for the docs' catalogue only

    def frame(self, name, canvas, pivot=None, **meta):
        if any(f[0] == name for f in self.frames):
            raise ValueError('duplicate frame ' + name)
        self.frames.append((name, canvas, tuple(pivot or self.default_pivot)))
        if meta:
            self.meta[name] = meta
        return name

    def anim(self, name, frames, fps, loop=True):
        names = {f[0] for f in self.frames}
        for fr in frames:
            if fr not in names:
                raise ValueError('anim %s uses missing frame %s' % (name, fr))
        self.anims[name] = {'frames': list(frames), 'fps': fps, 'loop': bool(loop)}

    def pack(self, max_w=512, pad=1):
        """Shelf packing, tallest first; returns (w, h, placements)."""
        order = sorted(range(len(self.frames)),
                       key=lambda i: (-self.frames[i][1].h, -self.frames[i][1].w, i))
        width = max(max_w, max(f[1].w for f in self.frames) + 2 * pad)
        x, y, shelf_h = pad, pad, 0
        place = {}
        for i in order:
            c = self.frames[i][1]
            if x + c.w + pad > width:
                x, y = pad, y + shelf_h + pad
                shelf_h = 0
            place[i] = (x, y)
            x += c.w + pad
            shelf_h = max(shelf_h, c.h)
        used_w = max(place[i][0] + self.frames[i][1].w for i in place) + pad
        h = y + shelf_h + pad
        return used_w, h, place

    def write(self, outdir, max_w=512):
        w, h, place = self.pack(max_w)
        atlas = Canvas(w, h)
        frames = {}
        for i, (name, c, pivot) in enumerate(self.frames):
            x, y = place[i]
            atlas.put(c, x, y, outline=False)
            # exactly these keys: the game's sheet reader rejects anything else;
            # layout extras (nine-slice borders, mounts) live in docs/art.md
            frames[name] = {'x': x, 'y': y, 'w': c.w, 'h': c.h, 'pivot': [pivot[0], pivot[1]]}
        save_canvas(os.path.join(outdir, self.name + '.png'), atlas)
        doc = {'pixelsPerUnit': 16, 'frames': frames, 'animations': self.anims}
        tmp = os.path.join(outdir, self.name + '.json.tmp')
        with open(tmp, 'w') as f:
            json.dump(doc, f, indent=1, sort_keys=False)
            f.write('\n')
        os.replace(tmp, os.path.join(outdir, self.name + '.json'))
        return atlas
