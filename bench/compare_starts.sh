#!/usr/bin/env bash
# The starts that should do no more than their work, as whole processes in one interleaved run
# each (bench/interleaved_runs.py: one run of every command a round, medians, unpinned):
#
#   1. the login on a day whose check has run: `kestal-cli boot` and `kestal /B` (no display)
#      against `kestal-cli agenda` of the same 500-event file, and the agenda against
#      /bin/true and `remind -q`;
#   2. `kestal-cli export ics` of the 500 events against calcurse's `-x ical` of the same events;
#   3. `kestal-cli import ics --dry-run` of calcurse's export against `calcurse --read-only -i`
#      of the same file (neither saves), and the import of an empty calendar against /bin/true.
#
# Usage: bench/compare_starts.sh [BUILD_DIR] [ROUNDS] [OLD_BUILD_DIR]
#   (defaults: build 300; an OLD_BUILD_DIR's kestal-cli and kestal run beside the new ones)
# The work folder is on /dev/shm when there is one, so that the files written (the exports)
# cost no disk flush, as calcurse's export to standard output costs none; BENCH_FOLDER=/tmp (or
# another folder on a disk) shows what the saves of a start cost on a disk.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
rounds=${2:-300}
old=${3:-}
for tool in remind calcurse python3; do
    command -v "$tool" >/dev/null || { echo "compare_starts: $tool is missing (scripts/setup installs it)" >&2; exit 2; }
done
[ -x "$build/cli/kestal-cli" ] && [ -x "$build/bench/agenda_inputs" ] || { echo "compare_starts: build first" >&2; exit 2; }

base=/tmp
[ -d /dev/shm ] && base=/dev/shm
base=${BENCH_FOLDER:-$base}
work=$(mktemp -d -p "$base")
# The programs are installed on the disk, beside the programs they are compared with, as a
# user's are: a program on /dev/shm started 10 % slower here than the same file on the disk.
programs=$(mktemp -d -p /var/tmp)
trap 'rm -rf "$work" "$programs"' EXIT
install() {
    cmake --install "$1" --prefix "$2" --strip >/dev/null
    ln -s "$2" "$work/$3"
}
install "$build" "$programs/new" new
[ -n "$old" ] && install "$old" "$programs/old" old
sync
# Every program compared is read back from the disk, as after a boot (bench/evict_from_cache.py).
find "$programs" -type f -print0 | xargs -0 python3 bench/evict_from_cache.py
python3 bench/evict_from_cache.py /bin/true "$(command -v remind)" "$(command -v calcurse)"
"$build/bench/agenda_inputs" "$work"
: > "$work/calcurse/todo"
HOME="$work" calcurse -q -D "$work/calcurse" -xical > "$work/calcurse.ics"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\nEND:VCALENDAR\r\n' > "$work/empty.ics"

# The profile names the file and says its check ran today: the common login.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/kestal"
printf '[Kestal]\nData Location=%s\nLastBoot=%s\n' "$work/events.CAL" "$(date +%d/%m/%Y)" \
    > "$XDG_CONFIG_HOME/kestal/kestal.ini"
unset DISPLAY WAYLAND_DISPLAY
remind=$(command -v remind)
calcurse=$(command -v calcurse)
events="$work/events.CAL"
"$work/new/bin/kestal-cli" boot >/dev/null  # anything expired by today goes now, not in the runs

runs() {
    echo "\$ interleaved_runs.py $rounds $*" | sed "s#$work#WORK#g"
    python3 bench/interleaved_runs.py "$rounds" "$@" | sed "s#$work#WORK#g" | tee -a "$work/results"
    echo
}
commands=("$work/new/bin/kestal-cli agenda $events" "/bin/true" "$remind -q $work/reminders.rem"
          "$work/new/bin/kestal-cli boot" "$work/new/bin/kestal /B")
if [ -n "$old" ]; then
    commands+=("$work/old/bin/kestal-cli agenda $events" "$work/old/bin/kestal-cli boot" "$work/old/bin/kestal /B")
fi
runs "${commands[@]}"

export_commands=("$calcurse --read-only -D $work/calcurse -x ical" "$work/new/bin/kestal-cli export ics $events $work/out.ics")
[ -n "$old" ] && export_commands+=("$work/old/bin/kestal-cli export ics $events $work/old.ics")
runs "${export_commands[@]}"

import_commands=("$calcurse --read-only -D $work/calcurse -i $work/calcurse.ics"
                 "$work/new/bin/kestal-cli import ics $work/calcurse.ics $work/imported.CAL --dry-run")
[ -n "$old" ] && import_commands+=("$work/old/bin/kestal-cli import ics $work/calcurse.ics $work/imported.CAL --dry-run")
runs "${import_commands[@]}"
empty_commands=(/bin/true "$work/new/bin/kestal-cli import ics $work/empty.ics $work/imported.CAL --dry-run")
[ -n "$old" ] && empty_commands+=("$work/old/bin/kestal-cli import ics $work/empty.ics $work/imported.CAL --dry-run")
runs "${empty_commands[@]}"
