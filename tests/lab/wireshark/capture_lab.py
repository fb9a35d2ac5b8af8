#!/usr/bin/python3
"""The dissector on a real exchange: a scripted cvcom session against
cvappliance in LAN1, captured with tcpdump in the LAN1 namespace, dissected
with tshark and tools/wireshark/cvcom.lua, and compared with what the
appliance logged (request ids, items, values, error statuses) and with what
cvcom printed (the values answered).

  capture_lab.py --tshark P --lua P --cvcom P --cvappliance P --cvregsvr P --library P
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import time
import unittest

MAC = "02:43:56:00:03:00"
MAC_HL = "02:43:56:00:03:01"
ARGS = None
SESSION = None


def run(argv, **kw):
    return subprocess.run(argv, capture_output=True, text=True, timeout=120, **kw)


class Session:
    """Registers the library, starts the appliances and the capture, runs cvcom."""

    def __init__(self):
        d = os.environ["LAB_DIR"]
        self.ns = os.environ["LAB_LAN1_NS"]
        self.registry = os.path.join(d, "ws-registry.json")
        self.log = os.path.join(d, "ws-requests.jsonl")
        self.pcap = os.path.join(d, "ws-capture.pcap")
        config = os.path.join(d, "ws-appliances.json")
        with open(config, "w") as f:
            json.dump({"appliances": [
                {"preset": "vel7k", "mac": MAC, "deviceName": "Pier 4",
                 "params": {"LAN2IP": "10.0.0.1", "MasterDNSDomain": "pier.example"}},
                {"preset": "harborline", "mac": MAC_HL, "password": "Secret-1"},
            ]}, f)
        env = dict(os.environ, CVCOM_REGISTRY=self.registry)
        subprocess.run([ARGS.cvregsvr, "-s", ARGS.library], env=env, check=True)
        self.sim = subprocess.Popen(
            ["ip", "netns", "exec", self.ns, ARGS.cvappliance, "--quiet", "--config", config,
             "--log", self.log], stdin=subprocess.DEVNULL)
        self.wait_port()
        self.dump = subprocess.Popen(
            ["ip", "netns", "exec", self.ns, "tcpdump", "-i", os.environ["LAB_LAN1_IF"], "-n",
             "--immediate-mode", "-U", "-s", "0", "-w", self.pcap, "udp", "port", "8888"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(self.pcap + ".log", "w"))
        self.wait_listening()
        self.outputs = {}
        self.script()
        time.sleep(0.5)                             # the last reply onto the capture
        self.dump.send_signal(signal.SIGINT)
        self.dump.wait(timeout=10)
        self.sim.terminate()
        self.sim.wait(timeout=10)

    def wait_listening(self):
        """tcpdump says "listening on" once it captures."""
        for _ in range(100):
            with open(self.pcap + ".log") as f:
                if "listening on" in f.read():
                    return
            if self.dump.poll() is not None:
                raise SystemExit("tcpdump ended at start")
            time.sleep(0.1)
        raise SystemExit("tcpdump did not start")

    def wait_port(self):
        for _ in range(100):
            out = run(["ip", "netns", "exec", self.ns, "ss", "-Hulpn"]).stdout
            if ":8888 " in out:
                return
            if self.sim.poll() is not None:
                raise SystemExit("cvappliance ended at start")
            time.sleep(0.1)
        raise SystemExit("cvappliance did not open port 8888")

    def cvcom(self, key, *argv, password="tulip"):
        e = {k: v for k, v in os.environ.items() if not k.startswith("CVCOM_")}
        e.update(CVCOM_REGISTRY=self.registry, CVCOM_PASSWORD=password)
        r = run([ARGS.cvcom, "--json"] + list(argv), env=e, stdin=subprocess.DEVNULL)
        self.outputs[key] = (r.returncode, json.loads(r.stdout) if r.stdout.strip() else {})

    def script(self):
        self.cvcom("discover", "discover")
        self.cvcom("lan", "--mac", MAC, "lan")
        self.cvcom("set", "--mac", MAC, "set", "0x8300:0x8310", "boolean", "1")
        self.cvcom("dns", "--mac", MAC, "dns")
        self.cvcom("get", "--mac", MAC, "get", "DNSProxy")
        self.cvcom("wrong", "--mac", MAC_HL, "lan", password="not-it")
        self.cvcom("unknown", "--mac", MAC, "get", "0x7100:0x7101", "integer")

    def requests(self):
        with open(self.log) as f:
            return [json.loads(line) for line in f if line.strip()]


FIELDS = ["frame.number", "ip.src", "ip.dst", "cvcom.magic", "cvcom.flags", "cvcom.mac",
          "cvcom.pdu_type", "cvcom.request_id", "cvcom.error_status", "cvcom.error_index",
          "cvcom.item", "cvcom.item.type", "cvcom.item.value", "cvcom.device_name",
          "cvcom.product_name", "cvcom.firmware", "_ws.expert.message"]


def dissect(path):
    argv = [ARGS.tshark, "-n", "-r", path, "-X", "lua_script:" + ARGS.lua, "-T", "fields",
            "-E", "separator=|", "-E", "aggregator=;"]
    for f in FIELDS:
        argv += ["-e", f]
    r = run(argv, env=dict(os.environ, LC_ALL="C"))
    if r.returncode != 0:
        raise SystemExit("tshark failed: " + r.stderr)
    rows = []
    for line in r.stdout.splitlines():
        row = dict(zip(FIELDS, line.split("|")))
        for k in ("cvcom.item", "cvcom.item.type", "cvcom.item.value"):
            row[k] = row[k].split(";") if row[k] else []
        rows.append(row)
    return rows


def logged_value(item):
    """A request-log value as the dissector shows it."""
    v = item.get("value")
    if item["type"] == 4:
        return '"%s"' % v
    if item["type"] == 5:
        return "NULL"
    return str(v)


class Capture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = dissect(SESSION.pcap)
        cls.commands = [r for r in cls.rows if r["cvcom.magic"] == "OBCC"]
        cls.responses = [r for r in cls.rows if r["cvcom.magic"] == "OBCR"]

    @classmethod
    def exchanges(cls):
        """(command, its response or None) for each command with a payload, in
        capture order; request ids restart with every cvcom process, so a
        response is the first one after its command with its MAC and id."""
        out = []
        for i, r in enumerate(cls.rows):
            if r["cvcom.magic"] == "OBCC" and r["cvcom.pdu_type"]:
                reply = next((x for x in cls.rows[i + 1:] if x["cvcom.magic"] == "OBCR"
                              and x["cvcom.mac"] == r["cvcom.mac"]
                              and x["cvcom.request_id"] == r["cvcom.request_id"]), None)
                out.append((r, reply))
        return out

    def test_nothing_is_malformed(self):
        self.assertGreater(len(self.rows), 10)
        self.assertEqual([r["frame.number"] for r in self.rows
                          if "Malformed" in r["_ws.expert.message"]], [])

    def test_discovery_as_cvcom_listed_it(self):
        status, doc = SESSION.outputs["discover"]
        self.assertEqual(status, 0)
        probes = [r for r in self.commands if r["cvcom.flags"] == "0x00000380"]
        self.assertTrue(probes)
        self.assertEqual({r["cvcom.mac"] for r in probes}, {"ff:ff:ff:ff:ff:ff"})
        answers = {r["cvcom.mac"]: r for r in self.responses if r["cvcom.flags"] == "0x00000380"}
        for a in doc["appliances"]:
            row = answers[a["mac"].lower()]
            self.assertEqual(row["cvcom.product_name"], a["product"])
            self.assertEqual(row["cvcom.firmware"], a["firmware"])
            self.assertEqual(row["cvcom.device_name"], a["deviceName"])
        self.assertEqual(answers[MAC.lower()]["cvcom.device_name"], "Pier 4")

    def test_every_logged_request_is_on_the_capture_with_its_answer(self):
        logged = [e for e in SESSION.requests() if e.get("kind") == "request"]
        captured = self.exchanges()
        self.assertGreater(len(logged), 5)
        self.assertEqual(len(captured), len(logged))
        for e, (cmd, reply) in zip(logged, captured):
            with self.subTest(frame=cmd["frame.number"]):
                self.assertEqual(cmd["cvcom.mac"], e["mac"].lower())
                self.assertEqual(cmd["cvcom.request_id"], str(e["requestId"]))
                self.assertEqual(cmd["cvcom.pdu_type"], e["pdu"].lower())
                self.assertEqual(cmd["cvcom.item"],
                                 [i["name"].replace(".", ":") for i in e["items"]])
                self.assertEqual(cmd["cvcom.item.type"], [str(i["type"]) for i in e["items"]])
                self.assertEqual(cmd["cvcom.item.value"], [logged_value(i) for i in e["items"]])
                self.assertEqual(e["outcome"], "answered")
                self.assertIsNotNone(reply, "the answer is on the capture")
                self.assertEqual(reply["cvcom.pdu_type"], "0xa2")
                self.assertEqual(reply["cvcom.error_status"], str(e["errorStatus"]))
                self.assertEqual(reply["cvcom.error_index"], str(e["errorIndex"]))

    def read_reply(self, mac, item):
        """The answer to the last read of `item` ("0xSUBJ:0xITEM") from mac."""
        found = [reply for cmd, reply in self.exchanges() if cmd["cvcom.mac"] == mac.lower()
                 and cmd["cvcom.pdu_type"] == "0xa0" and item in cmd["cvcom.item"]]
        self.assertTrue(found, "a read of " + item)
        self.assertIsNotNone(found[-1])
        return found[-1]

    def test_values_answered_are_what_cvcom_printed(self):
        status, lan = SESSION.outputs["lan"]
        self.assertEqual(status, 0)
        r = self.read_reply(MAC, "0x0A60:0x0A30")
        values = dict(zip(r["cvcom.item"], r["cvcom.item.value"]))
        self.assertEqual(values["0x0A60:0x0A30"], lan["ip"])
        self.assertEqual(values["0x0A60:0x0A30"], "10.0.0.1")
        status, dns = SESSION.outputs["dns"]
        self.assertEqual(status, 0)
        r = self.read_reply(MAC, "0x8300:0x8351")
        values = dict(zip(r["cvcom.item"], r["cvcom.item.value"]))
        self.assertEqual(values["0x8300:0x8351"], '"%s"' % dns["masterDomain"])
        self.assertEqual(values["0x8300:0x8351"], '"pier.example"')
        self.assertEqual(SESSION.outputs["get"][0], 0)
        r = self.read_reply(MAC, "0x8300:0x8310")         # DNSProxy, set to 1 before
        self.assertEqual(dict(zip(r["cvcom.item"], r["cvcom.item.value"]))["0x8300:0x8310"], "1")

    def test_refusals_carry_their_error_status(self):
        status, _ = SESSION.outputs["wrong"]
        self.assertEqual(status, 2)                       # CV_AUTHENTICATION_FAILED
        refused = [r for r in self.responses
                   if r["cvcom.mac"] == MAC_HL.lower() and r["cvcom.error_status"] not in ("", "0")]
        self.assertTrue(refused)
        status, _ = SESSION.outputs["unknown"]
        self.assertNotEqual(status, 0)
        r = self.read_reply(MAC, "0x7100:0x7101")
        self.assertEqual(r["cvcom.error_status"], "2")    # noSuchName
        self.assertEqual(r["cvcom.error_index"], "1")


def main():
    global ARGS, SESSION
    p = argparse.ArgumentParser()
    for opt in ("--tshark", "--lua", "--cvcom", "--cvappliance", "--cvregsvr", "--library"):
        p.add_argument(opt, required=True)
    ARGS, rest = p.parse_known_args()
    SESSION = Session()
    prog = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    return 0 if prog.result.wasSuccessful() and prog.result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
