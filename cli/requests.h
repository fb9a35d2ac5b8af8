// The request settings of cvcom's automation objects (--timeout, --retries)
// and what the objects tell about their requests, through the object's
// second interface ICCvComIfRequests. Which requests are repeated is the
// library's rule (cvcomif_requests.h); cvcom only sets the numbers and
// reports the resends.
#pragma once

#include "cvcomif_requests.h"

#include <cstdint>
#include <string>

inline constexpr int kDefaultTimeoutMs = 1000;
inline constexpr int kDefaultRetries = 3;

// Sets the wait and the retries on `com`: true, or false with *error set
// (the object has no ICCvComIfRequests, or refused a value).
[[nodiscard]] bool SetRequestOptions(ICCvComIf* com, int timeoutMs, int retries,
                                     std::string* error);
// Requests `com` has sent again so far; 0 when it cannot tell.
int32_t ResendCount(ICCvComIf* com);
// What became of the last request of `com` (CvExchangeOutcome);
// CV_EXCHANGE_NONE when it cannot tell.
int32_t LastOutcome(ICCvComIf* com);
// "no answer within 1000 ms, sent 4 times" for a request left unanswered
// (outcome CV_EXCHANGE_UNANSWERED or _ONCE); empty for any other outcome.
std::string UnansweredText(int32_t outcome, int timeoutMs, int retries);
// "1 request sent again" / "3 requests sent again"; empty for 0.
std::string ResendText(int32_t resends);
