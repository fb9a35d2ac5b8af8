#!/usr/bin/python3
"""Writes the seed corpus of fuzz_msgdecode (fuzz/corpus/msgdecode/).

Seeds are small, valid frames of every shape the decoder knows, plus a few
near misses, so that the fuzzer starts from deep inside the decoder.
Run from anywhere; it rewrites the folder beside this script.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, 'corpus', 'msgdecode')

MAC = bytes.fromhex('001122334455')
BROADCAST = b'\xff' * 6
ROOT = (1, 3, 6, 1, 4, 1, 3790, 8888, 1)


def length(n):
    if n < 128:
        return bytes([n])
    body = n.to_bytes((n.bit_length() + 7) // 8, 'big')
    return bytes([0x80 | len(body)]) + body


def tlv(identifier, content):
    return bytes([identifier]) + length(len(content)) + content


def integer(value, identifier=0x02):
    n = (value if value >= 0 else ~value).bit_length() // 8 + 1
    return tlv(identifier, value.to_bytes(n, 'big', signed=True))


def base128(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def oid(parts, identifier=0x06):
    body = base128(40 * parts[0] + parts[1]) + b''.join(base128(p) for p in parts[2:])
    return tlv(identifier, body)


def name(subject, item):
    return oid(ROOT + (subject, item, 0))


def payload(items, pdu=0xA2, community=b'admin:secret', request_id=5, status=0, index=0):
    binds = b''.join(tlv(0x30, n + v) for n, v in items)
    body = integer(request_id) + integer(status) + integer(index) + tlv(0x30, binds)
    return tlv(0x30, integer(0) + tlv(0x04, community) + tlv(pdu, body))


def frame(magic=b'OBCR', flags=0, mac=MAC, fields=b'', ber=None):
    if ber is not None:
        flags |= 0x80000000
    return magic + struct.pack('>I', flags) + mac + fields + (ber or b'')


VALUES = {
    'boolean': integer(1, 0x01),
    'integer': integer(-129),
    'integer_min': integer(-2 ** 31),
    'octets': tlv(0x04, b'example.org'),
    'null': tlv(0x05, b''),
    'oid': oid((1, 3, 6, 1, 2, 1, 1, 2, 0)),
    'enumerated': integer(2, 0x0A),
    'ipaddress': tlv(0x40, bytes([192, 168, 1, 1])),
    'counter': integer(2 ** 31 - 1, 0x41),
    'gauge': integer(-1, 0x42),
    'timeticks': integer(360000, 0x43),
    'app16': integer(70000, 0x50),
}


def seeds():
    yield 'new_command', frame(b'OBCC', 0, BROADCAST)
    yield 'discovery_command', frame(b'OBCC', 0x380, BROADCAST)
    yield 'empty_response', frame(b'OBCR', 0, MAC)
    yield 'read_request_56', bytes.fromhex(
        '4f42434380000000001122334455302802010004013aa020020105020100020100'
        '30153013060f2b060104019d4ec5380184008530000500')
    yield 'discovery_response', frame(b'OBCR', 0x380, MAC,
                                      b'Hall-3\0Corvane R200\0' + b'9.6.21403\0')
    yield 'notification_text', frame(b'OBCN', 0x10000 | 0x80000, MAC,
                                     b'link up\0' + bytes(range(16)) + b'\x65\x00\x00\x01')
    yield 'response_all_fields', frame(
        b'OBCR', 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x10000 | 0x40000 | 0x80000,
        MAC, b'\x01\x02\x03\x04' * 3 + b'\x00\x00\x01\x00' + b'i1\0dev\0prod\0fw\0i2\0txt\0'
        + b'\x16' * 16 + b'\x80' * 128 + b'\x65\x00\x00\x00')
    yield 'write_command_fields', frame(
        b'OBCC', 0x1 | 0x4 | 0x20 | 0x80 | 0x10000 | 0x20000, MAC,
        b'\xc0\xa8\x00\x01' + b'\x00\x00\x00\x2a' + b'new-name\0' + b'note\0' + b'\x11' * 16,
        payload([(name(0x0100, 0x0101), VALUES['ipaddress'])], pdu=0xA3))
    for kind, value in VALUES.items():
        yield 'response_' + kind, frame(ber=payload([(name(0x8300, 0x8350), value)]))
    yield 'response_every_type', frame(ber=payload(
        [(name(0x8300, 0x8350 + i), v) for i, v in enumerate(VALUES.values())]))
    yield 'dns_write', frame(b'OBCC', 0, MAC, ber=payload([
        (name(0x8300, 0x8350), VALUES['ipaddress']),
        (name(0x8300, 0x8351), tlv(0x04, b'corp.example')),
        (name(0x8300, 0x8353), tlv(0x04, b'lab.example')),
        (name(0x8300, 0x8320), integer(1, 0x01)),
        (name(0x8300, 0x8331), tlv(0x40, bytes([10, 0, 0, 53]))),
        (name(0x8300, 0x8330), tlv(0x40, bytes([10, 0, 0, 54]))),
        (name(0x8300, 0x8360), integer(1, 0x0A))], pdu=0xA3, community=b'admin:pw'))
    yield 'reset_request', frame(b'OBCC', 0, MAC, ber=payload(
        [(oid(ROOT), tlv(0x05, b''))], pdu=0xF2))
    yield 'error_reply', frame(ber=payload([(name(0x0200, 0x02B0), tlv(0x05, b''))], status=6, index=1))
    for n in (127, 128, 200, 300, 1500):
        yield 'string_%d' % n, frame(ber=payload(
            [(name(0x8300, 0x8351), tlv(0x04, bytes(i & 0xFF for i in range(n))))],
            community=b'c' * min(n, 200)))
    # Long-form lengths with more octets than needed.
    item = b'\x30\x84\x00\x00\x00\x15' + name(1, 2) + b'\x04\x82\x00\x02ab'
    body = integer(1) + integer(0) + integer(0) + b'\x30\x81' + bytes([len(item)]) + item
    pdu = b'\xa2\x83' + len(body).to_bytes(3, 'big') + body
    inner = integer(0) + b'\x04\x80' + pdu
    yield 'long_form_lengths', frame(ber=b'\x30\x82' + len(inner).to_bytes(2, 'big') + inner)
    yield 'many_items', frame(ber=payload(
        [(name(i, i), integer(i * 1000)) for i in range(60)]))
    # Near misses.
    yield 'short_13', frame(b'OBCR', 0, MAC)[:13]
    yield 'response_broadcast', frame(b'OBCR', 0, BROADCAST)
    yield 'text_without_block', frame(b'OBCR', 0x10000, MAC, b'abc\0' + b'\0' * 8)
    yield 'empty_item_list', frame(ber=tlv(0x30, integer(0) + tlv(0x04, b':') + tlv(
        0xA2, integer(1) + integer(0) + integer(0) + tlv(0x30, b''))))
    yield 'ipaddress_3', frame(ber=payload([(name(1, 1), tlv(0x40, b'\x01\x02\x03'))]))
    yield 'oid_33_parts', frame(ber=payload([(name(1, 1), oid((1, 3) + (7,) * 31))]))
    # An outer length of 2^32 + n, which only wraps to n in 32 bits.
    inner = payload([(name(1, 1), integer(7))])[2:]
    yield 'length_wraps', frame(ber=b'\x30\x85\x01\x00\x00\x00' + bytes([len(inner)]) + inner)


def main():
    os.makedirs(OUT, exist_ok=True)
    for entry in os.listdir(OUT):
        os.remove(os.path.join(OUT, entry))
    for label, data in seeds():
        with open(os.path.join(OUT, label), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
