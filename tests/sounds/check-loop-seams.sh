#!/usr/bin/env bash
# Listens to the looping clips the build made as a player hears them come round: over the loop
# point, where the end runs on into the start. Each must be about as loud over its last
# half-second as over its first (most of the tunes' own bar lines, a downbeat after the eighths
# before it, change by more than the ratio allowed here), and its step from the last sample to the
# first must be no sharper than the music's own steps around it: otherwise the player hears the
# restart.
#   bash check-loop-seams.sh SOX BUBBLETEA_SOUNDS ART_LIST SOUND_FOLDER
set -euo pipefail

readonly max_loudness_ratio=1.4
# A step between neighbouring samples this many times the music's RMS step is a click.
readonly max_step_over_rms_step=3

sox="$1"
tool="$2"
art_list="$3"
folder="$4"

# One measurement of sox's `stat` ("RMS     amplitude", say), which it writes on stderr as
# "Name:   value" lines, of the given inputs played one after the other with the given effects.
#   measure FIELD INPUT... -- EFFECT...
measure() {
    local name="$1"
    shift
    local -a inputs=()
    while [[ "$1" != "--" ]]; do
        inputs+=("$1")
        shift
    done
    shift
    "${sox}" "${inputs[@]}" -n "$@" stat 2>&1 \
        | awk -F: -v name="${name}" '$1 == name { gsub(/ /, "", $2); print $2 }'
}

# A piece of the clip as an input of sox, cut by `trim` and read from a pipe that sox opens
# itself, so that nothing is written.
piece() {
    printf "|'%s' '%s' -p trim %s" "${sox}" "$1" "${*:2}"
}

# Whether awk finds the expression true.
holds() {
    awk "BEGIN { exit !($1) }"
}

failures=0
fail() {
    echo "check-loop-seams: $*" >&2
    failures=$((failures + 1))
}

mapfile -t loops < <("${tool}" --loops "${art_list}")
if ((${#loops[@]} == 0)); then
    echo "check-loop-seams: the art list has no looping clip" >&2
    exit 1
fi

for name in "${loops[@]}"; do
    clip="${folder}/${name}.wav"
    [[ -f "${clip}" ]] || { fail "${name}: no ${clip}"; continue; }
    first="$(measure "RMS     amplitude" "${clip}" -- trim 0 0.5)"
    last="$(measure "RMS     amplitude" "${clip}" -- trim -0.5)"
    rms_step="$(measure "RMS     delta" "$(piece "${clip}" -0.5)" "$(piece "${clip}" 0 0.5)" --)"
    # A single sample's largest amplitude is its value.
    first_sample="$(measure "Maximum amplitude" "${clip}" -- trim 0 1s)"
    last_sample="$(measure "Maximum amplitude" "${clip}" -- trim -1s)"
    seam_step="$(awk "BEGIN { d = ${first_sample} - ${last_sample}; print d < 0 ? -d : d }")"
    echo "${name}: RMS ${first} over the first half-second, ${last} over the last;" \
        "step ${seam_step} at the loop point, ${rms_step} RMS around it"

    if ! holds "${first} > 0 && ${last} > 0"; then
        fail "${name}: silent at an end (RMS ${first} first, ${last} last)"
    elif ! holds "${first} <= ${max_loudness_ratio} * ${last} && ${last} <= ${max_loudness_ratio} * ${first}"; then
        fail "${name}: the loop's ends differ in loudness by more than ${max_loudness_ratio} times"
    fi
    if ! holds "${seam_step} <= ${max_step_over_rms_step} * ${rms_step}"; then
        fail "${name}: the loop clicks where it starts again"
    fi
done
exit $((failures > 0))
