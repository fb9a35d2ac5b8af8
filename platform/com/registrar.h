// The registrar: applies a registration script to the registry, forwards
// (register) or backwards (unregister).
//
// Script grammar (whitespace separates tokens; braces stand alone):
//   script  := root*
//   root    := ('HKCR' | 'HKEY_CLASSES_ROOT') '{' entry* '}'
//   entry   := ['NoRemove' | 'ForceRemove' | 'Delete'] name ['=' type text] ['{' entry* '}']
//            | 'val' name '=' type text
//   type    := 's' (string) | 'd' (number, stored as its decimal text)
//   name    := word | 'quoted'        text := 'quoted' ('' is one quote)
// %NAME% in names and texts is replaced by the caller's variable NAME
// (e.g. %MODULE%); %% is one percent sign; an unknown variable is an error.
//
// Register: ForceRemove deletes the key's old tree first; Delete deletes the
// key; every other key is created or opened, its default and named values set.
// Unregister: Delete keys are skipped; ForceRemove keys go with their whole
// tree; NoRemove keys stay while the entries below them are processed; other
// keys lose the named values the script sets and then go when no subkey is
// left below them. The whole script is parsed before anything changes.
#pragma once

#include "registry.h"

#include <span>
#include <string>
#include <string_view>

struct RgsVariable {
    std::string_view name;  // without the percent signs: "MODULE"
    std::string_view value;
};

// On a tree in memory. S_OK; DISP_E_EXCEPTION for a script error, with
// "line N: what" in *error (when error is given) and the tree untouched.
[[nodiscard]] HRESULT RegistrarApply(RegKey* root, std::string_view script,
                                     std::span<const RgsVariable> vars, bool doRegister,
                                     std::string* error);

// On the user's registry file, as one locked update (registry.h).
[[nodiscard]] HRESULT RegistrarRun(std::string_view script, std::span<const RgsVariable> vars,
                                   bool doRegister, std::string* error);
