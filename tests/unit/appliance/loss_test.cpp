// Datagrams lost on purpose: each appliance misses a command, and each reply
// goes missing, with the given probability, the same ones for the same seed.
#include "sim_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// 100 appliances; one discovery broadcast; which of them heard it and
// answered, as a string of '1' (answer goes out) and '0'.
std::string Answered(double p, uint64_t seed)
{
    Simulator* sim = SimulatorCreate();
    for (uint32_t i = 0; i < 100; ++i) {
        Appliance* a = ApplianceCreate();
        EXPECT_EQ(ApplianceApplyPreset(a, "vel7k"), RC_OK);
        SimulatorAutoMac(i, a->mac);
        EXPECT_EQ(SimulatorAdd(sim, &a), 0);
    }
    EXPECT_EQ(SimulatorSetLoss(sim, p, seed), RC_OK);
    MsgPtr cmd(MsgCreate());
    MsgSetFlags(cmd.get(), FRAME_DISCOVERY);
    const std::vector<uint8_t> bytes = EncodeCommand(cmd.get());
    DatagramResult r;
    SimulatorHandle(sim, bytes.data(), int32_t(bytes.size()), 0, 0, &r);
    std::string heard(100, '0');
    for (const Handled& h : r.handled)
        if (!h.outcome.out.empty())
            heard[h.appliance->mac[5] - 1] = '1';
    SimulatorFree(&sim);
    return heard;
}

TEST(SimulatorLoss, NoneAllAndSomeInBetween)
{
    EXPECT_EQ(Answered(0, 7), std::string(100, '1'));
    EXPECT_EQ(Answered(1, 7), std::string(100, '0'));
    const std::string some = Answered(0.3, 7);
    const auto n = std::count(some.begin(), some.end(), '1');
    // Each answer survives two draws of 0.7: 49 expected of 100.
    EXPECT_GT(n, 25);
    EXPECT_LT(n, 75);
}

TEST(SimulatorLoss, TheSameSeedLosesTheSameDatagrams)
{
    EXPECT_EQ(Answered(0.3, 29), Answered(0.3, 29));
    EXPECT_NE(Answered(0.3, 29), Answered(0.3, 30));
}

TEST(SimulatorLoss, AProbabilityOutsideZeroToOneIsRefused)
{
    Simulator* sim = SimulatorCreate();
    ASSERT_EQ(SimulatorSetLoss(sim, 0.25, 1), RC_OK);
    for (double p : {-0.1, 1.5})
        EXPECT_EQ(SimulatorSetLoss(sim, p, 1), RC_BAD_ARGUMENT) << p;
    EXPECT_EQ(sim->loss, 0.25);
    SimulatorFree(&sim);
}

}  // namespace
