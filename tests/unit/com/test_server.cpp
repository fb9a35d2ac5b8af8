// A minimal in-process server for the loader tests: one class whose objects
// count themselves, so DllCanUnloadNow has something to answer about.
#include "com_interfaces.h"

#include <atomic>
#include <new>

namespace {

constexpr CLSID kClsid{
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
// Counts live Things; DllCanUnloadNow answers from it.
std::atomic<int> g_live{0};

class Thing final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        // The count drops only after the object is deleted.
        ULONG n = --refs_;
        if (n == 0) {
            delete this;
            --g_live;
        }
        return n;
    }

private:
    std::atomic<ULONG> refs_{1};
};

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
    // The factory is one static global that is never deleted, so reference counting is a no-op and
    // does not keep the library loaded.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* t = new (std::nothrow) Thing;
        if (!t)
            return E_OUTOFMEMORY;
        ++g_live;
        // QueryInterface adds a reference and Release drops the creation one: on success the count
        // goes 1 to 2 to 1. On failure it goes 1 to 0, which deletes the object and puts g_live
        // back.
        HRESULT hr = t->QueryInterface(riid, ppv);
        t->Release();
        return hr;
    }
    // LockServer is ignored, so unloading depends on g_live alone.
    HRESULT LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid,
                                                                            REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // Any other class id gets CLASS_E_CLASSNOTAVAILABLE, and *ppv stays null.
    if (!(clsid == kClsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    // The library may unload only while no Thing is alive.
    return g_live == 0 ? S_OK : S_FALSE;
}
