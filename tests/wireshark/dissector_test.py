#!/usr/bin/python3
"""The Lua dissector (tools/wireshark/cvcom.lua) under tshark: frames built
here byte by byte from the protocol's layout (X.690 BER, the SNMPv1
message), one malformed variant per check, and the codec's fuzz corpus cut
and flipped, which must dissect without a Lua error.

  dissector_test.py --tshark /usr/bin/tshark --lua tools/wireshark/cvcom.lua --corpus fuzz/corpus
"""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pcap  # noqa: E402

ARGS = None
MAC = bytes.fromhex("024356000001")


def tlv(identifier, content):
    n = len(content)
    if n < 128:
        length = bytes([n])
    else:
        octets = n.to_bytes((n.bit_length() + 7) // 8, "big")
        length = bytes([0x80 | len(octets)]) + octets
    return bytes([identifier]) + length + content


def integer(value, identifier=0x02):
    n = 1
    while not -(1 << (8 * n - 1)) <= value < (1 << (8 * n - 1)):
        n += 1
    return tlv(identifier, value.to_bytes(n, "big", signed=True))


def oid(parts):
    out = bytes([40 * parts[0] + parts[1]])
    for p in parts[2:]:
        groups = [p & 0x7F]
        p >>= 7
        while p:
            groups.insert(0, 0x80 | (p & 0x7F))
            p >>= 7
        out += bytes(groups)
    return tlv(0x06, out)


def name(subject, item):
    return oid([1, 3, 6, 1, 4, 1, 3790, 8888, 1, subject, item, 0])


def item(subject, item_id, value):
    return tlv(0x30, name(subject, item_id) + value)


def message(items, pdu=0xA2, request_id=7, status=0, index=0, version=0, community=b"admin:x"):
    body = integer(request_id) + integer(status) + integer(index) + tlv(0x30, b"".join(items))
    return tlv(0x30, integer(version) + tlv(0x04, community) + tlv(pdu, body))


def frame(magic=b"OBCR", flags=0x80000000, mac=MAC, fields=b"", payload=b""):
    return magic + flags.to_bytes(4, "big") + mac + fields + payload


ITEMS = [
    item(0x0A60, 0x0A30, tlv(0x40, bytes([10, 0, 0, 1]))),      # LAN2IP IpAddress
    item(0x8300, 0x8310, integer(1, 0x01)),                      # DNSProxy BOOLEAN
    item(0x8400, 0x8410, integer(-129, 0x0A)),                   # DHCPonLAN ENUMERATED
    item(0x0200, 0x02B0, tlv(0x04, b"Quay")),                    # DeviceName OCTET STRING
    item(0x8200, 0x8220, tlv(0x41, bytes([0, 0xFF, 0xFF, 0xFF, 0xFF]))),  # Counter 2^32-1
]
GOOD_RESPONSE = frame(payload=message(ITEMS, status=2, index=3))


def tshark(payloads, *options, port=8888):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "frames.pcap")
        pcap.write(path, payloads, port)
        r = subprocess.run([ARGS.tshark, "-n", "-r", path, "-X", "lua_script:" + ARGS.lua]
                           + list(options), capture_output=True, text=True, timeout=600,
                           env=dict(os.environ, LC_ALL="C"))
    if r.returncode != 0:
        raise AssertionError("tshark failed (%d): %s" % (r.returncode, r.stderr))
    return r.stdout, r.stderr


def fields(payloads, names, *options, port=8888):
    out, _ = tshark(payloads, *options, "-T", "fields", "-E", "separator=|", "-E", "aggregator=;",
                    *sum((["-e", n] for n in names), []), port=port)
    return [dict(zip(names, line.split("|"))) for line in out.splitlines()]


MALFORMED = "_ws.expert.message"


class WellFormed(unittest.TestCase):
    def test_the_56_byte_read_frame(self):
        # A read of subject 0x0200, item 0x02B0 with request id 5 to 00:11:22:33:44:55,
        # empty user name and password.
        read = bytes.fromhex(
            "4F42434380000000001122334455302802010004013AA020020105020100020100"
            "30153013060F2B0601040 19D4EC538018400853000 0500".replace(" ", ""))
        row = fields([read], ["cvcom.magic", "cvcom.flags", "cvcom.mac", "cvcom.community",
                              "cvcom.pdu_type", "cvcom.request_id", "cvcom.item",
                              "cvcom.item.name", "cvcom.item.type", "cvcom.item.value",
                              MALFORMED])[0]
        self.assertEqual(row, {
            "cvcom.magic": "OBCC", "cvcom.flags": "0x80000000", "cvcom.mac": "00:11:22:33:44:55",
            "cvcom.community": ":", "cvcom.pdu_type": "0xa0", "cvcom.request_id": "5",
            "cvcom.item": "0x0200:0x02B0", "cvcom.item.name": "DeviceName",
            "cvcom.item.type": "5", "cvcom.item.value": "NULL", MALFORMED: ""})

    def test_every_value_type_and_the_error_status(self):
        row = fields([GOOD_RESPONSE], ["cvcom.request_id", "cvcom.error_status",
                                       "cvcom.error_index", "cvcom.item", "cvcom.item.name",
                                       "cvcom.item.type", "cvcom.item.value", MALFORMED])[0]
        self.assertEqual(row["cvcom.request_id"], "7")
        self.assertEqual(row["cvcom.error_status"], "2")
        self.assertEqual(row["cvcom.error_index"], "3")
        self.assertEqual(row["cvcom.item"].split(";"),
                         ["0x0A60:0x0A30", "0x8300:0x8310", "0x8400:0x8410", "0x0200:0x02B0",
                          "0x8200:0x8220"])
        self.assertEqual(row["cvcom.item.name"].split(";"),
                         ["LAN2IP", "DNSProxy", "DHCPonLAN", "DeviceName"])
        self.assertEqual(row["cvcom.item.type"].split(";"), ["64", "1", "10", "4", "65"])
        self.assertEqual(row["cvcom.item.value"].split(";"),
                         ["10.0.0.1", "1", "-129", '"Quay"', "4294967295"])
        self.assertEqual(row[MALFORMED], "Appliance answered an error")

    def test_password_masked_unless_asked_for(self):
        command = frame(b"OBCC", payload=message(ITEMS, pdu=0xA3, community=b"admin:tulip"))
        self.assertEqual(fields([command], ["cvcom.community"])[0]["cvcom.community"],
                         "admin:********")
        out, _ = tshark([command], "-o", "cvcom.show_passwords:TRUE", "-T", "fields",
                        "-e", "cvcom.community")
        self.assertEqual(out.strip(), "admin:tulip")

    def test_optional_fields_by_writer(self):
        discovery = frame(b"OBCC", 0x380, b"\xff" * 6)        # announces, carries nothing
        answer = frame(b"OBCR", 0x380, fields=b"Quay\0VEL7K-4G Router\0" b"4.4.4150\0")
        write = frame(b"OBCC", 0x1 | 0x4 | 0x20 | 0x80 | 0x80000,
                      fields=b"\x01\x02\x03\x04" + (300).to_bytes(4, "big") + b"Gate\0"
                      + (1700000000).to_bytes(4, "big"))
        notification = frame(b"OBCN", 0x10000, fields=b"hello\0" + bytes(range(16)))
        names = ["cvcom.device_name", "cvcom.product_name", "cvcom.firmware", "cvcom.word1",
                 "cvcom.number", "cvcom.time", "cvcom.text", "cvcom.block16", MALFORMED]
        rows = fields([discovery, answer, write, notification], names)
        self.assertEqual([r[MALFORMED] for r in rows], ["", "", "", ""])
        self.assertEqual(rows[0]["cvcom.device_name"], "")
        self.assertEqual([rows[1][n] for n in names[:3]], ["Quay", "VEL7K-4G Router", "4.4.4150"])
        self.assertEqual([rows[2][n] for n in ("cvcom.word1", "cvcom.number", "cvcom.device_name",
                                               "cvcom.time")],
                         ["01020304", "300", "Gate", "1700000000"])
        self.assertEqual(rows[3]["cvcom.text"], "hello")
        self.assertEqual(rows[3]["cvcom.block16"], bytes(range(16)).hex())

    def test_a_reply_with_both_info_fields_shows_both(self):
        # FRAME_INFO1 (0x40) and FRAME_INFO2 (0x400): two strings, in that order.
        reply = frame(b"OBCR", 0x40 | 0x400, fields=b"first\0second\0")
        row = fields([reply], ["cvcom.info1", "cvcom.info2", MALFORMED])[0]
        self.assertEqual(row, {"cvcom.info1": "first", "cvcom.info2": "second", MALFORMED: ""})


# Each defined flag bit, the frame that carries it alone (with the field it
# announces, where the writer carries one) and the flag field that shows it.
FLAG_BITS = [
    ("cvcom.flags.write", frame(b"OBCC", 0x1)),
    ("cvcom.flags.peer", frame(b"OBCR", 0x2)),
    ("cvcom.flags.word1", frame(b"OBCR", 0x4, fields=b"\x01\x02\x03\x04")),
    ("cvcom.flags.word2", frame(b"OBCR", 0x8, fields=b"\x05\x06\x07\x08")),
    ("cvcom.flags.word3", frame(b"OBCR", 0x10, fields=b"\x09\x0a\x0b\x0c")),
    ("cvcom.flags.number", frame(b"OBCR", 0x20, fields=(300).to_bytes(4, "big"))),
    ("cvcom.flags.info1", frame(b"OBCR", 0x40, fields=b"first\0")),
    ("cvcom.flags.device_name", frame(b"OBCR", 0x80, fields=b"Quay\0")),
    ("cvcom.flags.product_name", frame(b"OBCR", 0x100, fields=b"VEL7K-4G Router\0")),
    ("cvcom.flags.firmware", frame(b"OBCR", 0x200, fields=b"4.4.4150\0")),
    ("cvcom.flags.info2", frame(b"OBCR", 0x400, fields=b"second\0")),
    ("cvcom.flags.text", frame(b"OBCN", 0x10000, fields=b"hello\0" + bytes(16))),
    ("cvcom.flags.block16", frame(b"OBCC", 0x20000, fields=bytes(range(16)))),
    ("cvcom.flags.block128", frame(b"OBCR", 0x40000, fields=bytes(range(128)))),
    ("cvcom.flags.time", frame(b"OBCR", 0x80000, fields=(1700000000).to_bytes(4, "big"))),
    ("cvcom.flags.pdu", frame(b"OBCR", 0x80000000, payload=message(ITEMS[:1]))),
]


class FlagBits(unittest.TestCase):
    """Each flag field shows its own bit and no other."""

    def test_every_flag_field_has_a_row(self):
        r = subprocess.run([ARGS.tshark, "-G", "fields", "-X", "lua_script:" + ARGS.lua],
                           capture_output=True, text=True, timeout=600)
        self.assertEqual(r.returncode, 0, r.stderr)
        registered = [line.split("\t") for line in r.stdout.splitlines()]
        shown = {f[2] for f in registered if f[0] == "F" and f[2].startswith("cvcom.flags.")}
        self.assertEqual(shown, {n for n, _ in FLAG_BITS})

    def test_a_frame_with_one_bit_shows_that_bit_alone(self):
        names = [n for n, _ in FLAG_BITS]
        rows = fields([f for _, f in FLAG_BITS], ["cvcom.flags", MALFORMED] + names)
        self.assertEqual(len(rows), len(FLAG_BITS))
        for (set_bit, payload), row in zip(FLAG_BITS, rows):
            with self.subTest(set_bit):
                self.assertEqual(row[MALFORMED], "")
                self.assertEqual(int(row["cvcom.flags"], 16), int.from_bytes(payload[4:8], "big"))
                self.assertEqual({n: row[n] for n in names},
                                 {n: "1" if n == set_bit else "0" for n in names})


def tree_text(payload):
    out, _ = tshark([payload], "-V", "-O", "cvcom")
    return out[out.index("Appliance configuration protocol"):]


class Labels(unittest.TestCase):
    def test_labels_are_words(self):
        write = frame(b"OBCC", 0x1 | 0x80 | 0x80000000, fields=b"Gate\0",
                      payload=message(ITEMS[:1], pdu=0xA3, request_id=9))
        text = tree_text(write)
        for label in ("= Write: True", "= Device name: True", "= SNMPv1 message: True",
                      "= Peer: False", "Request ID: 9", "Error status: noError (0)",
                      "Device name: Gate"):
            with self.subTest(label):
                self.assertIn(label, text)
        self.assertNotIn("FRAME_", text)

    def test_what_the_name_gives_is_generated(self):
        text = tree_text(frame(payload=message(ITEMS[:1])))
        # tshark shows a generated item in brackets.
        for shown in ("[Subject ID: 0x0a60]", "[Item ID: 0x0a30]", "[Catalogue name: LAN2IP]",
                      "Name: 1.3.6.1.4.1.3790.8888.1.2656.2608.0", "Value: 10.0.0.1"):
            with self.subTest(shown):
                self.assertIn(shown, text)
        for read in ("[Name:", "[Value:", "[Type:"):
            with self.subTest(read):
                self.assertNotIn(read, text)


PROTOCOLS = "frame.protocols"


class Heuristic(unittest.TestCase):
    """On a port other than 8888 a datagram is this protocol's only when its
    whole frame fits the layout, and only while the preference is on."""

    def test_a_good_frame_on_any_port(self):
        frames = [GOOD_RESPONSE, frame(b"OBCC", 0x380, b"\xff" * 6),
                  frame(b"OBCR", 0x40 | 0x400, fields=b"first\0second\0")]
        rows = fields(frames, [PROTOCOLS, "cvcom.magic", MALFORMED], port=40000)
        self.assertEqual([r[PROTOCOLS] for r in rows], ["eth:ethertype:ip:udp:cvcom"] * 3)
        self.assertEqual([r["cvcom.magic"] for r in rows], ["OBCR", "OBCC", "OBCR"])

    def test_switched_off_in_the_preferences(self):
        rows = fields([GOOD_RESPONSE], [PROTOCOLS], "-o", "cvcom.heuristic:FALSE", port=40000)
        self.assertEqual(rows[0][PROTOCOLS], "eth:ethertype:ip:udp:data")
        rows = fields([GOOD_RESPONSE], [PROTOCOLS], "-o", "cvcom.heuristic:FALSE")
        self.assertEqual(rows[0][PROTOCOLS], "eth:ethertype:ip:udp:cvcom")

    def test_what_the_layout_does_not_allow_is_left_alone(self):
        good = message(ITEMS)
        cases = [
            ("13 bytes", GOOD_RESPONSE[:13]),
            ("magic", b"OBCX" + GOOD_RESPONSE[4:]),
            ("undefined flag bit", frame(flags=0x80000800, payload=good)),
            ("write in a response", frame(flags=0x80000001, payload=good)),
            ("zero address", frame(b"OBCC", mac=bytes(6), payload=good)),
            ("string without NUL", frame(flags=0x200, fields=b"4.4.4150")),
            ("bytes after the last field", frame(flags=0x200, fields=b"4.4.4150\0x")),
            ("message one byte short", frame(payload=good[:-1])),
            ("version 1", frame(payload=message(ITEMS, version=1))),
        ]
        rows = fields([c[1] for c in cases], [PROTOCOLS, "cvcom.magic"], port=40000)
        self.assertEqual(len(rows), len(cases))
        for (what, _), row in zip(cases, rows):
            with self.subTest(what):
                # Another protocol's heuristic may take it; this one must not.
                self.assertNotIn("cvcom", row[PROTOCOLS].split(":"))
                self.assertEqual(row["cvcom.magic"], "")


def replace_once(data, old, new):
    assert data.count(old) == 1, old
    return data.replace(old, new)


class Malformed(unittest.TestCase):
    """Each frame breaks one rule of the codec and is marked at that rule."""

    def test_each_check_names_itself(self):
        good_items = message(ITEMS)
        cases = [
            ("13 bytes", GOOD_RESPONSE[:13], "fewer than 14 bytes"),
            ("magic", b"OBCX" + GOOD_RESPONSE[4:], "unknown magic"),
            ("write in a response", frame(flags=0x80000001, payload=good_items),
             "Response with FRAME_WRITE"),
            ("response to everyone", frame(mac=b"\xff" * 6, payload=good_items),
             "Response to the broadcast address"),
            ("zero address", frame(b"OBCC", mac=bytes(6), payload=good_items), "00:00:00:00:00:00"),
            ("string without NUL", frame(flags=0x200, fields=b"4.4.4150"), "firmware revision: no NUL"),
            ("text without its block", frame(flags=0x10000, fields=b"hi\0" + bytes(15)),
             "16-byte block: needs 16 bytes, 15 left"),
            ("outer length one short", frame(payload=bytes([0x30, good_items[1] - 1]) + good_items[2:]),
             "message: length"),
            ("version 1", frame(payload=message(ITEMS, version=1)), "version 1, 0 expected"),
            ("PDU type", frame(payload=message(ITEMS, pdu=0xA4)), "PDU type 0xA4"),
            ("empty item list", frame(payload=message([])), "item list: empty"),
            ("IpAddress of 3", frame(payload=message([item(0x0A60, 0x0A30, tlv(0x40, b"\x0a\0\0"))])),
             "IpAddress of length 3"),
            ("NULL with content", frame(payload=message([item(1, 2, tlv(0x05, b"\0"))])),
             "NULL value of length 1"),
            ("33 sub-identifiers", frame(payload=message([tlv(0x30, oid([1, 3] + [5] * 31)
                                                              + tlv(0x05, b""))])),
             "more than 32 sub-identifiers"),
            ("unsupported type", frame(payload=message([item(1, 2, tlv(0x09, b"\0"))])),
             "unsupported type 9"),
            ("length in five octets past the end",
             frame(payload=bytes([0x30, 0x85, 0x01, 0, 0, 0, 0]) + good_items[2:]), "message: length"),
            ("item runs past the end",
             frame(payload=replace_once(message([item(0x0200, 0x02B0, tlv(0x04, b"Quay"))]),
                                        b"\x04\x04Quay", b"\x04\x05Quay")),
             "item 1 value: length 5 runs past the end"),
        ]
        rows = fields([c[1] for c in cases], [MALFORMED, "_ws.col.Info"])
        self.assertEqual(len(rows), len(cases))
        for (what, _, words), row in zip(cases, rows):
            with self.subTest(what):
                self.assertIn("Malformed frame", row[MALFORMED] + " ")
                self.assertIn(words, row[MALFORMED])
                self.assertTrue(row["_ws.col.Info"].startswith("[Malformed]"), row["_ws.col.Info"])


class Corpus(unittest.TestCase):
    """Every seed of the codec's fuzz corpus, each cut at every length and
    with each of its first 64 bytes flipped: no Lua error, no dissector
    fault, every datagram dissected (tshark's run time bounded by ctest)."""

    def test_corpus_dissects_without_lua_errors(self):
        payloads = []
        for sub in ("msgdecode", "appliance"):
            d = os.path.join(ARGS.corpus, sub)
            for n in sorted(os.listdir(d)):
                with open(os.path.join(d, n), "rb") as f:
                    seed = f.read()
                payloads.append(seed)
                payloads += [seed[:k] for k in range(1, len(seed))]
                for k in range(min(len(seed), 64)):
                    for mask in (0x01, 0x80):
                        b = bytearray(seed)
                        b[k] ^= mask
                        payloads.append(bytes(b))
        out, err = tshark(payloads, "-V")
        for bad in ("Lua Error", "dissector fault"):
            at = (out + err).find(bad)
            self.assertEqual(at, -1, (out + err)[max(at - 1500, 0):at + 200])
        self.assertEqual(out.count("\nAppliance configuration protocol\n"), len(payloads))


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--tshark", required=True)
    p.add_argument("--lua", required=True)
    p.add_argument("--corpus", required=True)
    ARGS, rest = p.parse_known_args()
    prog = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    return 0 if prog.result.wasSuccessful() and prog.result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
