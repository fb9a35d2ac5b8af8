// The per-user registry: the HKEY_CLASSES_ROOT tree of keys, each with an
// optional default string value and named string values. Key and value
// names compare without regard to ASCII case, as the system registry does.
//
// Storage: one JSON file per user, $CVCOM_REGISTRY when set, else
// $XDG_DATA_HOME/cvcom/registry.json, else ~/.local/share/cvcom/registry.json.
// A missing file is an empty tree. Readers load the file without a lock:
// writers never change it in place. A writer takes an exclusive flock on the
// side file "<path>.lock", loads, changes the tree, writes "<path>.tmp.<pid>",
// fsyncs it and renames it over the file, so readers see the old or the new
// tree and concurrent writers never lose each other's changes.
//
// The file is the user's to edit, so a reader trusts nothing in it: a file
// that is not the format below is refused whole (REGDB_E_READREGDB, with the
// reason when asked), never half loaded.
//   {"format": 1, "HKEY_CLASSES_ROOT": <key>}
//   <key> = {"default": "text"?, "values": {name: "text"}?, "keys": {name: <key>}?}
// Keys nest at most kRegMaxDepth deep (the system registry's limit), so
// that a hand-made file cannot exhaust the stack. Names differing only in
// case name one key (their contents merge) or one value.
#pragma once

#include "com_types.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

struct RegNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

struct RegKey {
    bool hasDefault = false;
    std::string defaultValue;
    std::map<std::string, std::string, RegNameLess> values;
    std::map<std::string, RegKey, RegNameLess> subkeys;
};

inline constexpr int kRegMaxDepth = 512;

// The file the registry lives in (see above); empty when neither the
// variables nor HOME give one.
std::string RegistryPath();

// Loads the whole tree. S_OK (also for a missing file); REGDB_E_READREGDB
// when the file cannot be read or is not a registry file, with the reason in
// *error when given ("registry.json: line 3, column 5: ...").
[[nodiscard]] HRESULT RegistryLoad(RegKey* root, std::string* error = nullptr);

// The file's text to a tree and back. Parse: S_OK, or REGDB_E_READREGDB with
// *root empty and the reason in *error when given. Format: the text a writer
// stores; it parses back to the same tree (bytes that are not UTF-8 are
// stored as U+FFFD, so a tree read from a file always comes back the same).
[[nodiscard]] HRESULT RegistryParse(std::string_view text, RegKey* root,
                                    std::string* error = nullptr);
std::string RegistryFormat(const RegKey& root);

// Locked read-change-write. `change` edits the tree; only when it returns a
// success code is the tree written back. Returns change's code, or
// REGDB_E_WRITEREGDB / REGDB_E_READREGDB when the file cannot be locked,
// read or replaced.
[[nodiscard]] HRESULT RegistryUpdate(const std::function<HRESULT(RegKey& root)>& change);

// Paths are key names joined by backslashes, relative to `key`
// ("CLSID\\{...}\\InprocServer32"); an empty path is the key itself.
const RegKey* RegFindKey(const RegKey& key, std::string_view path);
RegKey* RegFindKey(RegKey& key, std::string_view path);
// Opens the key, creating missing keys on the way.
RegKey* RegCreateKey(RegKey& key, std::string_view path);
// Removes the key with everything below it; false when there is none.
bool RegDeleteTree(RegKey& key, std::string_view path);
// The default value (empty name) or a named value; false when absent.
bool RegGetValue(const RegKey& key, std::string_view path, std::string_view name,
                 std::string* value);
