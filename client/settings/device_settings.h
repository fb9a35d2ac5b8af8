// The settings model: reading and writing an appliance's settings through
// ICCvComIf, shared by cvcom (group commands, get and set, export and
// apply) and the wizard's pages, so each call, buffer size and text rule
// is written here once.
//
// The five groups the appliance takes in one request each (LAN, WAN,
// Ferrylink, Harborline, DNS) have one read and one write each; single
// parameters are read and written by ids or by catalogue entry.
//
// Every function returns the public result code of its call; a read fills
// its output also when it fails part-way (the library leaves later values
// untouched). Texts are the appliance's Latin-1 bytes, one byte a
// character; the clients convert them for their screens. A retry is the
// same function called again.
#pragma once

#include "cvcomif.h"
#include "param_catalog.h"

#include <cstdint>
#include <string>

// Group texts come back in buffers of the interface's text size,
// terminator included: a longer appliance value is cut.
inline constexpr int32_t kGroupTextBuffer = kCvComTextBufferSize;
// The longest group text that is surely whole: one that reaches this
// length may have been cut, so a caller must not write it back.
inline constexpr size_t kGroupTextWhole = size_t(kGroupTextBuffer) - 2;
[[nodiscard]] constexpr bool GroupTextMayBeCut(const std::string& text)
{
    return text.size() > kGroupTextWhole;
}

struct LanGroup {
    int32_t ip = 0, mask = 0;
};

struct WanGroup {
    int32_t mode = 0;
    std::string pppUser, pppPassword;
    int32_t ip = 0, mask = 0, gateway = 0;
};

struct FerrylinkGroup {
    int32_t mode = 0, capable = 0, state = 0;  // capable modes: read only
    std::string server;
};

struct HarborlineGroup {
    std::string server, domainToken, clientId;
    int32_t access = 0;
};

struct DnsGroup {
    int32_t masterIp = 0;
    std::string masterDomain, masterSubnet;
    int32_t useIsp = 0;
    int32_t primary = 0, secondary = 0;
    int32_t access = 0;
};

[[nodiscard]] int32_t ReadLan(ICCvComIf* com, LanGroup* lan);
[[nodiscard]] int32_t WriteLan(ICCvComIf* com, const LanGroup& lan);
[[nodiscard]] int32_t ReadWan(ICCvComIf* com, WanGroup* wan);
[[nodiscard]] int32_t WriteWan(ICCvComIf* com, const WanGroup& wan);
[[nodiscard]] int32_t ReadFerrylink(ICCvComIf* com, FerrylinkGroup* fl);
// The capable modes are not sent.
[[nodiscard]] int32_t WriteFerrylink(ICCvComIf* com, const FerrylinkGroup& fl);
// The three texts only; the access mode is a parameter of its own
// (ReadHarborlineAccess), though the group's write carries it.
[[nodiscard]] int32_t ReadHarborline(ICCvComIf* com, HarborlineGroup* hl);
[[nodiscard]] int32_t ReadHarborlineAccess(ICCvComIf* com, int32_t* access);
[[nodiscard]] int32_t WriteHarborline(ICCvComIf* com, const HarborlineGroup& hl);
[[nodiscard]] int32_t ReadDns(ICCvComIf* com, DnsGroup* dns);
[[nodiscard]] int32_t WriteDns(ICCvComIf* com, const DnsGroup& dns);

// The groups by name, for callers that walk them as data (the settings
// document).
enum SettingsGroup : uint8_t {
    GROUP_NONE,
    GROUP_LAN,
    GROUP_WAN,
    GROUP_FERRYLINK,
    GROUP_HARBORLINE,
    GROUP_DNS
};
struct DeviceGroups {
    LanGroup lan;
    WanGroup wan;
    FerrylinkGroup ferrylink;
    HarborlineGroup harborline;
    DnsGroup dns;
};
// "LAN settings", "WAN settings", ... ("" for GROUP_NONE).
const char* GroupTitle(SettingsGroup g);
// Reads one group (Harborline with its access mode) into `groups`. On
// failure *failedItem names the call that failed ("Harborline settings",
// "Harborline access").
[[nodiscard]] int32_t ReadGroup(ICCvComIf* com, SettingsGroup g, DeviceGroups* groups,
                                std::string* failedItem);
[[nodiscard]] int32_t WriteGroup(ICCvComIf* com, SettingsGroup g, const DeviceGroups& groups);

// One parameter by ids. A text read offers a window of kParamTextWindow
// bytes, as large as a datagram, so no value is cut.
inline constexpr int32_t kParamTextWindow = 2048;
[[nodiscard]] int32_t ReadParamText(ICCvComIf* com, uint16_t subject, uint16_t item,
                                    std::string* text);
[[nodiscard]] int32_t ReadParamNumber(ICCvComIf* com, uint16_t subject, uint16_t item, uint8_t type,
                                      int32_t* value);
[[nodiscard]] int32_t WriteParamText(ICCvComIf* com, uint16_t subject, uint16_t item,
                                     const std::string& text);
[[nodiscard]] int32_t WriteParamNumber(ICCvComIf* com, uint16_t subject, uint16_t item,
                                       uint8_t type, int32_t value);

// A catalogue entry, as its item holds it: texts for string entries,
// numbers (read with the entry's read type, written with its write type)
// for the others. A refusal (CV_SYNTAX_OR_SEMANTIC_ERROR) is tried once
// more, as appliances refuse a first request now and then.
[[nodiscard]] int32_t ReadNamedItem(ICCvComIf* com, const NamedParam& p, int32_t* number,
                                    std::string* text);
[[nodiscard]] int32_t WriteNamedItem(ICCvComIf* com, const NamedParam& p, int32_t number,
                                     const std::string& text);

// Numbers as a person reads them: a port (FORM_PORT) is the integer its
// item's four address bytes make in order (00 00 01 BB is 443); every
// other number is its item value.
[[nodiscard]] int32_t NumberShown(const NamedParam& p, int32_t item);
[[nodiscard]] int32_t NumberToItem(const NamedParam& p, int32_t shown);

// ReadNamedItem and WriteNamedItem with numbers as NumberShown gives them.
[[nodiscard]] int32_t ReadNamed(ICCvComIf* com, const NamedParam& p, int32_t* number,
                                std::string* text);
[[nodiscard]] int32_t WriteNamed(ICCvComIf* com, const NamedParam& p, int32_t number,
                                 const std::string& text);
