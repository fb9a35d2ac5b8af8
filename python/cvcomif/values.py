"""Addresses and texts as the interface holds them."""

import re
import socket
import sys


def ip(text):
    """'192.168.0.1' as the interface's IPv4 value: bytes in memory in wire order."""
    return int.from_bytes(socket.inet_aton(text), sys.byteorder, signed=True)


def ip_text(value):
    """An IPv4 value of the interface as dotted text."""
    return socket.inet_ntoa((value & 0xFFFFFFFF).to_bytes(4, sys.byteorder))


def mac(text):
    """'02:43:56:00:00:01' (or with '-') as 6 bytes."""
    parts = re.split("[:-]", text)
    if len(parts) != 6 or not all(re.fullmatch("[0-9A-Fa-f]{2}", p) for p in parts):
        raise ValueError("not a MAC address: %r" % text)
    return bytes(int(p, 16) for p in parts)


def mac_text(data):
    """6 bytes as '02:43:56:00:00:01'."""
    return ":".join("%02X" % b for b in bytes(data)[:6])


def cstr(data):
    """The Latin-1 text in a byte buffer up to its first zero byte."""
    data = bytes(data)
    end = data.find(b"\0")
    return (data if end < 0 else data[:end]).decode("latin-1")
