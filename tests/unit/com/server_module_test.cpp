// The loaded server for a class: the runtime's own table answers, never the
// registry.
#include "comrt.h"

#include "temp_registry.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// The class id that the test server answers for.
constexpr CLSID kClsid{
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
// Registered to the same library, which does not serve it.
constexpr CLSID kOtherClsid{
    0x99999999, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

// With forward false, the same script unregisters the class.
void Register(const CLSID& clsid, const char* module, bool forward = true)
{
    const std::string c = GuidToString(clsid);
    const std::string script =
        "HKCR {\n  NoRemove CLSID { ForceRemove " + c + " { InprocServer32 = s '%MODULE%' } }\n}\n";
    RgsVariable vars[] = {{"MODULE", module}};
    std::string err;
    ASSERT_EQ(RegistrarRun(script, vars, forward, &err), S_OK) << err;
}

// The handle dlopen gives for a library that is loaded already.
void* LoadedHandle(const char* path)
{
    // RTLD_NOLOAD returns a handle only if the library is loaded already, and null otherwise; it
    // never loads the library.
    void* h = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (h)
        ::dlclose(h);  // drops only the reference taken here
    return h;
}

class ServerModule : public ::testing::Test {
protected:
    // Unloads whatever the test's objects kept loaded.
    void TearDown() override { CoFreeUnusedLibraries(); }
    TempRegistry registry_;
};

TEST_F(ServerModule, IsTheLibraryThatServedTheClass)
{
    Register(kClsid, TEST_SERVER_PATH);
    // A non-null starting value, so the test sees the failure set it to null.
    void* module = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoGetServerModule(kClsid, &module), CO_E_DLLNOTFOUND) << "registered, not loaded";
    EXPECT_EQ(module, nullptr);

    IUnknown* object = nullptr;
    ASSERT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    ASSERT_EQ(CoGetServerModule(kClsid, &module), S_OK);
    EXPECT_EQ(module, LoadedHandle(TEST_SERVER_PATH));
    EXPECT_NE(::dlsym(module, "DllGetClassObject"), nullptr) << "exports are found on it";

    // Answered from the runtime's table: the registry no longer matters.
    Register(kClsid, TEST_SERVER_PATH, false);
    void* again = nullptr;
    EXPECT_EQ(CoGetServerModule(kClsid, &again), S_OK);
    EXPECT_EQ(again, module);

    object->Release();
    CoFreeUnusedLibraries();
    // After the last object is released and the libraries are freed, the module is unloaded.
    EXPECT_EQ(CoGetServerModule(kClsid, &module), CO_E_DLLNOTFOUND) << "unloaded";
    EXPECT_EQ(module, nullptr);
}

TEST_F(ServerModule, NotForAClassTheLibraryRefused)
{
    Register(kClsid, TEST_SERVER_PATH);
    Register(kOtherClsid, TEST_SERVER_PATH);
    IUnknown* object = nullptr;
    ASSERT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    void* out = nullptr;
    // The library loads, but its DllGetClassObject refuses this class id.
    ASSERT_EQ(CoCreateInstance(kOtherClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
              CLASS_E_CLASSNOTAVAILABLE);
    void* module = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoGetServerModule(kOtherClsid, &module), CO_E_DLLNOTFOUND)
        << "loaded, but it does not serve that class";
    EXPECT_EQ(module, nullptr);
    // A null out pointer is rejected with E_POINTER.
    EXPECT_EQ(CoGetServerModule(kClsid, nullptr), E_POINTER);
    object->Release();
}

}  // namespace
