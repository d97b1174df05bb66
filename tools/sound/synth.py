"""Tiny deterministic synthesiser: oscillators, noise, envelopes, filters, WAV/OGG out.

Signals are plain lists of floats at RATE.  Randomness always comes from a
seeded random.Random so every run writes the same samples.
"""
import math
import os
import random
import struct
import subprocess
import wave

RATE = 22050
TAU = 2 * math.pi


def n_of(dur):
    return max(1, int(round(dur * RATE)))


def const(v):
    return lambda t: v


def sweep(f0, f1, dur, curve=1.0):
    """Frequency moving from f0 to f1 over dur (exponential glide by default)."""
    if curve == 'lin':
        return lambda t: f0 + (f1 - f0) * min(1.0, t / dur)
    return lambda t: f0 * (f1 / f0) ** (min(1.0, t / dur) ** curve)


def _blep(t, dt):
    """Polynomial band-limited step: smooths the jump so square and saw waves
    do not alias into a hiss of mirrored harmonics at 22 kHz."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(freq, dur, wave='sine', duty=0.5, vib=0.0, vib_rate=6.0, phase=0.0):
    """freq: number or function of time (s).  vib: vibrato depth as a ratio."""
    f = freq if callable(freq) else const(freq)
    out = []
    ph = phase
    for i in range(n_of(dur)):
        t = i / RATE
        fr = f(t) * (1 + vib * math.sin(TAU * vib_rate * t))
        dt = min(0.5, abs(fr) / RATE)
        ph = (ph + fr / RATE) % 1.0
        if wave == 'sine':
            v = math.sin(TAU * ph)
        elif wave == 'square':
            v = (1.0 if ph < duty else -1.0) + _blep(ph, dt) - _blep((ph - duty) % 1.0, dt)
        elif wave == 'saw':
            v = 2 * ph - 1 - _blep(ph, dt)
        elif wave == 'tri':
            v = 4 * ph - 1 if ph < 0.5 else 3 - 4 * ph
        else:
            raise ValueError(wave)
        out.append(v)
    return out


def noise(dur, seed=0):
    r = random.Random(seed)
    return [r.uniform(-1, 1) for _ in range(n_of(dur))]


def env(sig, attack=0.002, decay=None, sustain=1.0, release=0.0, hold=0.0, curve=2.0):
    """Attack-hold-decay envelope; decay None means decay across the rest."""
    n = len(sig)
    a = n_of(attack)
    hd = n_of(hold) if hold else 0
    out = []
    for i, s in enumerate(sig):
        if i < a:
            g = i / a
        elif i < a + hd:
            g = 1.0
        else:
            span = n_of(decay) if decay else max(1, n - a - hd)
            k = min(1.0, (i - a - hd) / span)
            g = sustain + (1 - sustain) * (1 - k) ** curve
            if decay and k >= 1.0:
                g = sustain
        if release and i > n - n_of(release):
            g *= (n - i) / n_of(release)
        out.append(s * g)
    return out


def exp_decay(sig, tau):
    return [s * math.exp(-i / (tau * RATE)) for i, s in enumerate(sig)]


def lowpass(sig, cutoff):
    """One-pole low-pass; cutoff may be a function of time."""
    fc = cutoff if callable(cutoff) else const(cutoff)
    out, y = [], 0.0
    for i, s in enumerate(sig):
        a = 1 - math.exp(-TAU * min(fc(i / RATE), RATE * 0.45) / RATE)
        y += a * (s - y)
        out.append(y)
    return out


def highpass(sig, cutoff):
    lo = lowpass(sig, cutoff)
    return [s - l for s, l in zip(sig, lo)]


def bandpass(sig, centre, q=1.0):
    """RBJ biquad band-pass (constant peak gain)."""
    w0 = TAU * centre / RATE
    alpha = math.sin(w0) / (2 * q)
    b0, b1, b2 = alpha, 0.0, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w0), 1 - alpha
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in sig:
        y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def gain(sig, g):
    return [s * g for s in sig]


def mix(*sigs, at=None):
    """Sum signals; at gives each one's start time in seconds."""
    at = at or [0.0] * len(sigs)
    n = max(n_of(t) + len(s) for s, t in zip(sigs, at))
    out = [0.0] * n
    for s, t in zip(sigs, at):
        o = int(round(t * RATE))
        for i, v in enumerate(s):
            out[o + i] += v
    return out


def concat(*sigs):
    out = []
    for s in sigs:
        out.extend(s)
    return out


def silence(dur):
    return [0.0] * n_of(dur)


def drive(sig, k=2.0):
    """Soft clipping for grit and loudness."""
    return [math.tanh(k * s) / math.tanh(k) for s in sig]


def crush(sig, steps=16, hold=1):
    """Bit/sample-rate reduction for a chippy edge."""
    out = []
    last = 0.0
    for i, s in enumerate(sig):
        if i % hold == 0:
            last = round(s * steps) / steps
        out.append(last)
    return out


def am(sig, rate, depth):
    return [s * (1 - depth * 0.5 * (1 + math.sin(TAU * rate * i / RATE))) for i, s in enumerate(sig)]


def normalize(sig, peak=0.89):
    m = max((abs(s) for s in sig), default=0)
    if m == 0:
        return sig
    return [s * peak / m for s in sig]


def fade(sig, fin=0.002, fout=0.01):
    n = len(sig)
    a, b = n_of(fin), n_of(fout)
    out = list(sig)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    return out


def loop_seamless(sig, overlap):
    """Fold the tail back over the head with an equal-power crossfade, so the
    clip repeats without a click.  The result is len(sig) - overlap long."""
    k = n_of(overlap)
    body = list(sig[:len(sig) - k])
    tail = sig[len(sig) - k:]
    for i in range(k):
        t = i / k
        body[i] = body[i] * math.sin(t * math.pi / 2) + tail[i] * math.cos(t * math.pi / 2)
    return body


def write_wav(path, sig):
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', int(max(-1, min(1, s)) * 32767)) for s in sig))


def write_ogg(path, sig, quality=0, tmpdir=None):
    """Encode through oggenc with a fixed stream serial so output is repeatable."""
    tmp = path[:-4] + '.wav.tmp'
    write_wav(tmp, sig)
    try:
        subprocess.run(['oggenc', '-Q', '-q', str(quality), '--serial', '1', '-o', path + '.tmp', tmp],
                       check=True)
        os.replace(path + '.tmp', path)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def note_freq(name):
    """'A4' -> 440.0; accepts sharps ('C#5') and flats ('Bb3')."""
    names = {'C': -9, 'D': -7, 'E': -5, 'F': -4, 'G': -2, 'A': 0, 'B': 2}
    semis = names[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in '#b':
        semis += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)
