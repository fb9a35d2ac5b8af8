// Client services over the runtime stand-in.
#include "com_client.h"

#include "loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>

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

std::string ComRegisterCommand(const std::string& programFolder)
{
    // The first candidate that exists (and runs, for the tool), as its
    // canonical path.
    const auto find = [&](std::initializer_list<const char*> candidates, bool program,
                          const char* otherwise) -> std::string {
        for (const char* candidate : candidates) {
            const std::filesystem::path path = std::filesystem::path(programFolder) / candidate;
            std::error_code ec;
            if (!std::filesystem::exists(path, ec) ||
                (program && ::access(path.c_str(), X_OK) != 0))
                continue;
            const std::filesystem::path canonical = std::filesystem::canonical(path, ec);
            if (!ec)
                return canonical.string();
        }
        return otherwise;
    };
    // Beside the program in the build tree (wizard/, automation/, tools/)
    // or in an installation's bin/ and its private library folder.
    return find({"../tools/cvregsvr", "cvregsvr"}, true, "cvregsvr") + ' ' +
        find({"../automation/libCvComIf.so", CV_INSTALLED_SERVER, "../lib/libCvComIf.so",
              "libCvComIf.so"},
             false, "/path/to/libCvComIf.so");
}

const char* ComRegisterHint()
{
    return "is libCvComIf.so registered with cvregsvr, for this user or for the system "
           "(cvregsvr --system)?";
}
