// Logging in to the selected appliance, as the wizard does it.
//
// With --default-login: the factory password ("tulip" unless
// $CVCOM_FACTORY_PASSWORD says otherwise) first, then the
// alternative password (the master password when one is given, else the
// appliance's MAC address as text, "0A:1B:..."), and only when both are
// refused the password the user supplies, if any. Without it: the user's
// password only. Every attempt is one CvComLoginToDevice; the library keeps
// the credentials of the last attempt for all later requests, so the last
// attempt must be the one that worked.
//
// Changing the password follows the wizard too: log in with the current and
// the new password; when that succeeds or its answer was lost (result 3),
// log in again with the new one, and that result counts.
#pragma once

#include "cvcomif.h"

#include <cstdint>
#include <functional>
#include <string>

// The factory password appliances ship with; $CVCOM_FACTORY_PASSWORD
// replaces it for appliance lines with another one.
inline constexpr const char* kDefaultFactoryPassword = "tulip";
inline constexpr const char* kEnvFactoryPassword = "CVCOM_FACTORY_PASSWORD";
std::string FactoryPassword();

// Which password was accepted.
enum LoginUsed { LOGIN_NONE, LOGIN_FACTORY, LOGIN_MASTER, LOGIN_MAC, LOGIN_GIVEN };
const char* LoginUsedName(LoginUsed used);

struct LoginRequest {
    std::string user;
    bool tryDefaults = false;
    std::string masterPassword;  // empty: the MAC text is the alternative
    std::string macText;
    // Supplies the user's password when needed: returns 0 with the text, or
    // a non-zero exit status (no password available, terminal error). Null
    // when there is no source at all.
    std::function<int(std::string*)> password;
};

struct LoginResult {
    int32_t rc = 0;      // public result code of the last attempt
    int exitStatus = 0;  // non-zero when the password source failed
    LoginUsed used = LOGIN_NONE;
};

LoginResult Login(ICCvComIf* com, const LoginRequest& request);

// Returns the public result code that counts (see above).
int32_t ChangePassword(ICCvComIf* com, const std::string& user, const std::string& current,
                       const std::string& newPassword);
