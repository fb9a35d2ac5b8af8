// IDispatch: names to dispatch ids, and Invoke of every method by name with
// its arguments in COM's reverse order.
#include "interface_desc.h"
#include "object_fixture.h"

#include "comrt.h"
#include "variant_builders.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The interface's methods in slot order with their dispatch ids, and the
// device operation each one calls.
struct MethodRow {
    // UTF-16, as GetIDsOfNames takes it.
    const char16_t* name;
    DISPID id;
    // The op name that the fake records in FakeCall::op.
    const char* op;
};
// Rows are in slot order with ids 1 to 20. Two methods share DevDiscover, and CvComReboot reaches
// DevRebootWithLogin, not DevReboot.
const MethodRow kMethodRows[] = {
    {u"CvComSelectDevice", 1, "DevSelect"},
    {u"CvComGetDeviceList", 2, "DevDiscover"},
    {u"CvComLoginToDevice", 3, "DevLogin"},
    {u"CvComGetWanConfig", 4, "DevGetWan"},
    {u"CvComSetWanConfig", 5, "DevSetWan"},
    {u"CvComGetLanIpAddr", 6, "DevGetLan"},
    {u"CvComSetLanIpAddr", 7, "DevSetLan"},
    {u"CvComReboot", 8, "DevRebootWithLogin"},
    {u"CvComGetFlConfig", 9, "DevGetFlConfig"},
    {u"CvComSetFlConfig", 10, "DevSetFlConfig"},
    {u"CvComGetDeviceListExt", 11, "DevDiscover"},
    {u"CvComGetHlConfig", 12, "DevGetHlConfig"},
    {u"CvComSetHlConfig", 13, "DevSetHlConfig"},
    {u"CvComGetDnsConfig", 14, "DevGetDnsConfig"},
    {u"CvComSetDnsConfig", 15, "DevSetDnsConfig"},
    {u"CvComResetConfig", 16, "DevResetConfig"},
    {u"CvComGetIntParm", 17, "DevGetIntParm"},
    {u"CvComSetIntParm", 18, "DevSetIntParm"},
    {u"CvComGetStringParm", 19, "DevGetStringParm"},
    {u"CvComSetStringParm", 20, "DevSetStringParm"},
};

// A failed conversion fails the test, but the function still returns whatever s holds.
std::string Narrow(const char16_t* name)
{
    std::string s;
    EXPECT_TRUE(NarrowFromOle(name, &s));
    return s;
}

// The description's entry of a method, found by name: it says how to build
// the arguments, never which id to call.
const MethodDesc& Described(const std::string& name)
{
    // Exact, case-sensitive comparison, unlike GetIDsOfNames.
    for (const MethodDesc& m : InterfaceMethods())
        if (name == m.name)
            return m;
    // On a miss, the first entry is returned so the caller still has a valid reference. The test
    // then goes on with the wrong arguments.
    ADD_FAILURE() << "no description of " << name;
    return InterfaceMethods()[0];
}

// Arguments for one call, built from the description, in declaration order.
struct Args {
    // One VARIANT per described parameter except the last, which the loop below never builds.
    std::vector<VARIANT> declared;
    // Storage that by-reference VARIANTs point into. reserve(16) keeps push_back from reallocating
    // ints and shorts, which would leave the earlier pointers dangling. BSTR handles are copied by
    // value, so strings needs no reserve.
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<int32_t> ints;
    std::vector<int16_t> shorts;
    std::vector<BSTR> strings;

    explicit Args(const MethodDesc& m)
    {
        buffers.reserve(16);
        ints.reserve(16);
        shorts.reserve(16);
        // The i + 1 bound leaves out the final parameter and also copes with an empty parameter
        // list, since 0 + 1 < 0 is false.
        for (size_t i = 0; i + 1 < m.params.size(); ++i) {
            VARIANT v;
            VariantInit(&v);
            switch (m.params[i].kind) {
            case ArgKind::Short:
                v.vt = VT_I2;
                // Shorts get 10 + i, bytes 20 + i and ints 30 + i, so each recorded value tells
                // both its kind and its position i. A Byte at position 3, for example, arrives as
                // 23.
                v.iVal = static_cast<int16_t>(10 + i);
                break;
            case ArgKind::Byte:
                v.vt = VT_UI1;
                v.bVal = static_cast<uint8_t>(20 + i);
                break;
            case ArgKind::Int:
                v.vt = VT_I4;
                v.lVal = static_cast<int32_t>(30 + i);
                break;
            case ArgKind::Text:
                strings.push_back(
                    SysAllocString(std::u16string(u"t" + std::u16string(1, u'0' + i)).c_str()));
                v.vt = VT_BSTR;
                v.bstrVal = strings.back();
                break;
            case ArgKind::BytesIn:
            case ArgKind::BytesInOut:
            case ArgKind::ByteOut:
                // Each byte argument points at its own 30000-byte buffer filled with 1s.
                buffers.emplace_back(30000, 1);
                v.vt = VT_BYREF | VT_UI1;
                v.pbVal = buffers.back().data();
                break;
            case ArgKind::ShortOut:
                shorts.push_back(0);
                v.vt = VT_BYREF | VT_I2;
                v.piVal = &shorts.back();
                break;
            case ArgKind::IntOut:
            case ArgKind::IntInOut:
                ints.push_back(2);  // also a device-list count
                v.vt = VT_BYREF | VT_I4;
                v.plVal = &ints.back();
                break;
            case ArgKind::Retval:
                break;
            }
            // A Retval parameter inside the range is passed as VT_EMPTY.
            declared.push_back(v);
        }
    }
    // Only the BSTRs are owned. The VARIANTs in declared just borrow them and the buffers, so they
    // are not cleared.
    ~Args()
    {
        for (BSTR s : strings)
            SysFreeString(s);
    }
    // COM's order: the last argument first.
    std::vector<VARIANT> Reversed() const { return {declared.rbegin(), declared.rend()}; }
};

// Resolves a single name with locale 0. A failing lookup is recorded, and the returned id is then
// whatever was written, or 0.
DISPID IdOf(IDispatch* d, const char16_t* name)
{
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    return id;
}

HRESULT InvokeWith(IDispatch* d, DISPID id, std::vector<VARIANT>& args, VARIANT* result,
                   UINT* argErr = nullptr)
{
    // No named arguments, and the fields are rgvarg, rgdispidNamedArgs, cArgs, cNamedArgs. args
    // must already be in reverse order, last argument at index 0.
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    return d->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, argErr);
}

using Dispatch = CvComTest;

// For every row, the test checks the name's id, the help text, exactly one recorded operation with
// the row's op, and a VT_I4 result carrying the operation's return value.
TEST_F(Dispatch, EveryNameHasItsDispatchIdAndInvokeByIdCallsItsOperation)
{
    // Every fake operation now returns 2, so a result of 2 proves it came from the operation
    // rather than a default 0. DevSelect returns nothing, which is why id 1 yields 0.
    Fake().result = 2;
    // The 20 described methods match the 20 rows, so the loop covers the whole interface.
    ASSERT_EQ(InterfaceMethods().size(), 20u);
    for (const MethodRow& row : kMethodRows) {
        const std::string name = Narrow(row.name);
        EXPECT_EQ(IdOf(obj_, row.name), row.id) << name;

        const MethodDesc& m = Described(name);
        EXPECT_EQ(std::string(m.help), "method " + name);
        Fake().calls.clear();
        Args args(m);
        std::vector<VARIANT> reversed = args.Reversed();
        VARIANT result;
        VariantInit(&result);
        // The sentinel 99 shows in the failure message when Invoke leaves argErr unset.
        UINT argErr = 99;
        ASSERT_EQ(InvokeWith(obj_, row.id, reversed, &result, &argErr), S_OK)
            << name << " arg " << argErr;
        ASSERT_EQ(Fake().calls.size(), 1u) << name;
        EXPECT_EQ(Fake().calls[0].op, row.op) << name;
        EXPECT_EQ(result.vt, VT_I4) << name;
        EXPECT_EQ(result.lVal, row.id == 1 ? 0 : 2) << name;  // selection has no traffic
    }
}

TEST_F(Dispatch, ArgumentsArriveInDeclarationOrder)
{
    // CvComSetDnsConfig(MasterDnsIpAddr, pMasterDnsDomain, pMasterDnsSubnet, UseIspDns,
    //                   PrimaryDnsIpAddr, SecondaryDnsIpAddr, DnsAccess)
    const MethodDesc* m = FindMethod(IdOf(obj_, u"cvcomsetdnsconfig"));  // names ignore case
    ASSERT_NE(m, nullptr);
    Args args(*m);
    std::vector<VARIANT> reversed = args.Reversed();
    VARIANT result;
    ASSERT_EQ(InvokeWith(obj_, m->dispid, reversed, &result), S_OK);
    ASSERT_EQ(Fake().calls.size(), 1u);
    // Worked example: MasterDnsIpAddr is the Int at position 0, giving 30. The Byte at 3 gives 23,
    // the Ints at 4 and 5 give 34 and 35, and the Byte at 6 gives 26. So positions 0, 3, 4, 5 and
    // 6 arrived in declaration order, and the texts t1 and t2 came from positions 1 and 2.
    EXPECT_EQ(Fake().calls[0].ints, (std::vector<int64_t>{30, 23, 34, 35, 26}));
    EXPECT_EQ(Fake().calls[0].texts, (std::vector<std::string>{"t1", "t2"}));
}

TEST_F(Dispatch, IntegerConversionsAndTheirLimits)
{
    DISPID setInt = IdOf(obj_, u"CvComSetIntParm");  // (short, short, unsigned char, int)
    // Lists the arguments already reversed, with ItemId fixed to the short 5. In rgvarg, index 3
    // is then the subject, 2 the item, 1 the type and 0 the data.
    auto call = [&](VARIANT subject, VARIANT type, VARIANT data, UINT* argErr) {
        VARIANT item;
        VariantInit(&item);
        item.vt = VT_I2;
        item.iVal = 5;
        std::vector<VARIANT> args = {data, type, item, subject};
        VARIANT result;
        VariantInit(&result);
        return InvokeWith(obj_, setInt, args, &result, argErr);
    };
    auto I4 = [](int32_t x) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = x;
        return v;
    };
    auto UI4 = [](uint32_t x) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_UI4;
        v.ulVal = x;
        return v;
    };
    UINT argErr = 99;
    ASSERT_EQ(call(I4(0x8300), I4(2), UI4(0xFFFFFF00u), &argErr), S_OK);  // 16-bit id as unsigned
    // -32000 read as 16 unsigned bits is 65536 - 32000 = 33536, which is 0x8300. 255 is the top of
    // a byte, and -1 passes through as an int.
    ASSERT_EQ(call(I4(-32000), I4(255), I4(-1), &argErr), S_OK);
    ASSERT_EQ(Fake().calls.size(), 2u);
    // 0xFFFFFF00 as a 32-bit signed int is -256, so an unsigned 32-bit VARIANT is reinterpreted
    // rather than refused.
    EXPECT_EQ(Fake().calls[0].ints, (std::vector<int64_t>{0x8300, 5, 2, -256}));
    EXPECT_EQ(Fake().calls[1].ints, (std::vector<int64_t>{0x8300, 5, 255, -1}));

    // 70000 does not fit in 16 bits, signed or unsigned.
    EXPECT_EQ(call(I4(70000), I4(2), I4(0), &argErr), DISP_E_OVERFLOW);
    EXPECT_EQ(argErr, 3u);  // the subject is the last of rgvarg
    // 256 is one past a byte, and the type is at rgvarg index 1.
    EXPECT_EQ(call(I4(1), I4(256), I4(0), &argErr), DISP_E_OVERFLOW);
    EXPECT_EQ(argErr, 1u);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    // A BSTR where the Data int is expected is refused at rgvarg index 0.
    EXPECT_EQ(call(I4(1), I4(2), text, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
    EXPECT_EQ(Fake().calls.size(), 2u) << "refused calls reach no device operation";
}

// BSTRs for one test, freed with it.
struct Bstrs {
    // BSTRs allocated for one test. Each handle stays valid until the Bstrs object is destroyed,
    // so the case tables can hold them across the loop.
    std::vector<BSTR> all;
    BSTR operator()(const char16_t* text)
    {
        all.push_back(SysAllocString(text));
        return all.back();
    }
    ~Bstrs()
    {
        for (BSTR b : all)
            SysFreeString(b);
    }
};

// Calls `method` with the description's default arguments, argument
// `position` (declaration order) replaced by `arg`.
HRESULT CallWith(IDispatch* d, const char16_t* method, size_t position, const VARIANT& arg,
                 UINT* argErr)
{
    // The description only builds the arguments. The id comes separately from IdOf, so a wrong id
    // in the component is not masked by the description.
    const MethodDesc& m = Described(Narrow(method));
    Args args(m);
    // at() throws on a position past the built arguments instead of writing out of range.
    args.declared.at(position) = arg;
    std::vector<VARIANT> reversed = args.Reversed();
    VARIANT result;
    VariantInit(&result);
    return InvokeWith(d, IdOf(d, method), reversed, &result, argErr);
}

// CvComSetIntParm(SubjectId short, ItemId short, DataType unsigned char, Data int):
// what a script sends, and what the device operation receives (the subject
// as its 16 bits, the type as its byte).
struct NumberCase {
    const char* what;
    // Declaration order: 0 subject, 1 item, 2 type, 3 data.
    size_t position;
    VARIANT arg;
    // Compared with FakeCall::ints at the same index, since DevSetIntParm records subject, item,
    // type and value in that order.
    int64_t received;
};

TEST_F(Dispatch, ScriptArgumentsCoerceToNumbersAsComDoes)
{
    // Locals that the Ref cases point at; they must outlive the whole loop.
    int32_t i4 = 42;
    int16_t i2 = -32000;
    uint8_t ui1 = 7;
    double r8 = 2.5;
    VARIANT_BOOL vbool = VARIANT_TRUE;
    Bstrs b;
    BSTR bstr = b(u" 17 ");
    VARIANT inner = I4(1234);
    VARIANT innerRef = Ref(VT_I4, &i4);
    VARIANT innerText = Str(b(u"12"));
    // Worked examples: -32000 by reference arrives as 0x8300 (its 16 bits). Halves round to even,
    // so 2.5 becomes 2 and 3.5 becomes 4. 4294967295.0 into the int arrives as -1 because the
    // unsigned 32-bit range is accepted. VARIANT_TRUE narrows to 0xFFFF as a short and to 255 as a
    // byte. "1e-400" becomes 0.
    const NumberCase cases[] = {
        {"VT_BYREF|VT_I4 read through", 3, Ref(VT_I4, &i4), 42},
        {"VT_BYREF|VT_I2 read through", 0, Ref(VT_I2, &i2), 0x8300},
        {"VT_BYREF|VT_UI1 read through", 2, Ref(VT_UI1, &ui1), 7},
        {"VT_BYREF|VT_R8 read through and rounded", 3, Ref(VT_R8, &r8), 2},
        {"VT_BYREF|VT_BOOL read through", 3, Ref(VT_BOOL, &vbool), -1},
        {"VT_BYREF|VT_BSTR read through and parsed", 3, Ref(VT_BSTR, &bstr), 17},
        {"VT_BYREF|VT_VARIANT unwrapped", 3, Ref(VT_VARIANT, &inner), 1234},
        {"VT_BYREF|VT_VARIANT of a reference", 3, Ref(VT_VARIANT, &innerRef), 42},
        {"VT_BYREF|VT_VARIANT of a text", 3, Ref(VT_VARIANT, &innerText), 12},
        {"VT_R8 half rounds to even, down", 3, R8(2.5), 2},
        {"VT_R8 half rounds to even, up", 3, R8(3.5), 4},
        {"VT_R8 negative half to even", 3, R8(-2.5), -2},
        {"VT_R8 below half", 3, R8(2.4999), 2},
        {"VT_R8 above half", 3, R8(-2.6), -3},
        {"VT_R8 top of a short", 0, R8(65535.4), 65535},
        {"VT_R8 top of a byte", 2, R8(255.4), 255},
        {"VT_R8 top of an int", 3, R8(4294967295.0), -1},
        {"VT_R8 bottom of an int", 3, R8(-2147483648.4), INT32_MIN},
        {"VT_R4 rounded", 3, R4(1.5f), 2},
        {"VT_BOOL true is -1", 3, Bool(VARIANT_TRUE), -1},
        {"VT_BOOL false is 0", 3, Bool(VARIANT_FALSE), 0},
        {"VT_BOOL true as a short", 0, Bool(VARIANT_TRUE), 0xFFFF},
        {"VT_BOOL true as a byte is 255", 2, Bool(VARIANT_TRUE), 255},
        {"VT_BSTR with blanks", 3, Str(b(u" \t42 ")), 42},
        {"VT_BSTR negative", 3, Str(b(u"-7")), -7},
        {"VT_BSTR with plus", 0, Str(b(u"+3")), 3},
        {"VT_BSTR fraction rounded", 3, Str(b(u"1.5")), 2},
        {"VT_BSTR exponent", 3, Str(b(u"2.5E1")), 25},
        {"VT_BSTR leading point", 2, Str(b(u".6")), 1},
        {"VT_BSTR trailing point", 2, Str(b(u"9.")), 9},
        {"VT_BSTR unsigned 32 bits", 3, Str(b(u"4294967295")), -1},
        {"VT_BSTR far below one", 3, Str(b(u"1e-400")), 0},
        {"VT_BSTR many zeros", 3, Str(b(u"0000000000000000000000000000000000000000005")), 5},
        {"VT_EMPTY is 0", 3, Var(VT_EMPTY), 0},
        {"VT_I8 in range", 3, I8(-5), -5},
        {"VT_UI8 in range", 3, UI8(4294967295u), -1},
    };
    // Calls are cleared for each case so that index 0 is this case's call, and argErr names the
    // refused argument if one is refused.
    for (const NumberCase& c : cases) {
        Fake().calls.clear();
        UINT argErr = 99;
        ASSERT_EQ(CallWith(obj_, u"CvComSetIntParm", c.position, c.arg, &argErr), S_OK)
            << c.what << ", argument " << argErr;
        ASSERT_EQ(Fake().calls.size(), 1u) << c.what;
        EXPECT_EQ(Fake().calls[0].ints.at(c.position), c.received) << c.what;
    }
}

// CvComSetFlConfig(tFlMode, FlState, pFlServer LPSTR): the text the device
// operation receives.
struct TextCase {
    const char* what;
    VARIANT arg;
    // Compared with texts[0], the one text DevSetFlConfig records.
    const char* received;
};

TEST_F(Dispatch, ScriptArgumentsCoerceToTextsAsComDoes)
{
    // The array keeps the literal's terminator, which ends the text read through the byte
    // reference.
    uint8_t bytes[] = "raw";
    int32_t i4 = -12;
    Bstrs b;
    BSTR bstr = b(u"host.example");
    VARIANT inner = Str(b(u"inner"));
    VARIANT innerBytes = Ref(VT_UI1, bytes);
    // Numbers print in decimal. A double uses 15 significant digits, so 0.1 + 0.2 prints as 0.3. A
    // float uses 7, so 0.1f prints as 0.1. Large values use a capital E with a sign, as in 1E+20.
    const TextCase cases[] = {
        {"VT_BYREF|VT_BSTR read through", Ref(VT_BSTR, &bstr), "host.example"},
        {"VT_BYREF|VT_VARIANT unwrapped", Ref(VT_VARIANT, &inner), "inner"},
        {"VT_BYREF|VT_VARIANT of bytes", Ref(VT_VARIANT, &innerBytes), "raw"},
        {"VT_BYREF|VT_I4 as decimal", Ref(VT_I4, &i4), "-12"},
        {"VT_I4 as decimal", I4(1234), "1234"},
        {"VT_UI8 as decimal", UI8(18446744073709551615u), "18446744073709551615"},
        {"VT_BOOL true is -1", Bool(VARIANT_TRUE), "-1"},
        {"VT_R8 fraction", R8(1.5), "1.5"},
        {"VT_R8 large, capital exponent", R8(1e20), "1E+20"},
        {"VT_R8 15 digits", R8(0.1 + 0.2), "0.3"},
        {"VT_R4 7 digits", R4(0.1f), "0.1"},
    };
    for (const TextCase& c : cases) {
        Fake().calls.clear();
        UINT argErr = 99;
        ASSERT_EQ(CallWith(obj_, u"CvComSetFlConfig", 2, c.arg, &argErr), S_OK)
            << c.what << ", argument " << argErr;
        ASSERT_EQ(Fake().calls.size(), 1u) << c.what;
        EXPECT_EQ(Fake().calls[0].texts.at(0), c.received) << c.what;
    }
}

// What no coercion makes fit: the code, and in *puArgErr the argument's
// rgvarg index (the last argument is 0).
struct RefusalCase {
    const char* what;
    const char16_t* method;
    size_t position;  // declaration order
    VARIANT arg;
    HRESULT hr;
    // The rgvarg index, which equals the number of passed arguments minus 1 minus position. For
    // CvComSetIntParm's four arguments, position 0 gives 3.
    UINT argErr;
};

TEST_F(Dispatch, ScriptArgumentsThatDoNotFitAreRefusedByPosition)
{
    int32_t i4 = 5;
    // 1e10 overflows an int. nested is a reference to a VARIANT that is itself a reference, a
    // second level that is refused.
    VARIANT innerOver = R8(1e10);
    VARIANT nested = Ref(VT_VARIANT, &innerOver);
    Bstrs b;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Worked examples: 65535.5 rounds to 65536, past 16 bits. 255.5 rounds half to even, giving
    // 256. -0.6 rounds to -1, below a byte. 4294967295.5 rounds to 4294967296. Output parameters
    // are refused when passed by value, through a nested reference, or as a reference of another
    // type.
    const RefusalCase cases[] = {
        {"VT_R8 over a short", u"CvComSetIntParm", 0, R8(65535.5), DISP_E_OVERFLOW, 3},
        {"VT_R8 under a short", u"CvComSetIntParm", 1, R8(-32768.6), DISP_E_OVERFLOW, 2},
        {"VT_R8 rounds over a byte", u"CvComSetIntParm", 2, R8(255.5), DISP_E_OVERFLOW, 1},
        {"VT_R8 negative for a byte", u"CvComSetIntParm", 2, R8(-0.6), DISP_E_OVERFLOW, 1},
        {"VT_R8 rounds over an int", u"CvComSetIntParm", 3, R8(4294967295.5), DISP_E_OVERFLOW, 0},
        {"VT_R8 NaN", u"CvComSetIntParm", 3, R8(nan), DISP_E_OVERFLOW, 0},
        {"VT_R8 infinity", u"CvComSetIntParm", 3, R8(-inf), DISP_E_OVERFLOW, 0},
        {"VT_R4 over a byte", u"CvComSetIntParm", 2, R4(300.0f), DISP_E_OVERFLOW, 1},
        {"VT_BYREF|VT_VARIANT of an overflow", u"CvComSetIntParm", 3, Ref(VT_VARIANT, &innerOver),
         DISP_E_OVERFLOW, 0},
        {"VT_BSTR over a short", u"CvComSetIntParm", 0, Str(b(u"70000")), DISP_E_OVERFLOW, 3},
        {"VT_BSTR beyond every range", u"CvComSetIntParm", 3, Str(b(u"1e999")), DISP_E_OVERFLOW, 0},
        {"VT_UI8 over an int", u"CvComSetIntParm", 3, UI8(1ull << 63), DISP_E_OVERFLOW, 0},
        {"VT_BSTR not a number", u"CvComSetIntParm", 3, Str(b(u"abc")), DISP_E_TYPEMISMATCH, 0},
        {"VT_BSTR empty", u"CvComSetIntParm", 3, Str(b(u"")), DISP_E_TYPEMISMATCH, 0},
        {"VT_BSTR blanks only", u"CvComSetIntParm", 1, Str(b(u"  ")), DISP_E_TYPEMISMATCH, 2},
        {"VT_BSTR two numbers", u"CvComSetIntParm", 3, Str(b(u"1 2")), DISP_E_TYPEMISMATCH, 0},
        {"VT_BSTR exponent without digits", u"CvComSetIntParm", 3, Str(b(u"1e")),
         DISP_E_TYPEMISMATCH, 0},
        {"VT_BSTR point alone", u"CvComSetIntParm", 3, Str(b(u".")), DISP_E_TYPEMISMATCH, 0},
        {"VT_BSTR hexadecimal", u"CvComSetIntParm", 3, Str(b(u"0x10")), DISP_E_TYPEMISMATCH, 0},
        {"VT_BSTR beyond ASCII", u"CvComSetIntParm", 3, Str(b(u"\uff11")), DISP_E_TYPEMISMATCH, 0},
        {"VT_BSTR null for a number", u"CvComSetIntParm", 3, Str(nullptr), DISP_E_TYPEMISMATCH, 0},
        {"VT_NULL for a number", u"CvComSetIntParm", 2, Var(VT_NULL), DISP_E_TYPEMISMATCH, 1},
        {"VT_ERROR (missing) for a number", u"CvComSetIntParm", 3, Var(VT_ERROR),
         DISP_E_TYPEMISMATCH, 0},
        {"VT_DISPATCH for a number", u"CvComSetIntParm", 3, Var(VT_DISPATCH), DISP_E_TYPEMISMATCH,
         0},
        {"null VT_BYREF|VT_I4", u"CvComSetIntParm", 3, Ref(VT_I4, nullptr), DISP_E_TYPEMISMATCH, 0},
        {"null VT_BYREF|VT_VARIANT", u"CvComSetIntParm", 3, Ref(VT_VARIANT, nullptr),
         DISP_E_TYPEMISMATCH, 0},
        {"VT_BYREF|VT_VARIANT of another", u"CvComSetIntParm", 3, Ref(VT_VARIANT, &nested),
         DISP_E_TYPEMISMATCH, 0},
        {"VT_BYREF|VT_ERROR", u"CvComSetIntParm", 3, Ref(VT_ERROR, &i4), DISP_E_TYPEMISMATCH, 0},
        {"VT_R8 NaN for a text", u"CvComSetFlConfig", 2, R8(nan), DISP_E_TYPEMISMATCH, 0},
        {"VT_ERROR for a text", u"CvComSetFlConfig", 2, Var(VT_ERROR), DISP_E_TYPEMISMATCH, 0},
        {"VT_BSTR beyond Latin-1", u"CvComSetFlConfig", 2, Str(b(u"\u20ac")), DISP_E_TYPEMISMATCH,
         0},
        {"[out] int* by value", u"CvComGetIntParm", 3, I4(0), DISP_E_TYPEMISMATCH, 0},
        {"[out] int* as VT_BYREF|VT_VARIANT of another", u"CvComGetIntParm", 3,
         Ref(VT_VARIANT, &nested), DISP_E_TYPEMISMATCH, 0},
        {"[out] int* as VT_BYREF|VT_R8", u"CvComGetIntParm", 3, Ref(VT_R8, &i4),
         DISP_E_TYPEMISMATCH, 0},
        {"[in, out] int* as VT_BYREF|VT_I2", u"CvComGetStringParm", 2, Ref(VT_I2, &i4),
         DISP_E_TYPEMISMATCH, 1},
        {"[out] short* as VT_BYREF|VT_I4", u"CvComGetHlConfig", 2, Ref(VT_I4, &i4),
         DISP_E_TYPEMISMATCH, 6},
    };
    // Each refusal must give its code and position, and must stop before any device operation is
    // called.
    for (const RefusalCase& c : cases) {
        Fake().calls.clear();
        UINT argErr = 99;
        EXPECT_EQ(CallWith(obj_, c.method, c.position, c.arg, &argErr), c.hr) << c.what;
        EXPECT_EQ(argErr, c.argErr) << c.what;
        EXPECT_TRUE(Fake().calls.empty()) << c.what << ": refused calls reach no operation";
    }
}

TEST_F(Dispatch, TextsTravelAsLatin1BstrOrByteReference)
{
    // The args array is in rgvarg order: index 2 is the user name, 1 the password and 0 the new
    // password.
    DISPID login = IdOf(obj_, u"CvComLoginToDevice");
    // U+00FC is within Latin-1, so it arrives as the single byte 0xFC.
    BSTR user = SysAllocString(u"J\u00fcrgen");
    uint8_t password[] = "pw";
    VARIANT args[3];
    for (VARIANT& v : args)
        VariantInit(&v);
    args[2].vt = VT_BSTR;
    args[2].bstrVal = user;
    args[1].vt = VT_BYREF | VT_UI1;
    args[1].pbVal = password;
    args[0].vt = VT_EMPTY;  // no new password
    std::vector<VARIANT> list(args, args + 3);
    VARIANT result;
    ASSERT_EQ(InvokeWith(obj_, login, list, &result), S_OK);
    ASSERT_EQ(Fake().calls.size(), 1u);
    // The VT_EMPTY new password reaches DevLogin as null, which Show records as "<null>".
    EXPECT_EQ(Fake().calls[0].texts, (std::vector<std::string>{"J\xfcrgen", "pw", "<null>"}));
    SysFreeString(user);

    BSTR wide = SysAllocString(u"\u20ac");  // not Latin-1
    list[2].bstrVal = wide;
    UINT argErr = 99;
    // U+20AC has no Latin-1 byte. Index 2 is the user name's rgvarg position.
    EXPECT_EQ(InvokeWith(obj_, login, list, &result, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 2u);
    SysFreeString(wide);

    // A missing required text reaches the method as null: result 1.
    list[2].vt = VT_NULL;
    ASSERT_EQ(InvokeWith(obj_, login, list, &result), S_OK);
    EXPECT_EQ(result.lVal, 1);
}

// With no VARIANT for the result, the method's result is written through an extra trailing
// by-reference argument, which is rgvarg index 0.
TEST_F(Dispatch, ResultAsTrailingReferenceArgument)
{
    DISPID getLan = IdOf(obj_, u"CvComGetLanIpAddr");
    int32_t ip = 0, mask = 0, rc = -1;
    VARIANT args[3];
    for (VARIANT& v : args) {
        VariantInit(&v);
        v.vt = VT_BYREF | VT_I4;
    }
    args[2].plVal = &ip;
    args[1].plVal = &mask;
    args[0].plVal = &rc;
    std::vector<VARIANT> list(args, args + 3);
    // rc changing from -1 to 0 shows the result went into args[0], while ip and mask got the
    // fake's intValue.
    ASSERT_EQ(InvokeWith(obj_, getLan, list, nullptr), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ip, Fake().intValue);
    EXPECT_EQ(mask, Fake().intValue);
}

// The refusals are, in order: an unknown id, a riid other than IID_NULL, a property get, two
// arguments for CvComReboot, and a named argument. None may reach an operation; only the final
// plain call does.
TEST_F(Dispatch, RefusesWhatItCannotCall)
{
    DISPID reboot = IdOf(obj_, u"CvComReboot");
    std::vector<VARIANT> none;
    VARIANT result;
    DISPPARAMS empty{nullptr, nullptr, 0, 0};
    EXPECT_EQ(obj_->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &empty, &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(
        obj_->Invoke(reboot, IID_IDispatch, 0, DISPATCH_METHOD, &empty, &result, nullptr, nullptr),
        DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(
        obj_->Invoke(reboot, IID_NULL, 0, DISPATCH_PROPERTYGET, &empty, &result, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);
    VARIANT extra[2];
    for (VARIANT& v : extra) {
        VariantInit(&v);
        v.vt = VT_I4;
    }
    DISPPARAMS tooMany{extra, nullptr, 2, 0};
    EXPECT_EQ(
        obj_->Invoke(reboot, IID_NULL, 0, DISPATCH_METHOD, &tooMany, &result, nullptr, nullptr),
        DISP_E_BADPARAMCOUNT);
    DISPID named = 0;
    DISPPARAMS withNamed{extra, &named, 1, 1};
    EXPECT_EQ(
        obj_->Invoke(reboot, IID_NULL, 0, DISPATCH_METHOD, &withNamed, &result, nullptr, nullptr),
        DISP_E_NONAMEDARGS);
    EXPECT_TRUE(Fake().calls.empty());
    ASSERT_EQ(InvokeWith(obj_, reboot, none, &result), S_OK);
    EXPECT_EQ(Fake().calls.size(), 1u);
}

TEST_F(Dispatch, NamesOfMethodsAndParameters)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"CvComGetStringParm"), const_cast<LPOLESTR>(u"psize"),
                        const_cast<LPOLESTR>(u"nope")};
    DISPID ids[3] = {0, 0, 0};
    // One unknown name fails the whole call with DISP_E_UNKNOWNNAME, but the known names still get
    // their ids.
    EXPECT_EQ(obj_->GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 19);
    // Names after the first are the method's parameters, matched ignoring case. Each one's id is
    // its position.
    EXPECT_EQ(ids[1], 2);  // position of pSize
    EXPECT_EQ(ids[2], DISPID_UNKNOWN);
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"CvComFly")};
    EXPECT_EQ(obj_->GetIDsOfNames(IID_NULL, unknown, 1, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    UINT count = 7;
    // The component offers no type information, so count drops from 7 to 0.
    EXPECT_EQ(obj_->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

}  // namespace
