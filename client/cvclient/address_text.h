// Address texts as a person types and reads them: IPv4 in dotted decimal,
// MAC addresses as six hex pairs. One spelling for each, for every client.
//
// IPv4 values cross the automation interface as int32_t whose bytes in
// memory are the address in wire order (first octet at the lowest address),
// whatever the host's byte order. The parsers check the whole text and leave
// the output untouched when they refuse it, so a bad value is caught before
// any request leaves the machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "192.168.0.1".
std::string FormatIpv4(int32_t value);
// Strict dotted quad: four decimal octets 0..255 of one to three digits,
// no sign, blanks, prefix or suffix. An octet above 255 is refused, never
// wrapped.
[[nodiscard]] bool ParseIpv4(std::string_view text, int32_t* value);

// HexDigitValue, for the clients' own hex texts.
#include "hex_digit.h"

// "0A:1B:2C:3D:4E:5F": upper case, always two digits, ':' between.
std::string FormatMac(const uint8_t mac[6]);
// Six pairs of hex digits of any case, separated by ':' or by '-' (one
// kind throughout).
[[nodiscard]] bool ParseMac(std::string_view text, uint8_t mac[6]);
