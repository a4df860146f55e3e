#!/usr/bin/env bash
# The calcurse appointments of the comparison with other programs (bench/compare_agenda.sh),
# written out by calcurse -x ical and imported with kestal-cli: every event comes over except
# the 29 once-off appointments that lie before the import day, and the import is refused
# nothing else. Skipped (status 77) when calcurse is missing.
# Usage: calcurse_import_test.sh KESTAL_CLI AGENDA_INPUTS
set -euo pipefail
cli=$1
inputs=$2
command -v calcurse >/dev/null || { echo "SKIP: calcurse is missing (Debian package calcurse; scripts/setup installs it)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$inputs" "$work" --date 2026-12-22
: > "$work/calcurse/todo"
HOME="$work" calcurse -q -D "$work/calcurse" -xical > "$work/calcurse.ics"
status=0
"$cli" --date-order dmy import ics "$work/calcurse.ics" "$work/imported.CAL" --date 2026-12-22 > "$work/report" || status=$?
tail -1 "$work/report"
[ "$status" -eq 1 ] || { echo "status $status, expected 1 (something skipped)"; exit 1; }
[ "$(tail -1 "$work/report")" = "471 events imported, 29 skipped." ] || { echo "unexpected counts"; exit 1; }
# Only once-off appointments before the import day were left out.
[ "$(grep -c '^skipped ' "$work/report")" -eq 29 ] && [ "$(grep '^skipped ' "$work/report" | grep -vc ': is over (2026-')" -eq 0 ] ||
    { grep '^skipped ' "$work/report" | head; exit 1; }
[ "$("$cli" info "$work/imported.CAL" | grep '^Events:')" = "Events: 471" ] || { echo "the database does not hold 471 events"; exit 1; }
echo "calcurse import: ok"
