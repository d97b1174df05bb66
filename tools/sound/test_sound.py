#!/usr/bin/env python3
"""Checks for the synthesiser and the song tracker.

    python3 -m unittest discover -s tools/sound -p 'test_*.py'
"""
import math
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compose  # noqa: E402
import synth  # noqa: E402


def song_from(text):
    with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False) as f:
        f.write(text)
    try:
        return compose.parse_song(f.name)
    finally:
        os.remove(f.name)


class SynthTest(unittest.TestCase):
    def test_note_names(self):
        for name, hz in (('A4', 440.0), ('A3', 220.0), ('C#5', 554.37), ('Db5', 554.37), ('Bb3', 233.08)):
            self.assertAlmostEqual(synth.note_freq(name), hz, places=1, msg=name)

    def test_seamless_loop_has_no_jump_at_the_seam(self):
        # 440 Hz does not fit a whole number of cycles in 0.3 s, so a plain cut would click
        sig = synth.osc(440, 0.3 + 0.05, 'sine')
        loop = synth.loop_seamless(sig, 0.05)
        self.assertEqual(len(loop), len(sig) - synth.n_of(0.05))
        seam = abs(loop[0] - loop[-1])
        biggest_step = max(abs(a - b) for a, b in zip(loop, loop[1:]))
        self.assertLessEqual(seam, biggest_step * 1.05)

    def test_band_limited_square_stays_in_range(self):
        sq = synth.osc(3000, 0.05, 'square', 0.25)
        self.assertLess(max(abs(s) for s in sq), 1.3)
        self.assertAlmostEqual(sum(sq) / len(sq), -0.5, delta=0.05)   # duty 0.25 -> mean -0.5


class TrackerTest(unittest.TestCase):
    def test_sharps_survive_comment_stripping(self):
        s = song_from('tempo 120\nsteps 4\nchords Am  # one bar\nvoice a square\nG#5 . - A5   # tail\n')
        self.assertEqual(s['voices'][0].notes, ['G#5', '.', '-', 'A5'])

    def test_holds_rests_and_chord_degrees(self):
        s = song_from('tempo 120\nsteps 4\nchords Am C\nvoice a square\nA4 . - C5 | E5 - - .\n'
                      'voice b bass octave=2\npattern R 3 5 8\n')
        lead, bass = s['voices']
        self.assertEqual(list(compose.events(s, lead)), [(0, 2, 69), (3, 1, 72), (4, 1, 76)])
        # roots sit in octave 2: A minor A2 C3 E3 A3, then C major C2 E2 G2 C3
        self.assertEqual([m for _, _, m in compose.events(s, bass)], [45, 48, 52, 57, 36, 40, 43, 48])

    def test_song_is_exact_length_and_tails_wrap_to_the_start(self):
        s = song_from('tempo 120\nsteps 4\nchords C\nvoice a pad\n- - - C4\n')
        sig = compose.render(s)
        self.assertEqual(len(sig), int(round(2.0 * synth.RATE)))     # one 4/4 bar at 120 BPM
        head = sig[:int(0.1 * synth.RATE)]
        self.assertGreater(max(abs(x) for x in head), 0.01)          # the last note rings on into bar 1

    def test_every_song_parses(self):
        for name in sorted(os.listdir(compose.SONGS)):
            s = compose.parse_song(os.path.join(compose.SONGS, name))
            total = len(s['chords']) * s['steps']
            for v in s['voices']:
                if v.notes:
                    self.assertLessEqual(len(v.notes), total, '%s: %s is longer than the song' % (name, v.name))
                    self.assertEqual(total % len(v.notes), 0, '%s: %s does not fill whole repeats' % (name, v.name))
                for tk in v.notes:
                    if tk not in ('.', '-'):
                        self.assertTrue(math.isfinite(synth.note_freq(tk)), tk)


if __name__ == '__main__':
    unittest.main()
