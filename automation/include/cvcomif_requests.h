// ICCvComIfRequests: how a CCvComIf object sends its requests, a second
// dual interface of the same object (QueryInterface with
// IID_ICCvComIfRequests from any of its interfaces). Slots 0-6 are IUnknown
// and IDispatch, slots 7-12 the six methods below, dispatch ids 101-106 in
// the same order; the object's IDispatch reaches them by name as well.
//
// An object waits 5000 ms for each answer and sends each request once
// until told otherwise. With retries, a request whose answer does not come
// within the wait is sent again, as a new request, up to that many times,
// but only when repeating it is harmless: reads, writes of values and
// discovery. Reboot, factory reset and password change are sent once.
// Discovery, which always ends with a wait that brings nothing, is sent
// again only while the previous round found an appliance not heard before.
//
// Every method returns S_OK and puts its public result code into *pRc
// (CV_SUCCESS, or CV_SYNTAX_OR_SEMANTIC_ERROR for a value out of range or a
// null output, nothing changed); only a null pRc gives E_POINTER.
#pragma once

#include "cvcomif.h"

// What became of the object's last request (CvComGetLastOutcome).
enum CvExchangeOutcome : int32_t {
    CV_EXCHANGE_NONE = 0,        // nothing sent yet, or the request could not be sent
    CV_EXCHANGE_ANSWERED = 1,    // an answer came, whatever it said
    CV_EXCHANGE_UNANSWERED = 2,  // a repeatable request: no answer to any of its sends
    // A request that is never repeated (reboot, factory reset, password
    // change) was sent once and got no answer: whether it took effect is
    // unknown. CvComReboot reports CV_SUCCESS then, as an appliance may
    // restart before it answers.
    CV_EXCHANGE_UNANSWERED_ONCE = 3,
};

// The limits of the two settings.
inline constexpr int32_t kCvComMinReplyWaitMs = 1;
inline constexpr int32_t kCvComMaxReplyWaitMs = 600000;
inline constexpr int32_t kCvComMaxRetries = 100;

#define CVCOMIF_REQUESTS_METHODS(X)                                                                \
    X(CvComSetReplyWait, (int32_t WaitMs, int32_t * pRc), (WaitMs, pRc))                           \
    X(CvComGetReplyWait, (int32_t * pWaitMs, int32_t * pRc), (pWaitMs, pRc))                       \
    X(CvComSetRetries, (int32_t Retries, int32_t * pRc), (Retries, pRc))                           \
    X(CvComGetRetries, (int32_t * pRetries, int32_t * pRc), (pRetries, pRc))                       \
    X(CvComGetResendCount, (int32_t * pResends, int32_t * pRc), (pResends, pRc))                   \
    X(CvComGetLastOutcome, (int32_t * pOutcome, int32_t * pRc), (pOutcome, pRc))

// CvComSetReplyWait: the wait for each answer, 1 to 600000 ms (default
//   5000), checked in receive slices of 100 ms, so a wait ends within one
//   slice after it is due. Discovery waits this long after the last answer.
// CvComSetRetries: resends per request, 0 to 100 (default 0).
// CvComGetResendCount: requests this object sent again since it was made.
// CvComGetLastOutcome: a CvExchangeOutcome for the object's last request.
#define CVCOMIF_PURE_METHOD(name, params, args) virtual HRESULT name params = 0;
class ICCvComIfRequests : public IDispatch {
public:
    CVCOMIF_REQUESTS_METHODS(CVCOMIF_PURE_METHOD)
};
#undef CVCOMIF_PURE_METHOD

#define CVCOMIF_REQUESTS_OVERRIDES CVCOMIF_REQUESTS_METHODS(CVCOMIF_OVERRIDE_METHOD)
