// Named device parameters: a page asks for "DNSProxy" or "WAN2APN", and the
// catalogue (param_catalog.h, shared with cvcom) gives the subject and item
// ids, the kind and the value type codes for the four generic parameter
// methods of ICCvComIf. Ids cross the interface as signed 16-bit values
// (0x8300 as -32000).
//
// A call answered with CV_SYNTAX_OR_SEMANTIC_ERROR is made once more with
// the same arguments; every other failure is returned at once. A name the
// catalogue does not hold (or "WAN_Mode" for writing) is refused with
// CV_SYNTAX_OR_SEMANTIC_ERROR and nothing is sent. Strings are Latin-1; a
// read offers a window of 2048 bytes, as large as a datagram, so a value is
// never cut.
//
// The calls are the settings model's (settings/device_settings.h), as
// cvcom makes them. Both run on the device thread and show no message; the
// pages decide.
#pragma once

#include "cvcomif.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// Integer entries hold an int32_t (an address in the wire-order layout of
// address.h for type 64); string entries a text.
using ParmValue = std::variant<int32_t, std::string>;

// Reads `name`. Returns the public result code of the last call; *value is
// the device's value, or 0 / "" (by the entry's kind) when the read failed.
int32_t GetParmByName(ICCvComIf* com, std::string_view name, ParmValue* value);

// Writes `name`. An integer given for a string entry is sent as its decimal
// text; a text given for an integer entry must be a decimal number, else
// the write is refused without traffic.
int32_t SetParmByName(ICCvComIf* com, std::string_view name, const ParmValue& value);
