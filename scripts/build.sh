#!/usr/bin/env bash
# Configures and builds the project, with warnings as errors.
#   bash scripts/build.sh              -> build/         (RelWithDebInfo: what we play and profile)
#   bash scripts/build.sh --release    -> build-release/ (Release: what players get)
#   bash scripts/build.sh --sanitize   -> build-asan/    (AddressSanitizer + UBSan)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLETEA_WERROR=ON)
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
        *)
            echo "usage: bash scripts/build.sh [--release | --sanitize]" >&2
            exit 2
            ;;
    esac
done

bash scripts/deps.sh
cmake -S . -B "${build_dir}" "${cmake_args[@]}"
# BUBBLETEA_JOBS limits the parallel compile jobs when several builds share the machine.
cmake --build "${build_dir}" -j"${BUBBLETEA_JOBS:-$(nproc)}"
