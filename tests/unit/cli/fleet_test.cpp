// Settings documents and the writes of apply, against a scripted ICCvComIf.
#include "commands.h"
#include "fake_cvcom.h"
#include "fleet.h"
#include "settings_doc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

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

// The group commands show what export treats as a secret masked, and in
// clear only when asked; the other fields of the group as they are.
TEST(GroupOutput, SecretsAreMaskedWhereverTheyAreShown)
{
    DeviceGroups groups;
    groups.wan.mode = 2;
    groups.wan.pppUser = "isp-user";
    groups.wan.pppPassword = "ppp-pw";
    groups.harborline.server = "hl.example.net";
    groups.harborline.domainToken = "tok-1";
    groups.harborline.clientId = "c-17";
    const struct {
        DocGroup group;
        const char* key;
        const char* masked;
        const char* shown;
    } cases[] = {
        {GROUP_HARBORLINE, "domainToken", "********", "tok-1"},
        {GROUP_HARBORLINE, "clientId", "c-17", "c-17"},
        {GROUP_HARBORLINE, "server", "hl.example.net", "hl.example.net"},
        {GROUP_WAN, "pppPassword", "********", "ppp-pw"},
        {GROUP_WAN, "pppUser", "isp-user", "isp-user"},
        {GROUP_WAN, "mode", "pppoe", "pppoe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GroupToJson(c.group, groups, false)[c.key], c.masked);
        EXPECT_EQ(GroupToJson(c.group, groups, true)[c.key], c.shown);
    }
    // An empty secret has nothing to hide.
    groups.harborline.domainToken.clear();
    EXPECT_EQ(GroupToJson(GROUP_HARBORLINE, groups, false)["domainToken"], "");
}

namespace {

// An appliance whose Harborline group reads, with its access mode (item
// 0200:02E6) as the table says.
class HarborlineReads : public FakeCvCom {
public:
    HRESULT CvComGetHlConfig(int32_t*, uint8_t* server, int16_t*, uint8_t*, int32_t*,
                             uint8_t* token, int32_t*, uint8_t* client, int32_t*,
                             int32_t* pRc) override
    {
        std::strcpy(reinterpret_cast<char*>(server), "hl.example.net");
        std::strcpy(reinterpret_cast<char*>(token), "tok");
        std::strcpy(reinterpret_cast<char*>(client), "c-17");
        *pRc = 0;
        return S_OK;
    }
};

struct AccessCase {
    const char* what;
    int32_t access;  // as the appliance answers it
    bool read;       // the group counts as read
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.what; }

class HarborlineAccess : public ::testing::TestWithParam<AccessCase> { };

}  // namespace

// The group's write carries the access mode as one byte: a mode outside it
// is no value apply could write back, nor one a document could hold.
TEST_P(HarborlineAccess, OutsideAByteTheGroupCountsAsRefused)
{
    const AccessCase& c = GetParam();
    std::vector<bool> wanted(DocSettings().size());
    wanted[size_t(DocFind("harborline.server"))] = true;
    for (const bool skipUnknown : {false, true}) {
        HarborlineReads com;
        com.intValue = c.access;
        com.parmResults = {0};
        DocValues current(DocSettings().size());
        std::string step;
        const int32_t rc = FleetRead(&com, wanted, skipUnknown, &current, &step);
        const auto& access = current[size_t(DocFind("harborline.access"))];
        if (c.read) {
            EXPECT_EQ(rc, CV_SUCCESS);
            ASSERT_TRUE(access.has_value());
            EXPECT_EQ(access->number, c.access);
        } else {
            // apply stops at the read; export leaves the group out.
            EXPECT_EQ(rc, skipUnknown ? CV_SUCCESS : CV_SYNTAX_OR_SEMANTIC_ERROR);
            if (!skipUnknown) {
                EXPECT_EQ(step, "read Harborline settings");
            }
            EXPECT_FALSE(access.has_value());
            EXPECT_FALSE(current[size_t(DocFind("harborline.server"))].has_value());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HarborlineAccess,
                         ::testing::Values(AccessCase{"Zero", 0, true},
                                           AccessCase{"Largest", 255, true},
                                           AccessCase{"OneAbove", 256, false},
                                           AccessCase{"Negative", -1, false},
                                           AccessCase{"Huge", 0x7FFFFFFF, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// What export may put into a document: only values that read back.
TEST(SettingsDoc, ValueFitsWhatReadsBack)
{
    struct Case {
        const char* name;
        DocValue value;
        bool fits;
    };
    const Case cases[] = {
        {"harborline.access", {255, ""}, true},
        {"harborline.access", {256, ""}, false},
        {"harborline.access", {-1, ""}, false},
        {"ferrylink.mode", {0, ""}, true},
        {"DeviceName", {0, std::string(1024, 'a')}, true},
        {"DeviceName", {0, std::string(1025, 'a')}, false},
        {"wan.pppUser", {0, std::string(300, '\xFF')}, true},
        {"wan.pppUser", {0, std::string(301, 'a')}, false},
        {"DeviceName", {0, std::string("a\0\x01z", 4)}, true},  // control bytes travel
        {"lan.ip", {-1, ""}, true},
        {"wan.mode", {255, ""}, true},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(DocValueFits(DocSettings()[size_t(DocFind(c.name))], c.value, &why), c.fits)
            << c.name << " " << c.value.number << " (" << c.value.text.size() << " bytes)";
        EXPECT_EQ(why.empty(), c.fits) << why;
    }
}

// A file that is no JSON is refused as a usage fault before anything is
// sent, also when the parser fails on a number it cannot hold.
TEST(ApplyDocument, NotJsonIsRefusedWithExit64)
{
    const char* const texts[] = {
        R"({"format": "cvcom-settings", "version": 1,)",
        R"({"format": "cvcom-settings", "version": 1, "params": {"HLServerPort": 3E137404928}})",
        R"({"format": "cvcom-settings", "version": 1e999})",
    };
    for (const char* text : texts) {
        char path[] = "/tmp/cvcom-doc-XXXXXX";
        const int fd = ::mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text, std::strlen(text)), ssize_t(std::strlen(text)));
        ::close(fd);
        GlobalOptions g;
        g.macs = {"02:43:56:00:00:01"};
        testing::internal::CaptureStderr();
        const int status = CmdApply(g, path, false, {});
        const std::string err = testing::internal::GetCapturedStderr();
        ::unlink(path);
        EXPECT_EQ(status, 64) << text;
        EXPECT_EQ(err.rfind(std::string("cvcom: ") + path + ": not JSON: ", 0), 0u) << err;
    }
}

// A refusal names the document's key as it stands, but a control
// character in it is shown escaped: the message stays one line and sends
// nothing to the terminal but text.
TEST(SettingsDoc, RefusedNameIsShownOnOneLine)
{
    const struct {
        const char* key;
        const char* error;
    } cases[] = {
        {"clientId", ""},
        {"cli\ntId", "groups.harborline.cli\\ntId: unknown name"},
        {"\x1b[2Jx", "groups.harborline.\\u001b[2Jx: unknown name"},
        {"a\tb\x7f", "groups.harborline.a\\tb\\u007f: unknown name"},
    };
    for (const auto& c : cases) {
        const Json j = {{"format", "cvcom-settings"},
                        {"version", 1},
                        {"groups", {{"harborline", {{c.key, "id-7"}}}}}};
        SettingsDoc doc;
        std::string error;
        EXPECT_EQ(DocParse(j, &doc, &error), *c.error == 0) << c.key;
        EXPECT_EQ(error, c.error);
    }
}

// The fleet benchmark applies a document of every group and parameter:
// it must be one that apply takes.
TEST(SettingsDoc, BenchmarkDocumentIsTaken)
{
    std::ifstream in(CV_FLEET_BENCH_DOCUMENT);
    ASSERT_TRUE(in) << CV_FLEET_BENCH_DOCUMENT;
    SettingsDoc doc;
    std::string error;
    EXPECT_TRUE(DocParse(Json::parse(in), &doc, &error)) << error;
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
