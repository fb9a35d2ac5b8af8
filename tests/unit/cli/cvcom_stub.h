// The base of the scripted ICCvComIf fakes: IUnknown and IDispatch that do
// nothing, and every interface method answering CV_COMMUNICATION_BROKEN
// until a fake overrides it, so a fake spells only the methods it scripts.
#pragma once

#include "cvcomif.h"

class CvComStub : public ICCvComIf {
public:
    virtual ~CvComStub() = default;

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

#define CVCOM_STUB_METHOD(name, params, args)                                                      \
    HRESULT name params override                                                                   \
    {                                                                                              \
        Unused args;                                                                               \
        *pRc = CV_COMMUNICATION_BROKEN;                                                            \
        return S_OK;                                                                               \
    }
    CVCOMIF_METHODS(CVCOM_STUB_METHOD)
#undef CVCOM_STUB_METHOD

private:
    template <typename... T> static void Unused(const T&...) { }
};
