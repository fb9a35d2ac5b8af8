// Latin-1 and UTF-8; see latin1_text.h.
#include "latin1_text.h"

#include <cstdint>

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else {
            // A byte from 0x80 to 0xFF becomes two UTF-8 bytes. For example, 0xE9 gives C3 A9
            // (0xC0 | 3, 0x80 | 0x29).
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool Utf8ToLatin1(std::string_view utf8, std::string* latin1)
{
    latin1->clear();
    // *latin1 grows as the loop goes, so a false return leaves the converted prefix in it.
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = uint8_t(utf8[i]);
        if (b < 0x80) {
            latin1->push_back(char(b));
            continue;
        }
        // Latin-1 above 0x7F is exactly the two-byte sequences C2 xx and C3 xx.
        if ((b != 0xC2 && b != 0xC3) || i + 1 == utf8.size())
            return false;
        const auto c = uint8_t(utf8[i + 1]);
        if ((c & 0xC0) != 0x80)
            return false;
        // The inverse of Latin1ToUtf8: C3 A9 gives (3 << 6) | 0x29 = 0xE9. The lead byte's low two
        // bits carry the top two bits.
        latin1->push_back(char(((b & 0x03) << 6) | (c & 0x3F)));
        ++i;
    }
    return true;
}
