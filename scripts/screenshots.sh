#!/usr/bin/env bash
# Writes a PNG of each of the game's screens into docs/screenshots/: builds the game, then plays
# each scenario of tools/screenshots/ in the window on a virtual display (xvfb-run) and takes the
# picture at the time the table below gives, in seconds of game time.
#   bash scripts/screenshots.sh [NAME...]   -> every screen, or only those named
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

# name            seconds
readonly shots="
loading              2.5
menu                 6.5
carousel             7.3
gameplay-toppings   11
gameplay-backgrounds 15.5
unlock-popup         8.8
drinking            25
diy-list             6.9
diy-pouring         10.3
shake               19
"

bash scripts/build.sh --game
mkdir -p docs/screenshots

# A screen of this size opens the window at 450 x 800 pixels: sharp enough to judge, small
# enough to keep in the repository.
readonly display="-screen 0 600x900x24"

wanted=("$@")
while read -r name after; do
    [[ -n "${name}" ]] || continue
    if ((${#wanted[@]} > 0)) && [[ " ${wanted[*]} " != *" ${name} "* ]]; then
        continue
    fi
    echo "screenshots.sh: ${name} at ${after} s" >&2
    xvfb-run -a -s "${display}" build/bubbletea --scenario "tools/screenshots/${name}.txt" --fast \
        --screenshot "docs/screenshots/${name}.png" --after "${after}" >/dev/null
done <<<"${shots}"
