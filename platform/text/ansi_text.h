// Texts at the automation interface: 8-bit strings in the ANSI code page,
// which is Latin-1 on Linux (one byte, one character) and the system's
// active code page on Windows (1252 on a Western PC). Clients speak UTF-8
// and convert at the interface, both ways.
#pragma once

#include <string>
#include <string_view>

// False when the input is not UTF-8 or holds a character the code page
// cannot write (nothing is ever replaced by a look-alike); *ansi then holds
// what came before it.
[[nodiscard]] bool AnsiFromUtf8(std::string_view utf8, std::string* ansi);
std::string Utf8FromAnsi(std::string_view ansi);
