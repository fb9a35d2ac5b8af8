// The base of the scripted ICCvComIf fakes: IUnknown and IDispatch that do
// nothing, and every interface method answering CV_COMMUNICATION_BROKEN
// until a fake overrides it, so a fake spells only the methods it scripts.
// Its ICCvComIfRequests takes every setting and never resends, as a
// library whose every request is answered at once.
#pragma once

#include "cvcomif.h"
#include "cvcomif_requests.h"

// IUnknown and IDispatch of a fake that does nothing with them.
template <typename Interface> class DispatchStub : public Interface {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
};

class CvComStubRequests final : public DispatchStub<ICCvComIfRequests> {
public:
    HRESULT CvComSetReplyWait(int32_t waitMs, int32_t* pRc) override
    {
        replyWaitMs = waitMs;
        *pRc = CV_SUCCESS;
        return S_OK;
    }
    HRESULT CvComGetReplyWait(int32_t* waitMs, int32_t* pRc) override
    {
        *waitMs = replyWaitMs;
        *pRc = CV_SUCCESS;
        return S_OK;
    }
    HRESULT CvComSetRetries(int32_t n, int32_t* pRc) override
    {
        retries = n;
        *pRc = CV_SUCCESS;
        return S_OK;
    }
    HRESULT CvComGetRetries(int32_t* n, int32_t* pRc) override
    {
        *n = retries;
        *pRc = CV_SUCCESS;
        return S_OK;
    }
    HRESULT CvComGetResendCount(int32_t* n, int32_t* pRc) override
    {
        *n = 0;
        *pRc = CV_SUCCESS;
        return S_OK;
    }
    HRESULT CvComGetLastOutcome(int32_t* outcome, int32_t* pRc) override
    {
        *outcome = CV_EXCHANGE_ANSWERED;
        *pRc = CV_SUCCESS;
        return S_OK;
    }

    int32_t replyWaitMs = 5000;
    int32_t retries = 0;
};

class CvComStub : public DispatchStub<ICCvComIf> {
public:
    virtual ~CvComStub() = default;

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_ICCvComIfRequests) {
            *ppv = static_cast<ICCvComIfRequests*>(&requests);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }

#define CVCOM_STUB_METHOD(name, params, args)                                                      \
    HRESULT name params override                                                                   \
    {                                                                                              \
        Unused args;                                                                               \
        *pRc = CV_COMMUNICATION_BROKEN;                                                            \
        return S_OK;                                                                               \
    }
    CVCOMIF_METHODS(CVCOM_STUB_METHOD)
#undef CVCOM_STUB_METHOD

    CvComStubRequests requests;

private:
    template <typename... T> static void Unused(const T&...) { }
};
