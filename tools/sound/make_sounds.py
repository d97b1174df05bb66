#!/usr/bin/env python3
"""Synthesises every sound effect into content/sounds/<name>.ogg (mono, 22050 Hz).

    python3 tools/sound/make_sounds.py            # all
    python3 tools/sound/make_sounds.py jump land  # just these

Needs oggenc (Debian vorbis-tools).  Each effect is a function below; names
ending in a loop mark are cut to repeat seamlessly.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import (RATE, am, bandpass, concat, crush, drive, env, exp_decay, fade, gain, highpass,  # noqa: E402
                   loop_seamless, lowpass, mix, noise, normalize, note_freq, osc, silence, sweep, write_ogg)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
OUT = os.path.join(ROOT, 'content', 'sounds')
SOUNDS = {}
LOOPS = set()


def sound(name, loop=False):
    def reg(fn):
        SOUNDS[name] = fn
        if loop:
            LOOPS.add(name)
        return fn
    return reg


def blip(freq, dur, wave='square', duty=0.25, tau=None, vib=0.0):
    s = osc(freq, dur, wave, duty, vib=vib)
    return exp_decay(s, tau) if tau else env(s, 0.002)


def thud(f0=140, f1=45, dur=0.15, seed=0, body=1.0, grit=0.4):
    tone = exp_decay(osc(sweep(f0, f1, dur * 0.6), dur, 'sine'), dur * 0.35)
    n = exp_decay(lowpass(noise(dur, seed), 900), dur * 0.15)
    return mix(gain(tone, body), gain(n, grit))


def knock(freq, dur=0.08, seed=0):
    t = exp_decay(mix(osc(freq, dur, 'sine'), gain(osc(freq * 2.3, dur, 'sine'), 0.4)), 0.018)
    n = exp_decay(bandpass(noise(dur, seed), freq * 3, 1.5), 0.01)
    return mix(t, gain(n, 0.8))


def chirp(f0, f1, dur, seed=0):
    return env(osc(sweep(f0, f1, dur), dur, 'sine', vib=0.03, vib_rate=40), 0.005, curve=1.5)


def arp(notes, step, wave='square', duty=0.25, tail=0.12, level=1.0):
    parts, at = [], []
    for i, nm in enumerate(notes):
        f = note_freq(nm) if isinstance(nm, str) else nm
        parts.append(gain(exp_decay(osc(f, step + tail, wave, duty), (step + tail) * 0.4), level))
        at.append(i * step)
    return mix(*parts, at=at)


# --- movement -------------------------------------------------------------

@sound('jump')
def _():
    s = env(osc(sweep(260, 720, 0.11), 0.14, 'square', 0.25), 0.003, curve=1.3)
    w = env(bandpass(noise(0.12, 1), 2500, 0.8), 0.01)
    return mix(gain(s, 0.5), gain(w, 0.3))


@sound('land')
def _():
    return mix(thud(130, 45, 0.14, 2), gain(env(highpass(noise(0.06, 3), 1500), 0.001), 0.25))


def step(kind, seed):
    if kind == 'grass':
        n = bandpass(noise(0.07, seed), 3000 + seed * 150, 0.9)
        return mix(exp_decay(n, 0.018), gain(thud(110, 60, 0.05, seed, grit=0.2), 0.5))
    if kind == 'stone':
        n = exp_decay(highpass(noise(0.04, seed), 2500), 0.006)
        return mix(n, gain(knock(900 + seed * 40, 0.05, seed), 0.5), gain(thud(150, 80, 0.04, seed), 0.4))
    return mix(knock(210 + seed * 12, 0.09, seed), gain(thud(120, 70, 0.05, seed), 0.4))


for _kind in ('grass', 'stone', 'wood'):
    SOUNDS['step_' + _kind] = (lambda k: lambda: step(k, 1))(_kind)
    SOUNDS['step_%s_2' % _kind] = (lambda k: lambda: step(k, 4))(_kind)


@sound('bounce_soft')
def _():
    return env(osc(sweep(180, 330, 0.08), 0.2, 'sine', vib=0.06, vib_rate=18), 0.003, curve=2)


@sound('bounce_hard')
def _():
    b = env(osc(sweep(220, 520, 0.06), 0.18, 'tri', vib=0.05, vib_rate=22), 0.001, curve=2.5)
    return mix(b, gain(knock(400, 0.05, 2), 0.5))


@sound('trampoline')
def _():
    b = env(osc(sweep(140, 620, 0.25, 0.7), 0.45, 'sine', vib=0.08, vib_rate=14), 0.003, curve=1.6)
    tw = env(osc(sweep(280, 1240, 0.25, 0.7), 0.3, 'tri'), 0.003, curve=3)
    return mix(b, gain(tw, 0.25))


# --- combat ---------------------------------------------------------------

@sound('punch')
def _():
    whoosh = env(lowpass(noise(0.1, 5), sweep(600, 3000, 0.08)), 0.03, curve=1.5)
    hit = thud(170, 60, 0.12, 6, grit=0.8)
    return drive(mix(gain(whoosh, 0.4), hit, at=[0, 0.04]), 2.0)


@sound('clap')
def _():
    bursts = [exp_decay(bandpass(noise(0.03, 7 + i), 1400, 1.2), 0.006) for i in range(3)]
    tail = exp_decay(bandpass(noise(0.16, 11), 1200, 1.0), 0.04)
    return mix(*bursts, gain(tail, 0.9), at=[0, 0.009, 0.018, 0.024])


@sound('pound')
def _():
    boom = exp_decay(osc(sweep(110, 32, 0.3), 0.45, 'sine'), 0.14)
    crunch = exp_decay(lowpass(noise(0.35, 8), sweep(2500, 300, 0.3)), 0.07)
    return drive(mix(boom, gain(crunch, 0.8)), 2.5)


for _i, _root in enumerate(('C5', 'E5', 'G5'), 1):
    def _pa(root=_root, level=_i):
        f = note_freq(root)
        rise = env(osc(sweep(f * 0.5, f, 0.12), 0.16, 'square', 0.3), 0.002, curve=1.2)
        ping = exp_decay(mix(osc(f * 2, 0.3, 'sine'), gain(osc(f * 3, 0.3, 'sine'), 0.3)), 0.08)
        return mix(gain(rise, 0.45), gain(ping, 0.25 + 0.1 * level), at=[0, 0.1])
    SOUNDS['pound_activate_%d' % _i] = _pa


@sound('hurt_1')
def _():
    return hurt(640, 1)


@sound('hurt_2')
def _():
    return hurt(560, 2)


@sound('hurt_3')
def _():
    return hurt(720, 3)


def hurt(f, seed):
    ow = env(osc(sweep(f, f * 0.45, 0.22), 0.25, 'square', 0.35, vib=0.04, vib_rate=30), 0.002, curve=1.3)
    hit = exp_decay(lowpass(noise(0.08, seed), 2000), 0.02)
    return mix(gain(ow, 0.5), gain(hit, 0.7))


@sound('death')
def _():
    notes = ['G4', 'F#4', 'F4', 'E4', 'Eb4', 'D4', 'C#4', 'C4']
    a = arp(notes, 0.07, 'square', 0.4, tail=0.05, level=0.5)
    low = exp_decay(osc(sweep(200, 50, 0.8), 0.9, 'tri'), 0.3)
    return mix(a, gain(low, 0.5))


@sound('enemy_hurt')
def _():
    sq = env(osc(sweep(420, 200, 0.14), 0.16, 'saw', vib=0.12, vib_rate=45), 0.002)
    return mix(lowpass(sq, 2500), gain(exp_decay(noise(0.05, 12), 0.012), 0.5))


@sound('enemy_death')
def _():
    pop = exp_decay(osc(sweep(900, 120, 0.08), 0.1, 'square', 0.5), 0.03)
    splat = exp_decay(lowpass(noise(0.4, 13), sweep(3000, 200, 0.35)), 0.09)
    return mix(gain(pop, 0.5), splat, at=[0, 0.02])


@sound('bug_step')
def _():
    return gain(exp_decay(highpass(noise(0.025, 14), 4000), 0.004), 0.8)


@sound('zombie_step')
def _():
    squish = exp_decay(lowpass(noise(0.12, 15), 700), 0.03)
    return mix(thud(90, 40, 0.14, 15), gain(squish, 0.6))


@sound('zombie_jump')
def _():
    g = env(osc(sweep(95, 190, 0.25), 0.3, 'saw', vib=0.05, vib_rate=9), 0.02)
    return lowpass(g, 900)


@sound('zombie_wake')
def _():
    dur = 0.9
    g = osc(lambda t: 100 + 30 * math.sin(TAUF * 1.4 * t) + 20 * t, dur, 'saw', vib=0.04, vib_rate=7)
    g = bandpass(g, 500, 1.2)
    g = mix(g, gain(bandpass(osc(105, dur, 'saw'), 900, 2), 0.5))
    return env(g, 0.08, curve=0.8, release=0.2)


TAUF = 2 * math.pi


@sound('drone_hum', loop=True)
def _():
    dur = 1.0 + 0.1
    a = osc(110, dur, 'saw')
    b = osc(113, dur, 'saw')
    rotor = am(mix(a, b), 30, 0.6)
    return lowpass(rotor, 1400)


@sound('bomb_drop')
def _():
    w = env(osc(sweep(1600, 380, 0.55, 'lin'), 0.6, 'sine'), 0.02, sustain=0.6, curve=1)
    return gain(w, 0.6)


@sound('bomb_explode')
def _():
    boom = exp_decay(osc(sweep(80, 30, 0.5), 0.9, 'sine'), 0.25)
    roar = exp_decay(lowpass(noise(1.0, 16), sweep(4000, 250, 0.8)), 0.22)
    crack = exp_decay(noise(0.05, 17), 0.01)
    return drive(mix(boom, roar, crack), 3.0)


@sound('crate_hit')
def _():
    return mix(knock(260, 0.1, 18), gain(thud(160, 80, 0.06, 18), 0.5))


@sound('crate_break')
def _():
    parts = [knock(230 + 40 * i, 0.09, 19 + i) for i in range(4)]
    crunch = exp_decay(bandpass(noise(0.35, 23), 1800, 0.7), 0.07)
    return mix(*parts, crunch, at=[0, 0.03, 0.07, 0.12, 0])


@sound('equip')
def _():
    click = exp_decay(highpass(noise(0.02, 24), 3000), 0.004)
    rise = env(osc(sweep(500, 1100, 0.08), 0.12, 'square', 0.5), 0.002)
    return mix(click, gain(rise, 0.35), gain(knock(1200, 0.04, 25), 0.5), at=[0, 0.03, 0.1])


@sound('holster')
def _():
    fall = env(osc(sweep(1000, 450, 0.08), 0.12, 'square', 0.5), 0.002)
    click = exp_decay(highpass(noise(0.02, 26), 3000), 0.004)
    return mix(gain(fall, 0.35), click, gain(knock(700, 0.05, 27), 0.5), at=[0, 0.1, 0.12])


@sound('out_of_ammo', loop=True)
def _():
    dur = 0.6 + 0.05
    clicks = [exp_decay(bandpass(noise(0.03, 28 + i), 3500, 2), 0.004) for i in range(2)]
    fizz = gain(am(highpass(noise(dur, 30), 5000), 13, 0.8), 0.15)
    return mix(fizz, *clicks, at=[0, 0.05, 0.35])


@sound('flame', loop=True)
def _():
    dur = 2.0 + 0.2
    roar = lowpass(noise(dur, 31), 700)
    body = bandpass(noise(dur, 32), 300, 0.6)
    flutter = am(mix(roar, gain(body, 0.8)), 9, 0.35)
    cr = noise(dur, 33)
    crackle = [c * 3 if abs(c) > 0.995 else 0 for c in cr]
    crackle = exp_decay(crackle, 10)  # keeps level steady; decay tau is long
    return mix(drive(flutter, 1.5), gain(highpass(crackle, 2000), 0.4))


# --- pickups --------------------------------------------------------------

for _i, (_a, _b) in enumerate((('B5', 'E6'), ('C#6', 'F#6'), ('E6', 'A6')), 1):
    SOUNDS['gem_%d' % _i] = (lambda a, b: lambda: mix(
        gain(blip(note_freq(a), 0.07, 'square', 0.5), 0.4),
        gain(exp_decay(osc(note_freq(b), 0.3, 'square', 0.5), 0.08), 0.4),
        gain(exp_decay(osc(note_freq(b) * 2, 0.3, 'sine'), 0.06), 0.2), at=[0, 0.06, 0.06]))(_a, _b)


@sound('health')
def _():
    return arp(['C5', 'E5', 'G5', 'C6'], 0.06, 'tri', tail=0.2)


@sound('fuel')
def _():
    glug = [exp_decay(osc(sweep(180 + 60 * i, 420 + 80 * i, 0.06), 0.08, 'sine'), 0.03) for i in range(3)]
    shine = gain(arp(['G5', 'D6'], 0.05, 'square', 0.5, tail=0.15), 0.4)
    return mix(*glug, shine, at=[0, 0.07, 0.14, 0.2])


@sound('item_get')
def _():
    a = arp(['C5', 'E5', 'G5', 'C6', 'E6'], 0.08, 'square', 0.5, tail=0.05, level=0.35)
    chord = [gain(env(osc(note_freq(n), 0.5, 'tri'), 0.01, curve=1.5), 0.3) for n in ('C6', 'E6', 'G6')]
    return mix(a, *chord, at=[0, 0.4, 0.4, 0.4])


@sound('trade')
def _():
    pings = [gain(exp_decay(mix(osc(f, 0.25, 'sine'), gain(osc(f * 2.76, 0.25, 'sine'), 0.4)), 0.06), 0.5)
             for f in (2093, 2637, 2349, 3136)]
    return mix(*pings, at=[0, 0.05, 0.11, 0.16])


# --- world ----------------------------------------------------------------

@sound('cabinet_open')
def _():
    dur = 0.55
    creak = osc(lambda t: 320 + 140 * math.sin(TAUF * 2.2 * t) + 60 * math.sin(TAUF * 13 * t), dur, 'saw')
    creak = env(bandpass(creak, 1100, 3), 0.05, curve=0.7, release=0.1)
    clunk = knock(180, 0.12, 34)
    return mix(gain(creak, 0.8), clunk, at=[0, 0.5])


@sound('checkpoint')
def _():
    def bell(f, d=0.9):
        return exp_decay(mix(osc(f, d, 'sine'), gain(osc(f * 2.01, d, 'sine'), 0.4),
                             gain(osc(f * 3.4, d, 'sine'), 0.15)), 0.25)
    return mix(gain(bell(note_freq('E6')), 0.5), gain(bell(note_freq('B6')), 0.45), at=[0, 0.12])


@sound('release')
def _():
    pop = exp_decay(osc(sweep(300, 900, 0.03), 0.05, 'sine'), 0.015)
    hiss = env(highpass(noise(0.3, 35), 3000), 0.005, curve=1.5)
    return mix(pop, gain(hiss, 0.4))


@sound('ball_drop')
def _():
    whistle = env(osc(sweep(900, 250, 0.35, 'lin'), 0.4, 'sine'), 0.02, sustain=0.5)
    return mix(gain(whistle, 0.4), thud(120, 40, 0.25, 36, grit=0.6), at=[0, 0.38])


# --- boss -----------------------------------------------------------------

@sound('boss_charge')
def _():
    dur = 1.1
    whine = env(osc(sweep(180, 1300, dur, 1.3), dur, 'saw', vib=0.02, vib_rate=20), dur * 0.9, curve=0.5,
                release=0.05)
    build = env(bandpass(noise(dur, 37), 1500, 0.7), dur * 0.9, curve=0.4, release=0.05)
    return mix(gain(lowpass(whine, 3000), 0.6), gain(build, 0.4))


@sound('boss_shoot')
def _():
    zap = env(osc(sweep(1400, 180, 0.18), 0.22, 'square', 0.5), 0.001, curve=1.5)
    burst = exp_decay(lowpass(noise(0.15, 38), 2500), 0.03)
    return drive(mix(gain(zap, 0.5), burst), 1.5)


@sound('boss_hit')
def _():
    clang = exp_decay(mix(osc(310, 0.6, 'sine'), gain(osc(733, 0.6, 'sine'), 0.6),
                          gain(osc(1129, 0.6, 'sine'), 0.4), gain(osc(1701, 0.6, 'sine'), 0.25)), 0.14)
    hit = exp_decay(noise(0.05, 39), 0.01)
    return drive(mix(clang, hit, thud(120, 50, 0.2, 40)), 1.8)


@sound('guns_init')
def _():
    clicks = [knock(1500 - 200 * i, 0.04, 41 + i) for i in range(4)]
    servo = env(osc(sweep(200, 600, 0.5), 0.55, 'square', 0.5, vib=0.01, vib_rate=50), 0.03, sustain=0.5,
                release=0.1)
    lock = knock(500, 0.12, 45)
    return mix(*clicks, gain(lowpass(servo, 1500), 0.3), lock, at=[0, 0.08, 0.16, 0.24, 0.1, 0.65])


# --- interface ------------------------------------------------------------

for _i, _f in enumerate((1800, 1500, 2100), 1):
    SOUNDS['type_%d' % _i] = (lambda f, s: lambda: gain(mix(
        exp_decay(osc(f, 0.03, 'square', 0.5), 0.006),
        exp_decay(highpass(noise(0.015, s), 3000), 0.002)), 0.5))(_f, 50 + _i)


@sound('select')
def _():
    return arp(['E5', 'B5'], 0.06, 'square', 0.5, tail=0.1, level=0.5)


@sound('menu_move')
def _():
    return gain(exp_decay(osc(note_freq('A5'), 0.06, 'square', 0.25), 0.02), 0.5)


# --- ambience -------------------------------------------------------------

@sound('ambience_wind', loop=True)
def _():
    dur = 6.0 + 0.5
    n = noise(dur, 60)
    gust = lambda t: 350 + 250 * (0.5 + 0.5 * math.sin(TAUF * t / 3.1)) + 120 * math.sin(TAUF * t / 1.3)  # noqa
    w = lowpass(lowpass(n, gust), 900)
    return am(w, 1 / 3.25, 0.5)


@sound('ambience_birds', loop=True)
def _():
    dur = 6.0 + 0.5
    bed = gain(lowpass(lowpass(noise(dur, 61), 500), 500), 0.5)
    calls = []
    at = []
    for k, (t0, f0, f1, d, reps) in enumerate([(0.4, 3200, 4200, 0.07, 3), (1.6, 2600, 2100, 0.12, 2),
                                              (2.9, 3800, 3000, 0.05, 4), (4.3, 2900, 3900, 0.09, 2),
                                              (5.2, 4200, 3400, 0.06, 3)]):
        for r in range(reps):
            calls.append(gain(chirp(f0, f1, d, k), 0.25))
            at.append(t0 + r * (d + 0.04))
    return mix(bed, *calls, at=[0] + at)


@sound('ambience_cave', loop=True)
def _():
    """A low rumble with water dripping somewhere in the dark."""
    dur = 6.0 + 0.5
    rumble = gain(lowpass(lowpass(noise(dur, 62), 120), 120), 0.9)
    drops, at = [], []
    for k, (t0, f) in enumerate([(0.3, 1900), (1.1, 1500), (2.4, 2200), (3.0, 1700), (4.6, 2000), (5.5, 1400)]):
        drops.append(gain(exp_decay(chirp(f, f * 1.6, 0.05, k), 0.03), 0.35))
        at.append(t0)
    return mix(rumble, *drops, at=[0] + at)


LOOP_OVERLAP = {'drone_hum': 0.1, 'out_of_ammo': 0.05, 'flame': 0.2, 'ambience_wind': 0.5,
                'ambience_birds': 0.5, 'ambience_cave': 0.5}


# Loudness targets (RMS) so effects sit together in the mix; peaks stay
# under 0.75 so the encoder never clips.
QUIET = {'step_': 0.09, 'bug_step': 0.06, 'type_': 0.07, 'menu_move': 0.1, 'ambience_': 0.08,
         'drone_hum': 0.12, 'out_of_ammo': 0.1, 'flame': 0.16}


def level(sig, name):
    target = 0.17
    for prefix, rms in QUIET.items():
        if name.startswith(prefix):
            target = rms
    peak = max(abs(s) for s in sig) or 1.0
    rms = (sum(s * s for s in sig) / len(sig)) ** 0.5 or 1.0
    return gain(sig, min(0.75 / peak, target / rms))


def render(name):
    sig = SOUNDS[name]()
    if name in LOOPS:
        sig = loop_seamless(sig, LOOP_OVERLAP[name])
    else:
        sig = fade(sig, 0.001, 0.01)
    return level(sig, name)


def main(names):
    os.makedirs(OUT, exist_ok=True)
    for name in names or sorted(SOUNDS):
        if name not in SOUNDS:
            sys.exit('unknown sound ' + name)
        write_ogg(os.path.join(OUT, name + '.ogg'), render(name))
    print('%d sounds in %s' % (len(names or SOUNDS), OUT))


if __name__ == '__main__':
    main(sys.argv[1:])
