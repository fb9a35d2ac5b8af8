// Formatting request-log lines with nlohmann-json.
#include "reqlog.h"

#include "appliance.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>

using nlohmann::json;

// The seconds are formatted in UTC and the milliseconds come from the remainder, so wallMs ending
// in 123 prints ".123Z".
static std::string IsoTime(int64_t wallMs)
{
    const time_t secs = time_t(wallMs / 1000);
    struct tm tmv { };
    gmtime_r(&secs, &tmv);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tmv.tm_year + 1900,
                  tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec,
                  int(wallMs % 1000));
    return text;
}

std::string LogLine(const LogEntry& e, int64_t wallMs)
{
    json items = json::array();
    for (const LogItem& it : e.items) {
        json j = {{"name", it.name}, {"type", it.type}};
        // Items of type 5 get JSON null whatever their text. Number items are turned back into
        // integers from the decimal text DescribeItem wrote.
        if (it.type == 5)
            j["value"] = nullptr;
        else if (it.isNumber)
            j["value"] = std::stoll(it.value);
        else
            j["value"] = Latin1ToUtf8(it.value);
        items.push_back(std::move(j));
    }
    char pdu[8];
    // Only the low byte is shown, so 163 becomes "0xA3". A pduType of -1 is written as null, an
    // empty MAC as null, and flags as unsigned, so 0x80000000 prints as 2147483648.
    std::snprintf(pdu, sizeof pdu, "0x%02X", unsigned(e.pduType & 0xFF));
    json line = {
        {"time", IsoTime(wallMs)},
        {"mac", e.mac.empty() ? json(nullptr) : json(e.mac)},
        {"from", e.from},
        {"kind", e.kind},
        {"flags", uint32_t(e.flags)},
        {"pdu", e.pduType < 0 ? json(nullptr) : json(pdu)},
        {"requestId", e.requestId},
        {"user", Latin1ToUtf8(e.user)},
        {"items", std::move(items)},
        {"errorStatus", e.errorStatus},
        {"errorIndex", e.errorIndex},
        {"outcome", e.outcome},
        {"bytes", e.bytes},
    };
    return line.dump() + "\n";
}
