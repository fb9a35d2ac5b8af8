// Changing the appliance password, as the wizard does it: the library keeps
// the credentials of the last login for every later request, so the change
// ends with a login under the new password, which also proves that the
// change took effect.
#pragma once

#include "cvcomif.h"

#include <cstdint>
#include <string>

// Logs in with `current` and `newPassword`; when that succeeds or its
// answer was lost (CV_COMMUNICATION_BROKEN: the change may have been
// applied), logs in again with `newPassword` alone, and that result counts.
// A refused change (CV_SYNTAX_OR_SEMANTIC_ERROR: the appliance's password
// rule, or CV_AUTHENTICATION_FAILED) is not retried. With an empty
// newPassword: one plain login with `current`. Every call goes through
// `com`; returns the public result code that counts. The caller checks the
// credentials (CheckCredentials) first.
[[nodiscard]] int32_t ChangePassword(ICCvComIf* com, const std::string& user,
                                     const std::string& current, const std::string& newPassword);
