// Appliance set and datagram dispatch.
#include "simulator.h"

#include "command.h"

#include <cstring>
#include <memory>
#include <new>

static uint64_t MacKey(const uint8_t mac[6])
{
    uint64_t k = 0;
    for (int i = 0; i < 6; ++i)
        k = (k << 8) | mac[i];
    return k;
}

Simulator* SimulatorCreate() { return new (std::nothrow) Simulator{}; }

void SimulatorFree(Simulator** sim)
{
    if (!sim || !*sim)
        return;
    for (Appliance*& a : (*sim)->appliances)
        ApplianceFree(&a);
    delete *sim;
    *sim = nullptr;
}

int32_t SimulatorAdd(Simulator* sim, Appliance** a)
{
    const uint64_t key = MacKey((*a)->mac);
    if (key == 0 || key == 0xFFFFFFFFFFFFull || sim->byMac.count(key)) {
        ApplianceFree(a);
        return RC_BAD_ARGUMENT;
    }
    sim->byMac[key] = sim->appliances.size();
    sim->appliances.push_back(*a);
    *a = nullptr;
    return RC_OK;
}

Appliance* SimulatorFind(const Simulator* sim, const uint8_t mac[6])
{
    auto it = sim->byMac.find(MacKey(mac));
    return it == sim->byMac.end() ? nullptr : sim->appliances[it->second];
}

void SimulatorHandle(Simulator* sim, const uint8_t* bytes, int32_t length, uint32_t sender,
                     int64_t nowMs, DatagramResult* result)
{
    *result = DatagramResult{};
    Message* raw = nullptr;
    const int32_t rc = CommandRead(bytes, length, &raw);
    std::unique_ptr<Message, void (*)(Message*)> cmd(raw, [](Message* m) { MsgFree(&m); });
    if (rc == CMD_NOT_COMMAND)
        return;
    if (rc != CMD_OK) {
        result->unparsed = true;
        result->log.kind = "unparsed";
        result->log.from = FormatIpv4(sender);
        result->log.pduType = -1;
        result->log.bytes = length;
        result->log.outcome = "ignored";
        return;
    }
    static const uint8_t broadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    if (std::memcmp(cmd->address, broadcast, 6) == 0) {
        result->handled.reserve(sim->appliances.size());
        for (Appliance* a : sim->appliances) {
            result->handled.push_back(Handled{a, {}});
            HandleCommand(a, cmd.get(), sender, nowMs, length, &result->handled.back().outcome);
        }
        return;
    }
    if (Appliance* a = SimulatorFind(sim, cmd->address)) {
        result->handled.push_back(Handled{a, {}});
        HandleCommand(a, cmd.get(), sender, nowMs, length, &result->handled.back().outcome);
    }
}

void SimulatorAutoMac(uint32_t n, uint8_t mac[6])
{
    const uint32_t v = n + 1;
    const uint8_t m[6] = {0x02, 0x43, 0x56, uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    std::memcpy(mac, m, 6);
}
