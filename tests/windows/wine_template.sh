#!/bin/sh
# Makes the Wine prefix the Windows lab tests copy (once per build folder):
# initialised, with no server left running. Run inside a lab namespace, so
# that nothing Wine starts sees the machine's own network.
#
# Wine has none of Windows' dialog fonts (Segoe UI, Tahoma), and without
# them Qt's windows platform draws every text in a serif font. The prefix
# names the machine's DejaVu Sans for them, as a font substitute, the way a
# Windows installation maps one face to another.
#   wine_template.sh DIR
set -eu
dir=$1
[ -f "$dir/system.reg" ] && grep -q '"Segoe UI"="DejaVu Sans"' "$dir/system.reg" && exit 0
rm -rf "$dir.new"
export WINEPREFIX="$dir.new" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine wineboot -i </dev/null >/dev/null 2>&1
for face in "Segoe UI" "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2" "MS Sans Serif"; do
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v "$face" /d "DejaVu Sans" /f </dev/null >/dev/null 2>&1
done
wineserver -w
rm -rf "$dir"
mv "$dir.new" "$dir"
