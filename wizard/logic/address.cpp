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
    text = TrimBlanks(text);
    if (text.empty())
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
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

bool IsBlank(const IpBox& box) { return TrimBlanks(box.text).empty(); }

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
    std::memcpy(value, bytes, 4);
    return true;
}

std::array<std::string, 4> LongToOctets(int32_t value)
{
    uint8_t bytes[4];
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

bool ValidateIpBox(const IpBox& box)
{
    int octet = 0;
    return box.enabled && OctetValue(box.text, &octet) && octet <= 255;
}

AddressCheckResult RunAddressCheck(const AddressCheck& check, std::span<const IpBox> boxes)
{
    AddressCheckResult result;
    const size_t count = check.last >= check.first ? size_t(check.last - check.first + 1) : 0;
    for (size_t i = 0; i < count && i < boxes.size(); ++i) {
        const IpBox& box = boxes[i];
        const bool valid = ValidateIpBox(box);
        result.marks.push_back(valid);
        bool fails = false;
        switch (check.rule) {
        case IpBoxRule::EnabledMustBeValid:
            fails = !valid && box.enabled;
            break;
        case IpBoxRule::MustBeValid:
            fails = !valid;
            break;
        case IpBoxRule::FilledMustBeValid: {
            // An empty group may pass (the address is optional); one that
            // is partly filled may not, or it would be stored with zeros.
            const size_t group = i - i % 4;
            bool groupFilled = false;
            for (size_t j = group; j < group + 4 && j < boxes.size(); ++j)
                groupFilled = groupFilled || !IsBlank(boxes[j]);
            fails = !valid && groupFilled;
            break;
        }
        }
        if (fails) {
            result.failedBox = check.first + int(i);
            break;
        }
    }
    return result;
}
