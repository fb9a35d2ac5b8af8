#!/usr/bin/python3
"""Checks a lab from the inside (run by scripts/lab, in the PC namespace).

    lab_probe.py listen PORT NS       LAN side, in namespace NS: records every
                                      datagram it gets in $LAB_DIR/rx-NS, answers
                                      each with a broadcast "echo:<data>"
    lab_probe.py check SHAPE [--pc2-no-address]
                                      PC side: env, addresses, routes, and which
                                      LAN a broadcast reaches
    lab_probe.py send TAG ADDR        broadcasts TAG from a socket bound to ADDR
                                      (two-sites: in a site host's namespace)

Exit 0 when everything holds; otherwise each fault on stderr and exit 1.
"""

import json
import os
import socket
import subprocess
import sys
import time

PORT = 8888
faults = []


def expect(cond, what):
    if not cond:
        faults.append(what)
    return cond


def ip(*args, ns=None):
    argv = ["ip"] + (["-n", ns] if ns else []) + list(args)
    return subprocess.run(argv, check=True, capture_output=True, text=True).stdout


def ip_json(*args, ns=None):
    return json.loads(ip("-j", *args, ns=ns) or "[]")


def listen(port, ns):
    rx = os.path.join(os.environ["LAB_DIR"], "rx-" + ns)
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    s.bind(("0.0.0.0", port))
    while True:
        data, (addr, sport) = s.recvfrom(2048)
        if data.startswith(b"echo:"):
            continue   # our own answer, looped back by the broadcast
        with open(rx, "a") as f:
            f.write("%s %s\n" % (addr, data.decode(errors="replace")))
        s.sendto(b"echo:" + data, ("255.255.255.255", sport))


def received(ns):
    try:
        with open(os.path.join(os.environ["LAB_DIR"], "rx-" + ns)) as f:
            return [line.split(" ", 1) for line in f.read().splitlines()]
    except FileNotFoundError:
        return []


def broadcast(tag, bind_addr):
    """Broadcasts tag from a socket bound to bind_addr; returns the echoes."""
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    s.bind((bind_addr, 0))
    s.sendto(tag.encode(), ("255.255.255.255", PORT))
    s.settimeout(0.3)
    echoes = []
    end = time.monotonic() + 1.0
    while time.monotonic() < end:
        try:
            data, (addr, _) = s.recvfrom(2048)
        except socket.timeout:
            continue
        echoes.append((addr, data.decode()))
    return echoes


def addresses(ns=None):
    """{ifname: [(addr, prefixlen), ...]} of IPv4 addresses, and flags by ifname."""
    addrs, flags = {}, {}
    for link in ip_json("addr", "show", ns=ns):
        flags[link["ifname"]] = link.get("flags", [])
        addrs[link["ifname"]] = [(a["local"], a["prefixlen"])
                                 for a in link.get("addr_info", []) if a["family"] == "inet"]
    return addrs, flags


def machine_netns():
    # PID 1's namespace; kthreadd's (always the machine's) if init hides its /proc.
    try:
        return os.stat("/proc/1/ns/net").st_ino
    except PermissionError:
        return os.stat("/proc/2/ns/net").st_ino


def check_common(env, lans, sites=0):
    expect(env.get("LAB_ID", "").startswith("cvl"), "LAB_ID %r" % env.get("LAB_ID"))
    expect(env.get("LAB_PREFIX") == "24", "LAB_PREFIX %r" % env.get("LAB_PREFIX"))
    expect(os.path.isdir(env.get("LAB_DIR", "")) and os.access(env["LAB_DIR"], os.W_OK),
           "LAB_DIR is no writable directory")
    for n in (1, 2):
        used = n <= lans
        for name in ("LAB_LAN%d_NS" % n, "LAB_PC_IF%d" % n, "LAB_PC_ADDR%d" % n,
                     "LAB_LAN%d_IF" % n, "LAB_LAN%d_ADDR" % n):
            expect(bool(env.get(name)) == used, "%s=%r for %d LAN(s)" % (name, env.get(name), lans))
        for name in ("LAB_SITE%d_NS" % n, "LAB_LAN%d_SITE_IF" % n, "LAB_LAN%d_SITE_ADDR" % n,
                     "LAB_SITE%d_IF" % n, "LAB_SITE%d_ADDR" % n):
            expect(bool(env.get(name)) == (n <= sites),
                   "%s=%r for %d site(s)" % (name, env.get(name), sites))
    # This process must be in the PC namespace: compare with the named one.
    pc_ns_path = "/run/netns/" + env["LAB_PC_NS"]
    expect(os.stat("/proc/self/ns/net").st_ino == os.stat(pc_ns_path).st_ino,
           "not running in %s" % env["LAB_PC_NS"])
    expect(os.stat("/proc/self/ns/net").st_ino != machine_netns(),
           "running in the machine's own namespace")


def check_no_interface(env):
    addrs, flags = addresses()
    expect(list(addrs) == ["lo"], "PC interfaces %s, expected lo only" % list(addrs))
    expect("UP" in flags.get("lo", []), "lo is not up")
    expect(ip_json("route", "show") == [], "PC has routes: %s" % ip("route", "show"))
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    s.bind(("0.0.0.0", 0))
    try:
        s.sendto(b"x", ("255.255.255.255", PORT))
        faults.append("a broadcast without any route was sent")
    except OSError as e:
        import errno
        expect(e.errno == errno.ENETUNREACH, "broadcast without route: %s" % e)


def check_link(env, n, pc_has_address=True, site=False):
    pc_if, lan_if = env["LAB_PC_IF%d" % n], env["LAB_LAN%d_IF" % n]
    pc_addr, lan_addr = env["LAB_PC_ADDR%d" % n], env["LAB_LAN%d_ADDR" % n]
    lan_ns = env["LAB_LAN%d_NS" % n]
    addrs, flags = addresses()
    expect("UP" in flags.get(pc_if, []), "%s is not up" % pc_if)
    expect(addrs.get(pc_if) == ([(pc_addr, 24)] if pc_has_address else []),
           "%s addresses %s" % (pc_if, addrs.get(pc_if)))
    lan_addrs, lan_flags = addresses(lan_ns)
    lan_ifs = ["lo", lan_if] + ([env["LAB_LAN%d_SITE_IF" % n]] if site else [])
    expect(sorted(lan_addrs) == sorted(lan_ifs), "%s interfaces %s" % (lan_ns, list(lan_addrs)))
    expect("UP" in lan_flags.get(lan_if, []) and "UP" in lan_flags.get("lo", []),
           "%s: links not up" % lan_ns)
    expect(lan_addrs.get(lan_if) == [(lan_addr, 24)], "%s addresses %s" % (lan_if, lan_addrs.get(lan_if)))
    expect(pc_addr.rsplit(".", 1)[0] == lan_addr.rsplit(".", 1)[0], "link %d spans two subnets" % n)
    defaults = [r for r in ip_json("route", "show", "default", ns=lan_ns)]
    expect(len(defaults) == 1 and defaults[0].get("dev") == lan_if,
           "%s default route %s" % (lan_ns, defaults))


def check_site(env, n):
    """Site n: its own LAN behind LAN n, a subnet of its own."""
    lan_ns, site_ns = env["LAB_LAN%d_NS" % n], env["LAB_SITE%d_NS" % n]
    lan_if, site_if = env["LAB_LAN%d_SITE_IF" % n], env["LAB_SITE%d_IF" % n]
    lan_addr, site_addr = env["LAB_LAN%d_SITE_ADDR" % n], env["LAB_SITE%d_ADDR" % n]
    lan_addrs, lan_flags = addresses(lan_ns)
    expect("UP" in lan_flags.get(lan_if, []), "%s is not up" % lan_if)
    expect(lan_addrs.get(lan_if) == [(lan_addr, 24)], "%s addresses %s" % (lan_if, lan_addrs.get(lan_if)))
    site_addrs, site_flags = addresses(site_ns)
    expect(sorted(site_addrs) == sorted(["lo", site_if]), "%s interfaces %s" % (site_ns, list(site_addrs)))
    expect("UP" in site_flags.get(site_if, []) and "UP" in site_flags.get("lo", []),
           "%s: links not up" % site_ns)
    expect(site_addrs.get(site_if) == [(site_addr, 24)],
           "%s addresses %s" % (site_if, site_addrs.get(site_if)))
    expect(lan_addr.rsplit(".", 1)[0] == site_addr.rsplit(".", 1)[0], "site %d spans two subnets" % n)
    defaults = ip_json("route", "show", "default", ns=site_ns)
    expect(len(defaults) == 1 and defaults[0].get("dev") == site_if and
           defaults[0].get("gateway") == lan_addr, "%s default route %s" % (site_ns, defaults))


def start_site_listeners(env, sites):
    procs = []
    for n in range(1, sites + 1):
        ns = env["LAB_SITE%d_NS" % n]
        procs.append(subprocess.Popen(["ip", "netns", "exec", ns, sys.executable,
                                       os.path.abspath(__file__), "listen", str(PORT), ns],
                                      stdin=subprocess.DEVNULL))
        for _ in range(100):
            if ":%d " % PORT in subprocess.run(["ip", "netns", "exec", ns, "ss", "-Hulpn"],
                                               capture_output=True, text=True).stdout:
                break
            time.sleep(0.05)
    return procs


def check_site_reach(env, n, sites):
    """A broadcast from site host n towards its site reaches that site only."""
    tag = "site%d" % n
    subprocess.run(["ip", "netns", "exec", env["LAB_LAN%d_NS" % n], sys.executable,
                    os.path.abspath(__file__), "send", tag, env["LAB_LAN%d_SITE_ADDR" % n]],
                   capture_output=True, text=True, check=True)
    for m in range(1, sites + 1):
        got = [src for src, data in received(env["LAB_SITE%d_NS" % m]) if data == tag]
        if m == n:
            # The echo goes back by broadcast, which a socket bound to an
            # address does not hear: only the way there is checked.
            expect(got == [env["LAB_LAN%d_SITE_ADDR" % n]], "site %d got %r from %s" % (m, tag, got))
        else:
            expect(got == [], "site %d got %r meant for site %d" % (m, tag, n))


def check_reach(env, tag, bind_addr, reaches, misses):
    """A broadcast from bind_addr arrives in the LANs `reaches`, not in `misses`."""
    echoes = broadcast(tag, bind_addr)
    for n in reaches:
        ns = env["LAB_LAN%d_NS" % n]
        got = [src for src, data in received(ns) if data == tag]
        expect(len(got) == 1, "%s got %r %d times, expected once" % (ns, tag, len(got)))
        expect(all(src == env["LAB_PC_ADDR%d" % n] for src in got),
               "%s got %r from %s, expected from %s" % (ns, tag, got, env["LAB_PC_ADDR%d" % n]))
        # Broadcasts only reach sockets bound to 0.0.0.0: the way back is
        # checked from such a socket.
        if bind_addr == "0.0.0.0":
            expect((env["LAB_LAN%d_ADDR" % n], "echo:" + tag) in echoes,
                   "no broadcast echo of %r from %s (got %s)" % (tag, ns, echoes))
    for n in misses:
        ns = env["LAB_LAN%d_NS" % n]
        expect(not any(data == tag for _, data in received(ns)),
               "%s got %r though it went out of another interface" % (ns, tag))


def check(shape, pc2_no_address):
    env = os.environ
    lans = {"no-interface": 0, "one-lan": 1, "two-lans": 2, "two-sites": 2}[shape]
    sites = 2 if shape == "two-sites" else 0
    check_common(env, lans, sites)
    if lans == 0:
        check_no_interface(env)
        return
    addrs, _ = addresses()
    expect(sorted(addrs) == sorted(["lo"] + [env["LAB_PC_IF%d" % n] for n in range(1, lans + 1)]),
           "PC interfaces %s" % list(addrs))
    defaults = ip_json("route", "show", "default")
    expect(len(defaults) == 1 and defaults[0].get("dev") == env["LAB_PC_IF1"],
           "PC default route %s" % defaults)
    check_link(env, 1, site=sites >= 1)
    if lans == 2:
        check_link(env, 2, pc_has_address=not pc2_no_address, site=sites >= 2)
        links = ["LAB_PC_ADDR1", "LAB_PC_ADDR2"] + ["LAB_SITE%d_ADDR" % n for n in range(1, sites + 1)]
        nets = {env[k].rsplit(".", 1)[0] for k in links}
        expect(len(nets) == len(links), "two links share a subnet")
    for n in range(1, sites + 1):
        check_site(env, n)
    listeners = start_site_listeners(env, sites)
    # A socket on 0.0.0.0 broadcasts along the default route: LAN1 only.
    check_reach(env, "any", "0.0.0.0", [1], [2] if lans == 2 else [])
    check_reach(env, "if1", env["LAB_PC_ADDR1"], [1], [2] if lans == 2 else [])
    if lans == 2:
        if pc2_no_address:
            # The address arrives while the lab runs, as a test of address changes would do it.
            ip("addr", "add", "%s/24" % env["LAB_PC_ADDR2"], "dev", env["LAB_PC_IF2"])
        check_reach(env, "if2", env["LAB_PC_ADDR2"], [2], [1])
    # The PC reaches no site; each site host reaches its own.
    for n in range(1, sites + 1):
        got = [data for _, data in received(env["LAB_SITE%d_NS" % n])]
        expect(got == [], "site %d heard the PC: %s" % (n, got))
        check_site_reach(env, n, sites)
    for p in listeners:
        p.terminate()
        p.wait()


def main(argv):
    if len(argv) >= 3 and argv[0] == "listen":
        listen(int(argv[1]), argv[2])
        return 0
    if len(argv) >= 3 and argv[0] == "send":
        print(json.dumps(broadcast(argv[1], argv[2])))
        return 0
    if len(argv) >= 2 and argv[0] == "check":
        try:
            check(argv[1], "--pc2-no-address" in argv[2:])
        except (OSError, subprocess.CalledProcessError, KeyError, ValueError) as e:
            faults.append("check stopped: %r" % e)
        for f in faults:
            sys.stderr.write("lab_probe: %s\n" % f)
        return 1 if faults else 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
