// BSTR, VARIANT and SAFEARRAY helpers. A BSTR points just past a 32-bit byte
// length and is followed by a zero OLECHAR; the length lets it hold embedded
// zeros. A vector SAFEARRAY is one block: a header whose last four bytes
// hold the element type, the descriptor, then the elements.
#include "oleauto.h"

#include "com_interfaces.h"

#include <cstdlib>
#include <cstring>

// Builds one malloc block: a 4-byte prefix holding the text's byte count, the characters, then a
// zero OLECHAR. For 2-byte OLECHARs and length 3, that is 4 + 6 + 2 = 12 bytes with prefix 6, and
// the caller gets the block plus 4. A null text gives `length` zero characters instead of a copy.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // Keeps the byte count, the prefix and the terminator within what the 32-bit prefix can hold,
    // so the size computed below cannot wrap; such lengths give null.
    if (length > (UINT32_MAX - sizeof(uint32_t) - sizeof(OLECHAR)) / sizeof(OLECHAR))
        return nullptr;
    size_t bytes = size_t{length} * sizeof(OLECHAR);
    auto* block = static_cast<uint8_t*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    uint32_t prefix = static_cast<uint32_t>(bytes);
    std::memcpy(block, &prefix, sizeof prefix);
    auto* str = reinterpret_cast<OLECHAR*>(block + sizeof(uint32_t));
    if (text)
        std::memcpy(str, text, bytes);
    else
        std::memset(str, 0, bytes);
    // The terminator sits past the counted bytes, so it is written even when the text holds zeros
    // of its own.
    str[length] = 0;
    return str;
}

// Counts up to the first zero, so a string made here never holds embedded zeros. A null text gives
// null, not an empty BSTR.
BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    UINT n = 0;
    while (text[n])
        ++n;
    return SysAllocStringLen(text, n);
}

// Frees from the start of the block, 4 bytes before the pointer, so it only takes strings made by
// SysAllocString or SysAllocStringLen.
void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t));
}

UINT SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t), sizeof prefix);
    // Turns the stored byte count back into characters: prefix 6 with 2-byte OLECHARs gives 3.
    return prefix / sizeof(OLECHAR);
}

void VariantInit(VARIANT* v)
{
    if (!v)
        return;
    std::memset(v, 0, sizeof *v);
}

HRESULT VariantClear(VARIANT* v)
{
    if (!v)
        return E_INVALIDARG;
    // Only an owned array is destroyed. VT_ARRAY|VT_BSTR (0x2008) masks to 0x2000 and is freed.
    // VT_ARRAY|VT_BYREF (0x6000) does not match, and its vt then matches no case below, so nothing
    // is freed. A locked array returns before VariantInit, leaving the variant intact.
    if ((v->vt & (VT_ARRAY | VT_BYREF)) == VT_ARRAY) {
        HRESULT hr = SafeArrayDestroy(v->parray);
        if (FAILED(hr))
            return hr;
        VariantInit(v);
        return S_OK;
    }
    switch (v->vt) {
    case VT_BSTR:
        SysFreeString(v->bstrVal);
        break;
    case VT_UNKNOWN:
        if (v->punkVal)
            v->punkVal->Release();
        break;
    case VT_DISPATCH:
        if (v->pdispVal)
            v->pdispVal->Release();
        break;
    default:
        break;  // by-reference and plain values own nothing
    }
    VariantInit(v);
    return S_OK;
}

namespace {

// Room before the descriptor: keeps it and the elements aligned for any
// element type, and holds the element type in its last four bytes.
constexpr size_t kArrayHeader = 16;
// Rounds the descriptor up to a multiple of 16 so the elements after it start 16-aligned; a
// 24-byte descriptor takes 32.
constexpr size_t kDescriptor = (sizeof(SAFEARRAY) + 15) / 16 * 16;

// Bytes of one element and the feature flag of types whose elements own
// something; 0 bytes for a type an array cannot hold.
ULONG ElementSize(VARTYPE vt, USHORT* feature)
{
    *feature = 0;
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
        return 8;
    // Pointer-sized elements; the flag tells SafeArrayDestroy to free each one.
    case VT_BSTR:
        *feature = FADF_BSTR;
        return sizeof(BSTR);
    case VT_UNKNOWN:
        *feature = FADF_UNKNOWN;
        return sizeof(IUnknown*);
    case VT_DISPATCH:
        *feature = FADF_DISPATCH;
        return sizeof(IDispatch*);
    case VT_VARIANT:
        *feature = FADF_VARIANT;
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

// Undoes the offset SafeArrayCreateVector applies, so it is only valid for descriptors made there.
uint8_t* BlockOf(SAFEARRAY* psa) { return reinterpret_cast<uint8_t*>(psa) - kArrayHeader; }

// Product of every dimension's count; any zero count gives 0, and a vector gives its cElements.
size_t ElementCount(const SAFEARRAY* psa)
{
    size_t n = 1;
    for (USHORT d = 0; d < psa->cDims; ++d)
        n *= psa->rgsabound[d].cElements;
    return n;
}

}  // namespace

// One calloc holds header, descriptor and elements, so elements start as null BSTRs, null pointers
// or VT_EMPTY variants, which SafeArrayDestroy and VariantClear treat as owning nothing.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    USHORT feature = 0;
    const ULONG size = ElementSize(vt, &feature);
    // Element size 0 marks an unsupported type. The count bound keeps header plus descriptor plus
    // data within size_t: 3 elements of 8 bytes give 24 bytes of data.
    if (size == 0 || cElements > (SIZE_MAX - kArrayHeader - kDescriptor) / size)
        return nullptr;
    const size_t data = size_t{cElements} * size;
    auto* block = static_cast<uint8_t*>(std::calloc(1, kArrayHeader + kDescriptor + data));
    if (!block)
        return nullptr;
    const uint32_t type = vt;
    // The element type goes into the header's last four bytes as 32 bits; SafeArrayGetVartype
    // reads it back from there.
    std::memcpy(block + kArrayHeader - sizeof type, &type, sizeof type);
    auto* psa = reinterpret_cast<SAFEARRAY*>(block + kArrayHeader);
    psa->cDims = 1;
    psa->fFeatures = static_cast<USHORT>(FADF_HAVEVARTYPE | feature);
    psa->cbElements = size;
    psa->cLocks = 0;
    psa->pvData = block + kArrayHeader + kDescriptor;
    // Lower bound 1 with 3 elements gives indexes 1 to 3.
    psa->rgsabound[0] = {cElements, lLbound};
    return psa;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!psa)
        return S_OK;
    if (psa->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    // Each element lies cbElements bytes after the previous one; the feature flag chooses how to
    // free it, and plain types skip every branch.
    const size_t n = ElementCount(psa);
    auto* data = static_cast<uint8_t*>(psa->pvData);
    for (size_t i = 0; i < n; ++i) {
        uint8_t* element = data + i * psa->cbElements;
        if (psa->fFeatures & FADF_BSTR) {
            BSTR b;
            std::memcpy(&b, element, sizeof b);
            SysFreeString(b);
        } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
            IUnknown* unknown;
            std::memcpy(&unknown, element, sizeof unknown);
            if (unknown)
                unknown->Release();
        } else if (psa->fFeatures & FADF_VARIANT) {
            (void)VariantClear(reinterpret_cast<VARIANT*>(element));
        }
    }
    // Frees the whole block from its header, so only arrays made by SafeArrayCreateVector can be
    // destroyed here.
    std::free(BlockOf(psa));
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (!psa || !ppvData)
        return E_INVALIDARG;
    // Each access raises the lock count, so nested accesses need as many SafeArrayUnaccessData
    // calls before SafeArrayDestroy will free the array.
    ++psa->cLocks;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    // Refusing at zero keeps the unsigned count from wrapping to its maximum.
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound)
{
    if (!psa || !plLbound)
        return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound)
{
    if (!psa || !plUbound)
        return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - nDim];
    *plUbound = static_cast<LONG>(int64_t{bound.lLbound} + bound.cElements - 1);
    return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt)
{
    if (!psa || !pvt)
        return E_INVALIDARG;
    if (!(psa->fFeatures & FADF_HAVEVARTYPE)) {
        // A descriptor built by hand tells only the owning kinds apart.
        if (psa->fFeatures & FADF_BSTR)
            *pvt = VT_BSTR;
        else if (psa->fFeatures & FADF_UNKNOWN)
            *pvt = VT_UNKNOWN;
        else if (psa->fFeatures & FADF_DISPATCH)
            *pvt = VT_DISPATCH;
        else if (psa->fFeatures & FADF_VARIANT)
            *pvt = VT_VARIANT;
        else
            return E_INVALIDARG;
        return S_OK;
    }
    uint32_t type = 0;
    // Reads the four bytes SafeArrayCreateVector wrote before the descriptor.
    std::memcpy(&type, BlockOf(psa) + kArrayHeader - sizeof type, sizeof type);
    *pvt = static_cast<VARTYPE>(type);
    return S_OK;
}
