#!/usr/bin/env bash
# The command lines of kestal-cli and kestal as a user types them: help and version on standard
# output with status 0, usage errors as one line on standard error with status 2, the
# iCalendar commands through their helper program, and a left-out FILE.
# Usage: command_line_test.sh KESTAL_CLI [KESTAL]   (KESTAL: checked when given)
set -uo pipefail
cli=$(readlink -f "$1")
kestal=${2:+$(readlink -f "$2")}
version=$(sed -n 's/^project(Kestal VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
cd "$work"
"$cli" sample demo.CAL >/dev/null || { echo "FAIL: sample"; exit 1; }
failed=0

# check NAME STATUS OUT_PATTERN ERR_PATTERN -- COMMAND...: the status, and both streams matched
# as Perl regular expressions against their whole text ('' means empty).
check() {
    local name=$1 status=$2 out=$3 err=$4
    shift 5
    local got=0
    "$@" >out.txt 2>err.txt </dev/null || got=$?
    local problem=
    [ "$got" -eq "$status" ] || problem="status $got, not $status"
    if [ -z "$out" ]; then [ ! -s out.txt ] || problem+=" output not empty"
    else grep -Pzq -- "(?s)$out" out.txt || problem+=" output does not match /$out/"; fi
    if [ -z "$err" ]; then [ ! -s err.txt ] || problem+=" errors not empty"
    else grep -Pzq -- "(?s)$err" err.txt || problem+=" errors do not match /$err/"; fi
    if [ -n "$problem" ]; then
        echo "FAIL: $name:$problem"
        sed 's/^/  out: /' out.txt
        sed 's/^/  err: /' err.txt
        failed=1
    fi
}
# One line saying what was wrong and where the usage is.
usage() { echo "^$1: [^\n]*$2[^\n]* \\(see '$1( [a-z]+)? --help'\\)\n$"; }

check "--help" 0 "^Usage: kestal-cli .*Commands:.*  agenda \[FILE\]" "" -- "$cli" --help
check "-h" 0 "^Usage: kestal-cli " "" -- "$cli" -h
check "--version" 0 "^kestal-cli $version\n$" "" -- "$cli" --version
check "help COMMAND" 0 "^Usage: kestal-cli find \[FILE\] TEXT\n" "" -- "$cli" help find
check "COMMAND --help" 0 "^Usage: kestal-cli calendar \[FILE\] " "" -- "$cli" calendar --help
check "COMMAND -h after arguments" 0 "^Usage: kestal-cli list " "" -- "$cli" list demo.CAL -h
check "help export ics" 0 "^Usage: kestal-cli export csv\|duvo\|ics \[FILE\] OUT\n" "" -- "$cli" export ics --help
# Each command's own usage, through both ways of asking for it.
for command in $("$cli" --help | sed -n 's/^  \([a-z]\+\)\( .*\)\?$/\1/p'); do
    check "help $command" 0 "^Usage: kestal-cli $command( |\n)" "" -- "$cli" help "$command"
    check "$command --help" 0 "^Usage: kestal-cli $command( |\n)" "" -- "$cli" "$command" --help
done
check "no command" 2 "" "$(usage kestal-cli "no COMMAND given")" -- "$cli"
check "unknown command" 2 "" "$(usage kestal-cli "unknown command 'frobnicate'")" -- "$cli" frobnicate
check "help of an unknown command" 2 "" "$(usage kestal-cli "unknown command 'nope'")" -- "$cli" help nope
check "unknown option" 2 "" "$(usage kestal-cli "unknown option '--frob'")" -- "$cli" --frob
check "bad date order" 2 "" "$(usage kestal-cli "--date-order takes dmy, mdy or ymd, not 'xyz'")" -- \
    "$cli" --date-order xyz list demo.CAL
check "date order without value" 2 "" "$(usage kestal-cli "--date-order needs a value")" -- "$cli" --date-order
check "long separator" 2 "" "$(usage kestal-cli "--date-separator takes one ASCII character")" -- \
    "$cli" --date-separator ab list demo.CAL
check "non-ASCII separator" 2 "" "$(usage kestal-cli "--date-separator takes one ASCII")" -- \
    "$cli" --date-separator $'\xc3\xa9' list demo.CAL
check "global options" 0 "^[0-9]{2}\.[0-9]{2}\.[0-9]{4}  " "" -- "$cli" --date-order dmy --date-separator . list demo.CAL
check "command's usage error" 2 "" "$(usage "kestal-cli list" "unexpected argument 'extra'")" -- \
    "$cli" list demo.CAL extra
check "no FILE, no Data Location" 2 "" "$(usage "kestal-cli agenda" "names no Data Location")" -- "$cli" agenda
check "iCalendar export" 0 "" "" -- "$cli" export ics demo.CAL demo.ics
grep -q '^BEGIN:VEVENT' demo.ics || { echo "FAIL: export ics wrote no events"; failed=1; }
check "iCalendar usage error" 2 "" "$(usage "kestal-cli export" "OUT is missing")" -- "$cli" export ics
check "iCalendar import" 0 " events imported, 0 skipped\.\n$" "" -- "$cli" import ics demo.ics back.CAL
check "iCalendar import's usage error" 2 "" "$(usage "kestal-cli import" "FILE.ics is missing")" -- "$cli" import ics

# Output beyond the 16 KB that kestal-cli holds at a time arrives whole, to a file or a pipe:
# an empty TEXT finds all 500 events, about 17 KB of lines.
"$cli" sample big.CAL --events 500 >/dev/null
"$cli" find big.CAL "" >found.txt
"$cli" find big.CAL "" | cat >piped.txt
[ "$(stat -c %s found.txt)" -gt 16384 ] || { echo "FAIL: the list is too short to cross the buffer"; failed=1; }
[ "$(wc -l <found.txt)" -eq 500 ] && [ "$(tail -1 found.txt | cut -d: -f1)" = 499 ] ||
    { echo "FAIL: find of every event gave $(wc -l <found.txt) lines"; failed=1; }
cmp -s found.txt piped.txt || { echo "FAIL: the output differs through a pipe"; failed=1; }

mkdir -p config/kestal
printf '[Kestal]\nData Location=%s\n' "$work/demo.CAL" >config/kestal/kestal.ini
check "no FILE: the Data Location" 0 "^[0-9]" "" -- "$cli" list
check "no FILE for the iCalendar export" 0 "" "" -- "$cli" export ics named.ics
grep -q '^BEGIN:VEVENT' named.ics || { echo "FAIL: export ics of the Data Location wrote no events"; failed=1; }

# Without its helper program kestal-cli still runs, the iCalendar export too, and says what is
# missing for the import.
mkdir alone && cp "$cli" alone/
check "the export without the helper" 0 "" "" -- alone/kestal-cli export ics demo.CAL x.ics
grep -q '^BEGIN:VEVENT' x.ics || { echo "FAIL: export ics without the helper wrote no events"; failed=1; }
check "helper missing for the import" 7 "" "^kestal-cli: cannot start [^\n]*kestal-icalendar: No such file or directory\n$" -- \
    alone/kestal-cli import ics demo.ics x.CAL
check "others without the helper" 0 "^[0-9]" "" -- alone/kestal-cli list demo.CAL

if [ -n "$kestal" ]; then
    # Help and version need no display.
    check "kestal --help" 0 "^Usage: kestal \[FILE\]\n" "" -- env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kestal" --help
    check "kestal -h" 0 "^Usage: kestal " "" -- env -u DISPLAY -u WAYLAND_DISPLAY "$kestal" -h
    check "kestal --version" 0 "^kestal $version\n$" "" -- env -u DISPLAY -u WAYLAND_DISPLAY "$kestal" --version
    check "kestal unknown option" 2 "" "$(usage kestal "unknown option '--frob'")" -- \
        env QT_QPA_PLATFORM=offscreen "$kestal" --frob
    check "kestal two files" 2 "" "$(usage kestal "one FILE at most")" -- \
        env QT_QPA_PLATFORM=offscreen "$kestal" demo.CAL other.CAL
fi
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
