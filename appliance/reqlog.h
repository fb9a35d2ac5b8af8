// Request log: one JSON line per command an appliance handled (and one per
// datagram nobody could read), so tests can assert exactly what reached
// each appliance, and that nothing did.
//
// {"time":"2024-05-01T10:00:00.123Z","mac":"02:43:56:00:00:01",
//  "from":"10.1.0.1","kind":"request","flags":2147483648,"pdu":"0xA3",
//  "requestId":7,"user":"admin","items":[{"name":"0x0A60.0x0A30",
//  "type":64,"value":"10.0.0.1"}],"errorStatus":0,"errorIndex":0,
//  "outcome":"answered","bytes":61}
//
// The password of the credentials is never written; values of secret items
// (passwords, keys, PINs) are written as "***".
#pragma once

#include "handler.h"

#include <cstdint>
#include <string>

// The line for one entry (with its trailing newline). wallMs: milliseconds
// since 1970 UTC.
std::string LogLine(const LogEntry& entry, int64_t wallMs);
