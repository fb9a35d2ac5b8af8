// Login order; see login.h.
#include "login.h"

#include "cvclient/results.h"
#include "results.h"

namespace {

[[nodiscard]] int32_t LoginOnce(ICCvComIf* com, const std::string& user,
                                const std::string& password)
{
    // The third argument of the login call is always empty.
    return CallCvCom(com, &ICCvComIf::CvComLoginToDevice, user.c_str(), password.c_str(), "");
}

}  // namespace

LoginResult Login(ICCvComIf* com, const LoginRequest& request)
{
    LoginResult result;
    // Attempts go in a fixed order: the factory password, then the master password or else the MAC
    // text, then the user's own password.
    if (request.tryDefaults) {
        result.rc = LoginOnce(com, request.user, FactoryPassword());
        if (result.rc == CV_SUCCESS) {
            result.used = LOGIN_FACTORY;
            return result;
        }
        const bool master = !request.masterPassword.empty();
        result.rc = LoginOnce(com, request.user, master ? request.masterPassword : request.macText);
        if (result.rc == CV_SUCCESS) {
            result.used = master ? LOGIN_MASTER : LOGIN_MAC;
            return result;
        }
        // Both refused: the user's own password, when there is a source.
        if (!request.password)
            return result;
    }
    // Without a password source, a login that tried no defaults ends with kExitUsage. After failed
    // defaults, it instead returns the second attempt's code.
    if (!request.password) {
        result.exitStatus = kExitUsage;
        return result;
    }
    std::string password;
    // A nonzero status from the password source ends the login before any attempt, with rc left as
    // the defaults set it.
    result.exitStatus = request.password(&password);
    if (result.exitStatus != 0)
        return result;
    result.rc = LoginOnce(com, request.user, password);
    // used stays unset on a refusal, and rc carries the refusal code.
    if (result.rc == CV_SUCCESS)
        result.used = LOGIN_GIVEN;
    return result;
}
