// The registry file: where it lives, what survives a write, and that
// concurrent writers lose nothing.
#include "registry.h"

#include "temp_registry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Saves one environment variable, then restores it or unsets it on destruction, so the test's
// setenv calls do not leak into later tests.
struct EnvGuard {
    const char* name;
    std::string old;
    bool had;
    explicit EnvGuard(const char* n) : name(n)
    {
        const char* v = std::getenv(n);
        had = v != nullptr;
        if (had)
            old = v;
    }
    ~EnvGuard()
    {
        if (had)
            ::setenv(name, old.c_str(), 1);
        else
            ::unsetenv(name);
    }
};

TEST(RegistryPath, OverrideThenXdgThenHome)
{
    // The precedence checked: CVCOM_REGISTRY, then an absolute XDG_DATA_HOME, then HOME's
    // .local/share.
    EnvGuard a("CVCOM_REGISTRY"), b("XDG_DATA_HOME"), c("HOME");
    ::setenv("HOME", "/home/u", 1);
    ::setenv("XDG_DATA_HOME", "/data", 1);
    ::setenv("CVCOM_REGISTRY", "/x/reg.json", 1);
    EXPECT_EQ(RegistryPath(), "/x/reg.json");
    ::unsetenv("CVCOM_REGISTRY");
    // XDG_DATA_HOME "/data" gives "/data/cvcom/registry.json".
    EXPECT_EQ(RegistryPath(), "/data/cvcom/registry.json");
    ::setenv("XDG_DATA_HOME", "", 1);  // empty or relative: ignored, as the XDG rules say
    EXPECT_EQ(RegistryPath(), "/home/u/.local/share/cvcom/registry.json");
    ::setenv("XDG_DATA_HOME", "rel", 1);
    EXPECT_EQ(RegistryPath(), "/home/u/.local/share/cvcom/registry.json");
}

TEST(Registry, MissingFileIsEmptyAndUpdateCreatesFolders)
{
    // Folders a and b do not exist yet.
    TempRegistry tmp;
    ::setenv("CVCOM_REGISTRY", (tmp.Dir() + "/a/b/registry.json").c_str(), 1);
    RegKey root;
    // A missing file loads as an empty tree with S_OK, not as an error.
    ASSERT_EQ(RegistryLoad(&root), S_OK);
    EXPECT_TRUE(root.subkeys.empty());
    // RegistryUpdate runs the lambda on the loaded tree and writes the result; the next test shows
    // that a failing lambda writes nothing.
    ASSERT_EQ(RegistryUpdate([](RegKey& r) {
                  RegKey* k = RegCreateKey(r, "CLSID\\{X}\\InprocServer32");
                  k->hasDefault = true;
                  k->defaultValue = "/lib/x.so";
                  k->values["ThreadingModel"] = "Apartment";
                  return S_OK;
              }),
              S_OK);
    RegKey back;
    ASSERT_EQ(RegistryLoad(&back), S_OK);
    std::string v;
    EXPECT_TRUE(RegGetValue(back, "clsid\\{x}\\inprocserver32", "", &v));  // any case
    EXPECT_EQ(v, "/lib/x.so");
    EXPECT_TRUE(RegGetValue(back, "CLSID\\{X}\\InprocServer32", "threadingmodel", &v));
    EXPECT_EQ(v, "Apartment");
    EXPECT_FALSE(RegGetValue(back, "CLSID\\{X}", "", &v));  // key without default value
}

TEST(Registry, FailedChangeWritesNothing)
{
    TempRegistry tmp;
    ASSERT_EQ(RegistryUpdate([](RegKey& r) {
                  RegCreateKey(r, "Keep");
                  return S_OK;
              }),
              S_OK);
    // The lambda empties the tree, then fails. E_FAIL comes back unchanged, and the file still
    // holds Keep.
    EXPECT_EQ(RegistryUpdate([](RegKey& r) {
                  r.subkeys.clear();
                  return E_FAIL;
              }),
              E_FAIL);
    RegKey back;
    ASSERT_EQ(RegistryLoad(&back), S_OK);
    EXPECT_NE(RegFindKey(back, "Keep"), nullptr);
}

TEST(Registry, CorruptFileIsAnErrorNotAnEmptyTree)
{
    TempRegistry tmp;
    // Invalid JSON in the user's file.
    std::ofstream(tmp.Path()) << "{ not json";
    RegKey root;
    std::string error;
    EXPECT_EQ(RegistryLoad(&root, &error), REGDB_E_READREGDB);
    // The error begins with the file's path and ": ".
    EXPECT_EQ(error.rfind(tmp.Path() + ": ", 0), 0u) << error;  // names the file
    EXPECT_NE(error.find("parse error at line 1"), std::string::npos) << error;
    // An update must not replace a file it could not read.
    EXPECT_EQ(RegistryUpdate([](RegKey&) { return S_OK; }), REGDB_E_READREGDB);
    std::ifstream in(tmp.Path());
    // The unreadable file is left byte for byte as it was.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "{ not json");
}

// A file that parses as JSON but is not a registry: refused whole, with the
// key at fault named.
struct BrokenFile {
    const char* what;
    std::string text;
    const char* reason;  // part of the error text
};

// Wraps an empty key in depth levels of "keys"/"k". Nested(1) gives {"format": 1,
// "HKEY_CLASSES_ROOT": {"keys": {"k": {}}}}.
std::string Nested(int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += R"({"keys": {"k": )";
    s += "{}";
    for (int i = 0; i < depth; ++i)
        s += "}}";
    return R"({"format": 1, "HKEY_CLASSES_ROOT": )" + s + "}";
}

TEST(Registry, BrokenFilesAreRefusedWithTheirReason)
{
    // Opens the CLSID key's value; each case supplies that value and closes the braces.
    const std::string head = R"({"format": 1, "HKEY_CLASSES_ROOT": {"keys": {"CLSID": )";
    const BrokenFile cases[] = {
        {"an array at the top", "[]", "not a registry file"},
        {"a key that is a text", head + R"("x"}}})", "HKEY_CLASSES_ROOT\\CLSID: a key must be"},
        {"values that are a list", head + R"({"values": []}}}})",
         "HKEY_CLASSES_ROOT\\CLSID: \"values\" must be"},
        {"a value that is a number", head + R"({"values": {"n": 1}}}}})",
         "HKEY_CLASSES_ROOT\\CLSID: value \"n\" must be"},
        {"a default that is null", head + R"({"default": null}}}})",
         "HKEY_CLASSES_ROOT\\CLSID: \"default\" must be"},
        {"keys that are a text", head + R"({"keys": "x"}}}})",
         "HKEY_CLASSES_ROOT\\CLSID: \"keys\" must be"},
        {"bytes that are not UTF-8", head + "{\"default\": \"\xE9\"}}}}", "invalid string"},
        {"keys 513 deep", Nested(513), "keys nest deeper than 512"},
        {"keys 100000 deep", Nested(100000), "keys nest deeper than 512"},
    };
    for (const BrokenFile& c : cases) {
        RegKey root;
        // Stale is there before parsing. The tree must be empty after a refusal, so a failed parse
        // leaves no old or partial keys.
        RegCreateKey(root, "Stale");
        std::string error;
        EXPECT_EQ(RegistryParse(c.text, &root, &error), REGDB_E_READREGDB) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(root.subkeys.empty()) << c.what << ": nothing half loaded";
    }
    RegKey root;
    // Exactly 512 levels are accepted.
    EXPECT_EQ(RegistryParse(Nested(512), &root), S_OK) << "512 deep is the limit";
}

TEST(Registry, FormatParsesBackToTheSameTree)
{
    RegKey root;
    RegKey* k = RegCreateKey(root, "CLSID\\{X}\\InprocServer32");
    k->hasDefault = true;
    k->defaultValue = "/lib/x \"quoted\".so";
    k->values["ThreadingModel"] = "Apartment";
    RegCreateKey(root, "CLSID\\{X}\\Programmable");
    // A default that is set but empty, which must stay distinct from the Programmable key that has
    // no default.
    RegCreateKey(root, "Empty")->hasDefault = true;
    RegKey back;
    ASSERT_EQ(RegistryParse(RegistryFormat(root), &back), S_OK);
    // Formatting the parsed tree gives the same text as formatting the original.
    EXPECT_EQ(RegistryFormat(back), RegistryFormat(root));
    std::string v;
    EXPECT_TRUE(RegGetValue(back, "CLSID\\{X}\\InprocServer32", "", &v));
    EXPECT_EQ(v, "/lib/x \"quoted\".so");
    EXPECT_TRUE(RegGetValue(back, "Empty", "", &v));
    EXPECT_EQ(v, "");
    EXPECT_FALSE(RegGetValue(back, "CLSID\\{X}\\Programmable", "", &v));
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Sets a default only for a non-empty value, so AddKey(name) makes a key with no value.
HRESULT AddKey(const std::string& name, const std::string& value = {})
{
    return RegistryUpdate([&](RegKey& r) {
        RegKey* k = RegCreateKey(r, name);
        k->hasDefault = !value.empty();
        k->defaultValue = value;
        return S_OK;
    });
}

// A reader that opened the file before a write goes on reading the old file
// whole: the writer replaces the file, it never writes into it.
TEST(Registry, ReaderOfTheOldFileKeepsReadingItWhole)
{
    TempRegistry tmp;
    ASSERT_EQ(AddKey("Old"), S_OK);
    const std::string before = ReadAll(tmp.Path());
    ASSERT_FALSE(before.empty());
    // A raw descriptor opened before the update, so it refers to the old file.
    int reader = ::open(tmp.Path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    // The 5000-byte value makes the new file far larger than the old one.
    ASSERT_EQ(AddKey("New", std::string(5000, 'n')), S_OK);

    // The buffer is one byte larger than the old file, so any bytes written into that file in
    // place would show up.
    std::string seen(before.size() + 1, '\0');
    ssize_t n = ::pread(reader, seen.data(), seen.size(), 0);
    ::close(reader);
    ASSERT_GE(n, 0);
    seen.resize(static_cast<size_t>(n));
    EXPECT_EQ(seen, before);
    RegKey root;
    ASSERT_EQ(RegistryLoad(&root), S_OK);
    EXPECT_NE(RegFindKey(root, "New"), nullptr);
    EXPECT_NE(RegFindKey(root, "Old"), nullptr);
}

// A write that fails half-way (the file-size limit stops it, as a full disk
// would) leaves the old file as it was and no temporary file behind.
TEST(Registry, FailedWriteLeavesTheOldFileIntact)
{
    TempRegistry tmp;
    ASSERT_EQ(AddKey("Old"), S_OK);
    const std::string before = ReadAll(tmp.Path());

    // Forked, so the file-size limit applies only to the child.
    pid_t kid = ::fork();
    ASSERT_GE(kid, 0);
    if (kid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        struct rlimit limit { };
        // The old size plus 100 bytes allows small writes but not a file holding the 5000-byte
        // value.
        limit.rlim_cur = limit.rlim_max = before.size() + 100;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        ::_exit(AddKey("New", std::string(5000, 'n')) == REGDB_E_WRITEREGDB ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kid, &status, 0), kid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the update must report REGDB_E_WRITEREGDB";

    EXPECT_EQ(ReadAll(tmp.Path()), before);
    // Only the registry file and its lock file may remain in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(tmp.Dir())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "registry.json" || name == "registry.json.lock") << name;
    }
}

TEST(Registry, DeleteTreeRemovesEverythingBelow)
{
    RegKey root;
    RegCreateKey(root, "A\\B\\C");
    RegCreateKey(root, "A\\D");
    // The path matches in any case; B and C go, and A with D stays.
    EXPECT_TRUE(RegDeleteTree(root, "a\\b"));
    EXPECT_EQ(RegFindKey(root, "A\\B\\C"), nullptr);
    EXPECT_NE(RegFindKey(root, "A\\D"), nullptr);
    // A key that is already gone gives false, and an empty path deletes nothing.
    EXPECT_FALSE(RegDeleteTree(root, "A\\B"));
    EXPECT_FALSE(RegDeleteTree(root, ""));
}

TEST(Registry, ConcurrentWritersLoseNoChange)
{
    TempRegistry tmp;
    // Four processes each make 15 updates.
    constexpr int kWriters = 4, kEach = 15;
    pid_t kids[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        kids[w] = ::fork();
        ASSERT_GE(kids[w], 0);
        if (kids[w] == 0) {
            for (int i = 0; i < kEach; ++i) {
                // Each name is unique to its writer and step, so every update adds exactly one
                // key.
                std::string name = "W" + std::to_string(w) + "_" + std::to_string(i);
                HRESULT hr = RegistryUpdate([&](RegKey& r) {
                    RegCreateKey(r, name);
                    return S_OK;
                });
                if (hr != S_OK)
                    ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t k : kids) {
        int status = 0;
        ::waitpid(k, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RegKey root;
    ASSERT_EQ(RegistryLoad(&root), S_OK);
    // 4 × 15 = 60 keys. A lost update, where one writer's read-modify-write overwrote another's,
    // would show fewer.
    EXPECT_EQ(root.subkeys.size(), size_t{kWriters * kEach});
}

}  // namespace
