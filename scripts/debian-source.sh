# Sourced by the scripts that build libraries from Debian's own source
# packages for another machine (scripts/build-windows, scripts/run-web).
#
#     debian_source DEPS-DIR PACKAGE   unpacks PACKAGE into DEPS-DIR/src once
#     debian_source_dir DEPS-DIR PACKAGE   prints where it is unpacked
#
# `apt-get source` fetches through an apt configuration of the build's own,
# in DEPS-DIR/apt: deb-src entries for the Debian archive this machine
# already takes its packages from. The system's apt sources and lists stay
# as they are.

debian_source_dir() {
    compgen -G "$1/src/$2-[0-9]*/" | head -n 1
}

debian_source() {
    local deps=$1 package=$2
    if [ -n "$(debian_source_dir "$deps" "$package")" ]; then return; fi
    local apt_dir=$deps/apt
    local options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=$apt_dir/parts"
                   -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
    mkdir -p "$deps/src"
    if [ ! -s "$apt_dir/sources.list" ] || [ -z "$(compgen -G "$apt_dir/lists/*Sources*")" ]; then
        mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
        # The archive's own suites (not its security one, whose sources
        # are not always served where its packages are), as apt's lists of
        # them name them: a machine that has none yet gets them first.
        if [ -z "$(apt-get indextargets --format '$(ORIGIN)')" ]; then
            local sudo=""
            if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
            $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        fi
        apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(ORIGIN) $(LABEL) $(CREATED_BY)' |
            awk '$4 == "Debian" && $5 == "Debian" && $6 == "Packages" { print "deb-src " $1 " " $2 " " $3 }' |
            sort -u >"$apt_dir/sources.list"
        [ -s "$apt_dir/sources.list" ] || { echo "no Debian archive in apt's sources" >&2; return 1; }
        apt-get "${options[@]}" update -qq
    fi
    (cd "$deps/src" && apt-get "${options[@]}" source -qq "$package" 2>&1 | grep -v "unsandboxed" >&2 || true)
    [ -n "$(debian_source_dir "$deps" "$package")" ] || { echo "could not fetch $package" >&2; return 1; }
}
