// IDispatch of CCvComIf, driven by the interface description.
//
// GetIDsOfNames: names compare without regard to ASCII case; the first name
// is the method (dispatch id 1-20), further names are its parameters, whose
// ids are their 0-based positions. Invoke: positional arguments only, in
// COM's reverse order (rgvarg[0] is the last); pRc is the return value (a
// VT_I4 in pVarResult) or, when the caller passes one argument more, that
// trailing VT_BYREF|VT_I4. How each parameter kind travels is listed in
// interface_desc.h; integers convert between variant integer types when the
// value fits (a short also takes 0..65535, since ids count by their 16 bits;
// an int also takes 32-bit unsigned values, since addresses use all 32).
#include "interface_desc.h"
#include "object.h"

#include "guid.h"

#include <string>
#include <vector>

namespace {

bool SameName(const OLECHAR* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        OLECHAR ca = *a;
        char cb = *b;
        if (ca >= u'A' && ca <= u'Z')
            ca = static_cast<OLECHAR>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb + 32);
        if (ca != static_cast<OLECHAR>(static_cast<unsigned char>(cb)))
            return false;
    }
    return *a == 0 && *b == 0;
}

// Integer value of a by-value integer variant; false for other types.
bool IntegerOf(const VARIANT& v, int64_t* out)
{
    switch (v.vt) {
    case VT_I1:
        *out = v.cVal;
        return true;
    case VT_UI1:
        *out = v.bVal;
        return true;
    case VT_I2:
        *out = v.iVal;
        return true;
    case VT_UI2:
        *out = v.uiVal;
        return true;
    case VT_I4:
        *out = v.lVal;
        return true;
    case VT_INT:
        *out = v.intVal;
        return true;
    case VT_UI4:
        *out = v.ulVal;
        return true;
    case VT_UINT:
        *out = v.uintVal;
        return true;
    case VT_I8:
        *out = v.llVal;
        return true;
    case VT_UI8:
        if (v.ullVal > static_cast<uint64_t>(INT64_MAX))
            *out = INT64_MAX;
        else
            *out = static_cast<int64_t>(v.ullVal);
        return true;
    default:
        return false;
    }
}

HRESULT ConvertInteger(const VARIANT& v, int64_t lo, int64_t hi, int32_t* out)
{
    int64_t x = 0;
    if (!IntegerOf(v, &x))
        return DISP_E_TYPEMISMATCH;
    if (x < lo || x > hi)
        return DISP_E_OVERFLOW;
    *out = static_cast<int32_t>(static_cast<uint32_t>(x));
    return S_OK;
}

bool IsAbsent(const VARIANT& v) { return v.vt == VT_EMPTY || v.vt == VT_NULL; }

// One argument into its slot. Texts given as BSTR are converted into
// `texts`, which keeps them alive for the call.
HRESULT Convert(ArgKind kind, const VARIANT& v, ArgSlot* slot, std::string* text)
{
    slot->value = 0;
    slot->pointer = nullptr;
    switch (kind) {
    case ArgKind::Short:
        return ConvertInteger(v, INT16_MIN, UINT16_MAX, &slot->value);
    case ArgKind::Byte:
        return ConvertInteger(v, 0, UINT8_MAX, &slot->value);
    case ArgKind::Int:
        return ConvertInteger(v, INT32_MIN, UINT32_MAX, &slot->value);
    case ArgKind::Text:
        if (IsAbsent(v))
            return S_OK;
        if (v.vt == VT_BSTR) {
            if (!v.bstrVal) {
                text->clear();
            } else if (!NarrowFromOle(v.bstrVal, text)) {
                return DISP_E_TYPEMISMATCH;  // not Latin-1
            }
            slot->pointer = text->data();
            return S_OK;
        }
        if (v.vt == (VT_BYREF | VT_UI1)) {
            slot->pointer = v.pbVal;
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    case ArgKind::BytesIn:
    case ArgKind::BytesInOut:
    case ArgKind::ByteOut:
        if (IsAbsent(v))
            return S_OK;
        if (v.vt != (VT_BYREF | VT_UI1))
            return DISP_E_TYPEMISMATCH;
        slot->pointer = v.pbVal;
        return S_OK;
    case ArgKind::ShortOut:
        if (IsAbsent(v))
            return S_OK;
        if (v.vt != (VT_BYREF | VT_I2))
            return DISP_E_TYPEMISMATCH;
        slot->pointer = v.piVal;
        return S_OK;
    case ArgKind::IntOut:
    case ArgKind::IntInOut:
    case ArgKind::Retval:
        if (IsAbsent(v))
            return S_OK;
        if (v.vt != (VT_BYREF | VT_I4) && v.vt != (VT_BYREF | VT_INT))
            return DISP_E_TYPEMISMATCH;
        slot->pointer = v.plVal;
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

}  // namespace

HRESULT CvComDispatch::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;  // the description lives in the registry, not in an ITypeInfo
    return S_OK;
}

HRESULT CvComDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_POINTER;
    *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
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
    const MethodDesc* method = nullptr;
    for (const MethodDesc& m : InterfaceMethods())
        if (rgszNames[0] && SameName(rgszNames[0], m.name))
            method = &m;
    if (!method)
        return DISP_E_UNKNOWNNAME;
    rgDispId[0] = method->dispid;
    HRESULT hr = S_OK;
    for (UINT i = 1; i < cNames; ++i) {
        for (size_t p = 0; p < method->params.size(); ++p)
            if (rgszNames[i] && SameName(rgszNames[i], method->params[p].name))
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
    const MethodDesc* method = FindMethod(dispIdMember);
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

    std::vector<ArgSlot> slots(method->params.size());
    std::vector<std::string> texts(method->params.size());
    for (size_t i = 0; i < given; ++i) {
        UINT index = given - 1 - static_cast<UINT>(i);  // reverse order
        HRESULT hr =
            Convert(method->params[i].kind, pDispParams->rgvarg[index], &slots[i], &texts[i]);
        if (FAILED(hr)) {
            if (puArgErr)
                *puArgErr = index;
            return hr;
        }
    }

    int32_t rc = 0;
    int32_t* pRc = given == inputs + 1 ? static_cast<int32_t*>(slots[inputs].pointer) : &rc;
    HRESULT hr = method->call(this, slots.data(), pRc);
    if (SUCCEEDED(hr) && pVarResult && pRc) {
        VariantInit(pVarResult);
        pVarResult->vt = VT_I4;
        pVarResult->lVal = *pRc;
    }
    return hr;
}
