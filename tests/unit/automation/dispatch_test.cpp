// IDispatch: names to dispatch ids, and Invoke of every method by name with
// its arguments in COM's reverse order.
#include "interface_desc.h"
#include "object_fixture.h"

#include "comrt.h"

#include <cstring>
#include <map>

namespace {

const std::map<std::string, std::string> kOperation = {
    {"CvComSelectDevice", "DevSelect"},         {"CvComGetDeviceList", "DevDiscover"},
    {"CvComLoginToDevice", "DevLogin"},         {"CvComGetWanConfig", "DevGetWan"},
    {"CvComSetWanConfig", "DevSetWan"},         {"CvComGetLanIpAddr", "DevGetLan"},
    {"CvComSetLanIpAddr", "DevSetLan"},         {"CvComReboot", "DevRebootWithLogin"},
    {"CvComGetFlConfig", "DevGetFlConfig"},     {"CvComSetFlConfig", "DevSetFlConfig"},
    {"CvComGetDeviceListExt", "DevDiscover"},   {"CvComGetHlConfig", "DevGetHlConfig"},
    {"CvComSetHlConfig", "DevSetHlConfig"},     {"CvComGetDnsConfig", "DevGetDnsConfig"},
    {"CvComSetDnsConfig", "DevSetDnsConfig"},   {"CvComResetConfig", "DevResetConfig"},
    {"CvComGetIntParm", "DevGetIntParm"},       {"CvComSetIntParm", "DevSetIntParm"},
    {"CvComGetStringParm", "DevGetStringParm"}, {"CvComSetStringParm", "DevSetStringParm"},
};

// Arguments for one call, built from the description, in declaration order.
struct Args {
    std::vector<VARIANT> declared;
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<int32_t> ints;
    std::vector<int16_t> shorts;
    std::vector<BSTR> strings;

    explicit Args(const MethodDesc& m)
    {
        buffers.reserve(16);
        ints.reserve(16);
        shorts.reserve(16);
        for (size_t i = 0; i + 1 < m.params.size(); ++i) {
            VARIANT v;
            VariantInit(&v);
            switch (m.params[i].kind) {
            case ArgKind::Short:
                v.vt = VT_I2;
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
            declared.push_back(v);
        }
    }
    ~Args()
    {
        for (BSTR s : strings)
            SysFreeString(s);
    }
    // COM's order: the last argument first.
    std::vector<VARIANT> Reversed() const { return {declared.rbegin(), declared.rend()}; }
};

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
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    return d->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, argErr);
}

using Dispatch = CvComTest;

TEST_F(Dispatch, EveryMethodByNameThroughInvoke)
{
    Fake().result = 2;
    auto methods = InterfaceMethods();
    ASSERT_EQ(methods.size(), 20u);
    for (size_t i = 0; i < methods.size(); ++i) {
        const MethodDesc& m = methods[i];
        EXPECT_EQ(m.dispid, static_cast<DISPID>(i + 1));
        EXPECT_EQ(std::string(m.help), std::string("method ") + m.name);
        std::u16string name = OleFromNarrow(m.name);
        DISPID id = IdOf(obj_, name.c_str());
        EXPECT_EQ(id, m.dispid) << m.name;

        Fake().calls.clear();
        Args args(m);
        std::vector<VARIANT> reversed = args.Reversed();
        VARIANT result;
        VariantInit(&result);
        UINT argErr = 99;
        ASSERT_EQ(InvokeWith(obj_, id, reversed, &result, &argErr), S_OK)
            << m.name << " arg " << argErr;
        ASSERT_EQ(Fake().calls.size(), 1u) << m.name;
        EXPECT_EQ(Fake().calls[0].op, kOperation.at(m.name)) << m.name;
        EXPECT_EQ(result.vt, VT_I4) << m.name;
        EXPECT_EQ(result.lVal, m.dispid == 1 ? 0 : 2) << m.name;  // selection has no traffic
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
    EXPECT_EQ(Fake().calls[0].ints, (std::vector<int64_t>{30, 23, 34, 35, 26}));
    EXPECT_EQ(Fake().calls[0].texts, (std::vector<std::string>{"t1", "t2"}));
}

TEST_F(Dispatch, IntegerConversionsAndTheirLimits)
{
    DISPID setInt = IdOf(obj_, u"CvComSetIntParm");  // (short, short, unsigned char, int)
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
    ASSERT_EQ(call(I4(-32000), I4(255), I4(-1), &argErr), S_OK);
    ASSERT_EQ(Fake().calls.size(), 2u);
    EXPECT_EQ(Fake().calls[0].ints, (std::vector<int64_t>{0x8300, 5, 2, -256}));
    EXPECT_EQ(Fake().calls[1].ints, (std::vector<int64_t>{0x8300, 5, 255, -1}));

    EXPECT_EQ(call(I4(70000), I4(2), I4(0), &argErr), DISP_E_OVERFLOW);
    EXPECT_EQ(argErr, 3u);  // the subject is the last of rgvarg
    EXPECT_EQ(call(I4(1), I4(256), I4(0), &argErr), DISP_E_OVERFLOW);
    EXPECT_EQ(argErr, 1u);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    EXPECT_EQ(call(I4(1), I4(2), text, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
    EXPECT_EQ(Fake().calls.size(), 2u) << "refused calls reach no device operation";
}

TEST_F(Dispatch, TextsTravelAsLatin1BstrOrByteReference)
{
    DISPID login = IdOf(obj_, u"CvComLoginToDevice");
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
    EXPECT_EQ(Fake().calls[0].texts, (std::vector<std::string>{"J\xfcrgen", "pw", "<null>"}));
    SysFreeString(user);

    BSTR wide = SysAllocString(u"\u20ac");  // not Latin-1
    list[2].bstrVal = wide;
    UINT argErr = 99;
    EXPECT_EQ(InvokeWith(obj_, login, list, &result, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 2u);
    SysFreeString(wide);

    // A missing required text reaches the method as null: result 1.
    list[2].vt = VT_NULL;
    ASSERT_EQ(InvokeWith(obj_, login, list, &result), S_OK);
    EXPECT_EQ(result.lVal, 1);
}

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
    ASSERT_EQ(InvokeWith(obj_, getLan, list, nullptr), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ip, Fake().intValue);
    EXPECT_EQ(mask, Fake().intValue);
}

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
    EXPECT_EQ(obj_->GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 19);
    EXPECT_EQ(ids[1], 2);  // position of pSize
    EXPECT_EQ(ids[2], DISPID_UNKNOWN);
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"CvComFly")};
    EXPECT_EQ(obj_->GetIDsOfNames(IID_NULL, unknown, 1, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    UINT count = 7;
    EXPECT_EQ(obj_->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

}  // namespace
