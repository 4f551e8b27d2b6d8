"""The three music loops (home, map, play): chords, bass, melody and light percussion, each
written out note by note and rendered as a seamless loop (note and reverb tails wrap round to
the start)."""
import math
import random

from . import synth as S
from . import instruments as I

ROOTS = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7,
         "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def chord_notes(symbol):
    """'F', 'Dm', 'Bb', 'C7', 'Em' -> (root pitch class, intervals)."""
    root = symbol[:2] if len(symbol) > 1 and symbol[1] in "#b" else symbol[:1]
    kind = symbol[len(root):]
    iv = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "maj7": [0, 4, 7, 11], "m7": [0, 3, 7, 10],
          "sus4": [0, 5, 7], "add9": [0, 4, 7, 14]}[kind]
    return ROOTS[root], iv


def voicing(symbol, low=55):
    """Chord tones as MIDI notes, the lowest at or above `low`, kept close together."""
    pc, iv = chord_notes(symbol)
    base = low + ((pc - low) % 12)
    if base > low + 6:
        base -= 12
    notes = [base + i for i in iv]
    return [n if n >= low else n + 12 for n in notes]


def parse_melody(text):
    """'A4:1 C5:1 -:2' -> [(midi or None, beats)]."""
    out = []
    for tok in text.split():
        name, beats = tok.split(":")
        out.append((None if name == "-" else name, float(beats)))
    return out


class Loop:
    def __init__(self, bpm, bars, sr, seed):
        self.sr = sr
        self.beat = 60.0 / bpm
        self.bars = bars
        self.length = S.length(bars * 4 * self.beat, sr)
        self.buf = S.zeros(self.length)
        self.rng = random.Random(seed)
        self.cache = {}

    def at(self, beats):
        return S.length(beats * self.beat, self.sr)

    def note(self, key, render, offset_beats, gain):
        if key not in self.cache:
            self.cache[key] = render()
        S.mix(self.buf, self.cache[key], self.at(offset_beats), gain)

    def play(self, voice, midi, start, beats, gain, seed=0):
        f = S.midi_freq(midi)
        dur = beats * self.beat
        sr = self.sr
        if voice == "epiano":
            r = lambda: I.epiano(f, dur, sr)
        elif voice == "pad":
            r = lambda: I.pad(f, dur, sr)
        elif voice == "bass":
            r = lambda: I.bass(f, dur, sr)
        elif voice == "flute":
            r = lambda: I.flute(f, dur, sr, midi)
        elif voice == "marimba":
            r = lambda: I.marimba(f, max(dur, 0.6), sr)
        elif voice == "bell":
            r = lambda: I.bell(f, max(dur, 0.8), sr, 0.7)
        elif voice == "pluck":
            r = lambda: I.pluck(f, max(dur, 0.5), sr, midi + seed)
        elif voice == "pizz":
            r = lambda: I.pizz(f, max(dur, 0.4), sr, midi)
        elif voice == "chime":
            r = lambda: I.chime(f, max(dur, 0.6), sr)
        else:
            raise ValueError(voice)
        self.note((voice, midi, round(dur, 4), seed), r, start, gain)

    def drum(self, kind, start, gain):
        sr = self.sr
        variant = self.rng.randrange(3)  # a few takes of each noisy drum, so repeats breathe
        key = (kind, variant)
        rng = random.Random(variant * 31 + len(kind))
        if kind == "kick":
            r = lambda: I.kick(sr)
        elif kind == "snare":
            r = lambda: I.snare(sr, rng)
        elif kind == "hat":
            r = lambda: I.hat(sr, rng)
        elif kind == "shaker":
            r = lambda: I.shaker(sr, rng)
        elif kind == "clap":
            r = lambda: I.clap(sr, rng)
        else:
            raise ValueError(kind)
        self.note(key, r, start, gain)

    def melody(self, voice, text, gain, start_bar=0):
        t = start_bar * 4
        for name, beats in parse_melody(text):
            if name:
                midi = int(round(69 + 12 * math.log2(S.note_freq(name) / 440.0)))
                self.play(voice, midi, t, beats, gain)
            t += beats

    def finish(self, wet=0.22, room=0.75):
        """Wraps everything past the loop's end back onto its start, adds the room (wrapped the
        same way) and normalises."""
        n = self.length
        dry = self.buf
        for i in range(n, len(dry)):
            dry[i - n] += dry[i]
        dry = dry[:n]
        wetted = S.reverb(dry, self.sr, room=room, damp=0.45, wet=wet, tail=2.5)
        for i in range(n, len(wetted)):
            wetted[i - n] += wetted[i]
        out = wetted[:n]
        out = S.soft_clip(S.normalize(out, 0.8), 1.1)
        return S.normalize(out, 0.7)


def home(sr):
    """Relaxed, F major, 98 BPM: electric piano, flute melody, round bass, brushed beat."""
    L = Loop(98, 16, sr, 1)
    chords = ["F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C",
              "Bb", "C", "Am", "Dm", "Gm", "Bb", "C", "C7"]
    for bar, c in enumerate(chords):
        t = bar * 4
        for m in voicing(c, 53):
            L.play("epiano", m, t, 2.0, 0.16)
            L.play("epiano", m, t + 2, 1.5, 0.11)
            L.play("epiano", m, t + 3.5, 0.5, 0.06)
        pc, iv = chord_notes(c)
        root = 36 + ((pc - 36) % 12)
        L.play("bass", root, t, 1.5, 0.5)
        L.play("bass", root + 7, t + 2, 1.0, 0.36)
        L.play("bass", root + 12, t + 3, 1.0, 0.3)
        L.drum("kick", t, 0.45)
        L.drum("kick", t + 2.5, 0.25)
        for k in range(8):
            L.drum("shaker", t + k * 0.5, 0.12 if k % 2 else 0.2)
        L.drum("clap", t + 1, 0.08)
        L.drum("clap", t + 3, 0.1)
    L.melody("flute", (
        "A4:1 C5:1 F5:1.5 E5:0.5 D5:2 C5:1 A4:1 Bb4:1 D5:1 F5:1 D5:1 C5:3 -:1 "
        "A4:1 C5:1 F5:1 G5:1 A5:2 G5:1 F5:1 G5:1 F5:1 D5:1 Bb4:1 C5:3 -:1 "
        "D5:1.5 F5:0.5 F5:1 D5:1 E5:1.5 G5:0.5 G5:1 E5:1 C5:1 E5:1 A5:1.5 G5:0.5 F5:2 E5:1 D5:1 "
        "Bb4:1 D5:1 G5:1 F5:1 F5:1 D5:1 Bb4:1 D5:1 E5:2 G5:2 C5:2 -:2"), 0.34)
    return L.finish(wet=0.25)


def map_loop(sr):
    """Cheerful walk, C major, 104 BPM: marimba tune, pizzicato bass, soft pad, shaker and clap."""
    L = Loop(104, 16, sr, 2)
    chords = ["C", "G", "Am", "F", "C", "F", "G", "G",
              "Am", "Em", "F", "C", "Dm", "G", "C", "G"]
    for bar, c in enumerate(chords):
        t = bar * 4
        for m in voicing(c, 55):
            L.play("pad", m, t, 4.0, 0.1)
        pc, iv = chord_notes(c)
        root = 36 + ((pc - 36) % 12)
        for k, (off, n) in enumerate(((0, root), (1, root + 7), (2, root + 12), (3, root + 7))):
            L.play("pizz", n, t + off, 1.0, 0.55 if k % 2 == 0 else 0.4)
        L.drum("kick", t, 0.4)
        L.drum("kick", t + 2, 0.3)
        L.drum("clap", t + 1, 0.12)
        L.drum("clap", t + 3, 0.14)
        for k in range(8):
            L.drum("shaker", t + k * 0.5, 0.1 if k % 2 else 0.17)
    L.melody("marimba", (
        "E5:0.5 G5:0.5 C6:1 G5:0.5 E5:0.5 G5:1 D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1 "
        "C5:0.5 E5:0.5 A5:1 G5:0.5 E5:0.5 C5:1 F5:1 A5:1 G5:1 F5:1 "
        "E5:0.5 G5:0.5 C6:1 D6:0.5 C6:0.5 G5:1 A5:0.5 C6:0.5 A5:1 F5:1 A5:1 "
        "G5:1 B5:1 D6:1 B5:1 G5:3 -:1 "
        "A5:0.5 G5:0.5 E5:1 C5:1 E5:1 G5:0.5 E5:0.5 B4:1 E5:1 G5:1 "
        "A5:1 C6:1 A5:0.5 G5:0.5 F5:1 E5:1 G5:1 C6:2 "
        "D5:0.5 F5:0.5 A5:1 F5:0.5 A5:0.5 D6:1 B5:0.5 A5:0.5 G5:1 D5:1 G5:1 "
        "E5:0.5 G5:0.5 C6:1 G5:0.5 E5:0.5 C5:1 D5:1 G5:1 B4:1 D5:1"), 0.42)
    return L.finish(wet=0.2)


def play_loop(sr):
    """Bright and steady, G major, 112 BPM: bell tune over a plucked arpeggio, bass pulse, light
    kit. Kept soft so it does not tire over a long level."""
    L = Loop(112, 16, sr, 3)
    chords = ["G", "D", "Em", "C", "G", "D", "C", "D",
              "Em", "C", "G", "D", "C", "D", "G", "D"]
    pattern = [0, 1, 2, 1, 3, 1, 2, 1]
    for bar, c in enumerate(chords):
        t = bar * 4
        tones = voicing(c, 59)
        tones = tones + [tones[0] + 12]
        for k, idx in enumerate(pattern):
            L.play("pluck", tones[idx % len(tones)], t + k * 0.5, 0.5, 0.2 if k % 2 else 0.26, seed=k)
        for m in voicing(c, 52):
            L.play("pad", m, t, 4.0, 0.06)
        pc, iv = chord_notes(c)
        root = 36 + ((pc - 36) % 12)
        for k in range(8):
            L.play("bass", root + (12 if k == 6 else 0), t + k * 0.5, 0.45, 0.34 if k % 2 == 0 else 0.24)
        L.drum("kick", t, 0.42)
        L.drum("kick", t + 1.5, 0.22)
        L.drum("kick", t + 2, 0.36)
        L.drum("snare", t + 1, 0.16)
        L.drum("snare", t + 3, 0.18)
        for k in range(8):
            L.drum("hat", t + k * 0.5, 0.07 if k % 2 else 0.11)
    L.melody("bell", (
        "B4:0.5 D5:0.5 G5:0.5 D5:0.5 B5:1 A5:1 A5:0.5 F#5:0.5 D5:1 F#5:0.5 A5:0.5 D6:1 "
        "B5:1 G5:0.5 E5:0.5 G5:1 B5:1 C6:0.5 B5:0.5 G5:1 E5:1 G5:1 "
        "D6:1 B5:0.5 G5:0.5 B5:1 D6:1 F#5:0.5 A5:0.5 D6:1 C6:0.5 A5:0.5 F#5:1 "
        "E5:0.5 G5:0.5 C6:1 B5:1 G5:1 A5:2 F#5:1 -:1 "
        "G5:0.5 A5:0.5 B5:1 E5:1 B5:1 C6:0.5 B5:0.5 A5:1 G5:1 E5:1 "
        "D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1 F#5:1 A5:1 D6:2 "
        "E6:1 D6:0.5 C6:0.5 G5:1 E5:1 F#5:1 A5:0.5 D6:0.5 C6:1 A5:1 "
        "B5:1.5 A5:0.5 G5:1 D5:1 F#5:1 A5:1 D5:2"), 0.3)
    return L.finish(wet=0.2)


MUSIC = [
    ("home", home, "home scene: relaxed, F major, 98 BPM, 16 bars"),
    ("map", map_loop, "world map: cheerful walk, C major, 104 BPM, 16 bars"),
    ("play", play_loop, "play scene: bright and steady, G major, 112 BPM, 16 bars"),
]
