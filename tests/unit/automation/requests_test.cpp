// The second interface of CCvComIf: reached by QueryInterface from the
// object, by name through the object's IDispatch, and recorded in the type
// library; its settings reach the device operations of the same object.
#include "object_fixture.h"

#include "../com/temp_registry.h"
#include "comrt.h"
#include "cvcomif_requests.h"
#include "device.h"
#include "registry.h"

#include <string>
#include <vector>

extern "C" HRESULT DllRegisterServer();

namespace {

// {13285446-F0F4-4B61-B02A-140419FAF68C}, as documented.
constexpr IID kRequestsIid{
    0x13285446, 0xF0F4, 0x4B61, {0xB0, 0x2A, 0x14, 0x04, 0x19, 0xFA, 0xF6, 0x8C}};

// Adds the second interface, reached by QueryInterface from the fixture's object.
class Requests : public CvComTest {
protected:
    void SetUp() override
    {
        CvComTest::SetUp();
        ASSERT_EQ(obj_->QueryInterface(kRequestsIid, reinterpret_cast<void**>(&req_)), S_OK);
    }
    void TearDown() override
    {
        // req_ is released before the base fixture releases obj_, so the object's last reference
        // goes last.
        if (req_)
            req_->Release();
        CvComTest::TearDown();
    }
    ICCvComIfRequests* req_ = nullptr;
};

TEST_F(Requests, SharesTheObjectsIdentityAndCountsOnIt)
{
    IUnknown *a = nullptr, *b = nullptr;
    // Both interfaces give the same IUnknown, and asking req_ for ICCvComIf returns obj_ itself.
    ASSERT_EQ(obj_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a)), S_OK);
    ASSERT_EQ(req_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b)), S_OK);
    EXPECT_EQ(a, b);
    ICCvComIf* back = nullptr;
    ASSERT_EQ(req_->QueryInterface(IID_ICCvComIf, reinterpret_cast<void**>(&back)), S_OK);
    EXPECT_EQ(back, obj_);
    back->Release();
    a->Release();
    b->Release();
}

TEST_F(Requests, SettingsReachTheObjectsOwnDeviceContext)
{
    int32_t rc = -1, value = -1;
    // The values before any set: a reply wait of 5000 and 0 retries.
    ASSERT_EQ(req_->CvComGetReplyWait(&value, &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(value, 5000);
    ASSERT_EQ(req_->CvComGetRetries(&value, &rc), S_OK);
    EXPECT_EQ(value, 0);

    // Cleared so that only the two sets below are recorded.
    Fake().calls.clear();
    ASSERT_EQ(req_->CvComSetReplyWait(1200, &rc), S_OK);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(req_->CvComSetRetries(4, &rc), S_OK);
    EXPECT_EQ(rc, 0);
    // Each set reaches exactly one device operation, with the given value as its only integer
    // argument.
    ASSERT_EQ(Fake().calls.size(), 2u);
    EXPECT_EQ(Fake().calls[0].op, "DevSetReplyWait");
    EXPECT_EQ(Fake().calls[0].ints, (std::vector<int64_t>{1200}));
    EXPECT_EQ(Fake().calls[1].op, "DevSetRetries");
    EXPECT_EQ(Fake().calls[1].ints, (std::vector<int64_t>{4}));
    // The reads give back the values just set, so the settings are held per object.
    ASSERT_EQ(req_->CvComGetReplyWait(&value, &rc), S_OK);
    EXPECT_EQ(value, 1200);
    ASSERT_EQ(req_->CvComGetRetries(&value, &rc), S_OK);
    EXPECT_EQ(value, 4);
}

TEST_F(Requests, ARefusedValueIsReportedInPRc)
{
    // A result of 1 from the fake refuses the value. The HRESULT stays S_OK, and the refusal shows
    // only in pRc.
    Fake().result = 1;
    int32_t rc = -1;
    ASSERT_EQ(req_->CvComSetRetries(101, &rc), S_OK);
    EXPECT_EQ(rc, 1);
    ASSERT_EQ(req_->CvComSetReplyWait(0, &rc), S_OK);
    EXPECT_EQ(rc, 1);
}

TEST_F(Requests, NullPointers)
{
    int32_t rc = -1;
    // A null pRc gives E_POINTER. A null output with a pRc given instead gives S_OK and rc 1.
    EXPECT_EQ(req_->CvComSetReplyWait(100, nullptr), E_POINTER);
    EXPECT_EQ(req_->CvComGetResendCount(nullptr, nullptr), E_POINTER);
    ASSERT_EQ(req_->CvComGetLastOutcome(nullptr, &rc), S_OK);
    EXPECT_EQ(rc, 1);
}

// Looks up one name with locale 0. A failed lookup is recorded as a test failure, and 0 is
// returned.
DISPID IdOf(IDispatch* d, const char16_t* name)
{
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    return id;
}

TEST_F(Requests, EveryMemberIsReachedByNameThroughEitherIDispatch)
{
    struct Row {
        const char16_t* name;
        DISPID id;
    };
    // The lower-case name shows that names match regardless of case. The second interface's ids
    // run from 101 to 106.
    const Row rows[] = {{u"CvComSetReplyWait", 101},   {u"CvComGetReplyWait", 102},
                        {u"cvcomsetretries", 103},     {u"CvComGetRetries", 104},
                        {u"CvComGetResendCount", 105}, {u"CvComGetLastOutcome", 106}};
    for (const Row& r : rows) {
        EXPECT_EQ(IdOf(obj_, r.name), r.id);
        EXPECT_EQ(IdOf(req_, r.name), r.id);
    }
    // And the first interface's methods keep their ids.
    EXPECT_EQ(IdOf(req_, u"CvComReboot"), 8);

    // CvComSetReplyWait(700) by id, the result code as the return value.
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = 700;
    // One positional argument and no named ones.
    DISPPARAMS params{&arg, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    // Id 101 is CvComSetReplyWait. The result variant holds the method's pRc as VT_I4, and the
    // read back shows that 700 reached the setting.
    ASSERT_EQ(obj_->Invoke(101, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 0);
    int32_t rc = -1, value = -1;
    ASSERT_EQ(req_->CvComGetReplyWait(&value, &rc), S_OK);
    EXPECT_EQ(value, 700);

    // An id between the two interfaces' ranges is no member.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(obj_->Invoke(100, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // 107 lies past the last member, 106, and is also not found.
    EXPECT_EQ(obj_->Invoke(107, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

std::string Value(const RegKey& root, const std::string& path, const char* name = "")
{
    std::string v;
    return RegGetValue(root, path, name, &v) ? v : "<absent>";
}

TEST(RequestsRegistration, TheTypeLibraryDescribesTheSecondInterface)
{
    TempRegistry tmp;
    ASSERT_EQ(DllRegisterServer(), S_OK);
    RegKey root;
    ASSERT_EQ(RegistryLoad(&root), S_OK);
    // The second interface's key, under the IID spelled out in kRequestsIid.
    const std::string itf = "Interface\\{13285446-F0F4-4B61-B02A-140419FAF68C}";
    EXPECT_EQ(Value(root, itf), "ICCvComIfRequests");
    EXPECT_EQ(Value(root, itf, "Flags"), "dual oleautomation");
    EXPECT_EQ(Value(root, itf + "\\TypeLib"), "{145625B5-B30D-46F1-8736-E7C3FF7D393F}");
    EXPECT_EQ(Value(root, itf + "\\Methods\\101"), "CvComSetReplyWait");
    EXPECT_EQ(Value(root, itf + "\\Methods\\101", "Params"),
              "[in] int WaitMs, [out, retval] int* pRc");
    EXPECT_EQ(Value(root, itf + "\\Methods\\106"), "CvComGetLastOutcome");
    EXPECT_EQ(Value(root, itf + "\\Methods\\106", "Params"),
              "[out] int* pOutcome, [out, retval] int* pRc");
    // Exactly six methods, keyed by their dispatch ids 101 to 106.
    EXPECT_EQ(RegFindKey(root, itf + "\\Methods")->subkeys.size(), 6u);
    // The first interface is left as it was.
    EXPECT_EQ(RegFindKey(root, "Interface\\{F90FD7FB-5A3D-4F5B-AEE7-E427C33FD5FE}\\Methods")
                  ->subkeys.size(),
              20u);
}

}  // namespace
