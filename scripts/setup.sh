#!/usr/bin/env bash
# Installs the Debian packages that a build needs. Does nothing when all of
# them are present; uses sudo when not root.
#
#     scripts/setup.sh game   building and running the game (scripts/run-game)
#     scripts/setup.sh web    building the web page (scripts/run-web)
#     scripts/setup.sh windows  cross-compiling for Windows (scripts/build-windows)
#     scripts/setup.sh room   serving rooms to solve together in (scripts/run-room)
#     scripts/setup.sh        everything: the game, the tests and benchmarks,
#                             the page and its browser (scripts/run-tests);
#                             also `scripts/setup.sh tests`
set -euo pipefail

# The font generator runs natively for every build, and so do the puzzle
# readers with their libraries (cJSON, pugixml, minizip on zlib); the room's
# messages are JSON read with the header-only JSON library.
font=(build-essential cmake pkg-config libfreetype-dev fonts-pc libcjson-dev
      libpugixml-dev libminizip-dev zlib1g-dev nlohmann-json3-dev)
# The programs join rooms with the NATS C client (TAVIK_ROOM), served by
# Debian's NATS server. The printed page draws with Cairo, in DejaVu Sans
# where fontconfig finds it.
room=(nats-server python3)
game=("${font[@]}" libsdl2-dev libx11-dev libxext-dev libpng-dev libnats-dev
      libcairo2-dev libfontconfig-dev fonts-dejavu-core)
# The Windows build's tool chain; its libraries come as Debian source packages.
windows=("${game[@]}" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
         binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev dpkg-dev icoutils zip unzip)
tests=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
    clang clang-format libclang-rt-14-dev
    xvfb xdotool x11-utils imagemagick
    poppler-utils
    python3 libx11-dev libxext-dev libxfixes-dev libxdamage-dev libxtst-dev
    desktop-file-utils appstream groff-base dpkg-dev lintian
    emscripten chromium
    "${windows[@]}" wine64
    "${room[@]}"
)
case "${1:-all}" in
    all | tests) packages=("${game[@]}" "${tests[@]}") ;;
    game) packages=("${game[@]}") ;;
    web) packages=("${font[@]}" libpng-dev emscripten dpkg-dev) ;;
    windows) packages=("${windows[@]}") ;;
    room) packages=("${room[@]}") ;;
    *)
        echo "usage: scripts/setup.sh [game|web|windows|room|tests]" >&2
        exit 2
        ;;
esac
# The browser tests install their driver with npm, and the page bundles its
# room connection with it; npm comes with Node.js where that is not Debian's
# own.
case "${1:-all}" in
    all | tests | web) command -v npm >/dev/null || packages+=(npm) ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}" >&2
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
