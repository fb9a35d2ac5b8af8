// Parameter catalogue of a virtual appliance.
//
// Every item an appliance knows: the fixed items the PC's configuration
// operations read and write, and the named parameters the wizard reaches by
// subject and item id. Each entry has the value type the appliance stores
// (and answers with, so the PC's type check sees it), a group that the
// capability switches can remove as a whole, and access marks.
// The table is constant; per-kind defaults are computed, never stored here.
#pragma once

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
};

constexpr uint32_t ItemKey(uint16_t subject, uint16_t item)
{
    return (uint32_t(subject) << 16) | item;
}

// Well-known keys the appliance logic itself looks at.
constexpr uint32_t KEY_LAN_IP = ItemKey(0x0A60, 0x0A30);
constexpr uint32_t KEY_LAN_MASK = ItemKey(0x0A60, 0x0A40);
constexpr uint32_t KEY_DEVICE_NAME = ItemKey(0x0200, 0x02B0);
constexpr uint32_t KEY_PASSWORD = ItemKey(0x0400, 0x0011);
constexpr uint32_t KEY_FL_CURRENT_MODE = ItemKey(0x8500, 0x85C0);
constexpr uint32_t KEY_FL_CAPABLE_MODES = ItemKey(0x8500, 0x85C3);
constexpr uint32_t KEY_FL_HOST_NAME = ItemKey(0x8500, 0x85C5);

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
