// Client services over the system's COM runtime.
#include "com_client.h"

#include "wide_text.h"

#include <filesystem>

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

std::string ComRegisterCommand(const std::string& programFolder)
{
    // An installation keeps a program in a folder of its own beside the
    // library; the build tree has it beside automation/.
    const std::filesystem::path folder(WideFromUtf8(programFolder));
    for (const char* candidate : {"../CvComIf.dll", "../automation/CvComIf.dll", "CvComIf.dll"}) {
        std::error_code ec;
        const std::filesystem::path path = folder / candidate;
        if (!std::filesystem::exists(path, ec))
            continue;
        const std::filesystem::path canonical = std::filesystem::canonical(path, ec);
        if (!ec)
            return "regsvr32 \"" + Utf8FromWide(canonical.native()) + "\"";
    }
    return "regsvr32 CvComIf.dll";
}

const char* ComRegisterHint()
{
    return "is CvComIf.dll registered? Install it again, or run \"regsvr32 CvComIf.dll\" in its "
           "folder (from an elevated prompt to register it for every user)";
}
