// IDispatch of CCvComIf, driven by the interface description.
//
// GetIDsOfNames: names compare without regard to ASCII case; the first name
// is the method (dispatch id 1-20 of ICCvComIf, 101-106 of
// ICCvComIfRequests: one IDispatch serves both duals), further names are its parameters, whose
// ids are their 0-based positions. Invoke: positional arguments only, in
// COM's reverse order (rgvarg[0] is the last); pRc is the return value (a
// VT_I4 in pVarResult) or, when the caller passes one argument more, that
// trailing VT_BYREF|VT_I4 or VT_BYREF|VT_VARIANT. Each argument is coerced
// to its parameter's kind as COM's type-library dispatch does, and variants
// passed by reference stand in for by-reference parameters
// (dispatch_args.h); a refused one gives DISP_E_TYPEMISMATCH or
// DISP_E_OVERFLOW with *puArgErr = its rgvarg index, and no method is
// called. After the call the results go back into those variants.
#include "com_server.h"
#include "dispatch_args.h"
#include "interface_desc.h"
#include "object.h"

#include <string>
#include <vector>

HRESULT CvComDispatch::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = ComServerTypeInfoCount();
    return S_OK;
}

// The type library's description of ICCvComIf, where the platform has one
// (Windows); the stand-in describes the interface in its registry only.
HRESULT CvComDispatch::GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_POINTER;
    *ppTInfo = nullptr;
    if (iTInfo != 0)
        return DISP_E_BADINDEX;
    return ComServerTypeInfo(IID_ICCvComIf, ppTInfo);
}

HRESULT CvComDispatch::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                                     DISPID* rgDispId)
{
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!rgszNames || !rgDispId)
        return E_POINTER;
    if (cNames == 0)
        return E_INVALIDARG;
    for (UINT i = 0; i < cNames; ++i)
        rgDispId[i] = DISPID_UNKNOWN;
    const MethodDesc* method = FindDispatchMethod(rgszNames[0]);
    if (!method)
        return DISP_E_UNKNOWNNAME;
    rgDispId[0] = method->dispid;
    HRESULT hr = S_OK;
    for (UINT i = 1; i < cNames; ++i) {
        for (size_t p = 0; p < method->params.size(); ++p)
            if (rgszNames[i] && DispSameName(rgszNames[i], method->params[p].name))
                rgDispId[i] = static_cast<DISPID>(p);
        if (rgDispId[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT CvComDispatch::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags,
                              DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO*,
                              UINT* puArgErr)
{
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    const MethodDesc* method = FindDispatchMethod(dispIdMember);
    if (!method || !(wFlags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if (!pDispParams)
        return E_INVALIDARG;
    if (pDispParams->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;

    const size_t inputs = method->params.size() - 1;  // all but pRc
    const UINT given = pDispParams->cArgs;
    if (given != inputs && given != inputs + 1)
        return DISP_E_BADPARAMCOUNT;
    if (given > 0 && !pDispParams->rgvarg)
        return E_INVALIDARG;

    std::vector<DispArg> args(given);
    auto position = [given](size_t i) { return given - 1 - static_cast<UINT>(i); };  // reverse
    auto refuse = [&](size_t i, HRESULT hr) {
        if (puArgErr)
            *puArgErr = position(i);
        return hr;
    };
    for (size_t i = 0; i < given; ++i) {
        HRESULT hr = DispArgConvert(method->params[i], pDispParams->rgvarg[position(i)], &args[i]);
        if (FAILED(hr))
            return refuse(i, hr);
    }
    size_t failed = 0;
    if (HRESULT hr = DispArgBuffers(method->params, args, &failed); FAILED(hr))
        return refuse(failed, hr);

    std::vector<ArgSlot> slots(method->params.size());
    for (size_t i = 0; i < given; ++i)
        slots[i] = args[i].slot;
    int32_t rc = 0;
    int32_t* pRc = given == inputs + 1 ? static_cast<int32_t*>(slots[inputs].pointer) : &rc;
    HRESULT hr = method->call(this, slots.data(), pRc);
    if (FAILED(hr) || !pRc)
        return hr;
    if (pVarResult) {
        VariantInit(pVarResult);
        pVarResult->vt = VT_I4;
        pVarResult->lVal = *pRc;
    }
    if (HRESULT written = DispArgWriteBack(method->params, args, *pRc, &failed); FAILED(written))
        return refuse(failed, written);
    return hr;
}
