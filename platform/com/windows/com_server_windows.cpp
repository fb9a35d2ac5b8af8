// The server's platform services on Windows: its DLL's path, the system
// registry for its classes, its embedded type library (resource TYPELIB 1)
// for registration and for ITypeInfo.
#include "com_server.h"

#include "wide_text.h"

#include <vector>

namespace {

// HKEY_LOCAL_MACHINE\Software\Classes where this process may write there
// (elevated), else the user's own classes.
HKEY OpenClassesRoot(bool* perMachine)
{
    // Opening HKLM's classes with KEY_ALL_ACCESS succeeds only when the process may write there,
    // so success doubles as the per-machine test. *perMachine then selects the matching
    // type-library registration.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Classes", 0, KEY_ALL_ACCESS, &key) ==
        ERROR_SUCCESS) {
        *perMachine = true;
        return key;
    }
    *perMachine = false;
    // Otherwise the user's classes key is created if missing. nullptr when even that fails, which
    // ComServerRegister reports as E_ACCESSDENIED.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) == ERROR_SUCCESS)
        return key;
    return nullptr;
}

// Both codes mean the key or value is already absent, which the delete steps count as done, so
// unregistering twice still succeeds.
bool Missing(LSTATUS status)
{
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
}

// Creates the step's key when missing and writes its text as REG_SZ under `name`, where nullptr
// means the default value. The byte count includes the wide terminator: a 5-character text is
// (5+1)*2 = 12 bytes.
LSTATUS SetString(HKEY root, const RgsStep& step, const wchar_t* name)
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(root, WideFromUtf8(step.path).c_str(), 0, nullptr, 0,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    const std::wstring text = WideFromUtf8(step.text);
    status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            DWORD((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status;
}

// Carries out one planned step against the opened classes root and returns ERROR_SUCCESS or the
// failing Win32 status. A kind outside the switch yields ERROR_INVALID_PARAMETER.
LSTATUS Run(HKEY root, const RgsStep& step)
{
    const std::wstring path = WideFromUtf8(step.path);
    HKEY key = nullptr;
    LSTATUS status = ERROR_SUCCESS;
    switch (step.kind) {
    case RgsStep::DeleteTree:
        // RegDeleteTreeW empties the key's subtree, then RegDeleteKeyW removes the key itself. A
        // missing key at either point counts as success.
        status = RegDeleteTreeW(root, path.c_str());
        if (status == ERROR_SUCCESS || Missing(status))
            status = RegDeleteKeyW(root, path.c_str());
        return Missing(status) ? ERROR_SUCCESS : status;
    case RgsStep::CreateKey:
        // KEY_READ is enough, because the key only has to exist; it is closed at once.
        status =
            RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr);
        if (status == ERROR_SUCCESS)
            RegCloseKey(key);
        return status;
    case RgsStep::SetDefault:
        return SetString(root, step, nullptr);
    case RgsStep::SetValue:
        return SetString(root, step, WideFromUtf8(step.name).c_str());
    case RgsStep::DeleteValue:
        status = RegOpenKeyExW(root, path.c_str(), 0, KEY_SET_VALUE, &key);
        if (status == ERROR_SUCCESS) {
            status = RegDeleteValueW(key, WideFromUtf8(step.name).c_str());
            RegCloseKey(key);
        }
        return Missing(status) ? ERROR_SUCCESS : status;
    case RgsStep::DeleteKeyIfEmpty: {
        // Only the subkey count is queried, so a key holding values but no subkeys is still
        // deleted. One with subkeys is left alone and the step returns ERROR_SUCCESS.
        status = RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key);
        if (status != ERROR_SUCCESS)
            return Missing(status) ? ERROR_SUCCESS : status;
        DWORD subkeys = 0;
        status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS || subkeys != 0)
            return status;
        status = RegDeleteKeyW(root, path.c_str());
        return Missing(status) ? ERROR_SUCCESS : status;
    }
    }
    return ERROR_INVALID_PARAMETER;
}

// Loads the type library embedded in this module's own file without registering it. Returns
// E_UNEXPECTED when the module's path cannot be found.
HRESULT LoadOwnTypeLib(ITypeLib** lib)
{
    std::string path;
    if (!ComServerModulePath(&path))
        return E_UNEXPECTED;
    return LoadTypeLibEx(WideFromUtf8(path).c_str(), REGKIND_NONE, lib);
}

// Per-user type-library registration (Windows Vista on), looked up in
// oleaut32 at run time.
template <typename Fn> Fn OleAutEntry(const char* name)
{
    // Looks only among modules already loaded, so it yields nullptr when oleaut32 is absent or
    // lacks the entry. Callers then answer E_NOTIMPL.
    HMODULE module = GetModuleHandleW(L"oleaut32.dll");
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}
using RegisterForUserFn = HRESULT(WINAPI*)(ITypeLib*, OLECHAR*, OLECHAR*);
using UnregisterForUserFn = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, SYSKIND);

// Registers the library machine-wide or for the user, following where OpenClassesRoot put the
// classes, so the two registrations stay together.
HRESULT RegisterTypeLibrary(bool perMachine)
{
    std::string path;
    if (!ComServerModulePath(&path))
        return E_UNEXPECTED;
    std::wstring wide = WideFromUtf8(path);
    ITypeLib* lib = nullptr;
    HRESULT hr = LoadTypeLibEx(wide.c_str(), REGKIND_NONE, &lib);
    if (FAILED(hr))
        return hr;
    if (perMachine) {
        hr = RegisterTypeLib(lib, wide.data(), nullptr);
    } else {
        auto forUser = OleAutEntry<RegisterForUserFn>("RegisterTypeLibForUser");
        hr = forUser ? forUser(lib, wide.data(), nullptr) : E_NOTIMPL;
    }
    lib->Release();
    return hr;
}

HRESULT UnregisterTypeLibrary(bool perMachine)
{
    ITypeLib* lib = nullptr;
    HRESULT hr = LoadOwnTypeLib(&lib);
    if (FAILED(hr))
        return hr;
    TLIBATTR* attr = nullptr;
    // The GUID, version, locale and syskind come from the library's own attributes, so the
    // unregistration matches what RegisterTypeLibrary recorded.
    hr = lib->GetLibAttr(&attr);
    if (SUCCEEDED(hr)) {
        if (perMachine) {
            hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid,
                                   attr->syskind);
        } else {
            auto forUser = OleAutEntry<UnregisterForUserFn>("UnRegisterTypeLibForUser");
            hr = forUser ? forUser(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid,
                                   attr->syskind)
                         : E_NOTIMPL;
        }
        lib->ReleaseTLibAttr(attr);
        // Not registered: nothing to take away.
        if (hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_LIBNOTREGISTERED)
            hr = S_OK;
    }
    lib->Release();
    return hr;
}

}  // namespace

// Finds the module holding this function's code (the DLL, not the host executable) without taking
// a reference. It then reads the file name, doubling the buffer from MAX_PATH (260, 520, 1040, and
// so on) while the name fills it, since a full buffer may hold a truncated name.
bool ComServerModulePath(std::string* path)
{
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ComServerModulePath), &self))
        return false;
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(self, buffer.data(), DWORD(buffer.size()));
        if (n == 0)
            return false;
        if (n < buffer.size()) {
            *path = Utf8FromWide(std::wstring_view(buffer.data(), n));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// On unregister the type library goes before any key is touched. On register it is added only
// after every step succeeded. The first failing step stops the run, leaves the earlier steps
// applied, and puts that step's path in *error.
HRESULT ComServerRegister(std::string_view classScript, std::string_view,
                          std::span<const RgsVariable> vars, bool doRegister, std::string* error)
{
    // The whole script is checked before the registry changes.
    std::vector<RgsStep> plan;
    if (!RgsPlan(classScript, vars, doRegister, &plan, error))
        return DISP_E_EXCEPTION;
    bool perMachine = false;
    HKEY root = OpenClassesRoot(&perMachine);
    if (!root)
        return E_ACCESSDENIED;
    HRESULT hr = S_OK;
    if (!doRegister)
        hr = UnregisterTypeLibrary(perMachine);
    for (const RgsStep& step : plan) {
        if (FAILED(hr))
            break;
        const LSTATUS status = Run(root, step);
        if (status != ERROR_SUCCESS) {
            hr = HRESULT_FROM_WIN32(status);
            if (error)
                *error = step.path;
        }
    }
    RegCloseKey(root);
    if (SUCCEEDED(hr) && doRegister)
        hr = RegisterTypeLibrary(perMachine);
    return hr;
}

UINT ComServerTypeInfoCount() { return 1; }

// Loads the library afresh on each call and looks the interface up by its GUID. The ITypeInfo
// handed back is the caller's to release.
HRESULT ComServerTypeInfo(REFIID iid, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    ITypeLib* lib = nullptr;
    HRESULT hr = LoadOwnTypeLib(&lib);
    if (FAILED(hr))
        return hr;
    hr = lib->GetTypeInfoOfGuid(iid, info);
    lib->Release();
    return hr;
}

// Object counts are not tracked here; both hooks do nothing.
void ComServerObjectCreated() { }
void ComServerObjectDestroyed() { }
