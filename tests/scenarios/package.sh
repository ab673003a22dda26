#!/usr/bin/env bash
# The Debian package CPack builds: the files it holds, where they point, the
# packages it depends on, and what lintian says of it. Skips (status 0,
# "skipped: ...") without the window or the Debian tools.
set -euo pipefail
replay=$(realpath "$1")
build=$(dirname "$replay")
id=org.example.tavik

skip() { echo "skipped: $*"; exit 0; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$build/tavik" ] || skip "no game executable beside the replay driver"
[ -f "$build/CPackConfig.cmake" ] || skip "no CPack configuration in $build"
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >cpack.log 2>&1 ||
    fail "cpack: $(tail -n 20 cpack.log)"
debs=("$work"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tavik ] || fail "package name $(field Package)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture $(field Architecture)"
# The game's version with a Debian revision, as the changelog's top entry says.
version=$("$build/tavik" --version)
[[ "$(field Version)" =~ ^${version#tavik }-[0-9]+$ ]] || fail "version $(field Version), the game says $version"

# The libraries the two programs load, and none that only the build uses.
depends=$(field Depends)
# The window is Xlib's where the game links it (Linux), SDL's otherwise;
# the other's library is no dependency.
window_packages=libsdl2-2.0-0
other_window=libsdl2
if grep -q 'NEEDED *libX11\.so' <<<"$(objdump -p "$build/tavik")"; then
    window_packages="libx11-6 libxext6"
else
    other_window=libx11
fi
# The replay driver prints with Cairo.
for package in libc6 libstdc++6 $window_packages libpng16-16 libcairo2 libfontconfig1; do
    sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -qxF "$package" ||
        fail "no dependency on $package: $depends"
done
grep -q "$other_window" <<<"$depends" && fail "a dependency on $other_window: $depends"
grep -q freetype <<<"$depends" && fail "the font library is only for building: $depends"
[ "$(field Recommends)" = fonts-dejavu-core ] || fail "recommends $(field Recommends)"

# The games in /usr/games, where the distribution keeps them; the licence's
# text in the copyright file alone.
listed=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for f in usr/games/tavik usr/games/tavik-replay usr/libexec/tavik/tavik-launch \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/mime/packages/$id.xml \
    usr/share/man/man6/tavik.6.gz usr/share/man/man6/tavik-replay.6.gz \
    usr/share/doc/tavik/copyright usr/share/doc/tavik/CREDITS usr/share/doc/tavik/changelog.Debian.gz \
    usr/share/lintian/overrides/tavik \
    usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
    grep -qx "\./$f" <<<"$listed" || fail "the package lacks /$f"
done
for f in usr/bin usr/share/doc/tavik/LICENSE; do
    grep -q "^\./$f" <<<"$listed" && fail "the package holds /$f"
done

# Installed from the package, the entry and the launcher name the game
# where it is.
dpkg-deb -x "$deb" root
grep -qx 'Exec="/usr/libexec/tavik/tavik-launch" %f' "root/usr/share/applications/$id.desktop" ||
    fail "entry: $(grep Exec "root/usr/share/applications/$id.desktop")"
grep -qx "exec '/usr/games/tavik' \"\$@\"" root/usr/libexec/tavik/tavik-launch ||
    fail "launcher: $(grep exec root/usr/libexec/tavik/tavik-launch)"
[ "$(readlink root/usr/share/man/man6/tavik-replay.6.gz)" = tavik.6.gz ] ||
    fail "tavik-replay's manual page links to $(readlink root/usr/share/man/man6/tavik-replay.6.gz)"
zcat root/usr/share/doc/tavik/changelog.Debian.gz >changelog
[ "$(dpkg-parsechangelog -l changelog -S Version)" = "$(field Version)" ] ||
    fail "the changelog's top entry is $(dpkg-parsechangelog -l changelog -S Version)"

# Lintian, pedantic: no error and no warning. A hardened build (an optimised
# one without the sanitizers) has no other info tag than those the README
# names: the window program makes no libc call whose buffer size the
# compiler knows, so none of its calls is fortified.
lintian --pedantic --display-info --display-experimental "$deb" >lintian.txt 2>lintian.err ||
    fail "lintian: $(cat lintian.txt lintian.err)"
grep -E "^[EW]: " lintian.txt && fail "lintian: $(cat lintian.txt)"
cache=$build/CMakeCache.txt
if grep -qx "TAVIK_HARDENING:BOOL=ON" "$cache" && ! grep -qx "TAVIK_SANITIZE:BOOL=ON" "$cache" &&
    grep -qxE "CMAKE_BUILD_TYPE:STRING=(Release|RelWithDebInfo|MinSizeRel)" "$cache"; then
    unexpected=$(grep -E "^[IPX]: " lintian.txt |
        grep -vxF "I: tavik: hardening-no-fortify-functions [usr/games/tavik]" || true)
    [ -z "$unexpected" ] || fail "lintian: $unexpected"
fi
echo "ok"
