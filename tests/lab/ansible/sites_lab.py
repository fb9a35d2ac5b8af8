#!/usr/bin/python3
"""The Ansible collection as a user runs it: two sites, one playbook.

Runs in the PC namespace of a two-sites lab (scripts/lab), which is the
control machine here. LAN1 and LAN2 are the site hosts: each runs sshd
(Debian's, on its lab address only, with a host key and a login key made
for this test) and reaches its own site LAN, where cvappliance stands for
the site's appliances. ansible-playbook runs sites.yml over SSH against an
inventory of the two; the playbook checks each case as it runs, this driver
checks what only the output shows (the diff, no secret anywhere) and, in
the simulators' stores and request logs, what the appliances hold and
which were rebooted. Before the lab part: each module's documentation
through ansible-doc, ansible-lint on the collection and the documented
playbook.

  sites_lab.py --collections DIR --example DIR --cvcom P --cvappliance P
               --cvregsvr P --library P
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))

APPLIANCE_PASSWORD = "Site-pw-1"   # the appliances' password, from the vault
OTHER_PASSWORD = "Other-pw-2"      # the one the playbook sets on one appliance
DOMAIN_TOKEN = "tok-secret-9"      # a secret of the desired settings
VAULT_PASSWORD = "lab-vault-pw"

S1A, S1B, S1H = "02:43:56:00:01:01", "02:43:56:00:01:02", "02:43:56:00:01:05"
S2A, S2B = "02:43:56:00:02:01", "02:43:56:00:02:02"

SITES = {
    1: [{"preset": "vel7k", "mac": S1A, "password": APPLIANCE_PASSWORD},
        {"preset": "vel7k", "mac": S1B, "password": APPLIANCE_PASSWORD},
        {"preset": "harborline", "mac": S1H, "password": APPLIANCE_PASSWORD}],
    2: [{"preset": "vel7k", "mac": S2A, "password": APPLIANCE_PASSWORD,
         "capabilities": {"rebootSilenceMs": 300}},
        # Reboots without answering: what is known after a lost answer.
        {"preset": "vel7k", "mac": S2B, "password": APPLIANCE_PASSWORD,
         "capabilities": {"answerReboot": False, "rebootSilenceMs": 300}}],
}
HOSTVARS = {
    1: {"site_macs": [S1A, S1B, S1H], "kind2_macs": [S1A, S1B], "other_macs": [S1H],
        "silent_reboot_macs": []},
    2: {"site_macs": [S2A, S2B], "kind2_macs": [S2A, S2B], "other_macs": [],
        "silent_reboot_macs": [S2B]},
}
# Store ids of the Harborline server and domain token (the catalogue's).
HL_SERVER, HL_TOKEN = "0x0200.0x02E1", "0x0200.0x02E7"

failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    sys.stdout.flush()
    if not cond:
        failures.append(what)
    return cond


def run(argv, **kw):
    return subprocess.run(argv, capture_output=True, text=True, **kw)


def env_of(lab_dir, collections):
    e = {k: v for k, v in os.environ.items()
         if not k.startswith(("ANSIBLE_", "CVCOM_"))}
    e.update(ANSIBLE_CONFIG=os.path.join(lab_dir, "ansible.cfg"),
             ANSIBLE_COLLECTIONS_PATH=collections, HOME=os.path.join(lab_dir, "home"),
             ANSIBLE_FORCE_COLOR="0", ANSIBLE_NOCOLOR="1")
    os.makedirs(e["HOME"], exist_ok=True)
    return e


MODULES = ("appliance_info", "appliance_settings", "appliance_reboot", "appliance_password")


def lint(args, env):
    """ansible-lint, offline, on the collection and the documented playbook;
    ansible-doc reads each module's documentation."""
    for module in MODULES:
        r = run(["ansible-doc", "--json", "cvcom.fleet." + module], env=env)
        check(r.returncode == 0, "ansible-doc cvcom.fleet.%s: its documentation reads%s" % (
            module, "" if r.returncode == 0 else "\n" + r.stderr))
    collection = os.path.join(args.collections, "ansible_collections", "cvcom", "fleet")
    # ansible-lint's own collection finder takes the folder above the first
    # entry: name ansible_collections itself, so that it checks each task's
    # options against the modules. --strict: its warnings count too.
    lint_env = dict(env, ANSIBLE_COLLECTIONS_PATH=os.path.join(args.collections,
                                                               "ansible_collections"))
    for what, cwd, targets in (("the collection", collection, []),
                               ("the documented playbook", args.example,
                                ["harborline.yml", "inventory.yml"])):
        r = run(["ansible-lint", "--offline", "--nocolor", "--strict", "-p"] + targets, cwd=cwd,
                env=lint_env)
        check(r.returncode == 0,
              "ansible-lint on %s: no finding%s" % (what, "" if r.returncode == 0
                                                     else "\n" + r.stdout + r.stderr))


class Site:
    """sshd in a site host's namespace, cvappliance on the site's LAN."""

    def __init__(self, n, lab_dir, args):
        self.n = n
        self.host_ns = os.environ["LAB_LAN%d_NS" % n]
        self.site_ns = os.environ["LAB_SITE%d_NS" % n]
        self.address = os.environ["LAB_LAN%d_ADDR" % n]
        self.dir = lab_dir
        self.args = args
        self.control = os.path.join(lab_dir, "site%d-ctl.sock" % n)
        self.log = os.path.join(lab_dir, "site%d-requests.jsonl" % n)
        self.procs = []

    def start_sshd(self, host_key):
        config = os.path.join(self.dir, "sshd%d_config" % self.n)
        with open(config, "w") as f:
            f.write("\n".join([
                "ListenAddress %s" % self.address, "Port 22",
                "HostKey %s" % host_key,
                "AuthorizedKeysFile %s" % os.path.join(self.dir, "authorized_keys"),
                "PidFile %s" % os.path.join(self.dir, "sshd%d.pid" % self.n),
                "PermitRootLogin prohibit-password", "PasswordAuthentication no",
                "KbdInteractiveAuthentication no", "UsePAM no",
                # LAB_DIR lies under /tmp, which any user may write.
                "StrictModes no", "Subsystem sftp internal-sftp", ""]))
        log = open(os.path.join(self.dir, "sshd%d.log" % self.n), "w")
        self.procs.append(subprocess.Popen(
            ["ip", "netns", "exec", self.host_ns, "/usr/sbin/sshd", "-D", "-e", "-f", config],
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT))

    def start_appliances(self):
        config = os.path.join(self.dir, "site%d-appliances.json" % self.n)
        with open(config, "w") as f:
            json.dump({"appliances": SITES[self.n]}, f)
        self.procs.append(subprocess.Popen(
            ["ip", "netns", "exec", self.site_ns, self.args.cvappliance, "--quiet", "--config",
             config, "--control", self.control, "--log", self.log], stdin=subprocess.DEVNULL))

    def wait(self):
        for _ in range(100):
            tcp = run(["ip", "netns", "exec", self.host_ns, "ss", "-Htln"]).stdout
            udp = run(["ip", "netns", "exec", self.site_ns, "ss", "-Hulpn"]).stdout
            if "%s:22 " % self.address in tcp and ":8888 " in udp and os.path.exists(self.control):
                return
            if any(p.poll() is not None for p in self.procs):
                raise SystemExit("site %d: sshd or cvappliance ended at start" % self.n)
            time.sleep(0.1)
        raise SystemExit("site %d: sshd or cvappliance did not start" % self.n)

    def store(self, mac):
        r = run(["ip", "netns", "exec", self.site_ns, self.args.cvappliance, "ctl", "--control",
                 self.control, "get", "mac=" + mac], check=True)
        for a in json.loads(r.stdout).get("appliances", []):
            if a["mac"].upper() == mac:
                return {k: v["value"] for k, v in a["params"].items()}
        raise SystemExit("no store for " + mac)

    def reboots(self):
        """The MACs that got a reboot command, from the request log."""
        macs = []
        with open(self.log) as f:
            for line in f:
                if line.strip():
                    entry = json.loads(line)
                    if entry.get("kind") == "reboot":
                        macs.append(entry.get("mac", "").upper())
        return macs

    def stop(self):
        for p in self.procs:
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()


def prepare(lab_dir, args, env):
    """Keys, ansible.cfg, the inventory of the two sites, the vault."""
    host_key = os.path.join(lab_dir, "host_key")
    user_key = os.path.join(lab_dir, "id_ed25519")
    for key in (host_key, user_key):
        run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", key], check=True)
    shutil.copy(user_key + ".pub", os.path.join(lab_dir, "authorized_keys"))
    with open(host_key + ".pub") as f:
        host_pub = " ".join(f.read().split()[:2])
    addresses = [os.environ["LAB_LAN%d_ADDR" % n] for n in (1, 2)]
    with open(os.path.join(lab_dir, "known_hosts"), "w") as f:
        f.write("".join("%s %s\n" % (a, host_pub) for a in addresses))

    with open(os.path.join(lab_dir, "ansible.cfg"), "w") as f:
        f.write("\n".join([
            "[defaults]",
            "remote_tmp = %s" % os.path.join(lab_dir, "remote-tmp"),
            "local_tmp = %s" % os.path.join(lab_dir, "local-tmp"),
            "host_key_checking = True", "retry_files_enabled = False",
            "interpreter_python = /usr/bin/python3", "forks = 2",
            "[ssh_connection]",
            "ssh_args = -o UserKnownHostsFile=%s -o IdentitiesOnly=yes -o IdentityFile=%s "
            "-o ControlMaster=auto -o ControlPersist=60s" % (
                os.path.join(lab_dir, "known_hosts"), user_key),
            "control_path_dir = %s" % os.path.join(lab_dir, "cp"),
            "pipelining = True", ""]))

    os.makedirs(os.path.join(lab_dir, "remote-tmp"), mode=0o700)
    inventory = os.path.join(lab_dir, "inventory")
    os.makedirs(os.path.join(inventory, "group_vars", "sites"))
    hosts = {"site%d" % n: dict(HOSTVARS[n], ansible_host=addresses[n - 1], ansible_user="root")
             for n in (1, 2)}
    with open(os.path.join(inventory, "hosts.yml"), "w") as f:
        json.dump({"sites": {"hosts": hosts, "vars": {
            "cvcom_program": args.cvcom, "cvcom_registry": os.path.join(lab_dir, "registry.json")}}},
                  f, indent=1)
    vault_pw = os.path.join(lab_dir, "vault-password")
    with open(vault_pw, "w") as f:
        f.write(VAULT_PASSWORD + "\n")
    vault = os.path.join(inventory, "group_vars", "sites", "vault.yml")
    with open(vault, "w") as f:
        f.write("vault_appliance_password: %s\nvault_other_password: %s\n"
                "vault_domain_token: %s\n" % (APPLIANCE_PASSWORD, OTHER_PASSWORD, DOMAIN_TOKEN))
    run(["ansible-vault", "encrypt", "--vault-password-file", vault_pw, vault], env=env, check=True)
    return inventory, vault_pw


def main():
    p = argparse.ArgumentParser()
    for name in ("collections", "example", "cvcom", "cvappliance", "cvregsvr", "library"):
        p.add_argument("--" + name, required=True)
    args = p.parse_args()
    lab_dir = os.environ["LAB_DIR"]
    if not os.environ.get("LAB_SITE2_NS"):
        raise SystemExit("run in a two-sites lab (scripts/lab --shape two-sites)")
    env = env_of(lab_dir, args.collections)

    lint(args, env)

    subprocess.run([args.cvregsvr, "-s", args.library], check=True,
                   env=dict(os.environ, CVCOM_REGISTRY=os.path.join(lab_dir, "registry.json")))
    inventory, vault_pw = prepare(lab_dir, args, env)
    # sshd's privilege separation folder (Debian's sshd insists on it).
    os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
    sites = {n: Site(n, lab_dir, args) for n in (1, 2)}
    try:
        for s in sites.values():
            s.start_sshd(os.path.join(lab_dir, "host_key"))
            s.start_appliances()
        for s in sites.values():
            s.wait()

        start = time.monotonic()
        r = run(["ansible-playbook", "-i", inventory, "--vault-password-file", vault_pw,
                 os.path.join(HERE, "sites.yml")], env=env, timeout=600)
        took = time.monotonic() - start
        out = r.stdout + r.stderr
        print("---- ansible-playbook (%.1f s)\n%s----" % (took, out))
        check(r.returncode == 0, "the playbook ran through, every assertion held")
        recap = [l for l in out.splitlines() if l.startswith(("site1 ", "site2 "))]
        check(len(recap) == 2 and all("failed=0" in l and "unreachable=0" in l for l in recap),
              "play recap: no failure left unhandled on either site")

        # The diff: the changed keys per appliance, secrets masked.
        for mac in HOSTVARS[1]["kind2_macs"] + HOSTVARS[2]["kind2_macs"]:
            check(out.count("--- before: %s" % mac) == 1 and out.count("+++ after: %s" % mac) == 1,
                  "--diff: one diff for %s" % mac)
        check("-harborline.server: \n" in out and "+harborline.server: hl.harbor.example\n" in out,
              "--diff: the server before and after")
        check("+harborline.domainToken: ********\n" in out, "--diff: the token masked")
        for secret in (APPLIANCE_PASSWORD, OTHER_PASSWORD, DOMAIN_TOKEN, VAULT_PASSWORD):
            check(secret not in out, "the output never shows the secret %r" % secret)

        # What the appliances hold at the end.
        want = {(1, S1A): "hl2.harbor.example", (1, S1B): "hl.harbor.example",
                (2, S2A): "hl2.harbor.example", (2, S2B): "hl2.harbor.example"}
        for (n, mac), server in want.items():
            st = sites[n].store(mac)
            check((st.get(HL_SERVER), st.get(HL_TOKEN)) == (server, DOMAIN_TOKEN),
                  "site %d, %s: server %s and the token" % (n, mac, server))
        check(sites[1].store(S1H).get(HL_SERVER) == "", "site 1, the other kind: untouched")
        check(sites[1].reboots() == [S1A], "site 1: only the appliance with the right password rebooted")
        check(sites[2].reboots() == [S2A, S2B], "site 2: both rebooted, the silent one too")
        print("playbook time: %.1f s" % took)
    finally:
        for s in sites.values():
            s.stop()
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
