// The fixed parameter items: every item a device operation addresses by
// itself, with the value type it sends and expects. Operations and the
// appliance simulator name items by these constants, never by their ids.
// The named parameters that clients reach by subject and item id are the
// client catalogue's business; several of them are the same items.
#pragma once

#include "message.h"

#include <cstdint>

struct ParamId {
    uint16_t subject;
    uint16_t item;
    uint8_t type;  // VALUE_ code
};

// LAN
inline constexpr ParamId PARAM_LAN_IP{0x0A60, 0x0A30, VALUE_IPADDRESS};
inline constexpr ParamId PARAM_LAN_MASK{0x0A60, 0x0A40, VALUE_IPADDRESS};

// WAN; the mode values the clients use: 0 static, 1 DHCP, 2 PPPoE.
inline constexpr ParamId PARAM_WAN_MODE{0x8A00, 0x8A70, VALUE_ENUMERATED};
inline constexpr ParamId PARAM_PPP_USER{0x8200, 0x8220, VALUE_OCTET_STRING};
inline constexpr ParamId PARAM_PPP_PASSWORD{0x8200, 0x8230, VALUE_OCTET_STRING};
inline constexpr ParamId PARAM_WAN_IP{0x8A00, 0x8A30, VALUE_IPADDRESS};
inline constexpr ParamId PARAM_WAN_MASK{0x8A00, 0x8A40, VALUE_IPADDRESS};
inline constexpr ParamId PARAM_WAN_GATEWAY{0x8A00, 0x8A60, VALUE_IPADDRESS};

// Ferrylink tunnel server. Older appliances know the server only by its
// address (the host-name item answers noSuchName).
inline constexpr ParamId PARAM_FL_MODE{0x8500, 0x85C0, VALUE_ENUMERATED};
inline constexpr ParamId PARAM_FL_CAPABLE_MODES{0x8500, 0x85C3, VALUE_ENUMERATED};
inline constexpr ParamId PARAM_FL_STATE{0x8500, 0x85C1, VALUE_ENUMERATED};
inline constexpr ParamId PARAM_FL_HOST_NAME{0x8500, 0x85C5, VALUE_OCTET_STRING};
inline constexpr ParamId PARAM_FL_ADDRESS{0x8500, 0x85C2, VALUE_IPADDRESS};

// Harborline remote access. The registration is reset to 0 when the server
// address changes.
inline constexpr ParamId PARAM_HL_SERVER{0x0200, 0x02E1, VALUE_OCTET_STRING};
inline constexpr ParamId PARAM_HL_ACCESS{0x0200, 0x02E6, VALUE_ENUMERATED};
inline constexpr ParamId PARAM_HL_DOMAIN_TOKEN{0x0200, 0x02E7, VALUE_OCTET_STRING};
inline constexpr ParamId PARAM_HL_CLIENT_ID{0x0200, 0x02E5, VALUE_OCTET_STRING};
inline constexpr ParamId PARAM_HL_REGISTRATION{0x0200, 0x02FB, VALUE_INTEGER};

// DNS
inline constexpr ParamId PARAM_DNS_MASTER_IP{0x8300, 0x8350, VALUE_IPADDRESS};
inline constexpr ParamId PARAM_DNS_MASTER_DOMAIN{0x8300, 0x8351, VALUE_OCTET_STRING};
inline constexpr ParamId PARAM_DNS_MASTER_SUBNET{0x8300, 0x8353, VALUE_OCTET_STRING};
inline constexpr ParamId PARAM_DNS_USE_ISP{0x8300, 0x8320, VALUE_BOOLEAN};
inline constexpr ParamId PARAM_DNS_PRIMARY{0x8300, 0x8331, VALUE_IPADDRESS};
inline constexpr ParamId PARAM_DNS_SECONDARY{0x8300, 0x8330, VALUE_IPADDRESS};
inline constexpr ParamId PARAM_DNS_ACCESS{0x8300, 0x8360, VALUE_ENUMERATED};

// Login: the password, written by a password change; never readable.
inline constexpr ParamId PARAM_LOGIN_PASSWORD{0x0400, 0x0011, VALUE_OCTET_STRING};

// A factory reset names no item but the parameter root (kParamRoot of
// message.h) with a NULL value; a reboot command carries no items at all.
