#!/bin/bash
# Every program answers a usage error with exit status 64 (EX_USAGE) and
# nothing else, and --help/--version with 0 wherever they stand. Run in the
# lab: cvcom and cvappliance broadcast once they get past their arguments.
#   usage_status_lab.sh CVCOM CVREGSVR CVAPPLIANCE SETWRIGHT
set -u
cvcom=$1 cvregsvr=$2 cvappliance=$3 setwright=$4
failed=0

# expected status, then the command line; one row per case.
while IFS='|' read -r expected line; do
  [ -z "$expected" ] && continue
  eval "set -- $line"
  "$@" >/dev/null 2>&1 </dev/null
  status=$?
  if [ "$status" != "$expected" ]; then
    echo "FAIL: $line: exit $status, expected $expected"
    failed=1
  else
    echo "ok: $line: exit $status"
  fi
done <<ROWS
64|"$cvcom" --no-such-option
64|"$cvcom" discover --no-such-option
64|"$cvcom" lan set --ip
64|"$cvcom"
64|"$cvregsvr"
64|"$cvregsvr" --no-such-option /nonexistent.so
64|"$cvregsvr" /nonexistent-a.so /nonexistent-b.so
64|"$cvappliance" --no-such-option
64|"$cvappliance" --preset no-such-preset
64|"$cvappliance" --preset corvane --count 0
64|"$cvappliance" ctl
64|"$cvappliance" ctl --control /nonexistent.sock
64|"$cvappliance" ctl --control /nonexistent.sock status notakeyvalue
64|"$cvappliance" ctl --control /nonexistent.sock '{not json'
0|"$cvcom" --help
0|"$cvregsvr" --version
0|"$cvappliance" --help
0|"$setwright" --version
0|"$setwright" /DONTREBOOT --help
0|"$setwright" /NOSUCHOPTION --version
ROWS
# Each command's help names the global options it uses: the help text,
# a word it must hold (+) or must not (!), then the command line.
while IFS='|' read -r want command; do
  [ -z "$want" ] && continue
  eval "set -- $command"
  help=$("$@" 2>&1 </dev/null)
  word=${want:1}
  case "$want" in
    +*) grep -q -e "$word" <<<"$help" && ok=1 || ok=0 ;;
    !*) grep -q -e "$word" <<<"$help" && ok=0 || ok=1 ;;
  esac
  if [ $ok = 1 ]; then
    echo "ok: $command: $want"
  else
    echo "FAIL: $command: $want"
    failed=1
  fi
done <<ROWS
+--jobs|"$cvcom" apply --help
+--mac|"$cvcom" apply --help
+--json|"$cvcom" apply --help
+--password-file|"$cvcom" apply --help
+--show-secrets|"$cvcom" harborline --help
+--show-secrets|"$cvcom" wan set --help
+--yes|"$cvcom" reset --help
!--jobs|"$cvcom" discover --help
!--password-file|"$cvcom" params --help
ROWS
exit $failed
