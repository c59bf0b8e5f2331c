#!/usr/bin/env bash
# Configures and builds the project.
#   bash scripts/build.sh              -> build/
#   bash scripts/build.sh --sanitize   -> build-asan/ (AddressSanitizer + UBSan)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
for arg in "$@"; do
    case "${arg}" in
        --sanitize)
            build_dir=build-asan
            cmake_args+=(-DBUBBLETEA_SANITIZE=ON)
            ;;
        *)
            echo "usage: bash scripts/build.sh [--sanitize]" >&2
            exit 2
            ;;
    esac
done

bash scripts/deps.sh
cmake -S . -B "${build_dir}" "${cmake_args[@]}"
cmake --build "${build_dir}" -j"$(nproc)"
