"""Frame toolkit for the game's films: sprites from the game's own atlases, the game's
pixel font, layered drawing into 640x360 RGB frames (numpy), and encoding with ffmpeg's
Theora and Vorbis encoders.

A film is a list of shots; a shot is a duration and a draw(frame, t) function, where t
runs from 0 to the shot's duration in seconds.
"""
import json
import os
import struct
import subprocess
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
SPRITES = os.path.join(ROOT, 'content', 'sprites')
GLYPHS = os.path.join(ROOT, 'tools', 'font', 'glyphs.txt')
WIDTH, HEIGHT, FPS = 640, 360, 24


def read_png(path):
    """RGBA array of a PNG as our atlas writer makes them (8-bit RGBA, filter 0)."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('%s: not a PNG' % path)
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif tag == b'IDAT':
            idat += body
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError('%s: only 8-bit RGBA without interlace is read' % path)
    raw = np.frombuffer(zlib.decompress(idat), np.uint8).reshape(h, w * 4 + 1)
    if raw[:, 0].any():
        raise ValueError('%s: only unfiltered rows are read' % path)
    return raw[:, 1:].reshape(h, w, 4).copy()


class Atlas:
    """Every sprite frame of content/sprites/*.json by name, as RGBA arrays."""

    def __init__(self, folder=SPRITES):
        self.frames = {}
        for name in sorted(os.listdir(folder)):
            if not name.endswith('.json'):
                continue
            with open(os.path.join(folder, name)) as f:
                sheet = json.load(f)
            image = read_png(os.path.join(folder, name[:-5] + '.png'))
            for frame, r in sheet['frames'].items():
                self.frames[frame] = image[r['y']:r['y'] + r['h'], r['x']:r['x'] + r['w']]

    def __getitem__(self, name):
        return self.frames[name]


def scaled(rgba, scale):
    return rgba if scale == 1 else rgba.repeat(scale, 0).repeat(scale, 1)


def blit(frame, rgba, x, y, scale=1, flip=False, alpha=1.0):
    """Draws a sprite with its top-left at (x, y) in frame pixels, clipped to the frame."""
    img = scaled(rgba[:, ::-1] if flip else rgba, scale)
    x, y = int(round(x)), int(round(y))
    h, w = img.shape[:2]
    x0, y0, x1, y1 = max(x, 0), max(y, 0), min(x + w, frame.shape[1]), min(y + h, frame.shape[0])
    if x0 >= x1 or y0 >= y1:
        return
    part = img[y0 - y:y1 - y, x0 - x:x1 - x]
    a = part[:, :, 3:4].astype(np.float32) / 255.0 * alpha
    dest = frame[y0:y1, x0:x1].astype(np.float32)
    frame[y0:y1, x0:x1] = (dest * (1 - a) + part[:, :, :3] * a).astype(np.uint8)


def tile_row(frame, rgba, y, offset, scale=1):
    """Repeats a sprite across the frame's width, shifted left by offset pixels."""
    w = rgba.shape[1] * scale
    start = -(int(offset) % w)
    for x in range(start, frame.shape[1], w):
        blit(frame, rgba, x, y, scale)


def fill(frame, colour, alpha=1.0, box=None):
    x0, y0, x1, y1 = box or (0, 0, frame.shape[1], frame.shape[0])
    region = frame[y0:y1, x0:x1].astype(np.float32)
    frame[y0:y1, x0:x1] = (region * (1 - alpha) + np.array(colour, np.float32) * alpha).astype(np.uint8)


def load_font(path=GLYPHS):
    """The game's pixel font: char -> list of rows ('#' ink); row 7 is the baseline."""
    glyphs, current = {}, None
    with open(path) as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('char '):
                current = line[5:]
                glyphs[current] = []
            elif line.startswith('code '):
                current = chr(int(line[5:], 0))
                glyphs[current] = []
            elif current is not None and line and set(line) <= {'#', '.'}:
                glyphs[current].append(line)
    return glyphs


FONT = load_font()


def text_width(text, scale=1):
    return sum(len(FONT.get(c, FONT['?'])[0]) + 1 for c in text) * scale - scale if text else 0


def draw_text(frame, text, x, y, colour=(255, 255, 255), scale=2, alpha=1.0, shadow=True):
    """Text with its top-left at (x, y); a dark shadow keeps it readable over pictures."""
    if shadow:
        draw_text(frame, text, x + scale, y + scale, (20, 16, 32), scale, alpha, False)
    pen = int(x)
    for c in text:
        rows = FONT.get(c, FONT['?'])
        mask = np.array([[ch == '#' for ch in row] for row in rows], bool)
        glyph = np.zeros(mask.shape + (4,), np.uint8)
        glyph[mask] = list(colour) + [255]
        blit(frame, glyph, pen, y, scale, alpha=alpha)
        pen += (mask.shape[1] + 1) * scale


def centred_text(frame, text, y, colour=(255, 255, 255), scale=2, alpha=1.0):
    draw_text(frame, text, (frame.shape[1] - text_width(text, scale)) // 2, y, colour, scale, alpha)


def fade(t, duration, edge=0.6):
    """0..1: rising over the first edge seconds, falling over the last."""
    return max(0.0, min(1.0, t / edge, (duration - t) / edge))


def shots_length(shots):
    return sum(d for d, _ in shots)


def frames_of(shots):
    """Every frame of the film in order."""
    for duration, draw in shots:
        for i in range(int(round(duration * FPS))):
            frame = np.zeros((HEIGHT, WIDTH, 3), np.uint8)
            draw(frame, i / FPS)
            yield frame


# Each film stays under about 1 MB: the pictures get what the sound leaves.
BUDGET_KBIT, SOUND_KBIT, MOST_KBIT = 7400, 40, 320


def encode(shots, soundtrack_wav, out):
    """Pipes the frames to ffmpeg: Theora pictures, the WAV as Vorbis sound."""
    video_bitrate = '%dk' % min(MOST_KBIT, BUDGET_KBIT // shots_length(shots) - SOUND_KBIT)
    cmd = ['ffmpeg', '-v', 'error', '-y', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-s', '%dx%d' % (WIDTH, HEIGHT),
           '-r', str(FPS), '-i', '-', '-i', soundtrack_wav, '-map', '0:v', '-map', '1:a',
           '-c:v', 'libtheora', '-b:v', video_bitrate, '-g', str(FPS * 4), '-pix_fmt', 'yuv420p',
           '-c:a', 'libvorbis', '-q:a', '1', '-ac', '1', '-ar', '22050', '-shortest', '-map_metadata', '-1', out]
    proc = subprocess.Popen(cmd, stdin=subprocess.PIPE)
    for frame in frames_of(shots):
        proc.stdin.write(frame.tobytes())
    proc.stdin.close()
    if proc.wait() != 0:
        raise RuntimeError('ffmpeg failed on ' + out)


def write_png(path, frame):
    """An RGB frame as PNG (stills for looking at a film without playing it)."""
    h, w = frame.shape[:2]
    raw = b''.join(b'\0' + frame[y].tobytes() for y in range(h))

    def chunk(tag, body):
        return struct.pack('>I', len(body)) + tag + body + struct.pack('>I', zlib.crc32(tag + body) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def still(shots, seconds):
    """The frame shown at that time."""
    for duration, draw in shots:
        if seconds < duration:
            frame = np.zeros((HEIGHT, WIDTH, 3), np.uint8)
            draw(frame, seconds)
            return frame
        seconds -= duration
    raise ValueError('the film is shorter than that')
