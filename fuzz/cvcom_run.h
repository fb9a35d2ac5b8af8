// Running cvcom's commands in-process for the fuzz targets: a private
// registry names the stand-in server library (cvcom_server.cpp), whose
// objects are whatever the target sets here. The command's stdout and
// stderr are captured; a sanitizer report or a failed check made meanwhile
// goes back to the real stderr, with what the command had printed.
#pragma once

#include "cvcomif.h"

#include <functional>
#include <string>

// Once, before the first run: the registry, the password cvcom logs in
// with, and no terminal to ask on. `password` must be Latin-1 ASCII.
void CvFuzzSetUp(const std::string& password);

// The object the next session creates; null: creating it fails.
void CvFuzzSetObject(ICCvComIf* object);
// How many sessions created the object since the last CvFuzzSetObject.
int CvFuzzObjectsCreated();

// A file for the command to read, rewritten on each call.
const std::string& CvFuzzWriteFile(const void* data, size_t size);

// Runs `command` with stdout going into *out and stderr into *err; returns
// its exit status.
int CvFuzzCapture(const std::function<int()>& command, std::string* out, std::string* err);

// A broken invariant: says which, with the captured output, and traps.
[[noreturn]] void CvFuzzFail(const char* what);
#define CV_FUZZ_CHECK(cond)                                                                        \
    do {                                                                                           \
        if (!(cond))                                                                               \
            CvFuzzFail(#cond);                                                                     \
    } while (0)
