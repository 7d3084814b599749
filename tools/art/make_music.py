#!/usr/bin/env python3
"""Synthesise the Five Lanes music (stdlib only).

Two loops and three stings, 16-bit PCM mono at 16000 Hz (music needs little treble, and the
files ship in every build, phones and browser included):
  calm        menu and shopping phase, F major, 96 bpm, 4 bars (10 s), loops seamlessly
  fight       fighting phase, A minor, 150 bpm, 4 bars (6.4 s), loops seamlessly
  sting_win   end scene after a win, a bright rising call (1.6 s)
  sting_loss  end scene after a loss to the computer, a falling minor line (2.0 s)
  sting_draw  end scene after a draw, an open suspended chord that resolves (1.7 s)

A loop is rendered into a circular buffer of exactly its length: a note that rings past the
end wraps round to the start, so the last sample leads into the first without a click.
Run from anywhere:  python3 tools/art/make_music.py   -> assets/sounds/*.wav
Output is deterministic (fixed random seeds).
"""
import math
import os
import random
import struct
import wave

RATE = 16000
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sounds"))
TAU = 2.0 * math.pi

NOTE_NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6,
              "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def hz(note):
    """'A4' -> 440.0; 'Bb3', 'F#5' and so on."""
    name, octave = note[:-1], int(note[-1])
    midi = 12 * (octave + 1) + NOTE_NAMES[name]
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def n_samples(seconds):
    return int(round(seconds * RATE))


class Track:
    """A mono buffer; `loop` buffers wrap notes that ring past the end round to the start."""

    def __init__(self, seconds, loop):
        self.buf = [0.0] * n_samples(seconds)
        self.loop = loop

    def add(self, src, start_s, gain=1.0):
        off = n_samples(start_s)
        n = len(self.buf)
        for i, v in enumerate(src):
            j = off + i
            if j >= n:
                if not self.loop:
                    break
                j %= n
            self.buf[j] += v * gain


# ---------------------------------------------------------------- instruments

def envelope(t, dur, attack, release):
    """Linear attack, flat, linear release ending at `dur`."""
    if t < attack:
        return t / attack
    if t > dur - release:
        return max(0.0, (dur - t) / release)
    return 1.0


def pad(freq, dur, attack=0.35, release=0.6):
    """Soft sustained chord voice: sine with a little second harmonic and slow chorus."""
    out = []
    for i in range(n_samples(dur)):
        t = i / RATE
        v = (math.sin(TAU * freq * t) + 0.25 * math.sin(TAU * 2 * freq * t + 0.3)
             + 0.5 * math.sin(TAU * freq * 1.003 * t))
        out.append(v * envelope(t, dur, attack, release))
    return out


def pluck(freq, dur, decay):
    """Bell-like pluck: a few decaying partials, kept under the Nyquist limit."""
    out = [0.0] * n_samples(dur)
    for mult, amp in ((1.0, 1.0), (2.0, 0.45), (3.0, 0.18), (4.0, 0.08)):
        f = freq * mult
        if f > RATE * 0.45:
            continue
        d = decay / (0.6 + 0.4 * mult)
        for i in range(len(out)):
            t = i / RATE
            out[i] += amp * math.sin(TAU * f * t) * math.exp(-t / d)
    for i in range(min(len(out), 40)):
        out[i] *= i / 40.0
    return out


def flute(freq, dur):
    """Breathy lead: sine with a slow vibrato that sets in after the attack."""
    out, ph = [], 0.0
    for i in range(n_samples(dur)):
        t = i / RATE
        vib = 1 + 0.006 * math.sin(TAU * 5.0 * t) * min(1.0, t / 0.3)
        ph += TAU * freq * vib / RATE
        v = math.sin(ph) + 0.12 * math.sin(2 * ph)
        out.append(v * envelope(t, dur, 0.06, 0.18))
    return out


def soft_square(freq, dur, decay=None, release=0.03):
    """Odd harmonics (band-limited): the fight's bass and lead."""
    out = []
    harmonics = [k for k in (1, 3, 5, 7) if freq * k < RATE * 0.45]
    for i in range(n_samples(dur)):
        t = i / RATE
        v = sum(math.sin(TAU * freq * k * t) / k for k in harmonics)
        env = envelope(t, dur, 0.005, release)
        if decay:
            env *= math.exp(-t / decay)
        out.append(v * env)
    return out


def kick(dur=0.22):
    out, ph = [], 0.0
    for i in range(n_samples(dur)):
        t = i / RATE
        ph += TAU * (48 + 90 * math.exp(-t / 0.025)) / RATE
        out.append(math.sin(ph) * math.exp(-t / 0.07) * min(1.0, t / 0.002))
    return out


def noise_hit(dur, decay, seed, tone=0.0, tone_hz=190.0, brightness=0.5):
    """Snare (with tone) or hat (bright, short): noise through a one-pole filter."""
    r = random.Random(seed)
    out, low = [], 0.0
    for i in range(n_samples(dur)):
        t = i / RATE
        x = r.uniform(-1, 1)
        low += (x - low) * brightness
        v = (x - low) if brightness < 0.5 else low
        v += tone * math.sin(TAU * tone_hz * t)
        out.append(v * math.exp(-t / decay))
    return out


# ---------------------------------------------------------------- pieces

def music_calm():
    """F major, 96 bpm, four bars of 4/4: F  Dm  Bb  C, pads, a plucked arpeggio, a tune."""
    beat = 60.0 / 96
    bar = 4 * beat
    tr = Track(4 * bar, loop=True)
    chords = [("F3", "A3", "C4"), ("D3", "F3", "A3"), ("Bb2", "D3", "F3"), ("C3", "E3", "G3")]
    roots = ["F2", "D2", "Bb1", "C2"]
    arps = [("F4", "C5", "A4", "C5"), ("D4", "A4", "F4", "A4"),
            ("Bb3", "F4", "D4", "F4"), ("C4", "G4", "E4", "G4")]
    for k in range(4):
        t0 = k * bar
        for note in chords[k]:
            tr.add(pad(hz(note), bar + 0.5), t0, 0.16)
        tr.add(pluck(hz(roots[k]), 2 * beat, 0.9), t0, 0.42)
        tr.add(pluck(hz(roots[k]), 2 * beat, 0.7), t0 + 2 * beat, 0.3)
        for e in range(8):
            note = arps[k][e % 4]
            tr.add(pluck(hz(note), 1.2, 0.35), t0 + e * beat / 2, 0.2 if e % 2 else 0.26)
    # The tune: (note, start beat, length in beats).
    tune = [("A4", 0, 1.5), ("C5", 1.5, 0.5), ("F5", 2, 2),
            ("E5", 4, 1), ("D5", 5, 1), ("A4", 6, 2),
            ("Bb4", 8, 1.5), ("D5", 9.5, 0.5), ("F5", 10, 1), ("D5", 11, 1),
            ("C5", 12, 1.5), ("E5", 13.5, 0.5), ("G5", 14, 1), ("E5", 15, 1)]
    for note, start, length in tune:
        tr.add(flute(hz(note), length * beat + 0.05), start * beat, 0.2)
    return tr.buf


def music_fight():
    """A minor, 150 bpm, four bars: Am  F  C  G, driving bass, drums, a short call."""
    beat = 60.0 / 150
    bar = 4 * beat
    tr = Track(4 * bar, loop=True)
    roots = ["A1", "F1", "C2", "G1"]
    chords = [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "C4", "E4"), ("G3", "B3", "D4")]
    for k in range(4):
        t0 = k * bar
        for e in range(8):
            octave_up = e in (3, 7)
            f = hz(roots[k]) * (2 if octave_up else 1)
            tr.add(soft_square(f, beat / 2 - 0.02, decay=0.25), t0 + e * beat / 2, 0.28)
        for s in (0.5, 1.5, 2.5, 3.5):  # off-beat stabs
            for note in chords[k]:
                tr.add(soft_square(hz(note), 0.12, decay=0.08), t0 + s * beat, 0.06)
        for b in range(4):
            if b in (0, 2):
                tr.add(kick(), t0 + b * beat, 0.8)
            else:
                tr.add(noise_hit(0.18, 0.05, 10 + k * 4 + b, tone=0.6), t0 + b * beat, 0.35)
        for e in range(8):
            tr.add(noise_hit(0.05, 0.012, 100 + k * 8 + e, brightness=0.2),
                   t0 + e * beat / 2, 0.10 if e % 2 else 0.14)
    kick_extra = 3 * bar + 3.5 * beat  # a pickup into the loop's start
    tr.add(kick(), kick_extra, 0.6)
    call = [("E5", 0, 0.5), ("E5", 0.75, 0.25), ("G5", 1, 0.5), ("A5", 1.5, 1),
            ("C6", 8, 0.5), ("B5", 8.5, 0.5), ("A5", 9, 0.5), ("G5", 9.5, 1.5)]
    for note, start, length in call:
        tr.add(soft_square(hz(note), length * beat, release=0.05), start * beat, 0.09)
    return tr.buf


def sting_win():
    """A bright rising call landing on a held F major chord."""
    tr = Track(1.6, loop=False)
    for k, note in enumerate(("C5", "F5", "A5")):
        tr.add(pluck(hz(note), 0.6, 0.25), k * 0.11, 0.5)
    for note in ("F4", "A4", "C5", "F5"):
        tr.add(pad(hz(note), 1.25, attack=0.04, release=0.7), 0.33, 0.18)
    tr.add(pluck(hz("C6"), 1.2, 0.4), 0.33, 0.4)
    return tr.buf


def sting_loss():
    """A slow falling line in A minor over a low drone."""
    tr = Track(2.0, loop=False)
    for k, note in enumerate(("E4", "C4", "A3")):
        tr.add(flute(hz(note), 0.55 if k < 2 else 1.1), k * 0.45, 0.5)
    for note in ("A2", "E3"):
        tr.add(pad(hz(note), 1.95, attack=0.3, release=0.9), 0.0, 0.22)
    return tr.buf


def sting_draw():
    """An open suspended chord that settles on its plain fifth: neither bright nor sad."""
    tr = Track(1.7, loop=False)
    for note in ("D4", "G4", "A4"):
        tr.add(pad(hz(note), 0.8, attack=0.05, release=0.3), 0.0, 0.2)
    for note in ("D4", "A4", "D5"):
        tr.add(pad(hz(note), 1.0, attack=0.05, release=0.6), 0.7, 0.2)
    tr.add(pluck(hz("D5"), 0.9, 0.3), 0.0, 0.35)
    tr.add(pluck(hz("A4"), 0.9, 0.3), 0.7, 0.35)
    return tr.buf


# name: (function, loops, peak)
MUSIC = {
    "calm": (music_calm, True, 0.7),
    "fight": (music_fight, True, 0.7),
    "sting_win": (sting_win, False, 0.75),
    "sting_loss": (sting_loss, False, 0.7),
    "sting_draw": (sting_draw, False, 0.7),
}


def write_wav(name, buf, loops, peak):
    if not loops:
        # A sting starts and ends on silence.
        fo = n_samples(0.05)
        for i in range(min(fo, len(buf))):
            buf[len(buf) - 1 - i] *= i / fo
    m = max(1e-9, max(abs(v) for v in buf))
    g = peak / m
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * g)) * 32767.0))
                               for v in buf))
    print("wrote %s  (%.2f s, %d bytes)" % (os.path.relpath(path), len(buf) / RATE,
                                            os.path.getsize(path)))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (fn, loops, peak) in MUSIC.items():
        write_wav(name, fn(), loops, peak)


if __name__ == "__main__":
    main()
