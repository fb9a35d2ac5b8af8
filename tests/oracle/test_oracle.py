#!/usr/bin/python3
"""Oracle test of the frame codec against pyasn1 and pysnmp.

Our encoder and decoder must agree with a BER implementation that nobody here
wrote. Frames built by our encoder (through cvframe_bridge) are decoded with
pysnmp's SNMPv1 message definition; payloads built with pysnmp (and with raw
pyasn1 where pysnmp has no type for our private tags) must read back exactly
through our decoder.

Run: /usr/bin/python3 test_oracle.py --bridge path/to/cvframe_bridge
"""

import argparse
import json
import struct
import subprocess
import sys
import unittest

from pyasn1.codec.ber import decoder, encoder
from pyasn1.type import namedtype, tag, univ
from pysnmp.proto import api, rfc1155, rfc1157

V1 = api.protoModules[api.protoVersion1]
BRIDGE = None

ROOT = (1, 3, 6, 1, 4, 1, 3790, 8888, 1)
MAC = "001122334455"
INT32_MIN, INT32_MAX = -(2 ** 31), 2 ** 31 - 1


def param_oid(subject, item):
    return ROOT + (subject, item, 0)


def signed32(v):
    v &= 0xFFFFFFFF
    return v - 2 ** 32 if v >= 2 ** 31 else v


# --- pyasn1 types for what pysnmp's SNMPv1 module cannot express -----------

def app_integer(number):
    """INTEGER under an implicit application tag, without pysnmp's 0..2^32-1
    range, so that a Counter that went out negative still decodes."""
    return univ.Integer().subtype(
        implicitTag=tag.Tag(tag.tagClassApplication, tag.tagFormatSimple, number))


# Value type code -> pyasn1 type that reads and writes it.
VALUE_SPECS = {
    0x01: univ.Boolean(),
    0x02: univ.Integer(),
    0x04: univ.OctetString(),
    0x05: univ.Null(),
    0x06: univ.ObjectIdentifier(),
    0x0A: univ.Enumerated(),
    0x40: rfc1155.IpAddress(),
    0x41: app_integer(1),
    0x42: app_integer(2),
    0x43: app_integer(3),
    0x50: app_integer(16),
}


class AnyVarBind(univ.Sequence):
    componentType = namedtype.NamedTypes(
        namedtype.NamedType('name', univ.ObjectIdentifier()),
        namedtype.NamedType('value', univ.Any()))


class AnyVarBindList(univ.SequenceOf):
    componentType = AnyVarBind()


def pdu_body():
    return namedtype.NamedTypes(
        namedtype.NamedType('request-id', univ.Integer()),
        namedtype.NamedType('error-status', univ.Integer()),
        namedtype.NamedType('error-index', univ.Integer()),
        namedtype.NamedType('variable-bindings', AnyVarBindList()))


def pdu_type(identifier):
    """SEQUENCE implicitly tagged with a PDU identifier octet (0xA0.. or the
    private 0xF0..)."""
    cls = {0x80: tag.tagClassContext, 0xC0: tag.tagClassPrivate}[identifier & 0xC0]

    class Pdu(univ.Sequence):
        tagSet = univ.Sequence.tagSet.tagImplicitly(
            tag.Tag(cls, tag.tagFormatConstructed, identifier & 0x1F))
        componentType = pdu_body()
    return Pdu()


class LooseMessage(univ.Sequence):
    """RFC 1157's Message with the PDU left open, for private PDU types and
    values whose tags pysnmp's ObjectSyntax does not list."""
    componentType = namedtype.NamedTypes(
        namedtype.NamedType('version', univ.Integer()),
        namedtype.NamedType('community', univ.OctetString()),
        namedtype.NamedType('data', univ.Any()))


def pyasn1_pads(value):
    """pyasn1 0.4 writes the negative powers of two from -128 down with one
    byte too many (-128 as FF 80); re-encoding cannot reproduce our minimal
    bytes for them, so those comparisons leave them out."""
    return isinstance(value, int) and value <= -128 and (-value) & (-value - 1) == 0


def minimal_integer(code, value):
    """X.690 8.3: the fewest two's complement octets, computed by Python."""
    n = (value if value >= 0 else ~value).bit_length() // 8 + 1
    return bytes([code, n]) + value.to_bytes(n, 'big', signed=True)


def decode_exact(substrate, spec):
    value, rest = decoder.decode(substrate, asn1Spec=spec)
    if rest:
        raise AssertionError('%d bytes left after %s' % (len(rest), type(spec).__name__))
    return value


def loose_decode(ber):
    """Decodes a payload independently of pysnmp's CHOICE of value types.
    Returns (version, community, pdu identifier, request id, error status,
    error index, [(oid, type code, python value)])."""
    msg = decode_exact(ber, LooseMessage())
    data = bytes(msg['data'])
    pdu = decode_exact(data, pdu_type(data[0]))
    items = []
    for vb in pdu['variable-bindings']:
        tlv = bytes(vb['value'])
        code = tlv[0]
        if code not in VALUE_SPECS:
            raise AssertionError('value identifier 0x%02x is not in the type table' % code)
        items.append((tuple(vb['name']), code, py_value(code, decode_exact(tlv, VALUE_SPECS[code]))))
    return (int(msg['version']), bytes(msg['community']), data[0], int(pdu['request-id']),
            int(pdu['error-status']), int(pdu['error-index']), items)


def py_value(code, value):
    """The bridge's JSON form of a pyasn1 value."""
    if code == 0x05:
        return None
    if code in (0x04, 0x40):
        return bytes(value).hex()
    if code == 0x06:
        return list(value)
    return int(value)


# --- the bridge ---------------------------------------------------------------

class Bridge:
    def __init__(self, path):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1)

    def call(self, request):
        self.proc.stdin.write(json.dumps(request) + '\n')
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError('bridge ended')
        answer = json.loads(line)
        if 'error' in answer:
            raise RuntimeError('bridge: ' + answer['error'])
        return answer

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=10)


def encode(items, pdu=0xA0, user='user', password='secret', request_id=7, error_status=0,
           error_index=0, flags=0, mac=MAC):
    """Builds a command through our encoder; returns the whole frame."""
    answer = BRIDGE.call({'op': 'encode', 'mac': mac, 'flags': flags, 'pdu': pdu, 'user': user,
                          'password': password, 'request_id': request_id,
                          'error_status': error_status, 'error_index': error_index,
                          'items': items})
    if answer['rc'] != 0:
        raise AssertionError('encode failed with %d' % answer['rc'])
    return bytes.fromhex(answer['frame'])


def frame_header(magic=b'OBCR', flags=0x80000000, mac=MAC):
    return magic + struct.pack('>I', flags) + bytes.fromhex(mac)


def decode(frame):
    return BRIDGE.call({'op': 'decode', 'frame': frame.hex()})


def ber_tail(frame):
    """The BER message of a frame without optional fields."""
    return frame[14:]


# Value cases: (type code, value as the bridge takes it, value as it reads back).
NUMBER_CASES = [
    (0x02, v, v) for v in (0, 1, 127, 128, -1, -128, -129, 255, 256, 32767, 32768, -32769,
                           8388607, 8388608, INT32_MIN, INT32_MAX)
] + [
    (0x01, 0, 0), (0x01, 1, 1),
    (0x0A, 0, 0), (0x0A, 3, 3), (0x0A, 200, 200), (0x0A, -5, -5),
    (0x41, 0, 0), (0x41, 2 ** 31 - 1, 2 ** 31 - 1), (0x41, 2 ** 31, INT32_MIN), (0x41, 2 ** 32 - 1, -1),
    (0x42, 1000, 1000), (0x42, 3000000000, signed32(3000000000)),
    (0x43, 123456, 123456), (0x43, 2 ** 32 - 2, -2),
    (0x50, 0, 0), (0x50, -1, -1), (0x50, 70000, 70000), (0x50, INT32_MIN, INT32_MIN),
]
OTHER_CASES = [
    (0x04, '', ''),
    (0x04, b'hello'.hex(), b'hello'.hex()),
    (0x04, bytes(range(256)).hex(), bytes(range(256)).hex()),
    (0x05, None, None),
    (0x06, [1, 3, 6, 1, 2, 1, 1, 1, 0], [1, 3, 6, 1, 2, 1, 1, 1, 0]),
    (0x06, [1, 3, 127, 128, 16383, 16384, 2 ** 32 - 1], [1, 3, 127, 128, 16383, 16384, 2 ** 32 - 1]),
    (0x06, [0, 39], [0, 39]),
    (0x40, 'c0a80001', 'c0a80001'),
    (0x40, 'ffffffff', 'ffffffff'),
    (0x40, '00000000', '00000000'),
]
STRING_LENGTHS = (127, 128, 200, 255, 256, 300, 1500)


class OurEncoderReadByPysnmp(unittest.TestCase):
    """Frames from our encoder, decoded by pysnmp / pyasn1."""

    def test_read_request_vector(self):
        frame = encode([{'subject': 0x0200, 'item': 0x02B0, 'type': 5}], user='', password='',
                       request_id=5)
        self.assertEqual(frame.hex(), (
            '4f42434380000000001122334455302802010004013aa020020105020100020100'
            '30153013060f2b060104019d4ec5380184008530000500'))
        msg = decode_exact(ber_tail(frame), V1.Message())
        self.assertEqual(int(V1.apiMessage.getVersion(msg)), 0)
        self.assertEqual(bytes(V1.apiMessage.getCommunity(msg)), b':')
        pdu = V1.apiMessage.getPDU(msg)
        self.assertTrue(V1.GetRequestPDU.tagSet.isSuperTagSetOf(pdu.tagSet))
        self.assertEqual(int(V1.apiPDU.getRequestID(pdu)), 5)
        ((name, value),) = V1.apiPDU.getVarBinds(pdu)
        self.assertEqual(tuple(name), param_oid(0x0200, 0x02B0))
        self.assertIsInstance(value, univ.Null)

    def test_every_value_type(self):
        for code, value, expected in NUMBER_CASES + OTHER_CASES:
            with self.subTest(type=code, value=value):
                frame = encode([{'subject': 0x8300, 'item': 0x8350, 'type': code, 'value': value}])
                self.check_loose(frame, [(param_oid(0x8300, 0x8350), code, expected)])

    def test_standard_types_read_by_pysnmp_message(self):
        # Types of RFC 1155's ObjectSyntax, in its ranges: pysnmp's own
        # Message must take them, and re-encoding must give our bytes back
        # (minimal integers and lengths).
        cases = [c for c in NUMBER_CASES + OTHER_CASES
                 if (c[0] in (0x02, 0x04, 0x05, 0x06, 0x40) or (c[0] in (0x41, 0x42, 0x43) and c[2] >= 0))
                 and not pyasn1_pads(c[2])]
        pysnmp_types = {0x02: univ.Integer, 0x04: univ.OctetString, 0x05: univ.Null,
                        0x06: univ.ObjectIdentifier, 0x40: rfc1155.IpAddress,
                        0x41: rfc1155.Counter, 0x42: rfc1155.Gauge, 0x43: rfc1155.TimeTicks}
        items = [{'subject': 0x100 + i, 'item': i, 'type': c, 'value': v}
                 for i, (c, v, _) in enumerate(cases)]
        frame = encode(items, pdu=0xA3, request_id=INT32_MAX)
        ber = ber_tail(frame)
        msg = decode_exact(ber, V1.Message())
        self.assertEqual(encoder.encode(msg), ber)
        pdu = V1.apiMessage.getPDU(msg)
        self.assertTrue(V1.SetRequestPDU.tagSet.isSuperTagSetOf(pdu.tagSet))
        self.assertEqual(bytes(V1.apiMessage.getCommunity(msg)), b'user:secret')
        self.assertEqual(int(V1.apiPDU.getRequestID(pdu)), INT32_MAX)
        binds = V1.apiPDU.getVarBinds(pdu)
        self.assertEqual(len(binds), len(cases))
        for i, ((name, value), (code, _, expected)) in enumerate(zip(binds, cases)):
            with self.subTest(type=code, expected=expected):
                self.assertEqual(tuple(name), param_oid(0x100 + i, i))
                self.assertIs(type(value), pysnmp_types[code])
                self.assertEqual(py_value(code, value), expected)

    def test_long_strings(self):
        for n in STRING_LENGTHS:
            with self.subTest(length=n):
                data = bytes((i * 7) & 0xFF for i in range(n))
                frame = encode([{'subject': 1, 'item': 2, 'type': 4, 'value': data.hex()}])
                ber = ber_tail(frame)
                msg = decode_exact(ber, V1.Message())
                self.assertEqual(encoder.encode(msg), ber)  # minimal length forms
                ((_, value),) = V1.apiPDU.getVarBinds(V1.apiMessage.getPDU(msg))
                self.assertEqual(bytes(value), data)

    def test_long_community(self):
        user = 'u' * 200
        frame = encode([{'subject': 1, 'item': 2, 'type': 5}], user=user, password='p' * 100)
        msg = decode_exact(ber_tail(frame), V1.Message())
        self.assertEqual(bytes(V1.apiMessage.getCommunity(msg)), (user + ':' + 'p' * 100).encode())
        self.assertEqual(encoder.encode(msg), ber_tail(frame))

    def test_header_integers(self):
        for request_id, status, index in ((0, 0, 0), (-1, 5, 1), (INT32_MIN, 6, 60), (128, 2, 255),
                                          (INT32_MAX, -1, INT32_MAX)):
            with self.subTest(request_id=request_id, status=status, index=index):
                frame = encode([{'subject': 1, 'item': 2, 'type': 5}], pdu=0xA2,
                               request_id=request_id, error_status=status, error_index=index)
                version, community, pdu, rid, st, ix, _ = loose_decode(ber_tail(frame))
                self.assertEqual((version, community, pdu, rid, st, ix),
                                 (0, b'user:secret', 0xA2, request_id, status, index))

    def test_many_items_keep_their_order(self):
        items, expected = [], []
        cases = NUMBER_CASES + OTHER_CASES
        for i in range(60):
            code, value, back = cases[i % len(cases)]
            items.append({'subject': 0x8000 + i, 'item': 0xFFFF - i, 'type': code, 'value': value})
            expected.append((param_oid(0x8000 + i, 0xFFFF - i), code, back))
        frame = encode(items)
        self.check_loose(frame, expected)

    def test_factory_reset_request(self):
        frame = encode([{'oid': list(ROOT), 'type': 5}], pdu=0xF2)
        _, _, pdu, _, _, _, items = loose_decode(ber_tail(frame))
        self.assertEqual(pdu, 0xF2)
        self.assertEqual(items, [(ROOT, 5, None)])

    def test_frame_fields_before_payload(self):
        # Optional fields sit between the header and the BER message; the
        # message still runs to the last byte.
        flags = 0x1 | 0x4 | 0x80 | 0x10000 | 0x20000 | 0x80000
        frame = encode([{'subject': 9, 'item': 9, 'type': 2, 'value': 42}], flags=flags)
        self.assertEqual(struct.unpack('>I', frame[4:8])[0], flags | 0x80000000)
        start = frame.index(b'\x30', 14 + 4 + 1 + 1 + 16 + 4)
        _, _, _, _, _, _, items = loose_decode(frame[start:])
        self.assertEqual(items, [(param_oid(9, 9), 2, 42)])

    def check_loose(self, frame, expected):
        self.assertEqual(frame[:4], b'OBCC')
        self.assertEqual(struct.unpack('>I', frame[4:8])[0] & 0x80000000, 0x80000000)
        ber = ber_tail(frame)
        version, community, pdu, rid, status, index, items = loose_decode(ber)
        self.assertEqual((version, community, pdu, rid, status, index), (0, b'user:secret', 0xA0, 7, 0, 0))
        self.assertEqual(len(items), len(expected))
        for got, want in zip(items, expected):
            self.assertEqual(got, want)
        # pyasn1 writes minimal lengths: re-encoding must give our bytes.
        self.assertEqual(encoder.encode(decode_exact(ber, LooseMessage())), ber)
        # And every integer-like value has the fewest octets.
        for name, code, value in expected:
            if code not in (0x04, 0x05, 0x06, 0x40):
                oid = encoder.encode(univ.ObjectIdentifier(name))
                self.assertIn(oid + minimal_integer(code, value), ber)


def pysnmp_response(binds, community=b'admin:pw', request_id=1234, status=0, index=0):
    msg = V1.Message()
    V1.apiMessage.setDefaults(msg)
    V1.apiMessage.setCommunity(msg, community)
    pdu = V1.GetResponsePDU()
    V1.apiPDU.setDefaults(pdu)
    V1.apiPDU.setRequestID(pdu, request_id)
    V1.apiPDU.setErrorStatus(pdu, status)
    V1.apiPDU.setErrorIndex(pdu, index)
    V1.apiPDU.setVarBinds(pdu, binds)
    V1.apiMessage.setPDU(msg, pdu)
    return encoder.encode(msg)


def loose_response(binds, community=b'admin:pw', request_id=1234, pdu_identifier=0xA2):
    """A reply whose values are any pyasn1 objects (tagged as needed)."""
    pdu = pdu_type(pdu_identifier)
    pdu['request-id'] = request_id
    pdu['error-status'] = 0
    pdu['error-index'] = 0
    vbl = pdu['variable-bindings']
    for i, (name, value) in enumerate(binds):
        vb = AnyVarBind()
        vb['name'] = univ.ObjectIdentifier(name)
        vb['value'] = univ.Any(encoder.encode(value))
        vbl[i] = vb
    msg = LooseMessage()
    msg['version'] = 0
    msg['community'] = community
    msg['data'] = univ.Any(encoder.encode(pdu))
    return encoder.encode(msg)


class PysnmpRepliesReadByOurDecoder(unittest.TestCase):
    """GetResponse payloads from pysnmp / pyasn1, decoded by our decoder."""

    def check(self, ber, expected, community='admin:pw', request_id=1234, pdu=0xA2,
              status=0, index=0):
        got = decode(frame_header() + ber)
        self.assertEqual(got['rc'], 0, ber.hex())
        self.assertEqual((got['direction'], got['mac'], got['flags']), (0, MAC, 0x80000000))
        self.assertEqual(bytes.fromhex(got['community']), community.encode())
        self.assertEqual((got['pdu'], got['request_id'], got['error_status'], got['error_index']),
                         (pdu, request_id, status, index))
        self.assertEqual(len(got['items']), len(expected))
        for item, (name, code, value) in zip(got['items'], expected):
            self.assertNotIn('take_rc', item)
            self.assertEqual((tuple(item['oid']), item['type'], item['value']),
                             (tuple(name), code, value))

    def test_pysnmp_types(self):
        name = param_oid(0x0200, 0x02B0)
        cases = [
            (univ.Integer(v), 2, v) for v in (0, 127, 128, -1, -129, INT32_MIN, INT32_MAX)
        ] + [
            (univ.OctetString(b''), 4, ''),
            (univ.OctetString(b'\x00\xffabc'), 4, '00ff616263'),
            (univ.Null(''), 5, None),
            (univ.ObjectIdentifier((1, 3, 6, 1, 4, 1, 3790, 2 ** 32 - 1)), 6,
             [1, 3, 6, 1, 4, 1, 3790, 2 ** 32 - 1]),
            (rfc1155.IpAddress('10.1.2.254'), 64, '0a0102fe'),
            (rfc1155.Counter(0), 65, 0),
            # pysnmp writes 2^31 and up with a leading zero byte (5 bytes):
            # the decoder keeps the low 32 bits, the same bit pattern.
            (rfc1155.Counter(2 ** 31), 65, INT32_MIN),
            (rfc1155.Counter(2 ** 32 - 1), 65, -1),
            (rfc1155.Gauge(4000000000), 66, signed32(4000000000)),
            (rfc1155.TimeTicks(360000), 67, 360000),
        ]
        for value, code, expected in cases:
            with self.subTest(value=value.prettyPrint(), type=code):
                self.check(pysnmp_response([(name, value)]), [(name, code, expected)])

    def test_types_pysnmp_lacks(self):
        name = param_oid(0x8300, 0x8360)
        cases = [
            (univ.Boolean(True), 1, 1),
            (univ.Boolean(False), 1, 0),
            (univ.Enumerated(2), 10, 2),
            (univ.Enumerated(-3), 10, -3),
            (app_integer(16).clone(65535), 80, 65535),
            (app_integer(16).clone(-2), 80, -2),
            (app_integer(1).clone(-1), 65, -1),  # a Counter that went out negative
        ]
        for value, code, expected in cases:
            with self.subTest(value=value.prettyPrint(), type=code):
                self.check(loose_response([(name, value)]), [(name, code, expected)])

    def test_long_strings(self):
        for n in STRING_LENGTHS:
            with self.subTest(length=n):
                data = bytes((i * 13 + 1) & 0xFF for i in range(n))
                name = param_oid(0x8300, 0x8351)
                community = 'c' * min(n, 300)  # the frame stays within 2048 bytes
                self.check(pysnmp_response([(name, univ.OctetString(data))],
                                           community=community.encode()),
                           [(name, 4, data.hex())], community=community)

    def test_many_items_in_wire_order(self):
        binds, expected = [], []
        for i in range(55):
            name = param_oid(i, 0xFFFF - i)
            kind = i % 5
            if kind == 0:
                binds.append((name, univ.Integer(-i * 1000)))
                expected.append((name, 2, -i * 1000))
            elif kind == 1:
                binds.append((name, univ.OctetString(b'x' * i)))
                expected.append((name, 4, (b'x' * i).hex()))
            elif kind == 2:
                binds.append((name, rfc1155.IpAddress(bytes([10, 0, 0, i]))))
                expected.append((name, 64, bytes([10, 0, 0, i]).hex()))
            elif kind == 3:
                binds.append((name, rfc1155.Gauge(i * 100000)))
                expected.append((name, 66, i * 100000))
            else:
                binds.append((name, univ.Null('')))
                expected.append((name, 5, None))
        self.check(pysnmp_response(binds, request_id=INT32_MAX, status=2, index=55),
                   expected, request_id=INT32_MAX, status=2, index=55)

    def test_every_pdu_type_the_decoder_accepts(self):
        name = param_oid(1, 1)
        for identifier in (0xA0, 0xA1, 0xA2, 0xA3, 0xF0, 0xF1, 0xF2):
            with self.subTest(pdu=hex(identifier)):
                self.check(loose_response([(name, univ.Null(''))], pdu_identifier=identifier),
                           [(name, 5, None)], pdu=identifier)

    def test_rejects_what_the_type_table_lacks(self):
        name = param_oid(1, 1)
        for value in (rfc1155.Opaque(b'ab'), univ.Real(1.5), univ.Integer().subtype(
                implicitTag=tag.Tag(tag.tagClassApplication, tag.tagFormatSimple, 6)).clone(1)):
            with self.subTest(value=type(value).__name__):
                self.assertEqual(decode(frame_header() + loose_response([(name, value)]))['rc'], 5)
        # Trap PDUs (0xA4) are not replies of this protocol.
        trap = V1.TrapPDU()
        V1.apiTrapPDU.setDefaults(trap)
        msg = V1.Message()
        V1.apiMessage.setDefaults(msg)
        V1.apiMessage.setPDU(msg, trap)
        self.assertEqual(decode(frame_header() + encoder.encode(msg))['rc'], 5)

    def test_long_form_lengths(self):
        # BER allows more length octets than needed; the decoder takes any.
        def tlv(identifier, content, octets):
            n = len(content)
            if octets == 0:
                length = bytes([n])
            else:
                length = bytes([0x80 | octets]) + n.to_bytes(octets, 'big')
            return bytes([identifier]) + length + content

        for octets in (0, 1, 2, 4):
            with self.subTest(length_octets=octets):
                name = param_oid(0x8300, 0x8353)
                oid_bytes = encoder.encode(univ.ObjectIdentifier(name))[2:]
                item = tlv(0x30, tlv(0x06, oid_bytes, octets) + tlv(0x04, b'dns', octets), octets)
                pdu = tlv(0xA2, tlv(0x02, b'\x01', octets) + tlv(0x02, b'\x00', octets)
                          + tlv(0x02, b'\x00', octets) + tlv(0x30, item, octets), octets)
                ber = tlv(0x30, tlv(0x02, b'\x00', octets) + tlv(0x04, b'a:b', octets) + pdu, octets)
                # pyasn1 reads the same bytes the same way.
                self.assertEqual(loose_decode(ber)[6], [(name, 4, b'dns'.hex())])
                self.check(ber, [(name, 4, b'dns'.hex())], community='a:b', request_id=1)

    def test_round_trip_through_both(self):
        # Our encoder -> pyasn1 -> pysnmp re-encodes -> our decoder.
        items = [{'subject': 0x8300, 'item': 0x8350, 'type': 64, 'value': 'c0a8b201'},
                 {'subject': 0x8300, 'item': 0x8351, 'type': 4, 'value': b'example.org'.hex()},
                 {'subject': 0x8300, 'item': 0x8320, 'type': 1, 'value': 1},
                 {'subject': 0x8300, 'item': 0x8360, 'type': 10, 'value': 2},
                 {'subject': 0x8300, 'item': 0x8361, 'type': 80, 'value': -77}]
        frame = encode(items, pdu=0xA3)
        ber = encoder.encode(decode_exact(ber_tail(frame), LooseMessage()))
        got = decode(frame_header(magic=b'OBCC', mac=MAC) + ber)
        self.assertEqual(got['rc'], 0)
        self.assertEqual([(i['type'], i['value']) for i in got['items']],
                         [(it['type'], it['value']) for it in items])


class FrameDecoding(unittest.TestCase):
    """A discovery response as an appliance sends it (no BER at all)."""

    def test_discovery_response(self):
        frame = (frame_header(flags=0x380, mac='00a0451234ab')
                 + b'Hall-3\0' + b'Corvane R200\0' + b'9.6.2\0')
        got = decode(frame)
        self.assertEqual(got['rc'], 0)
        self.assertEqual((got['flags'], got['mac']), (0x380, '00a0451234ab'))
        self.assertEqual([bytes.fromhex(got[k]) for k in ('device_name', 'product_name', 'firmware')],
                         [b'Hall-3', b'Corvane R200', b'9.6.2'])
        self.assertNotIn('pdu', got)


def main():
    global BRIDGE
    parser = argparse.ArgumentParser()
    parser.add_argument('--bridge', required=True)
    args, rest = parser.parse_known_args()
    BRIDGE = Bridge(args.bridge)
    try:
        result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    finally:
        BRIDGE.close()
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == '__main__':
    main()
