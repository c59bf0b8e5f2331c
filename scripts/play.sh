#!/usr/bin/env bash
# Builds the game (only the game and its resources: the tests, benchmarks and tools are
# test.sh's) and runs it; every argument goes to the game.
#   bash scripts/play.sh [args...]
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/build.sh --game
exec build/bubbletea "$@"
