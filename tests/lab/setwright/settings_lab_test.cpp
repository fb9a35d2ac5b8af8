// setwright's settings pages end to end: the window on the offscreen
// platform in the lab's PC namespace, the real library, one cvappliance
// with several appliances in LAN1 (state, request log and control socket
// in LAB_DIR). Each case discovers, logs in, edits, saves, and then reads
// the simulator's own record: the values stored, the order of the writes
// and whether the reboot arrived.
#include "lab_support.h"
#include "setup_window.h"
#include "setwright_drive.h"
#include "wizard_lab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

using nlohmann::json;

namespace {

// The appliances of the lab, by MAC.
constexpr const char* kMac0 = "02:43:56:00:00:01";         // corvane, kind 0
constexpr const char* kMac2 = "02:43:56:00:00:02";         // vel7k, kind 2
constexpr const char* kMac4 = "02:43:56:00:00:03";         // fieldbeacon, kind 4
constexpr const char* kMac5 = "02:43:56:00:00:04";         // harborline, kind 5
constexpr const char* kMacLan = "02:43:56:00:00:05";       // Save/Reboot, Apply, reset
constexpr const char* kMacOwnPw = "02:43:56:00:00:06";     // not the factory password
constexpr const char* kMacNoAnswer = "02:43:56:00:00:07";  // gone at the reboot
constexpr const char* kMacLocked = "02:43:56:00:00:08";    // reboot to access
constexpr const char* kMacQuiet = "02:43:56:00:00:09";     // /DONTREBOOT
constexpr const char* kMacMaster = "02:43:56:00:00:0a";    // /MASTERPW
constexpr const char* kMacDies = "02:43:56:00:00:0b";      // stops answering mid-Finish

// main sets both from LAB_DIR before any case runs, and every helper below reads them.
std::string gControl;  // the simulator's control socket
std::string gLog;      // its request log

// Item keys of the simulator's store and log (subject.item).
namespace key {
// Only the keys that the cases compare by name; the other keys appear as literals in the cases.
constexpr const char* DeviceName = "0x0200.0x02B0";
constexpr const char* HLServerAddr = "0x0200.0x02E1";
constexpr const char* HLClientID = "0x0200.0x02E5";
constexpr const char* HLDomainToken = "0x0200.0x02E7";
constexpr const char* HLWebProxyAddr = "0x0200.0x02ED";
constexpr const char* HLWebProxyAccount = "0x0200.0x02EE";
constexpr const char* HLWebProxyPassword = "0x0200.0x02EF";
constexpr const char* WAN2MobilePIN = "0x9A00.0x9AB0";
constexpr const char* WAN2APN = "0x9A00.0x9218";
constexpr const char* WAN2WIFISSID = "0x9A00.0x9AC0";
constexpr const char* WAN2WIFIKEY = "0x9A00.0x9AC1";
constexpr const char* WAN2Mode = "0x9A00.0x9A70";
constexpr const char* DHCPonLAN = "0x8400.0x8410";
constexpr const char* MasterDNSIP = "0x8300.0x8350";
constexpr const char* MasterDNSDomain = "0x8300.0x8351";
}  // namespace key

// Runs in the PC namespace (""), where the control socket in LAB_DIR is reachable. A failure is
// only printed to stderr and the output is still returned, so a caller that parses it fails there
// instead.
std::string Ctl(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {CVAPPLIANCE_PATH, "ctl", "--control", gControl};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    if (RunIn("", argv, &out) != 0)
        std::fprintf(stderr, "ctl failed: %s\n", out.c_str());
    return out;
}

// The appliance's store: key -> value (texts as text, addresses dotted).
json Store(const char* mac)
{
    // json::parse throws on text that is not JSON, and at() throws when a member is absent, so an
    // unknown MAC ends the case with an exception rather than an empty store.
    const json answer = json::parse(Ctl({"get", std::string("mac=") + mac}));
    return answer.at("appliances").at(0).at("params");
}

// Returns the marker "<missing>" for an absent key, so a comparison against any typed value fails
// and shows why. Strings come back without quotes and other values as their JSON text: "corp"
// stays corp, and 0 becomes "0".
std::string Value(const json& store, const char* k)
{
    if (!store.contains(k))
        return "<missing>";
    const json& v = store.at(k).at("value");
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// The request log's lines for one appliance from line `from` on.
std::vector<json> LogOf(const char* mac, size_t from = 0)
{
    std::vector<json> lines;
    std::ifstream in(gLog);
    std::string line;
    size_t n = 0;
    while (std::getline(in, line)) {
        // n is counted before the empty-line test, so empty lines also count toward from. That
        // keeps the numbering the same as in LogSize.
        if (n++ < from || line.empty())
            continue;
        // Parsing without exceptions turns a line that is not JSON into a discarded value, which
        // is skipped.
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("mac") || j["mac"] != mac)
            continue;
        lines.push_back(std::move(j));
    }
    return lines;
}

// Counts the newline characters, that is, the complete lines so far. The cases take it just before
// an action so that LogOf and Writes see only what followed.
size_t LogSize()
{
    std::ifstream in(gLog);
    return size_t(
        std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// What the appliance was asked to do since line `from`: the item keys of
// each write request, in order; other requests by their PDU type; "reboot".
std::vector<std::string> Writes(const char* mac, size_t from)
{
    std::vector<std::string> out;
    for (const json& l : LogOf(mac, from)) {
        const std::string kind = l.value("kind", "");
        if (kind == "reboot") {
            out.push_back("reboot");
            continue;
        }
        // A request the appliance never took (it was off) is no write.
        if (kind != "request" || !l.contains("pdu") || !l["pdu"].is_string() ||
            l.value("outcome", "") != "answered")
            continue;
        // Reads (GetRequest 0xA0, also the proof reads of a login) are left
        // out; a SetRequest (0xA3) is its item names, anything else its PDU.
        const std::string pdu = l["pdu"];
        if (pdu == "0xA0")
            continue;
        // A SetRequest carrying items A and B becomes "A B". Any other PDU keeps its type in
        // front, as in "0xF2 A". An error status adds " !N" at the end.
        std::string w = pdu == "0xA3" ? "" : pdu;
        for (const json& item : l.value("items", json::array()))
            w += (w.empty() ? "" : " ") + item.value("name", std::string("?"));
        if (l.value("errorStatus", 0) != 0)
            w += " !" + std::to_string(l.value("errorStatus", 0));
        out.push_back(w);
    }
    return out;
}

// Puts one entry per line, so a failing QCOMPARE prints both lists readably.
QString Joined(const std::vector<std::string>& v)
{
    QString s;
    for (const std::string& x : v)
        s += QString::fromStdString(x) + QLatin1Char('\n');
    return s;
}

// The test side of the window's seams. It records each message box, answers from a queue the case
// fills, and calls before ahead of each call on the automation object. The lambdas in Make hold
// this, so the Recorder must outlive its window; every case declares it first, which is why it is
// destroyed last.
struct Recorder {
    std::vector<WizMessage> boxes;
    std::deque<MsgAnswer> answers;
    // Runs before every call of the automation object (device thread).
    std::function<void(const char*)> before;

    WizardSeams Make();
};

WizardSeams Recorder::Make()
{
    WizardSeams s = WizardSeams::Defaults();  // the real object, by ProgID
    // Prints each box to stderr and keeps it. Queued answers are used first, in order; once the
    // queue is empty, an Ok-only box gets Ok and any other box gets Cancel.
    s.msgBox = [this](QWidget*, const WizMessage& m) {
        std::fprintf(stderr, "setwright box: %s\n", m.text.c_str());
        boxes.push_back(m);
        if (!answers.empty()) {
            const MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return m.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    };
    // No browser is opened; the link always counts as followed.
    s.openUrl = [](const QUrl&) { return true; };
    // A successfully created object is wrapped, so each method call first goes through before.
    // before is read at call time, so a case can set and clear it around a single click. A failed
    // HRESULT is returned without wrapping.
    s.createObject = [this](ICCvComIf** object) {
        const HRESULT hr = CreateCvComByProgId(object);
        if (SUCCEEDED(hr) && *object)
            *object = new HookedCvCom(*object, [this](const char* method) {
                if (before)
                    before(method);
            });
        return hr;
    };
    return s;
}

void Fill(SetupWindow& w, int first, const std::string& dotted)
{
    std::stringstream in(dotted);
    std::string part;
    for (int i = 0; i < 4 && std::getline(in, part, '.'); ++i)
        Find<QLineEdit>(w, "txt_ip", first + i)->setText(QString::fromStdString(part));
}

// Sets the text directly rather than key by key.
void Type(QLineEdit* box, const std::string& text) { box->setText(QString::fromStdString(text)); }

std::unique_ptr<SetupWindow> Open(Recorder& seams, const StartOptions& options = {})
{
    auto w = std::make_unique<SetupWindow>(options, seams.Make());
    w->Load();  // searches
    return w;
}

// What a case types, per kind.
struct Typed {
    std::string name, lan, mask, wanIp, wanMask, wanGw, pin, apn, ssid, key, fl, hl, token, client,
        proxy, proxyAccount, proxyPassword;
};

Typed TypedFor(int kind)
{
    const std::string k = std::to_string(kind);
    return {"site-" + k,
            "192.168." + k + ".1",
            "255.255.255.0",
            "172.16." + k + ".2",
            "255.255.0.0",
            "172.16." + k + ".1",
            "12" + k + "4",
            "apn" + k + ".example",
            "ssid-" + k,
            "wifi-key-" + k,
            "fl" + k + ".example.net",
            "hl" + k + ".example.net",
            "token-" + k,
            "app-" + k,
            "10.9.9." + k,
            "proxy-user-" + k,
            "proxy-pw-" + k};
}

// Next until page 7 (the appliance's own values stay on the pages).
void WalkToFinish(SetupWindow& w)
{
    // At most 10 clicks, so a page that refuses to advance cannot loop forever; callers check
    // Shown afterwards.
    for (int guard = 0; guard < 10 && Shown(w) != 7; ++guard)
        Click(w, "cmdNav_3");
}

bool Has(const std::vector<std::string>& v, const std::string& prefix)
{
    for (const std::string& x : v)
        if (x.rfind(prefix, 0) == 0)
            return true;
    return false;
}

std::vector<std::string> Texts(const Recorder& r)
{
    std::vector<std::string> t;
    for (const WizMessage& m : r.boxes)
        t.push_back(m.text);
    return t;
}

}  // namespace

// Qt Test runs each private slot as a case, in declaration order. A slot ending in _data supplies
// the rows for the slot of the same name. Several cases share one appliance (kMacLan), so later
// ones see what earlier ones stored.
class SettingsLab : public QObject {
    Q_OBJECT

private slots:
    // Every field of every page of each kind typed, Finish: exactly those
    // values stored, in the kind's order, then the reboot.
    void finishStoresWhatWasTyped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mac");
        QTest::newRow("kind 0") << 0 << kMac0;
        QTest::newRow("kind 2") << 2 << kMac2;
        QTest::newRow("kind 4") << 4 << kMac4;
        QTest::newRow("kind 5") << 5 << kMac5;
    }
    void finishStoresWhatWasTyped()
    {
        QFETCH(int, kind);
        QFETCH(QString, mac);
        const std::string m = mac.toStdString();
        const Typed t = TypedFor(kind);
        Recorder seams;
        auto w = Open(seams);
        QVERIFY(Choose(*w, m.c_str()));
        // The first Next logs in with the factory password and opens the first settings page: page
        // 3, or page 4 for kind 5, which has no LAN page.
        Click(*w, "cmdNav_3");
        QCOMPARE(int(w->state().productKind), kind);
        if (kind != 5) {
            QCOMPARE(Shown(*w), 3);
            Type(Find<QLineEdit>(*w, "txtDeviceName_0"), t.name);
            Fill(*w, 4, t.lan);
            Fill(*w, 8, t.mask);
            Click(*w, "cmdNav_3");
        }
        QCOMPARE(Shown(*w), 4);
        Find<QComboBox>(*w, "cmbMode_0")->setCurrentIndex(0);  // Static
        Fill(*w, 12, t.wanIp);
        Fill(*w, 16, t.wanMask);
        Fill(*w, 20, t.wanGw);
        Click(*w, "cmdNav_3");
        if (kind == 2 || kind == 4) {
            QCOMPARE(Shown(*w), 11);
            Type(Find<QLineEdit>(*w, "Text2_2"), t.pin);
            Type(Find<QLineEdit>(*w, "Text2_3"), t.apn);
            Type(Find<QLineEdit>(*w, "Text2_4"), t.ssid);
            Type(Find<QLineEdit>(*w, "Text2_5"), t.key);
            Click(*w, "cmdNav_3");
        }
        if (kind == 0 || kind == 2) {
            QCOMPARE(Shown(*w), 5);
            // The FL server is switched to its name box only when the page shows the address, so
            // the typed name is the one saved.
            if (!w->state().FlByName)
                Click(*w, "cmdIP_DNS_FL");
            Type(Find<QLineEdit>(*w, "txtFLServerDNS"), t.fl);
            Click(*w, "cmdNav_3");
        }
        QCOMPARE(Shown(*w), 6);
        if (!w->state().HlByName)
            Click(*w, "cmdIP_DNS_HL");
        Type(Find<QLineEdit>(*w, "txtHLServerDNS"), t.hl);
        Type(Find<QLineEdit>(*w, "txtHLDomainID"), t.token);
        Type(Find<QLineEdit>(*w, "txtHLClientID"), t.client);
        // The web proxy goes the other way: it is switched to address mode, so that txt_ip 28 to
        // 31 hold it.
        if (w->state().ProxyByName)
            Click(*w, "cmdIP_DNS_WebProxy");
        Fill(*w, 28, t.proxy);
        Type(Find<QLineEdit>(*w, "txtWebProxyAccount"), t.proxyAccount);
        Type(Find<QLineEdit>(*w, "txtWebproxyPassword"), t.proxyPassword);
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 7);
        // The log mark is taken on page 7 just before Finish, so only Finish's requests are
        // compared.
        const size_t from = LogSize();
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 9);
        // Finish must raise no box; on failure the first box's text is shown.
        QVERIFY2(seams.boxes.empty(), seams.boxes.empty() ? "" : seams.boxes[0].text.c_str());

        // The order of the kind's sequence, each group as the protocol
        // carries it, then the reboot.
        const std::vector<std::string> name = {"0x0200.0x02B0"};
        const std::vector<std::string> password = {"0x0400.0x0011"};
        const std::vector<std::string> lan = {"0x0A60.0x0A30 0x0A60.0x0A40"};
        const std::vector<std::string> wan = {"0x8A00.0x8A70 0x8200.0x8220 0x8200.0x8230 "
                                              "0x8A00.0x8A30 0x8A00.0x8A40 0x8A00.0x8A60"};
        const std::vector<std::string> wan2 = {"0x9A00.0x9A70", "0x9A00.0x9AB0", "0x9A00.0x9218",
                                               "0x9A00.0x9AC0", "0x9A00.0x9AC1"};
        const std::vector<std::string> fl = {"0x8500.0x85C0 0x8500.0x85C1", "0x8500.0x85C5"};
        const std::vector<std::string> hl = {"0x0200.0x02E7", "0x0200.0x02E5", "0x0200.0x02EE",
                                             "0x0200.0x02EF", "0x0200.0x02ED", "0x0200.0x02E1"};
        std::vector<std::vector<std::string>> groups;
        // Kind 0 has no WAN2 group and kind 5 has neither LAN, WAN2 nor FL; every other kind takes
        // the full sequence.
        switch (kind) {
        case 0:
            groups = {name, password, lan, wan, fl, hl};
            break;
        case 5:
            groups = {name, password, wan, hl};
            break;
        default:
            groups = {name, password, lan, wan, wan2, fl, hl};
            break;
        }
        std::vector<std::string> expected;
        for (const auto& g : groups)
            expected.insert(expected.end(), g.begin(), g.end());
        expected.push_back("reboot");
        const std::vector<std::string> writes = Writes(m.c_str(), from);
        QCOMPARE(Joined(writes), Joined(expected));

        // Exactly the values typed.
        const json store = Store(m.c_str());
        std::vector<std::pair<const char*, std::string>> values = {
            {key::DeviceName, kind == 5 ? "" : t.name},  // kind 5 has no page 3: as read
            {"0x0400.0x0011", m},    // the MAC text replaced the factory password
            {"0x8A00.0x8A70", "0"},  // Static
            {"0x8A00.0x8A30", t.wanIp},
            {"0x8A00.0x8A40", t.wanMask},
            {"0x8A00.0x8A60", t.wanGw},
            {key::HLServerAddr, t.hl},
            {key::HLDomainToken, t.token},
            {key::HLClientID, t.client},
            {key::HLWebProxyAddr, t.proxy},
            {key::HLWebProxyAccount, t.proxyAccount},
            {key::HLWebProxyPassword, t.proxyPassword},
        };
        if (kind != 5) {
            values.push_back({"0x0A60.0x0A30", t.lan});
            values.push_back({"0x0A60.0x0A40", t.mask});
        }
        if (kind == 2 || kind == 4) {
            values.push_back({key::WAN2MobilePIN, t.pin});
            values.push_back({key::WAN2APN, t.apn});
            values.push_back({key::WAN2WIFISSID, t.ssid});
            values.push_back({key::WAN2WIFIKEY, t.key});
            values.push_back({key::WAN2Mode, "2.0.0.0"});
        }
        if (kind == 0 || kind == 2) {
            values.push_back({"0x8500.0x85C5", t.fl});
            values.push_back({"0x8500.0x85C0", "1"});
        }
        // On a mismatch the message shows the key, the stored value and the typed value.
        for (const auto& [k, v] : values)
            QVERIFY2(Value(store, k) == v,
                     qPrintable(QStringLiteral("%1: %2, typed %3")
                                    .arg(k, QString::fromStdString(Value(store, k)),
                                         QString::fromStdString(v))));
    }

    // Page 8: Apply writes the DNS fields and DHCP on LAN, no reboot.
    void applyOnTheAdvancedPage()
    {
        Recorder seams;
        auto w = Open(seams);
        QVERIFY(Choose(*w, kMacLan));
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 3);
        // The advanced link leads from page 3 to page 8 without passing the other pages.
        ClickLink(*w, "lblAdvanced");
        QCOMPARE(Shown(*w), 8);
        Fill(*w, 32, "10.0.0.53");
        Type(Find<QLineEdit>(*w, "txtDNSDomain"), "corp.lab");
        Find<QComboBox>(*w, "cmbLANDHCP")->setCurrentIndex(0);
        const size_t from = LogSize();
        // Apply on page 8 saves and stays on the page.
        Click(*w, "cmdNav_4");
        QCOMPARE(Shown(*w), 8);
        // An empty list means no box at all, not even a confirmation.
        QCOMPARE(Texts(seams), std::vector<std::string>{});
        // The DNS fields in their order, then DHCP on LAN; no reboot.
        QCOMPARE(Joined(Writes(kMacLan, from)),
                 Joined({"0x8300.0x8350", "0x8300.0x8351", "0x8300.0x8353", "0x8300.0x8320",
                         "0x8300.0x8360", "0x8300.0x8310", "0x8300.0x8331", "0x8300.0x8330",
                         "0x8400.0x8410"}));
        const json store = Store(kMacLan);
        QCOMPARE(Value(store, key::MasterDNSIP), std::string("10.0.0.53"));
        QCOMPARE(Value(store, key::MasterDNSDomain), std::string("corp.lab"));
        QCOMPARE(Value(store, key::DHCPonLAN), std::string("0"));
    }

    // Cancel sends nothing; OK resets the appliance and shows page 1.
    void factoryReset()
    {
        Recorder seams;
        auto w = Open(seams);
        QVERIFY(Choose(*w, kMacLan));
        Click(*w, "cmdNav_3");
        ClickLink(*w, "lblAdvanced");
        QCOMPARE(Shown(*w), 8);
        size_t from = LogSize();
        seams.answers = {MsgAnswer::Cancel};
        // The reset starts from a mouse press on the label, not from a button.
        QTest::mouseClick(Find<QLabel>(*w, "Label11"), Qt::LeftButton);
        QCOMPARE(seams.boxes.size(), size_t(1));
        QCOMPARE(seams.boxes[0].defaultButton, MsgAnswer::Cancel);
        // LogOf counts every request, reads included, so Cancel must not even have contacted the
        // appliance.
        QVERIFY(LogOf(kMacLan, from).empty());
        QCOMPARE(Shown(*w), 8);

        seams.answers = {MsgAnswer::Ok};
        from = LogSize();
        QTest::mouseClick(Find<QLabel>(*w, "Label11"), Qt::LeftButton);
        QCOMPARE(seams.boxes.back().text, std::string("Configuration is reset"));
        QCOMPARE(Shown(*w), 1);
        // One reset request: the first succeeded.
        const std::vector<std::string> writes = Writes(kMacLan, from);
        QCOMPARE(writes.size(), size_t(1));
        QVERIFY2(writes[0].rfind("0xF2", 0) == 0, writes[0].c_str());
        // The Apply case, which runs before this one on the same appliance, set the domain to
        // corp.lab; after the reset it reads back empty.
        QCOMPARE(Value(Store(kMacLan), key::MasterDNSDomain), std::string(""));
    }

    // Save/Reboot on page 3: LAN address and device name, the reboot, and
    // the web address on page 9.
    void saveRebootFromTheLanPage()
    {
        Recorder seams;
        auto w = Open(seams);
        QVERIFY(Choose(*w, kMacLan));
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 3);
        Fill(*w, 4, "192.168.77.1");
        Type(Find<QLineEdit>(*w, "txtDeviceName_0"), "front-desk");
        const size_t from = LogSize();
        seams.answers = {MsgAnswer::No};  // keep the factory password
        // On page 3 the second navigation button is Save/Reboot, which writes only this page and
        // reboots.
        Click(*w, "cmdNav_4");
        QCOMPARE(Shown(*w), 9);
        // Page 9 shows the newly saved LAN address as the web address.
        QCOMPARE(Find<QLabel>(*w, "Label5_0")->text(), QStringLiteral("https://192.168.77.1"));
        QVERIFY(!Find<QLabel>(*w, "Label5_0")->isHidden());
        QCOMPARE(Joined(Writes(kMacLan, from)),
                 Joined({"0x0A60.0x0A30 0x0A60.0x0A40", "0x0200.0x02B0", "reboot"}));
        QCOMPARE(Value(Store(kMacLan), "0x0A60.0x0A30"), std::string("192.168.77.1"));
        QCOMPARE(Value(Store(kMacLan), key::DeviceName), std::string("front-desk"));
    }

    // An appliance that does not take the factory password: page 2.
    void wrongFactoryPasswordLeadsToThePasswordPage()
    {
        Recorder seams;
        auto w = Open(seams);
        QVERIFY(Choose(*w, kMacOwnPw));
        Click(*w, "cmdNav_3");
        // This appliance's password is Own-pass1 (see main), so the factory login fails and the
        // password page follows.
        QCOMPARE(Shown(*w), 2);
    }

    void dontRebootSendsNoReboot()
    {
        Recorder seams;
        StartOptions options;
        // The same as /DONTREBOOT on the command line: Finish writes everything except the reboot.
        options.bDontReboot = true;
        auto w = Open(seams, options);
        QVERIFY(Choose(*w, kMacQuiet));
        Click(*w, "cmdNav_3");
        WalkToFinish(*w);
        QCOMPARE(Shown(*w), 7);
        const size_t from = LogSize();
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 9);
        QVERIFY(seams.boxes.empty());
        const std::vector<std::string> writes = Writes(kMacQuiet, from);
        QVERIFY(!writes.empty());
        QVERIFY(!Has(writes, "reboot"));
        QCOMPARE(Find<QLabel>(*w, "lblStep_5")->text(),
                 QStringLiteral("The Appliance was not rebooted"));
    }

    // /MASTERPW: Finish replaces the factory password with it.
    void masterPasswordReplacesTheFactoryOne()
    {
        Recorder seams;
        StartOptions options;
        // The same as /MASTERPW: Finish writes this password instead of the MAC text seen in the
        // Finish case.
        options.sMasterPw = "Master-pw1";
        auto w = Open(seams, options);
        QVERIFY(Choose(*w, kMacMaster));
        Click(*w, "cmdNav_3");
        WalkToFinish(*w);
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 9);
        QVERIFY(seams.boxes.empty());
        QCOMPARE(Find<QLabel>(*w, "Label10")->text(),
                 QStringLiteral("The password is Master Password."));
        QVERIFY(w->state().login.bMasterOrMacLogin);
        QCOMPARE(Value(Store(kMacMaster), "0x0400.0x0011"), std::string("Master-pw1"));
    }

    // The appliance is gone when the reboot command is due.
    void rebootFailureIsReported()
    {
        Recorder seams;
        auto w = Open(seams);
        QVERIFY(Choose(*w, kMacNoAnswer));
        Click(*w, "cmdNav_3");
        WalkToFinish(*w);
        // Powers the appliance off for 15000 ms just before the reboot call, so the settings are
        // written but the reboot gets no answer.
        seams.before = [&](const char* method) {
            if (std::strcmp(method, "CvComReboot") == 0)
                Ctl({"power", std::string("mac=") + kMacNoAnswer, "offMs=15000"});
        };
        Click(*w, "cmdNav_3");
        // Cleared, so the window's later calls are not hooked.
        seams.before = nullptr;
        QCOMPARE(Texts(seams),
                 std::vector<std::string>{"Reboot failed... CV_COMMUNICATION_BROKEN"});
        QCOMPARE(Shown(*w), 9);
        QCOMPARE(Find<QLabel>(*w, "lblStep_5")->text(),
                 QStringLiteral("The Appliance was not rebooted"));
    }

    // "reboot to access": the notice, page 1 stays, nothing is sent.
    void rebootToAccessShowsTheNotice()
    {
        Recorder seams;
        auto w = Open(seams);
        QVERIFY(Choose(*w, kMacLocked));
        QVERIFY(Find<QListWidget>(*w, "List1")
                    ->currentItem()
                    ->text()
                    .contains(QStringLiteral("reboot to access")));
        // The notice is modal and would block Click, so a timer running inside its event loop
        // reads its title and closes it every 50 ms.
        QString notice;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                notice = modal->windowTitle();
                modal->close();
            }
        });
        closer.start(50);
        const size_t from = LogSize();
        Click(*w, "cmdNav_3");
        closer.stop();
        // The title ends with a space, as the window sets it.
        QCOMPARE(notice, QStringLiteral("Reboot to access "));
        QCOMPARE(Shown(*w), 1);
        QVERIFY(Writes(kMacLocked, from).empty());
    }

    // The appliance stops answering before the WAN write: that step's
    // message and where it stopped, what was written stays, no reboot.
    void applianceDiesInTheMiddleOfFinish()
    {
        Recorder seams;
        auto w = Open(seams);
        QVERIFY(Choose(*w, kMacDies));
        Click(*w, "cmdNav_3");
        Fill(*w, 4, "192.168.88.1");
        WalkToFinish(*w);
        QCOMPARE(Shown(*w), 7);
        bool off = false;
        // off makes only the first WAN call switch the appliance off; later calls, if any, leave
        // the power alone.
        seams.before = [&](const char* method) {
            if (!off && std::strcmp(method, "CvComSetWanConfig") == 0) {
                off = true;
                Ctl({"power", std::string("mac=") + kMacDies, "offMs=60000"});
            }
        };
        const size_t from = LogSize();
        Click(*w, "cmdNav_3");
        seams.before = nullptr;
        QCOMPARE(Shown(*w), 7);
        // Two boxes: the failing step's error, then where saving stopped.
        QCOMPARE(seams.boxes.size(), size_t(2));
        QCOMPARE(seams.boxes[0].text,
                 std::string("Error setting WAN/UPLINK Configuration in device..."));
        QVERIFY2(seams.boxes[1].text.rfind("Saving stopped at WAN/UPLINK settings: "
                                           "CV_COMMUNICATION_BROKEN.",
                                           0) == 0,
                 seams.boxes[1].text.c_str());
        // What came before stays written; nothing after, no reboot.
        QCOMPARE(Joined(Writes(kMacDies, from)),
                 Joined({"0x0200.0x02B0", "0x0400.0x0011", "0x0A60.0x0A30 0x0A60.0x0A40"}));
        QCOMPARE(Value(Store(kMacDies), "0x0A60.0x0A30"), std::string("192.168.88.1"));
        // Powers the appliance back on (offMs=0), so it answers again once this case is over.
        Ctl({"power", std::string("mac=") + kMacDies, "offMs=0"});
    }
};

int main(int argc, char** argv)
{
    // Prepares the wizard's lab with the given register and library paths; if that fails, no case
    // runs and the exit status is 1.
    if (!PrepareWizardLab("lab_setwright_settings", CVREGSVR_PATH, CVCOMIF_PATH))
        return 1;
    const std::string dir = LabEnv("LAB_DIR");
    gControl = dir + "/ctl.sock";
    gLog = dir + "/requests.jsonl";
    const std::string config = dir + "/settings-appliances.json";
    // Eleven appliances, one per MAC above. Only kMacOwnPw (own password) and kMacLocked
    // (rebootToAccessSec 1) differ from their preset.
    std::ofstream(config) << R"({"appliances": [)"
                          << R"({"preset": "corvane", "mac": ")" << kMac0 << R"("},)"
                          << R"({"preset": "vel7k", "mac": ")" << kMac2 << R"("},)"
                          << R"({"preset": "fieldbeacon", "mac": ")" << kMac4 << R"("},)"
                          << R"({"preset": "harborline", "mac": ")" << kMac5 << R"("},)"
                          << R"({"preset": "corvane", "mac": ")" << kMacLan << R"("},)"
                          << R"({"preset": "corvane", "mac": ")" << kMacOwnPw
                          << R"(", "password": "Own-pass1"},)"
                          << R"({"preset": "corvane", "mac": ")" << kMacNoAnswer << R"("},)"
                          << R"({"preset": "corvane", "mac": ")" << kMacLocked
                          << R"(", "capabilities": {"rebootToAccessSec": 1}},)"
                          << R"({"preset": "corvane", "mac": ")" << kMacQuiet << R"("},)"
                          << R"({"preset": "corvane", "mac": ")" << kMacMaster << R"("},)"
                          << R"({"preset": "corvane", "mac": ")" << kMacDies << R"("}]})";
    // Starts cvappliance with this config, its state directory, the request log and the control
    // socket, all under LAB_DIR, then runs the SettingsLab cases against it.
    return RunWithSimulator<SettingsLab>(argc, argv, "lab_setwright_settings",
                                         {CVAPPLIANCE_PATH, "--config", config, "--state",
                                          dir + "/state", "--log", gLog, "--control", gControl});
}

#include "settings_lab_test.moc"
