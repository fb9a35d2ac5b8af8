// One Invoke argument into the slot its parameter's kind calls for. The
// coercions are those of COM's type-library dispatch (VariantChangeType with
// no flags), so late-bound script clients, which pass what they hold, reach
// the method:
//
//   by-value parameters ([in] short, unsigned char, int, LPSTR)
//     VT_BYREF|X            X read through the reference
//     VT_BYREF|VT_VARIANT   the variant it points at (one level; a second
//                           VT_BYREF|VT_VARIANT inside is refused)
//     integer types         the value, when it fits the parameter's range
//     VT_R4, VT_R8          rounded to the nearest integer, halves to even
//     VT_BOOL               its value, VARIANT_TRUE = -1 (an unsigned char
//                           takes the low byte: 255, as COM gives)
//     VT_BSTR               decimal text: blanks around it, a sign, digits,
//                           a fraction and an exponent; then as VT_R8
//     VT_EMPTY              0
//   LPSTR parameters
//     VT_BSTR               converted to Latin-1
//     VT_BYREF|VT_UI1       the zero-terminated bytes it points at
//     VT_EMPTY, VT_NULL     a null pointer (the method answers
//                           CV_SYNTAX_OR_SEMANTIC_ERROR where it needs one)
//     integers, VT_BOOL     their decimal text (VARIANT_TRUE is "-1")
//     VT_R4, VT_R8          7 or 15 significant digits, "1.5", "1E+20"
//   [out] and [in, out] parameters: the reference itself, of exactly the
//     declared type (interface_desc.h); VT_EMPTY or VT_NULL for a null one.
//
// Ranges: short -32768..65535 (ids count by their 16 bits), unsigned char
// 0..255, int INT32_MIN..UINT32_MAX (addresses use all 32 bits).
#pragma once

#include "interface_desc.h"

#include <string>

// S_OK with *slot filled; *text holds a converted text and must outlive the
// call. DISP_E_OVERFLOW for a number outside the range (also NaN and
// infinities); DISP_E_TYPEMISMATCH for any other type, an unparseable text, a
// text with a character beyond Latin-1, or a null reference of a by-value
// parameter.
[[nodiscard]] HRESULT DispArgConvert(ArgKind kind, const VARIANT& arg, ArgSlot* slot,
                                     std::string* text);
