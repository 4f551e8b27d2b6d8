"""Instruments built from the synthesiser: each returns one note as a list of samples."""
import random

from . import synth as S


def bell(freq, dur, sr, bright=1.0):
    """A glassy bell: FM with an inharmonic ratio, index fading faster than the tone."""
    body = S.fm(freq, 3.5, 2.2 * bright, dur, sr, index_tau=0.12)
    shimmer = S.fm(freq * 2, 1.41, 0.8 * bright, dur, sr, index_tau=0.08)
    env = S.decay(len(body), sr, dur * 0.35, attack=0.002)
    env2 = S.decay(len(body), sr, dur * 0.15, attack=0.001)
    return [0.7 * a * e + 0.25 * b * e2 for a, b, e, e2 in zip(body, shimmer, env, env2)]


def chime(freq, dur, sr):
    """A soft sine chime with a few bell partials."""
    tone = S.additive([(1, 1.0, dur * 0.4), (2.0, 0.35, dur * 0.18), (3.01, 0.18, dur * 0.1),
                       (4.2, 0.08, dur * 0.06)], dur, sr, freq)
    return S.multiply(tone, S.decay(len(tone), sr, dur, attack=0.003))


def marimba(freq, dur, sr):
    tone = S.additive([(1, 1.0, 0.32), (3.93, 0.22, 0.05), (9.2, 0.05, 0.012)], dur, sr, freq)
    return S.fade(S.multiply(tone, S.decay(len(tone), sr, 0.5, attack=0.0015)), sr, 0.0, 0.02)


def pluck(freq, dur, sr, seed):
    rng = random.Random(seed)
    s = S.karplus(freq, dur, sr, rng, damping=0.55, brightness=0.35)
    s = S.onepole_lp(s, min(sr * 0.4, freq * 6), sr)
    return S.fade(s, sr, 0.001, 0.03)


def epiano(freq, dur, sr):
    """A mellow electric piano: FM ratio 1 for the body plus a little bell-like tine."""
    body = S.fm(freq, 1.0, 1.1, dur, sr, index_tau=0.4)
    tine = S.fm(freq, 14.0, 0.3, dur, sr, index_tau=0.03)
    env = S.adsr(len(body), sr, a=0.004, d=0.6, s=0.35, r=0.25)
    return [(0.8 * b + 0.12 * t) * e for b, t, e in zip(body, tine, env)]


def flute(freq, dur, sr, seed):
    rng = random.Random(seed)
    f = S.vibrato(freq, 5.2, 0.005, 0.25)
    tone = S.osc("sine", f, dur, sr)
    over = S.osc("sine", lambda t: 2 * f(t), dur, sr)
    breath = S.svf(S.noise(dur, sr, rng), "bp", freq * 2, 2.0, sr)
    env = S.adsr(len(tone), sr, a=0.05, d=0.1, s=0.85, r=min(0.12, dur * 0.4))
    return [(0.8 * a + 0.16 * b + 0.05 * c) * e for a, b, c, e in zip(tone, over, breath, env)]


def lead(freq, dur, sr):
    """A soft square lead, filtered round, for fanfares."""
    f = S.vibrato(freq, 5.5, 0.004, 0.2)
    tone = S.svf(S.osc("square", f, dur, sr), "lp", freq * 4, 0.8, sr)
    env = S.adsr(len(tone), sr, a=0.01, d=0.12, s=0.7, r=min(0.1, dur * 0.4))
    return S.multiply(tone, env)


def pad(freq, dur, sr):
    """A warm pad: two detuned saws through a gentle lowpass, slow in and out."""
    a = S.osc("saw", freq * 1.003, dur, sr)
    b = S.osc("saw", freq * 0.997, dur, sr, phase=0.37)
    tone = S.svf([x + y for x, y in zip(a, b)], "lp", min(freq * 3, 2400), 0.7, sr)
    env = S.adsr(len(tone), sr, a=min(0.4, dur * 0.3), d=0.2, s=0.85, r=min(0.5, dur * 0.35))
    return [0.35 * x * e for x, e in zip(tone, env)]


def bass(freq, dur, sr):
    sine = S.osc("sine", freq, dur, sr)
    tri = S.osc("triangle", freq, dur, sr)
    env = S.adsr(len(sine), sr, a=0.006, d=0.15, s=0.6, r=min(0.08, dur * 0.3))
    return [(0.75 * a + 0.35 * b) * e for a, b, e in zip(sine, tri, env)]


def pizz(freq, dur, sr, seed):
    rng = random.Random(seed)
    s = S.karplus(freq, dur, sr, rng, damping=0.9, brightness=0.1)
    s = S.onepole_lp(s, freq * 4, sr)
    return S.fade(s, sr, 0.001, 0.04)


# ---------------------------------------------------------------- percussion

def kick(sr, gain=1.0):
    dur = 0.35
    tone = S.osc("sine", S.sweep(140, 45, 0.12), dur, sr)
    env = S.decay(len(tone), sr, 0.12, attack=0.001)
    click = S.decay(len(tone), sr, 0.004)
    return [gain * (0.9 * t * e + 0.1 * c) for t, e, c in zip(tone, env, click)]


def snare(sr, rng, gain=1.0):
    dur = 0.25
    body = S.osc("sine", S.sweep(240, 180, 0.05), dur, sr)
    n = S.svf(S.noise(dur, sr, rng), "bp", 3000, 0.8, sr)
    e1 = S.decay(len(body), sr, 0.05)
    e2 = S.decay(len(body), sr, 0.09)
    return [gain * (0.45 * b * a + 0.7 * x * c) for b, x, a, c in zip(body, n, e1, e2)]


def hat(sr, rng, gain=1.0, open_=False):
    dur = 0.25 if open_ else 0.06
    n = S.svf(S.noise(dur, sr, rng), "hp", 7000, 0.7, sr)
    env = S.decay(len(n), sr, 0.08 if open_ else 0.018)
    return [gain * x * e for x, e in zip(n, env)]


def shaker(sr, rng, gain=1.0):
    dur = 0.09
    n = S.svf(S.noise(dur, sr, rng), "bp", 6000, 1.2, sr)
    env = S.adsr(len(n), sr, a=0.012, d=0.02, s=0.4, r=0.05)
    return [gain * x * e for x, e in zip(n, env)]


def clap(sr, rng, gain=1.0):
    dur = 0.22
    n = S.svf(S.noise(dur, sr, rng), "bp", 1500, 1.0, sr)
    env = [0.0] * len(n)
    for k, off in enumerate((0.0, 0.011, 0.022)):
        e = S.decay(len(n), sr, 0.01 if k < 2 else 0.07)
        o = S.length(off, sr)
        for i in range(len(n) - o):
            env[i + o] = max(env[i + o], e[i])
    return [gain * x * e for x, e in zip(n, env)]
