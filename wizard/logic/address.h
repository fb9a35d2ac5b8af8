// IPv4 addresses in the wizard's three forms: dotted text, the four texts of
// an address group (its four octet boxes), and the 32-bit value that
// crosses ICCvComIf (its bytes in memory are the address in wire order, the
// first octet in the lowest byte: 192.168.0.1 is the bytes C0 A8 00 01).
//
// Also what an address group holds (`AddressValueOf`) and the address
// checks that gate the navigation buttons. Everything here is pure: a group
// widget gives its AddressValue and the window applies the verdicts (Tag
// "True"/"False", white background, focus) to its boxes.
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

// What an address group holds, as its widget gives it: nothing, part of
// an address, something that is none, or an IPv4 value.
struct AddressValue {
    enum class Kind { Empty, HalfFilled, Invalid, Address };
    Kind kind = Kind::Empty;
    bool enabled = true;  // its boxes take input
    int32_t address = 0;  // Kind::Address: the value (as IpTextToLong gives it)
    // Each box holds an octet: digits (blanks around them allowed), at most
    // 255. An empty or blank box holds none.
    std::array<bool, 4> octets{};

    bool operator==(const AddressValue&) const = default;
};

// The group's four box texts (Latin-1, as shown, maybe blank-padded).
AddressValue AddressValueOf(const std::array<std::string, 4>& octets, bool enabled);

// The address groups of the pages, by what they hold.
enum class AddressGroup {
    LanAddress,
    LanMask,
    WanAddress,
    WanMask,
    WanGateway,
    FerrylinkServer,
    HarborlineServer,
    WebProxy,
    MasterDns,
    PrimaryDns,
    SecondaryDns,
};

// When a group fails a page's address check. A box is valid when the group
// is enabled and the box holds an octet.
enum class IpBoxRule {
    EnabledMustBeValid,  // fails: a box invalid while the group is enabled
                         // (pages 3 and 8)
    MustBeValid,         // fails: a box invalid (page 4, static WAN)
    FilledMustBeValid,   // fails: a box invalid in a group that is not empty
                         // (pages 5 and 6): a half-filled group fails at its
                         // first empty box
};

// One group checked by one rule.
struct AddressCheck {
    AddressGroup group = AddressGroup::LanAddress;
    IpBoxRule rule = IpBoxRule::MustBeValid;

    bool operator==(const AddressCheck&) const = default;
};

struct AddressCheckResult {
    int failedBox = -1;  // the group's first box (0..3) that fails, -1: passed
    // Whether each box looked at is valid, in order from the first (up to
    // and including the failing box): the window sets each box's Tag (and a
    // white background where true).
    std::vector<bool> marks;
};

// Runs `rule` over the group. On a failure the window shows
// InvalidIpMessage(), focuses the failed box, selects its first three
// characters and stops the button's action.
AddressCheckResult RunAddressCheck(IpBoxRule rule, const AddressValue& group);
