#!/usr/bin/env bash
# The kestal-cli examples of README.md, run in the order the README shows them, in a fresh
# folder with a fresh profile, as a new user would copy them: each must end with status 0,
# and the find example must list its matches.
# Usage: readme_examples_test.sh README KESTAL_CLI
set -euo pipefail
readme=$1
cli=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
cd "$work"

mapfile -t examples < <(grep '^build/cli/kestal-cli ' "$readme" | sed 's/ *#.*$//')
[ "${#examples[@]}" -gt 0 ] || { echo "no kestal-cli examples in $readme"; exit 1; }
failed=0
for example in "${examples[@]}"; do
    read -r -a words <<<"$example"
    status=0
    "$cli" "${words[@]:1}" >out.txt 2>err.txt </dev/null || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAILED (status $status): $example"
        cat err.txt
        failed=1
    elif [ "${words[1]}" = find ] && ! grep -Eq '^[0-9]+: ' out.txt; then
        echo "FAILED (no match listed): $example"
        cat out.txt
        failed=1
    fi
done
exit "$failed"
