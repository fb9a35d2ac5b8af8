// Configuration: the JSON description of the virtual appliances.
//
//   { "appliances": [ { "preset": "vel7k", "count": 3,
//                       "mac": "02:43:56:00:01:00", "product": "...",
//                       "firmware": "...", "deviceName": "...",
//                       "user": "admin", "password": "...",
//                       "factoryPassword": "tulip",
//                       "capabilities": { ... }, "faults": { ... },
//                       "params": { "LAN2IP": "10.0.0.1",
//                                   "0x8300.0x8350": "192.168.1.1" } } ] }
//
// Every key but "preset" is optional. "count" repeats the entry with
// consecutive MACs. Without "mac", MACs are numbered 02:43:56:00:00:01 on.
// The parser never throws; errors come back as text.
#pragma once

#include "simulator.h"

#include <cstdint>
#include <string>
#include <string_view>

// Builds appliances from the configuration text and adds them to sim,
// continuing the automatic MAC numbering in *autoMac. nowMs is power-on.
// RC_OK, or RC_BAD_ARGUMENT with a message in *error (nothing added on error).
[[nodiscard]] int32_t ConfigLoad(Simulator* sim, std::string_view text, int64_t nowMs,
                                 uint32_t* autoMac, std::string* error);

// Applies capability settings (a JSON object as in "capabilities") to a.
// RC_OK, or RC_BAD_ARGUMENT with a message for an unknown key or a wrong
// value type.
[[nodiscard]] int32_t ConfigApplyCapabilities(Appliance* a, std::string_view json,
                                              std::string* error);
// Applies fault settings (a JSON object as in "faults"), same contract.
[[nodiscard]] int32_t ConfigApplyFaults(Appliance* a, std::string_view json, std::string* error);
// Sets parameters (a JSON object as in "params"): catalogue name or
// "0xSSSS.0xIIII" -> value in the item's type (dotted text for IpAddress,
// a number for integer types, text for strings). Same contract.
[[nodiscard]] int32_t ConfigApplyParams(Appliance* a, std::string_view json, std::string* error);

// JSON of the capabilities and faults, for status reports.
std::string ConfigDescribe(const Appliance* a, int64_t nowMs);
