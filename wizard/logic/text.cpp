// Latin-1 and UTF-8 helpers; see text.h.
#include "logic/text.h"

#include "logic/tr.h"

#include <cstdint>

size_t Utf8Length(std::string_view utf8)
{
    // Counts each byte that is not a continuation (top bits 10): "aé" is three bytes but gives 2.
    size_t n = 0;
    for (char c : utf8)
        if ((uint8_t(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string_view TrimBlanks(std::string_view text)
{
    // Only the space character is trimmed; tabs and other blanks stay. All blanks give an empty
    // view.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::string AsciiUpper(std::string_view text)
{
    std::string u(text);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return u;
}

std::string Utf8ToLatin1ForDisplay(std::string_view utf8)
{
    std::string out;
    while (!utf8.empty()) {
        std::string part;
        if (Utf8ToLatin1(utf8, &part)) {
            out += part;
            break;
        }
        // part holds everything before the bad character; skip that one
        // character (its lead byte and continuation bytes).
        out += part;
        // The Latin-1 bytes of part are mapped back to the UTF-8 bytes they came from: below 0x80
        // one byte, otherwise two. For example, "aé" gives 1 + 2 = 3.
        size_t consumed = 0;
        for (size_t i = 0; i < part.size(); ++i)
            consumed += uint8_t(part[i]) < 0x80 ? 1 : 2;
        size_t skip = 1;
        // skip covers the bad lead byte plus any continuation bytes after it, stopping at the
        // text's end.
        while (consumed + skip < utf8.size() && (uint8_t(utf8[consumed + skip]) & 0xC0) == 0x80)
            ++skip;
        out.push_back('?');
        // Each bad character adds exactly one "?", then the loop converts what follows it.
        utf8.remove_prefix(consumed + skip);
    }
    return out;
}

std::string NotLatin1Text(std::string_view what)
{
    return Setwright::tr(
        "%1 holds characters outside Latin-1 (ISO 8859-1), which the appliances cannot store.",
        what);
}
