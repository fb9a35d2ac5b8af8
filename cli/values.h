// Parsing and formatting of the values a person types and reads in cvcom:
// numbers, flags, parameter ids, WAN modes, texts. Addresses (IPv4, MAC)
// have their one spelling in cvclient/address_text.h.
//
// Every parser checks the whole text and refuses anything doubtful, so a bad
// value is caught before any request leaves the machine.
#pragma once

#include "ansi_text.h"

#include <cstdint>
#include <string>
#include <string_view>

// Decimal, optionally signed, or 0x-prefixed hex; within [min, max].
bool ParseInteger(std::string_view text, int64_t min, int64_t max, int64_t* value);

// on|off, true|false, yes|no, 1|0 (any case) -> 1 or 0.
bool ParseFlag(std::string_view text, int32_t* value);

// "SUBJECT:ITEM", each 0x-hex, decimal 0..65535, or the signed 16-bit form
// (-32768..-1) in which the automation interface passes ids from 0x8000.
bool ParseParamId(std::string_view text, uint16_t* subject, uint16_t* item);
// "0x8300:0x8350".
std::string FormatParamId(uint16_t subject, uint16_t item);

// WAN modes as the wizard names them: static 0, dhcp 1, pppoe 2; a number
// 0..255 is taken as it is.
bool ParseWanMode(std::string_view text, int32_t* mode);
// "static", "dhcp", "pppoe", or the number for other values.
std::string WanModeName(int32_t mode);

// Bytes as text up to the first zero byte (at most n bytes).
std::string TextFromBytes(const uint8_t* bytes, size_t n);

// Appliance texts cross the interface in the ANSI code page (Latin-1 on
// Linux, the active code page on Windows), one byte a character; the
// terminal and JSON speak UTF-8: Utf8FromAnsi and AnsiFromUtf8 of
// ansi_text.h.
