// The component called from C through COM's published vtable layout.
#include "object_fixture.h"

extern "C" int CClientDrive(void* object, int32_t* lanIp, int32_t* setStringRc);

namespace {

using CClient = CvComTest;

// The drive returns the number of the first failing step. Only four device operations are
// recorded, because the GetIntParm step with a null output returns 1 without reaching one.
TEST_F(CClient, CallsThroughThePublishedLayout)
{
    int32_t ip = 0, rc = -1;
    ASSERT_EQ(CClientDrive(obj_, &ip, &rc), 0);
    EXPECT_EQ(ip, Fake().intValue);
    EXPECT_EQ(rc, 0);
    const auto& calls = Fake().calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, "DevSelect");
    EXPECT_EQ(calls[1].op, "DevGetLan");
    EXPECT_EQ(calls[2].op, "DevRebootWithLogin");
    EXPECT_EQ(calls[3].op, "DevSetStringParm");
    EXPECT_EQ(calls[3].texts[0], "abc");
}

}  // namespace
