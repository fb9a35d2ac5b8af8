#!/bin/sh
# Makes the Wine prefix the Windows lab tests copy (once per build folder):
# initialised, with no server left running. Run inside a lab namespace, so
# that nothing Wine starts sees the machine's own network.
#   wine_template.sh DIR
set -eu
dir=$1
[ -f "$dir/system.reg" ] && exit 0
rm -rf "$dir.new"
export WINEPREFIX="$dir.new" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
rm -rf "$dir"
mv "$dir.new" "$dir"
