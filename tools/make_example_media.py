#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the tiny media and peak files of the examples/ demo folder.

The session files of the folder refer to some of these files; the others are the
takes, renders and peak files that no session uses any more.
"""
import math
import pathlib
import struct

EXAMPLES = pathlib.Path(__file__).resolve().parent.parent / "examples"

WAVES = {
    "Vocals.wav": 440.0,
    "Guitar.wav": 330.0,
    "Bass.wav": 110.0,
    "Drums.wav": 60.0,
    "Old Take.wav": 220.0,
    "Scratch 2.wav": 550.0,
    "Song_Recorded/Take 1.wav": 262.0,
    "Song_Recorded/Take 2.wav": 294.0,
    "Song_Recorded/Take 3.wav": 330.0,
    # The Audition sessions' own recordings folder (session name + "_Recorded").
    "Demo_Recorded/Take 4.wav": 349.0,
}

PEAKS = [
    "Vocals.pk",
    "Old Take.pk",
    "Bass.pkf",
    "Guitar.wav.reapeaks",
    "Scratch 2.wav.reapeaks",
    "Vocals.wav.sfk",
    "Song_Recorded/Take 1.pk",
]

OTHERS = {"Notes.txt": "Lyrics, second verse: still to write.\n"}


def wave_bytes(frequency, rate=8000, frames=400):
    samples = b"".join(
        struct.pack("<h", int(8000 * math.sin(2 * math.pi * frequency * i / rate)))
        for i in range(frames)
    )
    fmt = struct.pack("<4sIHHIIHH", b"fmt ", 16, 1, 1, rate, rate * 2, 2, 16)
    data = struct.pack("<4sI", b"data", len(samples)) + samples
    return struct.pack("<4sI4s", b"RIFF", 4 + len(fmt) + len(data), b"WAVE") + fmt + data


def main():
    for name, frequency in WAVES.items():
        path = EXAMPLES / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(wave_bytes(frequency))
    for name in PEAKS:
        (EXAMPLES / name).write_bytes(b"PEAK" + bytes(60))
    for name, text in OTHERS.items():
        (EXAMPLES / name).write_text(text)


if __name__ == "__main__":
    main()
