#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The core knows no window: no file of common/ platform/ readers/ scan/
# catalogue/ settings/ fileops/ includes the view models (shell/), the widgets
# (gui/) or a front end (cli/, app/); and the work above the platform layer
# (readers/ scan/ catalogue/ settings/ fileops/) shows no message box and gives
# no turns to a window (platform/Dialogs.h, platform/Yield.h, common/MessageBox.h).
# Prints every such include; exit 1 when any.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
core=(common platform readers scan catalogue settings fileops)
found=0
for layer in "${core[@]}"; do
    [ -d "$src/$layer" ] || continue
    while IFS= read -r line; do
        echo "core includes a window or front end: $line"
        found=1
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(shell|gui|cli|app)/' \
                 "$src/$layer" || true)
done
for layer in readers scan catalogue settings fileops; do
    [ -d "$src/$layer" ] || continue
    while IFS= read -r line; do
        echo "core work talks to a window: $line"
        found=1
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(platform/Dialogs|platform/Yield|common/MessageBox)\.h"' \
                 "$src/$layer" || true)
done
exit "$found"
