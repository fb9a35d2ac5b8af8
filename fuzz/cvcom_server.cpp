// A stand-in server library for the cvcom fuzz targets: the runtime loads it
// through the registry as it would libCvComIf.so, and every object it hands
// out is the one the fuzz target put behind CvFuzzCurrentObject (exported by
// the fuzz executable). So cvcom's commands run whole, session included,
// against an automation object the target scripts.
#include "cvcomif.h"

extern "C" ICCvComIf* CvFuzzCurrentObject();

namespace {

class Factory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        ICCvComIf* object = CvFuzzCurrentObject();
        if (!object)
            return E_OUTOFMEMORY;
        if (!(riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ICCvComIf))
            return E_NOINTERFACE;
        object->AddRef();
        *ppv = object;
        return S_OK;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

// No DllCanUnloadNow: the library stays loaded for the whole run.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid,
                                                                            REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!(clsid == CLSID_CCvComIf))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}
