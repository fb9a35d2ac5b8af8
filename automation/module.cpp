// The module's entry points: DllCanUnloadNow, DllGetClassObject,
// DllRegisterServer, DllUnregisterServer, and the version block. These (and
// CvComIfVersionInfo) are the library's only exported symbols.
#include "com_export.h"
#include "com_server.h"
#include "cvcomif_ids.h"
#include "cvcomif_version.h"
#include "factory.h"
#include "module_state.h"
#include "registration.h"
#include "result.h"
#include "trace.h"

#include <string>

namespace {

HRESULT Register(bool doRegister)
{
    std::string path;
    if (!ComServerModulePath(&path))
        return E_UNEXPECTED;
    return ApplyRegistration(path, doRegister, nullptr);
}

#define CV_STR2(x) #x
#define CV_STR(x) CV_STR2(x)
#define CV_VERSION_TEXT                                                                            \
    CV_STR(CVCOMIF_VERSION_MAJOR)                                                                  \
    "." CV_STR(CVCOMIF_VERSION_MINOR) ".0." CV_STR(CVCOMIF_VERSION_BUILD)

// The project version (major.minor.build) as the four figures file.product.0.build.
const CvComIfVersion kVersion{
    {CVCOMIF_VERSION_MAJOR, CVCOMIF_VERSION_MINOR, 0, CVCOMIF_VERSION_BUILD},
    {CVCOMIF_VERSION_MAJOR, CVCOMIF_VERSION_MINOR, 0, CVCOMIF_VERSION_BUILD},
    CV_VERSION_TEXT,
    CV_VERSION_TEXT,
    "CvComIf Module",
    "CvComIf",
    "CvComIf.DLL",
    "CvComIf Module",
    "CvComIf",
};

}  // namespace

COM_EXPORT HRESULT DllCanUnloadNow() { return ModuleLockCount() == 0 ? S_OK : S_FALSE; }

COM_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!(rclsid == CLSID_CCvComIf))
        return CLASS_E_CLASSNOTAVAILABLE;
    return CvComClassFactory()->QueryInterface(riid, ppv);
}

COM_EXPORT HRESULT DllRegisterServer() { return Register(true); }

COM_EXPORT HRESULT DllUnregisterServer() { return Register(false); }

COM_EXPORT const CvComIfVersion* CvComIfVersionInfo() { return &kVersion; }

// Diagnostics for automation clients (cvcom --trace): the interface has no
// method for it, and nothing opens the trace by default.
COM_EXPORT int CvComIfTraceOpen(const char* fileName)
{
    if (!fileName || !*fileName) {
        TraceClose();
        return 0;
    }
    return TraceOpen(fileName) == RC_OK ? 0 : 1;
}
