// The process-wide trace file. Nothing in the system opens it by default; a
// client (cvcom --trace) may. Lines carry a local-time prefix.
#include "trace.h"

#include "result.h"

#include <sys/time.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {
// Read without the lock by callers that skip work while it is closed.
std::atomic<FILE*> g_trace{nullptr};
bool g_atLineStart = true;
// Objects on several threads trace into the one file: a call's text stays
// whole, and the time prefix starts each line.
std::mutex g_lock;
}  // namespace

int TraceOpen(const char* fileName)
{
    TraceClose();
    if (!fileName)
        return RC_BAD_ARGUMENT;
    std::lock_guard guard(g_lock);
    g_trace = std::fopen(fileName, "w");
    g_atLineStart = true;
    return g_trace ? RC_OK : RC_BAD_ARGUMENT;
}

void TraceClose()
{
    std::lock_guard guard(g_lock);
    if (FILE* f = g_trace.exchange(nullptr))
        std::fclose(f);
}

bool TraceEnabled() { return g_trace != nullptr; }

void Trace(const char* format, ...)
{
    if (!g_trace.load(std::memory_order_relaxed))
        return;
    std::lock_guard guard(g_lock);
    FILE* trace = g_trace.load();
    if (!trace)
        return;
    if (g_atLineStart) {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        tm local{};
        const time_t seconds = tv.tv_sec;
        localtime_r(&seconds, &local);
        std::fprintf(trace, "%02d:%02d:%02d.%03d ", local.tm_hour, local.tm_min, local.tm_sec,
                     int(tv.tv_usec / 1000));
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(trace, format, args);
    va_end(args);
    const size_t n = std::strlen(format);
    g_atLineStart = n > 0 && format[n - 1] == '\n';
    std::fflush(trace);
}
