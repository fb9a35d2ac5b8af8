// Discovery verdicts: every appliance shown, the wizard's skips marked.
#include "discovery.h"
#include "fake_cvcom.h"

#include <gtest/gtest.h>

namespace {

// MACs differ only in the last byte, so sorting by MAC follows `last`.
FakeDevice Dev(uint8_t last, const char* product, const char* device = "dev")
{
    return FakeDevice{{0x02, 0x43, 0x56, 0x00, 0x00, last}, product, "4.4.4150", device};
}

TEST(Discover, ShowsEveryApplianceSortedByMacWithTheWizardsVerdict)
{
    FakeCvCom com;
    com.devices = {Dev(3, "Acme Widget 9"), Dev(1, "VEL7K-4G Router"), Dev(2, "Corvane S200"),
                   Dev(4, "Harborline Edge 300 Extended"),
                   Dev(5, "Corvane 5x", "Already configured")};
    std::vector<FoundAppliance> found;
    ASSERT_EQ(Discover(&com, &found), 0);
    ASSERT_EQ(found.size(), 5u);

    // The devices were given in the order 3, 1, 2, 4, 5 but come back sorted by MAC, so the one
    // ending in 01 is first.
    EXPECT_EQ(found[0].macText, "02:43:56:00:00:01");
    EXPECT_TRUE(found[0].listed);
    EXPECT_EQ(found[0].display, "VEL7K-4G Router");
    EXPECT_EQ(found[0].kind, 2);
    EXPECT_EQ(found[0].skip, "");

    EXPECT_FALSE(found[1].listed);
    EXPECT_EQ(found[1].skip, "excluded model");
    EXPECT_EQ(found[1].product, "Corvane S200");

    EXPECT_FALSE(found[2].listed);
    EXPECT_EQ(found[2].skip, "unknown product");

    // The whole product text is kept, the display name is the wizard's.
    EXPECT_EQ(found[3].product, "Harborline Edge 300 Extended");
    // The display name is the first 18 characters of the product, while product keeps the full
    // text.
    EXPECT_EQ(found[3].display, "Harborline Edge 30");
    EXPECT_EQ(found[3].kind, 5);

    // A device named "Already configured" is still listed, only marked with a skip reason.
    EXPECT_TRUE(found[4].listed);
    EXPECT_EQ(found[4].skip, "already configured");
}

TEST(Discover, ProductJudgedByItsFirst22Bytes)
{
    FakeCvCom com;
    // "VEL" only after byte 22: the wizard does not see it.
    com.devices = {Dev(1, "Some long product name VEL")};
    std::vector<FoundAppliance> found;
    ASSERT_EQ(Discover(&com, &found), 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].listed);
    EXPECT_EQ(found[0].skip, "unknown product");
}

TEST(Discover, FullTableIsReportedWithWhatWasFound)
{
    FakeCvCom com;
    com.devices = {Dev(1, "VEL7K")};
    com.listResult = 4;
    std::vector<FoundAppliance> found;
    // A non-zero list result of 4 is passed back, and the device that was copied is still
    // reported.
    EXPECT_EQ(Discover(&com, &found), 4);
    EXPECT_EQ(found.size(), 1u);
}

TEST(Discover, RefusedCallShowsNothing)
{
    FakeCvCom com;
    com.devices = {Dev(1, "VEL7K")};
    com.listResult = 1;
    std::vector<FoundAppliance> found;
    // With a list result of 1 the result is returned and no devices are kept, even though the fake
    // copied one.
    EXPECT_EQ(Discover(&com, &found), 1);
    EXPECT_TRUE(found.empty());
}

}  // namespace
