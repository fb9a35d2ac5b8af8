// Address texts; see address_text.h.
#include "address_text.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatIpv4(int32_t value)
{
    uint8_t b[4];
    std::memcpy(b, &value, 4);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return buf;
}

std::string FormatIpv4(uint32_t wireOrder)
{
    int32_t v;
    // The uint32_t forms copy the four bytes unchanged, so both types share one layout.
    std::memcpy(&v, &wireOrder, 4);
    return FormatIpv4(v);
}

bool ParseIpv4(std::string_view text, uint32_t* wireOrder)
{
    int32_t v;
    if (!ParseIpv4(text, &v))
        return false;
    std::memcpy(wireOrder, &v, 4);
    return true;
}

bool ParseIpv4(std::string_view text, int32_t* value)
{
    uint8_t bytes[4];
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.')
                return false;
            ++pos;
        }
        const size_t start = pos;
        unsigned n = 0;
        // At most three digits are taken per octet, so n stays below 1000 and cannot overflow; a
        // fourth digit is refused just below. Leading zeros pass, so 010 reads as 10, while 256
        // fails the range test.
        while (pos < text.size() && IsDigit(text[pos]) && pos - start < 3)
            n = n * 10 + unsigned(text[pos++] - '0');
        if (pos == start || n > 255)
            return false;
        if (pos < text.size() && IsDigit(text[pos]))
            return false;  // four or more digits
        bytes[part] = uint8_t(n);
    }
    if (pos != text.size())
        return false;
    std::memcpy(value, bytes, 4);
    return true;
}

std::string FormatMac(const uint8_t mac[6], MacCase letters)
{
    const bool upper = letters == MacCase::Upper;
    // Starts as 17 colons. The digit pairs go at 0-1, 3-4 and so on up to 15-16, which leaves
    // colons at 2, 5, 8, 11 and 14.
    std::string text(17, ':');
    for (size_t i = 0; i < 6; ++i) {
        text[i * 3] = HexDigitChar(mac[i] >> 4, upper);
        text[i * 3 + 1] = HexDigitChar(mac[i], upper);
    }
    return text;
}

bool ParseMac(std::string_view text, uint8_t mac[6])
{
    if (text.size() != 17)
        return false;
    // The character at 2 sets the separator and every later one must match it, so 0A-1B:2C-... is
    // refused at the second separator.
    const char sep = text[2];
    if (sep != ':' && sep != '-')
        return false;
    uint8_t out[6];
    for (int i = 0; i < 6; ++i) {
        const size_t at = size_t(i) * 3;
        const int hi = HexDigitValue(text[at]);
        const int lo = HexDigitValue(text[at + 1]);
        if (hi < 0 || lo < 0)
            return false;
        if (i < 5 && text[at + 2] != sep)
            return false;
        out[i] = uint8_t(hi * 16 + lo);
    }
    std::memcpy(mac, out, 6);
    return true;
}
