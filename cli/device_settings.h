// Reading and writing an appliance's settings through ICCvComIf: the five
// groups the appliance takes in one request each (LAN, WAN, Ferrylink,
// Harborline, DNS) and single named parameters. Shared by the group
// commands, get and set, and export and apply, so each call is spelled once.
//
// Every function returns the public result code of its call(s); a read
// fills its output also when it fails part-way (the library leaves later
// values untouched). Texts are the appliance's Latin-1 bytes.
#pragma once

#include "cvcomif.h"
#include "param_catalog.h"

#include <cstdint>
#include <string>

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
[[nodiscard]] int32_t WriteFerrylink(ICCvComIf* com, const FerrylinkGroup& fl);
// The three texts only; the access mode is a parameter of its own
// (ReadHarborlineAccess), though the group's write carries it.
[[nodiscard]] int32_t ReadHarborline(ICCvComIf* com, HarborlineGroup* hl);
[[nodiscard]] int32_t ReadHarborlineAccess(ICCvComIf* com, int32_t* access);
[[nodiscard]] int32_t WriteHarborline(ICCvComIf* com, const HarborlineGroup& hl);
[[nodiscard]] int32_t ReadDns(ICCvComIf* com, DnsGroup* dns);
[[nodiscard]] int32_t WriteDns(ICCvComIf* com, const DnsGroup& dns);

// One parameter by ids. A text read takes at most kParamTextWindow bytes.
inline constexpr int32_t kParamTextWindow = 2048;
[[nodiscard]] int32_t ReadParamText(ICCvComIf* com, uint16_t subject, uint16_t item,
                                    std::string* text);
[[nodiscard]] int32_t ReadParamNumber(ICCvComIf* com, uint16_t subject, uint16_t item, uint8_t type,
                                      int32_t* value);
[[nodiscard]] int32_t WriteParamText(ICCvComIf* com, uint16_t subject, uint16_t item,
                                     const std::string& text);
[[nodiscard]] int32_t WriteParamNumber(ICCvComIf* com, uint16_t subject, uint16_t item,
                                       uint8_t type, int32_t value);

// A named parameter, with the wizard's rule: a refusal
// (CV_SYNTAX_OR_SEMANTIC_ERROR) is tried once more. Texts for string
// entries, numbers (read with the entry's read type) for the others.
[[nodiscard]] int32_t ReadNamed(ICCvComIf* com, const NamedParam& p, int32_t* number,
                                std::string* text);
[[nodiscard]] int32_t WriteNamed(ICCvComIf* com, const NamedParam& p, int32_t number,
                                 const std::string& text);
