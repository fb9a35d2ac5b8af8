// Latin-1 and UTF-8: the appliances store one byte per character (Latin-1);
// the desktop hands over UTF-8. Private to the logic layer.
#pragma once

#include <string>
#include <string_view>

// Utf8ToLatin1: the clients' one rule.
#include "latin1_text.h"

// Number of characters of a UTF-8 text (bytes that do not continue one).
size_t Utf8Length(std::string_view utf8);

// Blanks (" ") removed at both ends.
std::string_view TrimBlanks(std::string_view text);

// ASCII letters to upper case; every other byte unchanged, so the length
// never changes.
std::string AsciiUpper(std::string_view text);

// UTF-8 -> Latin-1 for showing only: each character outside Latin-1 (or
// byte that is not UTF-8) becomes "?". Never for texts that are sent.
std::string Utf8ToLatin1ForDisplay(std::string_view utf8);

// what + " holds characters outside Latin-1 (ISO 8859-1), which the
// appliances cannot store."
std::string NotLatin1Text(std::string_view what);
