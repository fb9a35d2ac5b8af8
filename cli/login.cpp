// Login order and password change; see login.h.
#include "login.h"

#include <cstdlib>

namespace {

int32_t LoginOnce(ICCvComIf* com, const std::string& user, const std::string& password,
                  const char* newPassword)
{
    int32_t rc = -1;
    if (FAILED(com->CvComLoginToDevice(user.c_str(), password.c_str(), newPassword, &rc)))
        return 3;  // cannot happen with a sound component; count it as no answer
    return rc;
}

}  // namespace

const char* LoginUsedName(LoginUsed used)
{
    switch (used) {
    case LOGIN_FACTORY:
        return "factory password";
    case LOGIN_MASTER:
        return "master password";
    case LOGIN_MAC:
        return "MAC address";
    case LOGIN_GIVEN:
        return "given password";
    default:
        return "none";
    }
}

std::string FactoryPassword()
{
    const char* env = std::getenv(kEnvFactoryPassword);
    return env && *env ? env : kDefaultFactoryPassword;
}

LoginResult Login(ICCvComIf* com, const LoginRequest& request)
{
    LoginResult result;
    if (request.tryDefaults) {
        result.rc = LoginOnce(com, request.user, FactoryPassword(), "");
        if (result.rc == 0) {
            result.used = LOGIN_FACTORY;
            return result;
        }
        const bool master = !request.masterPassword.empty();
        result.rc =
            LoginOnce(com, request.user, master ? request.masterPassword : request.macText, "");
        if (result.rc == 0) {
            result.used = master ? LOGIN_MASTER : LOGIN_MAC;
            return result;
        }
        // Both refused: the user's own password, when there is a source.
        if (!request.password)
            return result;
    }
    if (!request.password) {
        result.exitStatus = 64;
        return result;
    }
    std::string password;
    result.exitStatus = request.password(&password);
    if (result.exitStatus != 0)
        return result;
    result.rc = LoginOnce(com, request.user, password, "");
    if (result.rc == 0)
        result.used = LOGIN_GIVEN;
    return result;
}

int32_t ChangePassword(ICCvComIf* com, const std::string& user, const std::string& current,
                       const std::string& newPassword)
{
    int32_t rc = LoginOnce(com, user, current, newPassword.c_str());
    if (!newPassword.empty() && (rc == 0 || rc == 3))
        rc = LoginOnce(com, user, newPassword, "");
    return rc;
}
