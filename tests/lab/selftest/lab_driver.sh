#!/usr/bin/env bash
# Drives scripts/lab from the machine's own namespace and checks what it
# leaves behind: exit status, teardown on failure, on signals, on SIGKILL, on
# --timeout, and parallel labs. The driver itself only runs `ip netns`
# commands and reads /proc; every command it hands to the lab runs inside.
#
#   lab_driver.sh LAB_SCRIPT CASE
#   CASE: exit-status | signal-TERM | signal-INT | signal-HUP | sigkill |
#         timeout | wait-udp | parallel | cleanup-stale | guard GUARD_PROBE
set -uo pipefail

lab=$1
case_name=$2
state=$(mktemp -d /tmp/labdriver.XXXXXX)
stale=cvlstale$$
orphan=cvlorphan$$
# A failing case must not leave its own labs or namespaces behind either.
cleanup() {
    local j
    for j in $(jobs -p); do kill -TERM "$j" 2>/dev/null; done
    wait
    ip netns del "$stale-pc" 2>/dev/null
    ip netns del "$orphan-pc" 2>/dev/null
    rm -f "/run/cvlab/$stale.json"
    rm -rf "$state"
}
trap cleanup EXIT

fail() { echo "lab_driver: $*" >&2; exit 1; }

alive() {   # a live, non-zombie process
    local s
    s=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    s=${s##*) }
    [ "${s%% *}" != Z ]
}

# The command run inside the lab (sh -c "$INSIDE" inside CMD...): records the
# lab's id and directory, starts helpers the way tests do (a simulator in
# LAN1, a detached process in the PC namespace), records every pid in the
# lab's namespaces, then runs CMD.
INSIDE='
        echo "$LAB_ID $LAB_DIR $LAB_PC_ADDR1 $LAB_PC_ADDR2" > "$STATE/info.tmp"
        if [ -n "$LAB_LAN1_NS" ]; then ip netns exec "$LAB_LAN1_NS" sleep 300 & fi
        setsid sleep 300 &
        sleep 0.3
        for ns in $LAB_PC_NS $LAB_LAN1_NS $LAB_LAN2_NS; do ip netns pids "$ns"; done > "$STATE/pids"
        mv "$STATE/info.tmp" "$STATE/info"
        "$@"'

wait_file() {
    local i
    for i in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
    fail "$1 never appeared"
}

# Nothing of the lab whose info is in $1 may remain: namespaces, processes,
# state entry, LAB_DIR.
check_gone() {
    local id dir p
    read -r id dir _ < "$1/info"
    [ -n "$id" ] || fail "no lab id recorded"
    ! ip netns list | grep -q "^$id-" || fail "namespaces of $id remain: $(ip netns list | grep "$id")"
    [ ! -e "/run/cvlab/$id.json" ] || fail "state entry of $id remains"
    [ ! -e "$dir" ] || fail "LAB_DIR $dir remains"
    [ -s "$1/pids" ] || fail "no pids recorded"
    for p in $(cat "$1/pids"); do
        ! alive "$p" || fail "process $p of $id still runs: $(tr '\0' ' ' < /proc/$p/cmdline)"
    done
}

run_lab() {   # run_lab STATE_DIR LAB_ARGS... -- COMMAND...: status in $rc
    local dir=$1; shift
    STATE=$dir "$lab" "$@"
    rc=$?
}

export STATE=$state
case $case_name in
exit-status)
    # A failing command's status comes back, and the lab is gone.
    run_lab "$state" --shape two-lans --lan1 'sleep 300' --lan2 'sleep 300' -- sh -c "$INSIDE" inside exit 7
    [ "$rc" -eq 7 ] || fail "status $rc, expected 7"
    check_gone "$state"
    # A command killed by a signal reports 128 + the signal number.
    mkdir "$state/b"
    run_lab "$state/b" --shape one-lan -- sh -c 'kill -9 $$'
    [ "$rc" -eq 137 ] || fail "status $rc, expected 137"
    ;;
signal-*)
    sig=${case_name#signal-}
    STATE=$state "$lab" --shape one-lan --lan1 'sleep 300' -- sh -c "$INSIDE" inside sleep 300 &
    pid=$!
    wait_file "$state/info"
    kill -"$sig" "$pid"
    wait "$pid"
    rc=$?
    expected=$((128 + $(kill -l "$sig")))
    [ "$rc" -eq "$expected" ] || fail "status $rc after SIG$sig, expected $expected"
    check_gone "$state"
    ;;
sigkill)
    # Killed outright (as ctest does on a time-out): the watchdog tears down.
    STATE=$state "$lab" --shape two-lans --lan1 'sleep 300' --lan2 'sleep 300' -- sh -c "$INSIDE" inside sleep 300 &
    pid=$!
    wait_file "$state/info"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    read -r id _ < "$state/info"
    for i in $(seq 100); do
        ip netns list | grep -q "^$id-" || [ -e "/run/cvlab/$id.json" ] || break
        sleep 0.1
    done
    check_gone "$state"
    ;;
timeout)
    start=$SECONDS
    run_lab "$state" --shape one-lan --timeout 1 -- sh -c "$INSIDE" inside sleep 300
    [ "$rc" -eq 124 ] || fail "status $rc after --timeout, expected 124"
    [ $((SECONDS - start)) -lt 10 ] || fail "--timeout 1 took $((SECONDS - start)) s"
    check_gone "$state"
    ;;
wait-udp)
    # A LAN command that never binds the port: the lab gives up, tears down
    # and the command never runs.
    run_lab "$state" --shape one-lan --lan1 'echo "$LAB_ID $LAB_DIR" > "$STATE/info"; ip netns pids $LAB_LAN1_NS > "$STATE/pids"; sleep 300' \
        --wait-udp 8888 -- sh -c 'touch "$STATE/ran"'
    [ "$rc" -eq 125 ] || fail "status $rc, expected 125"
    [ ! -e "$state/ran" ] || fail "COMMAND ran although the port never opened"
    check_gone "$state"
    # One that ends first is noticed at once.
    start=$SECONDS
    mkdir "$state/b"
    run_lab "$state/b" --shape one-lan --lan1 'exit 3' --wait-udp 8888 -- true
    [ "$rc" -eq 125 ] || fail "status $rc, expected 125"
    [ $((SECONDS - start)) -lt 5 ] || fail "an ended LAN command went unnoticed"
    ;;
parallel)
    # Four labs at once: each waits until all four exist, so they overlap.
    n=4
    pids=()
    for i in $(seq $n); do
        mkdir "$state/$i"
        STATE=$state/$i ALL=$state N=$n "$lab" --shape two-lans --lan1 'sleep 300' -- sh -c "$INSIDE" inside sh -c '
            for i in $(seq 200); do
                [ "$(ls "$ALL"/*/info 2>/dev/null | wc -l)" -ge "$N" ] && exit 0
                sleep 0.1
            done
            exit 9' &
        pids+=($!)
    done
    for i in $(seq $n); do
        wait "${pids[$((i - 1))]}" || fail "lab $i failed"
    done
    ids=$(cat "$state"/*/info | awk '{print $1}' | sort -u | wc -l)
    nets=$(cat "$state"/*/info | awk '{print $3; print $4}' | sed 's/\.[0-9]*$//' | sort -u | wc -l)
    [ "$ids" -eq $n ] || fail "lab ids not distinct: $(cat "$state"/*/info)"
    [ "$nets" -eq $((2 * n)) ] || fail "subnets not distinct: $(cat "$state"/*/info)"
    for i in $(seq $n); do check_gone "$state/$i"; done
    ;;
cleanup-stale)
    # Leftovers of a crashed lab (a recorded lab whose owner is gone, with a
    # process still inside, and a cvl* namespace nobody records) go; a live
    # lab running at the same time stays untouched.
    STATE=$state "$lab" --shape one-lan --lan1 'sleep 300' -- sh -c "$INSIDE" inside sleep 300 &
    live=$!
    wait_file "$state/info"
    read -r live_id _ < "$state/info"
    sh -c 'exit 0' & dead=$!; wait $dead
    ip netns add "$stale-pc" && ip netns add "$orphan-pc" || fail "cannot create namespaces"
    printf '{"id": "%s", "owner_pid": %d, "owner_start": "0", "namespaces": ["%s-pc"], "subnets": [], "lab_dir": null, "keep": false}' \
        "$stale" "$dead" "$stale" > "/run/cvlab/$stale.json"
    ip netns exec "$stale-pc" sleep 300 &
    inside_pid=$!
    sleep 0.3
    "$lab" --cleanup-stale || fail "--cleanup-stale failed"
    ip netns list | grep -q "^$stale-pc" && fail "stale lab's namespace remains"
    ip netns list | grep -q "^$orphan-pc" && fail "orphaned namespace remains"
    [ ! -e "/run/cvlab/$stale.json" ] || fail "stale entry remains"
    wait "$inside_pid" 2>/dev/null
    ! alive "$inside_pid" || fail "process in the stale lab still runs"
    ip netns list | grep -q "^$live_id-pc" || fail "--cleanup-stale removed a live lab"
    [ -e "/run/cvlab/$live_id.json" ] || fail "--cleanup-stale removed a live lab's entry"
    kill -TERM "$live"
    wait "$live"
    check_gone "$state"
    ;;
guard)
    # The guard of C++ lab tests: refuses the machine's own namespace and a
    # namespace without LAB_ID, passes inside a lab. The probe calls only the
    # guard, so outside it stops before any socket exists.
    probe=$3
    out=$("$probe" 2>&1) && fail "guard passed in the machine's own namespace: $out"
    grep -q "runs only inside a lab" <<<"$out" || fail "unclear guard message: $out"
    out=$("$lab" --shape no-interface -- env -u LAB_ID "$probe" 2>&1) && fail "guard passed without LAB_ID: $out"
    grep -q "LAB_ID is not set" <<<"$out" || fail "unclear guard message: $out"
    out=$("$lab" --shape no-interface -- "$probe" 2>&1) || fail "guard refused a lab: $out"
    grep -q "inside lab cvl" <<<"$out" || fail "probe output: $out"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "lab_driver: $case_name passed"
