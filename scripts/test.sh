#!/usr/bin/env bash
# Builds and runs every test (unit tests and the benchmark smoke run).
#   bash scripts/test.sh              -> tests in build/
#   bash scripts/test.sh --sanitize   -> tests in build-asan/ under ASan + UBSan
# Exits non-zero if anything fails, including when no tests were found at all, so a broken
# test discovery cannot pass CI silently.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=build
build_args=()
for arg in "$@"; do
    case "${arg}" in
        --sanitize)
            build_dir=build-asan
            build_args+=(--sanitize)
            ;;
        *)
            echo "usage: bash scripts/test.sh [--sanitize]" >&2
            exit 2
            ;;
    esac
done

bash scripts/build.sh "${build_args[@]}"

if [[ "${build_dir}" == build-asan ]]; then
    # Leak checking works on our Debian 12 machines and in CI, so keep it on: a leak is a bug.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

ctest --test-dir "${build_dir}" --output-on-failure --no-tests=error -j"$(nproc)"
