#!/usr/bin/env bash
# The Debian packages on this machine: built by scripts/package (lintian
# without error or warning, appstreamcli clean), installed one by one with
# apt (which resolves their dependencies), each used from the installed
# paths, then removed and purged. The machine is left as the test found it:
# the packages and whatever apt installed for them go again.
#
#   package_test.sh                       # exit 77 (skipped) when not root or without apt
#   CV_PACKAGE_DIR=D package_test.sh      # test the packages in D instead of building them
#
# Everything that sends (cvcom, the Python example, setwright) runs inside
# the lab against the installed cvappliance.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "the package test installs with apt: it needs root"
for tool in dpkg dpkg-query dpkg-deb apt-get apt-cache; do
  command -v "$tool" >/dev/null || skip "no $tool here: not a Debian machine"
done

# One package test at a time on a machine.
exec 9>/tmp/cvcomif-package-test.lock
flock 9

# In the order they are installed: the runtime first, as apt would.
packages=(libcvcomif9 cvcom python3-cvcomif cvcom-wireshark setwright cvcom-ansible)
registry=/etc/cvcom/registry.json
# installed, config-files, half-installed ...; empty or not-installed: absent
state() { dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null; }
present() { local s; s=$(state "$1"); [ -n "$s" ] && [ "$s" != not-installed ]; }
for package in "${packages[@]}"; do
  if present "$package"; then
    skip "$package is already on this machine: it would not be restored as it was"
  fi
done
[ ! -e /etc/cvcom ] || skip "/etc/cvcom is already there: it would not be restored as it was"

work=$(mktemp -d "${TMPDIR:-/tmp}/cvcomif-package.XXXXXX")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
apt=(apt-get -y -q -o DPkg::Lock::Timeout=600)
export DEBIAN_FRONTEND=noninteractive

dpkg-query -W -f='${Package}:${Architecture}\n' | sort >"$work/before"
restore() {
  local ours=() package
  for package in "${packages[@]}"; do
    present "$package" && ours+=("$package")
  done
  if [ ${#ours[@]} -ne 0 ]; then
    "${apt[@]}" purge "${ours[@]}" >/dev/null 2>&1 || dpkg --purge "${ours[@]}" >/dev/null 2>&1
  fi
  dpkg-query -W -f='${Package}:${Architecture}\n' | sort >"$work/after"
  local added
  added=$(comm -13 "$work/before" "$work/after")
  if [ -n "$added" ]; then
    echo "restore: purging what apt installed for the packages: $added"
    # shellcheck disable=SC2086
    "${apt[@]}" purge $added >/dev/null 2>&1 || echo "restore: could not purge $added"
  fi
  rm -rf "$work"
}
trap restore EXIT

dir=${CV_PACKAGE_DIR:-}
if [ -z "$dir" ]; then
  echo "== building the packages"
  CV_SKIP_SETUP=1 CV_JOBS=${CV_JOBS:-2} "$root/scripts/package" >"$work/debs" 2>"$work/package.log"
  status=$?
  sed -n '/^== lintian$/,$p' "$work/package.log"
  if [ $status -ne 0 ]; then
    tail -n 60 "$work/package.log"
    echo "FAIL: scripts/package failed (a build error, or lintian or appstreamcli found a fault)"
    exit 1
  fi
  dir=$(dirname "$(head -n 1 "$work/debs")")
fi
declare -A deb
for package in "${packages[@]}"; do
  deb[$package]=$(ls "$dir/${package}_"*.deb 2>/dev/null | head -n 1)
  [ -f "${deb[$package]}" ] || { echo "FAIL: no package $package in $dir"; exit 1; }
  echo "== ${deb[$package]}: $(du -h "${deb[$package]}" | cut -f1)"
  dpkg-deb --field "${deb[$package]}" Depends
done

: >"$work/new-dirs"
# install_package PACKAGE: apt takes a local file by path and resolves its
# dependencies; the package's folders that are not here yet are noted, for
# removing must take them.
install_package() {
  local package=$1
  dpkg-deb --contents "${deb[$package]}" | awk '$1 ~ /^d/ {print substr($6, 2)}' | sed 's|/$||' |
    while read -r d; do [ -z "$d" ] || [ -e "$d" ] || echo "$d"; done >>"$work/new-dirs"
  echo "== install $package"
  "${apt[@]}" install --no-install-recommends "$(realpath "${deb[$package]}")" \
    >"$work/install-$package.log" 2>&1 ||
    { cat "$work/install-$package.log"; fail "apt-get install $package"; exit 1; }
  dpkg -L "$package" >>"$work/files"
}
version=$(dpkg-deb --field "${deb[cvcom]}" Version)

# lab ARGS...: the installed cvappliance in LAN1, the command in the PC's
# namespace, the class from the system-wide registry alone (an empty
# per-user registry).
lab() {
  env -u CVCOM_SYSTEM_REGISTRY -u CVCOMIF_COMRT -u PYTHONPATH \
    CVCOM_REGISTRY="$work/user-registry.json" \
    "$root/scripts/lab" --shape one-lan \
    --lan1 '/usr/bin/cvappliance --preset vel7k --preset harborline -q' \
    --wait-udp 8888 --timeout 120 -- "$@"
}

install_package libcvcomif9
echo "== system-wide registration"
[ -f "$registry" ] || fail "installing did not register the server in $registry"
[ "$(stat -c %a "$registry")" = 644 ] || fail "$registry is not readable by every user"
server=$(grep -o '/usr/lib/[^"]*/cvcomif/libCvComIf[^"]*' "$registry" | head -n 1)
[ -n "$server" ] && dpkg -L libcvcomif9 | grep -qx "$server" ||
  fail "the registered server '$server' is not the package's"

install_package cvcom
echo "== cvcom: programs, no Qt"
for program in cvcom cvregsvr cvappliance; do
  out=$("/usr/bin/$program" --version 2>&1) || fail "$program --version: exit status $?"
  [ "$out" = "$program $version" ] || fail "$program --version says '$out', the package is $version"
  [ -f "/usr/share/man/man1/$program.1.gz" ] || fail "no man page for $program"
done
/usr/bin/cvcom --help >/dev/null || fail "cvcom --help"
bash -c 'source /usr/share/bash-completion/completions/cvcom && complete -p cvcom' >/dev/null ||
  fail "bash completion"
# Everything cvcom's package needs, to the last dependency, and what its
# programs link: no Qt library among them.
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances cvcom 2>/dev/null | grep -v '^ ' | sort -u)
grep -q '^libc6$' <<<"$closure" || fail "the dependency closure of cvcom looks wrong: $closure"
qt=$(grep -i 'qt' <<<"$closure")
[ -z "$qt" ] || fail "cvcom pulls Qt: $qt"
for program in cvcom cvregsvr cvappliance; do
  ! ldd "/usr/bin/$program" | grep -qi 'libqt' || fail "$program links Qt"
done
discovered=$(lab /usr/bin/cvcom --json discover 2>"$work/discover.err") ||
  fail "installed cvcom discover in the lab: $discovered $(cat "$work/discover.err")"
found=$(python3 -c 'import json, sys; print(len(json.loads(sys.stdin.read())["appliances"]))' \
  <<<"$discovered" 2>/dev/null)
[ "$found" = 2 ] || fail "installed cvcom did not find the two appliances: $discovered"
[ ! -e "$work/user-registry.json" ] || fail "discovery wrote a user registry"

install_package python3-cvcomif
echo "== python3-cvcomif: the example of docs/python.md"
example=/usr/share/doc/python3-cvcomif/examples/lan_address.py
out=$(lab env CVCOM_PASSWORD=tulip /usr/bin/python3 "$example" 02:43:56:00:00:01 10.0.0.7 2>&1) ||
  fail "the installed example in the lab: $out"
# The page shows the lines without the blanks of the empty device names.
out=$(sed 's/[[:space:]]*$//' <<<"$out")
expected='02:43:56:00:00:01  VEL7K-4G Router          4.4.4150
02:43:56:00:00:02  Harborline Edge 300      5.0.5012
LAN address 10.0.0.1, mask 255.255.255.0
now 10.0.0.7, mask 255.255.255.0'
[ "$out" = "$expected" ] || fail "the installed example printed: $out"
# The setting still overrides the installed runtime.
out=$(env CVCOMIF_COMRT=/nonexistent/libcomrt.so /usr/bin/python3 -c \
  'import cvcomif; cvcomif.live_objects()' 2>&1) && fail "CVCOMIF_COMRT was not used: $out"
grep -q '/nonexistent/libcomrt.so' <<<"$out" || fail "CVCOMIF_COMRT was not used: $out"

install_package cvcom-wireshark
echo "== cvcom-wireshark: tshark decodes a capture with no option"
plugins=$(tshark -G folders 2>/dev/null | sed -n 's/^Global Lua Plugins:[[:space:]]*//p')
[ -f "$plugins/cvcom.lua" ] || fail "the dissector is not in $plugins"
# tcpdump in LAN1 while cvcom discovers: the commands and the answers.
cat >"$work/capture.sh" <<'EOF'
ip netns exec "$LAB_LAN1_NS" tcpdump -i "$LAB_LAN1_IF" -n -U --immediate-mode -w "$1" udp port 8888 \
  2>/dev/null &
sleep 1
/usr/bin/cvcom discover >/dev/null
sleep 0.5
kill %1
wait
EOF
lab bash "$work/capture.sh" "$work/capture.pcap" >"$work/capture.log" 2>&1 ||
  fail "capturing in the lab: $(cat "$work/capture.log")"
tshark -n -r "$work/capture.pcap" -T fields -E separator=' ' -e cvcom.magic -e cvcom.mac \
  -e cvcom.product_name -Y cvcom 2>&1 | sort -u >"$work/decoded"
grep -qx 'OBCC ff:ff:ff:ff:ff:ff ' "$work/decoded" &&
  grep -qx 'OBCR 02:43:56:00:00:01 VEL7K-4G Router' "$work/decoded" &&
  grep -qx 'OBCR 02:43:56:00:00:02 Harborline Edge 300' "$work/decoded" ||
  fail "tshark did not decode the capture: $(cat "$work/decoded")"

install_package cvcom-ansible
echo "== cvcom-ansible: Ansible finds the collection with no configuration"
# A fresh home and no ANSIBLE_* setting: only the system-wide folders count.
mkdir -p "$work/ansible-home"
ansible_clean() {
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$work/ansible-home" LANG=C.UTF-8 "$@"
}
listed=$(ansible_clean ansible-galaxy collection list cvcom.fleet 2>&1)
grep -q '^# /usr/share/ansible/collections/ansible_collections$' <<<"$listed" &&
  grep -Eq '^cvcom\.fleet +[0-9]' <<<"$listed" ||
  fail "ansible-galaxy does not list the installed collection: $listed"
for module in appliance_info appliance_settings appliance_reboot appliance_password; do
  ansible_clean ansible-doc "cvcom.fleet.$module" >/dev/null 2>"$work/ansible-doc.err" ||
    fail "ansible-doc cvcom.fleet.$module: $(cat "$work/ansible-doc.err")"
done
# The module on this machine as its own site host, with the installed cvcom.
out=$(lab env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$work/ansible-home" LANG=C.UTF-8 \
  ansible localhost -c local -o -m cvcom.fleet.appliance_info 2>&1) ||
  fail "cvcom.fleet.appliance_info in the lab: $out"
grep -q 'SUCCESS' <<<"$out" && grep -q '02:43:56:00:00:02' <<<"$out" ||
  fail "cvcom.fleet.appliance_info did not list the appliances: $out"

install_package setwright
echo "== setwright"
out=$(/usr/bin/setwright --version 2>&1) || fail "setwright --version: exit status $?"
[ "$out" = "setwright $version" ] || fail "setwright --version says '$out', the package is $version"
help=$(/usr/bin/setwright --help 2>&1) || fail "setwright --help: exit status $?"
grep -q '/FLServer=XXX' <<<"$help" || fail "setwright --help lacks the start options: $help"
[ -f /usr/share/man/man1/setwright.1.gz ] || fail "no man page for setwright"
desktop-file-validate /usr/share/applications/setwright.desktop || fail "desktop entry"
for size in 16 22 24 32 48 64 128 256; do
  file "/usr/share/icons/hicolor/${size}x$size/apps/setwright.png" | grep -q "$size x $size" ||
    fail "no $size x $size icon"
done
[ -f /usr/share/icons/hicolor/scalable/apps/setwright.svg ] || fail "no scalable icon"
metainfo=$(ls /usr/share/metainfo/*.metainfo.xml 2>/dev/null | xargs -r grep -l setwright.desktop)
[ -n "$metainfo" ] && appstreamcli validate --no-net "$metainfo" >/dev/null ||
  fail "metainfo '$metainfo' missing or not valid"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo lacks the release $version"
# It starts and runs until stopped (exit 124 from the lab's time-out).
env -u CVCOM_SYSTEM_REGISTRY CVCOM_REGISTRY="$work/user-registry.json" \
  "$root/scripts/lab" --shape one-lan --timeout 5 -- \
  env QT_QPA_PLATFORM=offscreen /usr/bin/setwright >"$work/setwright.log" 2>&1
status=$?
[ $status -eq 124 ] || fail "setwright on the offscreen platform ended by itself ($status): $(cat "$work/setwright.log")"

echo "== remove"
"${apt[@]}" remove "${packages[@]}" >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "apt-get remove"; }
[ ! -e /etc/cvcom ] || fail "removing left /etc/cvcom: $(ls -la /etc/cvcom)"
left=()
while read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then
    left+=("$path")
  fi
done < <(sort -u "$work/files")
while read -r d; do
  [ ! -e "$d" ] || left+=("$d/")
done < <(sort -u "$work/new-dirs")
[ ${#left[@]} -eq 0 ] || fail "removing left files behind: ${left[*]}"

echo "== purge"
# Only a package with maintainer scripts is still known after removing.
known=()
for package in "${packages[@]}"; do
  present "$package" && known+=("$package")
done
[ ${#known[@]} -eq 0 ] || dpkg --purge "${known[@]}" >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log"; fail "dpkg --purge ${known[*]}"; }
for package in "${packages[@]}"; do
  ! present "$package" || fail "dpkg still knows $package: $(state "$package")"
done
[ ! -e /etc/cvcom ] || fail "purging left /etc/cvcom"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "packages: installed one by one, used, removed and purged"
