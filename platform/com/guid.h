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

// COM's OLECHAR forms. StringFromGUID2 returns the characters written with
// the terminator (39), or 0 when the buffer is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);
[[nodiscard]] HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);

// An OLECHAR text as Latin-1: one character is one byte. Characters above
// 0xFF do not convert (false).
[[nodiscard]] bool NarrowFromOle(const OLECHAR* text, std::string* out);
