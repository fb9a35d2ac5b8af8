// Variants as late-bound clients build them, for the Invoke tests. A
// by-reference one points at the test's own local; Str takes over nothing
// (the test frees its BSTR).
#pragma once

#include "com_interfaces.h"

#include <cstdint>

inline VARIANT Var(VARTYPE vt)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}

inline VARIANT I2(int16_t x)
{
    VARIANT v = Var(VT_I2);
    v.iVal = x;
    return v;
}

inline VARIANT I4(int32_t x)
{
    VARIANT v = Var(VT_I4);
    v.lVal = x;
    return v;
}

inline VARIANT I8(int64_t x)
{
    VARIANT v = Var(VT_I8);
    v.llVal = x;
    return v;
}

inline VARIANT UI8(uint64_t x)
{
    VARIANT v = Var(VT_UI8);
    v.ullVal = x;
    return v;
}

inline VARIANT R4(float x)
{
    VARIANT v = Var(VT_R4);
    v.fltVal = x;
    return v;
}

inline VARIANT R8(double x)
{
    VARIANT v = Var(VT_R8);
    v.dblVal = x;
    return v;
}

inline VARIANT Bool(VARIANT_BOOL x)
{
    VARIANT v = Var(VT_BOOL);
    v.boolVal = x;
    return v;
}

inline VARIANT Str(BSTR x)
{
    VARIANT v = Var(VT_BSTR);
    v.bstrVal = x;
    return v;
}

inline VARIANT Ref(VARTYPE vt, void* p)
{
    VARIANT v = Var(static_cast<VARTYPE>(VT_BYREF | vt));
    v.byref = p;
    return v;
}
