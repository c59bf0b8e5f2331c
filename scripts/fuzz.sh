#!/usr/bin/env bash
# Fuzzes every reader of outside files (catalogue, art list, build settings, remote template,
# scenarios, the rasters the window keeps) with damaged copies of the shipped files, and prints per
# reader the inputs tried, the loads, the refusals and the faults, and the time the run took.
#   bash scripts/fuzz.sh [--inputs N] [--seed S] [--sanitize]
# N inputs per reader (100000 unless given); --sanitize runs the AddressSanitizer + UBSan build.
# Faulty inputs are saved in <build dir>/fuzz-faults/. Exit status: 0 with no fault, 1 with faults,
# 3 on a hang, 86 on a sanitizer report.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

usage() {
    echo "usage: bash scripts/fuzz.sh [--inputs N] [--seed S] [--sanitize]" >&2
    exit 2
}

inputs=100000
seed=1
build_dir=build
build_args=()
while (($# > 0)); do
    case "$1" in
        --inputs)
            (($# > 1)) || usage
            inputs=$2
            shift
            ;;
        --seed)
            (($# > 1)) || usage
            seed=$2
            shift
            ;;
        --sanitize)
            build_dir=build-asan
            build_args+=(--sanitize)
            ;;
        *) usage ;;
    esac
    shift
done

bash scripts/build.sh "${build_args[@]}"

faults="${build_dir}/fuzz-faults"
rm -rf "${faults}"
mkdir -p "${faults}"
start=${SECONDS}
status=0
"${build_dir}/bubbletea-fuzz" --inputs "${inputs}" --seed "${seed}" --save "${faults}" || status=$?
echo "fuzz.sh: ${inputs} inputs per reader, seed ${seed}, in $((SECONDS - start)) s (${build_dir})"
exit "${status}"
