// The pages: the sequence of each product kind with Next and Back from every
// page, the buttons' states, the page checks and their messages, the list
// lines, and one appliance's state never reaching the next.
#include "gui_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTimer>

namespace {

// One appliance of each kind; the factory password works.
struct KindCase {
    const char* product;
    int kind;
    std::vector<int> nextPages;  // from page 1 on, with Next
};

const KindCase kKinds[] = {
    {"Corvane 5x", 0, {1, 3, 4, 5, 6, 7, 9}},
    {"VEL7K-4G Router", 2, {1, 3, 4, 11, 5, 6, 7, 9}},
    {"Fieldbeacon 3", 4, {1, 3, 4, 11, 6, 7, 9}},
    {"Harborline Edge 30", 5, {1, 4, 6, 7, 9}},
};

// Back from each page, by kind (page -> page shown).
const std::map<int, std::map<int, int>> kBack = {
    {0, {{3, 1}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 3}, {9, 1}}},
    {2, {{3, 1}, {4, 3}, {11, 4}, {5, 11}, {6, 5}, {7, 6}, {8, 3}, {9, 1}}},
    {4, {{3, 1}, {4, 3}, {11, 4}, {6, 11}, {7, 6}, {8, 3}, {9, 1}}},
    {5, {{4, 1}, {6, 4}, {7, 6}, {9, 1}}},
};

std::unique_ptr<SetupWindow> WizardWith(Seams& seams, const char* product)
{
    seams.fake.devices = {Device(1, product)};
    seams.fake.password = "tulip";
    return OpenWizard(seams);
}

}  // namespace

class NavigationTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qunsetenv("CVCOM_FACTORY_PASSWORD");
        qunsetenv("CVCOM_MASTER_PASSWORD");
    }

    void nextWalksTheSequenceOfEachKind()
    {
        for (const KindCase& c : kKinds) {
            Seams seams;
            auto w = WizardWith(seams, c.product);
            std::vector<int> pages = {ShownPage(*w)};
            for (int guard = 0; guard < 12 && w->state().iStep != 9; ++guard) {
                if (w->state().iStep == 3)
                    FillLanBoxes(*w);
                Next(*w);
                QCOMPARE(w->state().iStep, ShownPage(*w));
                pages.push_back(ShownPage(*w));
            }
            QVERIFY2(pages == c.nextPages, c.product);
            QCOMPARE(int(w->state().productKind), c.kind);
            QVERIFY2(seams.boxes.empty(), c.product);
        }
    }

    void backFromEveryPage()
    {
        for (const KindCase& c : kKinds) {
            for (const auto& [from, to] : kBack.at(c.kind)) {
                Seams seams;
                auto w = WizardWith(seams, c.product);
                Next(*w);  // chooses the appliance: the kind is set
                // Page 8 is entered by its link, which reads it.
                if (from == 8)
                    ClickLink(*w, "lblAdvanced");
                else
                    w->ShowPageForTest(from, false);
                Back(*w);
                QVERIFY2(ShownPage(*w) == to,
                         qPrintable(QStringLiteral("%1: back from %2").arg(c.kind).arg(from)));
                QVERIFY(seams.boxes.empty());
            }
        }
    }

    // Buttons by page: Save/Reboot only on 3 and 8 ("Apply"); Next not on
    // 8 and 9; page 7's Next is "Save/Reboot" at 5910 twips, Save hidden.
    // The focus is on Next, or on Back where Next is disabled.
    void buttonStatesByPage()
    {
        Seams seams;
        auto w = WizardWith(seams, "VEL7K-4G Router");
        Next(*w);
        const struct {
            int page;
            bool back, next, save;
            const char* nextCaption;
            int nextFromRight;  // Next's left edge from the window's right edge
            bool saveVisible;
            const char* saveCaption;
            int focus;  // cmdNav index
        } rows[] = {
            {1, false, true, false, "&Next >", 180, true, nullptr, 3},
            {3, true, true, true, "&Next >", 180, true, "Save/Reboot", 3},
            {4, true, true, false, "&Next >", 180, true, nullptr, 3},
            {7, true, true, false, "Save/Reboot", 89, false, nullptr, 3},
            {8, true, false, true, "&Next >", 180, true, "Apply", 2},
            {9, true, false, false, "&Next >", 180, true, nullptr, 2},
            {11, true, true, false, "&Next >", 180, true, nullptr, 3},
            {7, true, true, false, "Save/Reboot", 89, false, nullptr, 3},
            {9, true, false, false, "&Next >", 180, true, nullptr, 2},
        };
        for (const auto& r : rows) {
            w->ShowPageForTest(r.page, false);
            QCOMPARE(Find<QPushButton>(*w, "cmdNav_2")->isEnabled(), r.back);
            QCOMPARE(Find<QPushButton>(*w, "cmdNav_3")->isEnabled(), r.next);
            QCOMPARE(Find<QPushButton>(*w, "cmdNav_4")->isEnabled(), r.save);
            QCOMPARE(Find<QPushButton>(*w, "cmdNav_3")->text(), QString::fromLatin1(r.nextCaption));
            // The form's places from the window's right edge: Save/Reboot
            // 4 pixels in, Next 2 pixels left of it, each 89 wide.
            QCOMPARE(Find<QPushButton>(*w, "cmdNav_3")->x(), w->width() - 4 - r.nextFromRight);
            // Inside the window, not cut off by its edge.
            QVERIFY(Find<QPushButton>(*w, "cmdNav_4")->geometry().right() < w->width());
            QVERIFY(Find<QPushButton>(*w, "cmdNav_3")->geometry().right() < w->width());
            QCOMPARE(Find<QPushButton>(*w, "cmdNav_4")->isVisible(), r.saveVisible);
            if (r.saveCaption)
                QCOMPARE(Find<QPushButton>(*w, "cmdNav_4")->text(),
                         QString::fromLatin1(r.saveCaption));
            QVERIFY2(QApplication::focusWidget() == Find<QPushButton>(*w, "cmdNav", r.focus),
                     qPrintable(QStringLiteral("focus on page %1").arg(r.page)));
        }
        QCOMPARE(Find<QLabel>(*w, "lblStep_16")->text(),
                 QStringLiteral("Enter WAN2/UPLINK2 Parameters"));
        w->ShowPageForTest(3, false);
        QCOMPARE(Find<QLabel>(*w, "lblStep_6")->text(),
                 QStringLiteral("Enter LAN/DEV1 Parameters"));
        QCOMPARE(Find<QLabel>(*w, "lblLAN")->text(),
                 QStringLiteral("To set LAN/DEV1 parameters only, press "
                                "[Save/Reboot]\n\nTo continue the "
                                "Setwright press [Next >]"));
        w->ShowPageForTest(4, false);
        QCOMPARE(Find<QGroupBox>(*w, "Frame2_0")->title(), QStringLiteral("WAN/UPLINK Settings"));
    }

    void harborlinePageTextsByKind()
    {
        Seams seams;
        auto w = WizardWith(seams, "Harborline Edge 30");
        Next(*w);
        w->ShowPageForTest(6, false);
        QCOMPARE(Find<QLabel>(*w, "lblStep_14")->text(),
                 QStringLiteral("OPTIONAL: Your Service Provider's Harborline"));
        QCOMPARE(Find<QLabel>(*w, "Label13")->text(), QStringLiteral("Name of your Harborline*:"));
        QVERIFY(Find<QLabel>(*w, "lblHL")->isVisible() && Find<QLabel>(*w, "lblHL2")->isVisible());

        Seams other;
        auto v = WizardWith(other, "Corvane 5x");
        Next(*v);
        v->ShowPageForTest(6, false);
        QCOMPARE(Find<QLabel>(*v, "lblStep_14")->text(),
                 QStringLiteral("Enter Harborline Parameters"));
        QCOMPARE(Find<QLabel>(*v, "lblHLAddress")->text(), QStringLiteral("Harborline Address:"));
        QVERIFY(!Find<QLabel>(*v, "lblHL")->isVisible() &&
                !Find<QLabel>(*v, "lblHL2")->isVisible());
    }

    // The checks of the buttons, with their exact messages and icons.
    void pageChecksAndMessages()
    {
        Seams seams;
        auto w = WizardWith(seams, "VEL7K-4G Router");
        Next(*w);
        QCOMPARE(ShownPage(*w), 3);

        // Page 3: an invalid box fails, focused with its text selected.
        FillLanBoxes(*w);
        Find<QLineEdit>(*w, "txt_ip_9")->setText(QStringLiteral("300"));
        Next(*w);
        QCOMPARE(seams.Texts(), std::vector<std::string>{"Invalid IP address!"});
        QCOMPARE(seams.boxes[0].icon, MsgIcon::Information);
        QCOMPARE(seams.boxes[0].caption, std::string("Appliance Setwright"));
        QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(*w, "txt_ip_9"));
        QCOMPARE(Find<QLineEdit>(*w, "txt_ip_9")->selectedText(), QStringLiteral("300"));
        QCOMPARE(ShownPage(*w), 3);

        // Device name: a blank, then another character.
        Find<QLineEdit>(*w, "txt_ip_9")->setText(QStringLiteral("255"));
        const struct {
            const char* name;
            const char* message;
        } names[] = {
            {"My Router", " <space> in Device Name is not allowed!"},
            {"router_1", " _  in Device Name is not allowed!"},
        };
        for (const auto& n : names) {
            seams.boxes.clear();
            Find<QLineEdit>(*w, "txtDeviceName_0")->setText(QString::fromLatin1(n.name));
            Next(*w);
            QCOMPARE(seams.Texts(), std::vector<std::string>{n.message});
            QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(*w, "txtDeviceName_0"));
            QCOMPARE(ShownPage(*w), 3);
        }
        // Save/Reboot writes the device name too: the same check.
        seams.boxes.clear();
        Click(*w, "cmdNav_4");
        QCOMPARE(seams.Texts(), std::vector<std::string>{" _  in Device Name is not allowed!"});
        QCOMPARE(ShownPage(*w), 3);
        // With a valid name, the factory password in force: it asks first;
        // Cancel stays.
        Find<QLineEdit>(*w, "txtDeviceName_0")->setText(QStringLiteral("router-1"));
        seams.boxes.clear();
        seams.answers = {MsgAnswer::Cancel};
        Click(*w, "cmdNav_4");
        QCOMPARE(seams.boxes.size(), size_t(1));
        QCOMPARE(seams.boxes[0].caption, std::string("Change PASSWORD ?"));
        QCOMPARE(seams.boxes[0].buttons, MsgButtons::YesNoCancel);
        QCOMPARE(seams.boxes[0].text,
                 std::string(" The password is still default 'tulip' - this is not secure !\n"
                             "             Do You want to change it now ?"));
        QCOMPARE(ShownPage(*w), 3);

        Find<QLineEdit>(*w, "txtDeviceName_0")->setText(QStringLiteral("router-1.lab"));
        seams.boxes.clear();
        Next(*w);
        QCOMPARE(ShownPage(*w), 4);

        // Page 4: static mode checks boxes 12..23; DHCP does not.
        Find<QComboBox>(*w, "cmbMode_0")->setCurrentIndex(0);
        Find<QLineEdit>(*w, "txt_ip_12")->clear();
        Next(*w);
        QCOMPARE(seams.Texts(), std::vector<std::string>{"Invalid IP address!"});
        QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(*w, "txt_ip_12"));
        Find<QComboBox>(*w, "cmbMode_0")->setCurrentIndex(1);
        seams.boxes.clear();
        Next(*w);
        QCOMPARE(ShownPage(*w), 11);

        // Page 11: 9 characters of SIM PIN are refused, 8 pass.
        Find<QLineEdit>(*w, "Text2_2")->setText(QStringLiteral("123456789"));
        Next(*w);
        QCOMPARE(seams.Texts(),
                 std::vector<std::string>{"SIM PIN Code value is too long (max 8 character) !"});
        QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(*w, "Text2_2"));
        Find<QLineEdit>(*w, "Text2_2")->setText(QStringLiteral("12345678"));
        seams.boxes.clear();
        Next(*w);
        QCOMPARE(ShownPage(*w), 5);
        QVERIFY(seams.boxes.empty());
    }

    // A half-filled group is refused like an invalid one where an empty
    // group passes (page 5 once the Ferrylink settings were read).
    void halfFilledGroupIsRefused()
    {
        Seams seams;
        auto w = WizardWith(seams, "Corvane 5x");
        Next(*w);
        w->ShowPageForTest(5, false);
        w->StateForTest().FlConfigRead = true;
        w->StateForTest().FlByName = false;
        Next(*w);  // all four empty: passes
        QCOMPARE(ShownPage(*w), 6);
        QVERIFY(seams.boxes.empty());
        w->ShowPageForTest(5, false);
        Find<QLineEdit>(*w, "txt_ip_0")->setText(QStringLiteral("10"));
        Find<QLineEdit>(*w, "txt_ip_1")->setText(QStringLiteral("1"));
        Next(*w);
        QCOMPARE(seams.Texts(), std::vector<std::string>{"Invalid IP address!"});
        QCOMPARE(ShownPage(*w), 5);
    }

    // A double click on a line is Next.
    void doubleClickIsNext()
    {
        Seams seams;
        auto w = WizardWith(seams, "Corvane 5x");
        const QRect line =
            Find<QListWidget>(*w, "List1")->visualItemRect(Find<QListWidget>(*w, "List1")->item(0));
        QTest::mouseDClick(Find<QListWidget>(*w, "List1")->viewport(), Qt::LeftButton, {},
                           line.center());
        QCOMPARE(ShownPage(*w), 3);
    }

    // Next on page 1 with nothing to choose.
    void nextWithoutSelection()
    {
        Seams seams;
        auto w = OpenWizard(seams);
        Next(*w);
        QCOMPARE(seams.Texts(), std::vector<std::string>{"Select a Device to configure"});
        QCOMPARE(seams.boxes[0].icon, MsgIcon::Information);
        QCOMPARE(ShownPage(*w), 1);
        QCOMPARE(seams.fake.Count("CvComSelectDevice"), size_t(0));
    }

    void selectFailureShowsTheLine()
    {
        Seams seams;
        seams.fake.devices = {Device(1, "Corvane 5x")};
        seams.fake.selectResult = 3;
        auto w = OpenWizard(seams);
        Next(*w);
        QCOMPARE(seams.Texts(),
                 std::vector<std::string>{
                     "Failed to select device: " +
                     Find<QListWidget>(*w, "List1")->item(0)->text().toStdString()});
        QCOMPARE(ShownPage(*w), 1);
    }

    // List lines, byte for byte: product rows with their widths, blank and
    // long names, the kind, unlisted products, duplicate MACs.
    void listLinesFollowTheProductTable()
    {
        Seams seams;
        seams.fake.devices = {
            Device(1, "Corvane 5x", "4.2.1", "Office"),
            Device(2, "Corvane S200"),  // not listed
            Device(3, "Fieldbeacon 5LW-2 Outdoor", "10.11.12.13.14.15.16", "   "),
            Device(4, "Harborline Edge Premium 2", "7.0", "a-very-long-device-name-here"),
            Device(4, "Harborline Edge Premium 2", "7.0", "the same MAC right after"),
            Device(5, "Xyz ZQ-12", "1", ""),
            Device(6, "Toaster"),  // not listed
        };
        auto w = OpenWizard(seams);
        QStringList lines;
        for (int i = 0; i < Find<QListWidget>(*w, "List1")->count(); ++i)
            lines << Find<QListWidget>(*w, "List1")->item(i)->text();
        const QStringList expected = {
            "02:43:56:00:00:01 \tCorvane 5x            \tOffice" + QString(36, ' ') +
                "\t4.2.1            (0)",
            "02:43:56:00:00:03 \tFieldbeacon 5LW-2 Outd\t[Unnamed Device]       "
            "\t10.11.12.13.14.1 (4)",
            "02:43:56:00:00:04 \tHarborline Edge Pr\ta-very-long-device-n" + QString(22, ' ') +
                "\t7.0              (5)",
            "02:43:56:00:00:05 \tZQ-12                 \t[Unnamed Device]       "
            "\t1                (0)",
        };
        QCOMPARE(lines, expected);
        QCOMPARE(Find<QListWidget>(*w, "List1")->currentRow(), 0);
        QCOMPARE(Find<QLineEdit>(*w, "txtSelectedAppliance")->text(),
                 QStringLiteral("02:43:56:00:00:01"));
        QVERIFY(!Find<QLabel>(*w, "lblSearchStatus")->isVisible());
    }

    // A failed search lists what came back and says so on page 1.
    void incompleteSearchIsVisible()
    {
        Seams seams;
        seams.fake.devices = {Device(1, "Corvane 5x"), Device(2, "VEL7K-4G Router")};
        seams.fake.listResult = 4;
        auto w = OpenWizard(seams);
        QCOMPARE(Find<QListWidget>(*w, "List1")->count(), 2);
        QVERIFY(Find<QLabel>(*w, "lblSearchStatus")->isVisible());
        QVERIFY(Find<QLabel>(*w, "lblSearchStatus")
                    ->text()
                    .contains(QStringLiteral("List incomplete")));
        QVERIFY(seams.boxes.empty());
    }

    void alreadyConfiguredAndRebootToAccess()
    {
        Seams seams;
        // The marks are read from the product column and the start of the
        // device column.
        seams.fake.devices = {Device(1, "Corvane 5x", "4.2.1", "Already configured"),
                              Device(2, "Corvane 5x", "4.2.1", "reboot to access")};
        auto w = OpenWizard(seams);
        Next(*w);
        QCOMPARE(seams.Texts(),
                 std::vector<std::string>{
                     "This appliance has blocked access because it is already configured"});
        QCOMPARE(seams.fake.Count("CvComSelectDevice"), size_t(0));

        // The notice dialog, modal; the wizard stays on page 1.
        seams.boxes.clear();
        Find<QListWidget>(*w, "List1")->setCurrentRow(1);
        QString title;
        QTimer::singleShot(0, [&] {
            QWidget* notice = QApplication::activeModalWidget();
            if (!notice)
                return;
            title = notice->windowTitle();
            QTest::keyClick(notice, Qt::Key_Return);
        });
        Next(*w);
        QCOMPARE(title, QStringLiteral("Reboot to access "));
        QVERIFY(seams.boxes.empty());
        QCOMPARE(ShownPage(*w), 1);
        QCOMPARE(seams.fake.Count("CvComSelectDevice"), size_t(0));
    }

    // Choosing an appliance resets every page control: nothing typed or
    // read for the previous appliance is shown or written for the next.
    void stateResetBetweenAppliances()
    {
        Seams seams;
        seams.fake.devices = {Device(1, "VEL7K-4G Router"), Device(2, "Corvane 5x")};
        seams.fake.password = "tulip";
        auto w = OpenWizard(seams);
        Next(*w);
        QCOMPARE(int(w->state().productKind), 2);
        FillLanBoxes(*w);
        Find<QLineEdit>(*w, "txtDeviceName_0")->setText(QStringLiteral("first"));
        Find<QLineEdit>(*w, "txtDeviceName_0")->setEnabled(false);
        Find<QLineEdit>(*w, "Text2_2")->setText(QStringLiteral("1234"));
        Find<QComboBox>(*w, "cmbMode_0")->setCurrentIndex(2);
        Find<QCheckBox>(*w, "chkNoPasswordChange")->setChecked(true);
        w->StateForTest().bSaveAfterPwChange = true;
        w->ShowPageForTest(1, false);
        Find<QListWidget>(*w, "List1")->setCurrentRow(1);
        seams.fake.lanAddr = 0x0105A8C0;  // 192.168.5.1: the second appliance's own
        Next(*w);
        QCOMPARE(int(w->state().productKind), 0);
        QCOMPARE(Find<QLineEdit>(*w, "txtDeviceName_0")->text(), QString());
        QVERIFY(OwnEnabled(Find<QLineEdit>(*w, "txtDeviceName_0")));
        QCOMPARE(Find<QLineEdit>(*w, "txt_ip_4")->text(), QStringLiteral("192"));
        QCOMPARE(Find<QLineEdit>(*w, "Text2_2")->text(), QString());
        QCOMPARE(Find<QComboBox>(*w, "cmbMode_0")->currentText(), QStringLiteral("DHCP"));
        QVERIFY(!Find<QCheckBox>(*w, "chkNoPasswordChange")->isChecked());
        QVERIFY(!w->state().bSaveAfterPwChange);
    }

    // Save/Reboot on page 3 with Yes shows page 2 with the new-password
    // fields; with No the LAN page is saved and the reboot page shown.
    void saveOnTheLanPage()
    {
        Seams seams;
        auto w = WizardWith(seams, "Corvane 5x");
        Next(*w);
        FillLanBoxes(*w);
        seams.answers = {MsgAnswer::Yes};
        Click(*w, "cmdNav_4");
        QCOMPARE(ShownPage(*w), 2);
        QVERIFY(Find<QLineEdit>(*w, "txtStep2_2")->isVisible() &&
                Find<QLineEdit>(*w, "txtStep2_3")->isVisible());
        QVERIFY(Find<QLabel>(*w, "Label9")->isVisible());
        QCOMPARE(Find<QLabel>(*w, "lblStep_2")->text(), QStringLiteral("Enter Passwords"));
        QVERIFY(w->state().bSaveAfterPwChange);
        // Back returns to page 3, where Save/Reboot was pressed.
        Back(*w);
        QCOMPARE(ShownPage(*w), 3);
        QVERIFY(!w->state().bSaveAfterPwChange);

        FillLanBoxes(*w);
        seams.answers = {MsgAnswer::No};
        Click(*w, "cmdNav_4");
        QCOMPARE(ShownPage(*w), 9);
    }
};

QTEST_MAIN(NavigationTest)
#include "navigation_test.moc"
