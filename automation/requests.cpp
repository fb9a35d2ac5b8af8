// ICCvComIfRequests of CCvComIf: the object's reply wait and retries, and
// what its requests came to. The settings live in the object's
// DeviceContext and Channel, so every device method of the object follows
// them; the rule of which requests are repeated is the device operations'.
#include "object.h"

#include "device.h"
#include "result.h"

// The public header and the library spell the same outcomes and limits.
static_assert(int32_t(CV_EXCHANGE_NONE) == EXCHANGE_NONE);
static_assert(int32_t(CV_EXCHANGE_ANSWERED) == EXCHANGE_ANSWERED);
static_assert(int32_t(CV_EXCHANGE_UNANSWERED) == EXCHANGE_UNANSWERED);
static_assert(int32_t(CV_EXCHANGE_UNANSWERED_ONCE) == EXCHANGE_UNANSWERED_ONCE);
// A mismatch in any of these constants stops the build, so the public header cannot drift from the
// library's values.
static_assert(kCvComMaxRetries == kMaxRetries);

// Forwarded to the controlling unknown. When the object is aggregated, the outer object answers
// QueryInterface and holds the count; otherwise the object's own CvComUnknown does.
HRESULT CvComRequests::QueryInterface(REFIID riid, void** ppv)
{
    return self->controlling->QueryInterface(riid, ppv);
}
ULONG CvComRequests::AddRef() { return self->controlling->AddRef(); }
ULONG CvComRequests::Release() { return self->controlling->Release(); }

// All four IDispatch methods go to the ICCvComIf implementation, whose lookup knows the members of
// both interfaces. Dispatch id 101 therefore reaches CvComSetReplyWait through either interface.
HRESULT CvComRequests::GetTypeInfoCount(UINT* pctinfo)
{
    return self->dispatch.GetTypeInfoCount(pctinfo);
}
HRESULT CvComRequests::GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo)
{
    return self->dispatch.GetTypeInfo(iTInfo, lcid, ppTInfo);
}
HRESULT CvComRequests::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                     DISPID* rgDispId)
{
    return self->dispatch.GetIDsOfNames(riid, rgszNames, cNames, lcid, rgDispId);
}
HRESULT CvComRequests::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                              DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                              UINT* puArgErr)
{
    return self->dispatch.Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult,
                                 pExcepInfo, puArgErr);
}

// Only a null pRc gives E_POINTER. Otherwise the HRESULT is S_OK, and whether WaitMs was taken is
// the code DevSetReplyWait puts in *pRc.
HRESULT CvComRequests::CvComSetReplyWait(int32_t WaitMs, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = DevSetReplyWait(&self->ctx, WaitMs);
    return S_OK;
}

// A null pWaitMs is not a COM error: *pRc gets CV_SYNTAX_OR_SEMANTIC_ERROR, the HRESULT stays S_OK
// and nothing else is written.
HRESULT CvComRequests::CvComGetReplyWait(int32_t* pWaitMs, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = pWaitMs ? CV_SUCCESS : CV_SYNTAX_OR_SEMANTIC_ERROR;
    if (pWaitMs)
        *pWaitMs = DevReplyWait(&self->ctx);
    return S_OK;
}

HRESULT CvComRequests::CvComSetRetries(int32_t Retries, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = DevSetRetries(&self->ctx, Retries);
    return S_OK;
}

// Read straight from the context, with no device call. This getter and the ones below follow the
// same null-pointer rule as CvComGetReplyWait.
HRESULT CvComRequests::CvComGetRetries(int32_t* pRetries, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = pRetries ? CV_SUCCESS : CV_SYNTAX_OR_SEMANTIC_ERROR;
    if (pRetries)
        *pRetries = self->ctx.retries;
    return S_OK;
}

// ctx.resends is only read here; nothing in this method resets it.
HRESULT CvComRequests::CvComGetResendCount(int32_t* pResends, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = pResends ? CV_SUCCESS : CV_SYNTAX_OR_SEMANTIC_ERROR;
    if (pResends)
        *pResends = self->ctx.resends;
    return S_OK;
}

// Gives whatever ctx.lastOutcome holds. The assertions above keep CV_EXCHANGE_* and EXCHANGE_*
// numerically equal.
HRESULT CvComRequests::CvComGetLastOutcome(int32_t* pOutcome, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = pOutcome ? CV_SUCCESS : CV_SYNTAX_OR_SEMANTIC_ERROR;
    if (pOutcome)
        *pOutcome = self->ctx.lastOutcome;
    return S_OK;
}
