// The item table. Types follow what the PC sends on writes and expects on
// reads: where the wizard writes a named parameter with another type than a
// fixed operation would use ("HLServerPort" as IpAddress, "WAN2Mode" as
// IpAddress), the store takes the written type, so the write is accepted.
#include "catalog.h"

#include "message.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t RO = ITEM_READ_ONLY;
constexpr uint8_t WO = ITEM_WRITE_ONLY;
constexpr uint8_t SC = ITEM_SECRET;

const ItemDef kItems[] = {
    // LAN
    {0x0A60, 0x0A30, VALUE_IPADDRESS, GROUP_LAN, 0, "LAN2IP"},
    {0x0A60, 0x0A40, VALUE_IPADDRESS, GROUP_LAN, 0, "LAN2MASK"},
    {0x0A60, 0x0A60, VALUE_IPADDRESS, GROUP_LAN, 0, "LAN2IPGW"},
    {0x0A60, 0x0A02, VALUE_BOOLEAN, GROUP_LAN, 0, "LAN2Mode"},
    // WAN
    {0x8A00, 0x8A70, VALUE_ENUMERATED, GROUP_WAN, 0, "WAN_Mode"},
    {0x8200, 0x8220, VALUE_OCTET_STRING, GROUP_WAN, 0, "PPPUserName"},
    {0x8200, 0x8230, VALUE_OCTET_STRING, GROUP_WAN, SC, "PPPPassword"},
    {0x8A00, 0x8A30, VALUE_IPADDRESS, GROUP_WAN, 0, "WANIP"},
    {0x8A00, 0x8A40, VALUE_IPADDRESS, GROUP_WAN, 0, "WANMASK"},
    {0x8A00, 0x8A60, VALUE_IPADDRESS, GROUP_WAN, 0, "WANGW"},
    // second uplink
    {0x9A00, 0x9A30, VALUE_IPADDRESS, GROUP_WAN2, 0, "WAN2IP"},
    {0x9A00, 0x9A40, VALUE_IPADDRESS, GROUP_WAN2, 0, "WAN2MASK"},
    {0x9A00, 0x9A60, VALUE_IPADDRESS, GROUP_WAN2, 0, "WAN2GW"},
    {0x9A00, 0x9A70, VALUE_IPADDRESS, GROUP_WAN2, 0, "WAN2Mode"},
    {0x9A00, 0x9AB0, VALUE_OCTET_STRING, GROUP_WAN2, SC, "WAN2MobilePIN"},
    {0x9A00, 0x9218, VALUE_OCTET_STRING, GROUP_WAN2, 0, "WAN2APN"},
    {0x9200, 0x9220, VALUE_OCTET_STRING, GROUP_WAN2, 0, "WAN2UserName"},
    {0x9200, 0x9230, VALUE_OCTET_STRING, GROUP_WAN2, SC, "WAN2PW"},
    {0x9A00, 0x9AC0, VALUE_OCTET_STRING, GROUP_WAN2, 0, "WAN2WIFISSID"},
    {0x9A00, 0x9AC1, VALUE_OCTET_STRING, GROUP_WAN2, SC, "WAN2WIFIKEY"},
    // Ferrylink
    {0x8500, 0x85C0, VALUE_ENUMERATED, GROUP_FERRYLINK, 0, "FLCurrentMode"},
    {0x8500, 0x85C3, VALUE_ENUMERATED, GROUP_FERRYLINK, RO, "FLCapableModes"},
    {0x8500, 0x85C1, VALUE_ENUMERATED, GROUP_FERRYLINK, 0, "FLState"},
    {0x8500, 0x85C5, VALUE_OCTET_STRING, GROUP_FERRYLINK, 0, "FLServerName"},
    {0x8500, 0x85C2, VALUE_IPADDRESS, GROUP_FERRYLINK, 0, "FLServerIP"},
    // Harborline
    {0x0200, 0x02E1, VALUE_OCTET_STRING, GROUP_HARBORLINE, 0, "HLServerAddr"},
    {0x0200, 0x02E2, VALUE_IPADDRESS, GROUP_HARBORLINE, 0, "HLServerPort"},
    {0x0200, 0x02E3, VALUE_INTEGER, GROUP_HARBORLINE, 0, "HLHeartBeat"},
    {0x0200, 0x02E5, VALUE_OCTET_STRING, GROUP_HARBORLINE, 0, "HLClientID"},
    {0x0200, 0x02E6, VALUE_ENUMERATED, GROUP_HARBORLINE, 0, "HLAccess"},
    {0x0200, 0x02E7, VALUE_OCTET_STRING, GROUP_HARBORLINE, SC, "HLDomainToken"},
    {0x0200, 0x02E8, VALUE_OCTET_STRING, GROUP_HARBORLINE, 0, "HLClientNatAddr"},
    {0x0200, 0x02ED, VALUE_OCTET_STRING, GROUP_HARBORLINE, 0, "HLWebProxyAddr"},
    {0x0200, 0x02EE, VALUE_OCTET_STRING, GROUP_HARBORLINE, 0, "HLWebProxyAccount"},
    {0x0200, 0x02EF, VALUE_OCTET_STRING, GROUP_HARBORLINE, SC, "HLWebProxyPassword"},
    {0x0200, 0x02FB, VALUE_INTEGER, GROUP_HARBORLINE, 0, "HLRegistration"},
    // DNS
    {0x8300, 0x8350, VALUE_IPADDRESS, GROUP_DNS, 0, "MasterDNSIP"},
    {0x8300, 0x8351, VALUE_OCTET_STRING, GROUP_DNS, 0, "MasterDNSDomain"},
    {0x8300, 0x8353, VALUE_OCTET_STRING, GROUP_DNS, 0, "MasterDNSSubnet"},
    {0x8300, 0x8320, VALUE_BOOLEAN, GROUP_DNS, 0, "DNSUseISPAssigned"},
    {0x8300, 0x8331, VALUE_IPADDRESS, GROUP_DNS, 0, "PrimaryDNSIP"},
    {0x8300, 0x8330, VALUE_IPADDRESS, GROUP_DNS, 0, "SecondaryDNSIP"},
    {0x8300, 0x8360, VALUE_ENUMERATED, GROUP_DNS, 0, "DNSServerAccess"},
    {0x8300, 0x8310, VALUE_BOOLEAN, GROUP_DNS, 0, "DNSProxy"},
    // DHCP server on the LAN
    {0x8400, 0x8410, VALUE_ENUMERATED, GROUP_DHCP, 0, "DHCPonLAN"},
    // identity and login
    {0x0200, 0x02B0, VALUE_OCTET_STRING, GROUP_DEVICE, 0, "DeviceName"},
    {0x0400, 0x0011, VALUE_OCTET_STRING, GROUP_LOGIN, WO | SC, "Password"},
};

}  // namespace

const ItemDef* CatalogItems(uint32_t* count)
{
    *count = uint32_t(sizeof kItems / sizeof kItems[0]);
    return kItems;
}

const ItemDef* CatalogFind(uint32_t key)
{
    for (const ItemDef& d : kItems)
        if (ItemKey(d.subject, d.item) == key)
            return &d;
    return nullptr;
}

const ItemDef* CatalogFindName(std::string_view name)
{
    for (const ItemDef& d : kItems)
        if (name == d.name)
            return &d;
    return nullptr;
}

std::string CatalogKeyText(uint32_t key)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X.0x%04X", unsigned(key >> 16), unsigned(key & 0xFFFF));
    return text;
}

bool CatalogParseKey(std::string_view text, uint32_t* key)
{
    if (const ItemDef* d = CatalogFindName(text)) {
        *key = ItemKey(d->subject, d->item);
        return true;
    }
    unsigned s = 0, i = 0;
    char tail = 0;
    const std::string copy(text);
    if (std::sscanf(copy.c_str(), "%x.%x%c", &s, &i, &tail) != 2 || s > 0xFFFF || i > 0xFFFF)
        return false;
    *key = ItemKey(uint16_t(s), uint16_t(i));
    return true;
}
