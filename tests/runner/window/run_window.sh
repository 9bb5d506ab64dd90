#!/bin/bash
# The runner in a real window under Xvfb, steered by real key events (XTest), not by the
# automation driver's key injection. Run from the worktree after building:
#   xvfb-run -a -s "-screen 0 1280x720x24" tests/runner/window/run_window.sh [build]
# Checks the runner's lane and state after each key or mouse swipe; exits non-zero on a mismatch.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=${1:-$HERE/../../../build}
WORK=$(mktemp -d)
gcc -o "$WORK/xkey" "$HERE/xkey.c" -lX11 /usr/lib/x86_64-linux-gnu/libXtst.so.6
mkfifo "$WORK/fifo"
"$BUILD/wildtown" --scene SceneRunner --size 1280x720 --data-dir "$WORK/data" --script "$WORK/fifo" \
    >"$WORK/out.txt" 2>"$WORK/err.txt" &
PID=$!
trap "" PIPE
exec 3>"$WORK/fifo"
say() { echo "$*" >&3; }
say "kv set tutorials int 5"
say "load SceneRunner"
say "set Player PlayerController.IgnoreCollisions true"
sleep 2
"$WORK/xkey" Left;        sleep 0.4; say "expect get Player PlayerController.lane == 0"
"$WORK/xkey" Right Right; sleep 0.4; say "expect get Player PlayerController.lane == 2"
"$WORK/xkey" Up;          sleep 0.2; say "expect get Player PlayerController.state == jumping"
sleep 1.5
"$WORK/xkey" Down;        sleep 0.1; say "expect get Player PlayerController.state == rolling"
"$WORK/xkey" a;           sleep 0.4; say "expect get Player PlayerController.lane == 1"
# A mouse swipe to the right, then a straight-up one (a jump, no division by zero).
sleep 0.8
# (read as a swipe; the lane itself may be blocked by whatever runs beside the animal just then)
"$WORK/xkey" drag 500 400 760 410; sleep 0.2; say "expect get InputController InputController.swipes == 7"
"$WORK/xkey" drag 640 500 640 300; sleep 0.1; say "expect get InputController InputController.swipes == 8"
say "expect get Player PlayerController.jumps == 2"
say "quit"
exec 3>&-
set +e
wait $PID
RC=$?
cat "$WORK/out.txt"
exit $RC
