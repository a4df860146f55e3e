#!/usr/bin/env bash
# Two kestal-cli processes on one database at once, many rounds, counting the rounds in which
# one process's change was lost:
#   sort + expire     the file afterwards must be what the two give one after the other
#   boot + boot       with yesterday's LastBoot the day's check must run in one of them only
#   boot --force x2   both checks must count: the file must be what two forced boots in a row give
# Usage: bench/concurrent_runs.sh [ROUNDS] [KESTAL_CLI]   (default 200, build/cli/kestal-cli)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
rounds=${1:-200}
cli=${2:-$here/build/cli/kestal-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
profile="$XDG_CONFIG_HOME/kestal/kestal.ini"
mkdir -p "$(dirname "$profile")"
yesterday=$(date -d yesterday +%d/%m/%Y)

"$cli" sample "$work/start.CAL" --events 40 >/dev/null

# The two orders one after the other.
cp "$work/start.CAL" "$work/a.CAL"; "$cli" sort "$work/a.CAL" >/dev/null
"$cli" expire "$work/a.CAL" --date 2030-01-01 >/dev/null
cp "$work/start.CAL" "$work/b.CAL"; "$cli" expire "$work/b.CAL" --date 2030-01-01 >/dev/null
"$cli" sort "$work/b.CAL" >/dev/null
lost=0
for i in $(seq 1 "$rounds"); do
    cp "$work/start.CAL" "$work/t.CAL"
    "$cli" sort "$work/t.CAL" >/dev/null 2>&1 &
    "$cli" expire "$work/t.CAL" --date 2030-01-01 >/dev/null 2>&1 &
    wait
    cmp -s "$work/t.CAL" "$work/a.CAL" || cmp -s "$work/t.CAL" "$work/b.CAL" || lost=$((lost + 1))
done
echo "sort + expire: $rounds rounds, $lost lost"

twice=0
for i in $(seq 1 "$rounds"); do
    cp "$work/start.CAL" "$work/t.CAL"
    printf '[Kestal]\nLastBoot=%s\n' "$yesterday" >"$profile"
    "$cli" boot "$work/t.CAL" --no >"$work/boot1.out" 2>/dev/null &
    "$cli" boot "$work/t.CAL" --no >"$work/boot2.out" 2>/dev/null &
    wait
    [[ -s "$work/boot1.out" && -s "$work/boot2.out" ]] && twice=$((twice + 1))
done
echo "boot + boot on a new day: $rounds rounds, $twice ran the check twice"

cp "$work/start.CAL" "$work/f.CAL"
"$cli" boot "$work/f.CAL" --force --no >/dev/null 2>&1
"$cli" boot "$work/f.CAL" --force --no >/dev/null 2>&1
lost=0
for i in $(seq 1 "$rounds"); do
    cp "$work/start.CAL" "$work/t.CAL"
    "$cli" boot "$work/t.CAL" --force --no >/dev/null 2>&1 &
    "$cli" boot "$work/t.CAL" --force --no >/dev/null 2>&1 &
    wait
    cmp -s "$work/t.CAL" "$work/f.CAL" || lost=$((lost + 1))
done
echo "boot --force x2: $rounds rounds, $lost lost a check"
