// Parameter catalogue of a virtual appliance.
//
// Every item an appliance knows: the fixed items the PC's configuration
// operations read and write (named by the protocol's parameter table), and
// the named parameters the clients reach by subject and item id, which the
// appliance declares itself: its independence from the client catalogue is
// what lets it catch a client's mistake. Each entry has the value type the
// appliance stores (and answers with, so the PC's type check sees it), a
// group that the capability switches can remove as a whole, access marks
// and its factory value. The table is constant; the few factory values that
// depend on the product kind or the switches are computed.
#pragma once

#include "param_items.h"

#include <cstdint>
#include <string>
#include <string_view>

enum ItemGroup : uint8_t {
    GROUP_LAN,
    GROUP_WAN,
    GROUP_WAN2,
    GROUP_FERRYLINK,
    GROUP_HARBORLINE,
    GROUP_DNS,
    GROUP_DHCP,
    GROUP_DEVICE,
    GROUP_LOGIN,
};

enum : uint8_t {
    ITEM_READ_ONLY = 0x1,   // a write answers readOnly
    ITEM_WRITE_ONLY = 0x2,  // a read answers noSuchName (the login password)
    ITEM_SECRET = 0x4,      // masked in the request log
};

struct ItemDef {
    uint16_t subject;
    uint16_t item;
    uint8_t type;  // value type code the appliance stores and answers with
    ItemGroup group;
    uint8_t access;    // ITEM_ bits
    const char* name;  // catalogue name, or a descriptive key for fixed items
    uint32_t factory;  // factory value of a number (IpAddress: wire-order bytes)
};

constexpr uint32_t ItemKey(uint16_t subject, uint16_t item)
{
    return (uint32_t(subject) << 16) | item;
}
constexpr uint32_t ItemKey(const ParamId& p) { return ItemKey(p.subject, p.item); }

// The device name: the appliance's own item, which discovery reports.
inline constexpr ParamId SIM_DEVICE_NAME{0x0200, 0x02B0, VALUE_OCTET_STRING};

// Well-known keys the appliance logic itself looks at.
constexpr uint32_t KEY_LAN_IP = ItemKey(PARAM_LAN_IP);
constexpr uint32_t KEY_LAN_MASK = ItemKey(PARAM_LAN_MASK);
constexpr uint32_t KEY_DEVICE_NAME = ItemKey(SIM_DEVICE_NAME);
constexpr uint32_t KEY_PASSWORD = ItemKey(PARAM_LOGIN_PASSWORD);
constexpr uint32_t KEY_FL_CURRENT_MODE = ItemKey(PARAM_FL_MODE);
constexpr uint32_t KEY_FL_CAPABLE_MODES = ItemKey(PARAM_FL_CAPABLE_MODES);
constexpr uint32_t KEY_FL_HOST_NAME = ItemKey(PARAM_FL_HOST_NAME);
constexpr uint32_t KEY_HL_ACCESS = ItemKey(PARAM_HL_ACCESS);

// The whole table and its size.
const ItemDef* CatalogItems(uint32_t* count);
// Entry for a key, or null.
const ItemDef* CatalogFind(uint32_t key);
// Entry by catalogue name (exact case), or null.
const ItemDef* CatalogFindName(std::string_view name);
// "0x0A60.0x0A30" for a key.
std::string CatalogKeyText(uint32_t key);
// Parses a catalogue name or "0xSSSS.0xIIII"; false when neither.
bool CatalogParseKey(std::string_view text, uint32_t* key);
