"""libcomrt.so through ctypes: COM's structures, the runtime's C entry
points (platform/com/comrt_c.h), registry reads and virtual-table calls."""

import ctypes
import os
import threading

S_OK = 0
E_OUTOFMEMORY = 0x8007000E
DISP_E_UNKNOWNNAME = 0x80020006
CLSCTX_INPROC_SERVER = 0x1
DISPATCH_METHOD = 0x1
LOCALE_USER_DEFAULT = 0x0400

VT_EMPTY, VT_NULL, VT_I2, VT_I4, VT_R8, VT_BSTR = 0, 1, 2, 3, 5, 8
VT_BOOL, VT_UI1, VT_UI4, VT_I8, VT_BYREF = 11, 17, 19, 20, 0x4000


class GUID(ctypes.Structure):
    _fields_ = [("Data1", ctypes.c_uint32), ("Data2", ctypes.c_uint16),
                ("Data3", ctypes.c_uint16), ("Data4", ctypes.c_uint8 * 8)]

    def __str__(self):
        d = bytes(self.Data4)
        return "{%08X-%04X-%04X-%s-%s}" % (self.Data1, self.Data2, self.Data3,
                                          d[:2].hex().upper(), d[2:].hex().upper())


def _guid(d1, d2, d3, d4):
    return GUID(d1, d2, d3, (ctypes.c_uint8 * 8)(*d4))


IID_NULL = GUID()
IID_IDISPATCH = _guid(0x00020400, 0, 0, [0xC0, 0, 0, 0, 0, 0, 0, 0x46])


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


def _comrt_path():
    """$CVCOMIF_COMRT; else the runtime of the installation this module is
    part of; else libcomrt.so from the dynamic loader's path."""
    given = os.environ.get("CVCOMIF_COMRT")
    if given:
        return given
    try:
        from . import _installed
    except ImportError:
        return "libcomrt.so"
    return os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                         _installed.COMRT))


_lock = threading.Lock()
_rt = None


def runtime():
    """libcomrt.so with its C entry points typed; CoInitialize once."""
    global _rt
    with _lock:
        if _rt is None:
            lib = ctypes.CDLL(_comrt_path())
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
    return runtime().comrt_CoLiveObjectCount()


def loaded_libraries():
    """Server libraries the runtime holds loaded."""
    return runtime().comrt_CoLoadedLibraryCount()


def free_unused_libraries():
    """Unloads the server libraries that say they can go (CoFreeUnusedLibraries)."""
    runtime().comrt_CoFreeUnusedLibraries()


def registry(fn, path, key):
    """A registry text through comrt_RegGetValue / comrt_RegEnumKey, or None."""
    needed = ctypes.c_uint32(256)
    while True:
        buf = ctypes.create_string_buffer(needed.value)
        hr = fn(path.encode(), key, buf, len(buf), ctypes.byref(needed)) & 0xFFFFFFFF
        if hr == E_OUTOFMEMORY and needed.value > len(buf):
            continue
        if hr != S_OK:
            return None
        return buf.value.decode("utf-8", "replace")


def reg_value(path, name=""):
    return registry(runtime().comrt_RegGetValue, path, name.encode())


def reg_subkeys(path):
    out, i = [], 0
    while True:
        name = registry(runtime().comrt_RegEnumKey, path, i)
        if name is None:
            return out
        out.append(name)
        i += 1


_prototypes = {}


def vcall(obj, slot, restype, argtypes, *args):
    """Slot `slot` of the object's virtual table, called with `obj` first."""
    key = (restype, tuple(argtypes))
    proto = _prototypes.get(key)
    if proto is None:
        proto = _prototypes[key] = ctypes.CFUNCTYPE(restype, ctypes.c_void_p, *argtypes)
    vtbl = ctypes.cast(obj, ctypes.POINTER(ctypes.c_void_p))[0]
    fn = ctypes.cast(vtbl, ctypes.POINTER(ctypes.c_void_p))[slot]
    return proto(fn)(obj, *args)


SLOT_RELEASE, SLOT_GETIDSOFNAMES, SLOT_INVOKE = 2, 5, 6


def release_object(pointer):
    vcall(pointer, SLOT_RELEASE, ctypes.c_uint32, [])


def ole(text):
    """A zero-terminated OLECHAR (UTF-16) copy of text."""
    units = text.encode("utf-16-le")
    return ctypes.create_string_buffer(units + b"\0\0", len(units) + 2)
