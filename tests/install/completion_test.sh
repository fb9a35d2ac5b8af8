#!/usr/bin/env bash
# cvcom's bash completion, as written by the program: each case is a line
# typed up to the cursor and words that must (+) or must not (-) be offered.
#   completion_test.sh CVCOM
set -uo pipefail
cvcom=$1
script=$(mktemp "${TMPDIR:-/tmp}/cvcom-completion.XXXXXX")
work=$(mktemp -d "${TMPDIR:-/tmp}/cvcom-completion-files.XXXXXX")
trap 'rm -rf "$script" "$work"' EXIT
"$cvcom" --bash-completion >"$script" || { echo "FAIL: cvcom --bash-completion"; exit 1; }
bash -n "$script" || { echo "FAIL: the script does not parse"; exit 1; }
touch "$work/pass.txt"

# shellcheck disable=SC1090
source "$script"
complete -p cvcom >/dev/null || { echo "FAIL: no completion registered for cvcom"; exit 1; }

failures=0
check() {  # line, then +word / -word ...
  local line=$1 want
  shift
  COMP_LINE=$line COMP_POINT=${#line} COMPREPLY=()
  _cvcom
  local got=" ${COMPREPLY[*]} "
  for want in "$@"; do
    case $want in
    +*) [[ $got == *" ${want:1} "* ]] || { echo "FAIL: '$line' does not offer ${want:1}: [$got]"; failures=$((failures + 1)); } ;;
    -*) [[ $got != *" ${want:1} "* ]] || { echo "FAIL: '$line' offers ${want:1}: [$got]"; failures=$((failures + 1)); } ;;
    esac
  done
  [[ $# -gt 0 ]] || [[ $got == "  " ]] || { echo "FAIL: '$line' offers [$got], expected nothing"; failures=$((failures + 1)); }
}

check "cvcom " +discover +params +wan +dns +reboot +--mac +--json +--version -set-wan
check "cvcom wa" +wan -discover -WAN2APN
check "cvcom --json wa" +wan
check "cvcom --mac 02:43:56:00:00:01 d" +discover +dns
check "cvcom wan " +set +--mac -discover
check "cvcom wan set --g" +--gateway -set
check "cvcom dns set --" +--primary +--use-isp +--master-ip +--mac -discover
check "cvcom get WAN2A" +WAN2APN
check "cvcom set WAN2A" +WAN2APN
# A read-only parameter can be read, not written.
check "cvcom get WAN_M" +WAN_Mode
check "cvcom set WAN_M"
# Past the name, no more names.
check "cvcom get WAN2APN WAN2A"
check "cvcom --mac "
check "cvcom --password-file $work/pa" "+$work/pass.txt"
check "cvcom wan set --ppp-password-file $work/pa" "+$work/pass.txt"
check "cvcom --mac 02:43:56:00:00:01 reboot --" +--mac +--help -discover

[[ $failures -eq 0 ]] || { echo "$failures failed"; exit 1; }
echo "completion: all cases passed"
