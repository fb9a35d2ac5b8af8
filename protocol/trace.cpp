// The process-wide trace file. Nothing in the system opens it by default; a
// client (cvcom --trace) may. Lines carry a local-time prefix.
#include "trace.h"

#include "result.h"

#include <sys/time.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
FILE* g_trace = nullptr;
bool g_atLineStart = true;
}  // namespace

int TraceOpen(const char* fileName)
{
    TraceClose();
    if (!fileName)
        return RC_BAD_ARGUMENT;
    g_trace = std::fopen(fileName, "w");
    g_atLineStart = true;
    return g_trace ? RC_OK : RC_BAD_ARGUMENT;
}

void TraceClose()
{
    if (g_trace)
        std::fclose(g_trace);
    g_trace = nullptr;
}

bool TraceEnabled() { return g_trace != nullptr; }

void Trace(const char* format, ...)
{
    if (!g_trace)
        return;
    if (g_atLineStart) {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        tm local{};
        const time_t seconds = tv.tv_sec;
        localtime_r(&seconds, &local);
        std::fprintf(g_trace, "%02d:%02d:%02d.%03d ", local.tm_hour, local.tm_min, local.tm_sec,
                     int(tv.tv_usec / 1000));
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(g_trace, format, args);
    va_end(args);
    const size_t n = std::strlen(format);
    g_atLineStart = n > 0 && format[n - 1] == '\n';
    std::fflush(g_trace);
}
