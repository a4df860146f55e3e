#!/usr/bin/env bash
# kestal-cli's bash completion: what a Tab offers after each kind of word.
# Usage: completion_test.sh COMPLETION_SCRIPT KESTAL_CLI   (skipped, status 77, without bash-completion)
script=$1
cli=$2
[ -f /usr/share/bash-completion/bash_completion ] || { echo "SKIP: bash-completion is missing (Debian package bash-completion; scripts/setup installs it)"; exit 77; }
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$script"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && touch demo.CAL

failed=0
# check "LINE" "EXPECTED": the words offered for the last word of LINE, sorted, one blank apart.
check() {
    read -r -a COMP_WORDS <<<"$1"
    [[ "$1" == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$1
    COMP_POINT=${#1}
    COMPREPLY=()
    _kestal_cli kestal-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    [ "$got" = "$2" ] || { echo "FAIL: '$1' offers '$got', not '$2'"; failed=1; }
}
check "kestal-cli ag" "agenda"
check "kestal-cli --date-order " "dmy mdy ymd"
check "kestal-cli --date-order dmy ca" "calendar"
check "kestal-cli export " "csv duvo ics"
check "kestal-cli export ics de" "demo.CAL"
check "kestal-cli agenda --" "--date --help --today-only"
check "kestal-cli convert demo.CAL x --version " "10 8"
check "kestal-cli help st" "stats"
check "kestal-cli boot --" "--force --help --no --yes"
check "kestal-cli import " "ics"
check "kestal-cli import ics demo.CAL --" "--date --dry-run --first-occurrence --help"
check "kestal-cli autostart " "off on status"
check "kestal-cli autostart o" "off on"
check "kestal-cli autostart on --" "--database --help"
check "kestal-cli autostart on --database de" "demo.CAL"
check "kestal-cli autostart status --" ""
check "kestal-cli reminders " "off on status watch"
check "kestal-cli reminders watch --l" "--lead-seconds"
check "kestal-cli reminders on --d" "--database"
# Every command that kestal-cli lists, and no other, is offered.
listed=$("$cli" --help | sed -n 's/^  \([a-z]\+\) .*/\1/p; s/^  \([a-z]\+\)$/\1/p' | sort | xargs)
check "kestal-cli " "$(printf '%s\n' $listed --date-order --date-separator --help --version help | sort | xargs)"
[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
