// Client services over the system's COM runtime.
#include "com_client.h"

#include "wide_text.h"

HRESULT ComCreateByProgId(const char* progId, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(WideFromUtf8(progId ? progId : "").c_str(), &clsid);
    if (FAILED(hr))
        return hr;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

// The DLL the class is registered with (InprocServer32), as loaded in this
// process.
void* ComServerExport(REFCLSID clsid, const char* name)
{
    wchar_t guid[40];
    if (StringFromGUID2(clsid, guid, 40) == 0)
        return nullptr;
    const std::wstring key = std::wstring(L"CLSID\\") + guid + L"\\InprocServer32";
    wchar_t path[MAX_PATH * 4];
    DWORD size = sizeof path;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, path,
                     &size) != ERROR_SUCCESS)
        return nullptr;
    HMODULE module = GetModuleHandleW(path);
    if (!module)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}

const char* ComRegisterHint()
{
    return "is CvComIf.dll registered? Install it again, or run \"regsvr32 CvComIf.dll\" in its "
           "folder (from an elevated prompt to register it for every user)";
}
