"""A small synthesiser: oscillators, envelopes, filters, a reverb and a few instruments, all on
plain lists of floats (-1..1) at a given sample rate. Deterministic: the only randomness is a
random.Random passed in by the caller."""
import math
import os
import struct
import subprocess
import sys
from array import array

TWO_PI = 2 * math.pi


# ---------------------------------------------------------------- basics

def zeros(n):
    return [0.0] * n


def length(dur, sr):
    return max(1, int(round(dur * sr)))


def mix(dst, src, offset=0, gain=1.0):
    """Adds src into dst from sample `offset`, growing dst when src runs past its end."""
    end = offset + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[offset + i] += v * gain
    return dst


def scaled(buf, gain):
    return [v * gain for v in buf]


def multiply(buf, env):
    return [a * b for a, b in zip(buf, env)]


def peak(buf):
    return max((abs(v) for v in buf), default=0.0)


def normalize(buf, target=0.89):
    p = peak(buf)
    return scaled(buf, target / p) if p > 0 else buf


def soft_clip(buf, drive=1.0):
    k = math.tanh(drive)
    return [math.tanh(v * drive) / k for v in buf]


def fade(buf, sr, fade_in=0.002, fade_out=0.01):
    n = len(buf)
    a = min(n, length(fade_in, sr))
    b = min(n, length(fade_out, sr))
    out = list(buf)
    for i in range(a):
        out[i] *= i / a
    for i in range(b):
        out[n - 1 - i] *= i / b
    return out


# ---------------------------------------------------------------- envelopes

def adsr(n, sr, a=0.005, d=0.05, s=0.7, r=0.1, hold=None):
    """Attack, decay, sustain, release over n samples; the release starts at `hold` seconds
    (default: so that it ends with the buffer)."""
    na, nd, nr = length(a, sr), length(d, sr), length(r, sr)
    start_r = n - nr if hold is None else min(n, length(hold, sr))
    env = []
    level = 0.0
    for i in range(n):
        if i < start_r:
            if i < na:
                level = i / na
            elif i < na + nd:
                level = 1 - (1 - s) * (i - na) / nd
            else:
                level = s
            env.append(level)
        else:
            k = (i - start_r) / nr
            env.append(level * max(0.0, 1 - k))
    return env


def decay(n, sr, tau, attack=0.002):
    """Fast attack then exponential decay with time constant `tau` seconds."""
    na = length(attack, sr)
    out = []
    f = math.exp(-1.0 / (tau * sr))
    level = 1.0
    for i in range(n):
        if i < na:
            out.append(i / na)
        else:
            out.append(level)
            level *= f
    return out


# ---------------------------------------------------------------- oscillators

def _freq_series(freq, n, sr):
    if callable(freq):
        return [freq(i / sr) for i in range(n)]
    return None


def sweep(f0, f1, dur, shape="exp"):
    """A frequency that glides from f0 to f1 over dur seconds (then stays)."""
    if shape == "exp":
        r = math.log(f1 / f0)
        return lambda t: f0 * math.exp(r * min(1.0, t / dur))
    return lambda t: f0 + (f1 - f0) * min(1.0, t / dur)


def vibrato(f, rate=5.0, depth=0.004, delay=0.15):
    return lambda t: f * (1 + depth * min(1.0, t / delay if delay else 1) * math.sin(TWO_PI * rate * t))


def osc(kind, freq, dur, sr, phase=0.0):
    """sine, triangle, square, saw (band-limited by polyBLEP) at a fixed or changing frequency."""
    n = length(dur, sr)
    series = _freq_series(freq, n, sr)
    out = [0.0] * n
    ph = phase
    inv = 1.0 / sr
    sin = math.sin
    tri_state = 0.0
    for i in range(n):
        f = series[i] if series is not None else freq
        dt = f * inv
        if kind == "sine":
            out[i] = sin(TWO_PI * ph)
        elif kind == "saw":
            v = 2 * ph - 1
            v -= _blep(ph, dt)
            out[i] = v
        elif kind in ("square", "triangle"):
            v = 1.0 if ph < 0.5 else -1.0
            v += _blep(ph, dt)
            v -= _blep((ph + 0.5) % 1.0, dt)
            if kind == "square":
                out[i] = v
            else:
                # Leaky integration of the square gives a band-limited triangle.
                tri_state = 0.999 * tri_state + 4 * dt * v
                out[i] = tri_state
        ph += dt
        ph -= math.floor(ph)
    return out


def _blep(t, dt):
    if dt <= 0:
        return 0.0
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def noise(dur, sr, rng):
    n = length(dur, sr)
    g = rng.random
    return [2 * g() - 1 for _ in range(n)]


def additive(partials, dur, sr, freq):
    """Sum of sines: partials as (ratio, amplitude, decay tau or None)."""
    n = length(dur, sr)
    out = [0.0] * n
    sin = math.sin
    for ratio, amp, tau in partials:
        f = freq * ratio
        if f >= sr / 2:
            continue
        w = TWO_PI * f / sr
        k = math.exp(-1.0 / (tau * sr)) if tau else 1.0
        a = amp
        for i in range(n):
            out[i] += a * sin(w * i)
            a *= k
    return out


def fm(carrier, ratio, index, dur, sr, index_tau=None):
    """Two-operator FM: a sine carrier phase-modulated by a sine at carrier x ratio; the index
    decays with `index_tau` seconds."""
    n = length(dur, sr)
    out = [0.0] * n
    wc = TWO_PI * carrier / sr
    wm = wc * ratio
    k = math.exp(-1.0 / (index_tau * sr)) if index_tau else 1.0
    idx = index
    sin = math.sin
    for i in range(n):
        out[i] = sin(wc * i + idx * sin(wm * i))
        idx *= k
    return out


def karplus(freq, dur, sr, rng, damping=0.5, brightness=0.5):
    """A plucked string: a noise burst circulating in a tuned, damped delay line."""
    n = length(dur, sr)
    period = max(2, int(round(sr / freq)))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    # Soften the excitation for a warmer pluck.
    for _ in range(int(2 * (1 - brightness)) + 1):
        buf = [(buf[i] + buf[i - 1]) * 0.5 for i in range(period)]
    out = [0.0] * n
    loss = 0.996 + 0.0035 * (1 - damping)
    idx = 0
    prev = buf[-1]
    for i in range(n):
        cur = buf[idx]
        out[i] = cur
        nxt = loss * (0.5 * (cur + prev))
        prev = cur
        buf[idx] = nxt
        idx += 1
        if idx == period:
            idx = 0
    return out


# ---------------------------------------------------------------- filters

def onepole_lp(buf, cutoff, sr):
    a = math.exp(-TWO_PI * cutoff / sr)
    y = 0.0
    out = [0.0] * len(buf)
    for i, x in enumerate(buf):
        y = (1 - a) * x + a * y
        out[i] = y
    return out


def onepole_hp(buf, cutoff, sr):
    lp = onepole_lp(buf, cutoff, sr)
    return [x - y for x, y in zip(buf, lp)]


def svf(buf, kind, cutoff, q, sr, cutoff_end=None):
    """State-variable filter (trapezoidal), lowpass / bandpass / highpass; the cutoff may glide
    exponentially to `cutoff_end` over the buffer."""
    n = len(buf)
    out = [0.0] * n
    ic1 = ic2 = 0.0
    k = 1.0 / q
    ratio = math.log(cutoff_end / cutoff) if cutoff_end else 0.0
    g = a1 = a2 = a3 = 0.0
    for i, x in enumerate(buf):
        if i % 16 == 0:
            f = cutoff * math.exp(ratio * i / n) if cutoff_end else cutoff
            f = min(f, sr * 0.45)
            g = math.tan(math.pi * f / sr)
            a1 = 1 / (1 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
        v3 = x - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2 * v1 - ic1
        ic2 = 2 * v2 - ic2
        if kind == "lp":
            out[i] = v2
        elif kind == "bp":
            out[i] = v1
        else:
            out[i] = x - k * v1 - v2
    return out


# ---------------------------------------------------------------- reverb

def reverb(buf, sr, room=0.7, damp=0.35, wet=0.25, tail=1.5, predelay=0.01):
    """A Schroeder-style room (parallel damped combs into series all-passes), mono; the result
    is `tail` seconds longer than the input."""
    scale = sr / 44100.0
    combs = [int(d * scale) for d in (1557, 1617, 1491, 1422, 1277, 1356)]
    alls = [int(d * scale) for d in (556, 441, 341)]
    pre = length(predelay, sr)
    n = len(buf) + length(tail, sr)
    x = [0.0] * pre + list(buf) + [0.0] * (n - len(buf))
    wet_sum = [0.0] * n
    fb = 0.7 + 0.28 * room
    for d in combs:
        line = [0.0] * d
        idx = 0
        store = 0.0
        for i in range(n):
            y = line[idx]
            store = y * (1 - damp) + store * damp
            line[idx] = x[i] + store * fb
            wet_sum[i] += y
            idx += 1
            if idx == d:
                idx = 0
    for d in alls:
        line = [0.0] * d
        idx = 0
        for i in range(n):
            bufout = line[idx]
            v = wet_sum[i]
            line[idx] = v + bufout * 0.5
            wet_sum[i] = bufout - v
            idx += 1
            if idx == d:
                idx = 0
    g = wet / len(combs)
    out = [0.0] * n
    for i in range(n):
        dry = buf[i] if i < len(buf) else 0.0
        out[i] = dry * (1 - wet * 0.5) + wet_sum[i] * g
    return out


# ---------------------------------------------------------------- notes

A4 = 440.0
NOTE_INDEX = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_freq(name):
    """'A4', 'F#5', 'Bb3' -> Hz."""
    letter = name[0]
    rest = name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    semis = NOTE_INDEX[letter] + shift + 12 * (octave - 4)
    return A4 * 2 ** (semis / 12)


def midi_freq(m):
    return A4 * 2 ** ((m - 69) / 12)


# ---------------------------------------------------------------- output

def pcm16(buf):
    """Little-endian 16-bit samples of a buffer, clipped to -1..1."""
    data = array("h", (int(round(max(-1.0, min(1.0, v)) * 32767)) for v in buf))
    if sys.byteorder == "big":
        data.byteswap()
    return data.tobytes()


def write_ogg(path, buf, sr, quality, serial):
    """Encodes mono samples as Ogg Vorbis with oggenc. The stream's serial number is otherwise
    random: a fixed one keeps two runs byte for byte the same."""
    tmp = path + ".tmp"
    cmd = ["oggenc", "--quiet", "--raw", "--raw-bits=16", "--raw-chan=1", "--raw-rate=%d" % sr,
           "--raw-endianness", "0", "--quality", str(quality), "--serial", str(serial), "--output", tmp, "-"]
    try:
        subprocess.run(cmd, input=pcm16(buf), check=True)
    except FileNotFoundError:
        raise SystemExit("oggenc is missing: install vorbis-tools (scripts/install-deps.sh does)") from None
    # A loop is only seamless when the decoder gives back every sample and no more.
    rate, samples = ogg_length(tmp)
    if (rate, samples) != (sr, len(buf)):
        os.remove(tmp)
        raise RuntimeError("%s: encoded %d samples at %d Hz, expected %d at %d" % (path, samples, rate, len(buf), sr))
    os.replace(tmp, path)


def ogg_length(path):
    """(sample rate, samples) of an Ogg Vorbis file: the rate from the identification header, the
    length from the granule position of the last page."""
    with open(path, "rb") as f:
        data = f.read()
    pos, granule, rate = 0, -1, 0
    while pos < len(data):
        if data[pos:pos + 4] != b"OggS" or pos + 27 > len(data):
            raise ValueError("%s: not an Ogg stream (at byte %d)" % (path, pos))
        segments = data[pos + 26]
        body = pos + 27 + segments
        if pos == 0:
            if data[body:body + 7] != b"\x01vorbis":
                raise ValueError("%s: not Vorbis" % path)
            rate = struct.unpack_from("<I", data, body + 12)[0]
        granule = struct.unpack_from("<q", data, pos + 6)[0]
        pos = body + sum(data[pos + 27:body])
    return rate, granule
