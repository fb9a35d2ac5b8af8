// Registration scripts: what registering or unregistering a server does to
// HKEY_CLASSES_ROOT, as a list of steps that a registry runs in order. The
// stand-in registry runs them on its tree (registrar.h), the Windows server
// on the system registry; so one script, written once, registers on both.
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
// left below them. The whole script is parsed before any step is made.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct RgsVariable {
    std::string_view name;  // without the percent signs: "MODULE"
    std::string_view value;
};

// One change to the registry. Paths are key names below HKEY_CLASSES_ROOT
// joined by backslashes ("" is the root itself). A step on a key that is
// not there (but for CreateKey, SetDefault and SetValue, which create it)
// changes nothing.
struct RgsStep {
    enum Kind {
        DeleteTree,        // the key with everything below it
        CreateKey,         // the key and the missing keys on the way
        SetDefault,        // the key's default value = text
        SetValue,          // the key's value `name` = text
        DeleteValue,       // the key's value `name`
        DeleteKeyIfEmpty,  // the key, when no subkey is left below it
    } kind;
    std::string path;
    std::string name;
    std::string text;
};

// The steps of one script, forwards (register) or backwards. False for a
// script error, with "line N: what" in *error when given.
[[nodiscard]] bool RgsPlan(std::string_view script, std::span<const RgsVariable> vars,
                           bool doRegister, std::vector<RgsStep>* plan, std::string* error);

// Key, value and keyword names compare without regard to ASCII case.
bool RgsSameName(std::string_view a, std::string_view b);
