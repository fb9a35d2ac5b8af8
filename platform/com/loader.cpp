// Loader: the table of loaded server libraries and the Co* creation calls.
#include "loader.h"

#include "guid.h"
#include "registry.h"

#include <dlfcn.h>

#include <atomic>
#include <cassert>
#include <mutex>
#include <string>
#include <vector>

namespace {

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFn = HRESULT (*)();

// One dlopen'ed server, found again by the exact text of its registry path.
struct Library {
    std::string path;
    void* handle;
    GetClassObjectFn getClassObject;
    CanUnloadNowFn canUnloadNow;  // null: never unloaded
    std::vector<CLSID> served;    // classes whose class object it gave out
};

// Keeps `served` free of duplicates.
void NoteServed(Library* lib, REFCLSID clsid)
{
    for (const CLSID& c : lib->served)
        if (c == clsid)
            return;
    lib->served.push_back(clsid);
}

// Asks the library for the class object and remembers the class when the
// library serves it.
HRESULT AskLibrary(Library* lib, REFCLSID clsid, REFIID riid, void** ppv)
{
    const HRESULT hr = lib->getClassObject(clsid, riid, ppv);
    if (SUCCEEDED(hr))
        NoteServed(lib, clsid);
    return hr;
}

// The runtime's process state, as COM keeps it: which server libraries are
// loaded, and the CoInitialize count.
struct Runtime {
    std::mutex lock;
    std::vector<Library> libraries;
    int initCount = 0;
};

Runtime& TheRuntime()
{
    // A function-local static is constructed on first use, and the language makes that
    // initialization thread-safe.
    static Runtime runtime;
    return runtime;
}

// Finds or loads the library and asks it for the class object. The call
// runs under the table's lock, so CoFreeUnusedLibraries on another thread
// cannot unload the library in between.
HRESULT GetFromServer(const std::string& path, REFCLSID clsid, REFIID riid, void** ppv)
{
    Runtime& rt = TheRuntime();
    std::lock_guard guard(rt.lock);
    for (Library& lib : rt.libraries)
        if (lib.path == path)
            return AskLibrary(&lib, clsid, riid, ppv);
    // RTLD_NOW resolves all of the server's symbols at load time, so a missing dependency fails
    // here as CO_E_DLLNOTFOUND rather than at a later call. RTLD_LOCAL keeps its symbols from
    // resolving references in other libraries.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CO_E_DLLNOTFOUND;
    auto get = reinterpret_cast<GetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
    if (!get) {
        ::dlclose(handle);
        return CO_E_ERRORINDLL;
    }
    // DllCanUnloadNow is optional; a library without it stays loaded for the life of the process.
    auto canUnload = reinterpret_cast<CanUnloadNowFn>(::dlsym(handle, "DllCanUnloadNow"));
    rt.libraries.push_back(Library{path, handle, get, canUnload, {}});
    // back() is taken after push_back, because push_back may have moved the vector's elements.
    return AskLibrary(&rt.libraries.back(), clsid, riid, ppv);
}

}  // namespace

HRESULT CoInitialize(void*)
{
    Runtime& rt = TheRuntime();
    std::lock_guard guard(rt.lock);
    // Only the first call returns S_OK; later calls return S_FALSE and only raise the count.
    return rt.initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // CoFreeUnusedLibraries takes the same non-recursive mutex, so it runs after the guard's scope
    // ends; calling it inside would deadlock. Calls made while the count is already zero change
    // nothing.
    bool last = false;
    {
        Runtime& rt = TheRuntime();
        std::lock_guard guard(rt.lock);
        if (rt.initCount > 0)
            last = --rt.initCount == 0;
    }
    if (last)
        CoFreeUnusedLibraries();
}

HRESULT CLSIDFromProgIDA(const char* progId, CLSID* clsid)
{
    if (!progId || !clsid)
        return E_INVALIDARG;
    if (!*progId)
        return CO_E_CLASSSTRING;
    RegKey root;
    HRESULT hr = RegistryLoad(&root);
    if (FAILED(hr))
        return hr;
    // A ProgID's class is the default value of its CLSID subkey, held as braced GUID text. A
    // ProgID containing a backslash is refused because it would name a deeper key.
    std::string path = std::string(progId) + "\\CLSID";
    std::string text;
    if (std::string(progId).find('\\') != std::string::npos || !RegGetValue(root, path, "", &text))
        return hr == S_FALSE ? REGDB_E_READREGDB : CO_E_CLASSSTRING;
    return GuidFromString(text, clsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid)
{
    if (!progId || !clsid)
        return E_INVALIDARG;
    std::string narrow;
    if (!NarrowFromOle(progId, &narrow))
        return CO_E_CLASSSTRING;
    return CLSIDFromProgIDA(narrow.c_str(), clsid);
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsctx, void*, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // Only in-process servers are loaded; a context without CLSCTX_INPROC_SERVER reports the class
    // as not registered.
    if (!(clsctx & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    RegKey root;
    HRESULT hr = RegistryLoad(&root);
    if (FAILED(hr))
        return hr;
    std::string path;
    // The server path is the default value of CLSID\{guid}\InprocServer32; an empty path counts as
    // not registered.
    if (!RegGetValue(root, "CLSID\\" + GuidToString(clsid) + "\\InprocServer32", "", &path) ||
        path.empty())
        return hr == S_FALSE ? REGDB_E_READREGDB : REGDB_E_CLASSNOTREG;
    return GetFromServer(path, clsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsctx, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, clsctx, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    // The factory reference is released whether or not creation succeeded; the returned object
    // holds its own reference.
    hr = factory->CreateInstance(outer, riid, ppv);
    factory->Release();
    return hr;
}

HRESULT CoCreateInstanceByProgID(const char* progId, IUnknown* outer, DWORD clsctx, REFIID riid,
                                 void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    CLSID clsid;
    HRESULT hr = CLSIDFromProgIDA(progId, &clsid);
    if (FAILED(hr))
        return hr;
    return CoCreateInstance(clsid, outer, clsctx, riid, ppv);
}

// Returns the dlopen handle of a library that has handed out this class's object. Before any
// successful request for the class, the result is CO_E_DLLNOTFOUND.
HRESULT CoGetServerModule(REFCLSID clsid, void** module)
{
    if (!module)
        return E_POINTER;
    *module = nullptr;
    Runtime& rt = TheRuntime();
    std::lock_guard guard(rt.lock);
    for (const Library& lib : rt.libraries) {
        for (const CLSID& c : lib.served) {
            if (c == clsid) {
                *module = lib.handle;
                return S_OK;
            }
        }
    }
    return CO_E_DLLNOTFOUND;
}

void CoFreeUnusedLibraries()
{
    Runtime& rt = TheRuntime();
    std::lock_guard guard(rt.lock);
    for (auto it = rt.libraries.begin(); it != rt.libraries.end();) {
        // erase returns the next element, so the iterator advances only past libraries that are
        // kept. dlclose runs under the lock, so GetFromServer cannot use a library while it is
        // being unloaded.
        if (it->canUnloadNow && it->canUnloadNow() == S_OK) {
            ::dlclose(it->handle);
            it = rt.libraries.erase(it);
        } else {
            ++it;
        }
    }
}

int CoLoadedLibraryCount()
{
    Runtime& rt = TheRuntime();
    std::lock_guard guard(rt.lock);
    return static_cast<int>(rt.libraries.size());
}

namespace {

// Atomic because objects are counted from any thread without taking the runtime's lock.
std::atomic<int> gLiveObjects{0};

}  // namespace

void CoObjectCreated() { ++gLiveObjects; }

void CoObjectDestroyed()
{
    // `left` is used only by the assert, which is compiled out under NDEBUG.
    [[maybe_unused]] const int left = --gLiveObjects;
    assert(left >= 0);  // every destroyed object was counted when made
}

int CoLiveObjectCount() { return gLiveObjects.load(); }
