// Value parsing and formatting; see values.h.
#include "values.h"

#include "address_text.h"

#include <cstdio>

namespace {

// ASCII digits only, whatever the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Lower-cases ASCII letters only; every other byte is kept as it is.
std::string Lower(std::string_view s)
{
    std::string l(s);
    for (char& c : l)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return l;
}

}  // namespace

// A sign comes before any 0x prefix, so "-0x10" gives -16. "0x" alone is too short for the hex
// branch and fails on 'x' as decimal, and a bare sign leaves empty text and fails. At most 16
// digits are read.
bool ParseInteger(std::string_view text, int64_t min, int64_t max, int64_t* value)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > 16)
        return false;
    int64_t v = 0;
    for (char c : text) {
        const int d = base == 16 ? HexDigitValue(c) : (IsDigit(c) ? c - '0' : -1);
        if (d < 0)
            return false;
        v = v * base + d;
    }
    // Negation comes after the digits are summed and before the range check, so min and max apply
    // to the signed value.
    if (negative)
        v = -v;
    if (v < min || v > max)
        return false;
    *value = v;
    return true;
}

bool ParseFlag(std::string_view text, int32_t* value)
{
    const std::string l = Lower(text);
    if (l == "on" || l == "true" || l == "yes" || l == "1") {
        *value = 1;
        return true;
    }
    if (l == "off" || l == "false" || l == "no" || l == "0") {
        *value = 0;
        return true;
    }
    return false;
}

bool ParseParamId(std::string_view text, uint16_t* subject, uint16_t* item)
{
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    // Negative halves wrap into the upper half of 16 bits when cast: -32000 becomes 0x8300 and -1
    // becomes 0xFFFF.
    int64_t s = 0, i = 0;
    if (!ParseInteger(text.substr(0, colon), -32768, 65535, &s) ||
        !ParseInteger(text.substr(colon + 1), -32768, 65535, &i))
        return false;
    *subject = uint16_t(s);
    *item = uint16_t(i);
    return true;
}

std::string FormatParamId(uint16_t subject, uint16_t item)
{
    // Two "0x" prefixes, two four-digit hex fields, the colon and the terminator take 14 of the 16
    // bytes.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X:0x%04X", subject, item);
    return buf;
}

bool ParseWanMode(std::string_view text, int32_t* mode)
{
    // Names are matched without regard to case before the numeric fallback. The fallback parses
    // the original text, so "0x02" and "+2" both give 2.
    const std::string l = Lower(text);
    if (l == "static") {
        *mode = 0;
        return true;
    }
    if (l == "dhcp") {
        *mode = 1;
        return true;
    }
    if (l == "pppoe") {
        *mode = 2;
        return true;
    }
    int64_t v = 0;
    if (!ParseInteger(text, 0, 255, &v))
        return false;
    *mode = int32_t(v);
    return true;
}

std::string WanModeName(int32_t mode)
{
    switch (mode) {
    case 0:
        return "static";
    case 1:
        return "dhcp";
    case 2:
        return "pppoe";
    default:
        return std::to_string(mode);
    }
}

// Stops at the first zero byte or after n bytes, so the bytes need not be zero-terminated.
std::string TextFromBytes(const uint8_t* bytes, size_t n)
{
    size_t len = 0;
    while (len < n && bytes[len] != 0)
        ++len;
    return std::string(reinterpret_cast<const char*>(bytes), len);
}
