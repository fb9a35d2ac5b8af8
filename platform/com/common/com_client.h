// What an automation client needs of the platform's COM runtime beyond
// COM's own calls: creating an object by ProgID, the optional exports of
// the server that serves a class, and how to tell a user to register it.
#pragma once

#include "comrt.h"

#include <string>

// CLSIDFromProgID, then CoCreateInstance of an in-process server.
[[nodiscard]] HRESULT ComCreateByProgId(const char* progId, REFIID iid, void** object);

// An export of the loaded server file that serves `clsid` (after an object
// of the class was created), or null.
void* ComServerExport(REFCLSID clsid, const char* name);

// How a user registers the automation library, for a message after its
// object could not be created.
const char* ComRegisterHint();

// The command that registers the automation library for the program in
// `programFolder` (UTF-8): the library, and on Linux the registering tool,
// as found beside the program in the build tree or an installation, else
// by their bare names.
std::string ComRegisterCommand(const std::string& programFolder);
