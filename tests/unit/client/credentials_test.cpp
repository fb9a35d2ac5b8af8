// Credential checks before any call, the password settings and the
// password sources.
#include "cvclient/credentials.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// One row of the limits table: `what` names the generated test and is all that PrintTo prints, and
// `problem` is the verdict CheckCredentials must give for `user` and `password`.
struct CredentialCase {
    const char* what;
    std::string user, password;
    CredentialProblem problem;
};

// gtest finds this overload through argument-dependent lookup, so a failing row is reported by its
// name instead of as the raw bytes of the struct.
void PrintTo(const CredentialCase& c, std::ostream* os) { *os << c.what; }

class Credentials : public ::testing::TestWithParam<CredentialCase> { };

TEST_P(Credentials, RefusedBeforeAnyCall)
{
    const CredentialCase& c = GetParam();
    // CheckCredentials gets only the two strings, so every verdict here comes without any
    // appliance. The user_first row, where both strings are too long, expects UserTooLong, so the
    // user is judged before the password. A colon counts only in the user: colon_alone fails, and
    // a colon in the password passes.
    EXPECT_EQ(CheckCredentials(c.user, c.password), c.problem);
}

// The library holds each in 100 bytes with its terminator: 99 fit.
INSTANTIATE_TEST_SUITE_P(
    Limits, Credentials,
    ::testing::Values(
        CredentialCase{"user_99", std::string(99, 'u'), "pw", CredentialProblem::None},
        CredentialCase{"user_100", std::string(100, 'u'), "pw", CredentialProblem::UserTooLong},
        CredentialCase{"password_99", "admin", std::string(99, 'p'), CredentialProblem::None},
        CredentialCase{"password_100", "admin", std::string(100, 'p'),
                       CredentialProblem::PasswordTooLong},
        CredentialCase{"new_password_alone_100", "", std::string(100, 'n'),
                       CredentialProblem::PasswordTooLong},
        CredentialCase{"colon_in_user", "ad:min", "pw", CredentialProblem::ColonInUser},
        CredentialCase{"colon_ends_user", "admin:", "pw", CredentialProblem::ColonInUser},
        CredentialCase{"colon_alone", ":", "", CredentialProblem::ColonInUser},
        CredentialCase{"colon_in_password_is_fine", "admin", "p:w", CredentialProblem::None},
        CredentialCase{"both_empty", "", "", CredentialProblem::None},
        CredentialCase{"user_first", std::string(100, 'u'), std::string(100, 'p'),
                       CredentialProblem::UserTooLong}),
    [](const auto& info) { return std::string(info.param.what); });

// None must map to an empty text. The other texts are checked only for naming the 99-byte limit or
// the quoted colon, and the user and password texts must differ so that a message tells which
// field is at fault.
TEST(Credentials, EachProblemHasItsOwnText)
{
    EXPECT_STREQ(CredentialProblemText(CredentialProblem::None), "");
    const std::string user = CredentialProblemText(CredentialProblem::UserTooLong);
    const std::string password = CredentialProblemText(CredentialProblem::PasswordTooLong);
    const std::string colon = CredentialProblemText(CredentialProblem::ColonInUser);
    EXPECT_NE(user.find("99"), std::string::npos);
    EXPECT_NE(password.find("99"), std::string::npos);
    EXPECT_NE(colon.find("':'"), std::string::npos);
    EXPECT_NE(user, password);
}

// Sets or clears one variable for a test and restores it afterwards.
class EnvVar {
public:
    // getenv returns nullptr only for an unset variable, so had_ tells unset apart from set to
    // empty, and the destructor can restore exactly that state.
    explicit EnvVar(const char* name) : name_(name)
    {
        const char* v = std::getenv(name);
        had_ = v != nullptr;
        if (had_)
            old_ = v;
    }
    // This runs even when an EXPECT fails, so each test leaves the environment as it found it. It
    // puts back the old value, or removes a variable the test created.
    ~EnvVar()
    {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    void Set(const char* value) { ::setenv(name_, value, 1); }
    void Clear() { ::unsetenv(name_); }

private:
    // Kept as a pointer, not copied, so the name passed in must outlive the object; every use here
    // passes a string literal.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Unset and empty both fall back to the built-in value; only a non-empty setting replaces it.
TEST(Settings, FactoryPasswordDefaultsToTulip)
{
    EnvVar env("CVCOM_FACTORY_PASSWORD");
    env.Clear();
    EXPECT_EQ(FactoryPassword(), "tulip");
    env.Set("");
    EXPECT_EQ(FactoryPassword(), "tulip") << "an empty setting is no password";
    env.Set("Other-F4ctory");
    EXPECT_EQ(FactoryPassword(), "Other-F4ctory");
}

// Unlike the factory password there is no fallback: unset reads as an empty string.
TEST(Settings, MasterPasswordIsEmptyUnlessSet)
{
    EnvVar env("CVCOM_MASTER_PASSWORD");
    env.Clear();
    EXPECT_EQ(MasterPasswordSetting(), "");
    env.Set("m4ster!");
    EXPECT_EQ(MasterPasswordSetting(), "m4ster!");
}

// An unset variable gives false and leaves *s as it was. A variable set to the empty string counts
// as present and gives true with an empty secret, so callers can tell "not given" apart from
// "given empty".
TEST(Sources, EnvironmentVariable)
{
    EnvVar env("CVCLIENT_TEST_SECRET");
    env.Clear();
    std::string s = "untouched";
    EXPECT_FALSE(ReadSecretEnv("CVCLIENT_TEST_SECRET", &s));
    EXPECT_EQ(s, "untouched");
    env.Set("");
    EXPECT_TRUE(ReadSecretEnv("CVCLIENT_TEST_SECRET", &s));
    EXPECT_EQ(s, "");
}

// The file name carries the process id, so parallel runs of the test binary in the same temp
// directory do not share a file. TearDown unlinks the file after each test. Write opens the file
// fresh, truncating it, in binary mode, so "\r\n" reaches the file unchanged.
class SecretFile : public ::testing::Test {
protected:
    void Write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
    void TearDown() override { ::unlink(path_.c_str()); }
    std::string path_ = ::testing::TempDir() + "cvclient_secret_" + std::to_string(::getpid());
};

// Only the first line is the secret, with either "\n" or "\r\n" removed. Content without a line
// end is taken whole. An empty file, or one that starts with a newline, gives an empty secret and
// no error. Blanks are not trimmed.
TEST_F(SecretFile, FirstLineWithoutItsLineEnd)
{
    const struct {
        const char* content;
        const char* secret;
    } cases[] = {{"s3cret!\nsecond line\n", "s3cret!"},
                 {"s3cret!\r\n", "s3cret!"},
                 {"no line end", "no line end"},
                 {"", ""},
                 {"\nsecond", ""},
                 {" blanks kept \n", " blanks kept "}};
    for (const auto& c : cases) {
        Write(c.content);
        // Each case starts from "stale", so a case expecting "" shows that the read overwrites the
        // secret.
        std::string secret = "stale", error;
        EXPECT_EQ(ReadSecretFile(path_, &secret, &error), 0) << c.content;
        EXPECT_EQ(secret, c.secret);
    }
}

// A missing file gives a non-zero return and leaves the secret as it was, and the error text
// contains the full path.
TEST_F(SecretFile, MissingFileIsAnErrorNamingIt)
{
    std::string secret = "untouched", error;
    EXPECT_NE(ReadSecretFile(path_ + ".missing", &secret, &error), 0);
    EXPECT_EQ(secret, "untouched");
    EXPECT_NE(error.find(path_ + ".missing"), std::string::npos) << error;
}

}  // namespace
