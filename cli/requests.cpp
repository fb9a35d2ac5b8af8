/*
 * Reaches ICCvComIfRequests on an automation object to set the reply wait and the retries, to read
 * back the resend count and the outcome of the last request, and turns these into texts for
 * stderr. Each helper queries the interface anew and releases it before returning. A missing
 * interface or a failed call makes SetRequestOptions return false, the count 0 and the outcome
 * CV_EXCHANGE_NONE.
 */
#include "requests.h"

namespace {

// The second interface of `com`, or null. The caller releases it.
ICCvComIfRequests* Requests(ICCvComIf* com)
{
    void* p = nullptr;
    // A null com also yields null, so every helper tolerates an object that was never created.
    if (!com || FAILED(com->QueryInterface(IID_ICCvComIfRequests, &p)))
        return nullptr;
    return static_cast<ICCvComIfRequests*>(p);
}

}  // namespace

bool SetRequestOptions(ICCvComIf* com, int timeoutMs, int retries, std::string* error)
{
    ICCvComIfRequests* r = Requests(com);
    if (!r) {
        *error = "the installed CvComIf has no request settings (ICCvComIfRequests): update it";
        return false;
    }
    int32_t rcWait = CV_SUCCESS, rcRetries = CV_SUCCESS;
    // The retries are set only when the wait call succeeded; the interface is released before
    // either result is checked.
    const bool called = SUCCEEDED(r->CvComSetReplyWait(timeoutMs, &rcWait)) &&
        SUCCEEDED(r->CvComSetRetries(retries, &rcRetries));
    r->Release();
    if (!called || rcWait != CV_SUCCESS || rcRetries != CV_SUCCESS) {
        *error = "CvComIf refused --timeout " + std::to_string(timeoutMs) + " or --retries " +
            std::to_string(retries);
        return false;
    }
    return true;
}

int32_t ResendCount(ICCvComIf* com)
{
    int32_t n = 0, rc = CV_SUCCESS;
    if (ICCvComIfRequests* r = Requests(com)) {
        // A failed call and a refused code both count as unknown, giving 0.
        if (FAILED(r->CvComGetResendCount(&n, &rc)) || rc != CV_SUCCESS)
            n = 0;
        r->Release();
    }
    return n;
}

int32_t LastOutcome(ICCvComIf* com)
{
    int32_t outcome = CV_EXCHANGE_NONE, rc = CV_SUCCESS;
    if (ICCvComIfRequests* r = Requests(com)) {
        if (FAILED(r->CvComGetLastOutcome(&outcome, &rc)) || rc != CV_SUCCESS)
            outcome = CV_EXCHANGE_NONE;
        r->Release();
    }
    return outcome;
}

std::string UnansweredText(int32_t outcome, int timeoutMs, int retries)
{
    const std::string wait = "no answer within " + std::to_string(timeoutMs) + " ms";
    // Example: timeout 1000 and retries 3 give "sent 4 times" for UNANSWERED, while retries 0 or
    // the outcome UNANSWERED_ONCE give "sent once".
    if (outcome == CV_EXCHANGE_UNANSWERED_ONCE ||
        (outcome == CV_EXCHANGE_UNANSWERED && retries == 0))
        return wait + ", sent once";
    if (outcome == CV_EXCHANGE_UNANSWERED)
        return wait + ", sent " + std::to_string(retries + 1) + " times";
    return "";
}

std::string ResendText(int32_t resends)
{
    if (resends <= 0)
        return "";
    return std::to_string(resends) + (resends == 1 ? " request" : " requests") + " sent again";
}
