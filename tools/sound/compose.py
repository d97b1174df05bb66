#!/usr/bin/env python3
"""A tiny tracker: renders the songs in tools/sound/songs/*.txt to content/music/*.ogg.

    python3 tools/sound/compose.py           # every song
    python3 tools/sound/compose.py level     # one song

Song files are plain text (see songs/level.txt for the commented format).
Each song renders to exactly its bar count; note tails and echoes that run
past the end are folded back onto the start, so the file loops seamlessly.
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import (RATE, bandpass, exp_decay, highpass, lowpass, noise, note_freq, osc, write_ogg)  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
SONGS = os.path.join(HERE, 'songs')
OUT = os.path.join(ROOT, 'content', 'music')

CHORD_SHAPES = {'': [0, 4, 7], 'm': [0, 3, 7], '7': [0, 4, 7, 10], 'm7': [0, 3, 7, 10], 'maj7': [0, 4, 7, 11],
                'sus': [0, 5, 7], 'dim': [0, 3, 6]}
NOTE_INDEX = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def parse_chord(name):
    root = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest[:1] in ('#', 'b'):
        root += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    if rest not in CHORD_SHAPES:
        raise ValueError('unknown chord ' + name)
    return root % 12, CHORD_SHAPES[rest]


def midi_freq(m):
    return 440.0 * 2 ** ((m - 69) / 12)


class Voice:
    def __init__(self, name, inst, opts):
        self.name, self.inst, self.opts = name, inst, opts
        self.notes = []     # explicit note tokens
        self.pattern = []   # chord-relative tokens, one bar
        self.drum = []      # hit tokens, cycled

    def opt(self, key, default):
        return float(self.opts.get(key, default))


def parse_song(path):
    song = {'tempo': 120, 'steps': 8, 'chords': [], 'voices': [], 'swing': 0.0}
    voice = None
    with open(path) as f:
        for lineno, raw in enumerate(f, 1):
            # '#' opens a comment only at a word start, so sharps like G#5 survive
            line = re.split(r'(?:^|\s)#', raw, maxsplit=1)[0].strip()
            if not line:
                continue
            words = line.split()
            key = words[0]
            if key in ('tempo', 'steps'):
                song[key] = int(words[1])
            elif key == 'swing':
                song['swing'] = float(words[1])
            elif key == 'chords':
                song['chords'] += [w for w in words[1:] if w != '|']
            elif key == 'voice':
                opts = dict(w.split('=', 1) for w in words[3:])
                voice = Voice(words[1], words[2], opts)
                song['voices'].append(voice)
            elif key == 'pattern':
                voice.pattern += [w for w in words[1:] if w != '|']
            elif key == 'drum':
                voice.drum += [w for w in words[1:] if w != '|']
            elif voice is not None:
                voice.notes += [w for w in words if w != '|']
            else:
                raise ValueError('%s:%d: cannot read %r' % (path, lineno, raw))
    return song


# --- instruments: each returns samples for one note ------------------------

def adsr(n, attack, decay, sustain, release, gate):
    out = []
    a, d, r, g = (max(1, int(x * RATE)) for x in (attack, decay, release, gate))
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1 - (1 - sustain) * (i - a) / d
        else:
            v = sustain
        if i >= g:
            v *= max(0.0, 1 - (i - g) / r)
        out.append(v)
    return out


def inst_note(inst, freq, dur, v):
    """dur is the gate time; the note rings for its release after that."""
    rel = {'pad': 0.4, 'pluck': 0.25, 'bell': 0.6}.get(inst, 0.06)
    n = int((dur + rel) * RATE)
    t = n / RATE
    if inst in ('square', 'pulse'):
        s = osc(freq, t, 'square', v.opt('duty', 0.5), vib=v.opt('vib', 0.0), vib_rate=5.5)
        e = adsr(n, 0.004, 0.12, 0.65, rel, dur)
    elif inst == 'tri':
        s = osc(freq, t, 'tri', vib=v.opt('vib', 0.0), vib_rate=5.0)
        e = adsr(n, 0.006, 0.2, 0.7, rel, dur)
    elif inst == 'bass':
        s = [0.75 * a + 0.25 * b for a, b in zip(osc(freq, t, 'tri'), osc(freq, t, 'square', 0.5))]
        s = lowpass(s, 900)
        e = adsr(n, 0.003, 0.1, 0.8, rel, dur)
    elif inst == 'pad':
        s = [a + b for a, b in zip(osc(freq * 0.997, t, 'saw'), osc(freq * 1.003, t, 'saw'))]
        s = lowpass(lowpass(s, v.opt('cutoff', 1100)), v.opt('cutoff', 1100))
        e = adsr(n, 0.25, 0.3, 0.8, rel, dur)
    elif inst == 'pluck':
        s = osc(freq, t, 'square', v.opt('duty', 0.125))
        s = lowpass(s, v.opt('cutoff', 3000))
        e = [math.exp(-i / (0.09 * RATE)) for i in range(n)]
    elif inst == 'bell':
        s = [a + 0.35 * b + 0.12 * c for a, b, c in
             zip(osc(freq, t, 'sine'), osc(freq * 2.0, t, 'sine'), osc(freq * 3.01, t, 'sine'))]
        e = [math.exp(-i / (0.35 * RATE)) for i in range(n)]
    else:
        raise ValueError('unknown instrument ' + inst)
    return [a * b for a, b in zip(s, e)]


def drum_hit(inst, seed):
    if inst == 'kick':
        n = int(0.2 * RATE)
        ph, out = 0.0, []
        for i in range(n):
            tt = i / RATE
            f = 40 + 110 * math.exp(-tt / 0.03)
            ph += f / RATE
            out.append(math.sin(2 * math.pi * ph) * math.exp(-tt / 0.07))
        return out
    if inst == 'snare':
        body = exp_decay(osc(185, 0.15, 'tri'), 0.03)
        rattle = exp_decay(bandpass(noise(0.15, seed), 2500, 0.8), 0.045)
        return [0.6 * a + 1.4 * b for a, b in zip(body, rattle)]
    if inst == 'hat':
        return [0.8 * s for s in exp_decay(highpass(noise(0.05, seed), 6000), 0.012)]
    if inst == 'shaker':
        return exp_decay(bandpass(noise(0.08, seed), 5000, 1.5), 0.02)
    raise ValueError('unknown drum ' + inst)


# --- rendering ---------------------------------------------------------------

def events(song, v):
    """Yield (step, length_in_steps, midi or None) for a voice."""
    steps = song['steps']
    total = len(song['chords']) * steps
    toks = []
    if v.notes:
        toks = [v.notes[i % len(v.notes)] for i in range(total)]
        base = None
        for i, tk in enumerate(toks):
            if tk not in ('.', '-'):
                toks[i] = ('N', int(round(69 + 12 * math.log2(note_freq(tk) / 440.0))))
    elif v.pattern:
        octave = int(v.opts.get('octave', 2))
        for i in range(total):
            tk = v.pattern[i % len(v.pattern)]
            if tk in ('.', '-'):
                toks.append(tk)
                continue
            root, shape = parse_chord(song['chords'][i // steps])
            up = 0
            while tk.endswith('+'):
                up += 12
                tk = tk[:-1]
            deg = {'R': 0, '1': 0, '3': 1, '5': 2, '7': 3}
            if tk == '8':
                semi = 12
            else:
                k = deg[tk]
                semi = shape[k] if k < len(shape) else 12
            toks.append(('N', 12 * (octave + 1) + root + semi + up))
    i = 0
    while i < total:
        tk = toks[i]
        if isinstance(tk, tuple):
            j = i + 1
            while j < total and toks[j] == '.':
                j += 1
            yield i, j - i, tk[1]
            i = j
        else:
            i += 1


def render(song):
    step = 60.0 / song['tempo'] / (song['steps'] / 4)
    bars = len(song['chords'])
    total_steps = bars * song['steps']
    length = int(round(total_steps * step * RATE))
    mixbuf = [0.0] * length

    def when(s):
        t = s * step
        if song['swing'] and s % 2 == 1:
            t += step * song['swing']
        return int(round(t * RATE))

    def add(sig, start, vol, buf):
        for i, x in enumerate(sig):
            buf[(start + i) % length] += x * vol

    for v in song['voices']:
        buf = [0.0] * length
        vol = v.opt('vol', 0.3)
        if v.inst in ('kick', 'snare', 'hat', 'shaker'):
            pat = v.drum
            for s in range(total_steps):
                tk = pat[s % len(pat)]
                if tk in ('x', 'X'):
                    add(drum_hit(v.inst, s), when(s), vol * (1.25 if tk == 'X' else 1.0), buf)
        else:
            transpose = int(v.opts.get('transpose', 0))
            cache = {}
            for s, ln, m in events(song, v):
                key = (m, ln)
                if key not in cache:
                    cache[key] = inst_note(v.inst, midi_freq(m + transpose), ln * step * 0.92, v)
                add(cache[key], when(s), vol, buf)
        echo = v.opts.get('echo')
        if echo:
            delay, fb = (float(x) for x in echo.split(':'))
            d = int(delay * RATE)
            # feedback delay around the loop: a few passes settle it
            wet = buf[:]
            for _ in range(6):
                wet = [buf[i] + fb * wet[(i - d) % length] for i in range(length)]
            buf = wet
        for i in range(length):
            mixbuf[i] += buf[i]
    peak = max(abs(x) for x in mixbuf) or 1.0
    g = 0.8 / peak
    return [math.tanh(1.2 * x * g) / math.tanh(1.2) * 0.9 for x in mixbuf]


def main(names):
    os.makedirs(OUT, exist_ok=True)
    files = sorted(f[:-4] for f in os.listdir(SONGS) if f.endswith('.txt'))
    for name in names or files:
        song = parse_song(os.path.join(SONGS, name + '.txt'))
        sig = render(song)
        write_ogg(os.path.join(OUT, name + '.ogg'), sig, quality=0)
        print('%-8s %5.1f s' % (name, len(sig) / RATE))


if __name__ == '__main__':
    main(sys.argv[1:])
