// Fuzz target: IDispatch::Invoke of a CCvComIf object over the fake device
// operations of the unit tests (no sockets), with DISPPARAMS built from the
// input the way a late-bound client might build them.
//
// Input: a method byte (dispatch ids 0-21, so two are unknown), a shape
// byte (argument count, whether pVarResult and puArgErr are given, method or
// property call), a byte for the fake's result, then one argument after
// another, each a type byte and what that type needs (8 value bytes; a
// length and characters for a BSTR; another argument for VT_BYREF|VT_VARIANT).
// Every reference points at memory the harness owns, as large as the
// interface lets a method write (30000 bytes for a name list), so anything
// ASan reports is the component's doing. A variant behind VT_BYREF|VT_VARIANT
// is the harness's variable: Invoke may clear it and store a result there,
// and the harness clears it after the call. Broken invariants trap.
#include "cvcomif.h"
#include "fake_device.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// 300 name records of 100 bytes, and a terminator for a text read from it.
constexpr size_t kBufferSize = 300 * 100 + 1;

struct Input {
    const uint8_t* data;
    size_t size;
    uint8_t Byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    uint64_t Bits()
    {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= uint64_t{Byte()} << (8 * i);
        return v;
    }
};

// What one argument may refer to; deque elements never move.
struct Target {
    VARIANT value;                // a scalar read through VT_BYREF|X, or the inner variant
    std::vector<uint8_t> buffer;  // bytes a method may read as text or fill
    bool variable = false;        // `value` owns what it holds, as a script's variable does
};

struct Call {
    std::deque<Target> targets;
    std::vector<BSTR> strings;
    ~Call()
    {
        for (Target& t : targets)
            if (t.variable)
                Check(VariantClear(&t.value) == S_OK);
        for (BSTR s : strings)
            SysFreeString(s);
    }

    BSTR String(Input& in)
    {
        const size_t n = in.Byte() % 48;
        std::u16string text;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t lo = in.Byte();
            // Mostly ASCII, so that numbers and Latin-1 texts turn up.
            text.push_back(lo & 0x80 ? static_cast<char16_t>(lo | in.Byte() << 8)
                                     : static_cast<char16_t>(lo));
        }
        strings.push_back(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
        return strings.back();
    }

    uint8_t* Buffer(Input& in)
    {
        Target& t = targets.emplace_back();
        t.buffer.assign(kBufferSize, 0);
        const size_t n = in.Byte() % 40;
        for (size_t i = 0; i < n; ++i)
            t.buffer[i] = in.Byte();
        return t.buffer.data();
    }

    // A by-value variant of the scalar type `choice` (0-15).
    VARIANT Scalar(uint8_t choice, Input& in)
    {
        static constexpr VARTYPE kTypes[] = {VT_EMPTY, VT_NULL, VT_I1,   VT_UI1,  VT_I2, VT_UI2,
                                             VT_I4,    VT_UI4,  VT_INT,  VT_UINT, VT_I8, VT_UI8,
                                             VT_R4,    VT_R8,   VT_BOOL, VT_BSTR};
        VARIANT v;
        VariantInit(&v);
        v.vt = kTypes[choice % 16];
        if (v.vt == VT_BSTR)
            v.bstrVal = in.Byte() % 8 == 0 ? nullptr : String(in);
        else if (v.vt == VT_BOOL)
            v.boolVal = in.Byte() & 1 ? VARIANT_TRUE : static_cast<VARIANT_BOOL>(in.Bits());
        else if (v.vt != VT_EMPTY && v.vt != VT_NULL)
            v.ullVal = in.Bits();
        return v;
    }

    VARIANT Argument(Input& in, int depth)
    {
        const uint8_t choice = in.Byte();
        VARIANT v;
        VariantInit(&v);
        switch (choice >> 5) {
        case 0:
        case 1:
        case 2:
            return Scalar(choice, in);
        case 3: {  // VT_BYREF to a scalar, or to a buffer for VT_UI1
            VARIANT s = Scalar(choice, in);
            v.vt = static_cast<VARTYPE>(VT_BYREF | s.vt);
            if (s.vt == VT_UI1) {
                v.pbVal = Buffer(in);
            } else {
                Target& t = targets.emplace_back();
                t.value = s;
                // The union's first bytes hold the value of every scalar type.
                v.byref = &t.value.llVal;
            }
            return v;
        }
        case 4: {  // VT_BYREF|VT_VARIANT
            v.vt = VT_BYREF | VT_VARIANT;
            Target& t = targets.emplace_back();
            if (depth < 3)
                t.value = Argument(in, depth + 1);
            else
                VariantInit(&t.value);
            // The variable's own copy of a text, which Invoke may free.
            if (t.value.vt == VT_BSTR && t.value.bstrVal)
                t.value.bstrVal = SysAllocStringLen(t.value.bstrVal, SysStringLen(t.value.bstrVal));
            t.variable = true;
            v.pvarVal = &t.value;
            return v;
        }
        case 5:  // a null reference
            v.vt = static_cast<VARTYPE>(VT_BYREF | Scalar(choice, in).vt);
            return v;
        case 6:  // VT_BYREF|VT_UI1, the shape of byte buffers and Latin-1 texts
            v.vt = VT_BYREF | VT_UI1;
            v.pbVal = Buffer(in);
            return v;
        default: {  // any type tag at all; a reference points at zeros
            v.vt = static_cast<VARTYPE>(in.Byte() | in.Byte() << 8);
            if (v.vt & VT_BYREF) {
                Target& t = targets.emplace_back();
                t.buffer.assign(kBufferSize, 0);
                v.byref = t.buffer.data();
            }
            return v;
        }
        }
    }
};

ICCvComIf* Object()
{
    static ICCvComIf* object = [] {
        IClassFactory* factory = nullptr;
        Check(DllGetClassObject(CLSID_CCvComIf, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory)) == S_OK);
        ICCvComIf* o = nullptr;
        Check(factory->CreateInstance(nullptr, IID_ICCvComIf, reinterpret_cast<void**>(&o)) ==
              S_OK);
        factory->Release();
        return o;
    }();
    return object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    const DISPID id = in.Byte() % 22;
    const uint8_t shape = in.Byte();
    const uint8_t fake = in.Byte();

    FakeReset();
    Fake().result = fake % 6;
    Fake().devicesPresent = fake / 6 % 4;
    Fake().callerBytes = kBufferSize - 1;

    Call call;
    std::vector<VARIANT> args(shape & 0x0F);
    for (VARIANT& a : args)
        a = call.Argument(in, 0);
    const std::vector<VARIANT> before = args;

    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    VARIANT result;
    VariantInit(&result);
    UINT argErr = 0xFFFF;
    const WORD flags = shape & 0x40 ? DISPATCH_PROPERTYGET : DISPATCH_METHOD;
    const HRESULT hr =
        Object()->Invoke(id, IID_NULL, 0, flags, &params, shape & 0x10 ? &result : nullptr, nullptr,
                         shape & 0x20 ? &argErr : nullptr);

    Check(hr == S_OK || hr == E_POINTER || hr == E_INVALIDARG || hr == DISP_E_MEMBERNOTFOUND ||
          hr == DISP_E_BADPARAMCOUNT || hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW);
    // The arguments themselves are the caller's: Invoke only reads them.
    Check(args.empty() ||
          std::memcmp(before.data(), args.data(), args.size() * sizeof(VARIANT)) == 0);
    if (FAILED(hr)) {
        Check(Fake().calls.empty());  // a refused call reaches no operation
        Check(result.vt == VT_EMPTY);
    } else {
        Check(Fake().calls.size() <= 1);
        if (shape & 0x10) {
            Check(result.vt == VT_I4);
            Check(result.lVal >= CV_SUCCESS && result.lVal <= CV_RESOURCE_LACK);
        }
    }
    if ((hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) && (shape & 0x20))
        Check(argErr < args.size());
    return 0;
}
