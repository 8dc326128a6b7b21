#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the tree of project folders that bench/e2e/audit-ratio.sh audits.

    make-audit-tree.py ROOT FOLDERS FILES_PER_FOLDER

Every folder holds FILES_PER_FOLDER files in all (its session file included): half
of the folders a Reaper project naming 30% of its takes, with a peak file for
every tenth take; the other half an Audition CS5.5 session naming 30% of its takes
by full path, a peak file for every tenth take and a recorded-files folder holding
a tenth of the folder's files. Takes get sizes without data (sparse files), so the
tree costs little room and the audit still has bytes to add up.
"""
import os
import sys


def write(path, text=""):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def take(folder, name, size):
    path = os.path.join(folder, name)
    with open(path, "wb") as out:
        out.truncate(size)


def reaper_folder(folder, files):
    peaks = files // 10
    takes = files - 1 - peaks
    used = takes * 3 // 10
    items = "".join(
        '  <TRACK\n    <ITEM\n      <SOURCE WAVE\n        FILE "Take %05d.wav"\n'
        "      >\n    >\n  >\n" % i
        for i in range(used)
    )
    write(
        os.path.join(folder, "Song.rpp"),
        '<REAPER_PROJECT 0.1 "7.27/linux-x86_64" 1734537600\n  RIPPLE 0\n'
        '  RECORD_PATH "" ""\n' + items + ">\n",
    )
    for i in range(takes):
        take(folder, "Take %05d.wav" % i, 44 + i)
    for i in range(peaks):
        take(folder, "Take %05d.wav.reapeaks" % (i * 10), 12)


def audition_folder(folder, files):
    recorded = os.path.join(folder, "Mix_Recorded")
    os.mkdir(recorded)
    in_recorded = files // 10
    peaks = files // 10
    takes = files - 1 - peaks - in_recorded
    used = takes * 3 // 10
    entries = "".join(
        '    <file absolutePath="%s/Take %05d.wav" id="%d"/>\r\n' % (folder, i, i)
        for i in range(used)
    )
    write(
        os.path.join(folder, "Mix.sesx"),
        '<?xml version="1.0" encoding="UTF-8" standalone="no" ?>\r\n'
        '<sesx version="1.4">\r\n  <files>\r\n' + entries + "  </files>\r\n</sesx>\r\n",
    )
    for i in range(takes):
        take(folder, "Take %05d.wav" % i, 44 + i)
    for i in range(peaks):
        take(folder, "Take %05d.pkf" % (i * 10), 12)
    for i in range(in_recorded):
        take(recorded, "Recorded %05d.wav" % i, 1000)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    root, folders, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    for n in range(folders):
        # Ten projects a group folder, as a user's tree of songs by album might be.
        folder = os.path.join(root, "Album %03d" % (n // 10), "Project %05d" % n)
        os.makedirs(folder)
        (reaper_folder if n % 2 == 0 else audition_folder)(folder, files)


if __name__ == "__main__":
    main()
