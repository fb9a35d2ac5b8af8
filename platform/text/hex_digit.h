// Hexadecimal digits, for every text that spells bytes: MAC addresses,
// GUIDs, parameter ids.
#pragma once

// The value of one hex digit of any case, -1 for any other character.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The digit of the value's low four bits.
constexpr char HexDigitChar(unsigned value, bool upper = true)
{
    return (upper ? "0123456789ABCDEF" : "0123456789abcdef")[value & 15];
}
