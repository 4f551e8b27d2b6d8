"""The game's sound effects, one recipe per clip. Every recipe is deterministic (its own seed)
and returns mono samples at the given rate; `EFFECTS` lists them with their loudness and what
they are for."""
import math
import random

from . import synth as S
from . import instruments as I

N = S.note_freq


def _arp(sr, notes, step, voice, dur=0.5, gains=None, start=0.0):
    out = []
    for k, name in enumerate(notes):
        g = gains[k] if gains else 1.0
        S.mix(out, voice(N(name) if isinstance(name, str) else name, dur, sr), S.length(start + k * step, sr), g)
    return out


def _crunch(sr, rng, centre, dur, grains, spread):
    """Crumbly crunch: a few short band-passed noise grains in quick succession."""
    out = S.zeros(S.length(dur, sr))
    for k in range(grains):
        t = rng.uniform(0, spread)
        g = rng.uniform(0.5, 1.0) * (1 - 0.5 * t / max(spread, 1e-6))
        gd = rng.uniform(0.02, 0.05)
        n = S.svf(S.noise(gd, sr, rng), "bp", centre * rng.uniform(0.8, 1.25), 1.4, sr)
        n = S.multiply(n, S.decay(len(n), sr, gd * 0.35, attack=0.001))
        S.mix(out, n, S.length(t, sr), g)
    return out


def _boom(sr, rng, f0, f1, dur, noise_cut=400):
    tone = S.osc("sine", S.sweep(f0, f1, dur * 0.5), dur, sr)
    tone = S.multiply(tone, S.decay(len(tone), sr, dur * 0.3, attack=0.002))
    rumble = S.svf(S.noise(dur, sr, rng), "lp", noise_cut, 0.7, sr, cutoff_end=noise_cut * 0.3)
    rumble = S.multiply(rumble, S.decay(len(rumble), sr, dur * 0.25, attack=0.003))
    return [0.8 * a + 0.6 * b for a, b in zip(tone, rumble)]


def _whoosh(sr, rng, f0, f1, dur, q=1.5):
    n = S.svf(S.noise(dur, sr, rng), "bp", f0, q, sr, cutoff_end=f1)
    env = S.adsr(len(n), sr, a=dur * 0.35, d=dur * 0.2, s=0.6, r=dur * 0.4)
    return S.multiply(n, env)


def _sparkle(sr, rng, dur, count, lo=2000, hi=5000):
    out = S.zeros(S.length(dur, sr))
    for k in range(count):
        t = rng.uniform(0, dur * 0.7)
        f = rng.uniform(lo, hi)
        S.mix(out, I.chime(f, 0.25, sr), S.length(t, sr), rng.uniform(0.15, 0.35))
    return out


# ---------------------------------------------------------------- board

def swap(sr):
    rng = random.Random(1)
    w = _whoosh(sr, rng, 700, 2600, 0.16, q=2.0)
    blip = S.multiply(S.osc("sine", S.sweep(520, 860, 0.08), 0.14, sr), S.decay(S.length(0.14, sr), sr, 0.05))
    return S.mix(S.scaled(w, 0.5), blip, S.length(0.02, sr), 0.5)


def swap_back(sr):
    rng = random.Random(2)
    w = _whoosh(sr, rng, 2200, 700, 0.18, q=2.0)
    b1 = S.multiply(S.osc("sine", S.sweep(760, 520, 0.09), 0.12, sr), S.decay(S.length(0.12, sr), sr, 0.045))
    b2 = S.multiply(S.osc("sine", S.sweep(620, 400, 0.09), 0.14, sr), S.decay(S.length(0.14, sr), sr, 0.05))
    out = S.scaled(w, 0.4)
    S.mix(out, b1, S.length(0.01, sr), 0.5)
    S.mix(out, b2, S.length(0.1, sr), 0.45)
    return out


def cookie_crush(sr):
    rng = random.Random(3)
    out = _crunch(sr, rng, 2600, 0.3, 6, 0.09)
    pop = S.multiply(S.osc("sine", S.sweep(620, 240, 0.06), 0.1, sr), S.decay(S.length(0.1, sr), sr, 0.03))
    S.mix(out, pop, 0, 0.7)
    S.mix(out, _sparkle(sr, rng, 0.25, 2, 2500, 4000), S.length(0.02, sr), 0.6)
    return out


def drop(sr):
    rng = random.Random(4)
    tock = S.multiply(S.osc("sine", S.sweep(340, 190, 0.04), 0.12, sr), S.decay(S.length(0.12, sr), sr, 0.028))
    tap = S.svf(S.noise(0.02, sr, rng), "bp", 1800, 1.0, sr)
    tap = S.multiply(tap, S.decay(len(tap), sr, 0.004))
    return S.mix(S.scaled(tock, 0.9), tap, 0, 0.25)


def bomb_created(sr):
    """A bomb (or cross) breaker is made: a charging rise with a bright shimmer on top."""
    rng = random.Random(5)
    rise = S.osc("triangle", S.sweep(180, 720, 0.35), 0.5, sr)
    rise = S.multiply(rise, S.adsr(len(rise), sr, a=0.2, d=0.1, s=0.6, r=0.2))
    out = S.scaled(rise, 0.5)
    S.mix(out, _arp(sr, ["C6", "G6", "C7"], 0.08, I.bell, 0.45), S.length(0.2, sr), 0.45)
    S.mix(out, _whoosh(sr, rng, 400, 3000, 0.4), 0, 0.25)
    return out


def bomb_explode(sr):
    rng = random.Random(6)
    out = _boom(sr, rng, 120, 38, 0.9, 500)
    S.mix(out, _crunch(sr, rng, 1800, 0.5, 10, 0.2), 0, 0.5)
    S.mix(out, _sparkle(sr, rng, 0.6, 4, 1800, 4200), S.length(0.05, sr), 0.5)
    return out


def col_row_created(sr):
    """A row or column breaker is made: a quick rising two-tone zing."""
    out = _arp(sr, ["E6", "B6"], 0.07, lambda f, d, sr_: I.lead(f, 0.18, sr_), 0.2, [0.5, 0.6])
    S.mix(out, _arp(sr, ["E7", "B7"], 0.07, I.chime, 0.3), 0, 0.35)
    return out


def col_row_explode(sr):
    """A stripe fires: a laser sweep down with an airy whoosh."""
    rng = random.Random(7)
    zap = S.osc("saw", S.sweep(1600, 260, 0.32), 0.45, sr)
    zap = S.svf(zap, "lp", 5000, 1.2, sr, cutoff_end=800)
    zap = S.multiply(zap, S.decay(len(zap), sr, 0.14, attack=0.003))
    out = S.scaled(zap, 0.45)
    S.mix(out, _whoosh(sr, rng, 4000, 700, 0.45, q=1.2), 0, 0.5)
    return out


def rainbow_created(sr):
    return _arp(sr, ["C6", "E6", "G6", "B6", "D7"], 0.06, I.bell, 0.7, [0.5, 0.55, 0.6, 0.65, 0.7])


def rainbow_explode(sr):
    rng = random.Random(8)
    out = _boom(sr, rng, 90, 40, 1.2, 300)
    out = S.scaled(out, 0.6)
    S.mix(out, _whoosh(sr, rng, 300, 5000, 0.9, q=1.0), 0, 0.4)
    S.mix(out, _arp(sr, ["C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7"], 0.05, I.bell, 0.6), S.length(0.1, sr), 0.35)
    S.mix(out, _sparkle(sr, rng, 1.1, 10, 2500, 6000), S.length(0.2, sr), 0.6)
    return out


# ---------------------------------------------------------------- obstacles

def waffle_explode(sr):
    rng = random.Random(9)
    out = _crunch(sr, rng, 3400, 0.32, 9, 0.12)
    knock = S.multiply(S.osc("sine", 420, 0.1, sr), S.decay(S.length(0.1, sr), sr, 0.02))
    return S.mix(out, knock, 0, 0.35)


def cage_explode(sr):
    rng = random.Random(10)
    metal = S.additive([(1, 0.6, 0.25), (2.76, 0.45, 0.18), (5.4, 0.3, 0.1), (8.93, 0.2, 0.06)], 0.7, sr, 520)
    metal = S.multiply(metal, S.decay(len(metal), sr, 0.6, attack=0.001))
    out = S.scaled(metal, 0.55)
    clank = S.additive([(1, 0.5, 0.1), (2.3, 0.4, 0.08), (4.1, 0.3, 0.05)], 0.4, sr, 780)
    S.mix(out, clank, S.length(0.07, sr), 0.4)
    S.mix(out, _crunch(sr, rng, 5000, 0.2, 4, 0.05), 0, 0.3)
    return out


def marshmallow_explode(sr):
    rng = random.Random(11)
    f = lambda t: 420 * math.exp(-3.2 * t) * (1 + 0.08 * math.sin(2 * math.pi * 28 * t)) + 120
    bloop = S.multiply(S.osc("sine", f, 0.32, sr), S.adsr(S.length(0.32, sr), sr, a=0.01, d=0.1, s=0.5, r=0.15))
    puff = S.svf(S.noise(0.25, sr, rng), "lp", 900, 0.7, sr)
    puff = S.multiply(puff, S.decay(len(puff), sr, 0.06))
    return S.mix(S.scaled(bloop, 0.75), puff, 0, 0.4)


def chocolate_explode(sr):
    rng = random.Random(12)
    knock = S.additive([(1, 1.0, 0.06), (2.1, 0.5, 0.03), (3.3, 0.25, 0.02)], 0.25, sr, 210)
    out = S.scaled(knock, 0.6)
    S.mix(out, _crunch(sr, rng, 1300, 0.35, 7, 0.1), 0, 0.7)
    return out


def rock_candy_explode(sr):
    rng = random.Random(13)
    out = _crunch(sr, rng, 5200, 0.3, 6, 0.06)
    out = S.scaled(out, 0.5)
    for k in range(9):
        f = rng.uniform(2400, 6400)
        t = rng.uniform(0, 0.18)
        S.mix(out, I.chime(f, 0.35, sr), S.length(t, sr), rng.uniform(0.2, 0.4))
    return out


def gingerbread_explode(sr):
    rng = random.Random(14)
    out = _crunch(sr, rng, 1700, 0.4, 8, 0.14)
    knock = S.additive([(1, 1.0, 0.05), (2.4, 0.4, 0.03)], 0.2, sr, 300)
    return S.mix(out, knock, 0, 0.5)


def gingerbread_made(sr):
    """A piece turns into gingerbread: a warm poof and a marimba note."""
    rng = random.Random(15)
    poof = S.svf(S.noise(0.35, sr, rng), "lp", 1200, 0.7, sr, cutoff_end=400)
    poof = S.multiply(poof, S.adsr(len(poof), sr, a=0.05, d=0.1, s=0.4, r=0.2))
    out = S.scaled(poof, 0.5)
    S.mix(out, _arp(sr, ["G5", "C6"], 0.09, I.marimba, 0.5), S.length(0.05, sr), 0.7)
    return out


def collectible_taken(sr):
    return _arp(sr, ["E6", "B6"], 0.08, I.bell, 0.5, [0.6, 0.7])


def collect_target(sr):
    out = I.chime(N("G6"), 0.3, sr)
    return S.mix(S.scaled(out, 0.7), I.chime(N("D7"), 0.2, sr), S.length(0.03, sr), 0.3)


# ---------------------------------------------------------------- interface

def button_click(sr):
    rng = random.Random(16)
    pop = S.multiply(S.osc("sine", S.sweep(1300, 760, 0.03), 0.07, sr), S.decay(S.length(0.07, sr), sr, 0.014))
    tick = S.svf(S.noise(0.015, sr, rng), "bp", 4000, 1.5, sr)
    tick = S.multiply(tick, S.decay(len(tick), sr, 0.003))
    return S.mix(S.scaled(pop, 0.8), tick, 0, 0.3)


def popup_target(sr):
    rng = random.Random(17)
    out = S.scaled(_whoosh(sr, rng, 500, 2500, 0.3), 0.35)
    S.mix(out, _arp(sr, ["C6", "E6", "G6"], 0.0, I.chime, 0.9, [0.35, 0.3, 0.3]), S.length(0.15, sr))
    S.mix(out, _arp(sr, ["G6", "C7"], 0.1, I.bell, 0.6, [0.3, 0.35]), S.length(0.18, sr))
    return out


def _fanfare(sr, melody, chord_at, chord, chord_dur, voice=I.lead):
    out = []
    t = 0.0
    for name, d in melody:
        if name:
            S.mix(out, voice(N(name), d * 0.95, sr), S.length(t, sr), 0.5)
            S.mix(out, I.bell(N(name) * 2, d * 1.5, sr, 0.6), S.length(t, sr), 0.12)
        t += d
    for name in chord:
        S.mix(out, I.pad(N(name), chord_dur, sr), S.length(chord_at, sr), 0.5)
        S.mix(out, I.chime(N(name), chord_dur, sr), S.length(chord_at, sr), 0.2)
    return out


def popup_completed(sr):
    return _fanfare(sr, [("C5", 0.12), ("E5", 0.12), ("G5", 0.12), ("C6", 0.5)], 0.36, ["C4", "E4", "G4", "C5"], 1.1)


def popup_win(sr):
    rng = random.Random(18)
    out = _fanfare(sr, [("G4", 0.14), ("C5", 0.14), ("E5", 0.14), ("G5", 0.28), ("E5", 0.14), ("G5", 0.14),
                        ("C6", 0.9)], 0.98, ["C4", "G4", "C5", "E5"], 1.5)
    # A light drum roll under the build-up, and a cymbal-like splash on the last note.
    for k in range(12):
        S.mix(out, I.snare(sr, rng, 0.15 + 0.02 * k), S.length(k * 0.08, sr))
    splash = S.svf(S.noise(1.2, sr, rng), "hp", 5000, 0.7, sr)
    splash = S.multiply(splash, S.decay(len(splash), sr, 0.35))
    S.mix(out, splash, S.length(0.98, sr), 0.2)
    S.mix(out, _sparkle(sr, rng, 1.2, 8, 2500, 5500), S.length(1.0, sr), 0.6)
    return out


def popup_lose(sr):
    """A gentle, sympathetic fall rather than a buzzer."""
    out = []
    t = 0.0
    for name, d in (("G4", 0.3), ("F#4", 0.3), ("F4", 0.3)):
        S.mix(out, I.flute(N(name), d, sr, 19), S.length(t, sr), 0.6)
        t += d
    slide = S.multiply(S.osc("triangle", S.sweep(N("E4"), N("D4") * 0.97, 0.8), 0.9, sr),
                       S.adsr(S.length(0.9, sr), sr, a=0.03, d=0.2, s=0.7, r=0.4))
    S.mix(out, slide, S.length(t, sr), 0.5)
    for name in ("C3", "G3"):
        S.mix(out, I.pad(N(name), 1.8, sr), 0, 0.35)
    return out


def popup_no_matches(sr):
    """No move left, the board is shuffled: a questioning two-note wobble and a shuffle whoosh."""
    rng = random.Random(20)
    out = []
    S.mix(out, I.flute(N("A5"), 0.22, sr, 21), 0, 0.5)
    S.mix(out, I.flute(N("E5"), 0.35, sr, 22), S.length(0.22, sr), 0.5)
    S.mix(out, _whoosh(sr, rng, 600, 3000, 0.35), S.length(0.5, sr), 0.35)
    S.mix(out, _whoosh(sr, rng, 3000, 600, 0.35), S.length(0.75, sr), 0.35)
    return out


def popup_level_skipped(sr):
    rng = random.Random(23)
    out = S.scaled(_whoosh(sr, rng, 400, 3500, 0.4), 0.4)
    S.mix(out, _arp(sr, ["D6", "A6"], 0.1, I.chime, 0.6, [0.4, 0.45]), S.length(0.25, sr))
    return out


def coin_pay(sr):
    out = _arp(sr, ["B6", "E6"], 0.09, lambda f, d, sr_: I.bell(f, d, sr_, 1.3), 0.4, [0.55, 0.5])
    return out


def coin_add(sr):
    rng = random.Random(24)
    out = _arp(sr, ["B5", "E6", "B6"], 0.07, lambda f, d, sr_: I.bell(f, d, sr_, 1.3), 0.5, [0.45, 0.5, 0.55])
    S.mix(out, _sparkle(sr, rng, 0.4, 4, 3000, 6000), S.length(0.12, sr), 0.5)
    return out


# ---------------------------------------------------------------- boosters

def single_booster(sr):
    rng = random.Random(25)
    out = _boom(sr, rng, 180, 70, 0.3, 800)
    S.mix(out, _crunch(sr, rng, 2400, 0.35, 8, 0.1), S.length(0.01, sr), 0.7)
    return out


def line_booster(sr, f0, f1, seed):
    rng = random.Random(seed)
    out = col_row_explode(sr)
    zap = S.osc("square", S.sweep(f0, f1, 0.4), 0.5, sr)
    zap = S.multiply(S.svf(zap, "lp", 3000, 1.0, sr, cutoff_end=600), S.decay(S.length(0.5, sr), sr, 0.18))
    S.mix(out, zap, S.length(0.05, sr), 0.3)
    S.mix(out, _sparkle(sr, rng, 0.4, 4, 2000, 4500), S.length(0.1, sr), 0.5)
    return out


def row_booster(sr):
    return line_booster(sr, 900, 300, 26)


def column_booster(sr):
    return line_booster(sr, 300, 1100, 27)


def rainbow_booster(sr):
    rng = random.Random(28)
    out = _arp(sr, ["C6", "E6", "G6", "C7", "E7", "G7"], 0.05, I.bell, 0.6)
    S.mix(out, _whoosh(sr, rng, 500, 6000, 0.6, q=1.0), 0, 0.3)
    S.mix(out, _sparkle(sr, rng, 0.8, 8, 3000, 7000), S.length(0.2, sr), 0.6)
    return out


def oven_booster(sr):
    """The oven bakes its pieces: a kitchen-timer ding over a warm whoosh of heat."""
    rng = random.Random(29)
    heat = S.svf(S.noise(0.9, sr, rng), "lp", 700, 0.7, sr, cutoff_end=1800)
    heat = S.multiply(heat, S.adsr(len(heat), sr, a=0.3, d=0.2, s=0.6, r=0.3))
    out = S.scaled(heat, 0.45)
    S.mix(out, I.bell(N("A6"), 0.9, sr, 0.8), S.length(0.35, sr), 0.5)
    S.mix(out, I.bell(N("A6"), 0.7, sr, 0.8), S.length(0.5, sr), 0.3)
    return out


# ---------------------------------------------------------------- praise and stars

def praise(sr, notes):
    rng = random.Random(len(notes))
    out = _arp(sr, notes, 0.09, lambda f, d, sr_: I.lead(f, 0.2, sr_), 0.22)
    S.mix(out, _arp(sr, [n[:-1] + str(int(n[-1]) + 1) for n in notes], 0.09, I.bell, 0.6), 0, 0.3)
    S.mix(out, I.pad(N(notes[0]) / 2, 0.9, sr), 0, 0.3)
    S.mix(out, _sparkle(sr, rng, 0.6, 2 + len(notes), 2500, 6000), S.length(0.15, sr), 0.5)
    return out


def great(sr):
    return praise(sr, ["C5", "E5", "G5"])


def excellent(sr):
    return praise(sr, ["D5", "F#5", "A5", "D6"])


def amazing(sr):
    return praise(sr, ["E5", "G#5", "B5", "E6", "G#6"])


def star(sr, k):
    rng = random.Random(30 + k)
    root = ["C6", "E6", "G6"][k - 1]
    out = S.scaled(I.bell(N(root), 0.9, sr), 0.6)
    S.mix(out, I.chime(N(root) / 2, 0.8, sr), 0, 0.3)
    S.mix(out, _sparkle(sr, rng, 0.6, 2 + 2 * k, 3000, 6500), S.length(0.05, sr), 0.5)
    if k == 3:
        S.mix(out, I.bell(N("C7"), 0.9, sr), S.length(0.12, sr), 0.4)
    return out


# file name (the clip field's name), recipe, peak level, reverb mix, what it is for
EFFECTS = [
    ("swap", swap, 0.55, 0.0, "SwapAudio: a swap starts"),
    ("swapBack", swap_back, 0.55, 0.0, "SwapBackAudio: a swap without a line goes back"),
    ("cookieCrush", cookie_crush, 0.7, 0.08, "CookieCrushAudio: a cookie explodes"),
    ("bomb", bomb_created, 0.7, 0.2, "BombBreakerAudio: a bomb or cross breaker is made"),
    ("bombExplode", bomb_explode, 0.9, 0.2, "BombExplodeAudio: a bomb breaker explodes"),
    ("colRowBreaker", col_row_created, 0.65, 0.18, "ColRowBreakerAudio: a row or column breaker is made"),
    ("colRowBreakerExplode", col_row_explode, 0.8, 0.15, "ColRowBreakerExplodeAudio: a row, column, cross or big breaker fires"),
    ("rainbow", rainbow_created, 0.7, 0.25, "RainbowAudio: a rainbow piece is made"),
    ("rainbowExplode", rainbow_explode, 0.9, 0.25, "RainbowExplodeAudio: a rainbow piece fires"),
    ("drop", drop, 0.45, 0.0, "DropAudio: a piece finishes falling"),
    ("waffleExplode", waffle_explode, 0.65, 0.1, "WaffleExplodeAudio: a waffle layer breaks"),
    ("cageExplode", cage_explode, 0.7, 0.15, "CageExplodeAudio: a cage breaks"),
    ("marshmallowExplode", marshmallow_explode, 0.7, 0.1, "MarshmallowExplodeAudio: a marshmallow is destroyed"),
    ("chocolateExplode", chocolate_explode, 0.75, 0.1, "ChocolateExplodeAudio: a chocolate layer breaks"),
    ("rockCandyExplode", rock_candy_explode, 0.7, 0.15, "RockCandyExplodeAudio: rock candy breaks"),
    ("gingerbreadExplode", gingerbread_explode, 0.7, 0.1, "GingerbreadExplodeAudio: a gingerbread is destroyed or moved"),
    ("gingerbread", gingerbread_made, 0.65, 0.15, "GingerbreadAudio: a piece turns into gingerbread"),
    ("collectibleExplode", collectible_taken, 0.7, 0.2, "CollectibleExplodeAudio: a collectible is taken"),
    ("collectTarget", collect_target, 0.5, 0.15, "CollectTargetAudio: a collected piece reaches its target icon"),
    ("buttonClick", button_click, 0.6, 0.0, "ButtonClickAudio: any interface button"),
    ("UIPopupTarget", popup_target, 0.7, 0.2, "PopupTargetAudio: the level's target popup opens"),
    ("UIPopupCompleted", popup_completed, 0.8, 0.2, "PopupCompletedAudio: the level is completed"),
    ("UIPopupWin", popup_win, 0.85, 0.22, "PopupWinAudio: the win sequence"),
    ("UIPopupLose", popup_lose, 0.75, 0.2, "PopupLoseAudio: the level is lost"),
    ("UIPopupNoMatches", popup_no_matches, 0.7, 0.15, "PopupNoMatchesAudio: no move left, the board is reshuffled"),
    ("UIPopupLevelSkipped", popup_level_skipped, 0.7, 0.2, "PopupLevelSkippedAudio: a level is skipped"),
    ("coinPay", coin_pay, 0.7, 0.15, "CoinPayAudio: coins are spent"),
    ("coinAdd", coin_add, 0.7, 0.18, "CoinAddAudio: coins are received"),
    ("singleBooster", single_booster, 0.85, 0.12, "SingleBoosterAudio: the single-piece booster acts"),
    ("rowBooster", row_booster, 0.8, 0.15, "RowBoosterAudio: the row booster acts"),
    ("columnBooster", column_booster, 0.8, 0.15, "ColumnBoosterAudio: the column booster acts"),
    ("rainbowBooster", rainbow_booster, 0.8, 0.25, "RainbowBoosterAudio: the rainbow booster acts"),
    ("ovenBooster", oven_booster, 0.75, 0.2, "OvenBoosterAudio: the oven booster acts"),
    ("amazing", amazing, 0.75, 0.22, "amazingAudio: praise popup (largest cascade)"),
    ("exellent", excellent, 0.75, 0.22, "exellentAudio: praise popup"),
    ("great", great, 0.75, 0.22, "greatAudio: praise popup"),
    ("star1", lambda sr: star(sr, 1), 0.7, 0.25, "Star1Audio: first star on the win popup"),
    ("star2", lambda sr: star(sr, 2), 0.72, 0.25, "Star2Audio: second star"),
    ("star3", lambda sr: star(sr, 3), 0.75, 0.25, "Star3Audio: third star"),
]
