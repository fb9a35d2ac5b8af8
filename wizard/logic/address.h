// IPv4 addresses in the wizard's three forms: dotted text, the four texts of
// an address group (four octet boxes of `txt_ip`), and the 32-bit value that
// crosses ICCvComIf (its bytes in memory are the address in wire order, the
// first octet in the lowest byte: 192.168.0.1 is the bytes C0 A8 00 01).
//
// Also the validity rule of one octet box (`ValidateIpBox`) and the address
// checks that gate the navigation buttons. Everything here is pure: the
// window reads its boxes into IpBox values and applies the verdicts (Tag
// "True"/"False", white background, focus) to its widgets.
//
// Stricter than the wizard this follows, on purpose:
// - an octet text above 255 (or with anything but digits and blanks) is
//   never converted modulo 256: IpTextToLong refuses it;
// - a half-filled address group is refused like an invalid one where a
//   check lets an empty group pass.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Dotted text -> value. Parts are split at "."; an empty (or all-blank)
// part counts 0, parts after the fourth are ignored, blanks around a part
// are dropped (boxes pad their text to three characters). False, with
// *value 0, when a part holds anything but digits or is above 255.
[[nodiscard]] bool IpTextToLong(std::string_view text, int32_t* value);

// Value -> the four octet texts in address order ("192", "168", "0", "1").
std::array<std::string, 4> LongToOctets(int32_t value);

// Value -> dotted text ("10.0.0.1").
std::string LongToIpText(int32_t value);

// False for an empty text; otherwise true unless the text is exactly four
// "."-separated numbers of at most 255 (decides whether an address read from
// an appliance is shown as a host name or in the four boxes).
bool IsHostName(std::string_view text);

// Dotted text -> four box texts. With at least four parts whose first is a
// number from 1 to 254: the first four parts, blanks trimmed, and "".
// First part outside 1..254: `octets` untouched and "FALSE". Fewer than four
// parts: four empty texts and "FALSE".
std::string SplitIpText(std::string_view text, std::array<std::string, 4>* octets);

// One octet box as the window sees it.
struct IpBox {
    bool enabled = true;
    std::string text;  // Latin-1, as shown (may be blank-padded)
};

// The box's validity mark: false (Tag "False") when the box is disabled, its
// text is empty or blank, holds anything but digits, or is above 255; true
// (Tag "True", background white) otherwise.
bool ValidateIpBox(const IpBox& box);

// When a box fails a page's address check.
enum class IpBoxRule {
    EnabledMustBeValid,  // fails: invalid and enabled (pages 3 and 8)
    MustBeValid,         // fails: invalid (page 4, static WAN)
    FilledMustBeValid,   // fails: invalid and not empty; a group that is
                         // partly filled fails at its first empty box
                         // (pages 5 and 6)
};

// A check over the boxes first..last (whole groups of four).
struct AddressCheck {
    int first = 0;
    int last = -1;
    IpBoxRule rule = IpBoxRule::MustBeValid;

    bool operator==(const AddressCheck&) const = default;
};

struct AddressCheckResult {
    int failedBox = -1;  // txt_ip index of the first box that fails, -1: passed
    // ValidateIpBox of every box looked at, in order from check.first (up to
    // and including the failing box): the window sets each box's Tag (and a
    // white background where true).
    std::vector<bool> marks;
};

// Runs `check` over `boxes`, where boxes[0] is box check.first. On a
// failure the window shows InvalidIpMessage(), focuses the failed box,
// selects its first three characters and stops the button's action.
AddressCheckResult RunAddressCheck(const AddressCheck& check, std::span<const IpBox> boxes);
