#!/bin/sh
# Each program given answers --version with the version text alone, one
# line on standard output, status 0, without a display or standard input.
# Usage: version.sh EXPECTED PROGRAM...
set -u
expected="$1"
shift
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failed=0
for program in "$@"; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version >"$tmp/out" 2>"$tmp/err" </dev/null || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: $program --version ended with status $status: $(cat "$tmp/err")" >&2
        failed=1
    elif [ "$(cat "$tmp/out")" != "$expected" ] || [ "$(wc -l <"$tmp/out")" -ne 1 ]; then
        echo "FAIL: $program --version printed '$(cat "$tmp/out")', not '$expected'" >&2
        failed=1
    elif [ -s "$tmp/err" ]; then
        echo "FAIL: $program --version wrote on standard error: $(cat "$tmp/err")" >&2
        failed=1
    else
        echo "ok: $program --version: $expected"
    fi
done
exit "$failed"
