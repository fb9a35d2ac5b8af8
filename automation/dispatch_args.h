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
// What scripts pass: VBScript, JScript and PowerShell hold only variants and
// pass a variable as VT_BYREF|VT_VARIANT, so
//
//   [out] and [in, out] parameters, pRc too, also take VT_BYREF|VT_VARIANT:
//     the method gets a temporary of the declared type (an [in, out] int
//     starts at the variant's number, by the coercions above) and, once it
//     has written it, the variant is cleared and set to
//       int, short             VT_I4
//       a single byte          VT_UI1
//       a text buffer          VT_BSTR, the text up to its zero (Latin-1)
//       a byte list or value   an array of the bytes that count: the MACs
//                              found, their name records, the bytes copied;
//                              VT_ARRAY|VT_UI1 from 0, or VT_ARRAY|VT_VARIANT
//                              of VT_UI1 when the variant held a script
//                              array (VT_ARRAY|VT_VARIANT) before the call
//     Temporaries are as large as the method's own rules make its writes
//     (BufferUse): lists of up to 300 entries, texts of
//     kCvComTextBufferSize bytes, a value of no more than a frame holds.
//   [in] byte buffers (a MAC address, a value to write) also take, by value
//     or through VT_BYREF|VT_VARIANT: VT_ARRAY|VT_UI1; a script array of
//     numbers 0..255 (each coerced as an [in] unsigned char); a MAC as its
//     text (ParseMac); a value as a VT_BSTR of Latin-1 characters. Fewer
//     bytes than the MAC's 6 or the value's Length, a text that is no MAC,
//     or a character beyond Latin-1: DISP_E_TYPEMISMATCH.
//
// Ranges: short -32768..65535 (ids count by their 16 bits), unsigned char
// 0..255, int INT32_MIN..UINT32_MAX (addresses use all 32 bits).
#pragma once

#include "interface_desc.h"

#include <span>
#include <string>
#include <vector>

// One Invoke argument and what lives around the call: the slot the method
// gets, a converted text or byte buffer it points into, and for a variant
// passed by reference the temporary the method writes and the caller's
// variant the result goes back into.
struct DispArg {
    ArgSlot slot{};
    std::string text;            // a converted text
    std::vector<uint8_t> bytes;  // a converted input, or a buffer temporary
    size_t capacity = 0;         // bytes of that temporary the method may write
    int32_t number = 0;          // temporary of an int output
    int16_t shortNumber = 0;     // temporary of a short output
    uint8_t byte = 0;            // temporary of a single-byte output
    VARIANT* target = nullptr;   // the caller's variant, written after the call
    bool scriptArray = false;    // it held VT_ARRAY|VT_VARIANT before the call
    bool converted = false;      // the slot points at `bytes`, made from a variant
};

// First pass, one argument: S_OK with arg->slot filled, or for a buffer
// temporary arg->target set and the slot left to DispArgBuffers.
// DISP_E_OVERFLOW for a number outside the range (also NaN and infinities);
// DISP_E_TYPEMISMATCH for any other type, an unparseable text, a text with a
// character beyond Latin-1, or a null reference of a by-value parameter.
[[nodiscard]] HRESULT DispArgConvert(const ParamDesc& param, const VARIANT& arg, DispArg* out);

// Second pass, once every given argument is converted: sizes the buffer
// temporaries by the parameters that size them, and checks converted
// values against their Length. On DISP_E_TYPEMISMATCH *failed is the
// refused argument's position (declaration order).
[[nodiscard]] HRESULT DispArgBuffers(std::span<const ParamDesc> params, std::span<DispArg> args,
                                     size_t* failed);

// After a successful call whose *pRc is `rc`: every temporary the method
// wrote (ParamDesc::written) goes back into its variant. E_OUTOFMEMORY, or
// VariantClear's failure (a locked array), with *failed its position; the
// other results are written all the same.
[[nodiscard]] HRESULT DispArgWriteBack(std::span<const ParamDesc> params, std::span<DispArg> args,
                                       int32_t rc, size_t* failed);
