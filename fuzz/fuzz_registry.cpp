// Fuzz target: the registry file, which its user may edit by hand.
//
// The input is the file's text. It goes through RegistryParse as the
// loader reads it; a tree that loads is formatted as a writer stores it and
// must parse back to the same tree, and is then searched the way the runtime
// searches it (ProgID -> CLSID -> InprocServer32, the type library's keys).
// The same text is also read from a file through RegistryLoad and
// CLSIDFromProgIDA, which must agree with the parse. Broken invariants
// trap, so libFuzzer keeps the input.
#include "comrt.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

bool SameTree(const RegKey& a, const RegKey& b)
{
    if (a.hasDefault != b.hasDefault || a.defaultValue != b.defaultValue ||
        a.values.size() != b.values.size() || a.subkeys.size() != b.subkeys.size())
        return false;
    for (auto ia = a.values.begin(), ib = b.values.begin(); ia != a.values.end(); ++ia, ++ib)
        if (ia->first != ib->first || ia->second != ib->second)
            return false;
    for (auto ia = a.subkeys.begin(), ib = b.subkeys.begin(); ia != a.subkeys.end(); ++ia, ++ib)
        if (ia->first != ib->first || !SameTree(ia->second, ib->second))
            return false;
    return true;
}

// What CLSIDFromProgIDA and CoGetClassObject look up, on a tree in memory.
void Search(const RegKey& root)
{
    for (const auto& [name, key] : root.subkeys) {
        std::string text;
        CLSID clsid{};
        if (RegGetValue(key, "CLSID", "", &text) && GuidFromString(text, &clsid)) {
            std::string server;
            (void)RegGetValue(root, "CLSID\\" + GuidToString(clsid) + "\\InprocServer32", "",
                              &server);
            (void)RegGetValue(root, "CLSID\\" + GuidToString(clsid) + "\\InprocServer32",
                              "ThreadingModel", &server);
        }
        (void)RegFindKey(root, name + "\\CurVer");
    }
    if (const RegKey* typeLib = RegFindKey(root, "TypeLib"))
        for (const auto& [name, key] : typeLib->subkeys)
            (void)RegFindKey(key, "1.1\\1033\\linux");
}

// A private registry file for the whole run (the runtime reads
// CVCOM_REGISTRY on every load), removed at exit; the system-wide file is
// one that never exists, so the machine's registrations stay out.
struct PrivateFile {
    std::string dir;
    std::string path;
    PrivateFile()
    {
        char pattern[] = "/tmp/cvfuzz-registry-XXXXXX";
        Check(::mkdtemp(pattern) != nullptr);
        dir = pattern;
        path = dir + "/registry.json";
        ::setenv("CVCOM_REGISTRY", path.c_str(), 1);
        ::setenv("CVCOM_SYSTEM_REGISTRY", (dir + "/no-system.json").c_str(), 1);
    }
    ~PrivateFile()
    {
        ::unlink(path.c_str());
        ::rmdir(dir.c_str());
    }
};

const std::string& FilePath()
{
    static PrivateFile file;
    return file.path;
}

void WriteFile(const std::string& path, std::string_view text)
{
    // A new file each time: truncating the old one makes ext4 flush it on
    // close, which costs a disk write per input.
    ::unlink(path.c_str());
    FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr);
    Check(std::fwrite(text.data(), 1, text.size(), f) == text.size());
    Check(std::fclose(f) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RegKey root;
    std::string error;
    const HRESULT hr = RegistryParse(text, &root, &error);
    Check(hr == S_OK || hr == REGDB_E_READREGDB);
    if (hr == S_OK) {
        RegKey back;
        const std::string stored = RegistryFormat(root);
        Check(RegistryParse(stored, &back) == S_OK);
        Check(SameTree(root, back));
        Search(root);
    } else {
        Check(!error.empty());  // a refused file always says why
        Check(root.subkeys.empty() && root.values.empty() && !root.hasDefault);
    }

    // The same text as the user's file, read by the runtime.
    const std::string& path = FilePath();
    WriteFile(path, text);
    RegKey loaded;
    const HRESULT loadHr = RegistryLoad(&loaded);
    Check(loadHr == hr);
    Check(FAILED(hr) || SameTree(loaded, root));
    CLSID clsid{};
    const HRESULT progHr = CLSIDFromProgIDA("CvComIf.CCvComIf", &clsid);
    Check(progHr == S_OK || progHr == CO_E_CLASSSTRING || progHr == REGDB_E_READREGDB);
    Check((progHr == REGDB_E_READREGDB) == FAILED(hr));
    return 0;
}
