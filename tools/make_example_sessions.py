#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the binary session files of the examples/ demo folder.

Demo.ses is an Audition 3.0 session (the chunked "COOLNESS" format) and Demo.veg a
Vegas project; both refer to media files of the folder, to a recorded take, and to
a file that is no longer there.
"""
import pathlib
import struct

EXAMPLES = pathlib.Path(__file__).resolve().parent.parent / "examples"

SES_VERSION = "Audition 3.0"
SES_FILES = [
    "Vocals.wav",
    "Song_Recorded\\Take 2.wav",
    "Vocals.wav",
    "C:\\Old Projects\\Gone.wav",
]

VEG_MEDIA = [
    (1, "Vocals.wav"),
    (1, "Guitar.wav"),
    (2, "Song_Recorded\\Take 1.wav"),
    (2, "D:\\Video\\Intro.mp4"),
]

MARKER = b"\xff\xff\xff\xff"


def i32(value):
    return struct.pack("<i", value)


def ses_chunk(identifier, data):
    return identifier + i32(len(data)) + data


def ses_entry(index, name):
    # Identifier, size (16 header bytes and the name with its zero byte), index, a
    # word the readers skip, the name, and the eight-byte trailer of Audition 1.5+.
    text = name.encode("cp1252") + b"\0"
    return b"FILE" + i32(16 + len(text)) + i32(index) + i32(0) + text + bytes(8)


def ses_file_list(names):
    entries = b"".join(ses_entry(index, name) for index, name in enumerate(names, 1))
    # For Audition 3.0 the next chunk starts four bytes past the entry area less its
    # length field, that is right behind the entries.
    return b"LIST" + i32(len(entries) + 4) + i32(len(entries)) + entries


def demo_ses():
    header = struct.pack("<iiii", 44100, 16, 2, 0)
    version = SES_VERSION.encode("ascii").ljust(16, b"\0")
    tracks = struct.pack("<ii", 4, 0) + bytes(24)
    body = (
        ses_chunk(b"hdr ", header)
        + ses_chunk(b"vers", version)
        + ses_chunk(b"trks", tracks)
        + ses_file_list(SES_FILES)
        + ses_chunk(b"mixr", bytes(16))
    )
    return b"COOLNESS" + i32(8 + 4 + len(body)) + body


def veg_plain_marker(payload):
    # A marker whose kind field is no media kind.
    return MARKER + i32(0) + i32(0) + payload


def veg_record(kind, name):
    # Marker, a word, the kind (1 or 2 for media), 36 bytes of stream data, then the
    # name in UTF-16LE with its zero unit.
    stream = struct.pack("<iiiiiiiii", 0, 48000, 2, 16, 0, 0, 0, 0, 0)
    return MARKER + i32(0) + i32(kind) + stream + name.encode("utf-16-le") + b"\0\0"


def demo_veg():
    header = b"riff" + bytes(range(0x10, 0x20)) + b"Demo project"
    leading = b"".join(veg_plain_marker(bytes([0x20 + n]) * 8) for n in range(4))
    records = b"".join(veg_record(kind, name) + bytes(12) for kind, name in VEG_MEDIA)
    # Between the fourth marker and the end tag only names may hold 0xFF or "l".
    stream_bytes = records.replace(MARKER, b"")
    for kind, name in VEG_MEDIA:
        stream_bytes = stream_bytes.replace(name.encode("utf-16-le"), b"")
    assert b"\xff" not in stream_bytes and b"l" not in stream_bytes
    return header + leading + records + b"list" + bytes(16)


def main():
    EXAMPLES.mkdir(parents=True, exist_ok=True)
    (EXAMPLES / "Demo.ses").write_bytes(demo_ses())
    (EXAMPLES / "Demo.veg").write_bytes(demo_veg())


if __name__ == "__main__":
    main()
