// Control requests on the simulator record; no sockets here.
#include "control.h"

#include "config.h"
#include "state.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// With "mac" missing or "all" this returns the whole appliance list; otherwise the text must parse
// as a MAC and name an existing appliance. Either failure throws, and ControlExecute turns that
// into an error answer.
std::vector<Appliance*> Targets(Simulator* sim, const json& req)
{
    const std::string mac = req.value("mac", std::string("all"));
    if (mac == "all")
        return sim->appliances;
    uint8_t m[6];
    if (!ParseMac(mac, m))
        throw std::runtime_error("bad MAC \"" + mac + "\"");
    Appliance* a = SimulatorFind(sim, m);
    if (!a)
        throw std::runtime_error("no appliance " + mac);
    return {a};
}

// The request without "cmd" and "mac": the settings to apply.
std::string Settings(const json& req)
{
    // The copy leaves the caller's request untouched, and erasing an absent key is harmless. For
    // example, {"cmd":"fault","drop":2,"delayMs":6000} without "mac" yields
    // {"drop":2,"delayMs":6000}.
    json s = req;
    s.erase("cmd");
    s.erase("mac");
    return s.dump();
}

// Targets are resolved before the command name is checked, so a request with both a bad MAC and an
// unknown command reports the MAC. "count" is the number of targets the command acts on.
json Run(Simulator* sim, const json& req, int64_t nowMs, ControlEffects* fx)
{
    const std::string cmd = req.at("cmd").get<std::string>();
    const std::vector<Appliance*> targets = Targets(sim, req);
    std::string error;
    json result = {{"ok", true}, {"count", targets.size()}};
    if (cmd == "status") {
        json list = json::array();
        for (Appliance* a : targets)
            list.push_back(json::parse(ConfigDescribe(a, nowMs)));
        result["appliances"] = std::move(list);
    } else if (cmd == "fault" || cmd == "caps") {
        const std::string s = Settings(req);
        for (Appliance* a : targets) {
            const int32_t rc = cmd == "fault" ? ConfigApplyFaults(a, s, &error)
                                              : ConfigApplyCapabilities(a, s, &error);
            // Throwing here leaves appliances earlier in the list already updated. ControlExecute
            // then clears the effects, so none of them is listed for saving.
            if (rc != 0)
                throw std::runtime_error(error);
            // Only capability changes are queued for saving; fault settings are applied to the
            // appliance but never added to "changed".
            if (cmd == "caps")
                fx->changed.push_back(a);
        }
    } else if (cmd == "params") {
        // "params" must be present, since at() throws without it; its whole value is passed to
        // every target as JSON text.
        const std::string s = req.at("params").dump();
        for (Appliance* a : targets) {
            if (ConfigApplyParams(a, s, &error) != 0)
                throw std::runtime_error(error);
            fx->changed.push_back(a);
        }
    } else if (cmd == "get") {
        json list = json::array();
        for (Appliance* a : targets)
            list.push_back(json::parse(StateSerialize(a)));
        result["appliances"] = std::move(list);
    } else if (cmd == "notify") {
        const std::string text = Utf8ToLatin1(req.value("text", std::string("state changed")));
        for (Appliance* a : targets)
            fx->send.emplace_back(a, BuildNotification(a, text.c_str()));
    } else if (cmd == "power") {
        const int64_t off = req.value("offMs", int64_t(0));
        for (Appliance* a : targets) {
            // A missing, zero or negative offMs gives an offline deadline of nowMs itself. With
            // nowMs 10000 and offMs 2000, the appliance is silent until 12000 and that is also its
            // new boot time.
            a->offlineUntilMs = nowMs + (off > 0 ? off : 0);
            a->bootMs = a->offlineUntilMs;
        }
    } else if (cmd == "factory-reset") {
        for (Appliance* a : targets) {
            ApplianceFactoryReset(a);
            fx->changed.push_back(a);
        }
    } else {
        throw std::runtime_error("unknown command \"" + cmd + "\"");
    }
    return result;
}

}  // namespace

std::string ControlExecute(Simulator* sim, std::string_view request, int64_t nowMs,
                           ControlEffects* effects)
{
    *effects = ControlEffects{};
    // Effects are cleared both before running and on failure, so the caller only ever acts on
    // effects of a request that completed.
    try {
        return Run(sim, json::parse(request), nowMs, effects).dump() + "\n";
    } catch (const std::exception& ex) {
        *effects = ControlEffects{};
        // The replace handler lets an error text with invalid UTF-8 (such as an echoed MAC string)
        // still be serialized instead of throwing again inside the catch.
        return json{{"ok", false}, {"error", ex.what()}}.dump(-1, ' ', false,
                                                              json::error_handler_t::replace) +
            "\n";
    }
}
