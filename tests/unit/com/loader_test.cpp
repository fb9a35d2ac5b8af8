// Creation through the registry and the loader's library table.
#include "comrt.h"

#include "temp_registry.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Registers an in-process server in a temporary registry by running a registrar script with its
// module path substituted, then creates objects by class ID and by ProgID while watching the
// loader's library table. A library is loaded once and shared by its objects, and
// CoFreeUnusedLibraries or the last CoUninitialize unload it only once none of its objects live.
// Unregistered classes, missing files, libraries without the entry point and the server's own
// refusals each report their own code, and failed loads leave the table empty. TearDown frees
// unused libraries so each test starts with none loaded.
constexpr CLSID kClsid{
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
constexpr CLSID kOtherClsid{
    0x99999999, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

std::string ServerScript(const std::string& clsid)
{
    // The script maps the ProgID Demo.Thing to the class ID and registers the class with %MODULE%
    // as its server path; Register may run it again for the same class with another module.
    return "HKCR {\n"
           "  Demo.Thing = s 'Demo' { CLSID = s '" +
        clsid +
        "' }\n"
        "  NoRemove CLSID { ForceRemove " +
        clsid +
        " { InprocServer32 = s '%MODULE%' } }\n"
        "}\n";
}

bool IsLoaded(const char* path)
{
    // RTLD_NOLOAD returns a handle only if the library is already loaded, and the reference it
    // takes is dropped at once so the check itself keeps nothing loaded.
    void* h = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (h)
        ::dlclose(h);
    return h != nullptr;
}

class Loader : public ::testing::Test {
protected:
    void Register(const CLSID& clsid, const char* module)
    {
        RgsVariable vars[] = {{"MODULE", module}};
        std::string err;
        ASSERT_EQ(RegistrarRun(ServerScript(GuidToString(clsid)), vars, true, &err), S_OK) << err;
    }
    void TearDown() override { CoFreeUnusedLibraries(); }
    TempRegistry registry_;
};

TEST_F(Loader, CreatesByClassIdAndProgIdAndUnloadsWhenUnused)
{
    Register(kClsid, TEST_SERVER_PATH);
    ASSERT_FALSE(IsLoaded(TEST_SERVER_PATH));

    IUnknown* a = nullptr;
    ASSERT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&a)),
              S_OK);
    ASSERT_NE(a, nullptr);
    IUnknown* b = nullptr;
    // The ProgID lookup ignores case, so demo.thing finds the registered Demo.Thing.
    ASSERT_EQ(CoCreateInstanceByProgID("demo.thing", nullptr, CLSCTX_ALL, IID_IUnknown,
                                       reinterpret_cast<void**>(&b)),
              S_OK);
    EXPECT_EQ(CoLoadedLibraryCount(), 1);  // loaded once, shared by both objects
    EXPECT_TRUE(IsLoaded(TEST_SERVER_PATH));

    a->Release();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(IsLoaded(TEST_SERVER_PATH)) << "an object still lives";
    b->Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(CoLoadedLibraryCount(), 0);
    EXPECT_FALSE(IsLoaded(TEST_SERVER_PATH));
}

TEST_F(Loader, ProgIdLookup)
{
    Register(kClsid, TEST_SERVER_PATH);
    CLSID c{};
    EXPECT_EQ(CLSIDFromProgID(u"Demo.Thing", &c), S_OK);
    EXPECT_EQ(c, kClsid);
    EXPECT_EQ(CLSIDFromProgIDA("No.Such.Thing", &c), CO_E_CLASSSTRING);
    // A path into the ProgID key, an empty name and a non-ASCII character are all rejected like an
    // unknown name, while a null name gives E_INVALIDARG.
    EXPECT_EQ(CLSIDFromProgIDA("Demo.Thing\\CLSID", &c), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgIDA("", &c), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID(u"Dem\u0100", &c), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgIDA(nullptr, &c), E_INVALIDARG);
}

TEST_F(Loader, FailuresAreReportedAndLeaveNothingLoaded)
{
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);

    Register(kClsid, "/nonexistent/libnothing.so");
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
              CO_E_DLLNOTFOUND);

    // A library that loads but lacks the expected entry point gives CO_E_ERRORINDLL and is
    // unloaded again.
    Register(kClsid, NO_ENTRY_SERVER_PATH);
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
              CO_E_ERRORINDLL);
    EXPECT_FALSE(IsLoaded(NO_ENTRY_SERVER_PATH));
    EXPECT_EQ(CoLoadedLibraryCount(), 0);

    // The server's own answer comes through unchanged.
    Register(kOtherClsid, TEST_SERVER_PATH);
    EXPECT_EQ(CoCreateInstance(kOtherClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
              CLASS_E_CLASSNOTAVAILABLE);
    // A null output pointer is refused with E_POINTER.
    EXPECT_EQ(CoCreateInstance(kOtherClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
              E_POINTER);
}

TEST_F(Loader, LastUninitializeFreesUnusedLibraries)
{
    Register(kClsid, TEST_SERVER_PATH);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // The second initialize returns S_FALSE and needs its own uninitialize; only the last one
    // frees the library, already unused after the Release.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    IUnknown* a = nullptr;
    ASSERT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&a)),
              S_OK);
    a->Release();
    CoUninitialize();
    EXPECT_EQ(CoLoadedLibraryCount(), 1);
    CoUninitialize();
    EXPECT_EQ(CoLoadedLibraryCount(), 0);
}

}  // namespace
