// Invoke as script engines call it: every variable passed as a
// VT_BYREF|VT_VARIANT, results read back from those variables, byte buffers
// given as arrays or texts.
#include "object_fixture.h"

#include "comrt.h"
#include "variant_builders.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The variants below own what they hold; a Vars store clears them.
VARIANT Bstr(const char16_t* text)
{
    // The caller owns the new string; the tests hand such variants to a Vars store, which frees
    // them.
    VARIANT v = Var(VT_BSTR);
    v.bstrVal = SysAllocString(text);
    return v;
}
VARIANT ByteArray(std::initializer_list<uint8_t> bytes)
{
    VARIANT v = Var(VT_ARRAY | VT_UI1);
    // A vector from lower bound 0. The copy is skipped for zero bytes, leaving an empty array.
    v.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (bytes.size() > 0)
        std::memcpy(v.parray->pvData, bytes.begin(), bytes.size());
    return v;
}
// VBScript's Array(...): a vector of variants from 0.
VARIANT ScriptArray(std::initializer_list<VARIANT> elements)
{
    VARIANT v = Var(VT_ARRAY | VT_VARIANT);
    v.parray = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(elements.size()));
    auto* data = static_cast<VARIANT*>(v.parray->pvData);
    // The elements are copied bit for bit, so any string or array they hold is now owned by this
    // array and freed when it is cleared. They must not be cleared again separately.
    for (const VARIANT& e : elements)
        *data++ = e;
    return v;
}

// A script's variables (stable addresses), cleared with the test.
struct Vars {
    // A deque keeps the addresses of its elements on push_back, so pointers handed out earlier
    // stay valid as more variables are added.
    std::deque<VARIANT> all;
    VARIANT* operator()(VARIANT initial)
    {
        // Stores a bitwise copy, so the store now owns whatever initial held.
        all.push_back(initial);
        return &all.back();
    }
    ~Vars()
    {
        // Each variable is cleared once, when the store is destroyed; a failed clear fails the
        // test.
        for (VARIANT& v : all)
            EXPECT_EQ(VariantClear(&v), S_OK);
    }
};

// What a script sees in a variable.
std::string Show(const VARIANT& v)
{
    char buf[16];
    // Writes each byte as " %02X", so {0x00, 0x10} becomes " 00 10".
    auto bytes = [&](const uint8_t* p, size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) {
            std::snprintf(buf, sizeof buf, " %02X", p[i]);
            s += buf;
        }
        return s;
    };
    switch (v.vt) {
    case VT_EMPTY:
        return "empty";
    case VT_I2:
        return "I2 " + std::to_string(v.iVal);
    case VT_I4:
        return "I4 " + std::to_string(v.lVal);
    case VT_UI1:
        return "UI1 " + std::to_string(v.bVal);
    case VT_BSTR: {
        std::string s = "BSTR ";
        for (UINT i = 0; i < SysStringLen(v.bstrVal); ++i)
            s += v.bstrVal[i] <= 0xFF ? static_cast<char>(v.bstrVal[i]) : '?';
        return s;
    }
    case VT_ARRAY | VT_UI1:
    case VT_ARRAY | VT_VARIANT: {
        SAFEARRAY* psa = v.parray;
        // The lower bound is shown in brackets; it is seeded with -1 so a failed lookup shows.
        LONG lower = -1;
        EXPECT_EQ(SafeArrayGetLBound(psa, 1, &lower), S_OK);
        // Only the first dimension's element count is read.
        const ULONG n = psa->rgsabound[0].cElements;
        std::string s =
            (v.vt == (VT_ARRAY | VT_UI1) ? "UI1[" : "VARIANT[") + std::to_string(lower) + "]";
        if (v.vt == (VT_ARRAY | VT_UI1))
            return s + bytes(static_cast<const uint8_t*>(psa->pvData), n);
        const auto* elements = static_cast<const VARIANT*>(psa->pvData);
        for (ULONG i = 0; i < n; ++i)
            s += elements[i].vt == VT_UI1 ? bytes(&elements[i].bVal, 1) : " (not UI1)";
        return s;
    }
    default:
        return "vt " + std::to_string(v.vt);
    }
}

// The bytes of a variable holding a byte array.
std::vector<uint8_t> Bytes(const VARIANT& v)
{
    // Anything other than a byte array gives an empty vector.
    if (v.vt != (VT_ARRAY | VT_UI1))
        return {};
    const auto* p = static_cast<const uint8_t*>(v.parray->pvData);
    return {p, p + v.parray->rgsabound[0].cElements};
}

// Name records of 100 bytes, the text and zeros after it.
std::vector<uint8_t> Records(std::initializer_list<const char*> texts)
{
    // Records({"fw 0", "fw 1"}) gives 200 bytes: "fw 0" at 0, "fw 1" at 100, and zeros everywhere
    // else.
    std::vector<uint8_t> all;
    for (const char* t : texts) {
        std::vector<uint8_t> record(100, 0);
        std::memcpy(record.data(), t, std::strlen(t));
        all.insert(all.end(), record.begin(), record.end());
    }
    return all;
}

DISPID IdOf(IDispatch* d, const char16_t* name)
{
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    return id;
}

// One call: `declared` in declaration order, passed in COM's reverse order.
HRESULT Call(IDispatch* d, const char16_t* method, const std::vector<VARIANT>& declared,
             VARIANT* result = nullptr, UINT* argErr = nullptr)
{
    // rgvarg holds the last argument at index 0, so declared {count, list, rc} is passed as {rc,
    // list, count}. The copies are bitwise, so the caller keeps ownership.
    std::vector<VARIANT> args(declared.rbegin(), declared.rend());
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    return d->Invoke(IdOf(d, method), IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr,
                     argErr);
}

// The parameters of the reads, as a script passes them: by-value numbers
// as 1, every by-reference one a variable. Counts and sizes start as a
// script's `n = 300` (VT_I2). Variables hold `initial` at `position`.
struct ReadCall {
    Vars vars;
    std::vector<VARIANT*> vars_at;
    std::vector<VARIANT> declared;

    // position counts every parameter of the shape, by-value ones included. For CvComGetIntParm
    // ("nnnr"), three I4(1) are declared, and the one variable sits at position 3.
    ReadCall(const char16_t* method, size_t position = SIZE_MAX, VARIANT initial = Var(VT_EMPTY))
    {
        const std::u16string name = method;
        // Parameters per read (but pRc): 'n' a by-value number, 'c' a count
        // or size, 'r' any other by-reference one.
        const char* shape = name == u"CvComGetDeviceList" ? "cr"
            : name == u"CvComGetDeviceListExt"            ? "crrrr"
            : name == u"CvComGetWanConfig"                ? "rcrcrrrr"
            : name == u"CvComGetLanIpAddr"                ? "rr"
            : name == u"CvComGetFlConfig"                 ? "rrrcr"
            : name == u"CvComGetHlConfig"                 ? "crrrcrcrr"
            : name == u"CvComGetDnsConfig"                ? "rcrcrrrrr"
            : name == u"CvComGetIntParm"                  ? "nnnr"
            : name == u"CvComGetStringParm"               ? "nncr"
                                                          : "";
        // A method without a shape leaves the call empty and records a failure.
        EXPECT_NE(*shape, 0) << "no shape for the method";
        for (size_t i = 0; shape[i]; ++i) {
            if (shape[i] == 'n') {
                declared.push_back(I4(1));
                vars_at.push_back(nullptr);
                continue;
            }
            // The parameter at position gets initial. Other counts and sizes start as I2(300), and
            // the rest start empty.
            VARIANT* v = vars(i == position ? initial : shape[i] == 'c' ? I2(300) : Var(VT_EMPTY));
            declared.push_back(Ref(VT_VARIANT, v));
            vars_at.push_back(v);
        }
    }
    // The variable behind the i-th parameter, in declaration order.
    VARIANT& operator[](size_t i) { return *vars_at.at(i); }
};

using ScriptVariants = CvComTest;

struct ResultCase {
    const char* what;
    const char16_t* method;
    size_t position;  // declaration order
    VARIANT initial;  // what the variable held before
    const char* shown;
};

// The fake's reads: addresses 0x11223344, flags whose low byte is 0xA5,
// texts "text", value bytes 01..06, two devices with MACs 00:10:20:30:40:50
// and 01:11:21:31:41:51.
TEST_F(ScriptVariants, ResultsComeBackAsTheTypesScriptsRead)
{
    // Each case reads one parameter. 287454020 is 0x11223344 in decimal, and 165 is the flags' low
    // byte 0xA5.
    const ResultCase cases[] = {
        {"address as VT_I4", u"CvComGetLanIpAddr", 0, Var(VT_EMPTY), "I4 287454020"},
        {"mask as VT_I4", u"CvComGetLanIpAddr", 1, Var(VT_EMPTY), "I4 287454020"},
        {"integer parameter as VT_I4", u"CvComGetIntParm", 3, Var(VT_EMPTY), "I4 287454020"},
        {"WAN mode as VT_UI1", u"CvComGetWanConfig", 0, Var(VT_EMPTY), "UI1 165"},
        {"DNS access as VT_UI1", u"CvComGetDnsConfig", 8, Var(VT_EMPTY), "UI1 165"},
        {"Ferrylink state as VT_UI1", u"CvComGetFlConfig", 2, Var(VT_EMPTY), "UI1 165"},
        {"PPP user as VT_BSTR", u"CvComGetWanConfig", 2, Var(VT_EMPTY), "BSTR text"},
        {"PPP password as VT_BSTR", u"CvComGetWanConfig", 4, Var(VT_EMPTY), "BSTR text"},
        {"Ferrylink server as VT_BSTR", u"CvComGetFlConfig", 4, Var(VT_EMPTY), "BSTR text"},
        {"Harborline server as VT_BSTR", u"CvComGetHlConfig", 1, Var(VT_EMPTY), "BSTR text"},
        {"Harborline domain as VT_BSTR", u"CvComGetHlConfig", 5, Var(VT_EMPTY), "BSTR text"},
        {"Harborline client id as VT_BSTR", u"CvComGetHlConfig", 7, Var(VT_EMPTY), "BSTR text"},
        {"DNS domain as VT_BSTR", u"CvComGetDnsConfig", 2, Var(VT_EMPTY), "BSTR text"},
        {"DNS subnet as VT_BSTR", u"CvComGetDnsConfig", 4, Var(VT_EMPTY), "BSTR text"},
        {"device count as VT_I4", u"CvComGetDeviceList", 0, I2(300), "I4 2"},
        {"MAC list: the entries found, from 0", u"CvComGetDeviceList", 1, Var(VT_EMPTY),
         "UI1[0] 00 10 20 30 40 50 01 11 21 31 41 51"},
        {"value size: the bytes copied", u"CvComGetStringParm", 2, I2(300), "I4 6"},
        {"value: the bytes copied", u"CvComGetStringParm", 3, Var(VT_EMPTY),
         "UI1[0] 01 02 03 04 05 06"},
        // The kind of array follows what the variable held.
        {"MAC list into a script array", u"CvComGetDeviceList", 1, ScriptArray({}),
         "VARIANT[0] 00 10 20 30 40 50 01 11 21 31 41 51"},
        {"value into a script array", u"CvComGetStringParm", 3, ScriptArray({I4(9), I4(8)}),
         "VARIANT[0] 01 02 03 04 05 06"},
        {"MAC list into a byte array", u"CvComGetDeviceList", 1, ByteArray({7, 7}),
         "UI1[0] 00 10 20 30 40 50 01 11 21 31 41 51"},
        {"value where a text was", u"CvComGetStringParm", 3, Bstr(u"old"),
         "UI1[0] 01 02 03 04 05 06"},
        {"text where a script array was", u"CvComGetFlConfig", 4, ScriptArray({I4(1)}),
         "BSTR text"},
        {"address where a text was", u"CvComGetLanIpAddr", 0, Bstr(u"0.0.0.0"), "I4 287454020"},
        // What the method never writes stays as it was.
        {"Harborline port untouched", u"CvComGetHlConfig", 2, I2(7), "I2 7"},
        {"Harborline access untouched", u"CvComGetHlConfig", 3, Bstr(u"x"), "BSTR x"},
        {"Harborline heartbeat untouched", u"CvComGetHlConfig", 8, Var(VT_EMPTY), "empty"},
        {"text size untouched", u"CvComGetDnsConfig", 1, I2(300), "I2 300"},
    };
    for (const ResultCase& c : cases) {
        ReadCall call(c.method, c.position, c.initial);
        Vars rc;
        // pRc is appended last, as the method's final parameter, through a variable of its own.
        call.declared.push_back(Ref(VT_VARIANT, rc(Var(VT_EMPTY))));
        VARIANT result = Var(VT_EMPTY);
        // Seeded with 99, so the failure message shows which argument a refusal named, if any.
        UINT argErr = 99;
        ASSERT_EQ(Call(obj_, c.method, call.declared, &result, &argErr), S_OK)
            << c.what << ", argument " << argErr;
        EXPECT_EQ(Show(call[c.position]), c.shown) << c.what;
        // The same result code, 0, comes back both in the pRc variable and as the return value.
        EXPECT_EQ(Show(rc.all[0]), "I4 0") << c.what;
        EXPECT_EQ(Show(result), "I4 0") << c.what;
    }
}

TEST_F(ScriptVariants, NameListsComeBackAsTheirRecords)
{
    ReadCall call(u"CvComGetDeviceListExt");
    ASSERT_EQ(Call(obj_, u"CvComGetDeviceListExt", call.declared), S_OK);
    // Two devices. Positions 2 to 4 hold one 100-byte record per device, 200 bytes each.
    EXPECT_EQ(Show(call[0]), "I4 2");
    EXPECT_EQ(Bytes(call[2]), Records({"product 0", "product 1"}));
    EXPECT_EQ(Bytes(call[3]), Records({"fw 0", "fw 1"}));
    EXPECT_EQ(Bytes(call[4]), Records({"device 0", "device 1"}));
}

TEST_F(ScriptVariants, TextsComeBackAsUtf16OfTheirLatin1)
{
    // Six Latin-1 bytes; each becomes one UTF-16 unit, so 0xFC appears as 0x00FC at index 1.
    Fake().text = "J\xfcrgen";
    ReadCall call(u"CvComGetFlConfig");
    ASSERT_EQ(Call(obj_, u"CvComGetFlConfig", call.declared), S_OK);
    ASSERT_EQ(call[4].vt, VT_BSTR);
    ASSERT_EQ(SysStringLen(call[4].bstrVal), 6u);
    EXPECT_EQ(call[4].bstrVal[1], 0x00FC);
}

TEST_F(ScriptVariants, ResultCodeThroughAVariable)
{
    Fake().result = 2;
    Vars vars;
    VARIANT* ip = vars(Var(VT_EMPTY));
    // rc starts as a BSTR to show that the written result code replaces whatever the variable
    // held.
    VARIANT* rc = vars(Bstr(u"before"));
    VARIANT result = Var(VT_EMPTY);
    ASSERT_EQ(Call(obj_, u"CvComGetLanIpAddr",
                   {Ref(VT_VARIANT, ip), Ref(VT_VARIANT, vars(Var(VT_EMPTY))), Ref(VT_VARIANT, rc)},
                   &result),
              S_OK);
    EXPECT_EQ(Show(*rc), "I4 2");
    EXPECT_EQ(Show(result), "I4 2");
    // The address variable keeps its empty state because the read failed.
    EXPECT_EQ(Show(*ip), "empty") << "a failed read writes no address";
}

struct UntouchedCase {
    const char* what;
    const char16_t* method;
    int32_t fakeResult;
    size_t nullPosition;  // SIZE_MAX: none
    size_t position;
    VARIANT initial;
    const char* shown;
};

TEST_F(ScriptVariants, OutputsOnlyWhereTheMethodWritesThem)
{
    // In the first six cases the fake fails with fakeResult, and the variable at position must
    // keep its initial value. The device list is the exception: it is written despite the error.
    const UntouchedCase cases[] = {
        {"failed read leaves the address", u"CvComGetLanIpAddr", 3, SIZE_MAX, 0, Bstr(u"keep"),
         "BSTR keep"},
        {"failed read leaves the text", u"CvComGetHlConfig", 3, SIZE_MAX, 1, I2(7), "I2 7"},
        {"failed read leaves the byte", u"CvComGetWanConfig", 2, SIZE_MAX, 0, Var(VT_EMPTY),
         "empty"},
        {"failed value read leaves its size", u"CvComGetStringParm", 3, SIZE_MAX, 2, I2(300),
         "I2 300"},
        {"failed value read leaves its bytes", u"CvComGetStringParm", 3, SIZE_MAX, 3,
         ScriptArray({}), "VARIANT[0]"},
        {"device list written though the search reports an error", u"CvComGetDeviceList", 3,
         SIZE_MAX, 1, Var(VT_EMPTY), "UI1[0] 00 10 20 30 40 50 01 11 21 31 41 51"},
        {"null list: the count untouched", u"CvComGetDeviceList", 0, 1, 0, I2(300), "I2 300"},
        {"null address: the text untouched", u"CvComGetWanConfig", 0, 5, 2, Var(VT_EMPTY), "empty"},
    };
    for (const UntouchedCase& c : cases) {
        Fake().result = c.fakeResult;
        ReadCall call(c.method, c.position, c.initial);
        // The by-reference parameter at nullPosition is replaced by an empty value, which the
        // method receives as a null pointer, and then the call answers 1.
        if (c.nullPosition != SIZE_MAX)
            call.declared.at(c.nullPosition) = Var(VT_EMPTY);
        VARIANT result = Var(VT_EMPTY);
        ASSERT_EQ(Call(obj_, c.method, call.declared, &result), S_OK) << c.what;
        EXPECT_EQ(Show(call[c.position]), c.shown) << c.what;
        // The return value is the fake's result when every pointer is given, and 1 when one is
        // null.
        EXPECT_EQ(Show(result),
                  c.nullPosition == SIZE_MAX ? "I4 " + std::to_string(c.fakeResult)
                                             : std::string("I4 1"))
            << c.what;
    }
}

struct CountCase {
    const char* what;
    VARIANT count;
    int64_t asked;  // the capacity the device operation is given
    const char* countShown;
    size_t listBytes;
};

TEST_F(ScriptVariants, TheCountVariableSizesTheList)
{
    // The capacity is capped at 300, and -1 also asks for 300. Text "1" and R8 2.0 are converted
    // to numbers, and empty counts as 0. listBytes is six per device returned: I2(1) asks for 1,
    // gets one device and 6 bytes, and the count comes back as I4 1.
    const CountCase cases[] = {
        {"VT_I2 1", I2(1), 1, "I4 1", 6},
        {"VT_I2 300", I2(300), 300, "I4 2", 12},
        {"VT_I4 1000: capped", I4(1000), 300, "I4 2", 12},
        {"VT_I4 -1: the most", I4(-1), 300, "I4 2", 12},
        {"numeric text", Bstr(u"1"), 1, "I4 1", 6},
        {"VT_R8 2.0", R8(2.0), 2, "I4 2", 12},
        {"empty is 0", Var(VT_EMPTY), 0, "I4 0", 0},
    };
    for (const CountCase& c : cases) {
        Fake().calls.clear();
        ReadCall call(u"CvComGetDeviceList", 0, c.count);
        ASSERT_EQ(Call(obj_, u"CvComGetDeviceList", call.declared), S_OK) << c.what;
        ASSERT_EQ(Fake().calls.size(), 1u) << c.what;
        // ints.at(0) is the capacity that the device operation received.
        EXPECT_EQ(Fake().calls[0].ints.at(0), c.asked) << c.what;
        EXPECT_EQ(Show(call[0]), c.countShown) << c.what;
        // The list is a byte array even when no device was asked for.
        ASSERT_EQ(call[1].vt, VT_ARRAY | VT_UI1) << c.what;
        EXPECT_EQ(Bytes(call[1]).size(), c.listBytes) << c.what;
    }
}

struct SizeCase {
    const char* what;
    VARIANT size;
    int64_t asked;
    const char* dataShown;
};

TEST_F(ScriptVariants, TheSizeVariableBoundsTheValue)
{
    // ints.at(2) is the size passed on. A negative size becomes 0, and 100000 is passed unchanged,
    // but only the reply's 6 bytes come back.
    const SizeCase cases[] = {
        {"3 of 6 bytes", I2(3), 3, "UI1[0] 01 02 03"},
        {"negative holds nothing", I4(-5), 0, "UI1[0]"},
        {"far more than a reply holds", I4(100000), 100000, "UI1[0] 01 02 03 04 05 06"},
    };
    for (const SizeCase& c : cases) {
        Fake().calls.clear();
        ReadCall call(u"CvComGetStringParm", 2, c.size);
        ASSERT_EQ(Call(obj_, u"CvComGetStringParm", call.declared), S_OK) << c.what;
        ASSERT_EQ(Fake().calls.size(), 1u) << c.what;
        EXPECT_EQ(Fake().calls[0].ints.at(2), c.asked) << c.what;
        EXPECT_EQ(Show(call[3]), c.dataShown) << c.what;
    }
}

TEST_F(ScriptVariants, OldAndNewFormsMix)
{
    // The count by its own reference, the list through a variable.
    int32_t count = 1;
    Vars vars;
    VARIANT* list = vars(Var(VT_EMPTY));
    int32_t rc = -1;
    ASSERT_EQ(Call(obj_, u"CvComGetDeviceList",
                   {Ref(VT_I4, &count), Ref(VT_VARIANT, list), Ref(VT_I4, &rc)}),
              S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rc, 4);  // two answered, one asked for
    // With a capacity of 1, the list holds only the first MAC.
    EXPECT_EQ(Show(*list), "UI1[0] 00 10 20 30 40 50");
}

struct MacCase {
    const char* what;
    VARIANT arg;
    std::vector<int64_t> selected;
};

TEST_F(ScriptVariants, MacAddressAsTextArrayOrBytes)
{
    Vars vars;
    // The raw bytes serve the old form, a VT_UI1 reference to the first byte.
    uint8_t raw[6] = {2, 0x43, 0x56, 0, 0, 1};
    SAFEARRAY* referenced = SafeArrayCreateVector(VT_UI1, 0, 6);
    std::memcpy(referenced->pvData, raw, 6);
    VARIANT owner = Var(VT_ARRAY | VT_UI1);  // frees `referenced` with the test
    owner.parray = referenced;
    vars(owner);
    const std::vector<int64_t> mac = {0x02, 0x43, 0x56, 0x00, 0x00, 0x01};
    // Every form must select the same six bytes, which the fake records as its ints.
    const MacCase cases[] = {
        {"text", *vars(Bstr(u"02:43:56:00:00:01")), mac},
        {"text with '-', lower case",
         *vars(Bstr(u"0a-4b-56-00-00-01")),
         {0x0A, 0x4B, 0x56, 0x00, 0x00, 0x01}},
        {"text in a variable", Ref(VT_VARIANT, vars(Bstr(u"02:43:56:00:00:01"))), mac},
        {"byte array", *vars(ByteArray({2, 0x43, 0x56, 0, 0, 1})), mac},
        {"byte array in a variable", Ref(VT_VARIANT, vars(ByteArray({2, 0x43, 0x56, 0, 0, 1}))),
         mac},
        {"byte array by its own reference", Ref(VT_ARRAY | VT_UI1, &referenced), mac},
        {"script array of numbers",
         Ref(VT_VARIANT, vars(ScriptArray({I2(2), I4(0x43), R8(86.0), Bstr(u"0"), I2(0), I2(1)}))),
         mac},
        {"longer script array: the first six",
         *vars(ScriptArray({I2(2), I2(0x43), I2(0x56), I2(0), I2(0), I2(1), I2(0xFF)})), mac},
        {"bytes by reference, as before", Ref(VT_UI1, raw), mac},
    };
    for (const MacCase& c : cases) {
        Fake().calls.clear();
        VARIANT result = Var(VT_EMPTY);
        UINT argErr = 99;
        // CvComSelectDevice takes the MAC as its only argument.
        ASSERT_EQ(Call(obj_, u"CvComSelectDevice", {c.arg}, &result, &argErr), S_OK)
            << c.what << ", argument " << argErr;
        ASSERT_EQ(Fake().calls.size(), 1u) << c.what;
        EXPECT_EQ(Fake().calls[0].ints, c.selected) << c.what;
        EXPECT_EQ(Show(result), "I4 0") << c.what;
    }
}

struct DataCase {
    const char* what;
    int32_t length;
    VARIANT data;
    std::string sent;
};

TEST_F(ScriptVariants, ValueToWriteAsTextOrArray)
{
    Vars vars;
    // The value's bytes arrive as texts.at(0), and Length is passed on unchanged as ints.at(2).
    const DataCase cases[] = {
        {"text", 3, *vars(Bstr(u"abc")), "abc"},
        {"Latin-1 text", 6, *vars(Bstr(u"J\u00fcrgen")), "J\xfcrgen"},
        {"text in a variable", 3, Ref(VT_VARIANT, vars(Bstr(u"abc"))), "abc"},
        {"text, negative length: up to its end", -1, *vars(Bstr(u"abc")), "abc"},
        {"longer text: Length bytes", 2, *vars(Bstr(u"abc")), "ab"},
        {"byte array with a zero inside", 3, *vars(ByteArray({'A', 0, 'B'})),
         std::string("A\0B", 3)},
        {"script array", 2, Ref(VT_VARIANT, vars(ScriptArray({I2('o'), I2('k')}))), "ok"},
        {"empty text, no bytes", 0, *vars(Bstr(u"")), ""},
    };
    for (const DataCase& c : cases) {
        Fake().calls.clear();
        UINT argErr = 99;
        // In declaration order: two numbers, Length, then the value.
        ASSERT_EQ(Call(obj_, u"CvComSetStringParm", {I4(1), I4(2), I4(c.length), c.data}, nullptr,
                       &argErr),
                  S_OK)
            << c.what << ", argument " << argErr;
        ASSERT_EQ(Fake().calls.size(), 1u) << c.what;
        EXPECT_EQ(Fake().calls[0].texts.at(0), c.sent) << c.what;
        EXPECT_EQ(Fake().calls[0].ints.at(2), c.length) << c.what;
    }
}

struct RefusalCase {
    const char* what;
    const char16_t* method;
    std::vector<VARIANT> declared;
    HRESULT hr;
    UINT argErr;  // rgvarg index: the last argument is 0
};

TEST_F(ScriptVariants, WhatDoesNotFitIsRefusedBeforeAnyCall)
{
    Vars vars;
    // Good forms, each case below changes one thing.
    ASSERT_EQ(Call(obj_, u"CvComSelectDevice", {*vars(Bstr(u"02:43:56:00:00:01"))}), S_OK);
    ASSERT_EQ(Call(obj_, u"CvComSetStringParm", {I4(1), I4(2), I4(3), *vars(Bstr(u"abc"))}), S_OK);

    // A copy of a one-dimensional header followed by a second bound, with cDims set to 2, gives a
    // two-dimensional descriptor over twoDims's data. It lives on the stack and is not added to
    // Vars.
    SAFEARRAY* twoDims = SafeArrayCreateVector(VT_UI1, 0, 6);
    struct {
        SAFEARRAY head;
        SAFEARRAYBOUND second;
    } matrix{*twoDims, {1, 0}};
    matrix.head.cDims = 2;
    VARIANT matrixArg = Var(VT_ARRAY | VT_UI1);
    matrixArg.parray = &matrix.head;
    // An empty variable that the nesting cases refer to.
    VARIANT* nested = vars(Var(VT_EMPTY));
    // Shared by several cases and checked at the end, to show that refused calls left it alone.
    VARIANT* count = vars(I2(300));
    VARIANT* wordCount = vars(Bstr(u"three"));
    // 1e10 does not fit in an int.
    VARIANT* bigCount = vars(R8(1e10));
    VARIANT intArray = Var(VT_ARRAY | VT_I4);
    intArray.parray = SafeArrayCreateVector(VT_I4, 0, 6);
    // The VT_I4 array is owned by vars and freed with it.
    vars(intArray);
    // argErr is the rgvarg index, so a lone argument is 0, and the count variable, declared first
    // of two, is 1.
    const RefusalCase cases[] = {
        {"MAC text of five pairs",
         u"CvComSelectDevice",
         {*vars(Bstr(u"02:43:56:00:00"))},
         DISP_E_TYPEMISMATCH,
         0},
        {"MAC text with a non-hex digit",
         u"CvComSelectDevice",
         {*vars(Bstr(u"02:43:56:00:00:0g"))},
         DISP_E_TYPEMISMATCH,
         0},
        {"MAC text with mixed separators",
         u"CvComSelectDevice",
         {*vars(Bstr(u"02:43-56:00:00:01"))},
         DISP_E_TYPEMISMATCH,
         0},
        {"MAC text beyond Latin-1",
         u"CvComSelectDevice",
         {*vars(Bstr(u"02:43:56:00:00:\u0661"))},
         DISP_E_TYPEMISMATCH,
         0},
        {"MAC of five bytes",
         u"CvComSelectDevice",
         {*vars(ByteArray({2, 0x43, 0x56, 0, 0}))},
         DISP_E_TYPEMISMATCH,
         0},
        {"MAC element over a byte",
         u"CvComSelectDevice",
         {*vars(ScriptArray({I2(2), I2(0x43), I2(256), I2(0), I2(0), I2(1)}))},
         DISP_E_OVERFLOW,
         0},
        {"MAC element negative",
         u"CvComSelectDevice",
         {*vars(ScriptArray({I2(2), I2(0x43), I2(-1), I2(0), I2(0), I2(1)}))},
         DISP_E_OVERFLOW,
         0},
        {"MAC element not a number",
         u"CvComSelectDevice",
         {*vars(ScriptArray({I2(2), I2(0x43), Bstr(u"x"), I2(0), I2(0), I2(1)}))},
         DISP_E_TYPEMISMATCH,
         0},
        {"MAC as an array of VT_I4", u"CvComSelectDevice", {intArray}, DISP_E_TYPEMISMATCH, 0},
        {"MAC as a two-dimensional array",
         u"CvComSelectDevice",
         {matrixArg},
         DISP_E_TYPEMISMATCH,
         0},
        {"MAC as a number", u"CvComSelectDevice", {I4(2)}, DISP_E_TYPEMISMATCH, 0},
        {"value shorter than Length",
         u"CvComSetStringParm",
         {I4(1), I4(2), I4(4), *vars(Bstr(u"abc"))},
         DISP_E_TYPEMISMATCH,
         0},
        {"value beyond Latin-1",
         u"CvComSetStringParm",
         {I4(1), I4(2), I4(3), *vars(Bstr(u"ab\u20ac"))},
         DISP_E_TYPEMISMATCH,
         0},
        {"value element over a byte",
         u"CvComSetStringParm",
         {I4(1), I4(2), I4(3), *vars(ScriptArray({I2('a'), I2(300), I2('c')}))},
         DISP_E_OVERFLOW,
         0},
        {"count variable holding a word",
         u"CvComGetDeviceList",
         {Ref(VT_VARIANT, wordCount), Ref(VT_VARIANT, vars(Var(VT_EMPTY)))},
         DISP_E_TYPEMISMATCH,
         1},
        {"count variable over an int",
         u"CvComGetDeviceList",
         {Ref(VT_VARIANT, bigCount), Ref(VT_VARIANT, vars(Var(VT_EMPTY)))},
         DISP_E_OVERFLOW,
         1},
        {"list variable referring to another",
         u"CvComGetDeviceList",
         {Ref(VT_VARIANT, count), Ref(VT_VARIANT, vars(Ref(VT_VARIANT, nested)))},
         DISP_E_TYPEMISMATCH,
         0},
        {"null variable reference",
         u"CvComGetDeviceList",
         {Ref(VT_VARIANT, count), Ref(VT_VARIANT, nullptr)},
         DISP_E_TYPEMISMATCH,
         0},
        {"result variable referring to another",
         u"CvComGetDeviceList",
         {Ref(VT_VARIANT, count), Ref(VT_VARIANT, vars(Var(VT_EMPTY))),
          Ref(VT_VARIANT, vars(Ref(VT_VARIANT, nested)))},
         DISP_E_TYPEMISMATCH,
         0},
    };
    for (const RefusalCase& c : cases) {
        Fake().calls.clear();
        VARIANT result = Var(VT_EMPTY);
        UINT argErr = 99;
        EXPECT_EQ(Call(obj_, c.method, c.declared, &result, &argErr), c.hr) << c.what;
        EXPECT_EQ(argErr, c.argErr) << c.what;
        EXPECT_TRUE(Fake().calls.empty()) << c.what << ": refused calls reach no operation";
        // A refused call also leaves the result variant empty.
        EXPECT_EQ(result.vt, VT_EMPTY) << c.what;
    }
    EXPECT_EQ(Show(*count), "I2 300") << "a refused call writes no variable";
    // twoDims belongs to no Vars store, so it is destroyed here.
    EXPECT_EQ(SafeArrayDestroy(twoDims), S_OK);
}

}  // namespace
