#!/usr/bin/python3
"""The Python module's names of result codes and HRESULTs against the C++
sources they must agree with: the clients' result names
(client/cvclient/results.cpp, with the codes of automation/include/cvcomif.h)
and the runtime's HRESULT constants (platform/com/com_types.h). No network.

  names_test.py --source DIR     # the project's source tree
"""

import argparse
import os
import re
import sys
import unittest

ARGS = None


def read(*path):
    with open(os.path.join(ARGS.source, *path), encoding="utf-8") as f:
        return f.read()


def cpp_result_names():
    """{code: name} from the rows {CV_..., "name", ...} of results.cpp."""
    codes = {m.group(1): int(m.group(2)) for m in
             re.finditer(r"\b(CV_[A-Z_]+)\s*=\s*(\d+)", read("automation", "include", "cvcomif.h"))}
    rows = re.findall(r'\{\s*(CV_[A-Z_]+)\s*,\s*"([^"]*)"', read("client", "cvclient", "results.cpp"))
    if not rows:
        raise AssertionError("results.cpp: no result rows found; has its table changed shape?")
    return {codes[code]: name for code, name in rows}


def cpp_hresult_names():
    """{value: name} from `constexpr HRESULT NAME = ...` in com_types.h."""
    out = {}
    for name, value in re.findall(r"constexpr HRESULT (\w+) = (?:MakeHr\()?(0x[0-9A-Fa-f]+|\d+)u?\)?;",
                                  read("platform", "com", "com_types.h")):
        out[int(value, 0)] = name
    if not out:
        raise AssertionError("com_types.h: no HRESULT constants found")
    return out


class Names(unittest.TestCase):
    def test_result_names_are_the_clients(self):
        self.assertEqual(names.RESULT_NAMES, cpp_result_names())

    def test_hresult_names_are_the_runtimes(self):
        self.assertEqual(names.HRESULT_NAMES, cpp_hresult_names())

    def test_the_exceptions_take_their_names_from_the_table(self):
        # Values from the protocol's result codes and COM's HRESULTs.
        self.assertEqual(cvcomif.ResultError("CvComReboot", 3, None).name, "CV_COMMUNICATION_BROKEN")
        self.assertEqual(cvcomif.ComError(-2147352571, "Invoke").name, "DISP_E_TYPEMISMATCH")
        self.assertEqual(cvcomif.ResultError("CvComReboot", 9, None).name, "Unknown error")
        self.assertEqual(cvcomif.ComError(0x80041234, "Invoke").name, "HRESULT 0x80041234")


def main():
    global ARGS, names, cvcomif
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    ARGS, rest = p.parse_known_args()
    sys.path.insert(0, os.path.join(ARGS.source, "python"))
    import cvcomif  # noqa: E402
    from cvcomif import names  # noqa: E402
    prog = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    return 0 if prog.result.wasSuccessful() and prog.result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
