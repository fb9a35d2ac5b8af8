// Request handling of one appliance: one received command in, the datagrams
// to send out, with no sockets involved.
//
// HandleCommand answers a command the appliance is addressed by (its MAC or
// the broadcast MAC; the caller dispatches): discovery and other field
// queries get the fields the flags ask for; a payload request gets a
// GetResponse with the request id after the credentials are checked; a
// FRAME_WRITE-only command reboots it (answer first if so configured, then
// silence); PDU type 0xF2 on the parameter root resets it to factory
// configuration. The injected faults then shape what goes out. The outcome
// also tells the caller whether the store changed (persist it) and carries
// the request-log entry.
#pragma once

#include "appliance.h"
#include "message.h"

#include <cstdint>
#include <string>
#include <vector>

// One item as it reached the appliance, for the request log.
struct LogItem {
    std::string name;  // "0x0A60.0x0A30", or the dotted OID when not a parameter
    uint8_t type;
    std::string value;  // text form; "***" for secrets; empty for NULL
    bool isNumber;      // value is a plain number (JSON number in the log)
};

struct LogEntry {
    std::string mac;   // appliance that handled it ("" when none)
    std::string from;  // sender address
    std::string kind;  // "discovery", "fields", "reboot", "request", "unparsed"
    int32_t flags;
    int32_t pduType;  // -1 without payload
    int32_t requestId;
    std::string user;  // user name of the community (password never logged)
    std::vector<LogItem> items;
    int32_t errorStatus;
    int32_t errorIndex;
    std::string outcome;  // "answered", "silent", "offline", "dropped", ...
    int32_t bytes;        // datagram size
};

struct HandleOutcome {
    std::vector<Outgoing> out;  // in sending order (delays are from now)
    bool stateChanged;          // the store was written: persist it
    bool rebooting;             // a reboot started
    LogEntry log;
};

// Handles one command for appliance a at nowMs (monotonic). `sender` is the
// source IPv4 address (wire order). Never fails: what it cannot answer it
// leaves unanswered and says so in the log entry.
void HandleCommand(Appliance* a, const Message* cmd, uint32_t sender, int64_t nowMs,
                   int32_t datagramBytes, HandleOutcome* outcome);

// A notification frame of appliance a carrying `text`.
std::vector<uint8_t> BuildNotification(const Appliance* a, const char* text);
