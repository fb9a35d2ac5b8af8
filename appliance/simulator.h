// Simulator: the set of virtual appliances one process serves, and the
// dispatch of a received datagram to them.
//
// A command names its appliance by MAC; ff:ff:ff:ff:ff:ff names every one,
// and each answers. Responses and notifications (other appliances', or the
// simulator's own broadcasts coming back) are passed over without a log
// entry; anything unreadable gets one "unparsed" entry and no answer.
#pragma once

#include "appliance.h"
#include "handler.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct Simulator {
    std::vector<Appliance*> appliances;          // owned, in configuration order
    std::unordered_map<uint64_t, size_t> byMac;  // MAC -> index
    // Datagrams lost on purpose (SimulatorSetLoss): each appliance misses a
    // command, and each reply datagram goes missing, with this probability,
    // drawn from a generator seeded once, so a run can be repeated.
    double loss = 0;
    uint64_t lossState = 0;
    uint64_t lostCommands = 0;
    uint64_t lostReplies = 0;
};

struct Handled {
    Appliance* appliance;
    HandleOutcome outcome;
};

struct DatagramResult {
    std::vector<Handled> handled;  // one per appliance addressed
    bool unparsed;                 // malformed: see `log`
    LogEntry log;
};

Simulator* SimulatorCreate();
// Frees the simulator and every appliance it holds.
void SimulatorFree(Simulator** sim);
// Takes over `a` (the pointer is nulled). RC_OK, or RC_BAD_ARGUMENT when the
// MAC is taken already or is the broadcast or zero address (then `a` is
// freed).
[[nodiscard]] int32_t SimulatorAdd(Simulator* sim, Appliance** a);
Appliance* SimulatorFind(const Simulator* sim, const uint8_t mac[6]);

// Loses each command an appliance receives and each reply with probability
// `p` (0 to 1), reproducibly from `seed`. RC_OK, or RC_BAD_ARGUMENT for p
// outside 0..1 (nothing changed).
[[nodiscard]] int32_t SimulatorSetLoss(Simulator* sim, double p, uint64_t seed);

// Handles one received datagram. Never fails.
void SimulatorHandle(Simulator* sim, const uint8_t* bytes, int32_t length, uint32_t sender,
                     int64_t nowMs, DatagramResult* result);

// The MAC the n-th automatically numbered appliance gets (n from 0):
// locally administered 02:43:56:xx:xx:xx.
void SimulatorAutoMac(uint32_t n, uint8_t mac[6]);
