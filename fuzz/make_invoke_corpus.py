#!/usr/bin/python3
"""Writes the seed corpus of fuzz_invoke (fuzz/corpus/invoke/).

One seed per method with arguments of the declared types, as an early-bound
client passes them, and a few calls as a script passes them (doubles,
booleans, numeric texts, references to variants). The encoding is the one
fuzz_invoke.cpp reads. Run from anywhere; it rewrites the folder beside
this script.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, 'corpus', 'invoke')

# Scalar type indexes of the harness, and its argument categories (top 3 bits).
EMPTY, NULL, I1, UI1, I2, UI2, I4, UI4, INT, UINT, I8, UI8, R4, R8, BOOL, BSTR = range(16)
SCALAR, BYREF, BYREF_VARIANT, NULL_REF, BUFFER = 0, 3, 4, 5, 6

# Shape: argument count, pVarResult and puArgErr given.
WITH_RESULT = 0x30


def scalar(kind, value=0):
    if kind == BSTR:
        text = str(value).encode('ascii')
        return bytes([SCALAR << 5 | BSTR, 1, len(text)]) + text
    if kind == BOOL:  # odd: VARIANT_TRUE; even: the next 8 bytes
        return bytes([SCALAR << 5 | BOOL, 1]) if value else bytes([SCALAR << 5 | BOOL, 0]) + bytes(8)
    if kind == R8:
        return bytes([SCALAR << 5 | R8]) + struct.pack('<d', value)
    if kind == R4:
        return bytes([SCALAR << 5 | R4]) + struct.pack('<f', value) + bytes(4)
    if kind in (EMPTY, NULL):
        return bytes([SCALAR << 5 | kind])
    return bytes([SCALAR << 5 | kind]) + struct.pack('<Q', value & 0xFFFFFFFFFFFFFFFF)


def byref(kind, value=0):
    # The referenced scalar is encoded as a by-value one, behind the BYREF
    # tag (VT_UI1 is a buffer instead: use buffer()).
    assert kind != UI1
    return bytes([BYREF << 5 | kind]) + scalar(kind, value)[1:]


def buffer(content=b''):
    return bytes([BUFFER << 5, len(content)]) + content


def wrapped(argument):
    return bytes([BYREF_VARIANT << 5]) + argument


# The parameters of each method in declaration order, pRc left out.
S, B, N, T, BUF, SOUT, IOUT = 'short', 'byte', 'int', 'text', 'buf', 'shortout', 'intout'
METHODS = [
    (1, 'select_device', [BUF]),
    (2, 'get_device_list', [IOUT, BUF]),
    (3, 'login', [T, T, T]),
    (4, 'get_wan', [BUF, IOUT, BUF, IOUT, BUF, IOUT, IOUT, IOUT]),
    (5, 'set_wan', [B, T, T, N, N, N]),
    (6, 'get_lan', [IOUT, IOUT]),
    (7, 'set_lan', [N, N]),
    (8, 'reboot', []),
    (9, 'get_fl', [BUF, BUF, BUF, IOUT, BUF]),
    (10, 'set_fl', [B, B, T]),
    (11, 'get_device_list_ext', [IOUT, BUF, BUF, BUF, BUF]),
    (12, 'get_hl', [IOUT, BUF, SOUT, BUF, IOUT, BUF, IOUT, BUF, IOUT]),
    (13, 'set_hl', [T, S, B, T, T, N]),
    (14, 'get_dns', [IOUT, IOUT, BUF, IOUT, BUF, BUF, IOUT, IOUT, BUF]),
    (15, 'set_dns', [N, T, T, B, N, N, B]),
    (16, 'reset', []),
    (17, 'get_int_parm', [S, S, B, IOUT]),
    (18, 'set_int_parm', [S, S, B, N]),
    (19, 'get_string_parm', [S, S, IOUT, BUF]),
    (20, 'set_string_parm', [S, S, N, BUF]),
]


def typed(kind, i):
    return {
        S: scalar(I2, 0x0A60 + i),
        B: scalar(UI1, 1),
        N: scalar(I4, 0x0100A8C0),
        T: scalar(BSTR, 'admin'),
        BUF: buffer(b'\x02\x43\x56\x00\x00\x01'),
        SOUT: byref(I2, 0),
        IOUT: byref(I4, 300),
    }[kind]


def call(dispid, arguments, fake=0):
    # rgvarg holds the last argument first.
    body = b''.join(reversed(arguments))
    return bytes([dispid, WITH_RESULT | len(arguments), fake]) + body


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        os.remove(os.path.join(OUT, name))
    seeds = {}
    for dispid, name, params in METHODS:
        seeds[name] = call(dispid, [typed(k, i) for i, k in enumerate(params)])
    # With the result as a trailing reference, and an appliance that refuses.
    seeds['get_lan_trailing_rc'] = call(6, [byref(I4), byref(I4), byref(I4, -1)], fake=2)
    # As scripts pass them.
    seeds['script_set_int_doubles'] = call(
        18, [scalar(R8, -32000.0), scalar(R8, 2.5), scalar(BOOL, True), scalar(R8, 4294967295.0)])
    seeds['script_set_int_texts'] = call(
        18, [scalar(BSTR, ' 33536 '), scalar(BSTR, '-7'), scalar(BSTR, '2.5E1'),
             scalar(BSTR, '1e-3')])
    seeds['script_set_int_references'] = call(
        18, [byref(I2, -1), wrapped(scalar(I4, 5)), wrapped(byref(I2, 2)), byref(R8, 1.5)])
    seeds['script_set_fl_numbers'] = call(
        10, [scalar(R4, 1.0), byref(BOOL, False), scalar(R8, 1e20)])
    seeds['script_login_references'] = call(
        3, [byref(BSTR, 'admin'), wrapped(scalar(BSTR, 'tulip')), scalar(EMPTY)])
    seeds['script_set_lan_overflow'] = call(7, [scalar(R8, 4294967296.0), scalar(UI8, 1 << 63)])
    # Every by-reference parameter a script's variable, pRc too; byte inputs
    # as a MAC text.
    for dispid, name, params in METHODS:
        if not any(k in (BUF, SOUT, IOUT) for k in params):
            continue
        inputs = dispid in (1, 20)
        seeds['script_variables_' + name] = call(dispid, [
            wrapped(scalar(I2, 300)) if k == IOUT
            else wrapped(scalar(BSTR, '02:43:56:00:00:01')) if k == BUF and inputs
            else wrapped(scalar(EMPTY)) if k in (BUF, SOUT)
            else typed(k, i) for i, k in enumerate(params)] + [wrapped(scalar(EMPTY))])
    seeds['nested_variant_reference'] = call(17, [
        wrapped(wrapped(scalar(I4, 1))), scalar(I2, 1), scalar(UI1, 2), byref(I4)])
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
