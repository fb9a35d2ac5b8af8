// Fuzzes the simulator's request path: any datagram into a simulator of a few
// appliances (one with every fault armed). Besides the sanitizers, it checks
// that every reply of an appliance without faults decodes with the PC's own
// decoder, so no input makes the simulator send a frame the PC rejects.
#include "appliance.h"
#include "message.h"
#include "simulator.h"

#include <cstdint>
#include <cstdlib>

namespace {

Simulator* Build()
{
    Simulator* sim = SimulatorCreate();
    const char* presets[] = {"corvane", "harborline", "vel7k"};
    for (uint32_t i = 0; i < 3; ++i) {
        Appliance* a = ApplianceCreate();
        if (ApplianceApplyPreset(a, presets[i]) != RC_OK)
            std::abort();
        SimulatorAutoMac(i, a->mac);
        if (i == 1) {
            a->caps.noFlHostName = true;
            a->caps.rebootToAccessSec = 1;
            ApplianceFactoryReset(a);
        }
        if (i == 2)
            a->faults = Faults{0, 10, -1, -1, -1, -1, -1, -1, -1};
        if (SimulatorAdd(sim, &a) != RC_OK)
            std::abort();
    }
    return sim;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Simulator* sim = Build();
    for (int pass = 0; pass < 2; ++pass) {  // twice: the first may have changed the store
        DatagramResult r;
        SimulatorHandle(sim, data, int32_t(size), 0x0100000A, 5000 * pass, &r);
        for (const Handled& h : r.handled) {
            if (FaultsActive(&h.appliance->faults))
                continue;
            for (const Outgoing& o : h.outcome.out) {
                ByteBuffer view{int32_t(o.bytes.size()), 0, const_cast<uint8_t*>(o.bytes.data())};
                Message* reply = nullptr;
                if (MsgDecode(&reply, &view) != RC_OK)
                    std::abort();  // the simulator sent a frame the PC cannot read
                MsgFree(&reply);
            }
        }
    }
    SimulatorFree(&sim);
    return 0;
}
