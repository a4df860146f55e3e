#!/usr/bin/env bash
# The Debian package as a user and a distribution get it: its control data, an install into a
# throw-away root with dpkg, both programs run from there, the desktop files through their
# validators, lintian, and a removal that leaves nothing behind. Needs no network.
# Usage: package_test.sh PACKAGE.deb
set -euo pipefail
deb=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

echo "== control"
dpkg-deb --info "$deb" | sed -n '/^ Package:/,$p'
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libqt6widgets6 libical3 libinih; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'preinst|postinst|prerm|postrm' || true)
[ -z "$scripts" ] || fail "maintainer scripts: $scripts"

echo "== install into a throw-away root"
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The root holds no other package, so the dependencies are the host's.
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log"; fail "dpkg -i"; }
dpkg --root="$root" -L kestal | sort >"$work/files.txt"
# The desktop entry and the metadata are named after the application's identifier.
desktop=$(grep -m1 '^/usr/share/applications/.*\.desktop$' "$work/files.txt" || true)
metainfo=$(grep -m1 '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/files.txt" || true)
[ -n "$desktop" ] && [ -n "$metainfo" ] || fail "no desktop entry or no metadata"
[ "$(basename "$desktop" .desktop)" = "$(basename "$metainfo" .metainfo.xml)" ] || fail "$desktop and $metainfo differ"
for path in /usr/bin/kestal /usr/bin/kestal-cli /usr/libexec/kestal/kestal-icalendar /usr/share/kestal/Kestal.hlp \
    /usr/libexec/kestal/kestal-alert /usr/libexec/kestal/kestal-desktop /usr/share/kestal/kestal-alerts.service \
    /usr/share/kestal/kestal-autostart.desktop /usr/share/kestal/kestal-check.timer \
    /usr/share/kestal/kestal-check.service \
    /usr/share/mime/packages/kestal.xml \
    /usr/share/man/man1/kestal.1.gz /usr/share/man/man1/kestal-cli.1.gz \
    /usr/share/bash-completion/completions/kestal-cli /usr/share/icons/hicolor/48x48/apps/kestal.png \
    /usr/share/icons/hicolor/scalable/apps/kestal.svg /usr/share/doc/kestal/copyright; do
    grep -qx "$path" "$work/files.txt" || fail "the package lacks $path"
done
if grep -E '^/etc/xdg/autostart' "$work/files.txt"; then fail "the package starts itself for every user"; fi
module=$(grep -m1 -E '^/usr/lib/([^/]+/)?kestal/kestal-windows\.so$' "$work/files.txt" || true)
[ -n "$module" ] || fail "the package lacks the windows module under /usr/lib"
[ -e "$root$(dirname "$module")/kestal-notify.so" ] || fail "the package lacks the notification module beside $module"
if grep -E '^/(etc|usr/lib)/systemd/' "$work/files.txt"; then fail "the package installs systemd units for everyone"; fi

echo "== the programs from the root"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
cli="$root/usr/bin/kestal-cli"
version=$(dpkg-deb --field "$deb" Version)
[ "$("$cli" --version)" = "kestal-cli $version" ] || fail "kestal-cli --version: $("$cli" --version)"
[ "$(env -u DISPLAY "$root/usr/bin/kestal" --version)" = "kestal $version" ] || fail "kestal --version"
env -u DISPLAY "$root/usr/bin/kestal" --help | grep -q '^Usage: kestal' || fail "kestal --help"
"$cli" sample "$work/demo.CAL" >/dev/null || fail "kestal-cli sample"
"$cli" agenda "$work/demo.CAL" | grep -q . || fail "kestal-cli agenda printed nothing"
# The iCalendar helper is found in the installed layout, not beside kestal-cli.
"$cli" export ics "$work/demo.CAL" "$work/demo.ics" || fail "kestal-cli export ics"
grep -q '^BEGIN:VEVENT' "$work/demo.ics" || fail "the iCalendar export holds no events"
# The alert helper is found in the installed layout too: without a session bus it says so.
status=0
env -u DBUS_SESSION_BUS_ADDRESS "$root/usr/libexec/kestal/kestal-alert" S B 2>"$work/alert.txt" >/dev/null || status=$?
[ "$status" -eq 1 ] && grep -q 'kestal-alert: ' "$work/alert.txt" || fail "kestal-alert without a bus: $(cat "$work/alert.txt")"
"$cli" import ics "$work/demo.ics" "$work/back.CAL" --dry-run | grep -q ' events imported, ' || fail "kestal-cli import ics"
# The installed kestal finds its windows module: with a display to use, it gets as far as the
# windows' own check of its arguments (status 2); without the module it would end with 1.
status=0
QT_QPA_PLATFORM=offscreen "$root/usr/bin/kestal" --frob >/dev/null 2>"$work/module.txt" || status=$?
[ "$status" -eq 2 ] || fail "the installed kestal did not open its windows module: $(cat "$work/module.txt")"
# The boot start without a display shows the reminders on the terminal.
mkdir -p "$work/config/kestal"
printf '[Kestal]\nData Location=%s\n' "$work/demo.CAL" >"$work/config/kestal/kestal.ini"
"$cli" agenda "$work/demo.CAL" >"$work/agenda.txt"
[ -s "$work/agenda.txt" ] || fail "the demonstration database has no reminders today"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/kestal" /BF </dev/null >"$work/boot.txt" 2>&1 ||
    status=$?
[ "$status" -eq 0 ] || fail "kestal /BF without a display ended with $status: $(cat "$work/boot.txt")"
grep -qF "$(head -1 "$work/agenda.txt")" "$work/boot.txt" || fail "kestal /BF without a display showed no reminders"
grep -q '^LastBoot=' "$work/config/kestal/kestal.ini" || fail "kestal /BF did not write LastBoot"
# The login reminder names the installed kestal.
"$cli" autostart on >/dev/null || fail "kestal-cli autostart on"
grep -qx "Exec=$(readlink -f "$root/usr/bin/kestal") /B" "$work/config/autostart/kestal.desktop" ||
    fail "the autostart entry: $(grep Exec "$work/config/autostart/kestal.desktop")"
desktop-file-validate "$work/config/autostart/kestal.desktop" || fail "desktop-file-validate of the written entry"
"$cli" autostart off >/dev/null && [ ! -e "$work/config/autostart/kestal.desktop" ] || fail "kestal-cli autostart off"
# The daily timer's units name the installed kestal and pass systemd's own check (no user
# manager runs here, so on says how to enable them, with status 1).
status=0
"$cli" reminders on --database "$work/demo.CAL" >/dev/null 2>"$work/reminders.txt" || status=$?
[ "$status" -le 1 ] || fail "kestal-cli reminders on: status $status: $(cat "$work/reminders.txt")"
units="$work/config/systemd/user"
grep -qx "ExecStart=$(readlink -f "$root/usr/bin/kestal") /B" "$units/kestal-check.service" ||
    fail "the daily check's service: $(grep ExecStart "$units/kestal-check.service")"
if command -v systemd-analyze >/dev/null; then
    systemd-analyze --user verify --man=no "$units/kestal-check.timer" "$units/kestal-check.service" ||
        fail "systemd-analyze verify of the written units"
fi
"$cli" reminders off >/dev/null && [ ! -e "$units/kestal-check.timer" ] || fail "kestal-cli reminders off"
# The program takes no shared library (a login's check maps none); the desktop program that its
# windows are handed to takes only the C library (and its loader) at its start, its modules the
# rest.
needed=$(readelf -d "$root/usr/bin/kestal" | grep NEEDED || true)
[ -z "$needed" ] || fail "kestal needs shared libraries: $needed"
needed=$(readelf -d "$root/usr/libexec/kestal/kestal-desktop" | grep NEEDED | grep -v -e 'libc\.so\.6' -e 'ld-linux' || true)
[ -z "$needed" ] || fail "kestal-desktop needs shared libraries at its start: $needed"
# kestal-cli is small and quick to start: no shared library but (at most) the C library.
needed=$(readelf -d "$cli" | grep NEEDED | grep -v 'libc\.so\.6' || true)
[ -z "$needed" ] || fail "kestal-cli needs shared libraries: $needed"
file -L "$cli" | grep -q 'stripped' && ! file -L "$cli" | grep -q 'not stripped' || fail "kestal-cli is not stripped"
size=$(stat -c %s "$cli")
echo "kestal-cli: $size bytes"
[ "$size" -lt 5000000 ] || fail "kestal-cli is $size bytes, not under 5 MB"
MANWIDTH=80 man -l "$root/usr/share/man/man1/kestal-cli.1.gz" 2>&1 | grep -q 'EXIT STATUS' || fail "man kestal-cli"
MANWIDTH=80 man -l "$root/usr/share/man/man1/kestal.1.gz" 2>&1 | grep -q 'SYNOPSIS' || fail "man kestal"

echo "== validators"
desktop-file-validate "$root$desktop" || fail "desktop-file-validate $desktop"
desktop-file-validate "$root/usr/share/kestal/kestal-autostart.desktop" || fail "desktop-file-validate autostart"
appstreamcli validate --no-net --explain "$root$metainfo" || fail "appstreamcli validate"
mkdir -p "$work/mime/packages"
cp "$root/usr/share/mime/packages/kestal.xml" "$work/mime/packages/"
XDG_DATA_DIRS="$work" update-mime-database "$work/mime" >/dev/null || fail "update-mime-database"
grep -q 'application/x-kestal-database' "$work/mime/magic" || fail "the file type has no magic"
grep -q 'application/x-kestal-database' "$work/mime/globs2" || fail "the file type has no name pattern"
# What the desktop makes of files: a database by its first bytes whatever its name, and by name.
"$cli" convert "$work/demo.CAL" "$work/renamed.dat" --version 8 >/dev/null
cp "$work/demo.CAL" "$work/no-extension"
echo "U is not enough" >"$work/text.CAL.txt"
for file in demo.CAL renamed.dat no-extension text.CAL.txt; do
    type=$(XDG_DATA_DIRS="$work:/usr/share" gio info -a standard::content-type "$work/$file" |
        sed -n 's/.*content-type: //p')
    expected=application/x-kestal-database
    [ "$file" = text.CAL.txt ] && expected=text/plain
    [ "$type" = "$expected" ] || fail "$file is taken as $type, not $expected"
done
bash -n "$root/usr/share/bash-completion/completions/kestal-cli" || fail "the bash completion does not parse"

echo "== lintian"
status=0
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian found errors"

echo "== removal"
dpkg --root="$root" --force-script-chrootless -r kestal >/dev/null
left=$( (find "$root/usr" -mindepth 1 \( -type f -o -type l \) 2>/dev/null || true) | head)
[ -z "$left" ] || fail "left behind: $left"

[ "$failed" -eq 0 ] && echo "PASS: $deb"
exit "$failed"
