// Latin-1 and UTF-8: the appliances store one byte per character (Latin-1);
// terminals, JSON and the desktop speak UTF-8. One rule for every client.
#pragma once

#include <string>
#include <string_view>

std::string Latin1ToUtf8(std::string_view latin1);

// False when a character lies outside Latin-1 or the input is not UTF-8;
// *latin1 then holds the characters before it (a display may show them).
[[nodiscard]] bool Utf8ToLatin1(std::string_view utf8, std::string* latin1);
