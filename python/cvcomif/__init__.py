"""CvComIf objects from Python, late bound through IDispatch.

Needs nothing but the standard library: ctypes over the COM runtime
stand-in libcomrt.so (its C entry points, platform/com/comrt_c.h).

    import cvcomif
    with cvcomif.CreateObject("CvComIf.CCvComIf") as cv:
        count, macs = cv.CvComGetDeviceList(300, 300 * 6)

An object is created by ProgID as a script's CreateObject does, asked for
IDispatch, and each method is called by name: GetIDsOfNames gives its
dispatch id, Invoke calls it. What each parameter is comes from the type
library record the server registered (Interface\\{iid}\\Methods), so a
call takes the method's inputs by position or by parameter name and gives
back its outputs:

- [in] numbers take int, float, bool or a numeric str (the server coerces
  them as COM does); [in] LPSTR takes str (Latin-1), bytes, or None (a null
  pointer); [in] unsigned char* takes bytes.
- [out] int*, short* and unsigned char* may be left out (the value comes
  back) or given as None (a null pointer). [in, out] int* takes an int.
  Byte buffers ([in, out] unsigned char*, and an [out] one that a method
  fills with more than one byte) take a size or a bytearray, which is
  filled in place; either way the bytes come back. Every buffer handed to
  the server is at least 64 KiB, more than any method writes, so a short
  one cannot be overrun.
- The outputs come back as a named tuple in parameter order (None when a
  method has none). The result code [out, retval] pRc is checked: a
  non-zero one raises ResultError (with the outputs), a failed HRESULT
  raises ComError naming it, a Python value of a type no parameter takes
  raises TypeError before anything is called.

The object is released by `release()`, at the end of a `with` block, or
when it is garbage collected, whichever comes first, exactly once.

libcomrt.so is found through $CVCOMIF_COMRT (a path), else the dynamic
loader's search path. The registry is the runtime's ($CVCOM_REGISTRY, ...).
"""

import collections
import ctypes
import os
import re
import socket
import sys
import threading
import weakref

__all__ = [
    "CreateObject", "Object", "Error", "ComError", "ResultError",
    "hresult_name", "result_name", "ip", "ip_text", "mac", "mac_text", "cstr",
    "live_objects", "loaded_libraries", "free_unused_libraries",
]

# HRESULTs by the names COM (and platform/com/com_types.h) gives them.
_HRESULT_NAMES = {
    0x00000000: "S_OK",
    0x00000001: "S_FALSE",
    0x80004001: "E_NOTIMPL",
    0x80004002: "E_NOINTERFACE",
    0x80004003: "E_POINTER",
    0x80004005: "E_FAIL",
    0x8000FFFF: "E_UNEXPECTED",
    0x80070005: "E_ACCESSDENIED",
    0x8007000E: "E_OUTOFMEMORY",
    0x80070057: "E_INVALIDARG",
    0x80040110: "CLASS_E_NOAGGREGATION",
    0x80040111: "CLASS_E_CLASSNOTAVAILABLE",
    0x80040150: "REGDB_E_READREGDB",
    0x80040151: "REGDB_E_WRITEREGDB",
    0x80040152: "REGDB_E_KEYMISSING",
    0x80040154: "REGDB_E_CLASSNOTREG",
    0x80040200: "SELFREG_E_TYPELIB",
    0x80040201: "SELFREG_E_CLASS",
    0x800401F3: "CO_E_CLASSSTRING",
    0x800401F8: "CO_E_DLLNOTFOUND",
    0x800401F9: "CO_E_ERRORINDLL",
    0x80020001: "DISP_E_UNKNOWNINTERFACE",
    0x80020003: "DISP_E_MEMBERNOTFOUND",
    0x80020004: "DISP_E_PARAMNOTFOUND",
    0x80020005: "DISP_E_TYPEMISMATCH",
    0x80020006: "DISP_E_UNKNOWNNAME",
    0x80020007: "DISP_E_NONAMEDARGS",
    0x80020008: "DISP_E_BADVARTYPE",
    0x80020009: "DISP_E_EXCEPTION",
    0x8002000A: "DISP_E_OVERFLOW",
    0x8002000B: "DISP_E_BADINDEX",
    0x8002000E: "DISP_E_BADPARAMCOUNT",
}

# The public result codes by the names cvclient gives them (client/cvclient/results.cpp).
_RESULT_NAMES = {
    0: "success",
    1: "CV_SYNTAX_OR_SEMANTIC_ERROR",
    2: "CV_AUTHENTICATION_FAILED",
    3: "CV_COMMUNICATION_BROKEN",
    4: "CV_DATA_INCOMPLETE",
    5: "CV_RESOURCE_LACK",
}

_S_OK = 0
_E_OUTOFMEMORY = 0x8007000E
_DISP_E_UNKNOWNNAME = 0x80020006
_CLSCTX_INPROC_SERVER = 0x1
_DISPATCH_METHOD = 0x1
_LOCALE_USER_DEFAULT = 0x0400
_MIN_BUFFER = 64 * 1024

VT_EMPTY, VT_NULL, VT_I2, VT_I4, VT_R8, VT_BSTR = 0, 1, 2, 3, 5, 8
VT_BOOL, VT_UI1, VT_UI4, VT_I8, VT_BYREF = 11, 17, 19, 20, 0x4000


def hresult_name(hr):
    """'DISP_E_TYPEMISMATCH' for 0x80020005 (also given negative); else its hex."""
    hr &= 0xFFFFFFFF
    return _HRESULT_NAMES.get(hr, "HRESULT 0x%08X" % hr)


def result_name(rc):
    """'CV_COMMUNICATION_BROKEN' for 3, 'success' for 0, else 'Unknown error'."""
    return _RESULT_NAMES.get(rc, "Unknown error")


class Error(Exception):
    """Everything this module raises about the runtime and the object."""


class ComError(Error):
    """A failed HRESULT: `hresult` (unsigned), `name`, and where it came from."""

    def __init__(self, hresult, what, argument=None):
        self.hresult = hresult & 0xFFFFFFFF
        self.name = hresult_name(self.hresult)
        self.argument = argument
        text = "%s failed: %s (0x%08X)" % (what, self.name, self.hresult)
        if argument:
            text += ", argument %s" % argument
        super().__init__(text)


class _UnknownName(ComError, AttributeError):
    pass


class ResultError(Error):
    """A method answered a non-zero result code: `rc`, `name`, `outputs`."""

    def __init__(self, method, rc, outputs):
        self.rc = rc
        self.name = result_name(rc)
        self.method = method
        self.outputs = outputs
        super().__init__("%s: %s (%d)" % (method, self.name, rc))


# ---------------------------------------------------------------- ctypes


class GUID(ctypes.Structure):
    _fields_ = [("Data1", ctypes.c_uint32), ("Data2", ctypes.c_uint16),
                ("Data3", ctypes.c_uint16), ("Data4", ctypes.c_uint8 * 8)]

    def __str__(self):
        d = bytes(self.Data4)
        return "{%08X-%04X-%04X-%s-%s}" % (self.Data1, self.Data2, self.Data3,
                                          d[:2].hex().upper(), d[2:].hex().upper())


def _guid(d1, d2, d3, d4):
    return GUID(d1, d2, d3, (ctypes.c_uint8 * 8)(*d4))


_IID_NULL = GUID()
_IID_IDISPATCH = _guid(0x00020400, 0, 0, [0xC0, 0, 0, 0, 0, 0, 0, 0x46])


class _VariantValue(ctypes.Union):
    _fields_ = [("llVal", ctypes.c_int64), ("lVal", ctypes.c_int32), ("ulVal", ctypes.c_uint32),
                ("iVal", ctypes.c_int16), ("bVal", ctypes.c_uint8), ("dblVal", ctypes.c_double),
                ("boolVal", ctypes.c_int16), ("ptr", ctypes.c_void_p),
                ("record", ctypes.c_void_p * 2)]


class VARIANT(ctypes.Structure):
    _fields_ = [("vt", ctypes.c_uint16), ("wReserved1", ctypes.c_uint16),
                ("wReserved2", ctypes.c_uint16), ("wReserved3", ctypes.c_uint16),
                ("v", _VariantValue)]


assert ctypes.sizeof(VARIANT) == 8 + 2 * ctypes.sizeof(ctypes.c_void_p)


class DISPPARAMS(ctypes.Structure):
    _fields_ = [("rgvarg", ctypes.POINTER(VARIANT)), ("rgdispidNamedArgs", ctypes.c_void_p),
                ("cArgs", ctypes.c_uint32), ("cNamedArgs", ctypes.c_uint32)]


_lock = threading.Lock()
_rt = None


def _runtime():
    """libcomrt.so with its C entry points typed; CoInitialize once."""
    global _rt
    with _lock:
        if _rt is None:
            lib = ctypes.CDLL(os.environ.get("CVCOMIF_COMRT") or "libcomrt.so")
            P, I32, U32 = ctypes.c_void_p, ctypes.c_int32, ctypes.c_uint32
            sigs = {
                "comrt_CoInitialize": (I32, []),
                "comrt_CLSIDFromProgID": (I32, [P, ctypes.POINTER(GUID)]),
                "comrt_CoCreateInstance": (I32, [ctypes.POINTER(GUID), P, U32,
                                                 ctypes.POINTER(GUID), ctypes.POINTER(P)]),
                "comrt_CoFreeUnusedLibraries": (None, []),
                "comrt_CoLoadedLibraryCount": (I32, []),
                "comrt_CoLiveObjectCount": (I32, []),
                "comrt_SysAllocStringLen": (P, [P, U32]),
                "comrt_SysFreeString": (None, [P]),
                "comrt_VariantClear": (I32, [P]),
                "comrt_RegGetValue": (I32, [ctypes.c_char_p, ctypes.c_char_p, P, U32,
                                            ctypes.POINTER(U32)]),
                "comrt_RegEnumKey": (I32, [ctypes.c_char_p, U32, P, U32, ctypes.POINTER(U32)]),
            }
            for name, (res, args) in sigs.items():
                fn = getattr(lib, name)
                fn.restype, fn.argtypes = res, args
            lib.comrt_CoInitialize()
            _rt = lib
    return _rt


def live_objects():
    """Objects of in-process servers alive in this process (the runtime's count)."""
    return _runtime().comrt_CoLiveObjectCount()


def loaded_libraries():
    """Server libraries the runtime holds loaded."""
    return _runtime().comrt_CoLoadedLibraryCount()


def free_unused_libraries():
    """Unloads the server libraries that say they can go (CoFreeUnusedLibraries)."""
    _runtime().comrt_CoFreeUnusedLibraries()


def _registry(fn, path, key):
    """A registry text through comrt_RegGetValue / comrt_RegEnumKey, or None."""
    needed = ctypes.c_uint32(256)
    while True:
        buf = ctypes.create_string_buffer(needed.value)
        hr = fn(path.encode(), key, buf, len(buf), ctypes.byref(needed)) & 0xFFFFFFFF
        if hr == _E_OUTOFMEMORY and needed.value > len(buf):
            continue
        if hr != _S_OK:
            return None
        return buf.value.decode("utf-8", "replace")


def _reg_value(path, name=""):
    return _registry(_runtime().comrt_RegGetValue, path, name.encode())


def _reg_subkeys(path):
    out, i = [], 0
    while True:
        name = _registry(_runtime().comrt_RegEnumKey, path, i)
        if name is None:
            return out
        out.append(name)
        i += 1


_prototypes = {}


def _vcall(obj, slot, restype, argtypes, *args):
    """Slot `slot` of the object's virtual table, called with `obj` first."""
    key = (restype, tuple(argtypes))
    proto = _prototypes.get(key)
    if proto is None:
        proto = _prototypes[key] = ctypes.CFUNCTYPE(restype, ctypes.c_void_p, *argtypes)
    vtbl = ctypes.cast(obj, ctypes.POINTER(ctypes.c_void_p))[0]
    fn = ctypes.cast(vtbl, ctypes.POINTER(ctypes.c_void_p))[slot]
    return proto(fn)(obj, *args)


_SLOT_RELEASE, _SLOT_GETIDSOFNAMES, _SLOT_INVOKE = 2, 5, 6


def _release(pointer):
    _vcall(pointer, _SLOT_RELEASE, ctypes.c_uint32, [])


def _ole(text):
    """A zero-terminated OLECHAR (UTF-16) copy of text."""
    units = text.encode("utf-16-le")
    return ctypes.create_string_buffer(units + b"\0\0", len(units) + 2)


# ---------------------------------------------------------------- parameters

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


class _MethodInfo:
    def __init__(self, name, dispid, params):
        self.name = name
        self.dispid = dispid
        self.params = [p for p in params if p.kind != "retval"]
        self.has_retval = len(self.params) != len(params)
        outs = [p.name for p in self.params if p.kind in _OUTPUT_KINDS]
        self.outputs = collections.namedtuple(name + "Outputs", outs) if outs else None


def _parse_params(method, text):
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


def _interface_methods(clsid):
    """{dispid: (name, Params text)} of the class's interface in its type library record."""
    libid = _reg_value("CLSID\\%s\\TypeLib" % clsid)
    if libid:
        for iid in _reg_subkeys("Interface"):
            base = "Interface\\" + iid
            if (_reg_value(base + "\\TypeLib") or "").upper() != libid.upper():
                continue
            methods = {}
            for d in _reg_subkeys(base + "\\Methods"):
                key = base + "\\Methods\\" + d
                if d.isdigit():
                    methods[int(d)] = (_reg_value(key) or "", _reg_value(key, "Params") or "")
            return methods
    return {}


# ---------------------------------------------------------------- arguments


class _Call:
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
        b = _runtime().comrt_SysAllocStringLen(units, len(units) // 2)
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
        rt = _runtime()
        for b in self.bstrs:
            rt.comrt_SysFreeString(b)
        self.bstrs = []


# ---------------------------------------------------------------- the object


class Object:
    """One automation object, called through IDispatch by method name."""

    def __init__(self, pointer, progid, methods):
        self._ptr = pointer
        self._progid = progid
        self._methods = methods          # {dispid: (name, Params)}
        self._infos = {}                 # lower-case name -> _MethodInfo
        self._finalizer = weakref.finalize(self, _release, pointer)

    def __repr__(self):
        state = "released" if not self._finalizer.alive else "0x%x" % self._ptr
        return "<cvcomif.Object %s %s>" % (self._progid, state)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.release()
        return False

    @property
    def released(self):
        return not self._finalizer.alive

    def release(self):
        """Releases the object now; later calls of it raise Error. Idempotent."""
        self._finalizer()

    def __dir__(self):
        return sorted(set(super().__dir__()) | {n for n, _ in self._methods.values()})

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        info = self._method(name)
        def call(*args, **kwargs):
            return self._invoke(info, args, kwargs)
        call.__name__ = info.name
        call.__doc__ = "%s(%s)" % (info.name, ", ".join(p.decl + " " + p.name for p in info.params))
        return call

    def _live(self):
        if not self._finalizer.alive:
            raise Error("%s: the object has been released" % self._progid)
        return self._ptr

    def _method(self, name):
        info = self._infos.get(name.lower())
        if info:
            return info
        ptr = self._live()
        names = (ctypes.c_void_p * 1)()
        text = _ole(name)
        names[0] = ctypes.addressof(text)
        dispid = ctypes.c_int32(-1)
        hr = _vcall(ptr, _SLOT_GETIDSOFNAMES, ctypes.c_int32,
                    [ctypes.POINTER(GUID), ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32,
                     ctypes.POINTER(ctypes.c_int32)],
                    ctypes.byref(_IID_NULL), names, 1, _LOCALE_USER_DEFAULT, ctypes.byref(dispid))
        if hr & 0xFFFFFFFF == _DISP_E_UNKNOWNNAME:
            raise _UnknownName(hr, "GetIDsOfNames(%s)" % name)
        if hr < 0:
            raise ComError(hr, "GetIDsOfNames(%s)" % name)
        if dispid.value not in self._methods:
            raise Error("%s: dispatch id %d has no registered description" % (name, dispid.value))
        reg_name, params = self._methods[dispid.value]
        info = _MethodInfo(reg_name, dispid.value, _parse_params(reg_name, params))
        self._infos[name.lower()] = info
        return info

    def _invoke(self, info, args, kwargs):
        if len(args) > len(info.params):
            raise TypeError("%s takes at most %d arguments (%d given)"
                            % (info.name, len(info.params), len(args)))
        values = {}
        for p, v in zip(info.params, args):
            values[p.name] = v
        names = {p.name for p in info.params}
        for k, v in kwargs.items():
            if k not in names:
                raise TypeError("%s has no parameter %r" % (info.name, k))
            if k in values:
                raise TypeError("%s: argument %s given twice" % (info.name, k))
            values[k] = v
        for p in info.params:
            if p.kind in ("number", "text", "bytes") and p.name not in values:
                raise TypeError("%s: missing argument %s (%s)" % (info.name, p.name, p.decl))

        n = len(info.params)
        variants = (VARIANT * max(n, 1))()
        call = _Call(info)
        try:
            for i, p in enumerate(info.params):
                # COM's order: rgvarg[0] is the last argument.
                call.bind(variants[n - 1 - i], p, values.get(p.name), p.name in values)
            params = DISPPARAMS(variants if n else None, None, n, 0)
            result = VARIANT()
            arg_err = ctypes.c_uint32(0xFFFFFFFF)
            ptr = self._live()
            hr = _vcall(ptr, _SLOT_INVOKE, ctypes.c_int32,
                        [ctypes.c_int32, ctypes.POINTER(GUID), ctypes.c_uint32, ctypes.c_uint16,
                         ctypes.POINTER(DISPPARAMS), ctypes.POINTER(VARIANT), ctypes.c_void_p,
                         ctypes.POINTER(ctypes.c_uint32)],
                        info.dispid, ctypes.byref(_IID_NULL), _LOCALE_USER_DEFAULT,
                        _DISPATCH_METHOD, ctypes.byref(params), ctypes.byref(result), None,
                        ctypes.byref(arg_err))
            if hr < 0:
                argument = None
                if arg_err.value < n:
                    argument = info.params[n - 1 - arg_err.value].name
                raise ComError(hr, info.name, argument)
            outputs = None
            if info.outputs:
                outputs = info.outputs(*[read() for _, read in call.outputs])
            rc = result.v.lVal if result.vt == VT_I4 else 0
            _runtime().comrt_VariantClear(ctypes.byref(result))
        finally:
            call.free()
        if info.has_retval and rc != 0:
            raise ResultError(info.name, rc, outputs)
        return outputs


def CreateObject(progid):
    """A new object of the class registered under `progid`, as a script's CreateObject."""
    rt = _runtime()
    clsid = GUID()
    hr = rt.comrt_CLSIDFromProgID(_ole(progid), ctypes.byref(clsid))
    if hr < 0:
        raise ComError(hr, "CLSIDFromProgID(%s)" % progid)
    ptr = ctypes.c_void_p()
    hr = rt.comrt_CoCreateInstance(ctypes.byref(clsid), None, _CLSCTX_INPROC_SERVER,
                                   ctypes.byref(_IID_IDISPATCH), ctypes.byref(ptr))
    if hr < 0:
        raise ComError(hr, "CoCreateInstance(%s)" % progid)
    try:
        methods = _interface_methods(str(clsid))
        if not methods:
            raise Error("%s: no interface description registered for class %s" % (progid, clsid))
    except BaseException:
        _release(ptr.value)
        raise
    return Object(ptr.value, progid, methods)


# ---------------------------------------------------------------- values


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
