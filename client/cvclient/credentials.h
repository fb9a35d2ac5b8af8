// Credentials: the checks every client makes before any call, the factory
// and master password settings, and where a password may come from besides
// the command line.
//
// Texts here are Latin-1, one byte a character, as the appliance takes
// them: a client converts what a person typed first, then checks. The
// library carries user name and password in buffers of 100 bytes and sends
// them as "user:password", so a longer credential is refused before any
// call, and a ':' in the user name would move the split.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kMaxCredentialLength =
    99;  // longer credentials are refused before any call

enum class CredentialProblem { None, UserTooLong, PasswordTooLong, ColonInUser };

// The first problem found, the user name's before the password's. A new
// password is checked with the same call (user "" when only a password is
// checked). An empty credential is no problem here: whether one may be
// empty is the caller's rule.
[[nodiscard]] CredentialProblem CheckCredentials(std::string_view user, std::string_view password);
// One line for a person ("user name longer than 99 characters", ...); ""
// for None.
[[nodiscard]] const char* CredentialProblemText(CredentialProblem p);

// The settings, read from the environment at each call.
inline constexpr const char* kEnvFactoryPassword = "CVCOM_FACTORY_PASSWORD";
inline constexpr const char* kEnvMasterPassword = "CVCOM_MASTER_PASSWORD";
// The password appliances ship with: $CVCOM_FACTORY_PASSWORD when set and
// not empty (appliance lines with another one), else "tulip".
std::string FactoryPassword();
// $CVCOM_MASTER_PASSWORD when set, else "" (no master password).
std::string MasterPasswordSetting();

// Password sources other than the command line, where other local users
// can read them (ps, /proc).
//
// The first line of the file, without its line end ("\n" or "\r\n"). 0, or
// the errno value (non-zero) with a message naming the file in *error;
// *secret is untouched then.
[[nodiscard]] int ReadSecretFile(const std::string& path, std::string* secret, std::string* error);
// The variable's value; false (and *secret untouched) when it is not set.
bool ReadSecretEnv(const char* name, std::string* secret);
