// Invoke's argument coercions; the rules are listed in dispatch_args.h.
#include "dispatch_args.h"

#include "guid.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

struct Range {
    int64_t lo;
    int64_t hi;
};

Range RangeOf(ArgKind kind)
{
    switch (kind) {
    case ArgKind::Short:
        return {INT16_MIN, UINT16_MAX};
    case ArgKind::Byte:
        return {0, UINT8_MAX};
    default:
        return {INT32_MIN, UINT32_MAX};
    }
}

bool IsAbsent(const VARIANT& v) { return v.vt == VT_EMPTY || v.vt == VT_NULL; }

// The variant a VT_BYREF|VT_VARIANT refers to, else the argument itself;
// null for a null reference or one that refers to another such reference.
const VARIANT* Unwrap(const VARIANT& arg)
{
    if (arg.vt != (VT_BYREF | VT_VARIANT))
        return &arg;
    const VARIANT* inner = arg.pvarVal;
    if (!inner || inner->vt == (VT_BYREF | VT_VARIANT))
        return nullptr;
    return inner;
}

// A by-value copy of `v`, reading a scalar reference through its pointer.
// False for a null reference or a referenced type with no by-value form here.
bool ReadReference(const VARIANT& v, VARIANT* out)
{
    *out = v;
    if (!(v.vt & VT_BYREF))
        return true;
    if (!v.byref)
        return false;
    out->llVal = 0;
    out->vt = static_cast<VARTYPE>(v.vt & ~VT_BYREF);
    switch (out->vt) {
    case VT_I1:
        out->cVal = *v.pcVal;
        return true;
    case VT_UI1:
        out->bVal = *v.pbVal;
        return true;
    case VT_I2:
        out->iVal = *v.piVal;
        return true;
    case VT_UI2:
        out->uiVal = *v.puiVal;
        return true;
    case VT_I4:
        out->lVal = *v.plVal;
        return true;
    case VT_UI4:
        out->ulVal = *v.pulVal;
        return true;
    case VT_INT:
        out->intVal = *v.pintVal;
        return true;
    case VT_UINT:
        out->uintVal = *v.puintVal;
        return true;
    case VT_I8:
        out->llVal = *v.pllVal;
        return true;
    case VT_UI8:
        out->ullVal = *v.pullVal;
        return true;
    case VT_R4:
        out->fltVal = *v.pfltVal;
        return true;
    case VT_R8:
        out->dblVal = *v.pdblVal;
        return true;
    case VT_BOOL:
        out->boolVal = *v.pboolVal;
        return true;
    case VT_BSTR:
        out->bstrVal = *v.pbstrVal;
        return true;
    default:
        return false;
    }
}

// The value of an integer variant; false for any other type.
bool IntegerOf(const VARIANT& v, int64_t* out, bool* tooBig)
{
    *tooBig = false;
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
        *tooBig = v.ullVal > static_cast<uint64_t>(INT64_MAX);
        *out = *tooBig ? INT64_MAX : static_cast<int64_t>(v.ullVal);
        return true;
    default:
        return false;
    }
}

// Nearest integer, halves to the even neighbour, as COM rounds.
double RoundHalfEven(double x)
{
    double whole = std::floor(x);
    double rest = x - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return whole;
}

HRESULT FromDouble(double x, Range range, int64_t* out)
{
    if (!std::isfinite(x))
        return DISP_E_OVERFLOW;
    double r = RoundHalfEven(x);
    if (r < static_cast<double>(range.lo) || r > static_cast<double>(range.hi))
        return DISP_E_OVERFLOW;
    *out = static_cast<int64_t>(r);
    return S_OK;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Decimal text: blanks around it, a sign, digits with a fraction, an
// exponent. DISP_E_TYPEMISMATCH when it is not one.
HRESULT ParseNumber(const OLECHAR* text, double* out)
{
    std::string ascii;
    for (; text && *text; ++text) {
        if (*text > 0x7F)
            return DISP_E_TYPEMISMATCH;
        ascii.push_back(static_cast<char>(*text));
    }
    std::string_view s = ascii;
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }

    // Syntax first, and the decimal exponent of the leading significant
    // digit, so that from_chars only ever sees a number of sane magnitude.
    size_t i = 0, digits = 0, intDigits = 0, leadingZeros = 0;
    bool significant = false;
    auto digit = [&](bool inFraction) {
        if (!significant && s[i] == '0')
            ++leadingZeros;
        else
            significant = true;
        ++digits;
        if (!inFraction)
            ++intDigits;
        ++i;
    };
    while (i < s.size() && IsDigit(s[i]))
        digit(false);
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            digit(true);
    }
    if (digits == 0)
        return DISP_E_TYPEMISMATCH;
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            minus = s[i++] == '-';
        size_t expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i, ++expDigits)
            if (exponent < 1000000)
                exponent = exponent * 10 + (s[i] - '0');
        if (expDigits == 0)
            return DISP_E_TYPEMISMATCH;
        if (minus)
            exponent = -exponent;
    }
    if (i != s.size())
        return DISP_E_TYPEMISMATCH;

    double value = 0;
    if (significant) {
        const int64_t lead =
            static_cast<int64_t>(intDigits) - 1 - static_cast<int64_t>(leadingZeros) + exponent;
        if (lead > 30) {
            value = HUGE_VAL;  // beyond every range here
        } else if (lead >= -30) {
            auto [end, ec] =
                std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
            if (ec != std::errc() || end != s.data() + s.size())
                return DISP_E_TYPEMISMATCH;
        }  // else far below one half: 0
    }
    *out = negative ? -value : value;
    return S_OK;
}

HRESULT Number(ArgKind kind, const VARIANT& arg, int32_t* out)
{
    const VARIANT* unwrapped = Unwrap(arg);
    VARIANT v;
    if (!unwrapped || !ReadReference(*unwrapped, &v))
        return DISP_E_TYPEMISMATCH;
    const Range range = RangeOf(kind);
    int64_t x = 0;
    bool tooBig = false;
    HRESULT hr = S_OK;
    if (IntegerOf(v, &x, &tooBig)) {
        if (tooBig)
            return DISP_E_OVERFLOW;
    } else {
        switch (v.vt) {
        case VT_EMPTY:
            x = 0;
            break;
        case VT_BOOL:
            x = kind == ArgKind::Byte ? static_cast<uint8_t>(v.boolVal) : v.boolVal;
            break;
        case VT_R4:
            hr = FromDouble(v.fltVal, range, &x);
            break;
        case VT_R8:
            hr = FromDouble(v.dblVal, range, &x);
            break;
        case VT_BSTR: {
            double d = 0;
            hr = ParseNumber(v.bstrVal, &d);
            if (SUCCEEDED(hr))
                hr = FromDouble(d, range, &x);
            break;
        }
        default:
            return DISP_E_TYPEMISMATCH;
        }
    }
    if (FAILED(hr))
        return hr;
    if (x < range.lo || x > range.hi)
        return DISP_E_OVERFLOW;
    *out = static_cast<int32_t>(static_cast<uint32_t>(x));
    return S_OK;
}

// 7 or 15 significant digits, with COM's capital exponent mark.
template <typename Real> HRESULT RealText(Real x, int precision, std::string* text)
{
    if (!std::isfinite(x))
        return DISP_E_TYPEMISMATCH;
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
    if (ec != std::errc())
        return DISP_E_TYPEMISMATCH;
    text->assign(buf, end);
    for (char& c : *text)
        if (c == 'e')
            c = 'E';
    return S_OK;
}

HRESULT Text(const VARIANT& arg, ArgSlot* slot, std::string* text)
{
    const VARIANT* unwrapped = Unwrap(arg);
    if (!unwrapped)
        return DISP_E_TYPEMISMATCH;
    if (IsAbsent(*unwrapped))
        return S_OK;  // a null pointer
    if (unwrapped->vt == (VT_BYREF | VT_UI1)) {
        slot->pointer = unwrapped->pbVal;
        return S_OK;
    }
    VARIANT v;
    if (!ReadReference(*unwrapped, &v))
        return DISP_E_TYPEMISMATCH;
    int64_t x = 0;
    bool tooBig = false;
    HRESULT hr = S_OK;
    if (IntegerOf(v, &x, &tooBig)) {
        *text = v.vt == VT_UI8 ? std::to_string(v.ullVal) : std::to_string(x);
    } else {
        switch (v.vt) {
        case VT_BSTR:
            if (!v.bstrVal)
                text->clear();
            else if (!NarrowFromOle(v.bstrVal, text))
                return DISP_E_TYPEMISMATCH;  // not Latin-1
            break;
        case VT_BOOL:
            *text = std::to_string(v.boolVal);
            break;
        case VT_R4:
            hr = RealText(v.fltVal, 7, text);
            break;
        case VT_R8:
            hr = RealText(v.dblVal, 15, text);
            break;
        default:
            return DISP_E_TYPEMISMATCH;
        }
    }
    if (FAILED(hr))
        return hr;
    slot->pointer = text->data();
    return S_OK;
}

// A reference of exactly the declared type, or a null pointer.
HRESULT Reference(const VARIANT& arg, VARTYPE type, VARTYPE alternative, ArgSlot* slot)
{
    if (IsAbsent(arg))
        return S_OK;
    if (arg.vt != (VT_BYREF | type) && arg.vt != (VT_BYREF | alternative))
        return DISP_E_TYPEMISMATCH;
    slot->pointer = arg.byref;
    return S_OK;
}

}  // namespace

HRESULT DispArgConvert(ArgKind kind, const VARIANT& arg, ArgSlot* slot, std::string* text)
{
    slot->value = 0;
    slot->pointer = nullptr;
    switch (kind) {
    case ArgKind::Short:
    case ArgKind::Byte:
    case ArgKind::Int:
        return Number(kind, arg, &slot->value);
    case ArgKind::Text:
        return Text(arg, slot, text);
    case ArgKind::BytesIn:
    case ArgKind::BytesInOut:
    case ArgKind::ByteOut:
        return Reference(arg, VT_UI1, VT_UI1, slot);
    case ArgKind::ShortOut:
        return Reference(arg, VT_I2, VT_I2, slot);
    case ArgKind::IntOut:
    case ArgKind::IntInOut:
    case ArgKind::Retval:
        return Reference(arg, VT_I4, VT_INT, slot);
    }
    return DISP_E_TYPEMISMATCH;
}
