// The component as clients meet it: registered with cvregsvr, created by
// ProgID through the runtime, unloaded when unused. The library here is the
// real component linked against the fake device operations.
#include "cvcomif.h"
#include "cvcomif_version.h"

#include "../com/temp_registry.h"
#include "comrt.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>

namespace {

// Runs the registration tool with the given arguments, output discarded, and returns its exit
// code, or -1 when the shell did not exit normally, for example on a signal.
int RegSvr(const std::string& args)
{
    std::string cmd = std::string(CVREGSVR_PATH) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// RTLD_NOLOAD makes dlopen return a handle only when the library is already in the process,
// without loading it; the dlclose drops the reference this probe added, so the check itself never
// keeps the library loaded.
bool IsLoaded(const char* path)
{
    void* h = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (h)
        ::dlclose(h);
    return h != nullptr;
}

TEST(Loading, RegisterCreateByProgIdCallUnloadUnregister)
{
    TempRegistry tmp;
    ASSERT_EQ(RegSvr(FAKE_SERVER_PATH), 0);

    ICCvComIf* obj = nullptr;
    ASSERT_EQ(CoCreateInstanceByProgID("CvComIf.CCvComIf", nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ICCvComIf, reinterpret_cast<void**>(&obj)),
              S_OK);
    // A second object, created by the versioned ProgID through its CLSID, keeps the library in use
    // after the first object is released.
    IDispatch* again = nullptr;
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"CvComIf.CCvComIf.1", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&again)),
              S_OK);
    int32_t ip = 0, mask = 0, rc = -1;
    EXPECT_EQ(obj->CvComGetLanIpAddr(&ip, &mask, &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ip, 0x11223344);  // the fake's value

    obj->Release();
    // With one of the two objects still alive, this sweep must leave the library loaded.
    CoFreeUnusedLibraries();
    EXPECT_TRUE(IsLoaded(FAKE_SERVER_PATH)) << "one object still lives";
    again->Release();
    // The second release leaves no live object, so this sweep unloads the library.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(FAKE_SERVER_PATH));

    // After unregistering, the registry root must hold only the CLSID key, and creation by ProgID
    // must no longer resolve.
    ASSERT_EQ(RegSvr("-u " FAKE_SERVER_PATH), 0);
    RegKey root;
    ASSERT_EQ(RegistryLoad(&root), S_OK);
    ASSERT_EQ(root.subkeys.size(), 1u);
    EXPECT_EQ(root.subkeys.begin()->first, "CLSID");
    EXPECT_EQ(CoCreateInstanceByProgID("CvComIf.CCvComIf", nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ICCvComIf, reinterpret_cast<void**>(&obj)),
              CO_E_CLASSSTRING);
}

TEST(Loading, CvregsvrExitCodes)
{
    TempRegistry tmp;
    // Usage errors: EX_USAGE, as every program of the project answers them.
    EXPECT_EQ(RegSvr(""), 64);
    EXPECT_EQ(RegSvr("-x " FAKE_SERVER_PATH), 64);
    EXPECT_EQ(RegSvr(FAKE_SERVER_PATH " " FAKE_SERVER_PATH), 64);
    EXPECT_EQ(RegSvr("/nonexistent/libnothing.so"), 2);
    EXPECT_EQ(RegSvr(NO_ENTRY_SERVER_PATH), 3);
    // An unwritable registry: the entry point's failure code comes through.
    ::setenv("CVCOM_REGISTRY", "/proc/cvcom-registry.json", 1);
    EXPECT_EQ(RegSvr("-s " FAKE_SERVER_PATH), 4);
}

TEST(Loading, ExportsOnlyTheEntryPointsAndVersionBlock)
{
    void* lib = ::dlopen(FAKE_SERVER_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr);
    for (const char* name : {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                             "DllUnregisterServer", "CvComIfVersionInfo"})
        EXPECT_NE(::dlsym(lib, name), nullptr) << name;
    // Internal symbols of the component and of the device layer must not be reachable through
    // dlsym.
    for (const char* name : {"DevLogin", "ChannelOpen", "ModuleLockCount"})
        EXPECT_EQ(::dlsym(lib, name), nullptr) << name;
    auto info = reinterpret_cast<const CvComIfVersion* (*)()>(::dlsym(lib, "CvComIfVersionInfo"));
    EXPECT_STREQ(info()->fileVersionText, "9.6.0.21403");
    ::dlclose(lib);
}

}  // namespace
