#!/usr/bin/env bash
# Configures and builds the project, with warnings as errors.
#   bash scripts/build.sh              -> build/         (RelWithDebInfo: what we play and profile)
#   bash scripts/build.sh --release    -> build-release/ (Release: what players get)
#   bash scripts/build.sh --sanitize   -> build-asan/    (AddressSanitizer + UBSan)
#   bash scripts/build.sh --game       -> only the game and its resources (with either of the
#                                         above too): what play.sh runs, without the tests,
#                                         benchmarks and tools, which test.sh builds
# BUBBLETEA_JOBS sets the number of parallel compile jobs (all the cores by default): fewer when
# several builds share the machine.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLETEA_WERROR=ON)
target_args=()
for arg in "$@"; do
    case "${arg}" in
        --release)
            build_dir=build-release
            cmake_args=(-DCMAKE_BUILD_TYPE=Release -DBUBBLETEA_WERROR=ON)
            ;;
        --sanitize)
            build_dir=build-asan
            cmake_args+=(-DBUBBLETEA_SANITIZE=ON)
            ;;
        --game)
            target_args=(--target bubbletea)
            ;;
        *)
            echo "usage: bash scripts/build.sh [--release | --sanitize] [--game]" >&2
            exit 2
            ;;
    esac
done

bash scripts/deps.sh
cmake -S . -B "${build_dir}" "${cmake_args[@]}"
cmake --build "${build_dir}" -j"${BUBBLETEA_JOBS:-$(nproc)}" "${target_args[@]}"
