// The settings document of `cvcom export` and `cvcom apply`: every readable
// setting of an appliance as one JSON object, so one appliance's settings
// can be copied to many.
//
//     { "format": "cvcom-settings", "version": 1,
//       "product": "VEL7K-4G Router", "kind": 2, "mac": "02:43:56:00:00:01",
//       "groups": { "lan": { "ip": "10.0.0.1", "mask": "255.255.255.0" }, "wan": {...},
//                   "ferrylink": {...}, "harborline": {...}, "dns": {...} },
//       "params": { "DeviceName": "Office", "DNSProxy": true, ... } }
//
// Groups are what the appliance takes in one request each; their keys are
// those of cvcom's group commands with --json. "params" holds every named
// parameter that no group already carries (a group field that has a
// catalogue name, "LAN2IP" for lan.ip, lives in its group only). Values
// are typed as cvcom shows them: addresses dotted, flags true/false,
// numbers as numbers, texts as UTF-8 (Latin-1 on the appliance).
//
// Every field is optional: what a document leaves out is left as it is on
// the appliance. Secrets are written only when asked for, so a document
// without them keeps each appliance's own. Parsing checks the whole
// document (format, version, every name, type and range) before anything
// is sent; the first fault is named by its path ("groups.lan.ip: ...").
#pragma once

#include "output.h"
#include "param_catalog.h"
#include "settings/device_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kDocFormat = "cvcom-settings";
inline constexpr int kDocVersion = 1;

using DocGroup = SettingsGroup;

// How a value is written in the document.
enum DocForm : uint8_t {
    DOC_ADDRESS,   // "10.0.0.1"
    DOC_BYTE,      // 0..255
    DOC_FLAG,      // true | false
    DOC_TEXT,      // a string
    DOC_WAN_MODE,  // "static" | "dhcp" | "pppoe" | 0..255
    DOC_NUMBER,    // a 32-bit number in the range of the parameter's type
    DOC_PORT,      // 0..65535
};

struct DocValue;

struct DocSetting {
    std::string name;  // "lan.ip", or the catalogue name ("DeviceName")
    DocGroup group = GROUP_NONE;
    std::string key;                    // the key inside its group, or the catalogue name
    const char* alias = nullptr;        // a group field's catalogue name
    const NamedParam* param = nullptr;  // named parameters
    DocForm form = DOC_TEXT;
    bool secret = false;
    // Must differ between appliances (LAN address, names): apply leaves it
    // out unless asked for by name.
    bool perAppliance = false;
    // A group field: where it lives in the groups the model reads and
    // writes.
    DocValue (*get)(const DeviceGroups&) = nullptr;
    void (*set)(DeviceGroups*, const DocValue&) = nullptr;
};

// Every setting, in the order apply writes them: the wizard's order
// (device name, LAN, WAN, second uplink, Ferrylink, Harborline), then DNS
// and the DHCP server mode as its Advanced page applies them.
const std::vector<DocSetting>& DocSettings();
// Index of a setting by its name or, for a group field, its catalogue
// name; -1 when unknown.
int DocFind(std::string_view name);
const char* DocGroupName(DocGroup g);

// A value: numbers, addresses, flags and modes in `number`; texts as
// Latin-1 bytes in `text`.
struct DocValue {
    int32_t number = 0;
    std::string text;
    bool operator==(const DocValue&) const = default;
};
// One optional value per DocSettings() entry.
using DocValues = std::vector<std::optional<DocValue>>;

struct SettingsDoc {
    std::string product;  // as the appliance reported it; empty when unknown
    int32_t kind = -1;    // the product kind; -1 when unknown
    std::string mac;      // where it came from
    DocValues values = DocValues(DocSettings().size());
};

// Checks and reads a whole document. False with *error naming the fault.
[[nodiscard]] bool DocParse(const Json& j, SettingsDoc* doc, std::string* error);
// The document; secrets only when showSecrets.
Json DocToJson(const SettingsDoc& doc, bool showSecrets);
// One value as the document writes it.
Json DocValueJson(const DocSetting& s, const DocValue& v);
// One value as cvcom shows it: a secret that holds something is "********"
// unless showSecrets.
Json DocShownValue(const DocSetting& s, const DocValue& v, bool showSecrets);
// One group as its command shows it: every field of the group in the
// table's order under its key, secrets shown as DocShownValue shows them.
Json GroupToJson(DocGroup g, const DeviceGroups& groups, bool showSecrets);
// Whether a value (as read from an appliance) written into a document reads
// back: false, with *why, for one outside the setting's range or longer than
// its texts may be.
[[nodiscard]] bool DocValueFits(const DocSetting& s, const DocValue& v, std::string* why);
