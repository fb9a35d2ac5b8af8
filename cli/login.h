// Logging in to the selected appliance, as the wizard does it.
//
// With --default-login: the factory password (FactoryPassword(), "tulip"
// unless $CVCOM_FACTORY_PASSWORD says otherwise) first, then the
// alternative password (the master password when one is given, else the
// appliance's MAC address as text, "0A:1B:..."), and only when both are
// refused the password the user supplies, if any. Without it: the user's
// password only. Every attempt is one CvComLoginToDevice; the library keeps
// the credentials of the last attempt for all later requests, so the last
// attempt must be the one that worked.
//
// Changing the password (ChangePassword) is shared with the wizard:
// cvclient/password.h.
#pragma once

#include "cvclient/credentials.h"
#include "cvclient/password.h"
#include "cvcomif.h"

#include <cstdint>
#include <functional>
#include <string>

// Which password was accepted.
enum LoginUsed { LOGIN_NONE, LOGIN_FACTORY, LOGIN_MASTER, LOGIN_MAC, LOGIN_GIVEN };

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
    int32_t rc = CV_SUCCESS;  // public result code of the last attempt
    int exitStatus = 0;       // non-zero when the password source failed
    LoginUsed used = LOGIN_NONE;
};

[[nodiscard]] LoginResult Login(ICCvComIf* com, const LoginRequest& request);
