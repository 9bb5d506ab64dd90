#!/usr/bin/env bash
# A scripted run ends cleanly on SIGTERM in the middle of a long command and on SIGINT while it
# waits for script input: exit 128 + the signal, the saved game still readable.
set -uo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy

printf 'kv set Marker int 7\nframes 100000000\n' | "$bin" --headless --data-dir "$tmp/a" --script - >/dev/null 2>&1 &
pid=$!
sleep 1.5
kill -TERM "$pid"
wait "$pid"
code=$?
[[ $code -eq 143 ]] || { echo "SIGTERM during frames: exit $code, expected 143" >&2; exit 1; }

# The script is a pipe kept open by this shell, so the game sits in a read when the signal comes.
mkfifo "$tmp/script"
"$bin" --headless --data-dir "$tmp/b" --script "$tmp/script" >/dev/null 2>&1 &
pid=$!
exec 3>"$tmp/script"
printf 'kv set Marker int 8\n' >&3
sleep 1.5
kill -INT "$pid"
wait "$pid"
code=$?
exec 3>&-
[[ $code -eq 130 ]] || { echo "SIGINT while reading: exit $code, expected 130" >&2; exit 1; }

for d in a:7 b:8; do
    out="$(printf 'kv get Marker\nquit\n' | "$bin" --headless --data-dir "$tmp/${d%%:*}" --scene LittleGameSelector --script - 2>/dev/null | head -n 1)"
    grep -q "\"value\":${d##*:}" <<<"$out" || { echo "store after the signal: $out" >&2; exit 1; }
done
echo "signals ok"
