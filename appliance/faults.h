// Faults: misbehaviour injected into an appliance's replies on demand.
//
// Counters count replies still to be affected: 0 off, N the next N replies,
// -1 every reply. The delay applies to every reply while it is set.
// FaultsApply turns the replies of one request into what actually goes out
// and consumes the counters.
#pragma once

#include <cstdint>
#include <vector>

struct Faults {
    int32_t drop;           // send nothing
    int32_t delayMs;        // hold every reply this long (may exceed the PC's wait)
    int32_t duplicate;      // send each reply twice
    int32_t twoInterfaces;  // send each reply again from the second address
    int32_t staleFirst;     // first an answer carrying the previous request id
    int32_t notifyFirst;    // first a notification
    int32_t garbageFirst;   // first a datagram that is no frame
    int32_t emptyFirst;     // first a 0-byte datagram
    int32_t oversizeFirst;  // first a datagram over 2048 bytes
};

// One datagram to send: the bytes, when (ms after the request), to whom.
struct Outgoing {
    std::vector<uint8_t> bytes;
    int64_t delayMs;
    bool altSource;  // send from the second address ("another interface")
};

// True when any fault is active.
bool FaultsActive(const Faults* f);
