// C entry points; see comrt_c.h. Each forwards to the runtime's C++ call.
#include "comrt_c.h"

#include "loader.h"
#include "oleauto.h"
#include "registry.h"

#include <cstring>
#include <iterator>
#include <string>

// Gives these entry points default visibility, so they are exported from the shared library even
// when it is built with hidden symbol visibility.
#define COMRT_C_EXPORT __attribute__((visibility("default")))

// The casts between ComrtGuid and GUID, and between uint16_t and OLECHAR, rely on equal sizes; a
// mismatch stops the build.
static_assert(sizeof(ComrtGuid) == sizeof(GUID));
static_assert(sizeof(uint16_t) == sizeof(OLECHAR));

namespace {

const GUID& AsGuid(const ComrtGuid* g) { return *reinterpret_cast<const GUID*>(g); }

// Writes the text with its terminator. *needed is set before the size check, so a caller can pass
// a null buffer to learn the size. "abc" needs 4, and size 3 returns E_OUTOFMEMORY with *needed =
// 4.
HRESULT CopyOut(const std::string& text, char* buffer, uint32_t size, uint32_t* needed)
{
    if (needed)
        *needed = static_cast<uint32_t>(text.size() + 1);
    if (!buffer || size < text.size() + 1)
        return E_OUTOFMEMORY;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return S_OK;
}

}  // namespace

COMRT_C_EXPORT int32_t comrt_CoInitialize(void) { return CoInitialize(nullptr); }
COMRT_C_EXPORT void comrt_CoUninitialize(void) { CoUninitialize(); }

COMRT_C_EXPORT int32_t comrt_CLSIDFromProgID(const uint16_t* progId, ComrtGuid* clsid)
{
    return CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(progId), reinterpret_cast<CLSID*>(clsid));
}

COMRT_C_EXPORT int32_t comrt_CoCreateInstance(const ComrtGuid* clsid, void* outer, uint32_t clsctx,
                                              const ComrtGuid* iid, void** object)
{
    // Null GUID pointers are refused here because AsGuid would dereference them.
    if (!clsid || !iid)
        return E_INVALIDARG;
    return CoCreateInstance(AsGuid(clsid), static_cast<IUnknown*>(outer), clsctx, AsGuid(iid),
                            object);
}

COMRT_C_EXPORT void comrt_CoFreeUnusedLibraries(void) { CoFreeUnusedLibraries(); }
COMRT_C_EXPORT int32_t comrt_CoLoadedLibraryCount(void) { return CoLoadedLibraryCount(); }
COMRT_C_EXPORT int32_t comrt_CoLiveObjectCount(void) { return CoLiveObjectCount(); }

COMRT_C_EXPORT uint16_t* comrt_SysAllocStringLen(const uint16_t* text, uint32_t length)
{
    return reinterpret_cast<uint16_t*>(
        SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text), length));
}

COMRT_C_EXPORT void comrt_SysFreeString(uint16_t* text)
{
    SysFreeString(reinterpret_cast<BSTR>(text));
}

COMRT_C_EXPORT uint32_t comrt_SysStringLen(const uint16_t* text)
{
    // SysStringLen takes a non-const BSTR, so the const is cast away only for the call.
    return SysStringLen(reinterpret_cast<BSTR>(const_cast<uint16_t*>(text)));
}

COMRT_C_EXPORT int32_t comrt_VariantClear(void* variant)
{
    if (!variant)
        return E_POINTER;
    return VariantClear(static_cast<VARIANT*>(variant));
}

COMRT_C_EXPORT int32_t comrt_RegGetValue(const char* path, const char* name, char* buffer,
                                         uint32_t size, uint32_t* needed)
{
    if (!path || !name)
        return E_INVALIDARG;
    // The registry is loaded afresh on every call, so each read sees registrations made since the
    // previous one.
    RegKey root;
    const HRESULT hr = RegistryLoad(&root);
    if (FAILED(hr))
        return hr;
    std::string value;
    if (!RegGetValue(root, path, name, &value))
        return REGDB_E_KEYMISSING;
    return CopyOut(value, buffer, size, needed);
}

COMRT_C_EXPORT int32_t comrt_RegEnumKey(const char* path, uint32_t index, char* buffer,
                                        uint32_t size, uint32_t* needed)
{
    if (!path)
        return E_INVALIDARG;
    RegKey root;
    const HRESULT hr = RegistryLoad(&root);
    if (FAILED(hr))
        return hr;
    const RegKey* key = RegFindKey(root, path);
    // An index past the last subkey gives REGDB_E_KEYMISSING, which ends an enumeration that
    // counts up from 0.
    if (!key || index >= key->subkeys.size())
        return REGDB_E_KEYMISSING;
    // The iterator is stepped `index` times, so the order is that of the `subkeys` container and
    // each call costs time in proportion to `index`.
    auto it = key->subkeys.begin();
    std::advance(it, index);
    return CopyOut(it->first, buffer, size, needed);
}
