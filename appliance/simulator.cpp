// Appliance set and datagram dispatch.
#include "simulator.h"

#include "command.h"

#include <cstring>
#include <memory>
#include <new>

// Packs the six bytes big-endian into the low 48 bits, so 00:00:00:00:01:02 gives 0x0102. Equal
// MACs give equal keys, and the all-ones broadcast address gives 0xFFFFFFFFFFFF.
static uint64_t MacKey(const uint8_t mac[6])
{
    uint64_t k = 0;
    for (int i = 0; i < 6; ++i)
        k = (k << 8) | mac[i];
    return k;
}

Simulator* SimulatorCreate() { return new (std::nothrow) Simulator{}; }

// Accepts a null handle or an already freed simulator. It frees every held appliance before the
// simulator itself and then nulls the caller's pointer.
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
    // Refuses the all-zero MAC, the broadcast MAC and a MAC already present. Ownership passes in
    // every case, so a refused appliance is freed here rather than handed back.
    if (key == 0 || key == 0xFFFFFFFFFFFFull || sim->byMac.count(key)) {
        ApplianceFree(a);
        return RC_BAD_ARGUMENT;
    }
    // The stored index is the size before push_back, which is the position the appliance is about
    // to take in `appliances`.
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

namespace {

// splitmix64: small, fast and the same sequence on every platform.
uint64_t NextRandom(uint64_t* state)
{
    uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool Lost(Simulator* sim)
{
    // With no loss configured nothing is drawn, so the generator only advances while loss is on.
    if (sim->loss <= 0)
        return false;
    // Keeps the top 53 bits and scales them by 2^-53 into [0, 1). With p = 1 every draw is below
    // it, so everything is lost.
    return double(NextRandom(&sim->lossState) >> 11) * 0x1.0p-53 < sim->loss;
}

// One appliance's part of a command: heard (unless lost on the way in),
// handled, and its replies lost one by one on the way out.
void HandleOne(Simulator* sim, Appliance* a, const Message* cmd, uint32_t sender, int64_t nowMs,
               int32_t length, DatagramResult* result)
{
    // Draws once per appliance for the command and once per reply, so the same seed and the same
    // datagrams lose the same things.
    if (Lost(sim)) {
        ++sim->lostCommands;
        return;
    }
    // The entry is added before HandleCommand so that the outcome is filled in place. A lost
    // command leaves no entry at all.
    result->handled.push_back(Handled{a, {}});
    HandleOutcome& outcome = result->handled.back().outcome;
    HandleCommand(a, cmd, sender, nowMs, length, &outcome);
    std::erase_if(outcome.out, [&](const Outgoing&) {
        const bool lost = Lost(sim);
        sim->lostReplies += lost;
        return lost;
    });
}

}  // namespace

int32_t SimulatorSetLoss(Simulator* sim, double p, uint64_t seed)
{
    // Written as a negation so that NaN is refused too. A refused call leaves the loss and the
    // generator state as they were.
    if (!(p >= 0 && p <= 1))
        return RC_BAD_ARGUMENT;
    sim->loss = p;
    sim->lossState = seed;
    return RC_OK;
}

void SimulatorHandle(Simulator* sim, const uint8_t* bytes, int32_t length, uint32_t sender,
                     int64_t nowMs, DatagramResult* result)
{
    *result = DatagramResult{};
    Message* raw = nullptr;
    const int32_t rc = CommandRead(bytes, length, &raw);
    // Frees the parsed message on every return below, including the early ones.
    std::unique_ptr<Message, void (*)(Message*)> cmd(raw, [](Message* m) { MsgFree(&m); });
    // Responses and notifications end with an empty result and no log entry.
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
    // A broadcast reaches each appliance in configuration order, and each one gets its own loss
    // draw.
    if (std::memcmp(cmd->address, broadcast, 6) == 0) {
        result->handled.reserve(sim->appliances.size());
        for (Appliance* a : sim->appliances)
            HandleOne(sim, a, cmd.get(), sender, nowMs, length, result);
        return;
    }
    // A MAC that no appliance has leaves the result empty.
    if (Appliance* a = SimulatorFind(sim, cmd->address))
        HandleOne(sim, a, cmd.get(), sender, nowMs, length, result);
}

void SimulatorAutoMac(uint32_t n, uint8_t mac[6])
{
    // Numbering starts at 1, so n = 0 gives 02:43:56:00:00:01. Only the low 24 bits of n + 1 are
    // kept.
    const uint32_t v = n + 1;
    const uint8_t m[6] = {0x02, 0x43, 0x56, uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    std::memcpy(mac, m, 6);
}
