// The password change; see password.h.
#include "cvclient/password.h"

#include "cvclient/results.h"

int32_t ChangePassword(ICCvComIf* com, const std::string& user, const std::string& current,
                       const std::string& newPassword)
{
    int32_t rc = CallCvCom(com, &ICCvComIf::CvComLoginToDevice, user.c_str(), current.c_str(),
                           newPassword.c_str());
    // Any other failure of the first login is returned as it is. The second call passes "" as its
    // third argument, the same form as a plain login.
    if (!newPassword.empty() && (rc == CV_SUCCESS || rc == CV_COMMUNICATION_BROKEN))
        rc = CallCvCom(com, &ICCvComIf::CvComLoginToDevice, user.c_str(), newPassword.c_str(), "");
    return rc;
}
