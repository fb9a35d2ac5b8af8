// The system-wide and the per-user registry: what a reader sees of the two,
// what the loader finds through them, and where a writer writes.
#include "comrt.h"

#include "temp_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sys/stat.h>

namespace {

// The class's server key; every merge case reads its default value.
constexpr const char* kServerKey = "CLSID\\{X}\\InprocServer32";

// Absent writes no file, Holds writes a valid registry, and Broken writes JSON cut off after its
// first member.
enum class File { Absent, Holds, Broken };

// A registry file whose InprocServer32 default names `module`; the system's
// also sets a named value and a key the user's lacks.
std::string FileText(const std::string& module, bool system)
{
    // Only the system's file gets the named value and the Machine key, so seeing either one proves
    // that the system's file was read.
    std::string extra = system ? R"(, "values": {"ThreadingModel": "Both"})" : "";
    std::string onlySystem = system ? R"(, "Machine": {"default": "m"})" : "";
    return R"({"format": 1, "HKEY_CLASSES_ROOT": {"keys": {"CLSID": {"keys": {"{X}": {"keys": {)"
           R"("InprocServer32": {"default": ")" +
        module + "\"" + extra + "}}}}}" + onlySystem + "}}}\n";
}

// The parent folders are created first, because the system's file lives in a "system" subfolder.
void Write(const std::string& path, File state, const std::string& module, bool system)
{
    if (state == File::Absent)
        return;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The broken text is cut off inside the top object, so parsing it must fail.
    std::ofstream(path) << (state == File::Holds ? FileText(module, system) : "{\"format\": 1,");
}

struct MergeCase {
    const char* what;
    File system, user;
    // The result RegistryLoad must return: S_OK, S_FALSE when one file is refused but the other is
    // read, and REGDB_E_READREGDB when nothing usable was read.
    HRESULT hr;
    const char* server;  // the merged InprocServer32, null: none
    bool systemNamed;    // the error names the system's file
    bool userNamed;      // the error names the user's file
};

class RegistryMerge : public ::testing::TestWithParam<MergeCase> { };

TEST_P(RegistryMerge, ReaderSeesTheUserOverTheSystem)
{
    const MergeCase& c = GetParam();
    TempRegistry tmp;
    Write(tmp.SystemPath(), c.system, "/usr/lib/sys.so", true);
    Write(tmp.Path(), c.user, "/home/u/user.so", false);

    RegKey root;
    std::string error;
    // The error text is printed when the result is wrong, to show which file was refused.
    ASSERT_EQ(RegistryLoad(&root, &error), c.hr) << error;
    std::string value;
    if (c.server) {
        EXPECT_TRUE(RegGetValue(root, kServerKey, "", &value));
        EXPECT_EQ(value, c.server);
    } else {
        EXPECT_FALSE(RegGetValue(root, kServerKey, "", &value)) << value;
    }
    // What only the system's file has stays visible under the user's.
    const bool systemRead = c.system == File::Holds;
    // ThreadingModel exists only in the system's file, so it is visible exactly when that file was
    // read, whatever the user's file holds.
    EXPECT_EQ(RegGetValue(root, kServerKey, "ThreadingModel", &value), systemRead);
    EXPECT_EQ(RegGetValue(root, "Machine", "", &value), systemRead);

    // The error names a file by its path followed by ": ", so each file's share in the message can
    // be checked separately.
    EXPECT_EQ(error.find(tmp.SystemPath() + ": ") != std::string::npos, c.systemNamed) << error;
    EXPECT_EQ(error.find(tmp.Path() + ": ") != std::string::npos, c.userNamed) << error;
}

// With a broken user file the reader sees the system's server, so a refused file adds nothing.
// With a broken system file and no user file, the result is REGDB_E_READREGDB, not an empty tree.
INSTANTIATE_TEST_SUITE_P(
    Files, RegistryMerge,
    ::testing::Values(
        MergeCase{"UserOverSystem", File::Holds, File::Holds, S_OK, "/home/u/user.so", false,
                  false},
        MergeCase{"SystemAlone", File::Holds, File::Absent, S_OK, "/usr/lib/sys.so", false, false},
        MergeCase{"UserAlone", File::Absent, File::Holds, S_OK, "/home/u/user.so", false, false},
        MergeCase{"Neither", File::Absent, File::Absent, S_OK, nullptr, false, false},
        MergeCase{"BrokenSystemUserStillRead", File::Broken, File::Holds, S_FALSE,
                  "/home/u/user.so", true, false},
        MergeCase{"BrokenUserSystemStillRead", File::Holds, File::Broken, S_FALSE,
                  "/usr/lib/sys.so", false, true},
        MergeCase{"BrokenSystemNoUser", File::Broken, File::Absent, REGDB_E_READREGDB, nullptr,
                  true, false},
        MergeCase{"BothBroken", File::Broken, File::Broken, REGDB_E_READREGDB, nullptr, true,
                  true}),
    [](const auto& info) { return std::string(info.param.what); });

// A named value of a class that both files set is the user's; a name only one
// file sets is that file's.
struct NamedValueCase {
    const char* what;
    const char* system;  // the system's value of "ThreadingModel", null: not set
    const char* user;    // the user's, null: not set
    const char* merged;  // what a reader sees, null: nothing
};

// Gives gtest the case's name when it prints the parameter, in place of raw bytes.
void PrintTo(const NamedValueCase& c, std::ostream* os) { *os << c.what; }

class RegistryNamedValue : public ::testing::TestWithParam<NamedValueCase> { };

std::string ServerKeyFile(const char* threading)
{
    // A null argument leaves out the "values" object. Both files set "Other" to the same text, so
    // only ThreadingModel differs between them.
    std::string values = threading
        ? std::string(R"(, "values": {"ThreadingModel": ")") + threading + R"(", "Other": "x"})"
        : "";
    return R"({"format": 1, "HKEY_CLASSES_ROOT": {"keys": {"CLSID": {"keys": {"{X}": {"keys": {)"
           R"("InprocServer32": {"default": "/lib/m.so")" +
        values + "}}}}}}}}\n";
}

TEST_P(RegistryNamedValue, UserValueWinsOverTheSystemsOfTheSameName)
{
    const NamedValueCase& c = GetParam();
    TempRegistry tmp;
    // Both files are written directly, so the parent of each path is created first.
    std::filesystem::create_directories(std::filesystem::path(tmp.SystemPath()).parent_path());
    std::filesystem::create_directories(std::filesystem::path(tmp.Path()).parent_path());
    std::ofstream(tmp.SystemPath()) << ServerKeyFile(c.system);
    std::ofstream(tmp.Path()) << ServerKeyFile(c.user);

    RegKey root;
    std::string error;
    ASSERT_EQ(RegistryLoad(&root, &error), S_OK) << error;
    std::string value;
    if (c.merged) {
        EXPECT_TRUE(RegGetValue(root, kServerKey, "ThreadingModel", &value));
        EXPECT_EQ(value, c.merged);
    } else {
        EXPECT_FALSE(RegGetValue(root, kServerKey, "ThreadingModel", &value)) << value;
    }
}

// In UserEmptyStillWins the user's empty string hides the system's "Both": an empty value counts
// as set, not as absent.
INSTANTIATE_TEST_SUITE_P(Values, RegistryNamedValue,
                         ::testing::Values(NamedValueCase{"BothSetUserWins", "Both", "Apartment",
                                                          "Apartment"},
                                           NamedValueCase{"UserEmptyStillWins", "Both", "", ""},
                                           NamedValueCase{"OnlySystem", "Both", nullptr, "Both"},
                                           NamedValueCase{"OnlyUser", nullptr, "Free", "Free"},
                                           NamedValueCase{"Neither", nullptr, nullptr, nullptr}),
                         [](const auto& info) { return std::string(info.param.what); });

// The same class id that the test server answers for in DllGetClassObject.
constexpr CLSID kClsid{
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

// Registers ProgID Demo.Thing with its CLSID, and the class key whose InprocServer32 default is
// %MODULE%.
std::string ServerScript()
{
    return "HKCR {\n"
           "  Demo.Thing = s 'Demo' { CLSID = s '" +
        GuidToString(kClsid) +
        "' }\n"
        "  NoRemove CLSID { ForceRemove " +
        GuidToString(kClsid) +
        " { InprocServer32 = s '%MODULE%' } }\n"
        "}\n";
}

// Registers the demo class in one scope's file; the target goes back to
// the user's afterwards.
void Register(RegScope scope, const char* module, bool doRegister = true)
{
    // RegistrySetTarget chooses which of the two files RegistrarRun writes.
    RegistrySetTarget(scope);
    RgsVariable vars[] = {{"MODULE", module}};
    std::string err;
    EXPECT_EQ(RegistrarRun(ServerScript(), vars, doRegister, &err), S_OK) << err;
    // The target is put back to the user's file, so a later call that names no scope writes there.
    RegistrySetTarget(RegScope::User);
}

// Creates and releases one object, then calls CoFreeUnusedLibraries. Once the server's object
// count is back to zero, its library is unloaded, and the next call looks up the class again.
HRESULT Create()
{
    IUnknown* object = nullptr;
    HRESULT hr = CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  reinterpret_cast<void**>(&object));
    if (object)
        object->Release();
    CoFreeUnusedLibraries();
    return hr;
}

TEST(RegistryScopes, LoaderFindsTheSystemRegistrationAndTheUserOneWins)
{
    TempRegistry tmp;
    Register(RegScope::System, TEST_SERVER_PATH);
    // Registering in the system's scope must not create the user's file.
    EXPECT_FALSE(std::filesystem::exists(tmp.Path())) << "the user's file was written";
    EXPECT_EQ(Create(), S_OK);
    CLSID c{};
    EXPECT_EQ(CLSIDFromProgIDA("Demo.Thing", &c), S_OK);

    // The user's entry names a library that does not exist, so CO_E_DLLNOTFOUND shows that the
    // loader took the user's entry over the system's working one.
    Register(RegScope::User, "/nonexistent/libuser.so");
    EXPECT_EQ(Create(), CO_E_DLLNOTFOUND) << "the user's entry must win";
}

// A refused file may hold the registration: a lookup that finds nothing
// says that the registry could not be read, not that the class is unknown.
TEST(RegistryScopes, LoaderWithARefusedFile)
{
    TempRegistry tmp;
    // The system's file is broken and there is no user file.
    Write(tmp.SystemPath(), File::Broken, "", true);
    CLSID c{};
    // Both lookups report that the registry could not be read, not that the class is unregistered.
    EXPECT_EQ(Create(), REGDB_E_READREGDB);
    EXPECT_EQ(CLSIDFromProgIDA("Demo.Thing", &c), REGDB_E_READREGDB);

    // Once the user's file holds the class, lookups succeed despite the broken system file.
    Register(RegScope::User, TEST_SERVER_PATH);
    EXPECT_EQ(Create(), S_OK);
    EXPECT_EQ(CLSIDFromProgIDA("Demo.Thing", &c), S_OK);
}

TEST(RegistryScopes, SystemFileIsReadableByAllAndGoesWithItsLastValue)
{
    TempRegistry tmp;
    // With umask 077, plain file creation would give mode 0600. The expected 0644 and 0755 show
    // that the writer sets these modes itself.
    const mode_t oldMask = ::umask(077);
    Register(RegScope::System, TEST_SERVER_PATH);
    ::umask(oldMask);
    struct stat st { };
    ASSERT_EQ(::stat(tmp.SystemPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::stat(std::filesystem::path(tmp.SystemPath()).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);

    // Unregistering leaves only the empty CLSID key. The file is deleted because no value remains,
    // even though a key does.
    Register(RegScope::System, TEST_SERVER_PATH, false);
    EXPECT_FALSE(std::filesystem::exists(tmp.SystemPath()))
        << "an unregistration that leaves no value must leave no file";
    // With no file left, the class is reported as not registered.
    EXPECT_EQ(Create(), REGDB_E_CLASSNOTREG);
}

}  // namespace
