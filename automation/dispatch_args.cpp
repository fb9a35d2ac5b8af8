// Invoke's argument coercions; the rules are listed in dispatch_args.h.
#include "dispatch_args.h"

#include "address_text.h"
#include "device.h"
#include "guid.h"
#include "message.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The inclusive bounds an integer argument must fall within before it is narrowed into a 32-bit
// slot.
struct Range {
    int64_t lo;
    int64_t hi;
};

// Short takes both signed and unsigned 16-bit values, -32768 to 65535. Every kind other than Short
// and Byte spans INT32_MIN to UINT32_MAX, so 4294967295 is accepted.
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

// Text, Reference and BytesInput turn an absent argument into a null pointer. Number accepts
// VT_EMPTY as 0 but refuses VT_NULL.
bool IsAbsent(const VARIANT& v) { return v.vt == VT_EMPTY || v.vt == VT_NULL; }

// The variant a VT_BYREF|VT_VARIANT refers to, else the argument itself;
// null for a null reference or one that refers to another such reference.
const VARIANT* Unwrap(const VARIANT& arg)
{
    // Only one level of variant reference is followed.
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
    // Clears the whole union before a narrower member is written, so the bytes that member does
    // not cover read as zero.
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
    // The BSTR is shared with the caller, not copied, so `out` must not be freed.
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
    // A VT_UI8 above INT64_MAX is clamped and flagged in *tooBig, so that callers report
    // DISP_E_OVERFLOW instead of using a wrong value.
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
    // Examples: 2.5 gives 2 and 3.5 gives 4. For -2.5, floor gives -3 with a rest of 0.5, and -3
    // is odd, so the result is -2.
    double whole = std::floor(x);
    double rest = x - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return whole;
}

HRESULT FromDouble(double x, Range range, int64_t* out)
{
    // Infinity and NaN fit no range, so they count as overflow.
    if (!std::isfinite(x))
        return DISP_E_OVERFLOW;
    double r = RoundHalfEven(x);
    // The range check applies to the rounded value: 255.4 passes as a Byte, but 255.5 rounds to
    // 256 and overflows.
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
        // Anything outside ASCII is refused, so each OLECHAR narrows to exactly one char.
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
    // The sign is removed here and applied at the end, because from_chars does not accept a
    // leading '+'.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }

    // Syntax first, and the decimal exponent of the leading significant
    // digit, so that from_chars only ever sees a number of sane magnitude.
    size_t i = 0, digits = 0, intDigits = 0, leadingZeros = 0;
    // `significant` turns true at the first nonzero digit. Zeros before it, in either the integer
    // or the fraction part, are counted in leadingZeros.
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
        // Digits past the 1000000 mark still count as syntax but stop accumulating, so a very long
        // exponent cannot overflow. Such a value lands in one of the outer branches below.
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
    // With no significant digit, as in "0.000", the value stays 0 and from_chars is not called.
    if (significant) {
        // lead is the decimal exponent of the first significant digit. For "0.00123", intDigits is
        // 1 and leadingZeros is 3, so lead = 1 - 1 - 3 = -3. For "123e2", lead = 3 - 1 + 2 = 4.
        const int64_t lead =
            static_cast<int64_t>(intDigits) - 1 - static_cast<int64_t>(leadingZeros) + exponent;
        // Above 10^30 the value becomes infinite, which FromDouble then reports as
        // DISP_E_OVERFLOW.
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
    // A variant reference is followed first, then a scalar reference is read by value, so
    // VT_BYREF|VT_I2 is treated like VT_I2.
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
        // An empty argument counts as 0 here, whereas in Text it means a null pointer.
        case VT_EMPTY:
            x = 0;
            break;
        case VT_BOOL:
            // VARIANT_TRUE is -1. For a Byte it becomes 255; for other kinds it stays -1.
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
    // Integer variants are only checked here: a VT_I4 of 300 for a Byte gives DISP_E_OVERFLOW.
    if (x < range.lo || x > range.hi)
        return DISP_E_OVERFLOW;
    *out = static_cast<int32_t>(static_cast<uint32_t>(x));
    return S_OK;
}

// 7 or 15 significant digits, with COM's capital exponent mark.
template <typename Real> HRESULT RealText(Real x, int precision, std::string* text)
{
    // Infinity and NaN have no text here and are refused.
    if (!std::isfinite(x))
        return DISP_E_TYPEMISMATCH;
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
    if (ec != std::errc())
        return DISP_E_TYPEMISMATCH;
    text->assign(buf, end);
    // A double of 1e20 comes out of to_chars as "1e+20" and becomes "1E+20" here.
    for (char& c : *text)
        if (c == 'e')
            c = 'E';
    return S_OK;
}

// The slot ends up pointing into *text, so the DispArg that owns that string must outlive the
// method call.
HRESULT Text(const VARIANT& arg, ArgSlot* slot, std::string* text)
{
    const VARIANT* unwrapped = Unwrap(arg);
    if (!unwrapped)
        return DISP_E_TYPEMISMATCH;
    if (IsAbsent(*unwrapped))
        return S_OK;  // a null pointer
    // A byte reference is passed straight through as the caller's own bytes.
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
    // Integers print in decimal. A VT_UI8 prints from ullVal, so values above INT64_MAX are not
    // clamped.
    if (IntegerOf(v, &x, &tooBig)) {
        *text = v.vt == VT_UI8 ? std::to_string(v.ullVal) : std::to_string(x);
    } else {
        switch (v.vt) {
        case VT_BSTR:
            // A null BSTR becomes the empty text, not a null pointer.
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
    // A std::string's data() is zero-terminated, so the method receives a C string.
    slot->pointer = text->data();
    return S_OK;
}

// A reference of exactly the declared type, or a null pointer.
HRESULT Reference(const VARIANT& arg, VARTYPE type, VARTYPE alternative, ArgSlot* slot)
{
    // An absent argument keeps the null pointer that DispArgConvert put in the slot.
    if (IsAbsent(arg))
        return S_OK;
    // There is no coercion here: the method writes straight into the caller's storage, so the type
    // must match. Int parameters also take VT_INT.
    if (arg.vt != (VT_BYREF | type) && arg.vt != (VT_BYREF | alternative))
        return DISP_E_TYPEMISMATCH;
    slot->pointer = arg.byref;
    return S_OK;
}

bool IsScriptArray(const VARIANT& v)
{
    // Matches VARIANT-element arrays, whether passed by value or by reference.
    return v.vt == (VT_ARRAY | VT_VARIANT) || v.vt == (VT_BYREF | VT_ARRAY | VT_VARIANT);
}

// A by-reference parameter passed as VT_BYREF|VT_VARIANT: the temporary the
// method writes instead. Buffers get theirs in DispArgBuffers.
HRESULT Temporary(const ParamDesc& param, VARIANT* target, DispArg* out)
{
    // A null target, or one that is itself a variant reference, is refused.
    if (!target || target->vt == (VT_BYREF | VT_VARIANT))
        return DISP_E_TYPEMISMATCH;
    out->target = target;
    switch (param.kind) {
    case ArgKind::IntInOut: {
        // In/out reads the target's current value with the Int rules. The out-only kinds do not
        // read the target at all.
        HRESULT hr = Number(ArgKind::Int, *target, &out->number);
        if (FAILED(hr))
            return hr;
        out->slot.pointer = &out->number;
        return S_OK;
    }
    case ArgKind::IntOut:
    case ArgKind::Retval:
        out->slot.pointer = &out->number;
        return S_OK;
    case ArgKind::ShortOut:
        out->slot.pointer = &out->shortNumber;
        return S_OK;
    case ArgKind::ByteOut:
        if (param.buffer == BufferUse::None) {
            out->slot.pointer = &out->byte;
            return S_OK;
        }
        // For buffers only the array shape is noted, so the result goes back as the same kind of
        // array. The slot stays null until DispArgBuffers allocates storage.
        out->scriptArray = IsScriptArray(*target);
        return S_OK;
    case ArgKind::BytesInOut:
        out->scriptArray = IsScriptArray(*target);
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// The elements of a one-dimensional byte or script array, in order.
HRESULT ArrayBytes(const VARIANT& v, std::vector<uint8_t>* bytes)
{
    const bool byRef = v.vt & VT_BYREF;
    SAFEARRAY* psa = byRef ? (v.pparray ? *v.pparray : nullptr) : v.parray;
    const VARTYPE element = static_cast<VARTYPE>(v.vt & ~(VT_ARRAY | VT_BYREF));
    // The element size must be one byte for VT_UI1 arrays or a whole VARIANT for script arrays.
    // This check guards the casts of `data` below.
    const ULONG size = element == VT_UI1 ? 1 : static_cast<ULONG>(sizeof(VARIANT));
    if (!psa || SafeArrayGetDim(psa) != 1 || SafeArrayGetElemsize(psa) != size)
        return DISP_E_TYPEMISMATCH;
    const ULONG count = psa->rgsabound[0].cElements;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(psa, &data)))
        return DISP_E_TYPEMISMATCH;
    HRESULT hr = S_OK;
    bytes->resize(count);
    if (element == VT_UI1) {
        if (count > 0)
            std::memcpy(bytes->data(), data, count);
    } else {
        const auto* elements = static_cast<const VARIANT*>(data);
        // Each script element is coerced with the Byte rules (0 to 255). The loop stops at the
        // first refusal and returns its HRESULT.
        for (ULONG i = 0; i < count && SUCCEEDED(hr); ++i) {
            int32_t value = 0;
            hr = Number(ArgKind::Byte, elements[i], &value);
            (*bytes)[i] = static_cast<uint8_t>(value);
        }
    }
    (void)SafeArrayUnaccessData(psa);
    return hr;
}

// The characters of a text, each one byte; false beyond Latin-1.
bool Latin1Bytes(BSTR text, std::vector<uint8_t>* bytes)
{
    // SysStringLen gives 0 for a null BSTR, so a null text becomes no bytes.
    const UINT length = SysStringLen(text);
    bytes->resize(length);
    for (UINT i = 0; i < length; ++i) {
        const uint32_t unit = static_cast<uint32_t>(text[i]);
        if (unit > 0xFF)
            return false;
        (*bytes)[i] = static_cast<uint8_t>(unit);
    }
    return true;
}

// An [in] byte buffer: the caller's bytes by reference, or bytes made from
// an array or a text, followed by a zero for a value sent as a text.
HRESULT BytesInput(const ParamDesc& param, const VARIANT& arg, DispArg* out)
{
    const VARIANT* v = Unwrap(arg);
    if (!v)
        return DISP_E_TYPEMISMATCH;
    if (IsAbsent(*v))
        return S_OK;  // a null pointer
    if (v->vt == (VT_BYREF | VT_UI1)) {
        out->slot.pointer = v->pbVal;
        return S_OK;
    }
    std::vector<uint8_t>& bytes = out->bytes;
    if (v->vt == VT_BSTR || v->vt == (VT_BYREF | VT_BSTR)) {
        BSTR text = v->vt == VT_BSTR ? v->bstrVal : (v->pbstrVal ? *v->pbstrVal : nullptr);
        if (v->vt != VT_BSTR && !v->pbstrVal)
            return DISP_E_TYPEMISMATCH;
        if (!Latin1Bytes(text, &bytes))
            return DISP_E_TYPEMISMATCH;
        // A Mac parameter given as text is parsed into its six bytes, so the method receives the
        // address rather than the characters.
        if (param.buffer == BufferUse::Mac) {
            uint8_t mac[6];
            if (!ParseMac(
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    mac))
                return DISP_E_TYPEMISMATCH;
            bytes.assign(mac, mac + 6);
        }
    } else if ((v->vt & ~VT_BYREF) == (VT_ARRAY | VT_UI1) ||
               (v->vt & ~VT_BYREF) == (VT_ARRAY | VT_VARIANT)) {
        HRESULT hr = ArrayBytes(*v, &bytes);
        if (FAILED(hr))
            return hr;
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    // A Mac given as an array must also hold at least six bytes.
    if (param.buffer == BufferUse::Mac && bytes.size() < 6)
        return DISP_E_TYPEMISMATCH;
    // The appended zero ends any text-shaped value. `converted` marks that it is present, and
    // DispArgBuffers leaves it out when it checks Data lengths.
    bytes.push_back(0);
    out->converted = true;
    out->slot.pointer = bytes.data();
    return S_OK;
}

// The value of the parameter that sizes a buffer, as the method sees it.
int32_t SizeOf(const ParamDesc& param, const DispArg& arg)
{
    // A by-value Int size is read directly. A by-reference size is read through its pointer, and a
    // null pointer counts as 0.
    if (param.kind == ArgKind::Int)
        return arg.slot.value;
    return arg.slot.pointer ? *static_cast<const int32_t*>(arg.slot.pointer) : 0;
}

// Bytes for `count` entries of a device list, at most kCvComMaxDevices; the
// count is taken as unsigned, as the list methods take it.
size_t ListBytes(int32_t count, size_t entry)
{
    // A negative count becomes a large unsigned number and is capped, so -1 gives kCvComMaxDevices
    // entries.
    uint32_t entries = static_cast<uint32_t>(count);
    if (entries > static_cast<uint32_t>(kCvComMaxDevices))
        entries = kCvComMaxDevices;
    return entries * entry;
}

[[nodiscard]] bool NewText(const uint8_t* bytes, size_t capacity, VARIANT* v)
{
    // The text ends at the first zero byte, or takes the whole capacity when there is none.
    const void* end = std::memchr(bytes, 0, capacity);
    const size_t length =
        end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - bytes) : capacity;
    BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (!text)
        return false;
    // Each byte widens to one OLECHAR, the reverse of what Latin1Bytes does.
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<OLECHAR>(bytes[i]);
    v->vt = VT_BSTR;
    v->bstrVal = text;
    return true;
}

[[nodiscard]] bool NewArray(const uint8_t* bytes, size_t count, bool scriptArray, VARIANT* v)
{
    SAFEARRAY* psa =
        SafeArrayCreateVector(scriptArray ? VT_VARIANT : VT_UI1, 0, static_cast<ULONG>(count));
    void* data = nullptr;
    // On failure `v` is not touched, so the caller's target keeps its old value.
    if (!psa || FAILED(SafeArrayAccessData(psa, &data))) {
        (void)SafeArrayDestroy(psa);
        return false;
    }
    // Script arrays carry each byte as its own VT_UI1 variant, matching the shape the caller
    // passed in.
    if (scriptArray) {
        auto* elements = static_cast<VARIANT*>(data);
        for (size_t i = 0; i < count; ++i) {
            elements[i].vt = VT_UI1;
            elements[i].bVal = bytes[i];
        }
    } else if (count > 0) {
        std::memcpy(data, bytes, count);
    }
    (void)SafeArrayUnaccessData(psa);
    v->vt = static_cast<VARTYPE>(VT_ARRAY | (scriptArray ? VT_VARIANT : VT_UI1));
    v->parray = psa;
    return true;
}

// What the method left in a temporary, as the variant a script reads.
[[nodiscard]] bool Result(std::span<const ParamDesc> params, std::span<DispArg> args, size_t i,
                          VARIANT* v)
{
    const ParamDesc& param = params[i];
    const DispArg& arg = args[i];
    VariantInit(v);
    switch (param.kind) {
    case ArgKind::IntOut:
    case ArgKind::IntInOut:
    case ArgKind::Retval:
        // Out and in/out numbers and the return value go back as VT_I4. ShortOut values are
        // widened to VT_I4 as well.
        v->vt = VT_I4;
        v->lVal = arg.number;
        return true;
    case ArgKind::ShortOut:
        v->vt = VT_I4;
        v->lVal = arg.shortNumber;
        return true;
    default:
        break;
    }
    // A single ByteOut goes back as one VT_UI1.
    if (param.buffer == BufferUse::None) {
        v->vt = VT_UI1;
        v->bVal = arg.byte;
        return true;
    }
    if (param.buffer == BufferUse::Text)
        return NewText(arg.bytes.data(), arg.capacity, v);
    // The element count comes from the sizing parameter as the method saw it. For example, a
    // MacList sized 3 gives 18 bytes.
    const int32_t size = SizeOf(params[param.sizeBy], args[param.sizeBy]);
    size_t count = param.buffer == BufferUse::MacList ? ListBytes(size, 6)
        : param.buffer == BufferUse::NameList         ? ListBytes(size, kNameRecordSize)
        : size < 0                                    ? 0
                                                      : static_cast<size_t>(size);
    // The count is clamped to what was allocated, which keeps the copy inside arg.bytes when the
    // size names more than that.
    if (count > arg.capacity)
        count = arg.capacity;
    return NewArray(arg.bytes.data(), count, arg.scriptArray, v);
}

}  // namespace

HRESULT DispArgConvert(const ParamDesc& param, const VARIANT& arg, DispArg* out)
{
    // The slot starts as value 0 with a null pointer, which is what absent arguments leave in
    // place.
    out->slot = ArgSlot{0, nullptr};
    // Scalars, text and [in] byte buffers are converted by value, whichever variant carries them.
    switch (param.kind) {
    case ArgKind::Short:
    case ArgKind::Byte:
    case ArgKind::Int:
        return Number(param.kind, arg, &out->slot.value);
    case ArgKind::Text:
        return Text(arg, &out->slot, &out->text);
    case ArgKind::BytesIn:
        return BytesInput(param, arg, out);
    default:
        break;
    }
    // For the remaining by-reference kinds, a variant reference gets a temporary that is written
    // back after the call. Any other argument must be a direct reference.
    if (arg.vt == (VT_BYREF | VT_VARIANT))
        return Temporary(param, arg.pvarVal, out);
    switch (param.kind) {
    case ArgKind::BytesInOut:
    case ArgKind::ByteOut:
        return Reference(arg, VT_UI1, VT_UI1, &out->slot);
    case ArgKind::ShortOut:
        return Reference(arg, VT_I2, VT_I2, &out->slot);
    default:
        return Reference(arg, VT_I4, VT_INT, &out->slot);
    }
}

HRESULT DispArgBuffers(std::span<const ParamDesc> params, std::span<DispArg> args, size_t* failed)
{
    // Runs only after every argument has been converted, so a buffer's sizing parameter is
    // available whatever its position.
    for (size_t i = 0; i < args.size(); ++i) {
        const ParamDesc& param = params[i];
        DispArg& arg = args[i];
        if (param.buffer == BufferUse::Data && arg.converted) {
            // The value without the zero that ends it as a text.
            const int32_t length = SizeOf(params[param.sizeBy], args[param.sizeBy]);
            // Example: three bytes given for a length of 5 makes size() 4 with the zero, and 4 - 1
            // = 3 < 5, so the argument is refused. A negative length skips the check.
            if (length >= 0 && arg.bytes.size() - 1 < static_cast<size_t>(length)) {
                *failed = i;
                return DISP_E_TYPEMISMATCH;
            }
        }
        // Only temporaries that still have no storage get a buffer here. Direct references and the
        // scalar temporaries set up in Temporary are skipped.
        if (!arg.target || arg.slot.pointer)
            continue;
        switch (param.buffer) {
        case BufferUse::Text:
            arg.capacity = kCvComTextBufferSize;
            break;
        case BufferUse::MacList:
            arg.capacity = ListBytes(SizeOf(params[param.sizeBy], args[param.sizeBy]), 6);
            break;
        case BufferUse::NameList:
            arg.capacity =
                ListBytes(SizeOf(params[param.sizeBy], args[param.sizeBy]), kNameRecordSize);
            break;
        case BufferUse::Received: {
            // No reply carries a value larger than its frame, whatever size
            // the caller names.
            const int32_t size = SizeOf(params[param.sizeBy], args[param.sizeBy]);
            // A negative size gives an empty buffer.
            arg.capacity = size < 0 ? 0 : std::min<size_t>(static_cast<size_t>(size), kMaxFrame);
            break;
        }
        default:
            continue;
        }
        // The buffer is zero-filled, so a Text that the method leaves untouched reads back as
        // empty.
        arg.bytes.assign(arg.capacity + 1, 0);  // never empty: the method gets a pointer
        arg.slot.pointer = arg.bytes.data();
    }
    return S_OK;
}

HRESULT DispArgWriteBack(std::span<const ParamDesc> params, std::span<DispArg> args, int32_t rc,
                         size_t* failed)
{
    // The methods check their pointers first and touch nothing when one is
    // null; past that check a device list writes even when the search
    // reports an error.
    bool ran = true;
    // ran becomes false when any pointer parameter is null, mirroring the methods' early return
    // without writing.
    for (size_t i = 0; i < args.size(); ++i)
        if (params[i].kind != ArgKind::Short && params[i].kind != ArgKind::Byte &&
            params[i].kind != ArgKind::Int && !args[i].slot.pointer)
            ran = false;

    HRESULT result = S_OK;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i].target)
            continue;
        // The return value is always written back. Other temporaries follow their Written rule.
        bool written = params[i].kind == ArgKind::Retval;
        if (!written) {
            switch (params[i].written) {
            case Written::OnSuccess:
                written = rc == CV_SUCCESS;
                break;
            case Written::Ran:
                written = ran;
                break;
            case Written::Never:
                break;
            }
        }
        if (!written)
            continue;
        VARIANT value;
        HRESULT hr = Result(params, args, i, &value) ? S_OK : E_OUTOFMEMORY;
        if (SUCCEEDED(hr)) {
            // The target's old content is freed before it takes the new value. If that fails, the
            // new value is freed instead, so nothing leaks.
            hr = VariantClear(args[i].target);
            if (SUCCEEDED(hr))
                *args[i].target = value;
            else
                (void)VariantClear(&value);
        }
        // Only the first failure is reported and named in *failed, but later targets are still
        // written.
        if (FAILED(hr) && SUCCEEDED(result)) {
            result = hr;
            *failed = i;
        }
    }
    return result;
}
