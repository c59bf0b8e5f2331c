#!/usr/bin/env bash
# Builds and runs every test (unit tests, scenarios and the benchmark smoke run).
#   bash scripts/test.sh              -> tests in build/
#   bash scripts/test.sh --release    -> tests in build-release/ (the Release configuration)
#   bash scripts/test.sh --sanitize   -> tests in build-asan/ under ASan + UBSan
# Exit status: 0 when every test passed; 86 when a sanitizer reported a fault in any test (the
# same status the sanitized programs themselves end with); otherwise non-zero as ctest or the
# build leave it. A run that finds no tests at all fails, so a broken test discovery cannot pass
# CI silently.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly sanitizer_exit_status=86  # BUBBLETEA_SANITIZER_EXIT_STATUS in CMakeLists.txt

build_dir=build
build_args=()
for arg in "$@"; do
    case "${arg}" in
        --release)
            build_dir=build-release
            build_args+=(--release)
            ;;
        --sanitize)
            build_dir=build-asan
            build_args+=(--sanitize)
            ;;
        *)
            echo "usage: bash scripts/test.sh [--release | --sanitize]" >&2
            exit 2
            ;;
    esac
done

bash scripts/build.sh "${build_args[@]}"

# The sanitized programs carry their own options (tools/sanitizer/SanitizerOptions.cpp): leak
# checking on, UBSan halting at its first report, and every report ending the process with the
# status above. ctest's log is kept so that a report can be told from an ordinary failure.
log="${build_dir}/ctest-output.log"
status=0
ctest --test-dir "${build_dir}" --output-on-failure --no-tests=error -j"$(nproc)" 2>&1 \
    | tee "${log}" || status=$?
if ((status != 0)) && grep -q -E 'SUMMARY: [A-Za-z]+Sanitizer|: runtime error: ' "${log}"; then
    echo "test.sh: a sanitizer reported a fault (see the report above, or ${log})" >&2
    exit "${sanitizer_exit_status}"
fi
exit "${status}"
