// Address conversions and checks; see address.h.
#include "logic/address.h"

#include "address_text.h"
#include "logic/text.h"

#include <cstring>

namespace {

// Digits only (blanks around them allowed). Stops counting above 255 so that
// no text can wrap; false for an empty text or any other character.
bool OctetValue(std::string_view text, int* value)
{
    // Blanks around the digits are dropped first, so a box padded to three characters such as " 7
    // " still reads as 7.
    text = TrimBlanks(text);
    if (text.empty())
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // Once past 255 the value is pinned at 256 on every later digit, so "99999999" ends as 256
        // instead of wrapping the int; callers reject it with their own test against 255.
        if (v > 255)
            v = 256;
    }
    *value = v;
    return true;
}

// The number at the start of a text (leading blanks skipped), 0 when there
// is none; capped so that it cannot overflow.
int LeadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    int v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = v > 100000 ? v : v * 10 + (text[i] - '0');
    return v;
}

// Splits at every dot and keeps empty pieces: "1..3" gives "1", "", "3", and "" gives one empty
// part, so there is always one part more than there are dots.
std::vector<std::string_view> SplitDots(std::string_view text)
{
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        const size_t dot = text.find('.', from);
        if (dot == std::string_view::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, dot - from));
        from = dot + 1;
    }
}

}  // namespace

bool IpTextToLong(std::string_view text, int32_t* value)
{
    *value = 0;
    const std::vector<std::string_view> parts = SplitDots(text);
    uint8_t bytes[4] = {};
    for (size_t i = 0; i < 4 && i < parts.size(); ++i) {
        int octet = 0;
        if (!TrimBlanks(parts[i]).empty() && (!OctetValue(parts[i], &octet) || octet > 255))
            return false;
        bytes[i] = uint8_t(octet);
    }
    // Bytes are copied in part order, so the first octet lands in the lowest byte of the value.
    std::memcpy(value, bytes, 4);
    return true;
}

std::array<std::string, 4> LongToOctets(int32_t value)
{
    uint8_t bytes[4];
    // Byte 0 of the value becomes the first text, the reverse of IpTextToLong's copy.
    std::memcpy(bytes, &value, 4);
    return {std::to_string(bytes[0]), std::to_string(bytes[1]), std::to_string(bytes[2]),
            std::to_string(bytes[3])};
}

std::string LongToIpText(int32_t value) { return FormatIpv4(value); }

bool IsHostName(std::string_view text)
{
    if (text.empty())
        return false;
    const std::vector<std::string_view> parts = SplitDots(text);
    // Anything other than exactly four parts, such as "10.0.0" or a name with dots, counts as a
    // host name.
    if (parts.size() != 4)
        return true;
    for (std::string_view part : parts) {
        int octet = 0;
        if (!OctetValue(part, &octet) || octet > 255)
            return true;
    }
    return false;
}

std::string SplitIpText(std::string_view text, std::array<std::string, 4>* octets)
{
    const std::vector<std::string_view> parts = SplitDots(text);
    if (parts.size() < 4) {
        octets->fill("");
        return "FALSE";
    }
    const int first = LeadingNumber(parts[0]);
    if (first < 1 || first > 254)
        return "FALSE";
    for (size_t i = 0; i < 4; ++i)
        (*octets)[i] = std::string(TrimBlanks(parts[i]));
    return "";
}

AddressValue AddressValueOf(const std::array<std::string, 4>& octets, bool enabled)
{
    AddressValue v;
    v.enabled = enabled;
    // blank notes any empty box, filled any non-empty box, and invalid any non-empty box without
    // an octet; Invalid is tested first, so "10", "", "x", "" is Invalid, not HalfFilled.
    bool blank = false, filled = false, invalid = false;
    for (size_t i = 0; i < 4; ++i) {
        int octet = 0;
        v.octets[i] = OctetValue(octets[i], &octet) && octet <= 255;
        const bool empty = TrimBlanks(octets[i]).empty();
        blank = blank || empty;
        filled = filled || !empty;
        invalid = invalid || (!empty && !v.octets[i]);
    }
    if (invalid)
        v.kind = AddressValue::Kind::Invalid;
    else if (!filled)
        v.kind = AddressValue::Kind::Empty;
    else if (blank)
        v.kind = AddressValue::Kind::HalfFilled;
    else {
        // All four boxes hold octets on this branch, so the conversion below succeeds and its
        // result can be dropped.
        v.kind = AddressValue::Kind::Address;
        (void)IpTextToLong(octets[0] + '.' + octets[1] + '.' + octets[2] + '.' + octets[3],
                           &v.address);
    }
    return v;
}

AddressCheckResult RunAddressCheck(IpBoxRule rule, const AddressValue& group)
{
    AddressCheckResult result;
    for (size_t i = 0; i < group.octets.size(); ++i) {
        // A disabled group marks every box invalid, whatever the box holds.
        const bool valid = group.enabled && group.octets[i];
        result.marks.push_back(valid);
        bool fails = false;
        switch (rule) {
        case IpBoxRule::EnabledMustBeValid:
            // A disabled group never fails this rule: all four marks are false and failedBox stays
            // -1.
            fails = !valid && group.enabled;
            break;
        case IpBoxRule::MustBeValid:
            fails = !valid;
            break;
        case IpBoxRule::FilledMustBeValid:
            // An empty group may pass (the address is optional); one that
            // is partly filled may not, or it would be stored with zeros.
            fails = !valid && group.kind != AddressValue::Kind::Empty;
            break;
        }
        if (fails) {
            // The loop stops at the first failing box, so marks ends with that box's false mark.
            result.failedBox = int(i);
            break;
        }
    }
    return result;
}
