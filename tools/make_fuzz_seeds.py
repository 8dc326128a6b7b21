#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the binary seed inputs of the fuzz targets (fuzz/seeds/ses, fuzz/seeds/veg).

The ses target takes its first byte to pick the version text carried in from a
previous file; the rest of each seed is a session file.
"""
import pathlib
import struct

SEEDS = pathlib.Path(__file__).resolve().parent.parent / "fuzz" / "seeds"


def i32(value):
    return struct.pack("<i", value)


def ses_entry(name, old=False, ident=b"FILE"):
    raw = name.encode("cp1252") + b"\0"
    size = len(raw) + (8 if old else 16)
    return ident + i32(size) + i32(1) + i32(0) + raw + (b"" if old else bytes(8))


def ses_file(version, names, old=False, extra=b""):
    entries = b"".join(ses_entry(n, old) for n in names)
    body = b"hdr " + i32(4) + bytes(4)
    body += b"vers" + i32(len(version) + 2) + version.encode() + b"\0\0"
    body += b"LIST" + i32(len(entries) + 4) + i32(len(entries)) + entries
    body += bytes(32) + extra
    head = b"COOLNESS" + i32(12 + len(body))
    return head + body


def utf16(text):
    return text.encode("utf-16-le") + b"\0\0"


def veg_record(name, kind=1):
    return b"\xff" * 4 + i32(0) + i32(kind) + bytes(36) + utf16(name)


def main():
    (SEEDS / "ses").mkdir(parents=True, exist_ok=True)
    (SEEDS / "veg").mkdir(parents=True, exist_ok=True)
    seeds = {
        "ses/audition3.ses": b"\x05" + ses_file("Audition 3.0", ["Vocals.wav", "Song_Recorded\\Take 1.wav"]),
        "ses/cep12a-old.ses": b"\x01" + ses_file("Cool Edit Pro 1.2a", ["take.wav"], old=True),
        "ses/cep200.ses": b"\x02" + ses_file("Cool Edit Pro 2.00", ["a.wav", "a.wav"]),
        "ses/unsupported.ses": b"\x00" + ses_file("Audition 9.9", ["x.wav"]),
        "ses/backwards.ses": b"\x05" + b"COOLNESS" + i32(64) + b"junk" + i32(-12) + bytes(48),
        "ses/no-magic.ses": b"\x00" + b"coolness" + bytes(8),
        "veg/project.veg": b"riff" + (b"\xff" * 4 + bytes(8)) * 4
        + veg_record("C:\\Media\\Take 1.wav") + b"list" + bytes(8)
        + veg_record("C:\\Дорожка 3 - 1.wav", 2) + veg_record("ignored.wav", 3) + b"list",
        "veg/three-markers.veg": (b"\xff" * 4) * 3 + veg_record("x.wav") + b"l" + bytes(3),
    }
    for name, data in seeds.items():
        (SEEDS / name).write_bytes(data)


if __name__ == "__main__":
    main()
