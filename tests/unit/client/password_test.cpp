// The password change and its proving login, against a scripted appliance.
#include "cvclient/password.h"
#include "fake_cvcom.h"

#include <gtest/gtest.h>

namespace {

// The appliance of FakeCvCom, but the first login call fails as a call
// (its HRESULT) after the appliance has handled it.
class FailingCallCvCom : public FakeCvCom {
public:
    HRESULT failWith = E_FAIL;
    HRESULT CvComLoginToDevice(const char* user, const char* pw, const char* newPw,
                               int32_t* pRc) override
    {
        FakeCvCom::CvComLoginToDevice(user, pw, newPw, pRc);
        if (logins.size() > 1)
            return S_OK;
        *pRc = 0;  // whatever it says is not an answer
        return failWith;
    }
};

TEST(ChangePassword, LogsInAgainWithTheNewPassword)
{
    FakeCvCom com;
    com.password = "old-pass1";
    EXPECT_EQ(ChangePassword(&com, "admin", "old-pass1", "new-pass2"), 0);
    ASSERT_EQ(com.logins.size(), 2u);
    EXPECT_EQ(com.logins[0].user, "admin");
    EXPECT_EQ(com.logins[0].password, "old-pass1");
    EXPECT_EQ(com.logins[0].newPassword, "new-pass2");
    EXPECT_EQ(com.logins[1].user, "admin");
    EXPECT_EQ(com.logins[1].password, "new-pass2");
    EXPECT_EQ(com.logins[1].newPassword, "");
    EXPECT_EQ(com.password, "new-pass2");
}

TEST(ChangePassword, LostAnswerIsSettledByTheNewLogin)
{
    FakeCvCom com;
    com.password = "old-pass1";
    com.changeResult = 3;  // applied, but the answer never came
    EXPECT_EQ(ChangePassword(&com, "admin", "old-pass1", "new-pass2"), 0);
    ASSERT_EQ(com.logins.size(), 2u);
    EXPECT_EQ(com.logins[1].password, "new-pass2");

    // Lost and not applied: the proving login tells.
    FakeCvCom other;
    other.password = "old-pass1";
    other.changeResult = 3;
    other.changeApplies = false;
    EXPECT_EQ(ChangePassword(&other, "admin", "old-pass1", "new-pass2"), 2);
    EXPECT_EQ(other.logins.size(), 2u);
}

TEST(ChangePassword, RefusalIsNotRetried)
{
    // The appliance's password rule.
    FakeCvCom com;
    com.password = "old-pass1";
    com.changeResult = 1;
    com.changeApplies = false;
    EXPECT_EQ(ChangePassword(&com, "admin", "old-pass1", "short"), 1);
    EXPECT_EQ(com.logins.size(), 1u);

    // The current password is wrong.
    FakeCvCom wrong;
    wrong.password = "old-pass1";
    EXPECT_EQ(ChangePassword(&wrong, "admin", "guess", "new-pass2"), 2);
    EXPECT_EQ(wrong.logins.size(), 1u);
    EXPECT_EQ(wrong.password, "old-pass1");
}

TEST(ChangePassword, EmptyNewPasswordIsOnePlainLogin)
{
    FakeCvCom com;
    com.password = "old-pass1";
    EXPECT_EQ(ChangePassword(&com, "admin", "old-pass1", ""), 0);
    ASSERT_EQ(com.logins.size(), 1u);
    EXPECT_EQ(com.logins[0].password, "old-pass1");
    EXPECT_EQ(com.logins[0].newPassword, "");

    FakeCvCom wrong;
    EXPECT_EQ(ChangePassword(&wrong, "admin", "guess", ""), 2);
    EXPECT_EQ(wrong.logins.size(), 1u);
}

TEST(ChangePassword, FailedCallCountsAsItsResultCode)
{
    // A failed call is a lost answer: the new login settles it.
    FailingCallCvCom lost;
    lost.password = "old-pass1";
    EXPECT_EQ(ChangePassword(&lost, "admin", "old-pass1", "new-pass2"), 0);
    EXPECT_EQ(lost.logins.size(), 2u);

    // Out of memory is no lost answer: nothing more is tried.
    FailingCallCvCom memory;
    memory.password = "old-pass1";
    memory.failWith = E_OUTOFMEMORY;
    EXPECT_EQ(ChangePassword(&memory, "admin", "old-pass1", "new-pass2"), 5);
    EXPECT_EQ(memory.logins.size(), 1u);
}

}  // namespace
