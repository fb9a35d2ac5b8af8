/*
 * Makes malloc fail on demand for the test executables that link this seam. AllocFailure arms two
 * shared counters: g_succeed, which decides the fate of each wrapped malloc, and g_refused, which
 * counts the calls that were refused.
 */
#include "alloc_seam.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<int32_t> g_succeed{-1};  // -1: no failures armed
std::atomic<int32_t> g_refused{0};
}  // namespace

extern "C" void* __real_malloc(size_t n);

extern "C" void* __wrap_malloc(size_t n)
{
    // Example with succeed 2: the first call takes 2 to 1 and the second takes 1 to 0, and both
    // pass. Later calls read 0 and are refused. With -1 the loop is skipped and every call passes.
    int32_t left = g_succeed.load(std::memory_order_relaxed);
    // On a failed exchange, compare_exchange_weak reloads `left`, so calls racing on other threads
    // each take one distinct slot.
    while (left > 0 && !g_succeed.compare_exchange_weak(left, left - 1))
        ;
    if (left == 0) {
        g_refused.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    return __real_malloc(n);
}

AllocFailure::AllocFailure(int32_t succeed)
{
    g_refused.store(0);
    g_succeed.store(succeed);
}

AllocFailure::~AllocFailure() { g_succeed.store(-1); }

int32_t AllocFailure::refused() const { return g_refused.load(); }
