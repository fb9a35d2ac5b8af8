// Registry file: load, locked update, and key paths over the in-memory tree.
//
// The file format is in registry.h. nlohmann::json is used with exceptions
// caught here: nothing escapes.
#include "registry.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using nlohmann::json;

// Orders names with ASCII letters folded to lower case; bytes from 0x80 up compare unchanged.
// "CLSID" and "clsid" compare equal, so a map ordered by this treats them as one key. Equal
// leading parts put the shorter name first: "Ab" before "abc".
bool RegNameLess::operator()(std::string_view a, std::string_view b) const
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

namespace {

// The file's top-level member and the leading part of every key path in error messages.
constexpr const char* kRootName = "HKEY_CLASSES_ROOT";

json KeyToJson(const RegKey& key)
{
    // "default" is written only when set, so a key with no default stays apart from one whose
    // default is empty. "values" and "keys" are always written, even when empty.
    json j = json::object();
    if (key.hasDefault)
        j["default"] = key.defaultValue;
    json values = json::object();
    for (const auto& [name, value] : key.values)
        values[name] = value;
    j["values"] = std::move(values);
    json keys = json::object();
    for (const auto& [name, sub] : key.subkeys)
        keys[name] = KeyToJson(sub);
    j["keys"] = std::move(keys);
    return j;
}

// One key of the file into *key; false with the reason in *why. `path` names
// the key in messages; `depth` counts from the root.
bool KeyFromJson(const json& j, RegKey* key, const std::string& path, int depth, std::string* why)
{
    auto fail = [&](const std::string& what) {
        *why = std::string(kRootName) + (path.empty() ? "" : "\\" + path) + ": " + what;
        return false;
    };
    if (!j.is_object())
        return fail("a key must be an object");
    if (auto it = j.find("default"); it != j.end()) {
        if (!it->is_string())
            return fail("\"default\" must be a text");
        key->hasDefault = true;
        key->defaultValue = it->get<std::string>();
    }
    if (auto it = j.find("values"); it != j.end()) {
        if (!it->is_object())
            return fail("\"values\" must be an object");
        for (const auto& [name, value] : it->items()) {
            if (!value.is_string())
                return fail("value \"" + name + "\" must be a text");
            key->values[name] = value.get<std::string>();
        }
    }
    if (auto it = j.find("keys"); it != j.end()) {
        if (!it->is_object())
            return fail("\"keys\" must be an object");
        // The root is depth 0 and each level adds one. Only a non-empty "keys" past kRegMaxDepth
        // is refused, so an empty object at that depth passes.
        if (!it->empty() && depth >= kRegMaxDepth)
            return fail("keys nest deeper than " + std::to_string(kRegMaxDepth));
        for (const auto& [name, sub] : it->items()) {
            std::string subPath = path.empty() ? name : path + "\\" + name;
            // Fills the subkey in place; on failure the partial tree stays, and RegistryParse
            // clears it.
            if (!KeyFromJson(sub, &key->subkeys[name], subPath, depth + 1, why))
                return false;
        }
    }
    return true;
}

// *found (when given) tells whether there was a file to read.
HRESULT LoadFile(const std::string& path, RegKey* root, std::string* error, bool* found = nullptr)
{
    *root = RegKey{};
    if (found)
        *found = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file counts as an empty registry: S_OK with *found left false. Any other open
        // error gives REGDB_E_READREGDB with the system's reason.
        if (errno == ENOENT)
            return S_OK;
        if (error)
            *error = path + ": " + std::strerror(errno);
        return REGDB_E_READREGDB;
    }
    if (found)
        *found = true;
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    // Parse errors keep RegistryParse's REGDB_E_READREGDB and get the file's path in front of the
    // reason.
    HRESULT hr = RegistryParse(text.str(), root, &why);
    if (FAILED(hr) && error)
        *error = path + ": " + why;
    return hr;
}

bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        // write may store fewer bytes than asked, so the loop continues from where it stopped;
        // EINTR retries.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

HRESULT SaveFile(const std::string& path, const RegKey& root, mode_t mode)
{
    std::string text;
    try {
        text = RegistryFormat(root);
    } catch (...) {
        return REGDB_E_WRITEREGDB;  // out of memory
    }
    // Writes a temporary file in the same folder and renames it over the target, so readers see
    // either the whole old file or the whole new one. The process id keeps two processes'
    // temporary files apart.
    std::string tmp = path + ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return REGDB_E_WRITEREGDB;
    // The umask must not take the readers' bits off the system's file.
    ::fchmod(fd, mode);
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close runs even after a failed write, and its own failure also counts.
    ok = ::close(fd) == 0 && ok;
    // On any failure the temporary file is removed and the existing registry file is left as it
    // was.
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return REGDB_E_WRITEREGDB;
    }
    // Make the rename itself durable.
    std::string dir =
        path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    // "/etc/cvcom/registry.json" syncs "/etc/cvcom"; a bare file name syncs ".". Failure here is
    // ignored, because the rename has already happened.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return S_OK;
}

// mkdir -p of the folders above `path`.
bool MakeParents(const std::string& path, mode_t mode)
{
    // Starts at position 1 so the leading '/' of an absolute path yields no empty folder name.
    // "/a/b/c.json" makes "/a", then "/a/b"; folders that already exist are kept as they are.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string dir = path.substr(0, pos);
        if (::mkdir(dir.c_str(), mode) == 0)
            ::chmod(dir.c_str(), mode);  // whatever the umask took off
        else if (errno != EEXIST)
            return false;
    }
    return true;
}

// True when the key or any key below it has a default or a value; a tree of empty keys counts as
// empty.
bool HoldsAValue(const RegKey& key)
{
    if (key.hasDefault || !key.values.empty())
        return true;
    for (const auto& [name, sub] : key.subkeys)
        if (HoldsAValue(sub))
            return true;
    return false;
}

// Atomic so any thread can set or read the target; the user's file is the default.
std::atomic<RegScope> g_target{RegScope::User};

// Splits off the first name: "A\B\C" gives "A" with rest "B\C"; without a backslash the whole path
// is the name and rest is empty.
std::string_view FirstPart(std::string_view path, std::string_view* rest)
{
    size_t pos = path.find('\\');
    if (pos == std::string_view::npos) {
        *rest = {};
        return path;
    }
    *rest = path.substr(pos + 1);
    return path.substr(0, pos);
}

}  // namespace

std::string SystemRegistryPath()
{
    // An empty variable counts as unset; otherwise the build's CV_SYSCONFDIR folder is used.
    if (const char* p = std::getenv("CVCOM_SYSTEM_REGISTRY"); p && *p)
        return p;
    return CV_SYSCONFDIR "/cvcom/registry.json";
}

std::string RegistryPath(RegScope scope)
{
    return scope == RegScope::System ? SystemRegistryPath() : RegistryPath();
}

void RegistrySetTarget(RegScope scope) { g_target.store(scope); }

RegScope RegistryTarget() { return g_target.load(); }

std::string RegistryPath()
{
    // Checked in order: CVCOM_REGISTRY, XDG_DATA_HOME when it is an absolute path, then HOME. The
    // empty result means there is no user file, and both RegistryLoad and RegistryUpdate test for
    // it.
    if (const char* p = std::getenv("CVCOM_REGISTRY"); p && *p)
        return p;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        return std::string(x) + "/cvcom/registry.json";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/cvcom/registry.json";
    return {};
}

HRESULT RegistryParse(std::string_view text, RegKey* root, std::string* error)
{
    if (!root)
        return E_POINTER;
    *root = RegKey{};
    std::string why;
    try {
        // A file without a HKEY_CLASSES_ROOT member parses to an empty tree with S_OK; "format" is
        // not checked.
        json doc = json::parse(text);
        if (!doc.is_object()) {
            why = "not a registry file (no object at the top)";
        } else if (auto it = doc.find(kRootName); it != doc.end()) {
            KeyFromJson(*it, root, "", 0, &why);
        }
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, ...": the
        // part after the tag says where and what.
        std::string_view what = e.what();
        // Keeps the text after the "] " that ends the exception's tag.
        if (size_t tag = what.find("] "); tag != std::string_view::npos)
            what.remove_prefix(tag + 2);
        why = what;
    } catch (...) {
        why = "out of memory";
    }
    if (why.empty())
        return S_OK;
    *root = RegKey{};
    if (error)
        *error = std::move(why);
    return REGDB_E_READREGDB;
}

std::string RegistryFormat(const RegKey& root)
{
    json doc = json::object();
    // Records the layout number alongside the tree.
    doc["format"] = 1;
    doc[kRootName] = KeyToJson(root);
    // Values are bytes; invalid UTF-8 is kept readable rather than lost.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Entries from `over` win for the default and for values; keys are joined, and nothing in `into`
// is removed.
void RegistryMerge(RegKey* into, const RegKey& over)
{
    if (over.hasDefault) {
        into->hasDefault = true;
        into->defaultValue = over.defaultValue;
    }
    for (const auto& [name, value] : over.values)
        into->values[name] = value;
    for (const auto& [name, sub] : over.subkeys)
        RegistryMerge(&into->subkeys[name], sub);
}

HRESULT RegistryLoad(RegKey* root, std::string* error)
{
    if (!root)
        return E_POINTER;
    *root = RegKey{};
    std::string why;
    auto note = [&](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
    // A missing file counts as neither read nor refused. Both files missing gives an empty tree
    // with S_OK. A refused system file with a readable user file gives the user's tree with
    // S_FALSE and the reason. A refused file with no other file read gives REGDB_E_READREGDB.
    int refused = 0, read = 0;
    auto load = [&](const std::string& path, RegKey* tree) {
        std::string reason;
        bool found = false;
        if (FAILED(LoadFile(path, tree, &reason, &found))) {
            ++refused;
            note(reason);
        } else if (found) {
            ++read;
        }
    };
    RegKey system, user;
    load(SystemRegistryPath(), &system);
    // No user path (a service without HOME): the machine's classes alone.
    if (const std::string userPath = RegistryPath(); !userPath.empty())
        load(userPath, &user);

    if (refused > 0 && read == 0) {
        if (error)
            *error = std::move(why);
        return REGDB_E_READREGDB;
    }
    *root = std::move(system);
    // The user's entries go over the system's, so the user's file wins wherever both name the same
    // key or value.
    RegistryMerge(root, user);
    if (refused > 0) {
        if (error)
            *error = std::move(why);
        return S_FALSE;
    }
    return S_OK;
}

HRESULT RegistryUpdate(const std::function<HRESULT(RegKey& root)>& change)
{
    // Only the target file is loaded and changed, not the system and user files merged.
    const bool system = RegistryTarget() == RegScope::System;
    const std::string path = RegistryPath(RegistryTarget());
    // The system file is readable by every user so each user's processes can load it; the user
    // file and its folders stay private.
    const mode_t fileMode = system ? 0644 : 0600;
    if (path.empty() || !MakeParents(path, system ? 0755 : 0700))
        return REGDB_E_WRITEREGDB;
    std::string lockPath = path + ".lock";
    // A separate lock file, never removed, lets several processes serialize whole
    // read-change-write cycles with flock; renaming the registry file leaves this lock file in
    // place.
    int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return REGDB_E_WRITEREGDB;
    int rc;
    do
        rc = ::flock(lockFd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(lockFd);
        return REGDB_E_WRITEREGDB;
    }
    RegKey root;
    // An unreadable file stops here: `change` is not called and the file is left untouched.
    HRESULT hr = LoadFile(path, &root, nullptr);
    if (SUCCEEDED(hr)) {
        hr = change(root);
        if (SUCCEEDED(hr)) {
            HRESULT saved = S_OK;
            // A system file left with no value anywhere is deleted; if it is already gone, that
            // also succeeds. The user file is always saved, even when empty.
            if (system && !HoldsAValue(root)) {
                if (::unlink(path.c_str()) != 0 && errno != ENOENT)
                    saved = REGDB_E_WRITEREGDB;
            } else {
                saved = SaveFile(path, root, fileMode);
            }
            if (FAILED(saved))
                hr = saved;
        }
    }
    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    return hr;
}

// An empty path gives the key itself. Each name is looked up in subkeys, so matching follows that
// map's ordering.
const RegKey* RegFindKey(const RegKey& key, std::string_view path)
{
    const RegKey* at = &key;
    while (!path.empty()) {
        std::string_view rest;
        std::string_view name = FirstPart(path, &rest);
        auto it = at->subkeys.find(name);
        if (it == at->subkeys.end())
            return nullptr;
        at = &it->second;
        path = rest;
    }
    return at;
}

RegKey* RegFindKey(RegKey& key, std::string_view path)
{
    return const_cast<RegKey*>(RegFindKey(static_cast<const RegKey&>(key), path));
}

RegKey* RegCreateKey(RegKey& key, std::string_view path)
{
    // Creates missing keys along the path. An empty name, as in "A\\B" or with a trailing
    // backslash, gives null, and the keys created before it stay.
    RegKey* at = &key;
    while (!path.empty()) {
        std::string_view rest;
        std::string_view name = FirstPart(path, &rest);
        if (name.empty())
            return nullptr;
        auto it = at->subkeys.find(name);
        if (it == at->subkeys.end())
            it = at->subkeys.emplace(std::string(name), RegKey{}).first;
        at = &it->second;
        path = rest;
    }
    return at;
}

bool RegDeleteTree(RegKey& key, std::string_view path)
{
    // Splits at the last backslash: "A\B\C" gives parent "A\B" and name "C", and the whole subtree
    // under C is removed. False when the parent or the key is missing, or the name is empty.
    size_t pos = path.rfind('\\');
    RegKey* parent = pos == std::string_view::npos ? &key : RegFindKey(key, path.substr(0, pos));
    std::string_view name = pos == std::string_view::npos ? path : path.substr(pos + 1);
    if (!parent || name.empty())
        return false;
    auto it = parent->subkeys.find(name);
    if (it == parent->subkeys.end())
        return false;
    parent->subkeys.erase(it);
    return true;
}

bool RegGetValue(const RegKey& key, std::string_view path, std::string_view name,
                 std::string* value)
{
    const RegKey* k = RegFindKey(key, path);
    if (!k)
        return false;
    // An empty name asks for the key's default value. False leaves *value unchanged.
    if (name.empty()) {
        if (!k->hasDefault)
            return false;
        *value = k->defaultValue;
        return true;
    }
    auto it = k->values.find(name);
    if (it == k->values.end())
        return false;
    *value = it->second;
    return true;
}
