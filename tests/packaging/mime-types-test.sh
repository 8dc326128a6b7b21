#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The session files get their MIME types from our shared-mime-info definitions: a
# private MIME database is built from them, put first in XDG_DATA_DIRS, and GLib
# (as a file manager asks it) types each demo session, a Reaper backup, the real
# session files when they are there, and an ordinary XML file, which must stay
# application/xml.
#
# Usage: mime-types-test.sh MIME-XML EXAMPLES-DIR WORK-DIR [REALDATA-DIR]
# Exit code 77 (skipped) without update-mime-database or gio.
set -uo pipefail

mime_xml=$1
examples=$2
work=$3
realdata=${4:-}

for program in update-mime-database gio; do
    if ! command -v "$program" >/dev/null; then
        echo "SKIP: $program not found (Debian packages shared-mime-info, libglib2.0-bin)"
        exit 77
    fi
done

rm -rf "$work"
mkdir -p "$work/share/mime/packages" "$work/home" "$work/files"
cp "$mime_xml" "$work/share/mime/packages/"
# Any complaint about the definitions fails the test.
if ! errors=$(XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$work/share" \
    update-mime-database "$work/share/mime" 2>&1) || [[ -n $errors ]]; then
    echo "FAIL: update-mime-database: $errors"
    exit 1
fi

cp "$examples/Demo.rpp" "$work/files/Demo.rpp-bak"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<library><book title="Notes"/></library>\n' \
    >"$work/files/Library.xml"

failures=0
expect() {
    local file=$1 wanted=$2 got
    got=$(XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$work/share:/usr/local/share:/usr/share" \
        GIO_USE_VFS=local gio info -a standard::content-type "$file" 2>&1 |
        sed -n 's/^ *standard::content-type: //p')
    if [[ $got == "$wanted" ]]; then
        echo "ok   $wanted  $(basename "$file")"
    else
        echo "FAIL $(basename "$file"): $wanted expected, got \"$got\""
        failures=$((failures + 1))
    fi
}

expect "$examples/Demo.ses" application/x-audition-ses
expect "$examples/Demo.sesx" application/x-audition-sesx
expect "$examples/Demo.xml" application/x-audition-xml-session
expect "$examples/Demo.rpp" application/x-reaper-project
expect "$examples/Demo.veg" application/x-vegas-project
expect "$work/files/Demo.rpp-bak" application/x-reaper-project
expect "$work/files/Library.xml" application/xml

if [[ -n $realdata && -d $realdata ]]; then
    shopt -s nullglob nocaseglob
    for file in "$realdata"/rpp/*.rpp "$realdata"/rpp/*.rpp-bak; do
        expect "$file" application/x-reaper-project
    done
    for file in "$realdata"/sesx/*.sesx; do
        expect "$file" application/x-audition-sesx
    done
    for file in "$realdata"/veg/*.veg; do
        expect "$file" application/x-vegas-project
    done
fi

if ((failures > 0)); then
    echo "$failures file(s) without their type"
    exit 1
fi
