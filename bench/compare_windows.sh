#!/usr/bin/env bash
# `kestal FILE` (500 events) against a bare Qt window (a QMainWindow with a menu bar and a
# label, bench/bare_window.cpp), each from its start to its first paint after its window is
# mapped (bench/first_paint.c, the X DAMAGE extension), under an Xvfb screen of its own with
# openbox, with a session bus of its own. One run of each program a round, medians and ratios to
# the bare window. The event file lies in a folder on the disk, as a user's does.
#
# Usage: bench/compare_windows.sh [BUILD_DIR] [ROUNDS] [OLD_BUILD_DIR]   (defaults: build 15)
set -euo pipefail
# A desktop session has a session bus, which every Qt program asks for at its start: without
# one, libdbus tries to start one first (dbus-launch --autolaunch) and both programs pay for it.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-15}
old=${3:-}
for program in "$build/bench/first_paint" "$build/bench/bare_window" "$build/app/kestal"; do
    [ -x "$program" ] || { echo "compare_windows: $program is missing (build first; first_paint needs libxdamage-dev)" >&2; exit 2; }
done
work=$(mktemp -d)
display=:$((200 + RANDOM % 500))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $openbox $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display XDG_CONFIG_HOME="$work/config"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
openbox=$!
sleep 1
"$build/cli/kestal-cli" sample "$work/events.CAL" --events 500 >/dev/null

title="events.CAL - Vortane Kestal 1.05"
names=("bare Qt window" "kestal FILE")
commands=("Bare Qt window|$build/bench/bare_window" "$title|$build/app/kestal $work/events.CAL")
if [ -n "$old" ]; then
    names+=("kestal FILE, before")
    commands+=("$title|$old/app/kestal $work/events.CAL")
fi
# The first start of each makes the folders, the lock file and the recent list.
for entry in "${commands[@]}"; do
    "$build/bench/first_paint" "${entry%%|*}" ${entry#*|} >/dev/null 2>&1 || true
done
: > "$work/times"
for round in $(seq "$rounds"); do
    for i in "${!commands[@]}"; do
        entry=${commands[$i]}
        ms=$("$build/bench/first_paint" "${entry%%|*}" ${entry#*|} 2>/dev/null) || ms=NaN
        printf '%s\t%s\n' "$i" "$ms" >> "$work/times"
    done
done
python3 - "$work/times" "${names[@]}" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    i, ms = line.split()
    if ms != "NaN":
        times.setdefault(int(i), []).append(float(ms))
names = sys.argv[2:]
floor = statistics.median(times[0])
for i, name in enumerate(names):
    runs = times.get(i, [])
    if runs:
        m = statistics.median(runs)
        print(f"{name:24s} {m:7.2f} ms  {m / floor:5.2f}x  ({len(runs)} runs, {min(runs):.1f} to {max(runs):.1f})")
PY
