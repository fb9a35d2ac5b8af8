// CCvComIf's automation contract through the system's own COM runtime, as
// any Windows client meets it: the object comes from CLSIDFromProgID and
// CoCreateInstance, and every call goes through IDispatch by name. Nothing
// of the project is linked in; the names, dispatch ids, parameter names and
// GUIDs below are written from the interface (cvcomif.h, docs/guids.md).
//
// Runs inside the lab with CvComIf.dll registered and one vel7k appliance
// (MAC 02:43:56:00:00:01, user "admin", password "tulip", LAN
// 10.0.0.1/255.255.255.0) answering in the LAN.
#include <windows.h>

#include <oaidl.h>
#include <ocidl.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// {F90FD7FB-5A3D-4F5B-AEE7-E427C33FD5FE}
constexpr IID kIidICCvComIf{
    0xF90FD7FB, 0x5A3D, 0x4F5B, {0xAE, 0xE7, 0xE4, 0x27, 0xC3, 0x3F, 0xD5, 0xFE}};

// The same MAC in two forms: bytes for declared-type calls, and colon-separated text for script
// calls.
const uint8_t kMac[6] = {0x02, 0x43, 0x56, 0x00, 0x00, 0x01};
const wchar_t kMacText[] = L"02:43:56:00:00:01";

// The device name: subject 0x0200, item 0x02B0.
constexpr int16_t kNameSubject = 0x0200;
constexpr int16_t kNameItem = 0x02B0;

// One method of the interface: its name, the dispatch id it must have, and its parameter names in
// declared order, with pRc always last.
struct Method {
    const wchar_t* name;
    DISPID id;
    std::vector<std::wstring> params;
};

// ICCvComIf in its declared order.
const std::vector<Method> kMethods = {
    {L"CvComSelectDevice", 1, {L"pMacAddr", L"pRc"}},
    {L"CvComGetDeviceList", 2, {L"pCount", L"pMacList", L"pRc"}},
    {L"CvComLoginToDevice", 3, {L"pUserName", L"pPassword", L"pNewPassword", L"pRc"}},
    {L"CvComGetWanConfig",
     4,
     {L"pWanMode", L"pPppUserNameSize", L"pPppUserName", L"pPppPasswordSize", L"pPppPassword",
      L"pWanIpAddr", L"pWanIpMask", L"pGatewayIpAddr", L"pRc"}},
    {L"CvComSetWanConfig",
     5,
     {L"WanMode", L"pPppUserName", L"pPppPassword", L"WanIpAddr", L"WanIpMask", L"GatewayIpAddr",
      L"pRc"}},
    {L"CvComGetLanIpAddr", 6, {L"pLanIpAddr", L"pLanIpMask", L"pRc"}},
    {L"CvComSetLanIpAddr", 7, {L"LanIpAddr", L"LanIpMask", L"pRc"}},
    {L"CvComReboot", 8, {L"pRc"}},
    {L"CvComGetFlConfig",
     9,
     {L"pCurrentFlMode", L"pCapableFlMode", L"pFlState", L"pFlServerSize", L"pFlServer", L"pRc"}},
    {L"CvComSetFlConfig", 10, {L"tFlMode", L"FlState", L"pFlServer", L"pRc"}},
    {L"CvComGetDeviceListExt",
     11,
     {L"pCount", L"pMacList", L"pProductNameList", L"pFirmwareRevisonList", L"pDeviceNameList",
      L"pRc"}},
    {L"CvComGetHlConfig",
     12,
     {L"pHlServerSize", L"pHlServer", L"pHlPort", L"pHlAccess", L"pHlDomainIdSize", L"pHlDomainId",
      L"pHlClientIdSize", L"pHlClientId", L"pHlHbInterval", L"pRc"}},
    {L"CvComSetHlConfig",
     13,
     {L"pHlServer", L"HlPort", L"HlAccess", L"pHlDomainId", L"pHlClientId", L"HlHbInterval",
      L"pRc"}},
    {L"CvComGetDnsConfig",
     14,
     {L"pMasterDnsIpAddr", L"pMasterDnsDomainSize", L"pMasterDnsDomain", L"pMasterDnsSubnetSize",
      L"pMasterDnsSubnet", L"pUseIspDns", L"pPrimaryDnsIpAddr", L"pSecondaryDnsIpAddr",
      L"pDnsAccess", L"pRc"}},
    {L"CvComSetDnsConfig",
     15,
     {L"MasterDnsIpAddr", L"pMasterDnsDomain", L"pMasterDnsSubnet", L"UseIspDns",
      L"PrimaryDnsIpAddr", L"SecondaryDnsIpAddr", L"DnsAccess", L"pRc"}},
    {L"CvComResetConfig", 16, {L"pRc"}},
    {L"CvComGetIntParm", 17, {L"SubjectId", L"ItemId", L"DataType", L"pData", L"pRc"}},
    {L"CvComSetIntParm", 18, {L"SubjectId", L"ItemId", L"DataType", L"Data", L"pRc"}},
    {L"CvComGetStringParm", 19, {L"SubjectId", L"ItemId", L"pSize", L"pData", L"pRc"}},
    {L"CvComSetStringParm", 20, {L"SubjectId", L"ItemId", L"Length", L"pData", L"pRc"}},
};

// An IPv4 value as the interface holds it: the address bytes in memory.
int32_t Ip(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    // memcpy keeps the bytes in address order, so the integer value depends on byte order; on
    // little-endian x86, Ip(1, 2, 3, 4) equals 0x04030201.
    const uint8_t bytes[4] = {a, b, c, d};
    int32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

// Each wide character is cut to its low byte, which holds only for characters up to U+00FF, the
// only ones these tests compare.
std::string Narrow(const wchar_t* w, size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>(w[i]);
    return s;
}

// COM for the whole program, on the thread that runs the tests.
class ComEnvironment : public ::testing::Environment {
public:
    // CoInitialize enters a single-threaded apartment on this thread. Asserting S_OK rather than
    // S_FALSE also fails when COM was already set up here.
    void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
    void TearDown() override { CoUninitialize(); }
};
// Googletest takes ownership of the environment and runs its SetUp before the first test and its
// TearDown after the last.
[[maybe_unused]] const auto* const kComEnvironment =
    ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// EXPECT rather than ASSERT because the function returns a value; on failure the pointer stays
// null, and the fixtures' ASSERT_NE then stops the test.
IDispatch* Create()
{
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(L"CvComIf.CCvComIf", &clsid), S_OK)
        << "CvComIf.dll registered (regsvr32)?";
    IDispatch* d = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&d)),
              S_OK);
    return d;
}

// Arguments in the order of the parameters; Invoke gets them reversed.
class Args {
public:
    Args() = default;
    // Copying is deleted because two copies would both clear the same BSTRs and dispatch pointers.
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;
    // VariantClear frees the BSTRs and releases the dispatch pointers these variants own; for
    // by-reference variants it leaves the referenced memory alone.
    ~Args()
    {
        for (VARIANT& v : v_)
            VariantClear(&v);
    }
    // Stores a shallow copy; from here on Args owns whatever the variant holds and frees it in its
    // destructor.
    Args& Add(const VARIANT& v)
    {
        v_.push_back(v);
        return *this;
    }
    Args& UI1(uint8_t x)
    {
        return Add(Make(VT_UI1, [&](VARIANT& v) { v.bVal = x; }));
    }
    Args& I2(int16_t x)
    {
        return Add(Make(VT_I2, [&](VARIANT& v) { v.iVal = x; }));
    }
    Args& I4(int32_t x)
    {
        return Add(Make(VT_I4, [&](VARIANT& v) { v.lVal = x; }));
    }
    Args& Bstr(const wchar_t* s)
    {
        return Add(Make(VT_BSTR, [&](VARIANT& v) { v.bstrVal = SysAllocString(s); }));
    }
    // AddRef balances the Release that the destructor's VariantClear performs, so the caller keeps
    // its own reference.
    Args& Dispatch(IDispatch* d)
    {
        d->AddRef();
        return Add(Make(VT_DISPATCH, [&](VARIANT& v) { v.pdispVal = d; }));
    }
    // Only the pointer is stored. The memory must outlive the call, and callers read results from
    // it afterwards.
    Args& Ref(VARTYPE vt, void* p)
    {
        return Add(Make(VT_BYREF | vt, [&](VARIANT& v) { v.byref = p; }));
    }
    Args& Var(VARIANT* target) { return Ref(VT_VARIANT, target); }

    // Invoke wants the arguments last to first. For Args().I4(a).I4(b), rgvarg[0] holds b and
    // rgvarg[1] holds a. The reversed copy is a member so that the array outlives the DISPPARAMS
    // returned; no named arguments are passed.
    DISPPARAMS Params()
    {
        reversed_.assign(v_.rbegin(), v_.rend());
        return DISPPARAMS{reversed_.data(), nullptr, static_cast<UINT>(reversed_.size()), 0};
    }

private:
    // VariantInit first, so that every field not set by the lambda starts empty.
    template <typename F> static VARIANT Make(VARTYPE vt, F set)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = vt;
        set(v);
        return v;
    }
    std::vector<VARIANT> v_;
    std::vector<VARIANT> reversed_;  // shallow copies; v_ owns the contents
};

// The defaults stand for "not reached": E_FAIL, no result, rc -1, and argErr 0xFFFF, which the
// refused-argument cases compare as "not set".
struct Outcome {
    HRESULT hr = E_FAIL;
    VARTYPE resultType = VT_EMPTY;
    int32_t rc = -1;  // the result code, when it came as VT_I4
    UINT argErr = 0xFFFF;
};

// Looks the name up on every call, then invokes it as a method with a result variant and no
// exception info. Both steps go through IDispatch by name, as a late-bound client does.
Outcome Call(IDispatch* d, const wchar_t* name, Args& args)
{
    Outcome o;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    o.hr = d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    // A lookup failure is returned with its own HRESULT, and Invoke is never reached.
    if (o.hr != S_OK)
        return o;
    DISPPARAMS params = args.Params();
    VARIANT result;
    VariantInit(&result);
    o.hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                     &o.argErr);
    o.resultType = result.vt;
    // rc is taken only from a VT_I4 result, so a result of any other type leaves it at -1.
    if (result.vt == VT_I4)
        o.rc = result.lVal;
    // Frees whatever the result variant held before the Outcome, which keeps only copies, is
    // returned.
    VariantClear(&result);
    return o;
}

// S_OK, and the result code as a VT_I4 in pVarResult.
::testing::AssertionResult Succeeded(const Outcome& o, int32_t rc = 0)
{
    // The checks run in order, so the message names the first one that failed; rc defaults to 0,
    // and the login test passes 2 for refused credentials.
    if (o.hr != S_OK)
        return ::testing::AssertionFailure() << "Invoke gave 0x" << std::hex << o.hr;
    if (o.resultType != VT_I4)
        return ::testing::AssertionFailure() << "pVarResult has type " << o.resultType;
    if (o.rc != rc)
        return ::testing::AssertionFailure() << "result code " << o.rc << ", expected " << rc;
    return ::testing::AssertionSuccess();
}

// How a client hands over a by-reference parameter and its inputs: with
// the declared types (VT_BYREF|VT_I4, VT_BYREF|VT_UI1 buffers, VT_BSTR
// texts), or as a script does: every variable by VT_BYREF|VT_VARIANT, every
// expression by value as the script holds it (small numbers VT_I2, texts
// VT_BSTR).
enum class Form { Declared, Script };

// The suffix googletest appends to each parameterized test name.
std::string FormName(const ::testing::TestParamInfo<Form>& info)
{
    return info.param == Form::Declared ? "DeclaredTypes" : "ScriptVariables";
}

// A by-reference parameter of either form, and what it holds afterwards.
class Slot {
public:
    // Int and Short are 4- and 2-byte numbers. Byte, Buffer and Text all pass the byte buffer in
    // declared form and differ only in how their results are read back.
    enum Kind { Int, Short, Byte, Buffer, Text };

    // A buffer or text of `size` bytes; a script variable starts empty.
    Slot(Form form, Kind kind, size_t size = 1) : form_(form), kind_(kind), bytes_(size, 0xAB)
    {
        // The byte buffer starts filled with a nonzero byte, so String finds a zero only where the
        // method wrote one.
        VariantInit(&var_);
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() { VariantClear(&var_); }

    // A script number variable holding `n` before the call (n = 300).
    Slot& Holding(int16_t n)
    {
        // The value goes into int_ for the declared form, as VT_BYREF|VT_I4, and into a VT_I2
        // variable for the script form; the size and count parameters take a capacity in and give
        // a count out this way.
        int_ = n;
        // Frees whatever the variable held before it is overwritten.
        VariantClear(&var_);
        var_.vt = VT_I2;
        var_.iVal = n;
        return *this;
    }
    // A script variable holding an empty script array, as VBScript's Array().
    Slot& HoldingScriptArray()
    {
        VariantClear(&var_);
        var_.vt = VT_ARRAY | VT_VARIANT;
        // A one-dimensional VARIANT array with no elements. DiscoversTheAppliance then expects the
        // variable to come back with this same type.
        var_.parray = SafeArrayCreateVector(VT_VARIANT, 0, 0);
        return *this;
    }

    // The script form always passes the variable as VT_BYREF|VT_VARIANT, whatever the kind; the
    // declared form chooses by kind. Args keeps pointers into this Slot, so the Slot must outlive
    // the call.
    void Pass(Args& args)
    {
        if (form_ == Form::Script) {
            args.Var(&var_);
            return;
        }
        switch (kind_) {
        case Int:
            args.Ref(VT_I4, &int_);
            break;
        case Short:
            args.Ref(VT_I2, &short_);
            break;
        case Byte:
        case Buffer:
        case Text:
            args.Ref(VT_UI1, bytes_.data());
            break;
        }
    }

    // The number written back (a script variable must now be a VT_I4, a
    // byte a VT_UI1).
    int32_t Number() const
    {
        // The declared form reads back whatever the method wrote through the pointer; Byte, Buffer
        // and Text read their first byte.
        if (form_ == Form::Declared)
            return kind_ == Int ? int_ : kind_ == Short ? short_ : bytes_[0];
        const VARTYPE want = kind_ == Byte ? VT_UI1 : VT_I4;
        EXPECT_EQ(var_.vt, want);
        if (var_.vt != want)
            return -99999;
        return want == VT_UI1 ? var_.bVal : var_.lVal;
    }
    // A text: up to its zero in a buffer; a script variable holds a VT_BSTR.
    std::string String() const
    {
        if (form_ == Form::Declared) {
            // Stops at the first zero; with none, the whole buffer is returned along with a failed
            // expectation.
            auto end = std::find(bytes_.begin(), bytes_.end(), 0);
            EXPECT_NE(end, bytes_.end()) << "no terminator";
            return std::string(bytes_.begin(), end);
        }
        EXPECT_EQ(var_.vt, VT_BSTR);
        if (var_.vt != VT_BSTR)
            return "(not a text)";
        return Narrow(var_.bstrVal, SysStringLen(var_.bstrVal));
    }
    // The bytes of a buffer, `n` of them; a script variable holds exactly
    // `n` as a byte array, or as a script array of VT_UI1 if it held one.
    std::string Bytes(size_t n) const
    {
        if (form_ == Form::Declared)
            return std::string(bytes_.begin(), bytes_.begin() + std::min(n, bytes_.size()));
        std::string out;
        // The script form accepts two shapes: a byte SAFEARRAY, when the variable was empty, or a
        // VARIANT SAFEARRAY of VT_UI1 elements, when it held a script array before the call.
        if (var_.vt == (VT_ARRAY | VT_UI1)) {
            uint8_t* p = nullptr;
            EXPECT_EQ(SafeArrayGetDim(var_.parray), 1u);
            EXPECT_EQ(var_.parray->rgsabound[0].lLbound, 0);
            // The array must hold exactly n elements, not merely at least n.
            EXPECT_EQ(var_.parray->rgsabound[0].cElements, n);
            // SafeArrayAccessData locks the array and gives its data pointer;
            // SafeArrayUnaccessData unlocks it after the copy.
            if (SafeArrayAccessData(var_.parray, reinterpret_cast<void**>(&p)) == S_OK) {
                out.assign(p, p + var_.parray->rgsabound[0].cElements);
                SafeArrayUnaccessData(var_.parray);
            }
        } else if (var_.vt == (VT_ARRAY | VT_VARIANT)) {
            VARIANT* p = nullptr;
            EXPECT_EQ(var_.parray->rgsabound[0].cElements, n);
            if (SafeArrayAccessData(var_.parray, reinterpret_cast<void**>(&p)) == S_OK) {
                for (ULONG i = 0; i < var_.parray->rgsabound[0].cElements; ++i) {
                    EXPECT_EQ(p[i].vt, VT_UI1) << "element " << i;
                    out += static_cast<char>(p[i].bVal);
                }
                SafeArrayUnaccessData(var_.parray);
            }
        } else {
            // Any other variant type means the method did not write an array back, so the result
            // stays empty.
            ADD_FAILURE() << "not an array: type " << var_.vt;
        }
        return out;
    }
    const VARIANT& Variable() const { return var_; }
    uint8_t* Data() { return bytes_.data(); }

private:
    // Fixed at construction: which argument form Pass produces and how results are read back.
    Form form_;
    Kind kind_;
    int32_t int_ = 0;
    int16_t short_ = 0;
    std::vector<uint8_t> bytes_;
    // The script variable; it starts VT_EMPTY, the method may replace its content, and the
    // destructor frees it.
    VARIANT var_;
};

// Inputs by value: with the declared type, or as a script expression.
void Number(Args& a, Form f, VARTYPE declared, int32_t v)
{
    if (f == Form::Script) {
        // The script form imitates a script engine: values from -32768 to 32767 go as VT_I2,
        // others as VT_I4. So 443 goes as VT_I2, while 0x8A00 (35328) goes as VT_I4.
        if (v >= -32768 && v <= 32767)
            a.I2(static_cast<int16_t>(v));
        else
            a.I4(v);
    } else if (declared == VT_UI1) {
        // The cast keeps the low byte, so 256 sent as VT_UI1 would arrive as 0.
        a.UI1(static_cast<uint8_t>(v));
    } else if (declared == VT_I2) {
        a.I2(static_cast<int16_t>(v));
    } else {
        a.I4(v);
    }
}

// One record of a device list: the text, zero-padded to 100 bytes.
std::string Record(const std::string& text) { return text + std::string(100 - text.size(), '\0'); }

// ---------------------------------------------------------------------------
// The description: names, dispatch ids, the type library.

class Contract : public ::testing::Test {
protected:
    // A fresh object for every test; ASSERT_NE ends the test at once when Create failed.
    void SetUp() override
    {
        d_ = Create();
        ASSERT_NE(d_, nullptr);
    }
    void TearDown() override
    {
        // Checked because SetUp may have failed before anything was created.
        if (d_)
            d_->Release();
    }
    IDispatch* d_ = nullptr;
};

TEST_F(Contract, EveryMethodHasItsDispatchIdByName)
{
    for (const Method& m : kMethods) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(m.name)};
        DISPID id = -1;
        EXPECT_EQ(d_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK)
            << Narrow(m.name, wcslen(m.name));
        EXPECT_EQ(id, m.id) << Narrow(m.name, wcslen(m.name));
    }
    // Case does not matter; parameter names give their positions.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"cvcomsetlanipaddr"),
                        const_cast<LPOLESTR>(L"LanIpMask")};
    DISPID ids[2] = {-1, -1};
    // After the method name, the remaining names are looked up as its parameters.
    // CvComSetLanIpAddr has (LanIpAddr, LanIpMask, pRc), so LanIpMask gets position 1, and the
    // lower-case method name still resolves to 7.
    ASSERT_EQ(d_->GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids), S_OK);
    EXPECT_EQ(ids[0], 7);
    EXPECT_EQ(ids[1], 1);
}

TEST_F(Contract, UnknownNameIsRefused)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"CvComGetLanIpAddress")};
    DISPID id = 0;
    EXPECT_EQ(d_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
    // Differs from CvComGetLanIpAddr only by its suffix. The lookup must fail and report
    // DISPID_UNKNOWN for that name.
    EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST_F(Contract, TypeInfoDescribesTheTwentyMethodsAsDispatchDoes)
{
    UINT count = 0;
    ASSERT_EQ(d_->GetTypeInfoCount(&count), S_OK);
    // The object exposes exactly one type description.
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(d_->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK);
    ASSERT_NE(info, nullptr);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    // The description must be that of the custom interface, identified by its IID.
    EXPECT_TRUE(IsEqualGUID(attr->guid, kIidICCvComIf));
    // The count is copied out before ReleaseTypeAttr, since attr must not be read after it is
    // released.
    const WORD funcs = attr->cFuncs;
    info->ReleaseTypeAttr(attr);

    // Every function the description has: its member id and names.
    struct Found {
        MEMBERID id;
        std::vector<std::wstring> params;
        SHORT cParams;
    };
    std::map<std::wstring, Found> found;
    for (UINT i = 0; i < funcs; ++i) {
        FUNCDESC* fd = nullptr;
        ASSERT_EQ(info->GetFuncDesc(i, &fd), S_OK);
        // GetNames returns the member's name first and then its parameter names, up to 32 entries,
        // each a BSTR that is freed below once copied.
        BSTR names[32] = {};
        UINT n = 0;
        ASSERT_EQ(info->GetNames(fd->memid, names, 32, &n), S_OK);
        ASSERT_GE(n, 1u);
        Found f{fd->memid, {}, fd->cParams};
        for (UINT k = 1; k < n; ++k)
            f.params.emplace_back(names[k], SysStringLen(names[k]));
        // Keyed by the exact name, so a difference in case between the description and kMethods
        // counts as a missing method.
        found[std::wstring(names[0], SysStringLen(names[0]))] = f;
        for (UINT k = 0; k < n; ++k)
            SysFreeString(names[k]);
        info->ReleaseFuncDesc(fd);
    }
    info->Release();

    for (const Method& m : kMethods) {
        SCOPED_TRACE(Narrow(m.name, wcslen(m.name)));
        auto it = found.find(m.name);
        ASSERT_NE(it, found.end()) << "missing from the type information";
        LPOLESTR names[] = {const_cast<LPOLESTR>(m.name)};
        DISPID byName = -1;
        ASSERT_EQ(d_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &byName), S_OK);
        // The description, the name lookup and the expected table must all agree on the same id.
        EXPECT_EQ(it->second.id, byName);
        EXPECT_EQ(it->second.id, m.id);
        // pRc is the return value: a client passes one parameter fewer.
        EXPECT_EQ(it->second.cParams, static_cast<SHORT>(m.params.size() - 1));
        // The dispatch view of a dual interface may leave out the name of
        // the return value (Wine's does) or list it last.
        std::vector<std::wstring> expected = m.params;
        // For example, CvComReboot lists only pRc: if the description gives no parameter names, 0
        // + 1 equals 1, so pRc is dropped from the expected list.
        if (it->second.params.size() + 1 == expected.size())
            expected.pop_back();
        EXPECT_EQ(it->second.params, expected);
        // Each matched entry is removed, so what remains afterwards are members the table does not
        // know.
        found.erase(it);
    }
    // Nothing else but what IUnknown and IDispatch bring.
    for (const wchar_t* inherited : {L"QueryInterface", L"AddRef", L"Release", L"GetTypeInfoCount",
                                     L"GetTypeInfo", L"GetIDsOfNames", L"Invoke"})
        found.erase(inherited);
    // Anything left after removing the inherited members is a member the contract does not
    // declare.
    EXPECT_TRUE(found.empty()) << "an unexpected member";
}

TEST_F(Contract, QueryInterfaceGivesTheInterfaceAndErrorInfoSupport)
{
    IDispatch* typed = nullptr;
    // Asking for the custom IID must work. Its pointer is used through IDispatch here because the
    // interface also resolves calls by name.
    ASSERT_EQ(d_->QueryInterface(kIidICCvComIf, reinterpret_cast<void**>(&typed)), S_OK);
    ASSERT_NE(typed, nullptr);
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"CvComSetStringParm")};
    DISPID id = -1;
    EXPECT_EQ(typed->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, 20);
    typed->Release();

    ISupportErrorInfo* errors = nullptr;
    ASSERT_EQ(d_->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errors)), S_OK);
    ASSERT_NE(errors, nullptr);
    // S_OK means the object promises to set error information for calls on this interface.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(kIidICCvComIf), S_OK);
    errors->Release();

    IUnknown* other = nullptr;
    // {00000001-0000-0000-C000-000000000046}: IClassFactory, not the object's.
    const IID classFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // COM requires a refused QueryInterface to return E_NOINTERFACE and to set the out pointer to
    // null.
    EXPECT_EQ(d_->QueryInterface(classFactory, reinterpret_cast<void**>(&other)), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

// A refused argument: the error, and *puArgErr naming it by rgvarg index
// (the last argument is 0).
TEST_F(Contract, WrongArgumentsAreRefusedBeforeTheCall)
{
    // Storage for the by-reference cases; every case is expected to be refused before the call, so
    // none of it is written.
    int32_t a = 0, b = 0;
    int16_t s = 0;
    // One refused call: the method, the expected HRESULT and argErr, and a builder that adds the
    // arguments in parameter order.
    struct Case {
        const char* what;
        const wchar_t* method;
        HRESULT hr;
        UINT argErr;  // 0xFFFF: not set
        void (*build)(Args&, IDispatch*, int32_t*, int32_t*, int16_t*);
    };
    // argErr counts from the last argument. In "an object for the address" the dispatch pointer
    // comes first of two, so it is rgvarg[1] and the expected index is 1. In "a byte of 256" the
    // 256 comes first of three, so the index is 2, with DISP_E_OVERFLOW.
    const Case cases[] = {
        {"an object for the address", L"CvComSetLanIpAddr", DISP_E_TYPEMISMATCH, 1,
         [](Args& x, IDispatch* d, int32_t*, int32_t*, int16_t*) { x.Dispatch(d).I4(0x00FFFFFF); }},
        {"an object for the mask", L"CvComSetLanIpAddr", DISP_E_TYPEMISMATCH, 0,
         [](Args& x, IDispatch* d, int32_t*, int32_t*, int16_t*) { x.I4(0x0100000A).Dispatch(d); }},
        {"an object for the value", L"CvComSetIntParm", DISP_E_TYPEMISMATCH, 0,
         [](Args& x, IDispatch* d, int32_t*, int32_t*, int16_t*) {
             // Subject, item, type and then an object as the value: four arguments, so the object
             // is rgvarg[0].
             x.I2(0x0200).I2(0x02B0).UI1(2).Dispatch(d);
         }},
        {"a short where an int is written", L"CvComGetLanIpAddr", DISP_E_TYPEMISMATCH, 0,
         [](Args& x, IDispatch*, int32_t* p, int32_t*, int16_t* q) {
             // VT_BYREF|VT_I2 where the mask is written as VT_BYREF|VT_I4; it is the last
             // argument, so the index is 0.
             x.Ref(VT_I4, p).Ref(VT_I2, q);
         }},
        {"a value where an int is written", L"CvComGetLanIpAddr", DISP_E_TYPEMISMATCH, 1,
         [](Args& x, IDispatch*, int32_t*, int32_t* q, int16_t*) { x.I4(0).Ref(VT_I4, q); }},
        {"a text that is no number", L"CvComSetLanIpAddr", DISP_E_TYPEMISMATCH, 1,
         [](Args& x, IDispatch*, int32_t*, int32_t*, int16_t*) { x.Bstr(L"ten").I4(0x00FFFFFF); }},
        {"a byte of 256", L"CvComSetFlConfig", DISP_E_OVERFLOW, 2,
         [](Args& x, IDispatch*, int32_t*, int32_t*, int16_t*) { x.I4(256).UI1(0).Bstr(L"fl"); }},
        {"a MAC text of five pairs", L"CvComSelectDevice", DISP_E_TYPEMISMATCH, 0,
         [](Args& x, IDispatch*, int32_t*, int32_t*, int16_t*) { x.Bstr(L"02:43:56:00:00"); }},
        {"one argument too few", L"CvComSetLanIpAddr", DISP_E_BADPARAMCOUNT, 0xFFFF,
         [](Args& x, IDispatch*, int32_t*, int32_t*, int16_t*) { x.I4(0x0100000A); }},
        {"one argument too many", L"CvComReboot", DISP_E_BADPARAMCOUNT, 0xFFFF,
         [](Args& x, IDispatch*, int32_t* p, int32_t* q, int16_t*) {
             // CvComReboot accepts pRc as one trailing argument, as ResetsAndReboots shows, so the
             // count is refused only at two.
             x.Ref(VT_I4, p).Ref(VT_I4, q);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Args args;
        c.build(args, d_, &a, &b, &s);
        const Outcome o = Call(d_, c.method, args);
        EXPECT_EQ(o.hr, c.hr);
        EXPECT_EQ(o.argErr, c.argErr);
        EXPECT_EQ(o.resultType, VT_EMPTY) << "no method called";
    }
}

// ---------------------------------------------------------------------------
// Against the appliance: every method, in both forms.

class Appliance : public ::testing::TestWithParam<Form> {
protected:
    // Each test gets its own object, so every test that works on the appliance first calls Open.
    void SetUp() override
    {
        d_ = Create();
        ASSERT_NE(d_, nullptr);
    }
    void TearDown() override
    {
        if (d_)
            d_->Release();
    }
    // The form this instance runs in, taken from the test parameter.
    Form f() const { return GetParam(); }

    // CvComSelectDevice with the MAC as bytes, or as a script's text.
    Outcome Select()
    {
        Args a;
        // A local copy, because Ref takes a writable pointer and kMac is const.
        uint8_t mac[6];
        std::memcpy(mac, kMac, 6);
        VARIANT text;
        VariantInit(&text);
        if (f() == Form::Declared) {
            a.Ref(VT_UI1, mac);
        } else {
            text.vt = VT_BSTR;
            text.bstrVal = SysAllocString(kMacText);
            a.Var(&text);
        }
        const Outcome o = Call(d_, L"CvComSelectDevice", a);
        // Args holds only a by-reference pointer to this variant and never frees its BSTR, so it
        // is freed here after the call.
        VariantClear(&text);
        return o;
    }
    Outcome Login(const wchar_t* password)
    {
        Args a;
        VARIANT user, pass, fresh;
        VariantInit(&user);
        VariantInit(&pass);
        VariantInit(&fresh);
        if (f() == Form::Declared) {
            // Three texts by value; the last, passed as pNewPassword, is empty.
            a.Bstr(L"admin").Bstr(password).Bstr(L"");
        } else {
            // The script form passes every text as a variable by reference, as VBScript passes its
            // variables.
            user.vt = pass.vt = fresh.vt = VT_BSTR;
            user.bstrVal = SysAllocString(L"admin");
            pass.bstrVal = SysAllocString(password);
            fresh.bstrVal = SysAllocString(L"");
            a.Var(&user).Var(&pass).Var(&fresh);
        }
        const Outcome o = Call(d_, L"CvComLoginToDevice", a);
        VariantClear(&user);
        VariantClear(&pass);
        VariantClear(&fresh);
        return o;
    }
    void Open()
    {
        ASSERT_TRUE(Succeeded(Select()));
        ASSERT_TRUE(Succeeded(Login(L"tulip")));
    }
    void ReadLan(int32_t* ip, int32_t* mask)
    {
        // Two Int slots; in the script form both variables start empty and must come back as
        // VT_I4.
        Slot sIp(f(), Slot::Int), sMask(f(), Slot::Int);
        Args a;
        sIp.Pass(a);
        sMask.Pass(a);
        ASSERT_TRUE(Succeeded(Call(d_, L"CvComGetLanIpAddr", a)));
        *ip = sIp.Number();
        *mask = sMask.Number();
    }
    void SetLan(int32_t ip, int32_t mask)
    {
        Args a;
        // In the script form an address whose value fits in 16 bits would go as VT_I2.
        Number(a, f(), VT_I4, ip);
        Number(a, f(), VT_I4, mask);
        ASSERT_TRUE(Succeeded(Call(d_, L"CvComSetLanIpAddr", a)));
    }

    IDispatch* d_ = nullptr;
};

// A script's array variable comes back as a script array. (The records of
// the extended list are checked below, once the device name is set: each
// search takes the full wait for answers.)
TEST_P(Appliance, DiscoversTheAppliance)
{
    // Room for 300 records: the count holds 300 on entry, and the buffer gives 6 bytes per MAC.
    Slot count(f(), Slot::Int), macs(f(), Slot::Buffer, 300 * 6);
    count.Holding(300);
    if (f() == Form::Script)
        macs.HoldingScriptArray();
    Args a;
    count.Pass(a);
    macs.Pass(a);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComGetDeviceList", a)));
    // Number also checks that a script variable now holds a VT_I4.
    ASSERT_EQ(count.Number(), 1);
    // Only the first 6 bytes, the single record expected, are compared.
    EXPECT_EQ(macs.Bytes(6), std::string("\x02\x43\x56\x00\x00\x01", 6));
    if (f() == Form::Script) {
        EXPECT_EQ(macs.Variable().vt, VT_ARRAY | VT_VARIANT);
    }
}

TEST_P(Appliance, SelectsLogsInAndReadsTheFactoryLan)
{
    ASSERT_TRUE(Succeeded(Select()));
    ASSERT_TRUE(Succeeded(Login(L"wrong"), 2)) << "the appliance refuses the credentials";
    ASSERT_TRUE(Succeeded(Login(L"tulip")));
    int32_t ip = 0, mask = 0;
    ReadLan(&ip, &mask);
    EXPECT_EQ(ip, Ip(10, 0, 0, 1));
    EXPECT_EQ(mask, Ip(255, 255, 255, 0));
}

TEST_P(Appliance, WritesTheDeviceNameThatDiscoveryThenShows)
{
    Open();
    // Each form writes a different name, so the read-back in the second run cannot pass on what
    // the first run wrote.
    const std::string name = f() == Form::Declared ? "wine-lab-7" : "script-name";
    Args set;
    // Both ids fit in a short, so both forms send them as VT_I2.
    set.I2(kNameSubject).I2(kNameItem);
    Number(set, f(), VT_I4, static_cast<int32_t>(name.size()));
    std::vector<uint8_t> bytes(name.begin(), name.end());
    VARIANT text;
    VariantInit(&text);
    if (f() == Form::Declared) {
        // The declared form passes the raw bytes with no terminator; Length gives their count.
        set.Ref(VT_UI1, bytes.data());
    } else {
        text.vt = VT_BSTR;
        // Each char is widened to one wchar_t, which keeps the ASCII name intact.
        text.bstrVal = SysAllocString(std::wstring(name.begin(), name.end()).c_str());
        set.Var(&text);
    }
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComSetStringParm", set)));
    VariantClear(&text);

    Slot size(f(), Slot::Int), data(f(), Slot::Buffer, 100);
    // The size slot gives the capacity, 100, on entry and the text's length on return.
    size.Holding(100);
    Args get;
    get.I2(kNameSubject).I2(kNameItem);
    size.Pass(get);
    data.Pass(get);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComGetStringParm", get)));
    ASSERT_EQ(size.Number(), static_cast<int32_t>(name.size()));
    EXPECT_EQ(data.Bytes(name.size()), name);

    // The extended list shows it in the appliance's record.
    Slot count(f(), Slot::Int), macs(f(), Slot::Buffer, 300 * 6),
        products(f(), Slot::Buffer, 300 * 100), firmware(f(), Slot::Buffer, 300 * 100),
        names(f(), Slot::Buffer, 300 * 100);
    count.Holding(300);
    Args list;
    for (Slot* s : {&count, &macs, &products, &firmware, &names})
        s->Pass(list);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComGetDeviceListExt", list)));
    ASSERT_EQ(count.Number(), 1);
    EXPECT_EQ(macs.Bytes(6), std::string("\x02\x43\x56\x00\x00\x01", 6));
    // The record is the text followed by zeros up to 100 bytes.
    EXPECT_EQ(products.Bytes(100), Record("VEL7K-4G Router"));
    // Only the first 9 bytes, the revision text and its terminator, are compared; the rest of the
    // record is not checked.
    EXPECT_EQ(firmware.Bytes(100).substr(0, 9), std::string("4.4.4150\0", 9));
    EXPECT_EQ(names.Bytes(100), Record(name));
}

TEST_P(Appliance, LanWanAndIntegerParameterWritesReadBack)
{
    Open();
    SetLan(Ip(10, 9, 8, 7), Ip(255, 255, 0, 0));
    int32_t ip = 0, mask = 0;
    ReadLan(&ip, &mask);
    EXPECT_EQ(ip, Ip(10, 9, 8, 7));
    EXPECT_EQ(mask, Ip(255, 255, 0, 0));
    SetLan(Ip(10, 0, 0, 1), Ip(255, 255, 255, 0));  // as the next test expects it

    Args setWan;
    // WanMode is declared as a byte, so 2 goes as VT_UI1 in declared form and as VT_I2 in script
    // form.
    Number(setWan, f(), VT_UI1, 2);
    // Texts are expressions here, so both forms pass them as BSTRs by value.
    setWan.Bstr(L"pppuser").Bstr(L"ppppass");
    Number(setWan, f(), VT_I4, Ip(192, 168, 7, 2));
    Number(setWan, f(), VT_I4, Ip(255, 255, 255, 0));
    Number(setWan, f(), VT_I4, Ip(192, 168, 7, 1));
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComSetWanConfig", setWan)));
    Slot mode(f(), Slot::Byte), userSize(f(), Slot::Int), user(f(), Slot::Text, 301),
        passSize(f(), Slot::Int), pass(f(), Slot::Text, 301), wanIp(f(), Slot::Int),
        wanMask(f(), Slot::Int), gateway(f(), Slot::Int);
    // The capacities match the 301-byte text slots they describe.
    userSize.Holding(301);
    passSize.Holding(301);
    Args getWan;
    for (Slot* s : {&mode, &userSize, &user, &passSize, &pass, &wanIp, &wanMask, &gateway})
        s->Pass(getWan);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComGetWanConfig", getWan)));
    EXPECT_EQ(mode.Number(), 2);
    EXPECT_EQ(user.String(), "pppuser");
    EXPECT_EQ(pass.String(), "ppppass");
    EXPECT_EQ(wanIp.Number(), Ip(192, 168, 7, 2));
    EXPECT_EQ(wanMask.Number(), Ip(255, 255, 255, 0));
    EXPECT_EQ(gateway.Number(), Ip(192, 168, 7, 1));

    // WAN mode, subject 0x8A00 item 0x8A70, as ENUMERATED (10): a script
    // writes the ids as the numbers they are, beyond a short's range.
    const int32_t subject = f() == Form::Declared ? static_cast<int16_t>(0x8A00) : 0x8A00;
    const int32_t item = f() == Form::Declared ? static_cast<int16_t>(0x8A70) : 0x8A70;
    Args setInt;
    Number(setInt, f(), VT_I2, subject);
    Number(setInt, f(), VT_I2, item);
    Number(setInt, f(), VT_UI1, 10);
    Number(setInt, f(), VT_I4, 1);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComSetIntParm", setInt)));
    // No Holding, so in script form the variable starts empty and must come back as VT_I4.
    Slot value(f(), Slot::Int);
    Args getInt;
    Number(getInt, f(), VT_I2, subject);
    Number(getInt, f(), VT_I2, item);
    Number(getInt, f(), VT_UI1, 10);
    value.Pass(getInt);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComGetIntParm", getInt)));
    EXPECT_EQ(value.Number(), 1);
}

TEST_P(Appliance, FerrylinkHarborlineAndDnsWritesReadBack)
{
    Open();
    Slot current(f(), Slot::Byte), capable(f(), Slot::Byte), state(f(), Slot::Byte),
        serverSize(f(), Slot::Int), server(f(), Slot::Text, 301);
    serverSize.Holding(301);
    Args getFl;
    for (Slot* s : {&current, &capable, &state, &serverSize, &server})
        s->Pass(getFl);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComGetFlConfig", getFl)));
    // Values the appliance must report before this test writes anything.
    EXPECT_EQ(current.Number(), 1);
    EXPECT_EQ(capable.Number(), 3);
    // The state read here is written back unchanged, so only the mode and the server change.
    const int32_t flState = state.Number();
    Args setFl;
    Number(setFl, f(), VT_UI1, 1);
    Number(setFl, f(), VT_UI1, flState);
    setFl.Bstr(L"fl.example.net");
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComSetFlConfig", setFl)));
    // New slots, so the read-back cannot show texts left in the first read's variables.
    Slot current2(f(), Slot::Byte), capable2(f(), Slot::Byte), state2(f(), Slot::Byte),
        serverSize2(f(), Slot::Int), server2(f(), Slot::Text, 301);
    serverSize2.Holding(301);
    Args getFl2;
    for (Slot* s : {&current2, &capable2, &state2, &serverSize2, &server2})
        s->Pass(getFl2);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComGetFlConfig", getFl2)));
    EXPECT_EQ(server2.String(), "fl.example.net");

    Args setHl;
    setHl.Bstr(L"hl.example.net");
    // 443 fits in a short, so it goes as VT_I2 in both forms.
    Number(setHl, f(), VT_I2, 443);
    Number(setHl, f(), VT_UI1, 1);
    setHl.Bstr(L"token-1").Bstr(L"client-1");
    Number(setHl, f(), VT_I4, 60);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComSetHlConfig", setHl)));
    Slot hlSize(f(), Slot::Int), hl(f(), Slot::Text, 301), port(f(), Slot::Short),
        access(f(), Slot::Byte), domainSize(f(), Slot::Int), domain(f(), Slot::Text, 301),
        clientSize(f(), Slot::Int), client(f(), Slot::Text, 301), heartbeat(f(), Slot::Int);
    hlSize.Holding(301);
    domainSize.Holding(301);
    clientSize.Holding(301);
    Args getHl;
    for (Slot* s :
         {&hlSize, &hl, &port, &access, &domainSize, &domain, &clientSize, &client, &heartbeat})
        s->Pass(getHl);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComGetHlConfig", getHl)));
    EXPECT_EQ(hl.String(), "hl.example.net");
    // The text passed as the fourth argument, pHlDomainId, comes back through the domain slot.
    EXPECT_EQ(domain.String(), "token-1");
    EXPECT_EQ(client.String(), "client-1");
    if (f() == Form::Script) {
        // Port, access and heartbeat are not read: the variables stay.
        EXPECT_EQ(port.Variable().vt, VT_EMPTY);
        EXPECT_EQ(heartbeat.Variable().vt, VT_EMPTY);
    }

    Slot master(f(), Slot::Int), dnsDomainSize(f(), Slot::Int), dnsDomain(f(), Slot::Text, 301),
        subnetSize(f(), Slot::Int), subnet(f(), Slot::Text, 301), useIsp(f(), Slot::Byte),
        primary(f(), Slot::Int), secondary(f(), Slot::Int), dnsAccess(f(), Slot::Byte);
    dnsDomainSize.Holding(301);
    subnetSize.Holding(301);
    Args getDns;
    for (Slot* s : {&master, &dnsDomainSize, &dnsDomain, &subnetSize, &subnet, &useIsp, &primary,
                    &secondary, &dnsAccess})
        s->Pass(getDns);
    // Read first, so that the two byte values, which the test does not choose, can be written back
    // unchanged.
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComGetDnsConfig", getDns)));
    Args setDns;
    Number(setDns, f(), VT_I4, Ip(10, 1, 1, 1));
    setDns.Bstr(L"lab.example").Bstr(L"10.1.1.0/24");
    // In script form Number requires a VT_UI1 variable here, since useIsp is a Byte slot.
    Number(setDns, f(), VT_UI1, useIsp.Number());
    Number(setDns, f(), VT_I4, Ip(9, 9, 9, 9));
    Number(setDns, f(), VT_I4, Ip(1, 1, 1, 1));
    Number(setDns, f(), VT_UI1, dnsAccess.Number());
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComSetDnsConfig", setDns)));
    // New slots again, so the comparisons below see only what the second read wrote.
    Slot master2(f(), Slot::Int), dnsDomainSize2(f(), Slot::Int), dnsDomain2(f(), Slot::Text, 301),
        subnetSize2(f(), Slot::Int), subnet2(f(), Slot::Text, 301), useIsp2(f(), Slot::Byte),
        primary2(f(), Slot::Int), secondary2(f(), Slot::Int), dnsAccess2(f(), Slot::Byte);
    dnsDomainSize2.Holding(301);
    subnetSize2.Holding(301);
    Args getDns2;
    for (Slot* s : {&master2, &dnsDomainSize2, &dnsDomain2, &subnetSize2, &subnet2, &useIsp2,
                    &primary2, &secondary2, &dnsAccess2})
        s->Pass(getDns2);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComGetDnsConfig", getDns2)));
    EXPECT_EQ(master2.Number(), Ip(10, 1, 1, 1));
    EXPECT_EQ(dnsDomain2.String(), "lab.example");
    EXPECT_EQ(subnet2.String(), "10.1.1.0/24");
    EXPECT_EQ(primary2.Number(), Ip(9, 9, 9, 9));
    EXPECT_EQ(secondary2.Number(), Ip(1, 1, 1, 1));
}

// Each Appliance test runs once per form, Declared first, with the suffix that FormName gives.
INSTANTIATE_TEST_SUITE_P(Forms, Appliance, ::testing::Values(Form::Declared, Form::Script),
                         FormName);

// Last, as it ends the appliance's configuration: reset, then reboot, with
// pRc also as a trailing argument (VT_BYREF|VT_I4, and a script variable).
// A parameterized suite of its own, so that it runs after the one above.
class ApplianceLast : public Appliance { };

TEST_P(ApplianceLast, ResetsAndReboots)
{
    Open();
    int32_t rc = -1;
    Args reset;
    // pRc passed as a trailing VT_BYREF|VT_I4; the result code must arrive both there and in
    // pVarResult.
    reset.Ref(VT_I4, &rc);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComResetConfig", reset)));
    EXPECT_EQ(rc, 0);

    VARIANT rcVar;
    VariantInit(&rcVar);
    Args reboot;
    // An empty script variable passed by reference must come back holding the result code as a
    // VT_I4.
    reboot.Var(&rcVar);
    ASSERT_TRUE(Succeeded(Call(d_, L"CvComReboot", reboot)));
    EXPECT_EQ(rcVar.vt, VT_I4);
    EXPECT_EQ(rcVar.lVal, 0);
}

// A single instance, in declared form, so reset and reboot happen only once per run.
INSTANTIATE_TEST_SUITE_P(Once, ApplianceLast, ::testing::Values(Form::Declared), FormName);

}  // namespace
