"""A method's parameters as the type library record spells them, and the
VARIANTs of one Invoke built from Python values."""

import collections
import ctypes
import re

from .errors import Error
from .runtime import (VT_BOOL, VT_BSTR, VT_BYREF, VT_EMPTY, VT_I2, VT_I4, VT_I8, VT_NULL,
                      VT_R8, VT_UI1, VT_UI4, runtime)

# Every buffer handed to the object is at least this big: more than any
# method writes, so a buffer given too small is cut, never overrun.
_MIN_BUFFER = 64 * 1024

# The declarations the type library record spells, by kind.
_KINDS = {
    ("in", "short"): "number", ("in", "unsigned char"): "number", ("in", "int"): "number",
    ("in", "LPSTR"): "text", ("in", "unsigned char*"): "bytes",
    ("in, out", "unsigned char*"): "buffer", ("out", "unsigned char*"): "byte_out",
    ("out", "short*"): "short_out", ("out", "int*"): "int_out", ("in, out", "int*"): "int_inout",
    ("out, retval", "int*"): "retval",
}
_OUTPUT_KINDS = ("buffer", "byte_out", "short_out", "int_out", "int_inout")
_DECL = re.compile(r"\s*\[([^\]]*)\]\s*(.+?)\s+(\w+)\s*(?:,|$)")

_Param = collections.namedtuple("_Param", "name kind decl")


class MethodInfo:
    """One method: name, dispatch id, parameters but pRc, and the tuple of its outputs."""

    def __init__(self, name, dispid, params):
        self.name = name
        self.dispid = dispid
        self.params = [p for p in params if p.kind != "retval"]
        self.has_retval = len(self.params) != len(params)
        outs = [p.name for p in self.params if p.kind in _OUTPUT_KINDS]
        self.outputs = collections.namedtuple(name + "Outputs", outs) if outs else None


def parse_params(method, text):
    """The registered Params text ('[in] short SubjectId, ...') as _Param rows."""
    params, pos = [], 0
    while pos < len(text):
        m = _DECL.match(text, pos)
        if not m:
            raise Error("%s: cannot read the registered parameters %r" % (method, text))
        attrs = ", ".join(a.strip() for a in m.group(1).split(","))
        kind = _KINDS.get((attrs, m.group(2)))
        if kind is None:
            raise Error("%s: parameter %s has a declaration this module does not know: [%s] %s"
                        % (method, m.group(3), attrs, m.group(2)))
        params.append(_Param(m.group(3), kind, "[%s] %s" % (attrs, m.group(2))))
        pos = m.end()
    return params


class Call:
    """The VARIANTs of one Invoke and everything they point at."""

    def __init__(self, info):
        self.info = info
        self.keep = []       # ctypes objects that must outlive the call
        self.bstrs = []
        self.outputs = []    # (param, reader) in parameter order

    def fail(self, param, value, takes):
        raise TypeError("%s: argument %s (%s) takes %s, not %s" % (
            self.info.name, param.name, param.decl, takes, type(value).__name__))

    def number(self, var, value, param, takes):
        if isinstance(value, bool):
            var.vt, var.v.boolVal = VT_BOOL, -1 if value else 0
        elif isinstance(value, int):
            if -2**31 <= value < 2**31:
                var.vt, var.v.lVal = VT_I4, value
            elif 0 <= value < 2**32:
                var.vt, var.v.ulVal = VT_UI4, value
            elif -2**63 <= value < 2**63:
                var.vt, var.v.llVal = VT_I8, value   # the server refuses it: DISP_E_OVERFLOW
            else:
                raise OverflowError("%s: argument %s (%s): %d does not fit in 64 bits" % (
                    self.info.name, param.name, param.decl, value))
        elif isinstance(value, float):
            var.vt, var.v.dblVal = VT_R8, value
        elif isinstance(value, str):
            self.bstr(var, value)
        else:
            self.fail(param, value, takes)

    def bstr(self, var, text):
        units = text.encode("utf-16-le", "surrogatepass")
        b = runtime().comrt_SysAllocStringLen(units, len(units) // 2)
        if not b:
            raise MemoryError("SysAllocStringLen")
        self.bstrs.append(b)
        var.vt, var.v.ptr = VT_BSTR, b

    def byref(self, var, vt, cell):
        self.keep.append(cell)
        var.vt, var.v.ptr = VT_BYREF | vt, ctypes.addressof(cell)

    def block(self, data, size):
        cell = ctypes.create_string_buffer(max(size, _MIN_BUFFER))
        ctypes.memmove(cell, bytes(data), len(data))
        return cell

    def bind(self, var, param, value, given):
        kind = param.kind
        if kind == "number":
            self.number(var, value, param, "an int, float, bool or numeric str")
        elif kind == "text":
            if value is None:
                var.vt = VT_NULL
            elif isinstance(value, (bytes, bytearray)):
                self.byref(var, VT_UI1, self.block(value, len(value) + 1))
            else:
                self.number(var, value, param, "a str, bytes or None")
        elif kind == "bytes":
            if value is None:
                var.vt = VT_EMPTY
            elif isinstance(value, (bytes, bytearray, memoryview)):
                self.byref(var, VT_UI1, self.block(value, len(value)))
            else:
                self.fail(param, value, "bytes")
        elif kind in ("buffer", "byte_out"):
            self.bind_buffer(var, param, value, given)
        else:
            self.bind_cell(var, param, value, given)

    def bind_buffer(self, var, param, value, given):
        if given and value is None:
            var.vt = VT_EMPTY
            self.outputs.append((param, lambda: None))
        elif not given and param.kind == "byte_out":
            cell = self.block(b"", 1)
            self.byref(var, VT_UI1, cell)
            self.outputs.append((param, lambda: cell.raw[0]))
        elif isinstance(value, bool) or not isinstance(value, (int, bytearray, bytes)):
            if not given:
                raise TypeError("%s: argument %s (%s) is a buffer: pass its size or a bytearray"
                                % (self.info.name, param.name, param.decl))
            self.fail(param, value, "a size or a bytearray")
        else:
            if isinstance(value, int):
                if value < 0:
                    raise ValueError("%s: argument %s: a buffer size cannot be negative"
                                     % (self.info.name, param.name))
                size, target = value, None
                cell = self.block(b"", size)
            else:
                size, target = len(value), value
                cell = self.block(value, size)
            self.byref(var, VT_UI1, cell)

            def read(cell=cell, size=size, target=target):
                data = cell.raw[:size]
                if isinstance(target, bytearray):
                    target[:] = data
                return data
            self.outputs.append((param, read))

    def bind_cell(self, var, param, value, given):
        ctype, vt = (ctypes.c_int16, VT_I2) if param.kind == "short_out" else (ctypes.c_int32, VT_I4)
        if given and value is None:
            var.vt = VT_EMPTY
            self.outputs.append((param, lambda: None))
            return
        if param.kind == "int_inout":
            value = 0 if not given else value
            if isinstance(value, bool) or not isinstance(value, int):
                self.fail(param, value, "an int")
            if not -2**31 <= value < 2**32:
                raise OverflowError("%s: argument %s (%s): %d does not fit in 32 bits" % (
                    self.info.name, param.name, param.decl, value))
            cell = ctype(value if value < 2**31 else value - 2**32)
        else:
            if given:
                self.fail(param, value, "nothing (leave it out) or None")
            cell = ctype()
        self.byref(var, vt, cell)
        self.outputs.append((param, lambda: cell.value))

    def free(self):
        rt = runtime()
        for b in self.bstrs:
            rt.comrt_SysFreeString(b)
        self.bstrs = []
