#!/usr/bin/env bash
# Time from starting the real kestal with a 500-event database to its main window on screen,
# under a virtual X server; the window is filled before it is shown. Prints one line per run.
# Usage: bench/startup_time.sh [RUNS]   (after a build; uses build/app/kestal)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/build/cli/kestal-cli" sample "$work/events.CAL" --events 500 >/dev/null
cat >"$work/run.sh" <<RUN
export XDG_CONFIG_HOME="$work/config"
for i in \$(seq 1 $runs); do
    start=\$(date +%s%N)
    "$here/build/app/kestal" "$work/events.CAL" &
    pid=\$!
    until xdotool search --onlyvisible --name "Vortane Kestal 1.05" >/dev/null 2>&1; do :; done
    end=\$(date +%s%N)
    echo "run \$i: \$(( (end - start) / 1000000 )) ms to the main window shown"
    xdotool key F3
    wait \$pid
done
RUN
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/run.sh" 2>/dev/null
echo "events in the file: $("$here/build/cli/kestal-cli" list "$work/events.CAL" | grep -c .)"
