// Appliance: the record of one virtual appliance.
//
// An appliance is its identity (MAC, product name, firmware), its login user,
// its parameter store (every item it knows, with type and value; the device
// name and the login password live there too), the capability switches that
// shape how it answers, the faults currently injected, and its power state
// (when it last came up, and until when it is silent after a reboot).
// Times are milliseconds of a monotonic clock that the caller passes in; the
// record never reads a clock itself, so tests drive time by hand.
//
// Lifecycle: ApplianceCreate -> ApplianceApplyPreset / ApplianceFactoryReset
// -> handled requests change the store -> ApplianceFree.
#pragma once

#include "faults.h"
#include "result.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// One stored value: integer-like types and IpAddress in `number` (IpAddress
// as the four address bytes in wire order), OCTET STRING in `bytes`.
struct StoreValue {
    uint8_t type;
    uint32_t number;
    std::string bytes;

    bool operator==(const StoreValue&) const = default;
};

struct Capabilities {
    bool noFlHostName;          // 0x85C5 unknown: the PC falls back to the address item
    bool flCapableMode0;        // no Ferrylink certificate
    bool flCurrentMode2;        // the appliance is itself a Ferrylink server
    bool noHarborline;          // the Harborline items are unknown
    bool noDns;                 // the DNS items are unknown
    int32_t rebootToAccessSec;  // > 0: configurable only this long after power-on
    bool alreadyConfigured;     // shows "Already configured", refuses configuration
    bool answerReboot;          // answer a reboot command before going silent
    int32_t rebootSilenceMs;    // how long a reboot keeps it silent
};

struct Appliance {
    uint8_t mac[6];
    std::string preset;  // preset it was built from (informational)
    std::string productName;
    std::string firmware;
    std::string user;             // login user name
    std::string factoryPassword;  // password a factory reset restores
    int32_t kind;                 // product kind (0, 2, 4, 5), -1 when not listed
    Capabilities caps;
    Faults faults;
    std::map<uint32_t, StoreValue> store;
    int64_t bootMs;          // when it last came up
    int64_t offlineUntilMs;  // silent before this time (rebooting)
};

// New appliance with an empty store and default switches; null when memory
// runs out.
Appliance* ApplianceCreate();
void ApplianceFree(Appliance** appliance);

// Fills identity and switches from a preset and resets the store to the
// kind's factory values. RC_OK, or RC_BAD_ARGUMENT for an unknown preset name.
[[nodiscard]] int32_t ApplianceApplyPreset(Appliance* a, std::string_view preset);
// Factory configuration: every item of the kind at its default, LAN
// 10.0.0.1/255.255.255.0, the factory password, an empty device name.
// Items the capability switches remove are left out.
void ApplianceFactoryReset(Appliance* a);

// The appliance's current login password (the store's password item).
std::string AppliancePassword(const Appliance* a);
void ApplianceSetPassword(Appliance* a, std::string_view password);
std::string ApplianceDeviceName(const Appliance* a);

// Whether a parameter request may change or read settings now: refused when
// already configured or outside the access window after power-on.
bool ApplianceAccessible(const Appliance* a, int64_t nowMs);
// The device name as discovery reports it, with the access markers.
std::string ApplianceDiscoveryName(const Appliance* a, int64_t nowMs);
// Whether it is silent (rebooting) at nowMs.
bool ApplianceOffline(const Appliance* a, int64_t nowMs);

// The password rule: at least 8 characters, at least one non-alphabetic.
bool PasswordAcceptable(std::string_view password);

// MAC and IPv4 texts: FormatMac(mac, MacCase::Lower) is the simulator's
// spelling ("02:43:56:00:00:01", as state file names and logs have it).
#include "address_text.h"

// Texts on the wire are Latin-1 (one byte, one character); JSON files are
// UTF-8. Characters beyond Latin-1 become '?'.
std::string Latin1ToUtf8(std::string_view latin1);
std::string Utf8ToLatin1(std::string_view utf8);
