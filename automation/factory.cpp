// Class factory: plain and aggregated creation.
#include "factory.h"

#include "module_state.h"
#include "object.h"

namespace {

class Factory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // References are not counted: the factory is one static object that is never freed, so each
    // AddRef and Release only locks or unlocks the module, and the counts they return are fixed.
    ULONG AddRef() override
    {
        ModuleLock();
        return 2;
    }
    ULONG Release() override
    {
        ModuleUnlock();
        return 1;
    }

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // An aggregated object can only hand its inner unknown to the outer.
        if (outer && !(riid == IID_IUnknown))
            return CLASS_E_NOAGGREGATION;
        CvComObject* o = CvComObjectCreate(outer);
        if (!o)
            return E_OUTOFMEMORY;
        HRESULT hr = o->inner.QueryInterface(riid, ppv);
        // After the query the object holds its creation reference plus, on success, the one given
        // to the caller; dropping the creation reference leaves the caller as the sole owner.
        o->inner.Release();  // on failure this frees the object again
        return hr;
    }

    HRESULT LockServer(BOOL lock) override
    {
        if (lock)
            ModuleLock();
        else
            ModuleUnlock();
        return S_OK;
    }
};

Factory g_factory;

}  // namespace

// Returns the same static factory every time, and takes no reference here.
IClassFactory* CvComClassFactory() { return &g_factory; }
