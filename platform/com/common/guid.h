// GUID text form, as the registry and registration scripts write it:
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal on output,
// either case accepted on input.
#pragma once

#include "com_types.h"

#include <string>
#include <string_view>

// The 38-character braced form.
std::string GuidToString(REFGUID guid);
// true and *guid filled for a well-formed braced GUID; false otherwise
// (*guid untouched).
[[nodiscard]] bool GuidFromString(std::string_view text, GUID* guid);

// Latin-1 and OLECHAR texts: one byte is one character. Characters above
// 0xFF do not convert (false).
using OleString = std::basic_string<OLECHAR>;
OleString OleFromNarrow(std::string_view text);
[[nodiscard]] bool NarrowFromOle(const OLECHAR* text, std::string* out);
