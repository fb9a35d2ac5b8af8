// What DllRegisterServer and DllUnregisterServer apply: the class's
// registration script (embedded text) and the type library's entries, built
// from the interface description.
#pragma once

#include "com_types.h"

#include <string>
#include <string_view>

// The registration script; %MODULE% stands for the library's full path.
std::string_view ClassRegistrationScript();
// The type library's entries in the same grammar: TypeLib\{libid}\1.1 with
// the library's name, help string, locale and path, and Interface\{iid}
// with every method's dispatch id, name, help string and parameters.
std::string TypeLibRegistrationScript();

// Both scripts, forwards or backwards, as one locked registry update.
// `modulePath` replaces %MODULE%. The registrar's or the registry's code.
[[nodiscard]] HRESULT ApplyRegistration(const std::string& modulePath, bool doRegister,
                                        std::string* error);
