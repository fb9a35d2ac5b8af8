// The settings pages in the window, against a scripted appliance that logs
// every call with its arguments: each load's repeat and message, each
// field greyed and never written when its read failed, the Finish order of
// every kind, each store's message and stop rule, the password step, page 8
// (Apply, Back, factory reset), the reboot page, the clipboard summary byte
// for byte, the masked secrets, the progress line and the dialogs' texts.
#include "about_dialog.h"
#include "appliance_rig.h"
#include "reboot_notice.h"
#include "setup_window.h"
#include "translation.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

namespace {

using Log = std::vector<std::string>;

// True only when both signs of a failed read are there: the widget is disabled in its own right
// (OwnEnabled, not merely because a parent is) and its background is the 0xC0 grey. A field that
// is only disabled, like the static WAN boxes under PPPoE, passes as well if it carries that grey.
bool Greyed(const QWidget* widget)
{
    return !OwnEnabled(widget) && BackColor(widget) == QColor(0xC0, 0xC0, 0xC0);
}

// What Finish writes per group on an untouched page (the appliance's own
// values go back), as the scripted appliance logs it.
const Log kName = {"SetString 0200:02B0 \"\""};
// The logins Finish makes on an untouched page, where the appliance's password is "tulip": log in
// with it, log in again passing the MAC text as third argument, then log in with the MAC text and
// an empty third argument. The "refused, not preserved" row reuses the first two lines and ends
// with a fresh login on "tulip".
const Log kPassword = {
    "Login \"admin\" \"tulip\" \"\"",
    "Login \"admin\" \"tulip\" \"02:43:56:00:00:01\"",
    "Login \"admin\" \"02:43:56:00:00:01\" \"\"",
};
// The appliance's own LAN address and mask, written back unchanged; the summary shows the same
// pair on its "LAN/DEV1 Address:" line.
const Log kLan = {"SetLan 192.168.0.1/255.255.255.0"};
// The first number is the WAN mode as the index of the cmbMode_0 entry: 0 is Static here, and
// choosing index 2 (PPPoE) in finishWritesTheEditedFields makes it "SetWan 2" with all three
// addresses zeroed.
const Log kWan = {"SetWan 0 \"\" \"\" 10.1.1.2 255.255.255.0 10.1.1.1"};
// Five writes, in this order, only for the kinds with a WAN2 page (2 and 4); the "1234" written to
// 9A00:9AB0 is the SIM PIN the summary shows as four asterisks.
const Log kWan2 = {
    "SetInt 9A00:9A70 t64 2.0.0.0",     "SetString 9A00:9AB0 \"1234\"",
    "SetString 9A00:9218 \"internet\"", "SetString 9A00:9AC0 \"ssid1\"",
    "SetString 9A00:9AC1 \"key1\"",
};
const Log kFl = {"SetFl 1 0 \"fl.example.net\""};
// Six Harborline strings; the server address comes last, so a failing server write is the last
// line of the log in storeFailureStopsWithItsMessage.
const Log kHl = {
    "SetString 0200:02E7 \"tok1\"",     "SetString 0200:02E5 \"app1\"",
    "SetString 0200:02EE \"pxuser\"",   "SetString 0200:02EF \"pxpass\"",
    "SetString 0200:02ED \"10.9.9.9\"", "SetString 0200:02E1 \"hl.example.net\"",
};
// Every Finish row ends with this, after all writes have been made.
const Log kReboot = {"Reboot"};

// Concatenates the groups in argument order, so each data row reads as the order in which Finish
// must write them.
Log Join(std::initializer_list<Log> parts)
{
    // Starts empty, so Join({}) gives an empty log.
    Log all;
    for (const Log& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The wizard's message texts and the appliance's strings are Latin-1 bytes (the German refusal
// text is decoded the same way), so this keeps characters such as "ü" intact when comparing.
QString Q(const std::string& s) { return QString::fromLatin1(s); }

}  // namespace

// Lets QTest::addColumn and QFETCH carry a whole expected log as one column value.
Q_DECLARE_METATYPE(Log)

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function; the two variables are removed so that no result depends on
    // whether the calling environment happens to set them.
    void init()
    {
        qunsetenv("CVCOM_FACTORY_PASSWORD");
        qunsetenv("CVCOM_MASTER_PASSWORD");
        // Emptied so the summary tests see only what their own click copied, and so the check that
        // a page change empties the clipboard cannot pass by accident.
        QApplication::clipboard()->clear();
    }
    // Back to the C locale after every test, so a German test cannot leave later tests comparing
    // against English texts that are no longer shown.
    void cleanup() { InstallTranslations(QLocale::c()); }

    // ---- Finish

    void finishWritesTheKindsOrderThenReboots_data()
    {
        // One row per kind; the column is the full log Finish must produce, compared line for
        // line, so a missing, extra or reordered write fails the row.
        QTest::addColumn<int>("kind");
        QTest::addColumn<Log>("calls");
        // Kind 0 writes every group except WAN2.
        QTest::newRow("kind 0") << 0 << Join({kName, kPassword, kLan, kWan, kFl, kHl, kReboot});
        // Kinds 2 and 4 add the WAN2 strings between WAN and Ferrylink.
        QTest::newRow("kind 2") << 2
                                << Join({kName, kPassword, kLan, kWan, kWan2, kFl, kHl, kReboot});
        QTest::newRow("kind 4") << 4
                                << Join({kName, kPassword, kLan, kWan, kWan2, kFl, kHl, kReboot});
        // Kind 5 skips the LAN, WAN2 and Ferrylink groups entirely; its name, password and
        // Harborline writes still come.
        QTest::newRow("kind 5") << 5 << Join({kName, kPassword, kWan, kHl, kReboot});
    }
    // Walks to page 7 first so that all loads are done; the log is cleared so only the calls made
    // by the Next click on page 7 (Finish) are compared.
    void finishWritesTheKindsOrderThenReboots()
    {
        QFETCH(int, kind);
        QFETCH(Log, calls);
        Rig r(kind);
        r.WalkTo(7);
        // Guards against WalkTo stopping early, which would make the log comparison below test the
        // wrong page.
        QCOMPARE(r.w->state().iStep, 7);
        r.app.log.clear();
        Click(*r.w, "cmdNav_3");
        QCOMPARE(r.app.log, calls);
        // Page 9 is the page after Finish; no message box may have been shown on the way.
        QCOMPARE(r.w->state().iStep, 9);
        QVERIFY(r.boxes.empty());
        QCOMPARE(Find<QLabel>(*r.w, "lblStep_5")->text(),
                 QStringLiteral("The Appliance is now rebooting"));
        // After a Finish reboot, Label8 (the reboot explanation) shows and Label5_0 (the web
        // address, shown after Save/Reboot from the LAN page) stays hidden.
        QVERIFY(!Find<QLabel>(*r.w, "Label8")->isHidden());
        QVERIFY(Find<QLabel>(*r.w, "Label5_0")->isHidden());
    }

    // What the user types is what is written.
    void finishWritesTheEditedFields()
    {
        // Kind 2 is used because it has every settings page, including WAN2 (page 11) and
        // Ferrylink.
        Rig r(2);
        r.WalkTo(3);
        Find<QLineEdit>(*r.w, "txtDeviceName_0")->setText(QStringLiteral("gw-1"));
        Find<QLineEdit>(*r.w, "txt_ip_7")->setText(QStringLiteral("9"));
        r.WalkTo(4);
        // Choosing PPPoE must enable the user name box and grey the static address boxes, whose
        // values are then written as 0.0.0.0.
        Find<QComboBox>(*r.w, "cmbMode_0")->setCurrentIndex(2);  // PPPoE
        QVERIFY(OwnEnabled(Find<QLineEdit>(*r.w, "Text2_0")));
        QVERIFY(Greyed(Find<QLineEdit>(*r.w, "txt_ip_12")));
        Find<QLineEdit>(*r.w, "Text2_0")->setText(QStringLiteral("ppp"));
        Find<QLineEdit>(*r.w, "Text2_1")->setText(QStringLiteral("secret"));
        r.WalkTo(11);
        Find<QLineEdit>(*r.w, "Text2_3")->setText(QStringLiteral("apn2"));
        r.WalkTo(5);
        // Switches the Ferrylink entry from a host name to four address boxes; the label change
        // proves the switch happened before the boxes are filled.
        Click(*r.w, "cmdIP_DNS_FL");  // to the boxes
        QCOMPARE(Find<QLabel>(*r.w, "lblFLAddress")->text(),
                 QStringLiteral("Ferrylink Server IP address:"));
        const char* fl[] = {"10", "0", "0", "20"};
        for (int i = 0; i < 4; ++i)
            Find<QLineEdit>(*r.w, "txt_ip", i)->setText(QString::fromLatin1(fl[i]));
        r.WalkTo(6);
        Find<QLineEdit>(*r.w, "txtHLDomainID")->setText(QStringLiteral("tok2"));
        r.WalkTo(7);
        // Cleared here so each Lines() check sees only what Finish wrote.
        r.app.log.clear();
        Click(*r.w, "cmdNav_3");
        QCOMPARE(r.app.Lines("SetString 0200:02B0"), Log{"SetString 0200:02B0 \"gw-1\""});
        QCOMPARE(r.app.Lines("SetLan"), Log{"SetLan 192.168.0.9/255.255.255.0"});
        QCOMPARE(r.app.Lines("SetWan"), Log{"SetWan 2 \"ppp\" \"secret\" 0.0.0.0 0.0.0.0 0.0.0.0"});
        QCOMPARE(r.app.Lines("SetString 9A00:9218"), Log{"SetString 9A00:9218 \"apn2\""});
        QCOMPARE(r.app.Lines("SetFl"), Log{"SetFl 1 0 \"10.0.0.20\""});
        QCOMPARE(r.app.Lines("SetString 0200:02E7"), Log{"SetString 0200:02E7 \"tok2\""});
        QCOMPARE(r.w->state().iStep, 9);
    }

    // A typed text the appliances cannot store stops Finish before any
    // write, naming its field; with two such texts only the first is named.
    void finishRefusesATextOutsideLatin1()
    {
        // Each row fills one box (and optionally a second) with a euro sign, which has no Latin-1
        // byte, and names the field the refusal message must mention.
        const struct {
            const char* box;
            // Only the last row uses this: with User Name and the Harborline client ID both
            // refused, only User Name is named.
            const char* also;  // a second refused box, or none
            std::string named;
        } rows[] = {
            {"Text2_1", nullptr, "Password"},
            {"Text2_3", nullptr, "APN"},
            {"Text2_5", nullptr, "Wi-Fi Key"},
            {"txtFLServerDNS", nullptr, "Ferrylink Server"},
            {"txtHLDomainID", nullptr, "Domain Token"},
            {"txtWebproxyPassword", nullptr, "Web-Proxy Password"},
            {"txtHLServerDNS", nullptr, "Harborline Server"},
            {"Text2_0", "txtHLClientID", "User Name"},
        };
        // A fresh Rig per row, so each row starts from a clean page 7 and an empty appliance log.
        for (const auto& row : rows) {
            Rig r(2);
            r.WalkTo(7);
            // A null entry in the pair is skipped, so rows without a second box fill only one.
            for (const char* name : {row.box, row.also})
                if (name)
                    Find<QLineEdit>(*r.w, name)->setText(QStringLiteral("ok \u20AC"));
            r.app.log.clear();
            Click(*r.w, "cmdNav_3");
            // Exactly one message, the field name followed by the fixed refusal sentence.
            QCOMPARE(
                r.Texts(),
                std::vector<std::string>{row.named +
                                         " holds characters outside Latin-1 (ISO 8859-1), which "
                                         "the appliances cannot store."});
            // Not a single write happened, not even the device name that Finish writes first; the
            // box name is printed if this fails.
            QVERIFY2(r.app.log.empty(), row.box);
            // The refusal keeps the window on page 7.
            QCOMPARE(r.w->state().iStep, 7);
        }
    }

    // In German the refusal names the field in German.
    void refusalNamesTheFieldInTheProgramsLanguage()
    {
        // Checked so that a missing German translation fails here instead of surfacing as an
        // English text mismatch below.
        QVERIFY(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
        Rig r(2);
        r.WalkTo(7);
        Find<QLineEdit>(*r.w, "Text2_5")->setText(QStringLiteral("ok \u20AC"));
        Click(*r.w, "cmdNav_3");
        // One message only; its German text below is decoded as Latin-1 because "ü", "ä" and "ß"
        // come back as single bytes.
        QCOMPARE(r.Texts().size(), size_t(1));
        QCOMPARE(
            QString::fromLatin1(r.Texts().front()),
            QStringLiteral("WLAN-Schlüssel enthält Zeichen außerhalb von Latin-1 (ISO 8859-1), "
                           "die die Appliances nicht speichern können."));
    }

    // Appliance texts are Latin-1, one byte a character: each box of the
    // Harborline page shows 0xE9 as "é" and 0xFC as "ü", and Finish on the
    // untouched page writes the same bytes back.
    void harborlineBoxesShowTheAppliancesLatin1Texts()
    {
        // Each row ties a Harborline box to the appliance string it shows, the log prefix of its
        // write, the raw bytes the appliance holds, and the text the box must display.
        const struct {
            const char* box;
            ScriptedAppliance::Id id;
            const char* written;  // the write's log prefix
            std::string held;     // the appliance's bytes
            QString shown;
        } rows[] = {
            {"txtHLDomainID", ids::HLDomainToken, "SetString 0200:02E7", "tok\xE9n-\xFC",
             QStringLiteral("tokén-ü")},
            {"txtHLClientID", ids::HLClientID, "SetString 0200:02E5", "caf\xE9-\xFC",
             QStringLiteral("café-ü")},
            {"txtWebProxyAccount", ids::HLWebProxyAccount, "SetString 0200:02EE", "J\xFCrg\xE9n",
             QStringLiteral("Jürgén")},
            {"txtWebproxyPassword", ids::HLWebProxyPassword, "SetString 0200:02EF", "pw-\xFC\xE9",
             QStringLiteral("pw-üé")},
            {"txtWebProxyDNS", ids::HLWebProxyAddr, "SetString 0200:02ED",
             "proxy.z\xFCrich.example", QStringLiteral("proxy.zürich.example")},
            {"txtHLServerDNS", ids::HLServerAddr, "SetString 0200:02E1",
             "hl.gen\xE8ve-\xE9.example", QStringLiteral("hl.genève-é.example")},
        };
        // The third Rig argument adjusts the scripted appliance before the window loads, so page 6
        // reads these bytes instead of the defaults.
        Rig r(2, {}, [&rows](GuiAppliance& a) {
            for (const auto& row : rows)
                a.strings[row.id] = row.held;
        });
        r.WalkTo(6);
        QCOMPARE(r.w->state().iStep, 6);
        // Each byte must appear as one character: 0xE9 as "é", 0xFC as "ü", 0xE8 as "è".
        for (const auto& row : rows)
            QCOMPARE(Find<QLineEdit>(*r.w, row.box)->text(), row.shown);
        r.WalkTo(7);
        r.app.log.clear();
        Click(*r.w, "cmdNav_3");
        // Finish on the untouched page writes each string back byte for byte, quoted, e.g.
        // SetString 0200:02E5 "caf" followed by byte 0xE9 and "-" and byte 0xFC.
        for (const auto& row : rows)
            QCOMPARE(r.app.Lines(row.written),
                     Log{std::string(row.written) + " \"" + row.held + "\""});
    }

    // ---- loads

    void loadRepeatsOnceAndReports_data()
    {
        // key is the logged call to fail, failures how many of its calls fail in a row, message
        // the single box expected ("" for none), page where walking to page 3 ends.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("message");  // "" for none
        QTest::addColumn<int>("page");
        // Both LAN reads failing stops the walk on page 1 with a box; one failure is absorbed by
        // the repeat and the walk reaches page 3.
        QTest::newRow("LAN twice") << "GetLan" << 2 << "Communication broken... " << 1;
        QTest::newRow("LAN once") << "GetLan" << 1 << "" << 3;
        QTest::newRow("WAN twice")
            << "GetWan" << 2 << "Failed to get WAN/UPLINK Configuration from device..." << 3;
        QTest::newRow("WAN once") << "GetWan" << 1 << "" << 3;
        QTest::newRow("device name twice")
            << "GetString 0200:02B0" << 2 << "Failed to get Device Name - will continue anyway... "
            << 3;
        // The Ferrylink and Harborline server reads fail twice without any box, and the walk still
        // reaches page 3.
        QTest::newRow("Ferrylink twice") << "GetFl" << 2 << "" << 3;
        QTest::newRow("Harborline server twice") << "GetString 0200:02E1" << 2 << "" << 3;
    }
    void loadRepeatsOnceAndReports()
    {
        QFETCH(QString, key);
        QFETCH(int, failures);
        QFETCH(QString, message);
        QFETCH(int, page);
        const std::string k = key.toStdString();
        // The deque holds one failing result per call to fail, as many as the row asks; the calls
        // after that succeed.
        Rig r(0, {}, [&](GuiAppliance& a) { a.Fail(k, std::deque<int32_t>(size_t(failures), 3)); });
        r.WalkTo(3);
        // Two calls in every row: with one failure the repeat succeeds, with two the repeat also
        // fails and no third try is made.
        QCOMPARE(r.Count(k), size_t(2));
        // An empty message means no box at all, not an empty one.
        const Log expected = message.isEmpty() ? Log{} : Log{message.toStdString()};
        QCOMPARE(r.Texts(), expected);
        QCOMPARE(r.w->state().iStep, page);
    }

    // A Ferrylink read that failed judges no mode bytes.
    void ferrylinkReadFailureSaysSo()
    {
        // Both the read and its repeat fail, so the page has no Ferrylink values at all.
        Rig r(0, {}, [](GuiAppliance& a) { a.Fail("GetFl", {3, 3}); });
        r.WalkTo(5);
        // The label reports the failed read and the whole Ferrylink group box is disabled, instead
        // of showing a mode judged from data that was never read.
        QVERIFY(Find<QLabel>(*r.w, "lblFL")->text().contains(QStringLiteral("could not be read")));
        QVERIFY(!Find<QGroupBox>(*r.w, "frmFL")->isEnabled());
    }

    void eachReadFailingLeavesItsFieldGreyedAndUnwritten_data()
    {
        // Each row names a read to fail, the widget that must then be greyed, and the log prefix
        // of the write Finish must then leave out.
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("write");
        QTest::newRow("WAN") << "GetWan"
                             << "cmbMode_0"
                             << "SetWan";
        QTest::newRow("SIM PIN") << "GetString 9A00:9AB0"
                                 << "Text2_2"
                                 << "SetString 9A00:9AB0";
        QTest::newRow("APN") << "GetString 9A00:9218"
                             << "Text2_3"
                             << "SetString 9A00:9218";
        QTest::newRow("SSID") << "GetString 9A00:9AC0"
                              << "Text2_4"
                              << "SetString 9A00:9AC0";
        QTest::newRow("Wi-Fi key") << "GetString 9A00:9AC1"
                                   << "Text2_5"
                                   << "SetString 9A00:9AC1";
        QTest::newRow("Ferrylink") << "GetFl"
                                   << "txtFLServerDNS"
                                   << "SetFl";
        QTest::newRow("token") << "GetString 0200:02E7"
                               << "txtHLDomainID"
                               << "SetString 0200:02E7";
        QTest::newRow("client id") << "GetString 0200:02E5"
                                   << "txtHLClientID"
                                   << "SetString 0200:02E5";
        QTest::newRow("proxy account") << "GetString 0200:02EE"
                                       << "txtWebProxyAccount"
                                       << "SetString 0200:02EE";
        QTest::newRow("proxy password") << "GetString 0200:02EF"
                                        << "txtWebproxyPassword"
                                        << "SetString 0200:02EF";
        QTest::newRow("proxy address") << "GetString 0200:02ED"
                                       << "txtWebProxyDNS"
                                       << "SetString 0200:02ED";
        QTest::newRow("Harborline server") << "GetString 0200:02E1"
                                           << "txtHLServerDNS"
                                           << "SetString 0200:02E";
        QTest::newRow("device name") << "GetString 0200:02B0"
                                     << "txtDeviceName_0"
                                     << "SetString 0200:02B0";
    }
    // Uses kind 2 so that every listed widget exists on some page between the list and page 7.
    void eachReadFailingLeavesItsFieldGreyedAndUnwritten()
    {
        QFETCH(QString, read);
        QFETCH(QString, widget);
        QFETCH(QString, write);
        const std::string k = read.toStdString();
        // Two failing results cover the read and its one repeat, so the field gets no value.
        Rig r(2, {}, [&](GuiAppliance& a) { a.Fail(k, {3, 3}); });
        r.WalkTo(7);
        QCOMPARE(r.w->state().iStep, 7);
        // Looked up by the row's objectName; QVERIFY fails the row if that name is not in the
        // window.
        QWidget* field = r.Find<QWidget>(widget.toLatin1().constData());
        QVERIFY(field);
        QVERIFY(Greyed(field));
        r.app.log.clear();
        Click(*r.w, "cmdNav_3");
        // A failed read does not stop Finish: it still reaches page 9 and reboots, only that
        // field's write is absent.
        QCOMPARE(r.w->state().iStep, 9);
        QCOMPARE(r.Count(write.toStdString()), size_t(0));
        QVERIFY(r.app.Logged("Reboot"));
    }

    // ---- stores

    void storeFailureStopsWithItsMessage_data()
    {
        // Each row fails one store; message is the first box, stopped is how the second box must
        // begin.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stopped");
        // The second box names the group, in brackets the member that failed where the group has
        // several, and the result's name.
        QTest::newRow("device name")
            << "SetString 0200:02B0" << 2
            << "Configuration failed - Try again or go back to the main page... "
            << "Saving stopped at Device Name (DeviceName): CV_COMMUNICATION_BROKEN.";
        QTest::newRow("LAN") << "SetLan" << 1
                             << "Error setting LAN/DEV1 IP Configuration in device..."
                             << "Saving stopped at LAN/DEV1 address: CV_COMMUNICATION_BROKEN.";
        QTest::newRow("WAN") << "SetWan" << 1
                             << "Error setting WAN/UPLINK Configuration in device..."
                             << "Saving stopped at WAN/UPLINK settings: CV_COMMUNICATION_BROKEN.";
        QTest::newRow("WAN2") << "SetString 9A00:9AB0" << 2
                              << "Error setting WAN2/UPLINK2 Configuration in device..."
                              << "Saving stopped at WAN2/UPLINK2 settings (WAN2MobilePIN): "
                                 "CV_COMMUNICATION_BROKEN.";
        QTest::newRow("Ferrylink")
            << "SetFl" << 1 << "Failed to set Ferrylink Settings..."
            << "Saving stopped at Ferrylink settings: CV_COMMUNICATION_BROKEN.";
        QTest::newRow("Harborline")
            << "SetString 0200:02E1" << 2 << "Failed to set Harborline Settings..."
            << "Saving stopped at Harborline settings (HLServerAddr): "
               "CV_COMMUNICATION_BROKEN.";
    }
    // Runs every store of kind 2, then fails the row's store from the Finish click onward.
    void storeFailureStopsWithItsMessage()
    {
        QFETCH(QString, key);
        QFETCH(int, failures);
        QFETCH(QString, message);
        QFETCH(QString, stopped);
        Rig r(2);
        r.WalkTo(7);
        r.app.log.clear();
        r.app.Fail(key.toStdString(), std::deque<int32_t>(size_t(failures), 3));
        Click(*r.w, "cmdNav_3");
        // Exactly two boxes: the group's own message, then the "Saving stopped" summary.
        QCOMPARE(r.boxes.size(), size_t(2));
        QCOMPARE(Q(r.boxes[0].text), message);
        QVERIFY2(Q(r.boxes[1].text).startsWith(stopped), r.boxes[1].text.c_str());
        // The summary always ends by saying the appliance was not rebooted.
        QVERIFY(Q(r.boxes[1].text).endsWith(QStringLiteral("The appliance was not rebooted.")));
        // Nothing after the failed store, no reboot, page 7 stays.
        QVERIFY(Q(r.app.log.back()).startsWith(key));
        // The failing call is the last line in the log, so no later group is written, and no
        // reboot was sent.
        QVERIFY(!r.app.Logged("Reboot"));
        QCOMPARE(r.w->state().iStep, 7);
    }

    void passwordStep_data()
    {
        // preserve checks chkNoPasswordChange; loseAnswer and refuse set the scripted appliance's
        // answer to the password change.
        QTest::addColumn<bool>("preserve");
        QTest::addColumn<bool>("loseAnswer");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<Log>("logins");
        // masterOrMac is the login state's bMasterOrMacLogin after Finish: true once the MAC text
        // is the password.
        QTest::addColumn<bool>("masterOrMac");
        QTest::addColumn<QString>("message");
        QTest::newRow("replaced") << false << false << false << kPassword << true << "";
        // Keeping the factory password makes Finish log in not at all.
        QTest::newRow("preserved") << true << false << false << Log{} << false << "";
        // The change took effect, its answer was lost: the login with the
        // new password settles it.
        QTest::newRow("answer lost") << false << true << false << kPassword << true << "";
        // With the password kept, a refusing appliance changes nothing, since no change is tried.
        QTest::newRow("refused") << true << false << true << Log{} << false << "";
        // The change is tried and refused: a final login with "tulip" follows, the state stays off
        // the MAC login, and one box names the error.
        QTest::newRow("refused, not preserved")
            << false << false << true
            << Log{kPassword[0], kPassword[1], "Login \"admin\" \"tulip\" \"\""} << false
            << "The factory password could not be replaced: CV_SYNTAX_OR_SEMANTIC_ERROR.";
    }
    // Kind 0 is enough: the password step is common to every kind's Finish.
    void passwordStep()
    {
        QFETCH(bool, preserve);
        QFETCH(bool, loseAnswer);
        QFETCH(bool, refuse);
        QFETCH(Log, logins);
        QFETCH(bool, masterOrMac);
        QFETCH(QString, message);
        Rig r(0);
        r.app.loseChangeAnswer = loseAnswer;
        r.app.refuseChange = refuse;
        r.WalkTo(7);
        // Checked against the page widget, so it holds whether or not the window itself is shown.
        QVERIFY(Find<QCheckBox>(*r.w, "chkNoPasswordChange")
                    ->isVisibleTo(Find<QWidget>(*r.w, "picStep_7")));
        Find<QCheckBox>(*r.w, "chkNoPasswordChange")->setChecked(preserve);
        r.app.log.clear();
        Click(*r.w, "cmdNav_3");
        // Only the Login lines are compared, so the other groups' writes do not matter here.
        QCOMPARE(r.app.Lines("Login"), logins);
        QCOMPARE(r.w->state().login.bMasterOrMacLogin, masterOrMac);
        const Log expected = message.isEmpty() ? Log{} : Log{message.toStdString()};
        QCOMPARE(r.Texts(), expected);
        // No row, not even a refusal, stops before the reboot.
        QCOMPARE(r.w->state().iStep, 9);  // its result never ends the sequence
        QVERIFY(r.app.Logged("Reboot"));
    }

    // ---- Save/Reboot, reboot command, page 9

    void saveRebootFromLanPageShowsTheWebAddress()
    {
        // Save/Reboot (cmdNav_4) from the LAN page runs a shorter sequence than Finish: LAN,
        // device name, reboot, with no logins once the password question is answered No.
        Rig r(0);
        r.WalkTo(3);
        Find<QLineEdit>(*r.w, "txt_ip_7")->setText(QStringLiteral("7"));
        r.app.log.clear();
        r.answers = {MsgAnswer::No};  // keep the factory password
        Click(*r.w, "cmdNav_4");
        QCOMPARE(r.app.log,
                 (Log{"SetLan 192.168.0.7/255.255.255.0", "SetString 0200:02B0 \"\"", "Reboot"}));
        QCOMPARE(r.w->state().iStep, 9);
        QVERIFY(!Find<QLabel>(*r.w, "Label5_0")->isHidden());
        QCOMPARE(Find<QLabel>(*r.w, "Label5_0")->text(), QStringLiteral("https://192.168.0.7"));
        QCOMPARE(Find<QLabel>(*r.w, "chkSaveSettings")->text(),
                 QStringLiteral("After the reboot you can log on to the appliance using your "
                                "browser."));
        // Label8 is hidden on this path, the reverse of the Finish path.
        QVERIFY(Find<QLabel>(*r.w, "Label8")->isHidden());
    }

    // The short sequence stops at the first failed store and does not reboot.
    void saveRebootStopsAtAFailedStore()
    {
        // Fails the first store of the short sequence once.
        Rig r(0);
        r.WalkTo(3);
        r.app.log.clear();
        r.app.Fail("SetLan", {3});
        r.answers = {MsgAnswer::No};
        Click(*r.w, "cmdNav_4");
        // The log ends with the failed SetLan: no name write, no reboot.
        QCOMPARE(r.app.log, Log{"SetLan 192.168.0.1/255.255.255.0"});
        QCOMPARE(r.w->state().iStep, 3);
        // The second text, because the first is the password question answered No above.
        QCOMPARE(r.Texts().at(1),
                 std::string("Error setting LAN/DEV1 IP Configuration in device..."));
    }

    void rebootOutcomeOnPage9_data()
    {
        // dontReboot sets /DONTREBOOT; rebootResult is queued for the Reboot call; reboots counts
        // Reboot calls.
        QTest::addColumn<bool>("dontReboot");
        QTest::addColumn<int>("rebootResult");
        QTest::addColumn<int>("reboots");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("why");
        QTest::newRow("sent") << false << 0 << 1 << ""
                              << "The Appliance is now rebooting"
                              << "The Appliance reboot time is approximately 1-3 min. ";
        // With /DONTREBOOT no reboot command is logged and no box is shown, yet page 9 still says
        // why.
        QTest::newRow("/DONTREBOOT") << true << 0 << 0 << ""
                                     << "The Appliance was not rebooted"
                                     << "No reboot command was sent (/DONTREBOOT).";
        QTest::newRow("refused") << false << 2 << 1 << "Reboot failed... CV_AUTHENTICATION_FAILED"
                                 << "The Appliance was not rebooted"
                                 << "The reboot command failed: CV_AUTHENTICATION_FAILED.";
        // A result with no known name is reported as "Unknown error" in both the box and Label8.
        QTest::newRow("unknown result") << false << 9 << 1 << "Reboot failed... Unknown error"
                                        << "The Appliance was not rebooted"
                                        << "The reboot command failed: Unknown error.";
    }
    void rebootOutcomeOnPage9()
    {
        QFETCH(bool, dontReboot);
        QFETCH(int, rebootResult);
        QFETCH(int, reboots);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, why);
        StartOptions options;
        options.bDontReboot = dontReboot;
        // Kind 5 has the shortest Finish, so only the reboot outcome varies between rows.
        Rig r(5, options);
        r.app.Fail("Reboot", {rebootResult});
        r.WalkTo(7);
        Click(*r.w, "cmdNav_3");
        QCOMPARE(r.Count("Reboot"), size_t(reboots));
        const Log expected = message.isEmpty() ? Log{} : Log{message.toStdString()};
        QCOMPARE(r.Texts(), expected);
        QCOMPARE(r.w->state().iStep, 9);
        QCOMPARE(Find<QLabel>(*r.w, "lblStep_5")->text(), title);
        QVERIFY2(Find<QLabel>(*r.w, "Label8")->text().contains(why),
                 qPrintable(Find<QLabel>(*r.w, "Label8")->text()));
        // Next is disabled on page 9 in every row, so the sequence cannot run again from there.
        QVERIFY(!Find<QPushButton>(*r.w, "cmdNav_3")->isEnabled());
    }

    // ---- page 8

    void applyWritesDnsThenDhcp_data()
    {
        // failing is the call to fail during Apply ("" for none), message the expected box,
        // dhcpWritten whether the LAN DHCP write must appear.
        QTest::addColumn<QString>("failing");  // "" none
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("dhcpWritten");
        QTest::newRow("ok") << ""
                            << "" << true;
        QTest::newRow("DNS write fails") << "SetInt 8300:8350"
                                         << "Failed to set the DNS parametre!!" << false;
    }
    // Page 8 is reached through the LAN page's "Advanced Options" link; cmdNav_4 is Apply there.
    void applyWritesDnsThenDhcp()
    {
        QFETCH(QString, failing);
        QFETCH(QString, message);
        QFETCH(bool, dhcpWritten);
        Rig r(0);
        r.WalkTo(3);
        ClickLink(*r.w, "lblAdvanced");
        QCOMPARE(r.w->state().iStep, 8);
        // The loaded DNS values must be shown before anything is written: access index 2 and the
        // domain "corp.local".
        QCOMPARE(Find<QGroupBox>(*r.w, "Frame4")->title(), QStringLiteral("DNS on LAN/DEV1"));
        QCOMPARE(Find<QComboBox>(*r.w, "cmbDNSAccess")->currentIndex(), 2);
        QCOMPARE(Find<QLineEdit>(*r.w, "txtDNSDomain")->text(), QStringLiteral("corp.local"));
        // Index 0 is written as the value 0 in "SetInt 8400:8410 t10 0".
        Find<QComboBox>(*r.w, "cmbLANDHCP")->setCurrentIndex(0);
        r.app.log.clear();
        // Two failing results, so the master DNS write fails along with any repeat it gets.
        if (!failing.isEmpty())
            r.app.Fail(failing.toStdString(), {3, 3});
        Click(*r.w, "cmdNav_4");
        const Log expected = message.isEmpty() ? Log{} : Log{message.toStdString()};
        QCOMPARE(r.Texts(), expected);
        QCOMPARE(r.app.Lines("SetInt 8400:8410"),
                 dhcpWritten ? Log{"SetInt 8400:8410 t10 0"} : Log{});
        // The domain is written in both rows, so a failing master DNS write does not stop it.
        QVERIFY(r.app.Logged("SetString 8300:8351 \"corp.local\""));
        // Apply writes without rebooting and keeps the window on page 8.
        QVERIFY(!r.app.Logged("Reboot"));
        QCOMPARE(r.w->state().iStep, 8);
    }

    // The lists hold the appliance's names for its values: shown in the
    // program's language, as loaded and as read.
    void listsSpeakTheProgramsLanguage()
    {
        // German is installed before the Rig so that the list entries are filled in German from
        // the start.
        QVERIFY(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
        Rig r(0);
        const auto entries = [&r](const char* name) {
            auto* list = Find<QComboBox>(*r.w, name);
            QStringList e;
            for (int i = 0; i < list->count(); ++i)
                e << list->itemText(i);
            return e;
        };
        const QStringList dhcp = {QStringLiteral("Aus"), QStringLiteral("Manuell oder automatisch"),
                                  QStringLiteral("Über FL gesteuert")};
        // Checked on the first page, before any page 8 reads, for the entries as loaded.
        QCOMPARE(entries("cmbLANDHCP"), dhcp);
        r.WalkTo(3);
        ClickLink(*r.w, "lblAdvanced");
        QCOMPARE(r.w->state().iStep, 8);
        QCOMPARE(entries("cmbDNSUseISP"),
                 (QStringList{QStringLiteral("Nein"), QStringLiteral("Ja")}));
        QCOMPARE(entries("cmbDNSAccess"),
                 (QStringList{QStringLiteral("Automatisch"),
                              QStringLiteral("Immer VPN-Tunnel verwenden"),
                              QStringLiteral("Nie VPN-Tunnel verwenden"),
                              QStringLiteral("VPN nur für Master-DNS")}));
        QCOMPARE(entries("cmbDNSProxy"),
                 (QStringList{QStringLiteral("Aus"), QStringLiteral("Ein")}));
        // Read again after page 8's reads, the first DHCP entry is still the German one.
        QCOMPARE(entries("cmbLANDHCP").first(), dhcp.first());
        // Back without a change returns to the LAN page, then the walk goes on to the WAN page.
        Click(*r.w, "cmdNav_2");
        r.WalkTo(4);
        QCOMPARE(r.w->state().iStep, 4);
        QCOMPARE(entries("cmbMode_0"),
                 (QStringList{QStringLiteral("Statisch"), QStringLiteral("DHCP"),
                              QStringLiteral("PPPoE")}));
        // None of these steps may show a box.
        QVERIFY(r.boxes.empty());
    }

    // The button bar in the program's language, on the pages where a
    // button changes its caption.
    void theButtonBarSpeaksTheProgramsLanguage()
    {
        QVERIFY(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
        Rig r(0);
        const auto captions = [&r] {
            QStringList c;
            for (const char* name : {"cmdNav_1", "cmdNav_2", "cmdNav_3", "cmdNav_4"})
                c << Find<QPushButton>(*r.w, name)->text();
            return c;
        };
        // The four captions are read from cmdNav_1 to cmdNav_4 in this order.
        const QString exit = QStringLiteral("&Beenden"), back = QStringLiteral("< &Zurück"),
                      next = QStringLiteral("&Weiter >"),
                      save = QStringLiteral("Speichern/Neustart");
        QCOMPARE(captions(), (QStringList{exit, back, next, save}));
        r.WalkTo(3);
        ClickLink(*r.w, "lblAdvanced");
        QCOMPARE(r.w->state().iStep, 8);
        // Only the fourth button changes on page 8, to "Übernehmen", the Apply caption.
        QCOMPARE(captions(), (QStringList{exit, back, next, QStringLiteral("Übernehmen")}));
        Click(*r.w, "cmdNav_2");
        r.WalkTo(7);
        QCOMPARE(r.w->state().iStep, 7);
        // On page 7 the third button, Next elsewhere, carries the Save/Reboot caption.
        QCOMPARE(captions().mid(0, 3), (QStringList{exit, back, save}));
    }

    // Back from page 8 asks nothing when nothing changed; after a change it asks once and a Yes
    // saves the changed DHCP value before going back.
    void backOnPage8AsksOnlyAfterAChange()
    {
        Rig r(0);
        r.WalkTo(3);
        ClickLink(*r.w, "lblAdvanced");
        Click(*r.w, "cmdNav_2");
        // No change: no box, straight back to page 3.
        QVERIFY(r.boxes.empty());
        QCOMPARE(r.w->state().iStep, 3);
        ClickLink(*r.w, "lblAdvanced");
        Find<QComboBox>(*r.w, "cmbLANDHCP")->setCurrentIndex(2);
        r.app.log.clear();
        r.answers = {MsgAnswer::Yes};
        Click(*r.w, "cmdNav_2");
        QCOMPARE(r.Texts(), Log{"The settings have changed - Do you want save the changes ?"});
        // Index 2 is written as value 2, proving the Yes answer saved the change.
        QCOMPARE(r.app.Lines("SetInt 8400:8410"), Log{"SetInt 8400:8410 t10 2"});
        QCOMPARE(r.w->state().iStep, 3);
    }

    void dnsReadFailingLeavesItsFieldGreyedAndUnwritten_data()
    {
        // Each row: the DNS or DHCP read to fail, the widget that must be greyed on page 8, and
        // the write Apply must leave out.
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("write");
        QTest::newRow("master DNS") << "GetInt 8300:8350"
                                    << "txt_ip_32"
                                    << "SetInt 8300:8350";
        QTest::newRow("domain") << "GetString 8300:8351"
                                << "txtDNSDomain"
                                << "SetString 8300:8351";
        QTest::newRow("subnet") << "GetString 8300:8353"
                                << "txtDNSSubnet"
                                << "SetString 8300:8353";
        QTest::newRow("use ISP") << "GetInt 8300:8320"
                                 << "cmbDNSUseISP"
                                 << "SetInt 8300:8320";
        QTest::newRow("primary") << "GetInt 8300:8331"
                                 << "txt_ip_36"
                                 << "SetInt 8300:8331";
        QTest::newRow("secondary") << "GetInt 8300:8330"
                                   << "txt_ip_40"
                                   << "SetInt 8300:8330";
        QTest::newRow("access") << "GetInt 8300:8360"
                                << "cmbDNSAccess"
                                << "SetInt 8300:8360";
        QTest::newRow("proxy") << "GetInt 8300:8310"
                               << "cmbDNSProxy"
                               << "SetInt 8300:8310";
        QTest::newRow("DHCP on LAN") << "GetInt 8400:8410"
                                     << "cmbLANDHCP"
                                     << "SetInt 8400:8410";
    }
    void dnsReadFailingLeavesItsFieldGreyedAndUnwritten()
    {
        QFETCH(QString, read);
        QFETCH(QString, widget);
        QFETCH(QString, write);
        const std::string k = read.toStdString();
        // Queues four failing results for the row's read before the window loads.
        Rig r(0, {}, [&](GuiAppliance& a) { a.Fail(k, {3, 3, 3, 3}); });
        r.WalkTo(3);
        ClickLink(*r.w, "lblAdvanced");
        QWidget* field = r.Find<QWidget>(widget.toLatin1().constData());
        QVERIFY(field);
        QVERIFY(Greyed(field));
        r.app.log.clear();
        Click(*r.w, "cmdNav_4");
        // A field that could not be read is left out silently: Apply shows no box.
        QVERIFY(r.boxes.empty());
        QCOMPARE(r.Count(write.toStdString()), size_t(0));
        // At least one other DNS write is still made, so the missing write is that field alone.
        QVERIFY(r.app.Logged("SetInt 8300:83") || r.app.Logged("SetString 8300:83"));
    }

    void factoryReset_data()
    {
        // answer is the reply to the reset question; failures how many Reset calls fail; resets
        // the expected number of calls; page where the window ends.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("resets");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("page");
        // Cancel sends no reset and stays on page 8.
        QTest::newRow("cancel") << int(MsgAnswer::Cancel) << 0 << 0 << "" << 8;
        QTest::newRow("first succeeds")
            << int(MsgAnswer::Ok) << 0 << 1 << "Configuration is reset" << 1;
        // Two failures and a success: three calls, then the list page.
        QTest::newRow("third succeeds")
            << int(MsgAnswer::Ok) << 2 << 3 << "Configuration is reset" << 1;
        // Three failures: still three calls, so reset is tried at most three times before the
        // failure box.
        QTest::newRow("all fail") << int(MsgAnswer::Ok) << 3 << 3
                                  << "Reset failed... CV_COMMUNICATION_BROKEN" << 8;
    }
    void factoryReset()
    {
        QFETCH(int, answer);
        QFETCH(int, failures);
        QFETCH(int, resets);
        QFETCH(QString, message);
        QFETCH(int, page);
        Rig r(0);
        r.WalkTo(3);
        ClickLink(*r.w, "lblAdvanced");
        r.app.log.clear();
        r.app.Fail("Reset", std::deque<int32_t>(size_t(failures), 3));
        r.answers = {MsgAnswer(answer)};
        // Label11 is pressed with a mouse click, not as a link.
        QTest::mouseClick(Find<QLabel>(*r.w, "Label11"), Qt::LeftButton);
        QVERIFY(!r.boxes.empty());
        const WizMessage& q = r.boxes[0];
        QCOMPARE(Q(q.caption), QStringLiteral("Reset the configuration"));
        // The question offers OK and Cancel with Cancel as default.
        QCOMPARE(q.buttons, MsgButtons::OkCancel);
        QCOMPARE(q.defaultButton, MsgAnswer::Cancel);
        QVERIFY(Q(q.text).startsWith(
            QStringLiteral("Are You sure you want to reset the configuration ?\n\n")));
        QCOMPARE(r.Count("Reset"), size_t(resets));
        // After Cancel nothing at all reaches the appliance.
        if (resets == 0)
            QVERIFY(r.app.log.empty());
        // A second box appears only with a result message; otherwise the question is the only box.
        if (!message.isEmpty()) {
            QCOMPARE(r.boxes.size(), size_t(2));
            QCOMPARE(Q(r.boxes[1].text), message);
        } else {
            QCOMPARE(r.boxes.size(), size_t(1));
        }
        QCOMPARE(r.w->state().iStep, page);
    }

    // ---- summary

    void summaryByteForByte_data()
    {
        // Each row's summary is built from the pieces below, so a missing or stale line shows as a
        // row that differs.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("summary");
        // The device name is empty in the scripted appliance, hence the bare tab.
        const QString head = QStringLiteral("Device Name:\t\nMAC:\t02:43:56:00:00:01\n");
        const QString lan = QStringLiteral("LAN/DEV1 Address:\t192.168.0.1/255.255.255.0\n");
        const QString wan = QStringLiteral("WAN/UPLINK Mode:\tStatic\n"
                                           "WAN/UPLINK Address:\t10.1.1.2/255.255.255.0\n"
                                           "WAN/UPLINK Gateway:\t10.1.1.1\n");
        // The SIM PIN is masked with asterisks, one per character of "1234".
        const QString wan2 = QStringLiteral("WAN2/UPLINK2 SIM PIN Code:\t****\n"
                                            "WAN2/UPLINK2 APN:\tinternet\n");
        const QString fl = QStringLiteral("FL-Server:\tfl.example.net\n");
        // The text ends with "\n\r", not "\r\n".
        const QString hl = QStringLiteral("HL-Addr:\thl.example.net\nHL-Token:\ttok1\n"
                                          "HL-App.Name:\tapp1\n\r");
        QTest::newRow("kind 0") << 0 << head + lan + wan + fl + hl;
        QTest::newRow("kind 2") << 2 << head + lan + wan + wan2 + fl + hl;
        // Kind 4 has no Ferrylink line.
        QTest::newRow("kind 4") << 4 << head + lan + wan + wan2 + hl;
        // Kind 5 reads no LAN address and has no WAN2 page: nothing stale.
        QTest::newRow("kind 5") << 5
                                << head + QStringLiteral("LAN/DEV1 Address:\t\n") + wan +
                QStringLiteral("WAN2/UPLINK2 SIM PIN Code:\t\nWAN2/UPLINK2 APN:\t\n") + hl;
    }
    // Copying to the clipboard makes no appliance call, turns the label black, and a page change
    // empties the clipboard and makes the label 0xC0 blue again.
    void summaryByteForByte()
    {
        QFETCH(int, kind);
        QFETCH(QString, summary);
        Rig r(kind);
        r.WalkTo(7);
        r.app.log.clear();
        QTest::mouseClick(Find<QLabel>(*r.w, "lblCopyToClipBoard"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), summary);
        QCOMPARE(ForeColor(Find<QLabel>(*r.w, "lblCopyToClipBoard")), QColor(0, 0, 0));
        QVERIFY(r.app.log.empty());
        // A page change takes it away again.
        Click(*r.w, "cmdNav_2");
        QCOMPARE(QApplication::clipboard()->text(), QString());
        QCOMPARE(ForeColor(Find<QLabel>(*r.w, "lblCopyToClipBoard")), QColor(0, 0, 0xC0));
    }

    // The Ferrylink host name is on the "FL-Server:" line; typed boxes are
    // trimmed.
    void summaryFollowsTheEntryMode()
    {
        Rig r(2);
        r.WalkTo(5);
        Click(*r.w, "cmdIP_DNS_FL");
        // The second box carries a trailing space, which must not reach the summary.
        const char* fl[] = {"10", "0 ", "0", "20"};
        for (int i = 0; i < 4; ++i)
            Find<QLineEdit>(*r.w, "txt_ip", i)->setText(QString::fromLatin1(fl[i]));
        r.WalkTo(7);
        QTest::mouseClick(Find<QLabel>(*r.w, "lblCopyToClipBoard"), Qt::LeftButton);
        QVERIFY(QApplication::clipboard()->text().contains(
            QStringLiteral("\nFL-Server:\t10.0.0.20\n")));
    }

    // ---- secrets, progress

    void secretsAreMaskedWhileNotEdited()
    {
        // The SIM PIN (Text2_2) and the Wi-Fi key (Text2_5) show plain text only while focused.
        Rig r(2);
        r.WalkTo(11);
        for (QLineEdit* box :
             {Find<QLineEdit>(*r.w, "Text2_2"), Find<QLineEdit>(*r.w, "Text2_5")}) {
            QCOMPARE(box->echoMode(), QLineEdit::Password);
            box->setFocus();
            // Focus changes arrive as events, so the echo mode is checked only after they have
            // been handled.
            QApplication::processEvents();
            QCOMPARE(box->echoMode(), QLineEdit::Normal);
            // Moving focus to the APN box masks the box again.
            Find<QLineEdit>(*r.w, "Text2_3")->setFocus();
            QApplication::processEvents();
            QCOMPARE(box->echoMode(), QLineEdit::Password);
        }
        r.WalkTo(6);
        // The web-proxy password on page 6 is masked too.
        QCOMPARE(Find<QLineEdit>(*r.w, "txtWebproxyPassword")->echoMode(), QLineEdit::Password);
    }

    void aDeadApplianceShowsWhichReadItIsOn()
    {
        // Collects each text the window emits through progressShown while a dead appliance answers
        // every call late.
        Rig r(0);
        std::vector<QString> seen;
        QObject::connect(r.w.get(), &SetupWindow::progressShown,
                         [&](const QString& text) { seen.push_back(text); });
        r.app.dead = true;
        // Longer than the progress line's 100 ms look, so each read is seen.
        r.app.deadCallMs = 250;
        // The login got through; then the appliance stops answering.
        r.app.Fail("Select", {0});
        r.app.Fail("Login", {0});
        r.WalkTo(3);
        // The first progress text is the WAN read, and a repeated read is announced with "again".
        QVERIFY(!seen.empty());
        QCOMPARE(seen.front(), QStringLiteral("Reading the WAN/UPLINK settings..."));
        QVERIFY(std::find(seen.begin(), seen.end(),
                          QStringLiteral("Reading HLServerAddr again...")) != seen.end());
        // The progress line is hidden again once the walk gives up.
        QVERIFY(Find<QLabel>(*r.w, "lblProgress")->isHidden());
        QCOMPARE(r.w->state().iStep, 1);  // the LAN read failed too
    }

    // ---- dialogs

    void aboutDialogTexts()
    {
        // Built with no parent so it can be checked without a window.
        AboutDialog about(nullptr);
        QCOMPARE(about.windowTitle(), QStringLiteral("About Appliance Setwright"));
        const auto text = [&about](const char* name) { return Find<QLabel>(about, name)->text(); };
        QCOMPARE(text("lblTitle"), QStringLiteral("Appliance Setwright"));
        QCOMPARE(text("lblVersion"), QStringLiteral("Version 9.6.21403"));
        QCOMPARE(text("lblDescription"),
                 QStringLiteral("Copyright (C) 2026 Corvane. All rights reserved."));
        QCOMPARE(text("lblWarning"), QStringLiteral("WARNING:"));
        QCOMPARE(text("lblaboutwarning"),
                 QStringLiteral("This program uses an unencrypted broadcast protocol to "
                                "discover and configure the Appliances in the local network. Only "
                                "use it on a trusted private network, and preferably using a "
                                "direct cable between your PC and the Appliance."));
    }

    void needRebootDialogTexts()
    {
        std::vector<QString> opened;
        // The callback records each address instead of opening it and reports success.
        RebootNotice notice(nullptr, [&opened](const QString& url) {
            opened.push_back(url);
            return true;
        });
        const auto text = [&notice](const char* name) {
            return Find<QLabel>(notice, name)->text();
        };
        QCOMPARE(notice.windowTitle(), QStringLiteral("Reboot to access "));
        QCOMPARE(text("lblTitle"),
                 QStringLiteral("Instructions for appliance marked \"reboot to access\""));
        QCOMPARE(text("lblDescription"),
                 QStringLiteral("This appliance uses a firmware version that has been security "
                                "optimized \naccording to the Common Vulnerabilities and "
                                "Exposures Identifiers"));
        QCOMPARE(text("lblDescription2"),
                 QStringLiteral("To prevent unauthorized access while in operation, the appliance "
                                "will allow access by Appliance Setwright only within the first 10 "
                                "minuttes after power on or reboot.\n\nTo access the appliance "
                                "with Appliance Setwright, you should repower the appliance, and "
                                "select Search in the Appliance Setwright main window, until your "
                                "appliance appear without the \"reboot to access\" message. "));
        // The OK button is the default, so Enter closes the dialog.
        auto* ok = Find<QPushButton>(notice, "cmdOK");
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        // The address is a link the keyboard reaches and presses.
        notice.show();
        // Key events need the notice shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        auto* address = Find<QLabel>(notice, "lblUrl");
        // Tab focus must be in the label's policy, so the keyboard can reach it.
        QCOMPARE(address->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        address->setFocus(Qt::TabFocusReason);
        // Space on the focused link opens its address through the callback.
        QTest::keyClick(address, Qt::Key_Space);
        QCOMPARE(opened, std::vector<QString>{QStringLiteral("https://www.cve.org")});
    }
};

// Builds main() around a QApplication, which the widget tests need.
QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
