// The registry: the HKEY_CLASSES_ROOT tree of keys, each with an optional
// default string value and named string values. Key and value names compare
// without regard to ASCII case, as the system registry does.
//
// Two files make up the tree, as COM merges the machine's classes with the
// user's: the system-wide file (written by root when a package registers a
// server) and the per-user file. Readers see the merge: keys of both, and
// where both set the same value, the user's. A writer changes one of them:
// the user's unless the process asked for the system's (RegistrySetTarget),
// as a registration tool does for an installer.
//
// Storage: the user's file is $CVCOM_REGISTRY when set, else
// $XDG_DATA_HOME/cvcom/registry.json, else ~/.local/share/cvcom/registry.json;
// the system's is $CVCOM_SYSTEM_REGISTRY when set, else
// <sysconfdir>/cvcom/registry.json of the install prefix (/etc for /usr).
// A missing file is an empty tree. Readers load a file without a lock:
// writers never change it in place. A writer takes an exclusive flock on the
// side file "<path>.lock", loads, changes the tree, writes "<path>.tmp.<pid>",
// fsyncs it and renames it over the file, so readers see the old or the new
// tree and concurrent writers never lose each other's changes. The user's
// file is private to its user (0600); the system's is readable by all
// (0644). A system file left without a single value is removed instead of
// written, so that unregistering the last server leaves no file behind.
//
// The files are their owners' to edit, so a reader trusts nothing in them: a
// file that is not the format below is refused whole (REGDB_E_READREGDB,
// with the reason when asked), never half loaded; the other file is still
// read.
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

enum class RegScope { User, System };

// The user's file (see above); empty when neither the variables nor HOME
// give one.
std::string RegistryPath();
// The system-wide file (see above).
std::string SystemRegistryPath();
std::string RegistryPath(RegScope scope);

// The file RegistryUpdate changes in this process: RegScope::User unless set
// otherwise. Process-wide, like COM's redirection of HKEY_CLASSES_ROOT: a
// server's DllRegisterServer writes wherever its registration tool chose.
void RegistrySetTarget(RegScope scope);
RegScope RegistryTarget();

// Loads the merged tree (see above).
//   S_OK              every file there is was read (missing files are empty)
//   S_FALSE           one file was refused, the other read: *root holds it
//   REGDB_E_READREGDB every file that is there was refused
// Without a user path (no HOME: a service) the system's file stands alone.
// The reason for each refused file is in *error when given, file first
// ("/etc/cvcom/registry.json: line 3, column 5: ..."), joined by "; ".
[[nodiscard]] HRESULT RegistryLoad(RegKey* root, std::string* error = nullptr);
// Lays `over` onto `*into`: keys of both, and `over`'s default and named
// values where both have one (the user's tree over the system's).
void RegistryMerge(RegKey* into, const RegKey& over);

// The file's text to a tree and back. Parse: S_OK, or REGDB_E_READREGDB with
// *root empty and the reason in *error when given. Format: the text a writer
// stores; it parses back to the same tree (bytes that are not UTF-8 are
// stored as U+FFFD, so a tree read from a file always comes back the same).
[[nodiscard]] HRESULT RegistryParse(std::string_view text, RegKey* root,
                                    std::string* error = nullptr);
std::string RegistryFormat(const RegKey& root);

// Locked read-change-write of the target file (RegistryTarget). `change`
// edits the tree; only when it returns a success code is the tree written
// back. Returns change's code, or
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
