// cvcom's login order against a scripted appliance.
#include "fake_cvcom.h"
#include "login.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr const char* kMac = "02:43:56:00:00:01";

// Builds a request for user admin that tries the defaults, with the given master password (empty
// unless passed) and kMac as the MAC text. It sets no password source, so Login can only try the
// defaults.
LoginRequest Defaults(const char* master = "")
{
    LoginRequest r;
    r.user = "admin";
    r.tryDefaults = true;
    r.masterPassword = master;
    r.macText = kMac;
    return r;
}

// Returns a password source that counts each call in *asked, writes pw to *out and returns 0 for
// success. The PasswordSourceFailure test below returns 74 instead, and Login ends with that as
// its exit status.
std::function<int(std::string*)> Given(const char* pw, int* asked)
{
    return [pw, asked](std::string* out) {
        ++*asked;
        *out = pw;
        return 0;
    };
}

// One scripted run: the password the fake appliance accepts, the master password, an optional
// typed password, and the rc, the LoginUsed value and the list of attempted passwords that Login
// must produce.
struct DefaultCase {
    const char* appliancePassword;
    const char* master;
    const char* given;  // null: no source
    int32_t rc;
    LoginUsed used;
    std::vector<std::string> tried;  // passwords, in order
};

class DefaultLogin : public ::testing::TestWithParam<DefaultCase> { };

TEST_P(DefaultLogin, TriesInTheWizardsOrderAndEndsOnTheOneThatWorked)
{
    const DefaultCase& c = GetParam();
    FakeCvCom com;
    com.password = c.appliancePassword;
    LoginRequest r = Defaults(c.master);
    int asked = 0;
    if (c.given)
        r.password = Given(c.given, &asked);
    // Login makes its attempts through com, and the fake records each one in com.logins in call
    // order.
    const LoginResult res = Login(&com, r);
    EXPECT_EQ(res.rc, c.rc);
    EXPECT_EQ(res.used, c.used);
    EXPECT_EQ(res.exitStatus, 0);
    std::vector<std::string> tried;
    for (const LoginCall& l : com.logins) {
        EXPECT_EQ(l.user, "admin");
        EXPECT_EQ(l.newPassword, "");  // never changes the password
        tried.push_back(l.password);
    }
    // The whole sequence is compared, so an extra, missing or reordered attempt fails the case.
    EXPECT_EQ(tried, c.tried);
    // The password is asked for only when the defaults failed.
    EXPECT_EQ(asked,
              c.given && c.used != LOGIN_FACTORY && c.used != LOGIN_MASTER && c.used != LOGIN_MAC
                  ? 1
                  : 0);
}

// The order is "tulip" first, then either the MAC text (no master password) or the master
// password, then the typed password. A wrong password gives rc 2 and LOGIN_NONE. In the fourth row
// the appliance wants kMac, but with a master set only "tulip" and "m4ster!" are tried, so the
// result is 2.
INSTANTIATE_TEST_SUITE_P(
    Order, DefaultLogin,
    ::testing::Values(
        DefaultCase{"tulip", "", nullptr, 0, LOGIN_FACTORY, {"tulip"}},
        DefaultCase{kMac, "", nullptr, 0, LOGIN_MAC, {"tulip", kMac}},
        DefaultCase{"m4ster!", "m4ster!", nullptr, 0, LOGIN_MASTER, {"tulip", "m4ster!"}},
        // With a master password the MAC text is not tried.
        DefaultCase{kMac, "m4ster!", nullptr, 2, LOGIN_NONE, {"tulip", "m4ster!"}},
        DefaultCase{"own-pw1", "", "own-pw1", 0, LOGIN_GIVEN, {"tulip", kMac, "own-pw1"}},
        DefaultCase{"own-pw1", "", "wrong", 2, LOGIN_NONE, {"tulip", kMac, "wrong"}}));

// With tryDefaults left unset, exactly one attempt is made, with the request's own user and the
// typed password; "nope" against "tulip" gives rc 2.
TEST(Login, WithoutDefaultsOnlyTheGivenPassword)
{
    FakeCvCom com;
    com.password = "tulip";
    LoginRequest r;
    r.user = "tech";
    r.macText = kMac;
    int asked = 0;
    r.password = Given("nope", &asked);
    const LoginResult res = Login(&com, r);
    EXPECT_EQ(res.rc, 2);
    ASSERT_EQ(com.logins.size(), 1u);
    EXPECT_EQ(com.logins[0].user, "tech");
    EXPECT_EQ(com.logins[0].password, "nope");
}

// CVCOM_FACTORY_PASSWORD replaces "tulip" as the first default. It is unset straight after Login,
// before the ASSERT at 107 can return early, so later tests still see the built-in factory
// password.
TEST(Login, FactoryPasswordIsASetting)
{
    FakeCvCom com;
    com.password = "Other-F4ctory";
    ::setenv("CVCOM_FACTORY_PASSWORD", "Other-F4ctory", 1);
    const LoginResult res = Login(&com, Defaults());
    ::unsetenv("CVCOM_FACTORY_PASSWORD");
    EXPECT_EQ(res.rc, 0);
    EXPECT_EQ(res.used, LOGIN_FACTORY);
    ASSERT_EQ(com.logins.size(), 1u);
    EXPECT_EQ(com.logins[0].password, "Other-F4ctory");
}

// A source that fails before any password is known ends Login with its own status (74), and no
// login is attempted.
TEST(Login, PasswordSourceFailureStopsBeforeAnyAttempt)
{
    FakeCvCom com;
    LoginRequest r;
    r.user = "admin";
    r.password = [](std::string*) { return 74; };
    const LoginResult res = Login(&com, r);
    EXPECT_EQ(res.exitStatus, 74);
    EXPECT_TRUE(com.logins.empty());
}

// The fake answers with the value in refusal. Both default attempts, "tulip" and the MAC text, are
// still made, and Login reports 3 rather than the wrong-password 2.
TEST(Login, CommunicationFailureIsReportedAsItIs)
{
    FakeCvCom com;
    com.refusal = 3;
    const LoginResult res = Login(&com, Defaults());
    EXPECT_EQ(res.rc, 3);
    EXPECT_EQ(com.logins.size(), 2u);
}

}  // namespace
