#!/usr/bin/env bash
# Lets the monkey play many seeds on the headless game, in parallel, with the invariants checked
# every frame (docs/scenarios.md, "Monkey and invariants"), and reports every seed that broke one
# with the invariant and a short scenario file that reproduces it.
#   bash scripts/soak.sh [--seeds N] [--seconds S] [--first SEED] [--sanitize] [--long] [--jobs J]
#                        [--most-toppings N]
# Defaults: 20 seeds of 60 s (3,600 frames each). --long plays 100 seeds of 167 s, a million
# frames. --sanitize runs the ASan + UBSan build. --most-toppings tightens the cup's invariant,
# to see the soak report a fault planted on purpose. Reproducers go to soak-failures/ in the
# build directory.
# Exit status: 0 when every seed kept every invariant; 86 when a sanitizer reported a fault;
# otherwise 1.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly sanitizer_exit_status=86  # BUBBLETEA_SANITIZER_EXIT_STATUS in CMakeLists.txt

seeds=20
seconds=60
first=1
jobs="$(nproc)"
build_dir=build
build_args=()
rig=""
while (($# > 0)); do
    case "$1" in
        --seeds) seeds="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --first) first="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        --long) seeds=100; seconds=167; shift ;;
        --sanitize) build_dir=build-asan; build_args+=(--sanitize); shift ;;
        --most-toppings) rig="--most-toppings $2"; shift 2 ;;
        *)
            echo "usage: bash scripts/soak.sh [--seeds N] [--seconds S] [--first SEED] [--sanitize] [--long]" \
                 "[--jobs J] [--most-toppings N]" >&2
            exit 2
            ;;
    esac
done

# The counts go into the shell's own arithmetic, which would evaluate any expression it is
# given: each must be a plain whole number, as every number of the game's command lines is.
for count in "seeds=${seeds}" "first=${first}" "jobs=${jobs}"; do
    if [[ ! "${count#*=}" =~ ^[0-9]{1,9}$ ]]; then
        echo "soak.sh: --${count%%=*} takes a whole number, got '${count#*=}'" >&2
        exit 2
    fi
done

bash scripts/build.sh "${build_args[@]}"

out="${build_dir}/soak-failures"
log="${build_dir}/soak.log"
rm -rf "${out}"
start=$(date +%s%N)
# One process per seed, as many at a time as there are cores (or --jobs): each seed is its own
# game, so they share nothing. A seed's status is in its output line; xargs's own is not needed.
seq "${first}" "$((first + seeds - 1))" \
    | xargs -P "${jobs}" -I{} sh -c \
        '"$0"/bubbletea-soak --seed {} --seconds "$1" --out "$2" $3 2>&1 || { s=$?; [ "$s" -eq 1 ] || echo "seed {}: exit status $s"; }' \
        "${build_dir}" "${seconds}" "${out}" "${rig}" > "${log}" || true
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
elapsed="$((elapsed_ms / 1000)).$(printf '%03d' $((elapsed_ms % 1000)))"

frames=$(awk '/: ok, [0-9]+ frames/ { n += $4 } /FAILED invariant .* after [0-9]+ frames/ { for (i = 1; i <= NF; ++i) if ($i == "after") n += $(i + 1) } END { print n + 0 }' "${log}")
failed=$(grep -c -E '^seed [0-9]+: exit status|^seed [0-9]+: FAILED' "${log}" || true)
grep -v ': ok, ' "${log}" || true
if ((failed != 0)); then
    echo "soak.sh: replay a reproducer with: ${build_dir}/bubbletea-scenario FILE ${rig}"
fi
echo "soak.sh: ${seeds} seeds, ${frames} frames, ${elapsed} s, ${failed} failing (${build_dir}, ${jobs} jobs)"
if grep -q -E 'SUMMARY: [A-Za-z]+Sanitizer|: runtime error: |exit status '"${sanitizer_exit_status}" "${log}"; then
    echo "soak.sh: a sanitizer reported a fault (see ${log})" >&2
    exit "${sanitizer_exit_status}"
fi
((failed == 0))
