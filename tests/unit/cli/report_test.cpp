// What apply reports about resends: the count an object gives, per
// appliance in the JSON, on the progress line and in the table.
#include "fake_cvcom.h"
#include "fleet_report.h"
#include "requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A scripted object that also answers for its second interface, with a
// resend count and a last outcome set by the test.
class CountingCvCom : public FakeCvCom {
public:
    // Implements the second interface inside the test object. QueryInterface forwards to the outer
    // object, and every getter and setter reads or writes the outer fields through self. AddRef
    // and Release return 1 without counting because the object lives on the test's stack. The
    // IDispatch members return E_NOTIMPL because these tests never call them.
    struct Requests final : ICCvComIfRequests {
        // Set by the constructor at 204; each method dereferences it, so it must be set before the
        // first call.
        CountingCvCom* self;
        HRESULT QueryInterface(REFIID riid, void** ppv) override
        {
            return self->QueryInterface(riid, ppv);
        }
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
        HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
        HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
        HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                       UINT*) override
        {
            return E_NOTIMPL;
        }
        // Each setter stores into the outer object's field, so the test can check com.wait and
        // com.retries directly.
        HRESULT CvComSetReplyWait(int32_t ms, int32_t* pRc) override
        {
            self->wait = ms;
            return Rc(pRc, 0);
        }
        HRESULT CvComGetReplyWait(int32_t* ms, int32_t* pRc) override
        {
            *ms = self->wait;
            return Rc(pRc, 0);
        }
        HRESULT CvComSetRetries(int32_t n, int32_t* pRc) override
        {
            self->retries = n;
            return Rc(pRc, 0);
        }
        HRESULT CvComGetRetries(int32_t* n, int32_t* pRc) override
        {
            *n = self->retries;
            return Rc(pRc, 0);
        }
        // Returns whatever the test put in resends; the fake does no counting of its own.
        HRESULT CvComGetResendCount(int32_t* n, int32_t* pRc) override
        {
            *n = self->resends;
            return Rc(pRc, 0);
        }
        HRESULT CvComGetLastOutcome(int32_t* o, int32_t* pRc) override
        {
            *o = self->outcome;
            return Rc(pRc, 0);
        }
        // The COM call itself always succeeds with S_OK. The appliance's result code travels
        // separately in *pRc, here always 0.
        static HRESULT Rc(int32_t* pRc, int32_t rc)
        {
            *pRc = rc;
            return S_OK;
        }
    } requests;
    // Starts at a 5000 ms wait with no retries, resends or outcome, so each value the test checks
    // must have come from a call.
    int32_t wait = 5000, retries = 0, resends = 0, outcome = 0;

    CountingCvCom() { requests.self = this; }
    // Hands out the embedded requests object only for IID_ICCvComIfRequests. Any other IID gets a
    // null pointer and E_NOINTERFACE.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_ICCvComIfRequests) {
            *ppv = static_cast<ICCvComIfRequests*>(&requests);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
};

// SetRequestOptions(&com, 1000, 3) must reach the setters as wait 1000 and retries 3. ResendCount
// and LastOutcome then return the values the test places in resends and outcome.
TEST(RequestOptions, ReachTheObjectAndItsCountsComeBack)
{
    CountingCvCom com;
    std::string error;
    ASSERT_TRUE(SetRequestOptions(&com, 1000, 3, &error)) << error;
    EXPECT_EQ(com.wait, 1000);
    EXPECT_EQ(com.retries, 3);
    com.resends = 7;
    com.outcome = 3;
    EXPECT_EQ(ResendCount(&com), 7);
    EXPECT_EQ(LastOutcome(&com), 3);
}

TEST(RequestOptions, AnObjectWithoutTheSecondInterfaceIsReported)
{
    // A library from before the second interface.
    struct OldCvCom : FakeCvCom {
        // Refuses every interface. SetRequestOptions must then fail with an error naming
        // ICCvComIfRequests, and ResendCount falls back to 0.
        HRESULT QueryInterface(REFIID, void** ppv) override
        {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
    } com;
    std::string error;
    EXPECT_FALSE(SetRequestOptions(&com, 1000, 3, &error));
    EXPECT_NE(error.find("ICCvComIfRequests"), std::string::npos) << error;
    EXPECT_EQ(ResendCount(&com), 0);
}

// A successful outcome for one appliance with 52 items written and the given retry count.
FleetOutcome Changed(int32_t retries)
{
    FleetOutcome o;
    o.mac = "02:43:56:00:00:01";
    o.result = "changed";
    o.written = 52;
    o.retries = retries;
    return o;
}

TEST(FleetReport, TheResendsOfEachApplianceAreInItsJsonAndOnItsProgressLine)
{
    struct Case {
        const char* name;
        int32_t retries;
        const char* line;
    };
    // The progress line adds nothing for 0 resends, the singular "request" for 1 and the plural
    // for any other count.
    const Case cases[] = {
        {"none", 0, "52 written"},
        {"one", 1, "52 written; 1 request sent again"},
        {"several", 4, "52 written; 4 requests sent again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FleetOutcome o = Changed(c.retries);
        const Json j = FleetOutcomeJson(o, false, false);
        // The JSON carries "retries" even when it is 0, unlike the skipped case at 298.
        ASSERT_TRUE(j.contains("retries"));
        EXPECT_EQ(j["retries"], c.retries);
        EXPECT_EQ(FleetProgressLine(o), c.line);
    }
}

TEST(FleetReport, AFailureForWantOfAnAnswerSaysHowItWasAsked)
{
    FleetOutcome o = Changed(3);
    o.result = "failed";
    o.step = "read WAN2APN";
    o.rc = 3;
    // With 1000 ms and 3 retries the request went out 1 + 3 = 4 times, hence "sent 4 times".
    o.unanswered = UnansweredText(2, 1000, 3);
    const Json j = FleetOutcomeJson(o, false, false);
    EXPECT_EQ(j["unanswered"], "no answer within 1000 ms, sent 4 times");
    // rc 3 appears in the JSON under its name, CV_COMMUNICATION_BROKEN.
    EXPECT_EQ(j["name"], "CV_COMMUNICATION_BROKEN");
    EXPECT_EQ(j["retries"], 3);
    // The failure line is "failed at <step>: <name> after <written> written (<unanswered>)",
    // followed by the same resend suffix as a success.
    EXPECT_EQ(FleetProgressLine(o),
              "failed at read WAN2APN: CV_COMMUNICATION_BROKEN after 52 written (no answer "
              "within 1000 ms, sent 4 times); 3 requests sent again");
    // A request never repeated, and one without retries: sent once.
    EXPECT_EQ(UnansweredText(3, 1000, 3), "no answer within 1000 ms, sent once");
    // With 0 retries there is no repeat, so the text says "sent once" whatever the wait.
    EXPECT_EQ(UnansweredText(2, 500, 0), "no answer within 500 ms, sent once");
    // An answered request is no failure for want of an answer.
    EXPECT_EQ(UnansweredText(1, 1000, 3), "");
}

// A skipped appliance never talked to the object, so its JSON has no "retries" key at all.
TEST(FleetReport, ASkippedApplianceHasNoRetryCount)
{
    FleetOutcome o;
    o.mac = "02:43:56:00:00:02";
    o.result = "skipped";
    o.step = "not listed";
    EXPECT_FALSE(FleetOutcomeJson(o, false, false).contains("retries"));
}

}  // namespace
