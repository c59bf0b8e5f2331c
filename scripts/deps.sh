#!/usr/bin/env bash
# Installs (as root) or lists (otherwise) the Debian packages the project needs to build,
# test and format. This is the only place that knows the package list: CI and every
# developer machine go through it, so add new dependencies here and nowhere else.
#
# Run it:      bash scripts/deps.sh        (the desktop build)
#              bash scripts/deps.sh web    (and the browser build, scripts/web.sh)
# Sourcing it only defines BUBBLETEA_DEBIAN_PACKAGES and bubbletea_deps; it changes no shell
# options and installs nothing.

BUBBLETEA_DEBIAN_PACKAGES=(
    g++
    cmake
    make
    git
    pkg-config
    libgtest-dev
    libgmock-dev
    googletest
    libbenchmark-dev
    libbox2d-dev
    libsdl2-dev
    libsdl2-image-dev
    libsdl2-ttf-dev
    # The desktop game's sound.
    libsdl2-mixer-dev
    # The desktop game's preference store.
    libsqlite3-dev
    # Reminders shown on the desktop while the game is minimised.
    libnotify-dev
    # The developer overlay of the window game.
    libimgui-dev
    # The rounded font the build copies into the resource tree.
    fonts-comfortaa
    # The window's tests and screenshots run on a virtual display.
    xvfb
    xauth
    # The check of the looping tunes' seams listens to the clips through sox.
    sox
    # The window's soak (scripts/window-soak.sh) plays it with made-up mouse, keys and resizes,
    # and minimises and restores it through a window manager.
    xdotool
    openbox
    clang-format
)

# The browser build's (scripts/web.sh): the WebAssembly compiler, the tools that unpack Debian's
# sources of the libraries it builds, sox's Ogg Vorbis encoder for the page's sounds, and the
# headless browser and node that test the page.
BUBBLETEA_WEB_DEBIAN_PACKAGES=(
    emscripten
    dpkg-dev
    xz-utils
    libsox-fmt-base
    chromium
    nodejs
    npm
)

# Prints the given packages that are not installed, one per line.
bubbletea_missing_packages() {
    local pkg status
    for pkg in "$@"; do
        # Unknown packages make dpkg-query fail; treat them as missing like any other.
        status="$(dpkg-query -W -f='${Status}' "${pkg}" 2>/dev/null || true)"
        if [[ "${status}" != *" ok installed" ]]; then
            printf '%s\n' "${pkg}"
        fi
    done
}

# `bubbletea_deps` sets up the desktop build; `bubbletea_deps web` the browser build as well.
bubbletea_deps() {
    local -a wanted=("${BUBBLETEA_DEBIAN_PACKAGES[@]}")
    local pkg
    if [[ "${1:-}" == "web" ]]; then
        for pkg in "${BUBBLETEA_WEB_DEBIAN_PACKAGES[@]}"; do
            # A Node.js from outside Debian (NodeSource's, say) brings its own npm and conflicts
            # with Debian's; any working npm will do.
            if [[ "${pkg}" == npm ]] && command -v npm >/dev/null 2>&1; then
                continue
            fi
            wanted+=("${pkg}")
        done
    fi
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "deps.sh: dpkg-query not found; this project is set up for Debian 12." >&2
        echo "deps.sh: install these packages by hand: ${wanted[*]}" >&2
        return 1
    fi

    local -a missing
    mapfile -t missing < <(bubbletea_missing_packages "${wanted[@]}")
    if ((${#missing[@]} == 0)); then
        return 0
    fi

    if [[ "$(id -u)" -eq 0 ]]; then
        echo "deps.sh: installing missing packages: ${missing[*]}" >&2
        apt-get update || return 1
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" \
            || return 1
        return 0
    fi

    echo "deps.sh: some required Debian packages are missing and installing them needs root." >&2
    echo "deps.sh: run this, then try again:" >&2
    echo "sudo apt-get install ${missing[*]}"
    return 1
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    set -euo pipefail
    bubbletea_deps "$@"
fi
