// The server's platform services over the runtime stand-in: dladdr for the
// file, the stand-in's registry for registration, no ITypeInfo.
#include "com_server.h"

#include "loader.h"
#include "registrar.h"
#include "registry.h"

#include <dlfcn.h>

#include <cstdlib>

bool ComServerModulePath(std::string* path)
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&ComServerModulePath), &info) || !info.dli_fname)
        return false;
    char* real = ::realpath(info.dli_fname, nullptr);
    if (!real)
        return false;
    *path = real;
    std::free(real);
    return true;
}

HRESULT ComServerRegister(std::string_view classScript, std::string_view typeLibScript,
                          std::span<const RgsVariable> vars, bool doRegister, std::string* error)
{
    return RegistryUpdate([&](RegKey& root) {
        // Check both scripts before either changes the tree.
        RegKey trial = root;
        HRESULT hr = RegistrarApply(&trial, classScript, vars, doRegister, error);
        if (SUCCEEDED(hr))
            hr = RegistrarApply(&trial, typeLibScript, vars, doRegister, error);
        if (SUCCEEDED(hr))
            root = std::move(trial);
        return hr;
    });
}

// The interface is described in the registry (the type-library script), not
// in an ITypeInfo.
UINT ComServerTypeInfoCount() { return 0; }

HRESULT ComServerTypeInfo(REFIID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    return DISP_E_BADINDEX;
}

void ComServerObjectCreated() { CoObjectCreated(); }
void ComServerObjectDestroyed() { CoObjectDestroyed(); }
