// The catalogue table; see param_catalog.h.
#include "param_catalog.h"

#include <cstdlib>
#include <string>

namespace {

// A short name for the octet-string type, which string parameters use in both type columns.
constexpr uint8_t S = TYPE_OCTET_STRING;

// ParamFind looks entries up by exact name, and the first match wins. ParamList hands them out in
// this order, which is the order the settings document appends catalogue names its own table does
// not place; entries that are not writable stay out of that document.
const NamedParam kParams[] = {
    {"DeviceName", 0x0200, 0x02B0, PARAM_STRING, S, S, true, FORM_TEXT, "advanced", "device name"},
    {"HLServerAddr", 0x0200, 0x02E1, PARAM_STRING, S, S, true, FORM_TEXT, "remote services",
     "Harborline server address"},
    {"HLServerPort", 0x0200, 0x02E2, PARAM_INTEGER, TYPE_ANY, TYPE_IPADDRESS, true, FORM_PORT, "",
     "Harborline server port"},
    {"HLDomainToken", 0x0200, 0x02E7, PARAM_STRING, S, S, true, FORM_TEXT, "remote services",
     "Harborline domain token"},
    {"HLClientID", 0x0200, 0x02E5, PARAM_STRING, S, S, true, FORM_TEXT, "remote services",
     "Harborline client id (appliance name)"},
    {"HLHeartBeat", 0x0200, 0x02E3, PARAM_INTEGER, TYPE_INTEGER, TYPE_INTEGER, true, FORM_NUMBER,
     "", "Harborline heartbeat interval"},
    {"HLWebProxyAddr", 0x0200, 0x02ED, PARAM_STRING, S, S, true, FORM_TEXT, "remote services",
     "Harborline web proxy address"},
    {"HLWebProxyAccount", 0x0200, 0x02EE, PARAM_STRING, S, S, true, FORM_TEXT, "remote services",
     "Harborline web proxy account"},
    {"HLWebProxyPassword", 0x0200, 0x02EF, PARAM_STRING, S, S, true, FORM_TEXT, "remote services",
     "Harborline web proxy password"},
    {"HLClientNatAddr", 0x0200, 0x02E8, PARAM_STRING, S, S, true, FORM_TEXT, "",
     "Harborline client NAT address"},
    {"DHCPonLAN", 0x8400, 0x8410, PARAM_INTEGER, TYPE_ENUMERATED, TYPE_ENUMERATED, true,
     FORM_NUMBER, "advanced", "DHCP server mode on the LAN"},
    {"MasterDNSIP", 0x8300, 0x8350, PARAM_INTEGER, TYPE_IPADDRESS, TYPE_IPADDRESS, true,
     FORM_ADDRESS, "advanced", "master DNS IP address"},
    {"MasterDNSDomain", 0x8300, 0x8351, PARAM_STRING, S, S, true, FORM_TEXT, "advanced",
     "master DNS domain"},
    {"MasterDNSSubnet", 0x8300, 0x8353, PARAM_STRING, S, S, true, FORM_TEXT, "advanced",
     "master DNS subnet"},
    {"PrimaryDNSIP", 0x8300, 0x8331, PARAM_INTEGER, TYPE_IPADDRESS, TYPE_IPADDRESS, true,
     FORM_ADDRESS, "advanced", "primary DNS IP address"},
    {"SecondaryDNSIP", 0x8300, 0x8330, PARAM_INTEGER, TYPE_IPADDRESS, TYPE_IPADDRESS, true,
     FORM_ADDRESS, "advanced", "secondary DNS IP address"},
    {"DNSServerAccess", 0x8300, 0x8360, PARAM_INTEGER, TYPE_ENUMERATED, TYPE_ENUMERATED, true,
     FORM_NUMBER, "advanced", "DNS server access"},
    {"DNSUseISPAssigned", 0x8300, 0x8320, PARAM_INTEGER, TYPE_BOOLEAN, TYPE_BOOLEAN, true,
     FORM_FLAG, "advanced", "use the DNS servers the ISP assigns"},
    {"DNSProxy", 0x8300, 0x8310, PARAM_INTEGER, TYPE_BOOLEAN, TYPE_BOOLEAN, true, FORM_FLAG,
     "advanced", "DNS proxy"},
    {"WAN_Mode", 0x8A00, 0x8A70, PARAM_INTEGER, TYPE_ENUMERATED, TYPE_NULL, false, FORM_NUMBER, "",
     "WAN mode (0 static, 1 DHCP, 2 PPPoE)"},
    {"LAN2IP", 0x0A60, 0x0A30, PARAM_INTEGER, TYPE_IPADDRESS, TYPE_IPADDRESS, true, FORM_ADDRESS,
     "", "LAN IP address"},
    {"LAN2MASK", 0x0A60, 0x0A40, PARAM_INTEGER, TYPE_IPADDRESS, TYPE_IPADDRESS, true, FORM_ADDRESS,
     "", "LAN subnet mask"},
    {"LAN2IPGW", 0x0A60, 0x0A60, PARAM_INTEGER, TYPE_IPADDRESS, TYPE_IPADDRESS, true, FORM_ADDRESS,
     "", "LAN gateway"},
    {"LAN2Mode", 0x0A60, 0x0A02, PARAM_INTEGER, TYPE_BOOLEAN, TYPE_BOOLEAN, true, FORM_FLAG, "",
     "LAN mode"},
    {"WAN2IP", 0x9A00, 0x9A30, PARAM_INTEGER, TYPE_IPADDRESS, TYPE_IPADDRESS, true, FORM_ADDRESS,
     "network", "second uplink IP address"},
    {"WAN2MASK", 0x9A00, 0x9A40, PARAM_INTEGER, TYPE_IPADDRESS, TYPE_IPADDRESS, true, FORM_ADDRESS,
     "network", "second uplink subnet mask"},
    {"WAN2GW", 0x9A00, 0x9A60, PARAM_INTEGER, TYPE_IPADDRESS, TYPE_IPADDRESS, true, FORM_ADDRESS,
     "network", "second uplink gateway"},
    {"WAN2Mode", 0x9A00, 0x9A70, PARAM_INTEGER, TYPE_IPADDRESS, TYPE_IPADDRESS, true, FORM_NUMBER,
     "network", "second uplink mode"},
    {"WAN2MobilePIN", 0x9A00, 0x9AB0, PARAM_STRING, S, S, true, FORM_TEXT, "network",
     "second uplink mobile PIN"},
    {"WAN2APN", 0x9A00, 0x9218, PARAM_STRING, S, S, true, FORM_TEXT, "network",
     "second uplink mobile APN"},
    {"WAN2UserName", 0x9200, 0x9220, PARAM_STRING, S, S, true, FORM_TEXT, "network",
     "second uplink user name"},
    {"WAN2PW", 0x9200, 0x9230, PARAM_STRING, S, S, true, FORM_TEXT, "network",
     "second uplink password"},
    {"WAN2WIFISSID", 0x9A00, 0x9AC0, PARAM_STRING, S, S, true, FORM_TEXT, "network",
     "second uplink Wi-Fi SSID"},
    {"WAN2WIFIKEY", 0x9A00, 0x9AC1, PARAM_STRING, S, S, true, FORM_TEXT, "network",
     "second uplink Wi-Fi key"},
};

// One value type: the name shown for it and up to two input spellings, with nullptr where a
// spelling is absent.
struct TypeName {
    uint8_t type;
    const char* name;      // as shown
    const char* alias[2];  // accepted on input besides the lower-case name
};

// ValueTypeName and ParseValueType both scan this table, so a type code not listed has no name and
// is refused as input.
const TypeName kTypes[] = {
    {TYPE_BOOLEAN, "BOOLEAN", {"bool", nullptr}},
    {TYPE_INTEGER, "INTEGER", {"int", nullptr}},
    {TYPE_OCTET_STRING, "OCTET STRING", {"string", "octets"}},
    {TYPE_NULL, "NULL", {nullptr, nullptr}},
    {TYPE_OBJECT_ID, "OBJECT IDENTIFIER", {"oid", nullptr}},
    {TYPE_ENUMERATED, "ENUMERATED", {"enum", nullptr}},
    {TYPE_IPADDRESS, "IpAddress", {"ip", nullptr}},
    {TYPE_COUNTER, "Counter", {nullptr, nullptr}},
    {TYPE_GAUGE, "Gauge", {nullptr, nullptr}},
    {TYPE_TIMETICKS, "TimeTicks", {nullptr, nullptr}},
    {TYPE_APP16, "Application16", {"app16", nullptr}},
};

// Unlike the Lower in values.cpp, this one also drops spaces, so "OCTET STRING", "octet string"
// and "OctetString" all compare as "octetstring".
std::string Lower(std::string_view s)
{
    std::string l;
    for (char c : s) {
        if (c == ' ')
            continue;  // "OCTET STRING" as one word
        l.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return l;
}

}  // namespace

// The table is static, so the pointer stays valid for the program's life; *count receives the
// number of entries.
const NamedParam* ParamList(uint32_t* count)
{
    *count = uint32_t(sizeof kParams / sizeof kParams[0]);
    return kParams;
}

// Case-sensitive: "devicename" finds nothing.
const NamedParam* ParamFind(std::string_view name)
{
    for (const NamedParam& p : kParams)
        if (name == p.name)
            return &p;
    return nullptr;
}

// Returns nullptr for a code that is not in kTypes.
const char* ValueTypeName(uint8_t type)
{
    for (const TypeName& t : kTypes)
        if (t.type == type)
            return t.name;
    return nullptr;
}

bool ParseValueType(std::string_view text, uint8_t* type)
{
    if (text.empty())
        return false;
    // Text that starts with a digit is read as a type code, decimal or 0x hex; any other text is
    // read as a name or alias.
    if (text[0] >= '0' && text[0] <= '9') {
        const std::string l(text);
        const bool hex = l.size() > 2 && l[0] == '0' && (l[1] == 'x' || l[1] == 'X');
        char* end = nullptr;
        // strtoul must consume the whole text. "0x" alone is parsed as decimal, stops at 'x' and
        // is refused, and so is "12abc"; codes above 255 or without a name fail too.
        const unsigned long v = std::strtoul(l.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
        if (*end != '\0' || v > 255 || !ValueTypeName(uint8_t(v)))
            return false;
        *type = uint8_t(v);
        return true;
    }
    // The input and each shown name both pass through Lower, while aliases are compared as
    // written, so "OCTETS" matches the alias "octets" once the input is lowered.
    const std::string l = Lower(text);
    for (const TypeName& t : kTypes) {
        if (l == Lower(t.name) || (t.alias[0] && l == t.alias[0]) ||
            (t.alias[1] && l == t.alias[1])) {
            *type = t.type;
            return true;
        }
    }
    return false;
}
