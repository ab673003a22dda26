#!/usr/bin/env bash
# Installs the Debian packages that building, testing, the window and the
# benchmarks need, and the web page's tool chain and browser. Does nothing
# when all of them are present; uses sudo when not root.
#
#     scripts/setup.sh        everything (the native build, the tests, the page)
#     scripts/setup.sh web    only what building the web page needs
set -euo pipefail

# The font generator runs natively for every build.
font=(build-essential cmake pkg-config libfreetype-dev fonts-pc)
case "${1:-all}" in
    all)
        packages=(
            "${font[@]}"
            libsdl2-dev libpng-dev
            googletest libgtest-dev libgmock-dev libbenchmark-dev
            clang clang-format libclang-rt-14-dev
            xvfb xdotool x11-utils imagemagick
            python3 libx11-dev libxext-dev libxfixes-dev libxdamage-dev libxtst-dev
            emscripten chromium
        )
        ;;
    web) packages=("${font[@]}" emscripten) ;;
    *)
        echo "usage: scripts/setup.sh [web]" >&2
        exit 2
        ;;
esac
# The browser tests install their driver with npm, which comes with Node.js
# where that is not Debian's own.
if [ "${1:-all}" = all ] && ! command -v npm >/dev/null; then packages+=(npm); fi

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
