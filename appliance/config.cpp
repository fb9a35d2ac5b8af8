// Reading the JSON configuration with nlohmann-json. Exceptions of the JSON
// library stay inside this file: every entry point catches and turns them
// into a result code and a message.
#include "config.h"

#include "catalog.h"
#include "message.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

using nlohmann::json;

namespace {

// Each key sets one switch as it is read; a wrong value type or an unknown key throws midway and
// leaves the earlier keys already applied, which is why ConfigApplyCapabilities works on a copy.
void ApplyCaps(Appliance* a, const json& j)
{
    for (auto& [key, value] : j.items()) {
        Capabilities& c = a->caps;
        if (key == "noFlHostName")
            c.noFlHostName = value.get<bool>();
        else if (key == "flCapableMode0")
            c.flCapableMode0 = value.get<bool>();
        else if (key == "flCurrentMode2")
            c.flCurrentMode2 = value.get<bool>();
        else if (key == "noHarborline")
            c.noHarborline = value.get<bool>();
        else if (key == "noDns")
            c.noDns = value.get<bool>();
        else if (key == "rebootToAccessSec")
            c.rebootToAccessSec = value.get<int32_t>();
        else if (key == "alreadyConfigured")
            c.alreadyConfigured = value.get<bool>();
        else if (key == "answerReboot")
            c.answerReboot = value.get<bool>();
        else if (key == "rebootSilenceMs")
            c.rebootSilenceMs = value.get<int32_t>();
        else
            throw std::runtime_error("unknown capability \"" + key + "\"");
    }
}

// Switches that change which items exist or their factory values.
bool ShapesStore(const json& j)
{
    // Only these five switches feed ApplianceFactoryReset and DefaultValue; rebootToAccessSec,
    // alreadyConfigured and the reboot switches leave the store as it is.
    for (const char* k :
         {"noFlHostName", "flCapableMode0", "flCurrentMode2", "noHarborline", "noDns"})
        if (j.contains(k))
            return true;
    return false;
}

void ApplyFaultsJson(Appliance* a, const json& j)
{
    for (auto& [key, value] : j.items()) {
        Faults& f = a->faults;
        // A boolean becomes -1 for true or 0 for false, and a number is taken as given, so "drop":
        // true sets -1 and "drop": 3 sets 3.
        const int32_t v = value.is_boolean() ? (value.get<bool>() ? -1 : 0) : value.get<int32_t>();
        if (key == "drop")
            f.drop = v;
        else if (key == "delayMs")
            f.delayMs = v < 0 ? 0 : v;
        else if (key == "duplicate")
            f.duplicate = v;
        else if (key == "twoInterfaces")
            f.twoInterfaces = v;
        else if (key == "staleFirst")
            f.staleFirst = v;
        else if (key == "notifyFirst")
            f.notifyFirst = v;
        else if (key == "garbageFirst")
            f.garbageFirst = v;
        else if (key == "emptyFirst")
            f.emptyFirst = v;
        else if (key == "oversizeFirst")
            f.oversizeFirst = v;
        else if (key == "clear") {
            // A nonzero "clear" resets every fault; nlohmann::json objects iterate in sorted key
            // order and "clear" sorts first, so {"clear": true, "drop": 2} ends with drop 2.
            if (v)
                f = Faults{};
        } else
            throw std::runtime_error("unknown fault \"" + key + "\"");
    }
}

// A name or "0xSSSS.0xIIII" key picks the type: the stored value's type first, then the
// catalogue's, else a guess from the JSON value, so an unknown key with 5 is stored as INTEGER.
void ApplyParamsJson(Appliance* a, const json& j)
{
    for (auto& [key, value] : j.items()) {
        uint32_t k;
        if (!CatalogParseKey(key, &k))
            throw std::runtime_error("unknown parameter \"" + key + "\"");
        const ItemDef* def = CatalogFind(k);
        auto it = a->store.find(k);
        const uint8_t type = it != a->store.end() ? it->second.type
            : def                                 ? def->type
            : value.is_string()                   ? uint8_t(VALUE_OCTET_STRING)
                                                  : uint8_t(VALUE_INTEGER);
        StoreValue v{type, 0, {}};
        if (type == VALUE_OCTET_STRING) {
            // JSON text is UTF-8; the store keeps wire Latin-1, with characters beyond it turned
            // into '?'.
            v.bytes = Utf8ToLatin1(value.get<std::string>());
        } else if (type == VALUE_IPADDRESS) {
            if (!ParseIpv4(value.get<std::string>(), &v.number))
                throw std::runtime_error("parameter \"" + key + "\" needs a dotted address");
        } else {
            // Integer types are read as 64-bit and cut to 32, so -1 is stored as 0xFFFFFFFF.
            v.number = uint32_t(value.get<int64_t>());
        }
        // A key missing from the store is added, including an item a capability switch removed at
        // the factory reset.
        a->store[k] = std::move(v);
    }
}

// Kind, factory password and switches must be set before the reset because DefaultValue reads
// them; password, device name and params come after it, or the reset would overwrite them.
void ApplyEntry(Appliance* a, const json& e)
{
    if (e.contains("product"))
        a->productName = Utf8ToLatin1(e["product"].get<std::string>());
    if (e.contains("firmware"))
        a->firmware = Utf8ToLatin1(e["firmware"].get<std::string>());
    if (e.contains("kind"))
        a->kind = e["kind"].get<int32_t>();
    if (e.contains("user"))
        a->user = e["user"].get<std::string>();
    if (e.contains("factoryPassword"))
        a->factoryPassword = e["factoryPassword"].get<std::string>();
    if (e.contains("capabilities"))
        ApplyCaps(a, e["capabilities"]);
    ApplianceFactoryReset(a);  // after switches and factory password: they shape it
    if (e.contains("password"))
        ApplianceSetPassword(a, Utf8ToLatin1(e["password"].get<std::string>()));
    if (e.contains("deviceName"))
        a->store[KEY_DEVICE_NAME] =
            StoreValue{VALUE_OCTET_STRING, 0, Utf8ToLatin1(e["deviceName"].get<std::string>())};
    if (e.contains("params"))
        ApplyParamsJson(a, e["params"]);
    if (e.contains("faults"))
        ApplyFaultsJson(a, e["faults"]);
}

// Runs f and turns any std::exception, JSON parse and type errors included, into RC_BAD_ARGUMENT
// with its text; error may be null.
template <typename F> int32_t Guard(std::string* error, F&& f)
{
    try {
        f();
        return RC_OK;
    } catch (const std::exception& ex) {
        if (error)
            *error = ex.what();
        return RC_BAD_ARGUMENT;
    }
}

}  // namespace

// Builds every appliance first, then checks all MACs, and only then adds them to sim, so any
// failure frees everything built and leaves sim untouched.
int32_t ConfigLoad(Simulator* sim, std::string_view text, int64_t nowMs, uint32_t* autoMac,
                   std::string* error)
{
    std::vector<Appliance*> built;
    auto cleanup = [&] {
        for (Appliance*& a : built)
            ApplianceFree(&a);
    };
    // A local counter keeps *autoMac unchanged when the load fails; it is written back only on
    // success.
    uint32_t nextAuto = *autoMac;
    const int32_t rc = Guard(error, [&] {
        const json doc = json::parse(text);
        if (!doc.is_object() || !doc.contains("appliances") || !doc["appliances"].is_array())
            throw std::runtime_error("the configuration needs an \"appliances\" list");
        for (const json& e : doc["appliances"]) {
            // Entries without "preset" use "corvane".
            const std::string preset = e.value("preset", std::string("corvane"));
            const int32_t count = e.value("count", 1);
            if (count < 1 || count > 100000)
                throw std::runtime_error("\"count\" must be 1..100000");
            uint8_t base[6] = {};
            const bool hasMac = e.contains("mac");
            if (hasMac && !ParseMac(e["mac"].get<std::string>(), base))
                throw std::runtime_error("bad MAC \"" + e["mac"].get<std::string>() + "\"");
            for (int32_t i = 0; i < count; ++i) {
                Appliance* a = ApplianceCreate();
                if (!a)
                    throw std::runtime_error("out of memory");
                // Recorded before the preset is applied so that a throw from here on still frees
                // it in cleanup.
                built.push_back(a);
                if (ApplianceApplyPreset(a, preset) != 0)
                    throw std::runtime_error("unknown preset \"" + preset + "\"");
                if (hasMac) {
                    // The base MAC is read as a 48-bit number and i added with carry:
                    // 02:43:56:00:00:ff with i = 1 gives 02:43:56:00:01:00; bits beyond 48 are
                    // dropped when the six bytes are written back.
                    uint64_t v = 0;
                    for (int b = 0; b < 6; ++b)
                        v = (v << 8) | base[b];
                    v += uint64_t(i);
                    for (int b = 5; b >= 0; --b, v >>= 8)
                        a->mac[b] = uint8_t(v);
                } else {
                    // Each appliance without "mac" takes the next automatic number.
                    SimulatorAutoMac(nextAuto++, a->mac);
                }
                // The access window of ApplianceAccessible counts from this power-on time.
                a->bootMs = nowMs;
                ApplyEntry(a, e);
            }
        }
    });
    if (rc != 0) {
        cleanup();
        return rc;
    }
    // seen catches duplicates within this load, SimulatorFind catches MACs already in sim; one bad
    // MAC rejects the whole load.
    std::unordered_map<std::string, bool> seen;
    for (Appliance* a : built) {
        const std::string mac = FormatMac(a->mac, MacCase::Lower);
        if (SimulatorFind(sim, a->mac) || seen.count(mac) || mac == "00:00:00:00:00:00" ||
            mac == "ff:ff:ff:ff:ff:ff") {
            if (error)
                *error = "MAC " + mac + " cannot be used (taken, zero or broadcast)";
            cleanup();
            return RC_BAD_ARGUMENT;
        }
        seen[mac] = true;
    }
    for (Appliance*& a : built)
        (void)SimulatorAdd(sim, &a);  // checked above: cannot fail
    *autoMac = nextAuto;
    return RC_OK;
}

// The switches are parsed into a copy so a throw midway leaves a unchanged; only when a
// store-shaping switch appears is the store rebuilt.
int32_t ConfigApplyCapabilities(Appliance* a, std::string_view text, std::string* error)
{
    return Guard(error, [&] {
        const json j = json::parse(text);
        Appliance copy = *a;
        ApplyCaps(&copy, j);
        a->caps = copy.caps;
        if (ShapesStore(j)) {
            // Rebuild the store under the new switches, keeping what was set.
            auto old = a->store;
            ApplianceFactoryReset(a);
            // Values are kept only for keys that still exist; items the new switches remove are
            // dropped and items they add get factory values. The Ferrylink modes are not kept
            // because their defaults follow the switches: turning flCurrentMode2 on makes
            // FLCurrentMode 2 even if 1 was stored.
            for (auto& [k, v] : old)
                if (a->store.count(k) && k != KEY_FL_CURRENT_MODE && k != KEY_FL_CAPABLE_MODES)
                    a->store[k] = v;
        }
    });
}

// Faults are applied on a throwaway record and copied back only when every key parsed, so a bad
// key changes nothing.
int32_t ConfigApplyFaults(Appliance* a, std::string_view text, std::string* error)
{
    return Guard(error, [&] {
        Faults f = a->faults;
        Appliance copy{};
        copy.faults = f;
        ApplyFaultsJson(&copy, json::parse(text));
        a->faults = copy.faults;
    });
}

// Parameters go into a full copy, so type lookups see the current store; only the store is taken
// back, and only when all values parsed.
int32_t ConfigApplyParams(Appliance* a, std::string_view text, std::string* error)
{
    return Guard(error, [&] {
        Appliance copy = *a;
        ApplyParamsJson(&copy, json::parse(text));
        a->store = std::move(copy.store);
    });
}

// Latin-1 texts are converted to UTF-8 for JSON; offline and accessible are evaluated at nowMs,
// and of the store only the device name is reported.
std::string ConfigDescribe(const Appliance* a, int64_t nowMs)
{
    const Capabilities& c = a->caps;
    const Faults& f = a->faults;
    json j = {
        {"mac", FormatMac(a->mac, MacCase::Lower)},
        {"preset", Latin1ToUtf8(a->preset)},
        {"product", Latin1ToUtf8(a->productName)},
        {"firmware", Latin1ToUtf8(a->firmware)},
        {"kind", a->kind},
        {"deviceName", Latin1ToUtf8(ApplianceDeviceName(a))},
        {"offline", ApplianceOffline(a, nowMs)},
        {"accessible", ApplianceAccessible(a, nowMs)},
        {"capabilities",
         {{"noFlHostName", c.noFlHostName},
          {"flCapableMode0", c.flCapableMode0},
          {"flCurrentMode2", c.flCurrentMode2},
          {"noHarborline", c.noHarborline},
          {"noDns", c.noDns},
          {"rebootToAccessSec", c.rebootToAccessSec},
          {"alreadyConfigured", c.alreadyConfigured},
          {"answerReboot", c.answerReboot},
          {"rebootSilenceMs", c.rebootSilenceMs}}},
        {"faults",
         {{"drop", f.drop},
          {"delayMs", f.delayMs},
          {"duplicate", f.duplicate},
          {"twoInterfaces", f.twoInterfaces},
          {"staleFirst", f.staleFirst},
          {"notifyFirst", f.notifyFirst},
          {"garbageFirst", f.garbageFirst},
          {"emptyFirst", f.emptyFirst},
          {"oversizeFirst", f.oversizeFirst}}},
    };
    return j.dump();
}
