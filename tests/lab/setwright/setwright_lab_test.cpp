// setwright end to end, as a technician meets it: the window on the
// offscreen platform in the lab's PC namespace, the real libCvComIf.so
// registered in a private registry and created by ProgID through the
// runtime, cvappliance in LAN1. Start, discover, choose, log in with the
// factory password, change it, log in again with the changed one, and
// reach the first configuration page; a Harborline appliance with its own
// password goes through the password page to its first page.
#include "lab_support.h"
#include "setup_window.h"
#include "setwright_drive.h"
#include "wizard_lab.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

constexpr const char* kMacVel = "02:43:56:00:00:01";  // factory password
constexpr const char* kMacHl = "02:43:56:00:00:02";   // password Secret-1

struct Recorder {
    std::vector<WizMessage> boxes;
    std::deque<MsgAnswer> answers;

    WizardSeams Make()
    {
        WizardSeams s = WizardSeams::Defaults();  // the real object, by ProgID
        s.msgBox = [this](QWidget*, const WizMessage& m) {
            std::fprintf(stderr, "setwright box: %s\n", m.text.c_str());
            boxes.push_back(m);
            if (!answers.empty()) {
                const MsgAnswer a = answers.front();
                answers.pop_front();
                return a;
            }
            return MsgAnswer::Ok;
        };
        s.openUrl = [](const QUrl&) { return true; };
        return s;
    }
};

void Fill(SetupWindow& w, int first, const char* const (&octets)[4])
{
    for (int i = 0; i < 4; ++i)
        Find<QLineEdit>(w, "txt_ip", first + i)->setText(QString::fromLatin1(octets[i]));
}

}  // namespace

class SetwrightLab : public QObject {
    Q_OBJECT

private slots:
    void factoryPasswordThenAChangedOne()
    {
        Recorder seams;
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(100);
        auto w = std::make_unique<SetupWindow>(StartOptions{}, seams.Make());
        w->Load();  // creates the object and searches (5 s and more)
        QVERIFY2(w->HasCvCom(), "the library is registered: the object exists");
        QVERIFY2(ticks >= 40, "the window's event loop ran during the search");
        QCOMPARE(Shown(*w), 1);
        QCOMPARE(Find<QListWidget>(*w, "List1")->count(), 2);
        QVERIFY(seams.boxes.empty());

        // Factory password: straight to the LAN page.
        QVERIFY(Choose(*w, kMacVel));
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 3);
        QCOMPARE(Find<QLabel>(*w, "lblStep_6")->text(),
                 QStringLiteral("Enter LAN/DEV1 Parameters"));
        QVERIFY(w->state().login.bDefaultPassword);

        // Change it from the Advanced page.
        Fill(*w, 4, {"10", "0", "0", "1"});
        Fill(*w, 8, {"255", "255", "255", "0"});
        ClickLink(*w, "lblAdvanced");
        QCOMPARE(Shown(*w), 8);
        QCOMPARE(Find<QLabel>(*w, "lblMasterPWorMAC")->text(),
                 QStringLiteral("Password is factory Default - please change it!"));
        QTest::mouseClick(Find<QLabel>(*w, "Label16"), Qt::LeftButton);
        QCOMPARE(Shown(*w), 2);
        Find<QLineEdit>(*w, "txtStep2_1")->setText(QStringLiteral("tulip"));
        Find<QLineEdit>(*w, "txtStep2_2")->setText(QStringLiteral("Changed-pw1"));
        Find<QLineEdit>(*w, "txtStep2_3")->setText(QStringLiteral("Changed-pw1"));
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 8);
        QCOMPARE(Find<QLabel>(*w, "lblMasterPWorMAC")->text(),
                 QStringLiteral("Password is customized - OK!"));
        QVERIFY(seams.boxes.empty());

        // Start over: the factory password no longer works, the changed one
        // does, through the password page. Page 8 shows what it read, so
        // Back asks nothing.
        Click(*w, "cmdNav_2");
        QCOMPARE(Shown(*w), 3);
        Click(*w, "cmdNav_2");
        QCOMPARE(Shown(*w), 1);
        QVERIFY(Choose(*w, kMacVel));
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 2);
        Find<QLineEdit>(*w, "txtStep2_1")->setText(QStringLiteral("tulip"));
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 2);
        QCOMPARE(seams.boxes.size(), size_t(1));
        QCOMPARE(seams.boxes[0].text, std::string("The login failed."));
        Find<QLineEdit>(*w, "txtStep2_1")->setText(QStringLiteral("Changed-pw1"));
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 3);

        // A Harborline appliance with a password of its own: its first
        // page is the WAN page.
        Click(*w, "cmdNav_2");
        QVERIFY(Choose(*w, kMacHl));
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 2);
        Find<QLineEdit>(*w, "txtStep2_1")->setText(QStringLiteral("Secret-1"));
        Click(*w, "cmdNav_3");
        QCOMPARE(Shown(*w), 4);
        QCOMPARE(Find<QLabel>(*w, "lblStep_4")->text(),
                 QStringLiteral("Enter WAN/UPLINK Parameters"));

        Click(*w, "cmdNav_1");  // Exit: notices, then the object is released
        QVERIFY(!w->isVisible());
        QVERIFY(!w->HasCvCom());
    }
};

int main(int argc, char** argv)
{
    if (!PrepareWizardLab("lab_setwright", CVREGSVR_PATH, CVCOMIF_PATH))
        return 1;
    const std::string dir = LabEnv("LAB_DIR");
    const std::string config = dir + "/setwright-appliances.json";
    std::ofstream(config) << R"({"appliances": [)"
                          << R"({"preset": "vel7k", "mac": ")" << kMacVel << R"("},)"
                          << R"({"preset": "harborline", "mac": ")" << kMacHl
                          << R"(", "password": "Secret-1"}]})";
    return RunWithSimulator<SetwrightLab>(argc, argv, "lab_setwright",
                                          {CVAPPLIANCE_PATH, "--config", config});
}

#include "setwright_lab_test.moc"
