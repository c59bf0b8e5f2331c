#!/usr/bin/env bash
# Rebuilds, plays the demo session and stores the digest of its whole trace, which a test
# compares with the trace of every build. Run it only when the game's behaviour changes on
# purpose, and commit the digest with that change.
#   bash scripts/update-demo-digest.sh
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly digest_file=tests/scenarios/demo-trace.digest

bash scripts/build.sh
trace="$(mktemp)"
trap 'rm -f "${trace}"' EXIT
build/bubbletea-scenario assets/scenarios/demo.txt --trace "${trace}"
sha256sum "${trace}" | cut -d' ' -f1 >"${digest_file}"
echo "update-demo-digest.sh: ${digest_file} now holds $(cat "${digest_file}")"
