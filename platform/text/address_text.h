// Address texts as a person types and reads them: IPv4 in dotted decimal,
// MAC addresses as six hex pairs. One spelling for each, for the clients and
// the appliance simulator alike.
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
// The same for a value held as uint32_t (the simulator's store).
std::string FormatIpv4(uint32_t wireOrder);
[[nodiscard]] bool ParseIpv4(std::string_view text, uint32_t* wireOrder);

// HexDigitValue, for the clients' own hex texts.
#include "hex_digit.h"

// Upper case is what people read; the simulator's state file names, logs
// and control answers keep the lower case they have always had.
enum class MacCase { Upper, Lower };

// "0A:1B:2C:3D:4E:5F": always two digits, ':' between.
std::string FormatMac(const uint8_t mac[6], MacCase letters = MacCase::Upper);
// Six pairs of hex digits of any case, separated by ':' or by '-' (one
// kind throughout).
[[nodiscard]] bool ParseMac(std::string_view text, uint8_t mac[6]);
