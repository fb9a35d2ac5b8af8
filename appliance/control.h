// Control commands: change a running simulator (faults, switches,
// parameters, notifications, power) through one JSON object per request.
//
//   {"cmd":"status"}                                  every appliance
//   {"cmd":"status","mac":"02:43:56:00:00:01"}        one
//   {"cmd":"fault","mac":"all","drop":2,"delayMs":6000}
//   {"cmd":"caps","mac":M,"rebootToAccessSec":30}
//   {"cmd":"params","mac":M,"params":{"LAN2IP":"10.0.0.7"}}
//   {"cmd":"get","mac":M}                             the saved form of its store
//   {"cmd":"notify","mac":"all","text":"hello"}
//   {"cmd":"power","mac":M,"offMs":2000}              power-cycle: silent, then up
//   {"cmd":"factory-reset","mac":M}
//
// "mac" defaults to "all". The answer is one JSON object with "ok" and
// either the result or "error".
#pragma once

#include "simulator.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ControlEffects {
    std::vector<std::pair<Appliance*, std::vector<uint8_t>>> send;  // notifications
    std::vector<Appliance*> changed;                                // stores to save
};

// Runs one control request. Never fails; errors are in the answer.
std::string ControlExecute(Simulator* sim, std::string_view request, int64_t nowMs,
                           ControlEffects* effects);
