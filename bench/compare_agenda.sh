#!/usr/bin/env bash
# Side by side with the programs a user would pick instead: the same 500 events (every one with
# 99 warning days) as a Kestal event file, a remind script and calcurse appointments, then
#   kestal-cli agenda    against  remind (the day's reminders with their advance warnings),
#                                 calcurse -a (the day's appointments) and calcurse -r100
#   kestal-cli calendar  against  remind -c (the month as a calendar)
# and the calcurse appointments as calcurse exports them (-x ical) imported by kestal-cli
# (--dry-run), with what came over,
# timed as whole processes with hyperfine (medians), /bin/true as the floor for any command,
# and the peak memory of each (maximum resident set, /usr/bin/time). kestal-cli runs as a user
# has it: a stripped copy that the installer wrote (cmake --install --strip), not the build
# tree's file.
#
# Usage: bench/compare_agenda.sh [BUILD_DIR] [RUNS]   (defaults: build, 1000; build-package is
# the configuration of the Debian package)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${2:-1000}
inputs="$PWD/$build/bench/agenda_inputs"
for tool in hyperfine remind calcurse /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "compare_agenda: $tool is missing (scripts/setup installs it)" >&2; exit 2; }
done
[ -x "$PWD/$build/cli/kestal-cli" ] && [ -x "$inputs" ] || { echo "compare_agenda: build first (scripts/build)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/install" --strip >/dev/null
cli="$work/install/bin/kestal-cli"
echo "Installed kestal-cli: $(stat -c %s "$cli") bytes (goal: under 5 MB)"
"$inputs" "$work"
: > "$work/calcurse/todo"

agenda=("$cli agenda $work/events.CAL"
        "remind -q $work/reminders.rem"
        "calcurse --read-only -D $work/calcurse -a"
        "calcurse --read-only -D $work/calcurse -r100")
calendar=("$cli calendar $work/events.CAL"
          "remind -c $work/reminders.rem")

# calcurse writes its own settings beside the appointments when it exports.
HOME="$work" calcurse -q -D "$work/calcurse" -xical > "$work/calcurse.ics"
import_cmd="$cli import ics $work/calcurse.ics $work/imported.CAL --dry-run"

echo "Reminders shown for today by each (500 events, 99 warning days):"
printf '  %-28s %s\n' "kestal-cli agenda" "$(($($cli agenda "$work/events.CAL" | wc -l) / 5)) entries"
printf '  %-28s %s\n' "remind" "$(remind -q "$work/reminders.rem" | grep -vc '^$\|^Reminders for') reminders"
printf '  %-28s %s\n' "calcurse -a" "$(calcurse --read-only -D "$work/calcurse" -a | grep -c '^ ') items"
printf '  %-28s %s\n' "calcurse -r100" "$(calcurse --read-only -D "$work/calcurse" -r100 | grep -c '^ ') items"
echo "calcurse's iCalendar export of the same events, imported: $($import_cmd | tail -2 | head -1)"
echo

# hyperfine's own notes (outliers on a busy machine) go to a log, shown only when it fails.
timed() {
    hyperfine -N --style none "$@" >"$work/hyperfine.log" 2>&1 || { cat "$work/hyperfine.log" >&2; exit 1; }
}
timed --warmup 50 --runs "$runs" --export-json "$work/agenda.json" \
    -n true /bin/true -n "kestal-cli agenda" "${agenda[0]}" -n remind "${agenda[1]}" -n "calcurse -a" "${agenda[2]}"
timed --warmup 3 --runs 30 --export-json "$work/range.json" -n "calcurse -r100" "${agenda[3]}"
timed --warmup 20 --runs "$((runs / 4))" --export-json "$work/calendar.json" \
    -n "kestal-cli calendar" "${calendar[0]}" -n "remind -c" "${calendar[1]}"
# The import ends with status 1: some of the appointments are over and are skipped.
timed --warmup 5 --runs 100 -i --export-json "$work/import.json" -n "kestal-cli import" "$import_cmd"

# Peak memory: the median of 21 runs of each command.
peak() {
    for _ in $(seq 21); do
        # shellcheck disable=SC2086
        /usr/bin/time -f %M $1 2>&1 >/dev/null | tail -1
    done | sort -n | sed -n 11p
}
: > "$work/memory.txt"
for c in /bin/true "${agenda[@]}" "${calendar[@]}"; do
    printf '%s\t%s\n' "$c" "$(peak "$c")" >> "$work/memory.txt"
done

python3 - "$work" <<'EOF'
import json, sys
work = sys.argv[1]
rows = {}
for name in ("agenda", "range", "calendar", "import"):
    for r in json.load(open(f"{work}/{name}.json"))["results"]:
        rows[r["command"]] = r["median"] * 1000
memory = {}
for line in open(f"{work}/memory.txt"):
    command, kib = line.rstrip("\n").split("\t")
    memory[command] = int(kib)
order = ["true", "kestal-cli agenda", "remind", "calcurse -a", "calcurse -r100", "kestal-cli calendar", "remind -c"]
memory_by_name = dict(zip(order, memory.values()))
print(f"{'command':22s} {'median ms':>10s} {'peak KiB':>9s}")
for name in order:
    print(f"{name:22s} {rows[name]:10.3f} {memory_by_name[name]:9d}")
agenda, calendar, true = rows["kestal-cli agenda"], rows["kestal-cli calendar"], rows["true"]
print()
print(f"kestal-cli agenda / remind          {agenda / rows['remind']:6.2f}x   (goal: at most 0.45x)")
print(f"calcurse -a / kestal-cli agenda     {rows['calcurse -a'] / agenda:6.2f}x")
print(f"calcurse -r100 / kestal-cli agenda  {rows['calcurse -r100'] / agenda:6.2f}x")
print(f"kestal-cli agenda / /bin/true       {agenda / true:6.2f}x   (goal: at most 1.1x)")
print(f"remind -c / kestal-cli calendar     {rows['remind -c'] / calendar:6.2f}x   (goal: at least 10x)")
print(f"kestal-cli import of calcurse's .ics (500 VEVENTs, --dry-run): {rows['kestal-cli import']:.3f} ms")
print(f"peak memory: kestal-cli agenda {memory_by_name['kestal-cli agenda']} KiB, "
      f"calendar {memory_by_name['kestal-cli calendar']} KiB, remind {memory_by_name['remind']} KiB")
print(f"peak memory, kestal-cli agenda / remind {memory_by_name['kestal-cli agenda'] / memory_by_name['remind']:6.2f}x"
      f"   (goal: at most 0.7x)")
EOF
