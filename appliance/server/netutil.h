// Small socket and clock helpers of the simulator program.
#pragma once

#include <cstdint>
#include <string>

// Monotonic milliseconds, and wall-clock milliseconds since 1970 UTC.
int64_t NowMs();
int64_t WallMs();

// The first IPv4 address of an interface that is up and not loopback, in
// interface order; "" when there is none.
std::string FirstInterfaceAddress();

// A UDP socket bound to addr:port with SO_REUSEADDR, SO_BROADCAST and the
// given buffer sizes (SO_*BUFFORCE first, as root may exceed the limits).
// Non-blocking. Returns the descriptor, or -1 with a message in *error.
int OpenUdpSocket(const std::string& addr, uint16_t port, int bufferBytes, std::string* error);

// Lets only what may be a command through to fd: datagrams whose first four
// bytes are a response's or a notification's magic are dropped by the kernel.
// Every appliance's broadcast reply comes back to the simulator's own
// receive socket; reading and parsing it cost a wake-up per exchange for
// nothing. Anything shorter than a magic still arrives (it is logged as
// unreadable). Returns false when the filter could not be attached.
bool DropRepliesInKernel(int fd);

// True when this process shares the network namespace of PID 1 (or of the
// kernel threads), the
// machine's own.
bool InMainNetworkNamespace();
