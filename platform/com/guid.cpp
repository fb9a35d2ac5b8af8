// GUID formatting and parsing; the field order of the text is COM's (Data1,
// Data2, Data3, then the eight bytes of Data4 as 2 + 6).
#include "guid.h"

#include "hex_digit.h"

#include <cstdio>

namespace {

// Reads `digits` hex digits at text[pos]; false on any non-digit.
bool ReadHex(std::string_view text, size_t pos, int digits, uint32_t* out)
{
    // Shifts in four bits per digit, most significant first: "1A" gives 0x1, then 0x1A. It does no
    // bounds check because callers have already checked the length.
    uint32_t v = 0;
    for (int i = 0; i < digits; ++i) {
        int d = HexDigitValue(text[pos + i]);
        if (d < 0)
            return false;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    *out = v;
    return true;
}

}  // namespace

std::string GuidToString(REFGUID g)
{
    // 38 characters plus the terminator; %X writes upper-case digits.
    char buf[39];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

bool GuidFromString(std::string_view t, GUID* guid)
{
    // Fixed layout: braces at 0 and 37, dashes at 9, 14, 19 and 24. ReadHex checks the digits
    // between them.
    if (t.size() != 38 || t[0] != '{' || t[37] != '}' || t[9] != '-' || t[14] != '-' ||
        t[19] != '-' || t[24] != '-')
        return false;
    // Filled in a local copy, so *guid is written only when every field parsed.
    GUID g{};
    uint32_t v = 0;
    if (!ReadHex(t, 1, 8, &v))
        return false;
    g.Data1 = v;
    if (!ReadHex(t, 10, 4, &v))
        return false;
    g.Data2 = static_cast<uint16_t>(v);
    if (!ReadHex(t, 15, 4, &v))
        return false;
    g.Data3 = static_cast<uint16_t>(v);
    // Data4's eight bytes start at these offsets: two bytes before the dash at 24, and six after
    // it.
    static constexpr size_t kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(t, kBytePos[i], 2, &v))
            return false;
        g.Data4[i] = static_cast<uint8_t>(v);
    }
    *guid = g;
    return true;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size)
{
    // 39 is the 38 characters plus the terminator, and the return value counts the terminator.
    if (!buffer || size < 39)
        return 0;
    std::string s = GuidToString(guid);
    for (size_t i = 0; i < s.size(); ++i)
        buffer[i] = static_cast<OLECHAR>(s[i]);
    buffer[s.size()] = 0;
    return 39;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid)
{
    if (!text || !clsid)
        return E_INVALIDARG;
    std::string narrow;
    if (!NarrowFromOle(text, &narrow) || !GuidFromString(narrow, clsid))
        return CO_E_CLASSSTRING;
    return S_OK;
}

bool NarrowFromOle(const OLECHAR* text, std::string* out)
{
    std::string s;
    // A null text converts as empty. The result is built aside, so *out is untouched when a
    // character above 0xFF ends the conversion.
    for (; text && *text; ++text) {
        if (*text > 0xFF)
            return false;
        s.push_back(static_cast<char>(*text));
    }
    *out = std::move(s);
    return true;
}
