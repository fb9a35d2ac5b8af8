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

libcomrt.so is found through $CVCOMIF_COMRT (a path), else in the
installation the module is part of (the Debian package's runtime folder),
else on the dynamic loader's search path. The registry is the runtime's ($CVCOM_REGISTRY, ...).
"""

import ctypes
import weakref

from .arguments import Call, MethodInfo, parse_params
from .errors import ComError, Error, ResultError, UnknownName, hresult_name, result_name
from .runtime import (CLSCTX_INPROC_SERVER, DISP_E_UNKNOWNNAME, DISPATCH_METHOD, DISPPARAMS,
                      GUID, IID_IDISPATCH, IID_NULL, LOCALE_USER_DEFAULT, SLOT_GETIDSOFNAMES,
                      SLOT_INVOKE, VARIANT, VT_I4, free_unused_libraries, live_objects,
                      loaded_libraries, ole, reg_subkeys, reg_value, release_object, runtime, vcall)
from .values import cstr, ip, ip_text, mac, mac_text

__all__ = [
    "CreateObject", "Object", "Error", "ComError", "ResultError",
    "hresult_name", "result_name", "ip", "ip_text", "mac", "mac_text", "cstr",
    "live_objects", "loaded_libraries", "free_unused_libraries",
]


def _interface_methods(clsid):
    """{dispid: (name, Params text)} of the interfaces in the class's type library record.

    The object's IDispatch serves the members of all of them (ICCvComIf and
    ICCvComIfRequests), each under a dispatch id of its own."""
    libid = reg_value("CLSID\\%s\\TypeLib" % clsid)
    methods = {}
    if libid:
        for iid in reg_subkeys("Interface"):
            base = "Interface\\" + iid
            if (reg_value(base + "\\TypeLib") or "").upper() != libid.upper():
                continue
            for d in reg_subkeys(base + "\\Methods"):
                key = base + "\\Methods\\" + d
                if d.isdigit():
                    methods[int(d)] = (reg_value(key) or "", reg_value(key, "Params") or "")
    return methods


class Object:
    """One automation object, called through IDispatch by method name."""

    def __init__(self, pointer, progid, methods):
        self._ptr = pointer
        self._progid = progid
        self._methods = methods          # {dispid: (name, Params)}
        self._infos = {}                 # lower-case name -> MethodInfo
        self._finalizer = weakref.finalize(self, release_object, pointer)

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
        text = ole(name)
        names[0] = ctypes.addressof(text)
        dispid = ctypes.c_int32(-1)
        hr = vcall(ptr, SLOT_GETIDSOFNAMES, ctypes.c_int32,
                    [ctypes.POINTER(GUID), ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32,
                     ctypes.POINTER(ctypes.c_int32)],
                    ctypes.byref(IID_NULL), names, 1, LOCALE_USER_DEFAULT, ctypes.byref(dispid))
        if hr & 0xFFFFFFFF == DISP_E_UNKNOWNNAME:
            raise UnknownName(hr, "GetIDsOfNames(%s)" % name)
        if hr < 0:
            raise ComError(hr, "GetIDsOfNames(%s)" % name)
        if dispid.value not in self._methods:
            raise Error("%s: dispatch id %d has no registered description" % (name, dispid.value))
        reg_name, params = self._methods[dispid.value]
        info = MethodInfo(reg_name, dispid.value, parse_params(reg_name, params))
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
        call = Call(info)
        try:
            for i, p in enumerate(info.params):
                # COM's order: rgvarg[0] is the last argument.
                call.bind(variants[n - 1 - i], p, values.get(p.name), p.name in values)
            params = DISPPARAMS(variants if n else None, None, n, 0)
            result = VARIANT()
            arg_err = ctypes.c_uint32(0xFFFFFFFF)
            ptr = self._live()
            hr = vcall(ptr, SLOT_INVOKE, ctypes.c_int32,
                        [ctypes.c_int32, ctypes.POINTER(GUID), ctypes.c_uint32, ctypes.c_uint16,
                         ctypes.POINTER(DISPPARAMS), ctypes.POINTER(VARIANT), ctypes.c_void_p,
                         ctypes.POINTER(ctypes.c_uint32)],
                        info.dispid, ctypes.byref(IID_NULL), LOCALE_USER_DEFAULT,
                        DISPATCH_METHOD, ctypes.byref(params), ctypes.byref(result), None,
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
            runtime().comrt_VariantClear(ctypes.byref(result))
        finally:
            call.free()
        if info.has_retval and rc != 0:
            raise ResultError(info.name, rc, outputs)
        return outputs


def CreateObject(progid, *, wait_ms=None, retries=None):
    """A new object of the class registered under `progid`, as a script's CreateObject.

    wait_ms and retries, when given, set how the object sends its requests
    (CvComSetReplyWait and CvComSetRetries of its second interface): the
    wait for each answer, and how often a request that is safe to repeat
    is sent again when its answer is lost. Which requests are repeated is
    the library's rule, the same for every client."""
    rt = runtime()
    clsid = GUID()
    hr = rt.comrt_CLSIDFromProgID(ole(progid), ctypes.byref(clsid))
    if hr < 0:
        raise ComError(hr, "CLSIDFromProgID(%s)" % progid)
    ptr = ctypes.c_void_p()
    hr = rt.comrt_CoCreateInstance(ctypes.byref(clsid), None, CLSCTX_INPROC_SERVER,
                                   ctypes.byref(IID_IDISPATCH), ctypes.byref(ptr))
    if hr < 0:
        raise ComError(hr, "CoCreateInstance(%s)" % progid)
    try:
        methods = _interface_methods(str(clsid))
        if not methods:
            raise Error("%s: no interface description registered for class %s" % (progid, clsid))
    except BaseException:
        release_object(ptr.value)
        raise
    obj = Object(ptr.value, progid, methods)
    try:
        if wait_ms is not None:
            obj.CvComSetReplyWait(wait_ms)
        if retries is not None:
            obj.CvComSetRetries(retries)
    except BaseException:
        obj.release()
        raise
    return obj
