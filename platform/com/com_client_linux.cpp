// Client services over the runtime stand-in.
#include "com_client.h"

#include "loader.h"

#include <dlfcn.h>

HRESULT ComCreateByProgId(const char* progId, REFIID iid, void** object)
{
    return CoCreateInstanceByProgID(progId, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

void* ComServerExport(REFCLSID clsid, const char* name)
{
    void* module = nullptr;
    if (FAILED(CoGetServerModule(clsid, &module)))
        return nullptr;
    return ::dlsym(module, name);
}

const char* ComRegisterHint()
{
    return "is libCvComIf.so registered with cvregsvr, for this user or for the system "
           "(cvregsvr --system)?";
}
