#!/usr/bin/python3
"""Writes the sample project's sound effects (wave/*.wav, 22,050 Hz 16-bit
mono PCM, synthesised) and its songs (bgm/*.mid, format 1). The Ogg versions
of the songs are rendered from these by the record tool's MIDI renderer.

Usage: make_sounds.py PROJECT_DIR
"""

import math
import os
import struct
import sys
import wave

import numpy as np

RATE = 22050


# --- Sound effects -------------------------------------------------------------

def tone(freqs, dur, shape="square", vol=0.5, attack=0.005, decay=None, duty=0.5, seed=0):
    """freqs: a frequency or a (start, end) sweep, exponential."""
    n = int(RATE * dur)
    t = np.arange(n) / RATE
    if isinstance(freqs, tuple):
        f0, f1 = freqs
        f = f0 * (f1 / f0) ** (t / dur)
    else:
        f = np.full(n, float(freqs))
    phase = np.cumsum(f) / RATE
    frac = phase % 1.0
    if shape == "square":
        w = np.where(frac < duty, 1.0, -1.0)
    elif shape == "triangle":
        w = 4 * np.abs(frac - 0.5) - 1
    elif shape == "saw":
        w = 2 * frac - 1
    elif shape == "sine":
        w = np.sin(2 * np.pi * phase)
    elif shape == "noise":
        rng = np.random.RandomState(seed)
        steps = rng.uniform(-1, 1, int(np.ceil(phase[-1] + 2)))
        w = steps[phase.astype(int)]
    env = np.ones(n)
    a = max(1, int(RATE * attack))
    env[:a] = np.linspace(0, 1, a)
    d = decay if decay is not None else dur
    env *= np.exp(-t * (4.0 / max(1e-3, d)))
    return w * env * vol


def seq(*parts):
    return np.concatenate(parts)


def mix(*parts):
    n = max(len(p) for p in parts)
    out = np.zeros(n)
    for p in parts:
        out[:len(p)] += p
    return out


def silence(dur):
    return np.zeros(int(RATE * dur))


def note(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def arp(notes, step, shape="square", vol=0.35, duty=0.5):
    return seq(*[tone(note(n), step, shape, vol, decay=step * 1.5, duty=duty) for n in notes])


SOUNDS = {
    # system sounds, in the order of the system settings
    "Cursor": lambda: tone(1320, 0.04, "square", 0.3, duty=0.25),
    "Decide": lambda: seq(tone(880, 0.05, "square", 0.35), tone(1320, 0.09, "square", 0.35)),
    "Cancel": lambda: seq(tone(660, 0.05, "square", 0.35), tone(440, 0.09, "square", 0.35)),
    "Error": lambda: seq(tone(196, 0.08, "saw", 0.4), silence(0.03), tone(196, 0.12, "saw", 0.4)),
    "Menu": lambda: arp([72, 76, 79], 0.045),
    "Save": lambda: arp([72, 79, 84, 88], 0.06, "triangle", 0.5),
    "Page": lambda: tone((600, 1400), 0.08, "triangle", 0.4),
    "Damage": lambda: mix(tone((400, 90), 0.25, "square", 0.4, duty=0.3), tone(1, 0.18, "noise", 0.25, seed=3)),
    "HeroDeath": lambda: seq(arp([76, 72, 69, 64, 60, 57], 0.09, "square", 0.35),
                             tone((220, 55), 0.4, "triangle", 0.5)),
    "EnemyDeath": lambda: mix(tone((900, 120), 0.2, "square", 0.3), tone(1, 0.25, "noise", 0.3, seed=5)),
    "BlockJump": lambda: tone((200, 1200), 0.18, "triangle", 0.55),
    "MessageNotice": lambda: seq(tone(1047, 0.06, "sine", 0.5), tone(1568, 0.12, "sine", 0.5)),
    "MessageNext": lambda: tone(988, 0.03, "square", 0.25, duty=0.125),
    "Warning": lambda: seq(tone(1760, 0.06, "square", 0.35), silence(0.05), tone(1760, 0.06, "square", 0.35)),
    "StageClear": lambda: seq(arp([67, 72, 76, 79], 0.08, "square", 0.35), tone(note(84), 0.5, "square", 0.35,
                                                                            decay=0.8)),
    "ClearOneUp": lambda: arp([76, 79, 88, 84, 86, 91], 0.07, "square", 0.35, 0.25),
    "Ranking": lambda: arp([72, 76, 79, 84, 79, 84], 0.08, "triangle", 0.5),
    # game sounds of the sound table
    "Jump": lambda: tone((300, 900), 0.14, "square", 0.3, duty=0.25),
    "Shot": lambda: mix(tone((1500, 400), 0.12, "square", 0.25, duty=0.125), tone(1, 0.05, "noise", 0.2, seed=8)),
    "Coin": lambda: seq(tone(note(83), 0.05, "square", 0.3), tone(note(88), 0.18, "square", 0.3, decay=0.25)),
    "Heart": lambda: arp([72, 76, 79, 84], 0.05, "triangle", 0.55),
    "Key": lambda: arp([84, 91, 96], 0.06, "sine", 0.55),
    "Spring": lambda: tone((150, 1100), 0.22, "triangle", 0.55),
    "Stomp": lambda: mix(tone((500, 150), 0.1, "square", 0.35), tone(1, 0.06, "noise", 0.25, seed=11)),
    "Spit": lambda: mix(tone((300, 700), 0.08, "saw", 0.25), tone(1, 0.08, "noise", 0.2, seed=12)),
    "OneUp": lambda: arp([76, 79, 88, 84, 86, 91], 0.07, "square", 0.35, 0.25),
    "Goal": lambda: seq(arp([60, 64, 67, 72, 76, 79], 0.07, "square", 0.33),
                        tone(note(84), 0.6, "triangle", 0.5, decay=0.9)),
    # the file the editor's sound preview opens its player with
    "free": lambda: tone(880, 0.05, "sine", 0.2),
}

SYSTEM_ORDER = ["Cursor", "Decide", "Cancel", "Error", "Menu", "Save", "Page", "Damage", "HeroDeath",
                "EnemyDeath", "BlockJump", "MessageNotice", "MessageNext", "Warning", "StageClear",
                "ClearOneUp", "Ranking"]


def write_wav(path, samples):
    pcm = np.clip(samples, -1, 1)
    data = (pcm * 30000).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


# --- Songs -------------------------------------------------------------------------

TPQ = 96


def varlen(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def track_bytes(events):
    """events: (tick, bytes) pairs; sorted stably, note-offs first at a tick."""
    events = sorted(events, key=lambda e: (e[0], 0 if (e[1][0] & 0xF0) == 0x80 else 1))
    out = bytearray()
    last = 0
    for tick, data in events:
        out += varlen(tick - last) + data
        last = tick
    out += varlen(0) + b"\xFF\x2F\x00"
    return b"MTrk" + struct.pack(">I", len(out)) + bytes(out)


def midi_file(path, tempo_bpm, tracks, title):
    """tracks: list of (channel, program, volume, [(tick, length, note, velocity)])."""
    tempo = int(60_000_000 / tempo_bpm)
    t0 = [(0, b"\xFF\x03" + varlen(len(title)) + title.encode("ascii")),
          (0, b"\xFF\x51\x03" + tempo.to_bytes(3, "big")),
          (0, b"\xFF\x58\x04\x04\x02\x18\x08")]
    chunks = [track_bytes(t0)]
    for ch, prog, vol, notes in tracks:
        ev = [(0, bytes([0xB0 | ch, 7, vol])), (0, bytes([0xB0 | ch, 91, 40]))]
        if ch != 9:
            ev.append((0, bytes([0xC0 | ch, prog])))
        for (tick, length, n, vel) in notes:
            ev.append((tick, bytes([0x90 | ch, n, vel])))
            ev.append((tick + length, bytes([0x80 | ch, n, 0])))
        chunks.append(track_bytes(ev))
    head = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TPQ)
    with open(path, "wb") as f:
        f.write(head + b"".join(chunks))


def melody(spec, start=0, vel=96, q=TPQ // 2):
    """spec: 'note:eighths' tokens; 'r' rests. Note names like C5, F#4, Bb3."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    t = start
    out = []
    for tok in spec.split():
        name, _, dur = tok.partition(":")
        d = int(dur or 1) * q
        if name != "r":
            n = names[name[0]]
            rest = name[1:]
            while rest and rest[0] in "#b":
                n += 1 if rest[0] == "#" else -1
                rest = rest[1:]
            out.append((t, d - 4, 12 * (int(rest) + 1) + n, vel))
        t += d
    return out, t


def chords(prog, bars, start=0, pattern="bass"):
    """prog: chord roots with quality, one per bar ('C', 'Am', 'F', 'G7')."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    bass, pad = [], []
    bar = 4 * TPQ
    for i in range(bars):
        c = prog[i % len(prog)]
        root = names[c[0]]
        rest = c[1:]
        if rest.startswith("b"):
            root -= 1
            rest = rest[1:]
        minor = rest.startswith("m")
        third = 3 if minor else 4
        t = start + i * bar
        r = 36 + root
        for k, off in enumerate([0, 7, 12, 7] if pattern == "bass" else [0, 0, 7, 0]):
            bass.append((t + k * TPQ, TPQ - 8, r + off, 100 if k == 0 else 84))
        for k in range(8):
            n = [0, third, 7, 12, third, 7, 12, 7][k]
            pad.append((t + k * TPQ // 2, TPQ // 2 - 6, 60 + root + n if root < 7 else 48 + root + n, 58))
    return bass, pad


def drums(bars, start=0, style="rock"):
    out = []
    bar = 4 * TPQ
    for i in range(bars):
        t = start + i * bar
        for k in range(8):
            out.append((t + k * TPQ // 2, 20, 42, 60 if k % 2 else 76))
        if style == "rock":
            for at in (0, 5 * TPQ // 2):
                out.append((t + at, 30, 36, 110))
            for k in (1, 3):
                out.append((t + k * TPQ, 30, 38, 100))
        else:
            out.append((t, 30, 36, 100))
            out.append((t + 2 * TPQ, 30, 37, 80))
        if i % 4 == 3:
            out.append((t + 3 * TPQ + TPQ // 2, 30, 49 if style == "rock" else 51, 90))
    return out


SONGS = {
    "Title": dict(tempo=118, prog=["C", "Am", "F", "G", "C", "Em", "F", "G"], style="rock", lead=80,
                  tune="E5:2 G5:1 C6:3 B5:1 A5:1 G5:2 E5:2 r:4 "
                       "F5:2 A5:1 C6:2 A5:1 G5:2 E5:4 r:4 "
                       "E5:1 F5:1 G5:2 C6:2 D6:2 E6:3 D6:1 C6:4 "
                       "A5:2 G5:1 F5:1 E5:2 D5:2 C5:6 r:2"),
    "Map": dict(tempo=100, prog=["F", "Dm", "Bb", "C"], style="light", lead=73,
                tune="A4:2 C5:2 F5:3 E5:1 D5:2 C5:2 A4:4 "
                     "Bb4:2 D5:2 F5:2 G5:2 E5:4 C5:4 "
                     "A4:2 C5:2 F5:3 G5:1 A5:2 G5:2 F5:4 "
                     "D5:2 E5:2 F5:2 E5:1 D5:1 C5:4 F5:4"),
    "Field": dict(tempo=144, prog=["G", "Em", "C", "G", "D", "D", "G", "G", "Em", "Em", "C", "C", "A", "A", "D",
                                   "D"], style="rock", lead=81,
                  tune="D5:1 G5:1 B5:2 A5:1 G5:1 E5:2 D5:4 r:4 "
                       "E5:1 G5:1 C6:2 B5:1 A5:1 G5:4 r:6 "
                       "F#5:1 A5:1 D6:2 C6:1 B5:1 A5:2 G5:4 r:4 "
                       "B4:1 D5:1 G5:3 F#5:1 G5:4 r:6 "
                       "E5:1 G5:1 B5:2 A5:1 G5:1 E5:2 B4:4 r:4 "
                       "C5:1 E5:1 G5:2 A5:2 C6:4 r:6 "
                       "C#5:1 E5:1 A5:2 G5:1 E5:1 C#5:4 r:6 "
                       "D5:1 E5:1 F#5:1 A5:1 D6:6 r:6"),
    "Cave": dict(tempo=92, prog=["Am", "Am", "F", "F", "Dm", "Dm", "E", "E"], style="light", lead=11,
                 tune="A4:2 C5:1 E5:1 A5:6 G5:2 E5:4 "
                      "F5:2 E5:1 D5:1 C5:6 A4:6 "
                      "D5:2 F5:1 A5:1 D6:6 C6:2 A5:4 "
                      "B5:2 G#5:2 E5:8 r:4"),
    "Options": dict(tempo=84, prog=["Dm", "Dm", "G", "G", "C", "C", "A", "A"], style="light", lead=4,
                    tune="F5:2 E5:1 D5:1 A5:6 G5:2 F5:4 "
                         "E5:2 D5:1 C5:1 G5:6 E5:6 "
                         "D5:2 F5:1 A5:1 C6:5 B5:1 A5:6 "
                         "G5:2 F5:1 E5:1 C#5:8 r:4"),
}


def write_song(path, name, s):
    tune, length = melody(s["tune"])
    bars = (length + 4 * TPQ - 1) // (4 * TPQ)
    bass, pad = chords(s["prog"], bars)
    tracks = [(0, s["lead"], 100, tune), (1, 38, 96, bass), (2, 48 if name != "Cave" else 89, 70, pad),
              (9, 0, 90, drums(bars, style=s["style"]))]
    midi_file(path, s["tempo"], tracks, name)


def main():
    root = sys.argv[1]
    os.makedirs(os.path.join(root, "wave"), exist_ok=True)
    os.makedirs(os.path.join(root, "bgm"), exist_ok=True)
    for name, fn in SOUNDS.items():
        write_wav(os.path.join(root, "wave", name + ".wav"), fn())
    for name, s in SONGS.items():
        write_song(os.path.join(root, "bgm", name + ".mid"), name, s)


if __name__ == "__main__":
    main()
