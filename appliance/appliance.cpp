// Appliance records, factory defaults per product kind, the access window
// and small text conversions.
//
// Factory defaults: the same for every kind except where the kind's hardware
// differs (second uplink mode, DHCP server, Ferrylink modes); the LAN address
// is always 10.0.0.1 and the password the factory password.
#include "appliance.h"

#include "catalog.h"
#include "hex_digit.h"
#include "message.h"
#include "presets.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

Appliance* ApplianceCreate()
{
    auto* a = new (std::nothrow) Appliance{};
    if (!a)
        return nullptr;
    a->user = "admin";
    a->factoryPassword = "tulip";
    a->kind = 0;
    a->caps.answerReboot = true;
    a->caps.rebootSilenceMs = 3000;
    return a;
}

void ApplianceFree(Appliance** appliance)
{
    if (!appliance || !*appliance)
        return;
    delete *appliance;
    *appliance = nullptr;
}

int32_t ApplianceApplyPreset(Appliance* a, std::string_view preset)
{
    const Preset* p = PresetFind(preset);
    if (!p)
        return RC_BAD_ARGUMENT;
    a->preset = p->name;
    a->productName = p->product;
    a->firmware = p->firmware;
    a->kind = p->kind;
    ApplianceFactoryReset(a);
    return RC_OK;
}

static bool GroupPresent(const Appliance* a, ItemGroup g)
{
    return !(g == GROUP_HARBORLINE && a->caps.noHarborline) && !(g == GROUP_DNS && a->caps.noDns);
}

// Factory value of one item: the table's, except where it depends on the
// kind or the capability switches.
static StoreValue DefaultValue(const Appliance* a, const ItemDef& d)
{
    StoreValue v{d.type, d.factory, {}};
    const std::string_view name = d.name;
    // The second uplink is mobile on the kinds with a modem, off elsewhere.
    const bool modem = a->kind == 2 || a->kind == 4;
    if (name == "WAN2Mode")
        v.number = modem ? 1 : 0;
    else if (name == "WAN2APN")
        v.bytes = modem ? "internet" : "";
    switch (ItemKey(d.subject, d.item)) {
    case KEY_FL_CURRENT_MODE:
        v.number = a->caps.flCurrentMode2 ? 2 : 1;
        break;
    case KEY_FL_CAPABLE_MODES:
        v.number = a->caps.flCapableMode0 ? 0 : 3;
        break;
    case KEY_HL_ACCESS:
        v.number = a->kind == 5 ? 1 : 0;
        break;
    case KEY_PASSWORD:
        v.bytes = a->factoryPassword;
        break;
    default:
        break;
    }
    return v;
}

void ApplianceFactoryReset(Appliance* a)
{
    a->store.clear();
    uint32_t n = 0;
    const ItemDef* items = CatalogItems(&n);
    for (uint32_t i = 0; i < n; ++i) {
        const ItemDef& d = items[i];
        if (!GroupPresent(a, d.group))
            continue;
        if (ItemKey(d.subject, d.item) == KEY_FL_HOST_NAME && a->caps.noFlHostName)
            continue;
        a->store[ItemKey(d.subject, d.item)] = DefaultValue(a, d);
    }
}

std::string AppliancePassword(const Appliance* a)
{
    auto it = a->store.find(KEY_PASSWORD);
    return it == a->store.end() ? a->factoryPassword : it->second.bytes;
}

void ApplianceSetPassword(Appliance* a, std::string_view password)
{
    a->store[KEY_PASSWORD] = StoreValue{VALUE_OCTET_STRING, 0, std::string(password)};
}

std::string ApplianceDeviceName(const Appliance* a)
{
    auto it = a->store.find(KEY_DEVICE_NAME);
    return it == a->store.end() ? std::string() : it->second.bytes;
}

bool ApplianceAccessible(const Appliance* a, int64_t nowMs)
{
    if (a->caps.alreadyConfigured)
        return false;
    if (a->caps.rebootToAccessSec > 0 &&
        nowMs - a->bootMs >= int64_t(a->caps.rebootToAccessSec) * 1000)
        return false;
    return true;
}

// The PC shows the device-name field right behind the product field and
// tests both for the markers, while it cuts product names to as little as 14
// characters; so the marker replaces the device name, where it always shows.
std::string ApplianceDiscoveryName(const Appliance* a, int64_t nowMs)
{
    if (a->caps.alreadyConfigured)
        return "Already configured";
    if (!ApplianceAccessible(a, nowMs))
        return "reboot to access";
    return ApplianceDeviceName(a);
}

bool ApplianceOffline(const Appliance* a, int64_t nowMs) { return nowMs < a->offlineUntilMs; }

bool PasswordAcceptable(std::string_view password)
{
    if (password.size() < 8)
        return false;
    for (char c : password)
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return true;
    return false;
}

// Every handled command logs its appliance's MAC: no printf on that path.
std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size());
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToLatin1(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > utf8.size())
            len = 1;
        uint32_t cp = c;
        if (len > 1) {
            cp = c & (0x7F >> len);
            for (size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out += cp <= 0xFF ? char(cp) : '?';
        i += len;
    }
    return out;
}
