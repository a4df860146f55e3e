#!/usr/bin/env bash
# The boot start's two figures, with a 500-event database (kestal-cli sample --events 500):
#  1. the common login: `kestal /B` on a day whose check has already run, against
#     `kestal-cli boot` on the same file (hyperfine, one run, the ratio);
#  2. a boot start with reminders: from starting `kestal /BF` to the current events dialog shown
#     on an Xvfb screen with a window manager, RUNS times, and the median.
# Usage: bench/boot_start_time.sh [RUNS]   (after a build; uses build/app/kestal, build/cli/kestal-cli)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-10}
kestal="$here/build/app/kestal"
cli="$here/build/cli/kestal-cli"
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

export XDG_CONFIG_HOME="$work/config" LC_ALL=C
mkdir -p "$XDG_CONFIG_HOME/kestal"
"$cli" sample "$work/events.CAL" --events 500 >/dev/null
cp "$work/events.CAL" "$work/fresh.CAL"
printf '[Kestal]\nData Location=%s\nLastBoot=%s\n' "$work/events.CAL" "$(date +%d/%m/%Y)" \
    >"$XDG_CONFIG_HOME/kestal/kestal.ini"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.3

echo "== 1. kestal /B on a day already checked, against kestal-cli boot (display $DISPLAY set) =="
# Both save the file (the expiry save), so a busy disk spreads the times: medians are compared.
hyperfine -N --warmup 10 --runs 300 --export-json "$work/boot.json" "$cli boot" "$kestal /B" >/dev/null 2>&1
python3 - "$work/boot.json" <<'PY'
import json, sys
cli, kestal = json.load(open(sys.argv[1]))["results"]
print(f"kestal-cli boot: median {cli['median'] * 1000:.2f} ms")
print(f"kestal /B:       median {kestal['median'] * 1000:.2f} ms")
print(f"ratio: {kestal['median'] / cli['median']:.2f}x (goal: at most 2x)")
PY

echo "== 2. kestal /BF to the current events dialog on screen =="
times=()
for i in $(seq 1 "$runs"); do
    cp "$work/fresh.CAL" "$work/events.CAL"
    start=$(date +%s%N)
    "$kestal" /BF >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name '^Events for ' >/dev/null 2>&1; do :; done
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    times+=("$ms")
    echo "run $i: $ms ms"
    xdotool key alt+o
    # Any scheduled program that falls due is declined.
    while kill -0 "$pid" 2>/dev/null; do
        if xdotool search --onlyvisible --name '^Scheduled Program$' >/dev/null 2>&1; then
            xdotool key alt+n
        fi
        sleep 0.05
    done
    wait "$pid"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}')
echo "median of $runs: $median ms (entries shown: $("$cli" agenda "$work/fresh.CAL" | grep -c '^Today\|^In \|^Tomorrow' || true))"
