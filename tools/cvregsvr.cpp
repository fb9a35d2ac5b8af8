// cvregsvr: registers or unregisters an in-process server library by
// calling its DllRegisterServer or DllUnregisterServer, as regsvr32 does.
//
//   cvregsvr [-u] [-s] [--system] PATH
//     -u        unregister instead of register
//     -s        silent: no message on success or failure, the exit code only
//     --system  the system-wide registry instead of the user's (root's job:
//               a package registers its server there when installed)
//
// Exit status: 0 success; 2 the library does not load; 3 it lacks the entry
// point; 4 the entry point failed (its HRESULT is printed); 64 usage, as in
// <sysexits.h> and as cvcom and cvappliance answer it.
#include "comrt.h"

#include <CLI/CLI.hpp>
#include <dlfcn.h>
#include <sysexits.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Below EX_USAGE, this program's own failures.
enum Exit { kNoLoad = 2, kNoEntry = 3, kFailed = 4 };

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
    std::string path;
    CLI::App app{"cvregsvr - registers the in-process server library PATH in the per-user "
                 "registry."};
    app.footer("Exit status: 0 success, 2 the library does not load, 3 it has no registration\n"
               "entry point, 4 the entry point failed, 64 usage.");
    app.set_help_flag("-h,--help", "Show this help and exit");
    app.set_version_flag("--version", std::string("cvregsvr ") + CV_VERSION,
                         "Show the version and exit");
    app.add_flag("-u", unregister, "Unregister it instead");
    app.add_flag("-s", silent, "Silent: report through the exit status only");
    app.add_flag("--system", system,
                 "The system-wide registry (" + SystemRegistryPath() +
                     "), which every user's registry is merged over; needs the right to write "
                     "there");
    app.add_option("PATH", path, "The server library")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "cvregsvr: %s\nRun with --help for more information.\n", e.what());
        return EX_USAGE;
    }
    // The server's DllRegisterServer writes through the runtime, which
    // writes where this process asks.
    if (system)
        RegistrySetTarget(RegScope::System);
    std::string full = FullPath(path.c_str());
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
    return EX_OK;
}
