#!/usr/bin/env bash
# Formats every C++ source and header of the code folders with clang-format (.clang-format).
#   bash scripts/format.sh           rewrite files in place
#   bash scripts/format.sh --check   change nothing; exit non-zero if any file is not formatted
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

mode=fix
for arg in "$@"; do
    case "${arg}" in
        --check) mode=check ;;
        *)
            echo "usage: bash scripts/format.sh [--check]" >&2
            exit 2
            ;;
    esac
done

clang_format="${CLANG_FORMAT:-clang-format}"
folders=(platform engine render backends foundation gameplay screens ads telemetry notifications services scene app tools tests bench)

# Tracked and untracked (but not ignored) files; a checkout without git falls back to find.
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    while IFS= read -r -d '' file; do
        # The index may still list files that were deleted from the work tree.
        [[ -f "${file}" ]] && files+=("${file}")
    done < <(git ls-files -z --cached --others --exclude-standard -- \
        "${folders[@]/%//*.h}" "${folders[@]/%//*.cpp}" | sort -zu)
else
    existing=()
    for folder in "${folders[@]}"; do
        [[ -d "${folder}" ]] && existing+=("${folder}")
    done
    if ((${#existing[@]} > 0)); then
        while IFS= read -r -d '' file; do
            files+=("${file}")
        done < <(find "${existing[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -zu)
    fi
fi

if ((${#files[@]} == 0)); then
    exit 0
fi

if [[ "${mode}" == check ]]; then
    printf '%s\0' "${files[@]}" | xargs -0 "${clang_format}" --dry-run -Werror
else
    printf '%s\0' "${files[@]}" | xargs -0 "${clang_format}" -i
fi
