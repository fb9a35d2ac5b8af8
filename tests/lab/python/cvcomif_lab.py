#!/usr/bin/python3
"""Lab tests of the Python module cvcomif against cvappliance in LAN1.

Runs inside the PC namespace of a lab (scripts/lab) with Debian's
/usr/bin/python3. Registers libCvComIf.so in a registry of its own under
$LAB_DIR and starts cvappliance in LAN1 with a request log and a control
socket, so what reached the appliance and what it stored are facts.

  cvcomif_lab.py --comrt libcomrt.so --cvappliance P --cvregsvr P --library P --module DIR
"""

import argparse
import gc
import json
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import appliance_sim  # noqa: E402

MAC = "02:43:56:00:02:00"
MAC_OTHER = "02:43:56:00:02:01"
PASSWORD = "Tulip-2"

ARGS = None
cvcomif = None
# In the sanitize build this Python runs with the sanitizer's runtime
# preloaded; our programs carry their own, so only Python children get it.
PRELOAD = os.environ.pop("LD_PRELOAD", None)


class Appliances:
    """cvappliance in LAN1 with a request log and a control socket."""

    def __init__(self):
        d = os.environ["LAB_DIR"]
        self.ns = os.environ["LAB_LAN1_NS"]
        self.log = os.path.join(d, "py-requests.jsonl")
        self.control = os.path.join(d, "py-ctl.sock")
        config = {"appliances": [
            {"preset": "vel7k", "mac": MAC, "password": PASSWORD, "deviceName": "Quay",
             "params": {"LAN2IP": "10.0.0.1", "LAN2MASK": "255.255.255.0",
                        "MasterDNSDomain": "harbour.example"}},
            {"preset": "harborline", "mac": MAC_OTHER},
        ]}
        self.proc = appliance_sim.start(ARGS.cvappliance, self.ns, config, self.log,
                                        self.control)

    def stop(self):
        appliance_sim.stop(self.proc)

    def requests(self):
        if not os.path.exists(self.log):
            return 0
        with open(self.log) as f:
            return sum(1 for line in f if line.strip())

    def store(self, mac=MAC):
        """The appliance's parameters by "0xSUBJ.0xITEM"."""
        r = subprocess.run(["ip", "netns", "exec", self.ns, ARGS.cvappliance, "ctl",
                            "--control", self.control, "get", "mac=" + mac],
                           capture_output=True, text=True, check=True)
        for a in json.loads(r.stdout).get("appliances", []):
            if a["mac"].upper() == mac:
                return {k: v["value"] for k, v in a["params"].items()}
        raise AssertionError("no store for " + mac)


LAB = None


def logged_in(cv):
    cv.CvComSelectDevice(cvcomif.mac(MAC))
    cv.CvComLoginToDevice("admin", PASSWORD, None)


class EveryMethod(unittest.TestCase):
    """Each of the twenty methods once, by name, through IDispatch."""

    def test_every_method_once(self):
        with cvcomif.CreateObject("CvComIf.CCvComIf") as cv:
            count, macs = cv.CvComGetDeviceList(300, 300 * 6)
            self.assertEqual(count, 2)
            found = {cvcomif.mac_text(macs[i * 6:i * 6 + 6]) for i in range(count)}
            self.assertEqual(found, {MAC, MAC_OTHER})

            out = cv.CvComGetDeviceListExt(300, 1800, 30000, 30000, 30000)
            self.assertEqual(out.pCount, 2)
            i = [cvcomif.mac_text(out.pMacList[k * 6:k * 6 + 6]) for k in range(2)].index(MAC)
            self.assertEqual(cvcomif.cstr(out.pProductNameList[i * 100:]), "VEL7K-4G Router")
            self.assertEqual(cvcomif.cstr(out.pFirmwareRevisonList[i * 100:]), "4.4.4150")
            self.assertEqual(cvcomif.cstr(out.pDeviceNameList[i * 100:]), "Quay")

            self.assertIsNone(cv.CvComSelectDevice(cvcomif.mac(MAC)))
            self.assertIsNone(cv.CvComLoginToDevice("admin", PASSWORD, None))

            ip, mask = cv.CvComGetLanIpAddr()
            self.assertEqual((cvcomif.ip_text(ip), cvcomif.ip_text(mask)),
                             ("10.0.0.1", "255.255.255.0"))
            cv.CvComSetLanIpAddr(cvcomif.ip("10.0.0.9"), cvcomif.ip("255.255.0.0"))
            self.assertEqual(LAB.store()["0x0A60.0x0A30"], "10.0.0.9")
            self.assertEqual(LAB.store()["0x0A60.0x0A40"], "255.255.0.0")

            cv.CvComSetWanConfig(0, "", "", cvcomif.ip("192.0.2.10"), cvcomif.ip("255.255.255.0"),
                                 cvcomif.ip("192.0.2.1"))
            wan = cv.CvComGetWanConfig(pPppUserName=301, pPppPassword=301)
            self.assertEqual(wan.pWanMode, 0)
            self.assertEqual([cvcomif.ip_text(v) for v in
                              (wan.pWanIpAddr, wan.pWanIpMask, wan.pGatewayIpAddr)],
                             ["192.0.2.10", "255.255.255.0", "192.0.2.1"])

            cv.CvComSetFlConfig(1, 1, "fl.example.net")
            fl = cv.CvComGetFlConfig(pFlServer=301)
            self.assertEqual(cvcomif.cstr(fl.pFlServer), "fl.example.net")

            cv.CvComSetHlConfig("hl.example.net", 4443, 1, "token-7", "quay-1", 60)
            hl = cv.CvComGetHlConfig(pHlServer=301, pHlDomainId=301, pHlClientId=301)
            self.assertEqual(cvcomif.cstr(hl.pHlServer), "hl.example.net")
            self.assertEqual(cvcomif.cstr(hl.pHlDomainId), "token-7")
            self.assertEqual(cvcomif.cstr(hl.pHlClientId), "quay-1")

            dns = cv.CvComGetDnsConfig(pMasterDnsDomain=301, pMasterDnsSubnet=301)
            self.assertEqual(cvcomif.cstr(dns.pMasterDnsDomain), "harbour.example")
            cv.CvComSetDnsConfig(cvcomif.ip("10.0.0.53"), "quay.example", "10.0.0.0/24", 0,
                                 cvcomif.ip("9.9.9.9"), cvcomif.ip("1.1.1.1"), 1)
            self.assertEqual(LAB.store()["0x8300.0x8351"], "quay.example")
            self.assertEqual(LAB.store()["0x8300.0x8331"], "9.9.9.9")

            # DNSProxy: subject 0x8300, item 0x8310, BOOLEAN (ids count by their 16 bits)
            cv.CvComSetIntParm(0x8300, 0x8310, 1, 1)
            self.assertEqual(cv.CvComGetIntParm(0x8300, 0x8310, 1).pData, 1)
            # DeviceName: subject 0x0200, item 0x02B0, OCTET STRING
            cv.CvComSetStringParm(0x0200, 0x02B0, -1, b"Harbour Gate")
            size, data = cv.CvComGetStringParm(0x0200, 0x02B0, 100, 100)
            self.assertEqual(data[:size], b"Harbour Gate")

            self.assertIsNone(cv.CvComResetConfig())
            self.assertEqual(LAB.store()["0x0A60.0x0A30"], "10.0.0.1")
            cv.CvComLoginToDevice("admin", "tulip", None)   # the factory password again
            self.assertIsNone(cv.CvComReboot())
        self.assertEqual(cvcomif.live_objects(), 0)


class ReplyWaitAndRetries(unittest.TestCase):
    """wait_ms and retries of CreateObject: the object's second interface."""

    def test_a_lost_reply_is_sent_again_and_counted(self):
        with cvcomif.CreateObject("CvComIf.CCvComIf", wait_ms=1000, retries=2) as cv:
            self.assertEqual(cv.CvComGetReplyWait().pWaitMs, 1000)
            self.assertEqual(cv.CvComGetRetries().pRetries, 2)
            # The other appliance: the first one may be rebooting after the
            # test of every method.
            cv.CvComSelectDevice(cvcomif.mac(MAC_OTHER))
            cv.CvComLoginToDevice("admin", "tulip", None)
            before = cv.CvComGetResendCount().pResends
            subprocess.run(["ip", "netns", "exec", LAB.ns, ARGS.cvappliance, "ctl", "--control",
                            LAB.control, "fault", "mac=" + MAC_OTHER, "drop=1"], check=True,
                           capture_output=True)
            ip, _ = cv.CvComGetLanIpAddr()
            self.assertEqual(cvcomif.ip_text(ip), LAB.store(MAC_OTHER)["0x0A60.0x0A30"])
            self.assertEqual(cv.CvComGetResendCount().pResends - before, 1)
            self.assertEqual(cv.CvComGetLastOutcome().pOutcome, 1)  # answered

    def test_a_refused_setting_raises_and_releases(self):
        with self.assertRaises(cvcomif.ResultError) as e:
            cvcomif.CreateObject("CvComIf.CCvComIf", retries=101)
        self.assertEqual(e.exception.rc, 1)
        gc.collect()
        self.assertEqual(cvcomif.live_objects(), 0)


class Booleans(unittest.TestCase):
    """True and False reach the appliance as the object coerces a COM
    boolean (VARIANT_TRUE is -1): -1 in an int parameter, 255 in a byte
    parameter (its low 8 bits); never as 1."""

    def test_booleans_in_int_and_byte_parameters(self):
        with cvcomif.CreateObject("CvComIf.CCvComIf") as cv:
            logged_in(cv)
            # HLHeartBeat (0x0200:0x02E3) as INTEGER (2): Data is [in] int.
            cases = [(True, -1), (False, 0)]
            for value, stored in cases:
                with self.subTest(int_parameter=value):
                    cv.CvComSetIntParm(0x0200, 0x02E3, 2, value)
                    self.assertEqual(LAB.store()["0x0200.0x02E3"], stored)
            # UseIspDns and DnsAccess are [in] unsigned char; the rest is
            # written back as it was read (other tests read it).
            dns = cv.CvComGetDnsConfig(pMasterDnsDomain=301, pMasterDnsSubnet=301)
            for use_isp, access in ((True, False), (False, True)):
                with self.subTest(use_isp=use_isp, access=access):
                    cv.CvComSetDnsConfig(dns.pMasterDnsIpAddr, cvcomif.cstr(dns.pMasterDnsDomain),
                                         cvcomif.cstr(dns.pMasterDnsSubnet), use_isp,
                                         dns.pPrimaryDnsIpAddr, dns.pSecondaryDnsIpAddr, access)
                    store = LAB.store()
                    self.assertEqual((store["0x8300.0x8320"], store["0x8300.0x8360"]),
                                     (255 if use_isp else 0, 255 if access else 0))


class Example(unittest.TestCase):
    """python/examples/lan_address.py, as docs/python.md shows it, does what it says."""

    def test_the_documented_example_runs(self):
        example = os.path.join(ARGS.module, "examples", "lan_address.py")
        with open(example) as f:
            code = f.read()
        with open(os.path.join(ARGS.module, "..", "docs", "python.md")) as f:
            doc = f.read()
        self.assertIn("```python\n" + code + "```", doc, "docs/python.md shows the example as it is")

        # the other appliance: the factory password, never reset here
        env = dict(os.environ, PYTHONPATH=ARGS.module, CVCOM_PASSWORD="tulip")
        if PRELOAD:
            env["LD_PRELOAD"] = PRELOAD
        r = subprocess.run([sys.executable, example, MAC_OTHER, "10.0.0.20"], env=env,
                           capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("02:43:56:00:02:01  Harborline Edge 300", r.stdout)
        self.assertIn("now 10.0.0.20, mask ", r.stdout)
        self.assertEqual(LAB.store(MAC_OTHER)["0x0A60.0x0A30"], "10.0.0.20")

        env["CVCOM_PASSWORD"] = "not-it"
        r = subprocess.run([sys.executable, example, MAC_OTHER], env=env, capture_output=True,
                           text=True, timeout=120)
        self.assertEqual(r.returncode, 2)
        self.assertIn("CV_AUTHENTICATION_FAILED", r.stderr)


class BadArguments(unittest.TestCase):
    """Refused with an exception that says which argument, and nothing sent."""

    def test_refused_before_anything_is_sent(self):
        with cvcomif.CreateObject("CvComIf.CCvComIf") as cv:
            logged_in(cv)
            before = LAB.requests()
            cases = [
                # (call, exception, words the message must hold)
                (lambda: cv.CvComSetLanIpAddr([10, 0, 0, 1], 0), TypeError, "LanIpAddr"),
                (lambda: cv.CvComSetLanIpAddr("ten", 0), cvcomif.ComError,
                 "DISP_E_TYPEMISMATCH (0x80020005), argument LanIpAddr"),
                (lambda: cv.CvComSetLanIpAddr(0, 2**40), cvcomif.ComError,
                 "DISP_E_OVERFLOW (0x8002000A), argument LanIpMask"),
                (lambda: cv.CvComSetIntParm(0x8300, 0x8310, 256, 1), cvcomif.ComError,
                 "DISP_E_OVERFLOW (0x8002000A), argument DataType"),
                (lambda: cv.CvComSelectDevice("02:43:56:00:02:00"), TypeError, "pMacAddr"),
                (lambda: cv.CvComSetFlConfig(1, 1, ["fl"]), TypeError, "pFlServer"),
                (lambda: cv.CvComSetFlConfig(1, 1, "fl\u20ac"), cvcomif.ComError,
                 "DISP_E_TYPEMISMATCH (0x80020005), argument pFlServer"),
                (lambda: cv.CvComGetLanIpAddr(5), TypeError, "pLanIpAddr"),
                (lambda: cv.CvComGetDeviceList(300), TypeError, "pMacList"),
                (lambda: cv.CvComGetDeviceList("300", 1800), TypeError, "pCount"),
                (lambda: cv.CvComSetLanIpAddr(0), TypeError, "missing argument LanIpMask"),
                (lambda: cv.CvComSetLanIpAddr(0, 0, 0), TypeError, "at most 2"),
                (lambda: cv.CvComSetLanIpAddr(0, Mask=0), TypeError, "'Mask'"),
                (lambda: cv.CvComNoSuchMethod(), AttributeError, "DISP_E_UNKNOWNNAME"),
            ]
            for call, exc, words in cases:
                with self.subTest(words):
                    with self.assertRaises(exc) as ctx:
                        call()
                    self.assertIn(words, str(ctx.exception))
            self.assertEqual(LAB.requests(), before)
        self.assertEqual(cvcomif.live_objects(), 0)

    def test_failed_results_and_hresults_name_themselves(self):
        with cvcomif.CreateObject("CvComIf.CCvComIf") as cv:
            cv.CvComSelectDevice(cvcomif.mac(MAC))
            with self.assertRaises(cvcomif.ResultError) as ctx:
                cv.CvComLoginToDevice("admin", "not-it", None)
            self.assertEqual((ctx.exception.rc, ctx.exception.name),
                             (2, "CV_AUTHENTICATION_FAILED"))
            # a short list: the outputs travel with the error
            with self.assertRaises(cvcomif.ResultError) as ctx:
                cv.CvComGetDeviceList(1, 6)
            self.assertEqual(ctx.exception.name, "CV_DATA_INCOMPLETE")
            self.assertEqual(ctx.exception.outputs.pCount, 1)
        with self.assertRaises(cvcomif.ComError) as ctx:
            cvcomif.CreateObject("CvComIf.NoSuchClass")
        self.assertEqual(ctx.exception.name, "CO_E_CLASSSTRING")
        self.assertIn("CO_E_CLASSSTRING (0x800401F3)", str(ctx.exception))
        self.assertEqual(cvcomif.live_objects(), 0)


class Release(unittest.TestCase):
    """Released exactly once: at the end of a with block, by release(), or by the collector."""

    def test_each_way_brings_the_count_back_to_zero(self):
        with cvcomif.CreateObject("CvComIf.CCvComIf") as cv:
            self.assertEqual(cvcomif.live_objects(), 1)
        self.assertTrue(cv.released)
        self.assertEqual(cvcomif.live_objects(), 0)
        with self.assertRaises(cvcomif.Error):
            cv.CvComReboot()

        a = cvcomif.CreateObject("CvComIf.CCvComIf")
        b = cvcomif.CreateObject("CvComIf.CCvComIf.1")
        self.assertEqual(cvcomif.live_objects(), 2)
        a.release()
        a.release()
        self.assertEqual(cvcomif.live_objects(), 1)
        del b
        self.assertEqual(cvcomif.live_objects(), 0)

        # in a reference cycle only the cycle collector frees it
        c = cvcomif.CreateObject("CvComIf.CCvComIf")
        c.cycle = c
        del c
        self.assertEqual(cvcomif.live_objects(), 1)
        gc.collect()
        self.assertEqual(cvcomif.live_objects(), 0)

        with self.assertRaises(RuntimeError):
            with cvcomif.CreateObject("CvComIf.CCvComIf"):
                raise RuntimeError("script failed")
        self.assertEqual(cvcomif.live_objects(), 0)

        cvcomif.free_unused_libraries()
        self.assertEqual(cvcomif.loaded_libraries(), 0)


def main():
    global ARGS, LAB, cvcomif
    p = argparse.ArgumentParser()
    for opt in ("--comrt", "--cvappliance", "--cvregsvr", "--library", "--module"):
        p.add_argument(opt, required=True)
    ARGS, rest = p.parse_known_args()
    registry = os.path.join(os.environ["LAB_DIR"], "py-registry.json")
    os.environ["CVCOM_REGISTRY"] = registry
    os.environ["CVCOMIF_COMRT"] = ARGS.comrt
    subprocess.run([ARGS.cvregsvr, "-s", ARGS.library], check=True)
    sys.path.insert(0, ARGS.module)
    import cvcomif as module
    cvcomif = module
    LAB = Appliances()
    try:
        prog = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    finally:
        LAB.stop()
    # Every test ends with the count at zero; an unfinished one must not pass.
    return 0 if prog.result.wasSuccessful() and prog.result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
