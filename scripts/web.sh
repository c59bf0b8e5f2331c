#!/usr/bin/env bash
# The game in a web page: WebAssembly built with Debian's emscripten, into build-web/.
#   bash scripts/web.sh                         builds the page (build-web/game/page/)
#   bash scripts/web.sh --serve [--host ADDRESS] [--port PORT]
#                                               builds it and serves it (127.0.0.1 unless told)
#   bash scripts/web.sh --test                  builds it and checks it in headless Chromium
#
# emscripten's own ports download from the internet, so the libraries the page needs are built
# here from the sources of the versions Debian ships (apt-get source), once: each lands in
# build-web/prefix/ with a stamp in build-web/stamps/, and later runs only build the game.
# Remove a stamp (or build-web/) to rebuild a library.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$(pwd)"

mode=build
host=127.0.0.1
port=8642
while (($# > 0)); do
    case "$1" in
        --serve) mode=serve ;;
        --test) mode=test ;;
        --host)
            host="${2:?--host needs an address}"
            shift
            ;;
        --port)
            port="${2:?--port needs a number}"
            shift
            ;;
        *)
            echo "usage: bash scripts/web.sh [--serve [--host ADDRESS] [--port PORT] | --test]" >&2
            exit 2
            ;;
    esac
    shift
done

jobs="${BUBBLETEA_JOBS:-$(nproc)}"
web="${root}/build-web"
prefix="${web}/prefix"
stamps="${web}/stamps"
sources="${web}/src"

# Debian's emscripten finds its JavaScript tools (acorn, terser) among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
# Debian ships emscripten's system libraries built (a frozen cache), so nothing is compiled there.

bash scripts/deps.sh web

# apt-get source needs the archive's source lists beside the binary ones; this adds them once.
bubbletea_source_lists() {
    local list=/etc/apt/sources.list.d/bubbletea-src.sources
    if [[ -e "${list}" ]]; then
        return 0
    fi
    if [[ "$(id -u)" -ne 0 ]]; then
        echo "web.sh: the Debian source lists are missing and adding them needs root; as root, run" >&2
        echo "web.sh: bash scripts/web.sh once, or write ${list} by hand (Types: deb-src)" >&2
        exit 1
    fi
    cat >"${list}" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt-get update >&2
}

# Unpacks Debian's source of PACKAGE into build-web/src/ and prints the folder it made.
bubbletea_fetch_source() {
    local package="$1" folder
    mkdir -p "${sources}/${package}"
    folder="$(find "${sources}/${package}" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
    if [[ -z "${folder}" ]]; then
        bubbletea_source_lists
        (cd "${sources}/${package}" && apt-get source --only-source "${package}" >&2)
        folder="$(find "${sources}/${package}" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
    fi
    printf '%s\n' "${folder}"
}

# Builds Debian's PACKAGE with emcmake and installs it into the prefix, unless its stamp is there.
# `--project DIR` builds it with our CMake project in DIR instead of the package's own build,
# handing that the unpacked source as the cache variable SOURCE_VARIABLE:
#   bubbletea_library PACKAGE [--project DIR SOURCE_VARIABLE] [CMAKE_ARGUMENTS...]
bubbletea_library() {
    local package="$1"
    shift
    if [[ -e "${stamps}/${package}" ]]; then
        return 0
    fi
    local source_dir project
    source_dir="$(bubbletea_fetch_source "${package}")"
    project="${source_dir}"
    if [[ "${1:-}" == --project ]]; then
        project="$2"
        set -- "-D$3=${source_dir}" "${@:4}"
    fi
    echo "web.sh: building ${package} from ${source_dir#"${web}/"}" >&2
    rm -rf "${web}/lib-build/${package}"
    emcmake cmake -S "${project}" -B "${web}/lib-build/${package}" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="${prefix}" \
        -DCMAKE_PREFIX_PATH="${prefix}" \
        -DCMAKE_FIND_ROOT_PATH="${prefix}" \
        -DBUILD_SHARED_LIBS=OFF \
        "$@" >"${web}/lib-build/${package}.configure.log" 2>&1 \
        || { cat "${web}/lib-build/${package}.configure.log" >&2; exit 1; }
    cmake --build "${web}/lib-build/${package}" -j"${jobs}"
    cmake --install "${web}/lib-build/${package}"
    mkdir -p "${stamps}"
    touch "${stamps}/${package}"
}

bubbletea_libraries() {
    mkdir -p "${web}/lib-build"
    bubbletea_library libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
    # Pictures: SVG through the built-in reader, PNG through stb; nothing else is shipped.
    bubbletea_library libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON \
        -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
        -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
    # FreeType with no compressed or embedded-bitmap fonts: the one font we ship is a plain TrueType.
    bubbletea_library freetype -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
        -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
    bubbletea_library libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DFREETYPE_INCLUDE_DIRS="${prefix}/include/freetype2" -DFREETYPE_LIBRARY="${prefix}/lib/libfreetype.a"
    # Sound: the decoders that come inside SDL_mixer's source, and no music formats beyond them.
    bubbletea_library libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=ON \
        -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_FLAC_DRFLAC=ON -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
        -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
    bubbletea_library box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
    # The developer overlay's Dear ImGui: Debian builds it with a Makefile of its own, which also
    # compiles backends the page has no use for; ours takes only the core.
    bubbletea_library imgui --project "${root}/tools/web/imgui" IMGUI_SOURCE
}

# The game itself, from the same CMake project as the desktop's (see cmake/WebPage.cmake).
bubbletea_game() {
    emcmake cmake -S "${root}" -B "${web}/game" -DCMAKE_BUILD_TYPE=Release -DBUBBLETEA_WERROR=ON \
        -DCMAKE_PREFIX_PATH="${prefix}" -DCMAKE_FIND_ROOT_PATH="${prefix}" >"${web}/game-configure.log" 2>&1 \
        || { cat "${web}/game-configure.log" >&2; exit 1; }
    cmake --build "${web}/game" -j"${jobs}"
}

# What a player downloads, as served (the server compresses) and as stored.
bubbletea_sizes() {
    local file total=0 packed=0 size gz
    for file in game.wasm game.data game.js index.html page.js service-worker.js; do
        size="$(stat -c %s "${page}/${file}")"
        gz="$(gzip -9 -c "${page}/${file}" | wc -c)"
        total=$((total + size))
        packed=$((packed + gz))
        printf 'web.sh: %-17s %9d bytes, %9d compressed\n' "${file}" "${size}" "${gz}"
    done
    printf 'web.sh: %-17s %9d bytes, %9d compressed\n' "in all" "${total}" "${packed}"
}

# Every shipped scenario played by the desktop's headless game, whose traces the page must give
# byte for byte: the desktop's scenario runner, built in the everyday build folder (build/, as
# scripts/build.sh makes it), writes them to build-web/page-test/headless/.
bubbletea_headless_traces() {
    local desktop="${root}/build" scenario
    traces="${web}/page-test/headless"
    bash scripts/deps.sh
    cmake -S "${root}" -B "${desktop}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLETEA_WERROR=ON >/dev/null
    cmake --build "${desktop}" -j"${jobs}" --target bubbletea-scenario
    rm -rf "${traces}"
    mkdir -p "${traces}"
    for scenario in "${root}"/assets/scenarios/*.txt; do
        "${desktop}/bubbletea-scenario" "${scenario}" --trace "${traces}/$(basename "${scenario}" .txt).jsonl"
    done
}

# The page in Debian's headless Chromium, driven by puppeteer-core from npm at the version the
# lock file pins; no browser is downloaded.
bubbletea_page_test() {
    local traces
    bubbletea_headless_traces
    local tools="${root}/tools/web"
    if [[ ! -e "${tools}/node_modules/.package-lock.json" \
          || "${tools}/package-lock.json" -nt "${tools}/node_modules/.package-lock.json" ]]; then
        (cd "${tools}" && npm ci --no-audit --no-fund --ignore-scripts)
    fi
    node "${tools}/page-test.mjs" --root "${page}" --out "${web}/page-test" --browser "$(command -v chromium)" \
        --digest "${root}/tests/scenarios/demo-trace.digest" --traces "${traces}"
}

page="${web}/game/page"
bubbletea_libraries
bubbletea_game
bubbletea_sizes

case "${mode}" in
    serve)
        exec node "${root}/tools/web/serve.mjs" --root "${page}" --host "${host}" --port "${port}"
        ;;
    test)
        bubbletea_page_test
        ;;
esac
