#!/usr/bin/env bash
# Builds the game and runs it; every argument goes to the game.
#   bash scripts/play.sh [args...]
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/build.sh
if [[ ! -x build/bubbletea ]]; then
    echo "play.sh: build/bubbletea was not built (app/bubbletea/ has no sources yet)" >&2
    exit 1
fi
exec build/bubbletea "$@"
