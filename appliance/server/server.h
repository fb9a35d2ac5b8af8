// Server: the simulator's sockets, timers, files and control socket around
// the socket-free core.
//
// One socket bound to 0.0.0.0:8888 receives the broadcast commands; replies
// leave from a socket bound to the interface address:8888 (broadcast to
// 255.255.255.255:8888 by default, so a PC in another subnet hears them, or
// unicast to the sender). An optional second address sends the copies of the
// "two interfaces" fault. Delayed replies wait in a timer queue; replies that
// meet a full send buffer wait for POLLOUT, so a burst of 1000 is not lost.
#pragma once

#include "simulator.h"

#include <cstdint>
#include <string>

struct ServerOptions {
    std::string bindAddr;       // reply source; "" = first interface address
    std::string bind2Addr;      // second source for the two-interfaces fault
    bool unicast = false;       // reply to the sender instead of broadcasting
    std::string stateDir;       // save stores here ("" = no saving)
    std::string logPath;        // request log ("" = none, "-" = stdout)
    std::string controlPath;    // control socket ("" = none)
    int bufferBytes = 8 << 20;  // socket buffers
    bool quiet = false;
};

// Runs until SIGINT or SIGTERM. Takes the simulator as configured (stores
// already loaded). Returns the process exit code.
int ServerRun(Simulator* sim, const ServerOptions& options);
