#!/usr/bin/env python3
"""Synthesise the Five Lanes sound effects (stdlib only).

Writes 16-bit PCM mono 44100 Hz WAV files into assets/sounds/.
Run from anywhere:  python3 tools/art/make_sounds.py
Output is deterministic (fixed random seeds).
"""
import math
import os
import random
import struct
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sounds"))
TAU = 2.0 * math.pi


def n_samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * n_samples(seconds)


def mix_into(dst, src, start_s=0.0, gain=1.0):
    off = n_samples(start_s)
    need = off + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[off + i] += v * gain
    return dst


def fade(buf, fade_in=0.003, fade_out=0.01):
    fi = max(1, n_samples(fade_in))
    fo = max(1, n_samples(fade_out))
    n = len(buf)
    for i in range(min(fi, n)):
        buf[i] *= i / fi
    for i in range(min(fo, n)):
        buf[n - 1 - i] *= i / fo
    return buf


def normalise(buf, peak=0.8):
    m = max(1e-9, max(abs(v) for v in buf))
    g = peak / m
    return [v * g for v in buf]


def write_wav(name, buf, peak=0.8):
    buf = normalise(fade(list(buf)), peak)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for v in buf:
            s = int(max(-1.0, min(1.0, v)) * 32767.0)
            frames += struct.pack("<h", s)
        w.writeframes(bytes(frames))
    print("wrote %s  (%.2f s)" % (os.path.relpath(path), len(buf) / RATE))


def lowpass(buf, cutoff):
    """One-pole low-pass filter."""
    a = math.exp(-TAU * cutoff / RATE)
    out, y = [], 0.0
    for x in buf:
        y = (1 - a) * x + a * y
        out.append(y)
    return out


def noise(seconds, seed):
    r = random.Random(seed)
    return [r.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))]


def tone(freq_fn, seconds, env_fn, wave_fn=math.sin):
    """freq_fn(t) -> Hz, env_fn(t) -> amplitude; phase is integrated."""
    out, ph = [], 0.0
    for i in range(n_samples(seconds)):
        t = i / RATE
        ph += TAU * freq_fn(t) / RATE
        out.append(wave_fn(ph) * env_fn(t))
    return out


def soft_square(ph):
    # band-limited-ish square: first three odd harmonics
    return math.sin(ph) + math.sin(3 * ph) / 3.0 + math.sin(5 * ph) / 5.0


def triangle(ph):
    x = (ph / TAU) % 1.0
    return 4.0 * abs(x - 0.5) - 1.0


def bell(freq, seconds, decay, partials=((1.0, 1.0), (2.0, 0.5), (3.0, 0.25), (4.2, 0.12))):
    out = [0.0] * n_samples(seconds)
    for mult, amp in partials:
        f = freq * mult
        d = decay / (0.6 + mult * 0.4)
        for i in range(len(out)):
            t = i / RATE
            out[i] += amp * math.sin(TAU * f * t) * math.exp(-t / d)
    return out


# ---------------------------------------------------------------- sounds

def snd_put():
    """Placing a horse: soft low thud."""
    dur = 0.28
    body = tone(lambda t: 55 + 75 * math.exp(-t / 0.03), dur,
                lambda t: math.exp(-t / 0.07) * min(1.0, t / 0.004))
    n = lowpass(noise(dur, 1), 700)
    n = [v * math.exp(-(i / RATE) / 0.025) * 2.5 for i, v in enumerate(n)]
    buf = [a + b for a, b in zip(body, n)]
    return buf


def snd_hit():
    """Two horses clash: metallic clang."""
    dur = 0.55
    partials = [(523.0, 1.0, 0.22), (1287.0, 0.7, 0.15), (2093.0, 0.5, 0.10),
                (3312.0, 0.35, 0.07), (4480.0, 0.2, 0.05), (811.0, 0.5, 0.18)]
    out = [0.0] * n_samples(dur)
    for f, a, d in partials:
        for i in range(len(out)):
            t = i / RATE
            out[i] += a * math.sin(TAU * f * t + f * 0.001) * math.exp(-t / d)
    crack = noise(0.03, 2)
    crack = [v * (1 - i / len(crack)) * 1.2 for i, v in enumerate(crack)]
    mix_into(out, crack)
    return out


def snd_win():
    """A lane scored: short bright two-note chime."""
    out = silence(0.1)
    mix_into(out, bell(1318.5, 0.35, 0.18), 0.0, 0.8)   # E6
    mix_into(out, bell(1975.5, 0.45, 0.22), 0.09, 1.0)  # B6
    mix_into(out, bell(2637.0, 0.30, 0.12), 0.09, 0.3)  # E7 sparkle
    return out


def snd_buy():
    """Coin purchase: quick two-ping coin ding."""
    out = silence(0.05)
    mix_into(out, bell(987.8, 0.08, 0.05, ((1, 1), (2.76, 0.3))), 0.0, 0.7)   # B5
    mix_into(out, bell(1318.5, 0.32, 0.11, ((1, 1), (2.76, 0.35), (5.4, 0.1))), 0.065, 1.0)  # E6
    return out


def snd_enter():
    """Shop panel slides in: airy whoosh (noise through a sweeping band-pass)."""
    dur = 0.45
    src = noise(dur, 3)
    out = []
    low = band = 0.0
    for i, x in enumerate(src):
        t = i / dur / RATE
        fc = 300 + 2600 * math.sin(math.pi * min(1.0, t * 1.1)) ** 2
        f = 2 * math.sin(math.pi * fc / RATE)
        q = 0.35
        high = x - low - q * band
        band += f * high
        low += f * band
        env = math.sin(math.pi * t) ** 1.5
        out.append(band * env)
    return out


def snd_death():
    """A horse dies: descending wobbling tone."""
    dur = 0.7
    return tone(lambda t: (520 * math.exp(-t / 0.35) + 70) * (1 + 0.03 * math.sin(TAU * 9 * t)),
                dur,
                lambda t: min(1.0, t / 0.01) * (1 - t / dur) ** 1.3,
                wave_fn=lambda ph: 0.6 * triangle(ph) + 0.4 * math.sin(2 * ph) * 0.5)


def snd_endwin():
    """End of match win fanfare: rising arpeggio into a held major chord (~2.2 s)."""
    notes = [523.25, 659.25, 783.99, 1046.5, 1318.5, 1568.0]  # C5 E5 G5 C6 E6 G6
    out = silence(2.3)
    step = 0.12
    for k, f in enumerate(notes):
        d = 0.35
        seg = tone(lambda t, f=f: f, d,
                   lambda t: min(1.0, t / 0.006) * math.exp(-t / 0.12),
                   wave_fn=lambda ph: 0.55 * soft_square(ph) + 0.45 * math.sin(ph))
        mix_into(out, seg, k * step, 0.5)
    start = len(notes) * step + 0.02
    hold = 2.3 - start - 0.02
    for f, g in ((523.25, 0.45), (659.25, 0.35), (783.99, 0.35), (1046.5, 0.4)):
        seg = tone(lambda t, f=f: f * (1 + 0.004 * math.sin(TAU * 5.5 * t)), hold,
                   lambda t: min(1.0, t / 0.03) * (1 - t / hold) ** 1.6,
                   wave_fn=lambda ph: 0.5 * soft_square(ph) + 0.5 * math.sin(ph))
        mix_into(out, seg, start, g)
    # sparkle on top
    mix_into(out, bell(2093.0, 0.9, 0.3), start, 0.35)
    return out


SOUNDS = {
    "put": snd_put,
    "hit": snd_hit,
    "win": snd_win,
    "buy": snd_buy,
    "enter": snd_enter,
    "death": snd_death,
    "endwin": snd_endwin,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in SOUNDS.items():
        write_wav(name, fn(), peak={"enter": 0.7, "put": 0.75, "death": 0.55}.get(name, 0.8))


if __name__ == "__main__":
    main()
