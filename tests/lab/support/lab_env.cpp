// The lab's environment: the guard that keeps socket tests out of the
// machine's own network namespace, and the LAB_* variables scripts/lab exports.
#include "lab_support.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "lab support: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void RequireLabNamespace()
{
    // The machine's own namespace is PID 1's. Some inits refuse access to
    // their /proc entries even to root; kthreadd (PID 2) is then the witness,
    // since kernel threads always live in the machine's own namespace.
    struct stat self { };
    struct stat init { };
    if (stat("/proc/self/ns/net", &self) != 0 ||
        (stat("/proc/1/ns/net", &init) != 0 && stat("/proc/2/ns/net", &init) != 0))
        Fail("cannot compare network namespaces (/proc/self/ns/net with /proc/1/ns/net "
             "or /proc/2/ns/net); lab tests run as root through scripts/lab");
    if (self.st_dev == init.st_dev && self.st_ino == init.st_ino)
        Fail("this test opens broadcast sockets and runs only inside a lab: "
             "scripts/lab --shape one-lan -- <test>, or ctest -L lab");
    if (LabEnvOptional("LAB_ID").empty())
        Fail("LAB_ID is not set: run this test through scripts/lab");
}

std::string LabEnv(const char* name)
{
    std::string value = LabEnvOptional(name);
    if (value.empty())
        Fail(std::string(name) +
             " is not set: this lab shape has no such part, "
             "or the test runs outside scripts/lab");
    return value;
}

std::string LabEnvOptional(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
