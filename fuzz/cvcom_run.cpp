// See cvcom_run.h.
#include "cvcom_run.h"

#include "comrt.h"

#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>

namespace {

ICCvComIf* g_object = nullptr;
// Reset by CvFuzzSetObject. It counts only lookups that found an object, so sessions run with a
// null object are not counted.
int g_created = 0;
std::string g_dir;
std::string g_file;

// While a command runs: the real stdout and stderr, and where theirs go.
int g_savedOut = -1, g_savedErr = -1;
// memfd files made on the first capture and kept for the whole run; they are -1 until then.
int g_sinkOut = -1, g_sinkErr = -1;

void RemoveDir()
{
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
}

std::string Contents(int fd)
{
    std::string text;
    // Reads from offset 0 with pread, whatever the descriptor's position. A size of 0 or a short
    // read gives empty text.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size <= 0)
        return text;
    text.resize(size_t(size));
    if (::pread(fd, text.data(), text.size(), 0) != ssize_t(size))
        text.clear();
    return text;
}

// Puts the real streams back, and what the command printed onto stderr.
void Restore()
{
    // Flushed before the descriptors move back, so what the command left in the stdio buffers
    // lands in the sinks.
    std::fflush(stdout);
    std::fflush(stderr);
    // Nothing saved means no capture is running, so a second call, such as OnDeath after a capture
    // ended, only flushes.
    if (g_savedOut < 0)
        return;
    ::dup2(g_savedOut, 1);
    ::dup2(g_savedErr, 2);
    ::close(g_savedOut);
    ::close(g_savedErr);
    g_savedOut = g_savedErr = -1;
}

void DumpCaptured()
{
    // Before the first capture there are no sinks and nothing to show.
    if (g_sinkOut < 0)
        return;
    const std::string out = Contents(g_sinkOut), err = Contents(g_sinkErr);
    std::fprintf(stderr, "---- the command's stdout ----\n%s---- its stderr ----\n%s----\n",
                 out.c_str(), err.c_str());
}

// The sanitizer calls this before it exits after a report.
void OnDeath()
{
    Restore();
    DumpCaptured();
}

// An exception nothing caught ends the command without a sanitizer report.
[[noreturn]] void OnTerminate()
{
    Restore();
    DumpCaptured();
    std::fprintf(stderr, "fuzz: the command ended on an exception nothing caught\n");
    std::fflush(stderr);
    std::abort();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ICCvComIf* CvFuzzCurrentObject()
{
    if (g_object)
        ++g_created;
    return g_object;
}

void CvFuzzFail(const char* what)
{
    Restore();
    DumpCaptured();
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

void CvFuzzSetUp(const std::string& password)
{
    char pattern[] = "/tmp/cvfuzz-cvcom-XXXXXX";
    if (!::mkdtemp(pattern))
        std::abort();
    g_dir = pattern;
    // Registered once, so the directory is removed when the process exits through exit.
    std::atexit(RemoveDir);
    __sanitizer_set_death_callback(OnDeath);
    std::set_terminate(OnTerminate);
    g_file = g_dir + "/input.json";
    // Nothing of the machine's or the user's own registry and settings.
    ::setenv("HOME", g_dir.c_str(), 1);
    ::setenv("CVCOM_REGISTRY", (g_dir + "/registry.json").c_str(), 1);
    ::setenv("CVCOM_SYSTEM_REGISTRY", (g_dir + "/system/registry.json").c_str(), 1);
    ::setenv("CVCOM_PASSWORD", password.c_str(), 1);
    ::unsetenv("CVCOM_MASTER_PASSWORD");
    ::unsetenv("CVCOM_FACTORY_PASSWORD");
    ::unsetenv("CVCOM_NEW_PASSWORD");

    // The script registers the ProgId and the class id, with %MODULE% replaced by
    // CV_FUZZ_SERVER_PATH as the class's in-process server.
    const std::string clsid = GuidToString(CLSID_CCvComIf);
    const std::string script = std::string("HKCR {\n  ") + kCvComIfProgId +
        " = s 'CCvComIf' { CLSID = s '" + clsid +
        "' }\n"
        "  NoRemove CLSID { ForceRemove " +
        clsid + " = s 'CCvComIf' { InprocServer32 = s '%MODULE%' } }\n}\n";
    RgsVariable vars[] = {{"MODULE", CV_FUZZ_SERVER_PATH}};
    std::string error;
    if (RegistrarRun(script, vars, true, &error) != S_OK) {
        std::fprintf(stderr, "cannot register the stand-in server: %s\n", error.c_str());
        std::abort();
    }
}

void CvFuzzSetObject(ICCvComIf* object)
{
    g_object = object;
    g_created = 0;
}

int CvFuzzObjectsCreated() { return g_created; }

const std::string& CvFuzzWriteFile(const void* data, size_t size)
{
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its name is returned.
    std::ofstream(g_file, std::ios::binary | std::ios::trunc)
        .write(static_cast<const char*>(data), std::streamsize(size));
    return g_file;
}

int CvFuzzCapture(const std::function<int()>& command, std::string* out, std::string* err)
{
    if (g_sinkOut < 0) {
        g_sinkOut = ::memfd_create("cvcom-stdout", 0);
        g_sinkErr = ::memfd_create("cvcom-stderr", 0);
        if (g_sinkOut < 0 || g_sinkErr < 0)
            std::abort();
    }
    // Emptied and rewound so this command's output starts at offset 0, with nothing of the last
    // one's left.
    if (::ftruncate(g_sinkOut, 0) != 0 || ::ftruncate(g_sinkErr, 0) != 0)
        std::abort();
    ::lseek(g_sinkOut, 0, SEEK_SET);
    ::lseek(g_sinkErr, 0, SEEK_SET);
    // Flushed first so output printed before the command still reaches the real streams.
    std::fflush(stdout);
    std::fflush(stderr);
    g_savedOut = ::dup(1);
    g_savedErr = ::dup(2);
    ::dup2(g_sinkOut, 1);
    ::dup2(g_sinkErr, 2);
    const int status = command();
    Restore();
    *out = Contents(g_sinkOut);
    *err = Contents(g_sinkErr);
    return status;
}
