// Allocation failures on demand, for code that must survive running out of
// memory. A test executable that compiles alloc_seam.cpp links with
// -Wl,--wrap=malloc, so every malloc call of the code linked into it
// statically (the protocol library and the simulator core included) passes
// through the seam; the C++ runtime's own allocations do not.
#pragma once

#include <cstdint>

// While alive: the next `succeed` allocations go through, every later one
// fails. refused() counts the failures, so a test can tell that the seam was
// reached at all.
class AllocFailure {
public:
    explicit AllocFailure(int32_t succeed = 0);
    ~AllocFailure();
    AllocFailure(const AllocFailure&) = delete;
    AllocFailure& operator=(const AllocFailure&) = delete;

    int32_t refused() const;
};
