#!/usr/bin/env bash
# The Debian package on this machine: built by scripts/package (lintian
# without error), installed with apt (which resolves its dependencies), used
# from the installed paths, then removed and purged. The machine is left as
# the test found it: the package and whatever apt installed for it go again.
#
#   package_test.sh            # exit 77 (skipped) when not root or without apt
#   CV_PACKAGE_DEB=F package_test.sh   # test that package instead of building one
#
# The only program that sends anything, cvcom discover, runs inside the lab
# against the installed cvappliance.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "the package test installs with apt: it needs root"
for tool in dpkg dpkg-query dpkg-deb apt-get; do
  command -v "$tool" >/dev/null || skip "no $tool here: not a Debian machine"
done

# One package test at a time on a machine.
exec 9>/tmp/cvcomif-package-test.lock
flock 9

package=cvcomif
registry=/etc/cvcom/registry.json
# installed, config-files, half-installed ...; empty or not-installed: absent
state() { dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null; }
present() { local s; s=$(state); [ -n "$s" ] && [ "$s" != not-installed ]; }
if present; then
  skip "$package is already on this machine: it would not be restored as it was"
fi
[ ! -e /etc/cvcom ] || skip "/etc/cvcom is already there: it would not be restored as it was"

work=$(mktemp -d "${TMPDIR:-/tmp}/cvcomif-package.XXXXXX")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
apt=(apt-get -y -q -o DPkg::Lock::Timeout=600)
export DEBIAN_FRONTEND=noninteractive

dpkg-query -W -f='${Package}:${Architecture}\n' | sort >"$work/before"
restore() {
  if present; then
    "${apt[@]}" purge "$package" >/dev/null 2>&1 || dpkg --purge "$package" >/dev/null 2>&1
  fi
  dpkg-query -W -f='${Package}:${Architecture}\n' | sort >"$work/after"
  local added
  added=$(comm -13 "$work/before" "$work/after")
  if [ -n "$added" ]; then
    echo "restore: purging what apt installed for the package: $added"
    # shellcheck disable=SC2086
    "${apt[@]}" purge $added >/dev/null 2>&1 || echo "restore: could not purge $added"
  fi
  rm -rf "$work"
}
trap restore EXIT

deb=${CV_PACKAGE_DEB:-}
if [ -z "$deb" ]; then
  echo "== building the package"
  deb=$(CV_SKIP_SETUP=1 CV_JOBS=${CV_JOBS:-2} "$root/scripts/package" 2>"$work/package.log" | tail -n 1)
  if [ ! -f "$deb" ]; then
    tail -n 60 "$work/package.log"
    echo "FAIL: scripts/package built no package (or lintian found an error)"
    exit 1
  fi
  sed -n '/^== lintian$/,$p' "$work/package.log"
fi
echo "== $deb"

dpkg-deb --contents "$deb" >"$work/contents"
# Folders the package brings that are not here yet: removing must take them.
awk '$1 ~ /^d/ {print substr($6, 2)}' "$work/contents" | sed 's|/$||' |
  while read -r dir; do [ -z "$dir" ] || [ -e "$dir" ] || echo "$dir"; done >"$work/new-dirs"

echo "== install"
# apt takes a local file by path (./ or /) and resolves its dependencies.
"${apt[@]}" install --no-install-recommends "$(realpath "$deb")" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "apt-get install"; exit 1; }
dpkg -L "$package" | sort >"$work/files"
version=$(dpkg-query -W -f='${Version}' "$package")

echo "== installed programs"
for program in cvcom cvregsvr cvappliance setwright; do
  out=$("/usr/bin/$program" --version 2>&1) || fail "$program --version: exit status $?"
  [ "$out" = "$program $version" ] || fail "$program --version says '$out', the package is $version"
  grep -q "/usr/share/man/man1/$program.1.gz\$" "$work/contents" || fail "no man page for $program"
done
help=$(/usr/bin/setwright --help 2>&1) || fail "setwright --help: exit status $?"
grep -q '/FLServer=XXX' <<<"$help" || fail "setwright --help lacks the start options: $help"
/usr/bin/cvcom --help >/dev/null || fail "cvcom --help"
desktop-file-validate /usr/share/applications/setwright.desktop || fail "desktop entry"
[ -f /usr/share/icons/hicolor/64x64/apps/setwright.png ] || fail "no icon"
bash -c 'source /usr/share/bash-completion/completions/cvcom && complete -p cvcom' >/dev/null ||
  fail "bash completion"
[ -f "/usr/share/doc/$package/copyright" ] || fail "no copyright file"

echo "== system-wide registration"
[ -f "$registry" ] || fail "installing did not register the server in $registry"
[ "$(stat -c %a "$registry")" = 644 ] || fail "$registry is not readable by every user"
server=$(grep -o '/usr/lib/[^"]*/cvcomif/libCvComIf[^"]*' "$registry" | head -n 1)
[ -n "$server" ] && grep -qx "$server" "$work/files" ||
  fail "the registered server '$server' is not the package's"
# The installed client, a user without a registry of their own, the
# installed simulator in the lab: the runtime must find the class in the
# system-wide registry alone.
discovered=$(env -u CVCOM_SYSTEM_REGISTRY CVCOM_REGISTRY="$work/user-registry.json" \
  "$root/scripts/lab" --shape one-lan --lan1 '/usr/bin/cvappliance --preset vel7k --count 1 -q' \
  --wait-udp 8888 --timeout 120 -- /usr/bin/cvcom --json discover 2>"$work/discover.err") ||
  fail "installed cvcom discover in the lab: $discovered $(cat "$work/discover.err")"
found=$(python3 -c 'import json, sys; print(len(json.loads(sys.stdin.read())["appliances"]))' \
  <<<"$discovered" 2>/dev/null)
[ "$found" = 1 ] || fail "installed cvcom did not find the one appliance: $discovered"
[ ! -e "$work/user-registry.json" ] || fail "discovery wrote a user registry"

echo "== remove"
"${apt[@]}" remove "$package" >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get remove"; }
[ ! -e /etc/cvcom ] || fail "removing left /etc/cvcom: $(ls -la /etc/cvcom)"
left=()
while read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then
    left+=("$path")
  fi
done <"$work/files"
while read -r dir; do
  [ ! -e "$dir" ] || left+=("$dir/")
done <"$work/new-dirs"
[ ${#left[@]} -eq 0 ] || fail "removing left files behind: ${left[*]}"

echo "== purge"
"${apt[@]}" purge "$package" >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "apt-get purge"; }
! present || fail "dpkg still knows $package: $(state)"
[ ! -e /etc/cvcom ] || fail "purging left /etc/cvcom"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "package: installed, used, removed and purged; $(du -h "$deb" | cut -f1)"
