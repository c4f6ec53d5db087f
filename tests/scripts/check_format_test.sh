#!/usr/bin/env bash
# scripts/check-format on planted files: it passes formatted ones, fails on
# one that is not (formatted in clang-format's default style, so a check that
# ignores the repository's .clang-format would pass it), names only that one,
# and skips build folders.
# Usage: check_format_test.sh <path of check-format>
set -uo pipefail
check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mkdir -p "$work/tree/sub" "$work/tree/build"
cat >"$work/tree/good.cpp" <<'CPP'
int twice(int value) {
    return value * 2;
}
CPP
cp "$work/tree/good.cpp" "$work/tree/sub/also_good.h"
cat >"$work/tree/build/generated.cpp" <<'CPP'
int  generated ( ) {return 1;}
CPP

expect() { # expect <status> <output pattern or -> <what> -- args...
    local want=$1 pattern=$2 what=$3
    shift 4
    local out status
    out=$(bash "$check" "$@" 2>&1)
    status=$?
    [ "$status" -eq "$want" ] || fail "$what: exit $status, expected $want; output: $out"
    if [ "$pattern" != - ] && ! grep -qE "$pattern" <<<"$out"; then
        fail "$what: output does not match '$pattern': $out"
    fi
    printf '%s' "$out" >"$work/last"
}

expect 0 "2 files formatted" "formatted folder, build folder skipped" -- "$work/tree"

cat >"$work/tree/sub/planted.cpp" <<'CPP'
int twice(int value) { return value * 2; }
CPP
expect 1 "sub/planted.cpp" "planted file in a folder" -- "$work/tree"
grep -q "good" "$work/last" && fail "a formatted file was named: $(cat "$work/last")"
expect 1 "planted.cpp" "planted file named on the command line" -- "$work/tree/good.cpp" "$work/tree/sub/planted.cpp"
expect 2 "no such file" "missing path" -- "$work/nothing-here"

if [ "$failures" -gt 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "check-format test passed"
