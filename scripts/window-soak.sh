#!/usr/bin/env bash
# Plays the Release game in its window on a virtual display with made-up input for a while and
# watches its memory: what the window keeps must stop growing once it has seen its screens.
#   bash scripts/window-soak.sh [--seconds S] [--seed N] [--every S] [--software] [--heaptrack FILE]
# Defaults: 600 s, seed 1, a sample every 5 s. Under Xvfb (xvfb-run), with openbox as the window
# manager, xdotool clicks and drags in the window, holds the tilt keys (A/D/W/S and the arrows,
# with or without Shift), presses Space, F1, F2 and H, resizes the window (some 160 times in ten
# minutes), minimises and restores it, and now and then presses where a full-screen test ad's
# Close button is; the same seed gives the same input. The game keeps its files in a data folder
# of its own (XDG_DATA_HOME in a temporary folder, removed at the end). Its resident memory
# (VmRSS) is sampled every few seconds; the samples, the input given and the analytics events the
# game logged are printed. The verdict passes when the RSS at the end (the median of the last half
# minute's samples) is within 1.25 times the RSS after the first minute (the median of the next
# half minute's). --software draws on SDL's software renderer instead of the display's GL;
# --heaptrack runs the game under heaptrack and keeps its profile in FILE (the RSS then includes
# heaptrack's own).
# Exit status: 0 when the memory held, 1 when it grew or the game stopped early, 2 for a bad
# command line. Not part of scripts/test.sh: it takes ten minutes.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly display_size=1280x2000
readonly reference_seconds=60
readonly allowed_growth=1.25

usage() {
    echo "usage: bash scripts/window-soak.sh [--seconds S] [--seed N] [--every S] [--software]" \
         "[--heaptrack FILE]" >&2
    exit 2
}

seconds=600
seed=1
every=5
software=0
heaptrack_file=""
on_display=0
while (($# > 0)); do
    case "$1" in
        --seconds) seconds="${2:-}"; shift 2 || usage ;;
        --seed) seed="${2:-}"; shift 2 || usage ;;
        --every) every="${2:-}"; shift 2 || usage ;;
        --software) software=1; shift ;;
        --heaptrack) heaptrack_file="$(realpath -m "${2:-}")"; shift 2 || usage ;;
        # Given by this script to itself once the virtual display is up.
        --on-display) on_display=1; shift ;;
        *) usage ;;
    esac
done
[[ "${seconds}" =~ ^[0-9]+$ && "${seed}" =~ ^[0-9]+$ && "${every}" =~ ^[0-9]+$ ]] || usage
# The half minutes the verdict compares must not meet, and each must hold a sample.
((seconds >= 2 * reference_seconds && every > 0 && every <= 30)) || {
    echo "window-soak.sh: --seconds must be at least $((2 * reference_seconds)), --every from 1 to 30" >&2
    exit 2
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Sets `picked` to a whole number in [low, high] from the seeded generator. Never called in $(...):
# bash gives each subshell a generator of its own, seeded afresh, and the run would not repeat.
pick() { picked=$(($1 + RANDOM % ($2 - $1 + 1))); }

# Sleeps 0.001 s times a pick in [low, high] (at most 999).
pause_between() {
    pick "$1" "$2"
    sleep "$(printf '0.%03d' "${picked}")"
}

# The window's size now, in width and height.
window_size() {
    { xdotool getwindowgeometry --shell "${window}" 2>/dev/null || true; } |
        awk -F= '/^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 } END { print (w > 0 ? w : 1), (h > 0 ? h : 1) }'
}

click() {
    local w h x
    read -r w h < <(window_size)
    pick 0 $((w - 1))
    x=${picked}
    pick 0 $((h - 1))
    xdotool mousemove --window "${window}" "${x}" "${picked}" click 1
}

# A full-screen test ad holds the game behind it until its Close button (top right of the
# upright picture, which the window letterboxes) is pressed: random clicks seldom find it.
close_ad() {
    local w h scale x
    read -r w h < <(window_size)
    # The picture's scale, in thousandths, from the reference display's 1080 x 1920.
    scale=$((w * 1000 / 1080 < h * 1000 / 1920 ? w * 1000 / 1080 : h * 1000 / 1920))
    pick 800 920
    x=$(((w - 1080 * scale / 1000) / 2 + picked * scale / 1000))
    pick 210 280
    xdotool mousemove --window "${window}" "${x}" $(((h - 1920 * scale / 1000) / 2 + picked * scale / 1000)) \
        click 1
}

# Left: a finger scrolling a list; right: the mouse turning or shaking the phone.
drag() {
    local button=$1 w h x y steps i
    read -r w h < <(window_size)
    pick 0 $((w - 1))
    x=${picked}
    pick 0 $((h - 1))
    y=${picked}
    xdotool mousemove --window "${window}" "${x}" "${y}" mousedown "${button}"
    pick 3 12
    steps=${picked}
    for ((i = 0; i < steps; ++i)); do
        pick -40 40
        x=$(((x + picked + w) % w))
        pick -40 40
        y=$(((y + picked + h) % h))
        xdotool mousemove --window "${window}" "${x}" "${y}"
        pause_between 10 40
    done
    xdotool mouseup "${button}"
}

hold_tilt() {
    local keys=(a d w s Left Right Up Down) key
    pick 0 7
    key=${keys[${picked}]}
    # One in four holds the pose with Shift.
    pick 0 3
    local shift=$((picked == 0))
    ((shift)) && xdotool keydown Shift_L
    xdotool keydown "${key}"
    pause_between 150 999
    xdotool keyup "${key}"
    ((shift)) && xdotool keyup Shift_L
    return 0
}

press() { xdotool key "$1"; }

resize() {
    local w
    pick 180 1260
    w=${picked}
    pick 240 1900
    xdotool windowsize "${window}" "${w}" "${picked}"
}

minimise_and_restore() {
    xdotool windowminimize "${window}"
    pause_between 300 999
    pause_between 0 999
    xdotool windowactivate "${window}" 2>/dev/null || true
}

declare -A done_count=()

one_action() {
    local roll name
    pick 0 99
    roll=${picked}
    if ((roll < 30)); then name=click; click
    elif ((roll < 38)); then name=drag; drag 1
    elif ((roll < 42)); then name=turn; drag 3
    elif ((roll < 60)); then name=tilt; hold_tilt
    elif ((roll < 65)); then name=space; press space
    elif ((roll < 68)); then name=F1; press F1
    elif ((roll < 70)); then name=F2; press F2
    elif ((roll < 73)); then name=H; press h
    elif ((roll < 85)); then name=resize; resize
    elif ((roll < 89)); then name=minimise; minimise_and_restore
    elif ((roll < 94)); then name=close-ad; close_ad
    else name="wait"; pause_between 100 999
    fi
    done_count[${name}]=$((${done_count[${name}]:-0} + 1))
}

# Samples the game's resident memory every `every` seconds, as "seconds kB", while it runs.
sample_rss() {
    local pid=$1 start=$2 rss
    while rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/${pid}/status" 2>/dev/null) && [[ -n "${rss}" ]]; do
        echo "$((($(now_ms) - start) / 1000)) ${rss}"
        sleep "${every}"
    done
}

# The verdict over the samples: the median of those in the half minute from the first minute on
# against the median of those in the last half minute, so that a passing burst (a screenshot
# being written, the pictures of a screen just opened) is not taken for growth.
judge() {
    awk -v reference="${reference_seconds}" -v allowed="${allowed_growth}" -v duration="${seconds}" \
        -v every="${every}" '
        function median(list, n,    i, j, v) {
            for (i = 2; i <= n; ++i) {
                v = list[i]
                for (j = i - 1; j >= 1 && list[j] > v; --j) list[j + 1] = list[j]
                list[j + 1] = v
            }
            return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
        }
        { t[NR] = $1; kb[NR] = $2; if ($2 > peak) peak = $2 }
        END {
            last_t = t[NR]
            if (NR == 0 || last_t + 2 * every < duration) { print "window-soak: FAIL: the game stopped early"; exit 1 }
            for (i = 1; i <= NR; ++i) {
                if (t[i] >= reference && t[i] < reference + 30) early[++e] = kb[i]
                if (t[i] > last_t - 30) late[++l] = kb[i]
            }
            first = median(early, e)
            last = median(late, l)
            printf "window-soak: RSS %.1f MB from %d s, %.1f MB to %d s (medians of half a minute; x%.2f), peak %.1f MB\n",
                first / 1024, reference, last / 1024, last_t, last / first, peak / 1024
            if (last > allowed * first) { printf "window-soak: FAIL: grew more than x%.2f\n", allowed; exit 1 }
            printf "window-soak: PASS: within x%.2f of the first minute\n", allowed
        }' "$1"
}

play_on_display() {
    local start i status=0
    # Global, for the trap that cleans up.
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/bubbletea-window-soak.XXXXXX")
    trap 'kill "${sampler_pid:-}" "${game_pid:-}" "${wm_pid:-}" 2>/dev/null || true; rm -rf "${tmp}"' EXIT
    mkdir -p "${tmp}/data"

    openbox >"${tmp}/openbox.log" 2>&1 &
    wm_pid=$!
    local launch=(build-release/bubbletea)
    [[ -n "${heaptrack_file}" ]] && launch=(heaptrack -o "${heaptrack_file}" "${launch[@]}")
    ((software)) && export SDL_RENDER_DRIVER=software
    XDG_DATA_HOME="${tmp}/data" "${launch[@]}" >"${tmp}/game.log" 2>&1 &
    game_pid=$!
    start=$(now_ms)
    # SDL may make the window again as it opens its renderer, and the window manager may still
    # be starting: the window is the game's once the manager activates it and it names its
    # process (under heaptrack the game is heaptrack's child, so the window names the game's own).
    local pid=""
    for ((i = 0; i < 200; ++i)); do
        window=$(xdotool search --name '^Bubble Tea$' 2>/dev/null | tail -1) || true
        if [[ -n "${window}" ]] && xdotool windowactivate "${window}" 2>/dev/null; then
            pid=$(xdotool getwindowpid "${window}" 2>/dev/null) && break
        fi
        sleep 0.1
    done
    [[ -n "${pid}" ]] || { echo "window-soak: FAIL: no game window"; return 1; }
    sample_rss "${pid}" "${start}" >"${tmp}/samples" &
    sampler_pid=$!

    RANDOM=${seed}
    while (($(now_ms) - start < seconds * 1000)) && kill -0 "${pid}" 2>/dev/null; do
        # An action that fails (the window going as the game quits) is no reason to stop.
        one_action || true
        pause_between 20 200
    done
    kill -TERM "${pid}" 2>/dev/null || true
    wait "${game_pid}" || status=$?
    wait "${sampler_pid}" || true
    kill "${wm_pid}" 2>/dev/null || true

    echo "window-soak: seed ${seed}, ${seconds} s; load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
    local name counts=""
    for name in $(printf '%s\n' "${!done_count[@]}" | sort); do counts+=" ${name} ${done_count[${name}]},"; done
    echo "window-soak: input:${counts%,}"
    echo "window-soak: game exit status ${status}; its last lines:"
    tail -n 5 "${tmp}/game.log" | sed 's/^/    /'
    echo "window-soak: the analytics events the game logged, by name:"
    { grep -h '"type":"analytics_event"' "${tmp}/data/bubbletea/"services*.jsonl 2>/dev/null || true; } \
        | grep -o '"event":"[^"]*"' | cut -d'"' -f4 | sort | uniq -c | sort -rn | head -n 12 \
        | awk '{ printf "    %s %s\n", $2, $1 }'
    echo "window-soak: seconds  RSS (MB)"
    awk '{ printf "%8d  %8.1f\n", $1, $2 / 1024 }' "${tmp}/samples"
    judge "${tmp}/samples"
}

if ((on_display)); then
    play_on_display
    exit
fi

bash scripts/build.sh --release
echo "window-soak: load average $(cut -d' ' -f1-3 /proc/loadavg) at the start" >&2
args=(--seconds "${seconds}" --seed "${seed}" --every "${every}")
((software)) && args+=(--software)
[[ -n "${heaptrack_file}" ]] && args+=(--heaptrack "${heaptrack_file}")
exec xvfb-run -a -s "-screen 0 ${display_size}x24" bash scripts/window-soak.sh --on-display "${args[@]}"
