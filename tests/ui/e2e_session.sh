# Sourced by the end-to-end tests of the real program, whose arguments are KESTAL KESTAL_CLI
# OUTPUT_DIR: $kestal, $cli and $out (the folder for screenshots); a work folder removed at exit,
# together with the X server a test started into $xvfb; the demonstration database and a copy to
# compare it with; and in $session_start the lines a session script begins with (its own
# profile, the real display, the leak checker's suppressions).
kestal=$1
cli=$2
out=$3
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out"
"$cli" sample "$work/events.CAL" >/dev/null
cp "$work/events.CAL" "$work/before.CAL"
session_start="set -u
export XDG_CONFIG_HOME=\"$work/config\"
unset QT_QPA_PLATFORM
export LSAN_OPTIONS=\"suppressions=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/lsan.supp\""
