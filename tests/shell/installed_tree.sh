#!/usr/bin/env bash
# An installed tree (binary + content) runs from another working directory and finds its
# content; a --content-dir that names no content folder is a clear error with exit 2.
set -euo pipefail
bin="$1" build="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
cd /
printf 'wait 0.5\nexpect scene == LittleGameSelector\nquit\n' >"$tmp/script.txt"
"$tmp/prefix/bin/wildtown" --headless --data-dir "$tmp/data" --scene LittleGameSelector \
    --script "$tmp/script.txt" 2>"$tmp/err.log" >/dev/null
if grep -E 'Localization: .*(cannot open|no text for the key)' "$tmp/err.log"; then
    echo "the installed game did not find its texts" >&2
    exit 1
fi
set +e
"$tmp/prefix/bin/wildtown" --headless --content-dir "$tmp/nowhere" 2>"$tmp/err2.log"
code=$?
set -e
[[ $code -eq 2 ]] || { echo "--content-dir nowhere: exit $code, expected 2" >&2; exit 1; }
grep -q "content-dir" "$tmp/err2.log" || { echo "no clear message:" >&2; cat "$tmp/err2.log" >&2; exit 1; }
echo "installed tree ok"
