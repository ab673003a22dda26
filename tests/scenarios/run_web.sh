#!/usr/bin/env bash
# scripts/run-web's options: --help says the usage and runs nothing, a bad
# option or value is refused at once (status 2, before any build), and the
# page's server listens where --port and --host say.
set -euo pipefail
root=$(realpath "$(dirname "$0")/../..")

skip() { echo "skipped: $*"; exit 0; }
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
pid=""
cleanup() {
    set +e
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$root/scripts/run-web" --help >"$work/out" 2>"$work/err" || fail "--help: status $?"
grep -q '^usage: scripts/run-web \[--no-serve\] \[--port N\] \[--host ADDRESS\] \[--help\]$' "$work/out" ||
    fail "--help: $(head -n 1 "$work/out")"
grep -q -- '--port N' "$work/out" && grep -q -- '--host ADDRESS' "$work/out" || fail "--help lists no options"
[ ! -s "$work/err" ] || fail "--help wrote to standard error: $(cat "$work/err")"

# Each refused before anything is built: the first line says why.
while IFS='|' read -r args why; do
    status=0
    # shellcheck disable=SC2086
    "$root/scripts/run-web" $args >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "run-web $args: status $status"
    [ ! -s "$work/out" ] || fail "run-web $args printed: $(cat "$work/out")"
    [ "$(head -n 1 "$work/err")" = "scripts/run-web: $why" ] || fail "run-web $args: $(head -n 1 "$work/err")"
done <<'CASES'
--port|--port needs a value
--port abc|--port takes a number from 0 to 65535, not 'abc'
--port 65536|--port takes a number from 0 to 65535, not '65536'
--port=-1|--port takes a number from 0 to 65535, not '-1'
--host|--host needs a value
--bogus|unknown option --bogus
--no-serve extra|unknown option extra
CASES

# The server it runs: the address it prints is where the page is.
command -v node >/dev/null || skip "no node to serve the page with"
command -v curl >/dev/null || skip "no curl to fetch the page with"
mkdir "$work/page"
echo '<!doctype html><title>tavik</title>' >"$work/page/index.html"
node "$root/web/serve.mjs" "$work/page" 0 127.0.0.1 >"$work/served" 2>&1 &
pid=$!
for _ in $(seq 100); do
    grep -q '^Serving' "$work/served" && break
    sleep 0.1
done
url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/served") || fail "serve.mjs said: $(cat "$work/served")"
[ "$(curl -s "$url")" = '<!doctype html><title>tavik</title>' ] || fail "nothing served at $url"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
status=0
node "$root/web/serve.mjs" "$work/page" 99999 >"$work/served" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "serve.mjs on port 99999: status $status"
echo "run-web options and the server's address: ok"
