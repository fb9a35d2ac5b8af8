// cvregsvr: registers or unregisters an in-process server library by
// calling its DllRegisterServer or DllUnregisterServer, as regsvr32 does.
//
//   cvregsvr [-u] [-s] [--system] PATH
//     -u        unregister instead of register
//     -s        silent: no message on success or failure, the exit code only
//     --system  the system-wide registry instead of the user's (root's job:
//               a package registers its server there when installed)
//
// Exit codes: 0 success; 1 usage; 2 the library does not load; 3 it lacks
// the entry point; 4 the entry point failed (its HRESULT is printed).
#include "comrt.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum Exit { kOk = 0, kUsage = 1, kNoLoad = 2, kNoEntry = 3, kFailed = 4 };

void Usage(FILE* to)
{
    std::fprintf(to,
                 "Usage: cvregsvr [-u] [-s] [--system] PATH\n"
                 "Registers the in-process server library PATH in the per-user registry.\n"
                 "\n"
                 "  -u          unregister it instead\n"
                 "  -s          silent: report through the exit code only\n"
                 "  --system    the system-wide registry (%s), which every user's\n"
                 "              registry is merged over; needs the right to write there\n"
                 "  -h, --help  show this help\n"
                 "  --version   show the version\n"
                 "\n"
                 "Exit status: 0 success, 1 usage, 2 the library does not load, 3 it has\n"
                 "no registration entry point, 4 the entry point failed.\n",
                 SystemRegistryPath().c_str());
}

// The registry needs the library's full path (it becomes InprocServer32).
std::string FullPath(const char* path)
{
    char* real = ::realpath(path, nullptr);
    if (!real)
        return path;
    std::string s = real;
    std::free(real);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    bool unregister = false, silent = false, system = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0)
            unregister = true;
        else if (std::strcmp(argv[i], "-s") == 0)
            silent = true;
        else if (std::strcmp(argv[i], "--system") == 0)
            system = true;
        else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            Usage(stdout);
            return kOk;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("cvregsvr %s\n", CV_VERSION);
            return kOk;
        } else if (argv[i][0] == '-' || path) {
            Usage(stderr);
            return kUsage;
        } else {
            path = argv[i];
        }
    }
    if (!path) {
        Usage(stderr);
        return kUsage;
    }
    // The server's DllRegisterServer writes through the runtime, which
    // writes where this process asks.
    if (system)
        RegistrySetTarget(RegScope::System);
    std::string full = FullPath(path);
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";

    void* lib = ::dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        if (!silent)
            std::fprintf(stderr, "cvregsvr: cannot load %s: %s\n", full.c_str(), ::dlerror());
        return kNoLoad;
    }
    auto fn = reinterpret_cast<HRESULT (*)()>(::dlsym(lib, entry));
    if (!fn) {
        if (!silent)
            std::fprintf(stderr, "cvregsvr: %s has no entry point %s: it is not a server library\n",
                         full.c_str(), entry);
        ::dlclose(lib);
        return kNoEntry;
    }
    HRESULT hr = fn();
    ::dlclose(lib);
    if (FAILED(hr)) {
        if (!silent)
            std::fprintf(stderr, "cvregsvr: %s in %s failed with 0x%08X\n", entry, full.c_str(),
                         static_cast<unsigned>(hr));
        return kFailed;
    }
    if (!silent)
        std::printf("%s in %s succeeded (registry %s).\n", entry, full.c_str(),
                    RegistryPath(RegistryTarget()).c_str());
    return kOk;
}
