#!/usr/bin/env bash
# The calendar folder on a disk that fills up: a first sync of 200 events into a folder on a
# small file system of the test's own (tmpfs, in a mount namespace of its own) stops with
# status 4 and names the file it could not write; no item is left half written; once there is
# room, the next sync finishes the work, and the folder and the database hold each event once.
# Skipped (status 77) when the test cannot make a mount namespace (not root).
# Usage: sync_full_disk_test.sh KESTAL_CLI
set -euo pipefail
cli=$(readlink -f "$1")
if [ "${KESTAL_IN_NAMESPACE:-}" != 1 ]; then
    KESTAL_IN_NAMESPACE=1 unshare -m --propagation private "$0" "$@" 2>/dev/null || status=$?
    status=${status:-0}
    # unshare itself fails with 1 when it may not make the namespace.
    if [ "$status" -ne 0 ] && ! unshare -m true 2>/dev/null; then
        echo "SKIP: no mount namespace (not root)"
        exit 77
    fi
    exit "$status"
fi

work=$(mktemp -d)
trap 'umount "$work/disk" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$work/disk"
mount -t tmpfs -o size=64k tmpfs "$work/disk"
folder="$work/disk/calendar"
"$cli" sample "$work/events.CAL" --events 200 > /dev/null

status=0
"$cli" sync "$work/events.CAL" "$folder" > "$work/out" 2> "$work/err" || status=$?
[ "$status" -eq 4 ] || { cat "$work/err"; fail "status $status on a full disk, expected 4"; }
grep -q "No space left on device" "$work/err" || { cat "$work/err"; fail "the full disk was not named"; }
written=$(find "$folder" -name '*.ics' | wc -l)
[ "$written" -gt 0 ] && [ "$written" -lt 200 ] || fail "$written items on the full disk"
for item in "$folder"/*.ics; do
    tail -c 15 "$item" | grep -q "END:VCALENDAR" || fail "$item is cut short"
done
[ -z "$(find "$folder" -name '.*')" ] || fail "temporary files left behind: $(find "$folder" -name '.*')"

mount -o remount,size=4m "$work/disk"
"$cli" sync "$work/events.CAL" "$folder" > "$work/out" 2> "$work/err" || { cat "$work/err"; fail "the sync with room"; }
[ "$(find "$folder" -name '*.ics' | wc -l)" -eq 200 ] || fail "$(find "$folder" -name '*.ics' | wc -l) items, not 200"
[ "$("$cli" info "$work/events.CAL" | grep '^Events:')" = "Events: 200" ] || fail "the database does not hold 200 events"
"$cli" sync "$work/events.CAL" "$folder" | grep -q "nothing to do" || fail "a third sync found something to do"
echo "full disk: ok"
