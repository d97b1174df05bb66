#!/usr/bin/python3
"""Makes the game's three films into content/video/:
    tools/film/make_films.py              # all of them
    tools/film/make_films.py opening      # one: opening, boss_intro or ending

Pictures are drawn from the game's own sprite atlases and pixel font, the music is
rendered from tools/film/songs/*.txt by the game's tracker, the narration is spoken
by espeak-ng. Needs numpy, ffmpeg (libtheora, libvorbis) and espeak-ng.
"""
import math
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'sound'))
import film  # noqa: E402
from film import FPS, HEIGHT, WIDTH, blit, centred_text, fade, fill, tile_row  # noqa: E402
import compose  # noqa: E402
from synth import RATE  # noqa: E402

OUT = os.path.join(film.ROOT, 'content', 'video')
ATLAS = film.Atlas()
S = 2  # art pixels to film pixels
GROUND = HEIGHT - 2 * 16 * S  # top of the grass row
NARRATOR = ('en-gb+m3', 42, 150)  # espeak voice, pitch, words per minute
HERO = ('en-us+m3', 58, 175)


def sprite(name):
    return ATLAS[name]


def anim(prefix, count, t, rate=8):
    return sprite('%s_%d' % (prefix, int(t * rate) % count))


def stand(frame, rgba, x, flip=False, lift=0):
    """A character with its feet on the ground at film x."""
    blit(frame, rgba, x, GROUND - rgba.shape[0] * S - lift, S, flip)


# --- scenery -------------------------------------------------------------------

def valley(frame, t, pan=0.0, night=0.0):
    blit(frame, sprite('bg_sky'), 0, 0, S)
    tile_row(frame, sprite('bg_hills'), GROUND - 190, t * pan * 0.4, S)
    tile_row(frame, sprite('bg_trees'), GROUND - 200, t * pan, S)
    ground(frame, t * pan * 2, 'grass')
    if night:
        fill(frame, (16, 14, 48), night)


def ground(frame, offset, kind):
    tile_row(frame, sprite('tile_%s_m' % kind if kind == 'grass' else 'tile_stone_top'), GROUND, offset, S)
    tile_row(frame, sprite('tile_dirt' if kind == 'grass' else 'tile_stone'), GROUND + 16 * S, offset, S)


def village(frame, t, alarmed=False):
    blit(frame, sprite('prop_windmill_tower'), 470, GROUND - 48 * S, S)
    blit(frame, anim('prop_windmill_blades', 4, t, 6), 470 + 12 * S - 41, GROUND - 48 * S - 41 + 6, S)
    blit(frame, sprite('prop_lamp'), 120, GROUND - 40 * S, S)
    blit(frame, sprite('prop_tree_0'), 20, GROUND - 44 * S, S)
    mood = 'talk' if alarmed else 'idle'
    hop = (lambda k: abs(math.sin(t * 9 + k)) * 6) if alarmed else (lambda k: 0)
    stand(frame, anim('elder_' + mood, 2, t, 3), 220, lift=hop(0))
    stand(frame, anim('farmer_' + mood, 2, t + 0.3, 3), 300, True, lift=hop(1))
    stand(frame, anim('miner_' + mood, 2, t + 0.6, 3), 380, True, lift=hop(2))
    for i, x in enumerate((170, 260, 420)):
        blit(frame, sprite('prop_flower_%d' % i), x, GROUND - 10 * S, S)


def ship(frame, x, y, t, hurt=False):
    body = sprite('boss_body_hurt' if hurt else 'boss_body')
    bob = math.sin(t * 2.2) * 6
    for gx in (40, 176):
        blit(frame, anim('boss_flame', 3, t, 12), x + gx + 6, y + bob + 128, S)
    blit(frame, body, x, y + bob, S)
    blit(frame, sprite('boss_gun'), x + 64, y + bob + 110, S)
    blit(frame, sprite('boss_gun'), x + 160, y + bob + 110, S)


def caption(frame, lines, t, duration):
    """Subtitles on a dark band at the foot of the picture."""
    a = fade(t, duration, 0.3)
    if a <= 0:
        return
    top = HEIGHT - 14 - 22 * len(lines)
    fill(frame, (12, 10, 24), 0.55 * a, (0, top - 8, WIDTH, HEIGHT))
    for i, line in enumerate(lines):
        centred_text(frame, line, top + 22 * i, (240, 236, 220), 2, a)


def black_fade(frame, t, duration, edge=0.6):
    fill(frame, (0, 0, 0), 1 - fade(t, duration, edge))


# --- the films -------------------------------------------------------------------
# Each shot: seconds, draw(frame, t), narration (voice, start seconds, text) or None,
# and the subtitle lines.

def opening():
    def calm(f, t):
        valley(f, t)
        village(f, t)

    def arrival(f, t):
        valley(f, t, night=min(0.55, t / 3))
        village(f, t, alarmed=t > 3)
        ship(f, WIDTH - t * 60, 30, t)

    def theft(f, t):
        valley(f, t, night=0.55)
        village(f, t, alarmed=True)
        for i in range(7):
            rise = ((t * 70 + i * 40) % 200)
            blit(f, anim('prop_gem', 6, t + i * 0.2, 10), 180 + i * 40, GROUND - 30 - rise, S)
        ship(f, 200 - max(0, t - 3.5) * 160, 30 - max(0, t - 3.5) * 30, t)

    def hero(f, t):
        valley(f, t, night=max(0.0, 0.55 - t / 2))
        cabinet = ('prop_cabinet_closed' if t < 1 else 'prop_cabinet_open' if t > 2.2 else
                   'prop_cabinet_opening_%d' % min(4, int((t - 1) * 4)))
        blit(f, sprite(cabinet), 120, GROUND - 48 * S, S)
        if t > 2.2:
            x = 132 + max(0.0, t - 3.6) * 150
            stand(f, anim('hero_run', 8, t, 14) if t > 3.6 else anim('hero_idle', 4, t, 5), x)

    def title(f, t):
        valley(f, t)
        logo = sprite('ui_logo')
        blit(f, logo, (WIDTH - logo.shape[1] * S) // 2, 110, S, alpha=fade(t, 5, 1.0))
        centred_text(f, 'Bring the treasures home!', 200, (255, 230, 140), 2, fade(t - 1, 4, 0.8))
        black_fade(f, t, 5, 0.8)

    return [
        (7, lambda f, t: (calm(f, t), black_fade(f, t, 99, 1.0)), (NARRATOR, 0.8,
         'In a quiet valley between the hills, there was a little village.'),
         ['In a quiet valley between the hills,', 'there was a little village.']),
        (8, arrival, (NARRATOR, 0.6, 'Then one night, a great ship came over the hills.'),
         ['Then one night, a great ship', 'came over the hills.']),
        (7, theft, (NARRATOR, 0.3, 'It took the village treasures, and flew off to the cliffs.'),
         ['It took the village treasures', 'and flew off to the cliffs.']),
        (7, hero, (NARRATOR, 0.8, 'But one hero would not let them go.'), ['But one hero would not let them go.']),
        (5, title, (HERO, 0.6, "Let's go!"), []),
    ]


def boss_intro():
    def cliffs(f, t):
        blit(f, sprite('bg_sky'), 0, 0, S)
        fill(f, (30, 10, 40), 0.5)
        tile_row(f, sprite('bg_hills'), GROUND - 190, t * 4, S)
        fill(f, (30, 10, 40), 0.3)
        ground(f, 0, 'stone')
        shake = math.sin(t * 50) * 3 if t > 6.5 else 0
        ship(f, 300 + math.sin(t * 0.8) * 20, 40 + shake, t)
        stand(f, anim('hero_idle', 4, t, 5), 90)
        if t > 6.5:
            fill(f, (255, 255, 255), max(0.0, 1 - (t - 6.5) * 2))
        black_fade(f, t, 9, 0.5)

    return [
        (9, cliffs, (NARRATOR, 0.5, 'High above the cliffs, the ship was waiting.'),
         ['High above the cliffs,', 'the ship was waiting.']),
    ]


CREDITS = [
    ('THE END', (255, 230, 140)), ('', None),
    ('Story, design and code', (160, 200, 255)), ('The studio team', None), ('', None),
    ('Pixel art and animation', (160, 200, 255)), ('Drawn with our own tools', None), ('', None),
    ('Music and sound', (160, 200, 255)), ('Played by our little tracker', None), ('', None),
    ('Voices', (160, 200, 255)), ('espeak-ng', None), ('', None),
    ('Built on', (160, 200, 255)), ('SDL2, OpenAL, Box2D', None), ('Theora and Vorbis', None), ('', None),
    ('Thanks for playing!', (255, 230, 140)),
]


def ending():
    def fall(f, t):
        valley(f, t, night=0.4)
        ship(f, 200 + t * 30, 30 + t * t * 14, t, hurt=int(t * 8) % 2 == 0)
        for i in range(5):
            k = int(t * 10 + i * 3)
            blit(f, sprite('fx_boom_%d' % (k % 5)), 220 + (i * 53 + k * 7) % 220 + t * 30,
                 60 + (i * 37) % 90 + t * t * 14, S)
        black_fade(f, t, 7, 0.6)

    def joy(f, t):
        valley(f, t)
        village(f, t, alarmed=True)
        for i in range(9):
            y = (t * 90 + i * 53) % (GROUND + 20) - 20
            blit(f, anim('prop_gem', 6, t + i * 0.3, 10), 40 + i * 68, y, S)
        jump = abs(math.sin(t * 4)) * 40
        stand(f, sprite('hero_jump_0' if jump > 8 else 'hero_idle_0'), 140, lift=jump)
        black_fade(f, t, 8, 0.6)

    line_gap = 26
    scroll_time = 24.0

    def credits(f, t):
        blit(f, sprite('bg_sky'), 0, 0, S)
        fill(f, (14, 12, 40), 0.6)
        ground(f, t * 120, 'grass')
        stand(f, anim('hero_run', 8, t, 14), 60)
        speed = (HEIGHT + len(CREDITS) * line_gap - 150) / (scroll_time - 3)
        top = HEIGHT - t * speed
        for i, (text, colour) in enumerate(CREDITS):
            y = top + i * line_gap
            last = i == len(CREDITS) - 1
            y = max(y, 150) if last else y  # the thanks stop in the middle
            if -20 < y < GROUND - 20:
                centred_text(f, text, int(y), colour or (240, 236, 220), 2)
        black_fade(f, t, scroll_time, 1.0)

    return [
        (7, fall, (NARRATOR, 0.5, 'The ship fell from the sky,'), ['The ship fell from the sky,']),
        (8, joy, (NARRATOR, 0.3, 'and the treasures came home to the village.'),
         ['and the treasures came home', 'to the village.']),
        (scroll_time, credits, (HERO, 1.0, 'We did it!'), []),
    ]


FILMS = {'opening': (opening, 'opening'), 'boss_intro': (boss_intro, 'boss_intro'), 'ending': (ending, 'ending')}


# --- sound -----------------------------------------------------------------------

def speak(voice, text, tmp):
    name, pitch, speed = voice
    path = os.path.join(tmp, 'line.wav')
    subprocess.run(['espeak-ng', '-v', name, '-p', str(pitch), '-s', str(speed), '-w', path, text], check=True)
    with wave.open(path) as w:
        if w.getframerate() != RATE or w.getnchannels() != 1:
            raise RuntimeError('espeak-ng gave %d Hz, %d channels' % (w.getframerate(), w.getnchannels()))
        data = np.frombuffer(w.readframes(w.getnframes()), '<i2').astype(np.float32) / 32768
    nonzero = np.nonzero(np.abs(data) > 0.01)[0]
    return data[nonzero[0]:nonzero[-1] + 1] if len(nonzero) else data


def soundtrack(name, shots, tmp):
    total = int(round(sum(s[0] for s in shots) * FPS)) * RATE // FPS
    music = np.array(compose.render(compose.parse_song(os.path.join(HERE, 'songs', name + '.txt'))), np.float32)
    mix = np.resize(music, total) * 0.45
    # the music fades in and out with the pictures
    ramp = np.minimum(1, np.minimum(np.arange(total) / (RATE * 1.0), (total - np.arange(total)) / (RATE * 1.5)))
    mix *= ramp
    start = 0.0
    for duration, _, narration, _ in shots:
        if narration:
            voice, at, text = narration
            line = speak(voice, text, tmp) * 0.95
            i = int((start + at) * RATE)
            end = min(total, i + len(line))
            mix[i:end] = mix[i:end] * 0.55 + line[:end - i]  # the music ducks under the voice
        start += duration
    path = os.path.join(tmp, 'soundtrack.wav')
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes((np.clip(mix, -1, 1) * 32767).astype('<i2').tobytes())
    return path


SKIP_HINT = 'Enter, click or tap: skip'


def with_captions(shots):
    def shot(duration, draw, lines, first):
        def drawn(f, t):
            draw(f, t)
            if lines:
                caption(f, lines, t - 0.3, duration - 0.6)
            if first and t < 4:  # the game skips a film on a confirm, jump, click or tap
                film.draw_text(f, SKIP_HINT, WIDTH - film.text_width(SKIP_HINT) - 8, 8, (200, 196, 220), 1,
                               fade(t, 4, 0.5))
        return duration, drawn
    return [shot(d, draw, lines, i == 0) for i, (d, draw, _, lines) in enumerate(shots)]


def make(name):
    make_shots, song = FILMS[name]
    shots = make_shots()
    os.makedirs(OUT, exist_ok=True)
    out = os.path.join(OUT, name + '.ogv')
    with tempfile.TemporaryDirectory() as tmp:
        wav = soundtrack(song, shots, tmp)
        film.encode(with_captions(shots), wav, out + '.tmp.ogv')
    os.replace(out + '.tmp.ogv', out)
    print('%-10s %5.1f s %8d bytes' % (name, sum(s[0] for s in shots), os.path.getsize(out)))


def main(names):
    if names[:1] == ['--still']:  # --still FILM SECONDS OUT.png
        shots = with_captions(FILMS[names[1]][0]())
        film.write_png(names[3], film.still(shots, float(names[2])))
        return
    for name in names or FILMS:
        if name not in FILMS:
            sys.exit('unknown film %r (films: %s)' % (name, ', '.join(FILMS)))
        make(name)


if __name__ == '__main__':
    main(sys.argv[1:])
