"""Exceptions and the names of HRESULTs and result codes."""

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


class UnknownName(ComError, AttributeError):
    pass


class ResultError(Error):
    """A method answered a non-zero result code: `rc`, `name`, `outputs`."""

    def __init__(self, method, rc, outputs):
        self.rc = rc
        self.name = result_name(rc)
        self.method = method
        self.outputs = outputs
        super().__init__("%s: %s (%d)" % (method, self.name, rc))
