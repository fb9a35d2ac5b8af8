"""Exceptions and the names of HRESULTs and result codes."""

from .names import HRESULT_NAMES, RESULT_NAMES


def hresult_name(hr):
    """'DISP_E_TYPEMISMATCH' for 0x80020005 (also given negative); else its hex."""
    hr &= 0xFFFFFFFF
    return HRESULT_NAMES.get(hr, "HRESULT 0x%08X" % hr)


def result_name(rc):
    """'CV_COMMUNICATION_BROKEN' for 3, 'success' for 0, else 'Unknown error'."""
    return RESULT_NAMES.get(rc, "Unknown error")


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
