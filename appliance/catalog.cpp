// The item table. Types follow what the PC sends on writes and expects on
// reads: where the clients write a named parameter with another type than
// its meaning suggests ("HLServerPort" and "WAN2Mode" as IpAddress), the
// store takes the written type, so the write is accepted.
#include "catalog.h"

#include "message.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t RO = ITEM_READ_ONLY;
constexpr uint8_t WO = ITEM_WRITE_ONLY;
constexpr uint8_t SC = ITEM_SECRET;

constexpr uint8_t BOOL = VALUE_BOOLEAN;
constexpr uint8_t INT = VALUE_INTEGER;
constexpr uint8_t TEXT = VALUE_OCTET_STRING;
constexpr uint8_t ENUM = VALUE_ENUMERATED;
constexpr uint8_t IP = VALUE_IPADDRESS;

// An IpAddress value: the four bytes in wire order, as they lie in memory.
constexpr uint32_t Ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    if constexpr (std::endian::native == std::endian::little)
        return uint32_t(a) | uint32_t(b) << 8 | uint32_t(c) << 16 | uint32_t(d) << 24;
    else
        return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | uint32_t(d);
}

// A fixed item of the PC's operations: ids and type from the protocol's
// parameter table.
constexpr ItemDef Fixed(const ParamId& p, ItemGroup group, uint8_t access, const char* name,
                        uint32_t factory = 0)
{
    return {p.subject, p.item, p.type, group, access, name, factory};
}

const ItemDef kItems[] = {
    // LAN
    Fixed(PARAM_LAN_IP, GROUP_LAN, 0, "LAN2IP", Ipv4(10, 0, 0, 1)),
    Fixed(PARAM_LAN_MASK, GROUP_LAN, 0, "LAN2MASK", Ipv4(255, 255, 255, 0)),
    {0x0A60, 0x0A60, IP, GROUP_LAN, 0, "LAN2IPGW", Ipv4(10, 0, 0, 254)},
    {0x0A60, 0x0A02, BOOL, GROUP_LAN, 0, "LAN2Mode", 0},
    // WAN, by DHCP
    Fixed(PARAM_WAN_MODE, GROUP_WAN, 0, "WAN_Mode", 1),
    Fixed(PARAM_PPP_USER, GROUP_WAN, 0, "PPPUserName"),
    Fixed(PARAM_PPP_PASSWORD, GROUP_WAN, SC, "PPPPassword"),
    Fixed(PARAM_WAN_IP, GROUP_WAN, 0, "WANIP"),
    Fixed(PARAM_WAN_MASK, GROUP_WAN, 0, "WANMASK", Ipv4(255, 255, 255, 0)),
    Fixed(PARAM_WAN_GATEWAY, GROUP_WAN, 0, "WANGW"),
    // second uplink; its mode and APN depend on the kind
    {0x9A00, 0x9A30, IP, GROUP_WAN2, 0, "WAN2IP", 0},
    {0x9A00, 0x9A40, IP, GROUP_WAN2, 0, "WAN2MASK", Ipv4(255, 255, 255, 0)},
    {0x9A00, 0x9A60, IP, GROUP_WAN2, 0, "WAN2GW", 0},
    {0x9A00, 0x9A70, IP, GROUP_WAN2, 0, "WAN2Mode", 0},
    {0x9A00, 0x9AB0, TEXT, GROUP_WAN2, SC, "WAN2MobilePIN", 0},
    {0x9A00, 0x9218, TEXT, GROUP_WAN2, 0, "WAN2APN", 0},
    {0x9200, 0x9220, TEXT, GROUP_WAN2, 0, "WAN2UserName", 0},
    {0x9200, 0x9230, TEXT, GROUP_WAN2, SC, "WAN2PW", 0},
    {0x9A00, 0x9AC0, TEXT, GROUP_WAN2, 0, "WAN2WIFISSID", 0},
    {0x9A00, 0x9AC1, TEXT, GROUP_WAN2, SC, "WAN2WIFIKEY", 0},
    // Ferrylink; current and capable modes follow the switches
    Fixed(PARAM_FL_MODE, GROUP_FERRYLINK, 0, "FLCurrentMode"),
    Fixed(PARAM_FL_CAPABLE_MODES, GROUP_FERRYLINK, RO, "FLCapableModes"),
    Fixed(PARAM_FL_STATE, GROUP_FERRYLINK, 0, "FLState"),
    Fixed(PARAM_FL_HOST_NAME, GROUP_FERRYLINK, 0, "FLServerName"),
    Fixed(PARAM_FL_ADDRESS, GROUP_FERRYLINK, 0, "FLServerIP"),
    // Harborline; the access depends on the kind
    Fixed(PARAM_HL_SERVER, GROUP_HARBORLINE, 0, "HLServerAddr"),
    {0x0200, 0x02E2, IP, GROUP_HARBORLINE, 0, "HLServerPort", Ipv4(0, 0, 0x01, 0xBB)},  // 443
    {0x0200, 0x02E3, INT, GROUP_HARBORLINE, 0, "HLHeartBeat", 60},
    Fixed(PARAM_HL_CLIENT_ID, GROUP_HARBORLINE, 0, "HLClientID"),
    Fixed(PARAM_HL_ACCESS, GROUP_HARBORLINE, 0, "HLAccess"),
    Fixed(PARAM_HL_DOMAIN_TOKEN, GROUP_HARBORLINE, SC, "HLDomainToken"),
    {0x0200, 0x02E8, TEXT, GROUP_HARBORLINE, 0, "HLClientNatAddr", 0},
    {0x0200, 0x02ED, TEXT, GROUP_HARBORLINE, 0, "HLWebProxyAddr", 0},
    {0x0200, 0x02EE, TEXT, GROUP_HARBORLINE, 0, "HLWebProxyAccount", 0},
    {0x0200, 0x02EF, TEXT, GROUP_HARBORLINE, SC, "HLWebProxyPassword", 0},
    Fixed(PARAM_HL_REGISTRATION, GROUP_HARBORLINE, 0, "HLRegistration"),
    // DNS
    Fixed(PARAM_DNS_MASTER_IP, GROUP_DNS, 0, "MasterDNSIP"),
    Fixed(PARAM_DNS_MASTER_DOMAIN, GROUP_DNS, 0, "MasterDNSDomain"),
    Fixed(PARAM_DNS_MASTER_SUBNET, GROUP_DNS, 0, "MasterDNSSubnet"),
    Fixed(PARAM_DNS_USE_ISP, GROUP_DNS, 0, "DNSUseISPAssigned", 1),
    Fixed(PARAM_DNS_PRIMARY, GROUP_DNS, 0, "PrimaryDNSIP"),
    Fixed(PARAM_DNS_SECONDARY, GROUP_DNS, 0, "SecondaryDNSIP"),
    Fixed(PARAM_DNS_ACCESS, GROUP_DNS, 0, "DNSServerAccess"),
    {0x8300, 0x8310, BOOL, GROUP_DNS, 0, "DNSProxy", 0},
    // DHCP server on the LAN: manual or auto
    {0x8400, 0x8410, ENUM, GROUP_DHCP, 0, "DHCPonLAN", 1},
    // identity and login; the password is the factory password
    {SIM_DEVICE_NAME.subject, SIM_DEVICE_NAME.item, SIM_DEVICE_NAME.type, GROUP_DEVICE, 0,
     "DeviceName", 0},
    Fixed(PARAM_LOGIN_PASSWORD, GROUP_LOGIN, WO | SC, "Password"),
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
