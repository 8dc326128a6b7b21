#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the application icon data/orphanix.svg into the PNG sizes of the hicolor
# icon theme, data/icons/hicolor/<N>x<N>/apps/orphanix.png. The PNGs are committed,
# so the build never runs this: run it by hand after changing the SVG, from anywhere
# in the work tree. The SVG itself is installed as the scalable icon straight from
# data/ (see data/CMakeLists.txt).
#
# Needs rsvg-convert (Debian package librsvg2-bin).
#
# Usage: tools/render-icons.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
svg="$root/data/orphanix.svg"
theme="$root/data/icons/hicolor"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "render-icons: rsvg-convert not found; install it with: apt-get install librsvg2-bin" >&2
    exit 1
fi

for size in 16 32 48 64 128 256; do
    out="$theme/${size}x${size}/apps/orphanix.png"
    mkdir -p "$(dirname "$out")"
    rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio --format png \
        --output "$out" "$svg"
    echo "render-icons: $out"
done

