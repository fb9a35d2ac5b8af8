// The registrar: applies a registration script to the registry, forwards
// (register) or backwards (unregister).
//
// The script grammar and what each direction does: rgs_plan.h.
#pragma once

#include "registry.h"
#include "rgs_plan.h"

#include <span>
#include <string>
#include <string_view>

// On a tree in memory. S_OK; DISP_E_EXCEPTION for a script error, with
// "line N: what" in *error (when error is given) and the tree untouched.
[[nodiscard]] HRESULT RegistrarApply(RegKey* root, std::string_view script,
                                     std::span<const RgsVariable> vars, bool doRegister,
                                     std::string* error);

// On the user's registry file, as one locked update (registry.h).
[[nodiscard]] HRESULT RegistrarRun(std::string_view script, std::span<const RgsVariable> vars,
                                   bool doRegister, std::string* error);
