// The ANSI code page of the Linux build is Latin-1.
#include "ansi_text.h"

#include "latin1_text.h"

std::string Utf8FromAnsi(std::string_view ansi) { return Latin1ToUtf8(ansi); }

bool AnsiFromUtf8(std::string_view utf8, std::string* ansi) { return Utf8ToLatin1(utf8, ansi); }
