// OLE Automation data: VARIANT, DISPPARAMS, EXCEPINFO, BSTR and SAFEARRAY with
// COM's layout (a VARIANT is 16 bytes on 32-bit and 24 bytes on 64-bit targets).
// Only the variant types that automation servers here exchange have names;
// the union still has COM's size, so other types pass through unharmed.
#pragma once

#include "com_types.h"

class IUnknown;
class IDispatch;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

// A SAFEARRAY's descriptor, with COM's layout: rgsabound holds cDims bounds
// (the rightmost dimension first); pvData holds the elements, each
// cbElements bytes.
struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};
using LPSAFEARRAY = SAFEARRAY*;

// fFeatures, COM's values.
constexpr USHORT FADF_HAVEVARTYPE = 0x0080;  // the element type is kept with it
constexpr USHORT FADF_BSTR = 0x0100;
constexpr USHORT FADF_UNKNOWN = 0x0200;
constexpr USHORT FADF_DISPATCH = 0x0400;
constexpr USHORT FADF_VARIANT = 0x0800;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        int64_t llVal;
        uint64_t ullVal;
        int32_t lVal;
        uint8_t bVal;
        float fltVal;
        int16_t iVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        int8_t cVal;
        uint16_t uiVal;
        uint32_t ulVal;
        INT intVal;
        UINT uintVal;
        double dblVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        uint8_t* pbVal;
        int8_t* pcVal;
        int16_t* piVal;
        uint16_t* puiVal;
        int32_t* plVal;
        uint32_t* pulVal;
        int64_t* pllVal;
        uint64_t* pullVal;
        INT* pintVal;
        UINT* puintVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        VARIANT* pvarVal;
        SAFEARRAY* parray;
        SAFEARRAY** pparray;
        void* byref;
        struct {
            void* pvRecord;
            void* pRecInfo;
        } brecVal;  // sets the union's size to COM's
    };
};
using VARIANTARG = VARIANT;
static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*));

struct DISPPARAMS {
    VARIANTARG* rgvarg;  // arguments in reverse order: rgvarg[0] is the last
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;

// BSTR: length-prefixed, zero-terminated OLECHAR text. SysFreeString and
// SysStringLen accept null.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

void VariantInit(VARIANT* v);
// Frees what the variant owns (a BSTR, an interface reference, an array with
// its elements) and empties it. DISP_E_ARRAYISLOCKED, with the variant left
// as it was, for an array whose data is being accessed.
[[nodiscard]] HRESULT VariantClear(VARIANT* v);

// One-dimensional SAFEARRAYs as COM makes them: descriptor and zero-filled
// elements in one block, the element type kept with it (FADF_HAVEVARTYPE).
// Element types: the integer and real types, VT_BOOL, VT_ERROR, VT_BSTR,
// VT_VARIANT, VT_UNKNOWN and VT_DISPATCH; null for any other or when memory
// runs out. Destroying the array frees what its elements own.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// S_OK also for null; DISP_E_ARRAYISLOCKED, the array kept, while its data
// is accessed.
[[nodiscard]] HRESULT SafeArrayDestroy(SAFEARRAY* psa);
// Locks the array and gives its elements; every access is ended by one
// SafeArrayUnaccessData (E_UNEXPECTED when nothing is locked).
[[nodiscard]] HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
[[nodiscard]] HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
// Dimensions (0 for null) and the element size in bytes (0 for null).
UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
// Bounds of dimension nDim (1 = the leftmost); DISP_E_BADINDEX for a
// dimension the array lacks. The upper bound of an empty dimension is one
// below its lower bound.
[[nodiscard]] HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
[[nodiscard]] HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
// The element type: the kept one, else that of an owning kind's flag
// (FADF_BSTR and so on); E_INVALIDARG when neither tells it.
[[nodiscard]] HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);

// ole32's GUID texts (guid.h has the 38-character form). StringFromGUID2
// returns the characters written with the terminator (39), or 0 when the
// buffer is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);
[[nodiscard]] HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
