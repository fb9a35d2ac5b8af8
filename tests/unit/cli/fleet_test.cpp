// Settings documents and the writes of apply, against a scripted ICCvComIf.
#include "fake_cvcom.h"
#include "fleet.h"
#include "settings_doc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every write as the step of the wizard's save order it belongs
// to, by the ids it names.
class WriteLog : public FakeCvCom {
public:
    std::vector<std::string> steps;
    int32_t lanIp = 0, lanMask = 0;

    HRESULT CvComSetLanIpAddr(int32_t ip, int32_t mask, int32_t* pRc) override
    {
        lanIp = ip;
        lanMask = mask;
        return Step("LAN group", pRc);
    }
    HRESULT CvComSetWanConfig(uint8_t, const char*, const char*, int32_t, int32_t, int32_t,
                              int32_t* pRc) override
    {
        return Step("WAN group", pRc);
    }
    HRESULT CvComSetFlConfig(uint8_t, uint8_t, const char*, int32_t* pRc) override
    {
        return Step("Ferrylink group", pRc);
    }
    HRESULT CvComSetHlConfig(const char*, int16_t, uint8_t, const char*, const char*, int32_t,
                             int32_t* pRc) override
    {
        return Step("Harborline group", pRc);
    }
    HRESULT CvComSetDnsConfig(int32_t, const char*, const char*, uint8_t, int32_t, int32_t, uint8_t,
                              int32_t* pRc) override
    {
        return Step("DNS group", pRc);
    }
    HRESULT CvComSetIntParm(int16_t subject, int16_t item, uint8_t, int32_t, int32_t* pRc) override
    {
        return Step(Area(uint16_t(subject), uint16_t(item)), pRc);
    }
    HRESULT CvComSetStringParm(int16_t subject, int16_t item, int32_t, uint8_t*,
                               int32_t* pRc) override
    {
        return Step(Area(uint16_t(subject), uint16_t(item)), pRc);
    }

private:
    static std::string Area(uint16_t subject, uint16_t item)
    {
        if (subject == 0x0200 && item == 0x02B0)
            return "device name";
        switch (subject) {
        case 0x0A60:
            return "LAN";
        case 0x9A00:
        case 0x9200:
            return "second uplink";
        case 0x0200:
            return "Harborline";
        case 0x8300:
            return "DNS";
        case 0x8400:
            return "DHCP on LAN";
        default:
            return "other";
        }
    }
    HRESULT Step(const std::string& step, int32_t* pRc)
    {
        steps.push_back(step);
        *pRc = 0;
        return S_OK;
    }
};

// Every setting present: `t` for texts, `n` for the others (valid in every form).
DocValues Every(int32_t n, const std::string& t)
{
    DocValues v(DocSettings().size());
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = DocSettings()[i].form == DOC_TEXT ? DocValue{0, t} : DocValue{n, ""};
    return v;
}

}  // namespace

// The wizard's save order (device name, LAN, WAN, second uplink, Ferrylink,
// Harborline), then DNS and the DHCP server mode as its Advanced page
// applies them; each group in one request.
TEST(FleetWrite, EverySettingInTheOrderTheApplianceNeeds)
{
    WriteLog com;
    const DocValues current = Every(0, "");
    const std::vector<FleetChange> changes = FleetDiff(current, Every(1, "x"));
    int written = 0;
    std::string step;
    ASSERT_EQ(FleetWrite(&com, current, changes, &written, &step), CV_SUCCESS) << step;
    EXPECT_EQ(written, int(DocSettings().size()));

    std::vector<std::string> order;
    for (const std::string& s : com.steps) {
        std::string area = s.substr(0, s.find(" group"));
        if (area == "WAN" || area == "Ferrylink")
            area = s;  // no single parameter shares these
        if (order.empty() || order.back() != area)
            order.push_back(area);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"device name", "LAN", "WAN group", "second uplink",
                                        "Ferrylink group", "Harborline", "DNS", "DHCP on LAN"}));
    for (const char* group :
         {"LAN group", "WAN group", "Ferrylink group", "Harborline group", "DNS group"})
        EXPECT_EQ(std::count(com.steps.begin(), com.steps.end(), group), 1) << group;
}

TEST(FleetWrite, OnlyWhatDiffersAndAGroupWholeWithItsOtherValuesAsRead)
{
    WriteLog com;
    DocValues current(DocSettings().size()), target(DocSettings().size());
    current[size_t(DocFind("lan.ip"))] = DocValue{0x0100000A, ""};  // 10.0.0.1
    current[size_t(DocFind("lan.mask"))] = DocValue{0x00FFFFFF, ""};
    current[size_t(DocFind("DNSProxy"))] = DocValue{1, ""};
    target[size_t(DocFind("lan.mask"))] = DocValue{0x0000FFFF, ""};
    target[size_t(DocFind("DNSProxy"))] = DocValue{1, ""};  // as it is: not written
    const std::vector<FleetChange> changes = FleetDiff(current, target);
    int written = 0;
    std::string step;
    ASSERT_EQ(FleetWrite(&com, current, changes, &written, &step), CV_SUCCESS);
    EXPECT_EQ(com.steps, std::vector<std::string>{"LAN group"});
    EXPECT_EQ(written, 1);
    EXPECT_EQ(com.lanIp, 0x0100000A);
    EXPECT_EQ(com.lanMask, 0x0000FFFF);
}

TEST(FleetWrite, StopsAtTheFirstFailureAndCountsWhatWasWritten)
{
    FakeCvCom com;  // parameter writes answer from the script
    DocValues current(DocSettings().size()), target(DocSettings().size());
    for (const char* name : {"DeviceName", "WAN2APN", "DHCPonLAN"}) {
        current[size_t(DocFind(name))] = DocValue{};
        target[size_t(DocFind(name))] = DocValue{2, "new"};
    }
    com.parmResults = {CV_SUCCESS, CV_COMMUNICATION_BROKEN};
    int written = 0;
    std::string step;
    EXPECT_EQ(FleetWrite(&com, current, FleetDiff(current, target), &written, &step),
              CV_COMMUNICATION_BROKEN);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(step, "write WAN2APN");
    EXPECT_EQ(com.parmCalls.size(), 2u);
}

TEST(SettingsDoc, ReadsBackWhatItWritesAndLeavesSecretsOutUnlessAsked)
{
    SettingsDoc doc;
    doc.kind = 2;
    doc.product = "VEL7K-4G Router";
    doc.values = Every(1, "x\xE9");  // a Latin-1 character travels as UTF-8
    SettingsDoc back;
    std::string error;
    ASSERT_TRUE(DocParse(DocToJson(doc, true), &back, &error)) << error;
    EXPECT_EQ(back.values, doc.values);
    EXPECT_EQ(back.kind, 2);

    ASSERT_TRUE(DocParse(DocToJson(doc, false), &back, &error)) << error;
    std::vector<std::string> absent;
    for (size_t i = 0; i < back.values.size(); ++i)
        if (!back.values[i])
            absent.push_back(DocSettings()[i].name);
    EXPECT_EQ(absent,
              (std::vector<std::string>{"wan.pppPassword", "WAN2MobilePIN", "WAN2PW", "WAN2WIFIKEY",
                                        "harborline.domainToken", "HLWebProxyPassword"}));
}

// HLServerPort is the port in the document; its four address bytes are
// the appliance's business.
TEST(SettingsDoc, PortIsTakenAsAPortNumber)
{
    const size_t at = size_t(DocFind("HLServerPort"));
    const struct {
        Json value;
        const char* error;  // "" when taken
    } cases[] = {
        {443, ""},
        {65535, ""},
        {65536, "params.HLServerPort: 65536: not a port number 0..65535"},
        {-1, "params.HLServerPort: -1: not a port number 0..65535"},
        {"443", "params.HLServerPort: wants a port number 0..65535, not a string"},
    };
    for (const auto& c : cases) {
        const Json j = {
            {"format", "cvcom-settings"}, {"version", 1}, {"params", {{"HLServerPort", c.value}}}};
        SettingsDoc doc;
        std::string error;
        EXPECT_EQ(DocParse(j, &doc, &error), *c.error == 0) << c.value.dump();
        EXPECT_EQ(error, c.error);
        if (*c.error == 0) {
            EXPECT_EQ(doc.values[at]->number, c.value.get<int32_t>());
            EXPECT_EQ(DocToJson(doc, false)["params"]["HLServerPort"], c.value);
        }
    }
}
