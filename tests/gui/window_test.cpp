// The window itself: loading, the device thread, the seams, closing, the
// clipboard, runtime text shown as text, keys, the dialogs.
#include "about_dialog.h"
#include "gui_fixture.h"
#include "logic/parameters.h"
#include "program.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>

#include <future>

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qunsetenv("CVCOM_FACTORY_PASSWORD");
        qunsetenv("CVCOM_MASTER_PASSWORD");
    }

    void loadingSetsUpTheForm()
    {
        Seams seams;
        auto w = OpenWizard(seams);
        QCOMPARE(w->windowTitle(), QStringLiteral("Appliance Setwright v9.6 (Build 21403)"));
        // 7245 x 5535 twips, outer; the offscreen platform has no frame.
        QCOMPARE(w->frameGeometry().size(), QSize(483, 369));
        QCOMPARE(Find<QPushButton>(*w, "cmdNav_1")->text(), QStringLiteral("&Exit"));
        QCOMPARE(Find<QPushButton>(*w, "cmdNav_2")->text(), QStringLiteral("< &Back"));
        QCOMPARE(Find<QPushButton>(*w, "cmdNav_3")->text(), QStringLiteral("&Next >"));
        QCOMPARE(Find<QPushButton>(*w, "cmdNav_4")->text(), QStringLiteral("Save/Reboot"));
        QVERIFY(!Find<QPushButton>(*w, "cmdNav_0")->isVisible());
        QCOMPARE(ShownPage(*w), 1);
        QCOMPARE(Find<QWidget>(*w, "picStep_1")->pos(), QPoint(0, 0));
        QVERIFY(!Find<QWidget>(*w, "picStep_3")->isVisible());
        QCOMPARE(Find<QLabel>(*w, "lblStep_1")->text(),
                 QStringLiteral("Select an Appliance to Configure"));
        QVERIFY(!Find<QPushButton>(*w, "cmdNav_2")->isEnabled());
        QVERIFY(Find<QPushButton>(*w, "cmdNav_3")->isEnabled());
        QVERIFY(!Find<QPushButton>(*w, "cmdNav_4")->isEnabled());
        // Logo and About link of every page.
        for (int page : {1, 5, 9, 11}) {
            // At the top right: (383, 5) of the form's 483 pixel wide page.
            const int pageWidth = Find<QWidget>(*w, "picStep", page)->width();
            QCOMPARE(Find<QLabel>(*w, "imgStep", page)->geometry(),
                     QRect(pageWidth - 100, 5, 84, 30));
            QVERIFY(!Find<QLabel>(*w, "imgStep", page)->pixmap().isNull());
            QVERIFY(Find<QLabel>(*w, "lblAbout", page)->font().underline());
        }
        const auto items = [](QComboBox* c) {
            QStringList l;
            for (int i = 0; i < c->count(); ++i)
                l << c->itemText(i);
            return l + QStringList{QStringLiteral("@") + c->currentText()};
        };
        const QStringList modes = {"Static", "DHCP", "PPPoE", "@DHCP"};
        QCOMPARE(items(Find<QComboBox>(*w, "cmbMode_0")), modes);
        QCOMPARE(items(Find<QComboBox>(*w, "cmbMode_2")), modes);
        QCOMPARE(items(Find<QComboBox>(*w, "cmbLANDHCP")),
                 (QStringList{"Off", "Manual or Auto", "FL- Controlled", "@Manual or Auto"}));
        QCOMPARE(items(Find<QComboBox>(*w, "cmbDNSAccess")),
                 (QStringList{"Auto", "Always Use VPN Tunnel", "Never Use VPN Tunnel",
                              "VPN for Master DNS only", "@Auto"}));
        QCOMPARE(items(Find<QComboBox>(*w, "cmbDNSUseISP")), (QStringList{"No", "Yes", "@No"}));
        QCOMPARE(items(Find<QComboBox>(*w, "cmbDNSProxy")),
                 (QStringList{"Disable", "Enable", "@Disable"}));
        // Address boxes reset, except the web proxy's.
        for (int i : {0, 4, 11, 27, 32, 43, 65, 76}) {
            QCOMPARE(Find<QLineEdit>(*w, "txt_ip", i)->text(), QString());
            QCOMPARE(Tag(Find<QLineEdit>(*w, "txt_ip", i)), QStringLiteral("False"));
            QCOMPARE(Find<QLineEdit>(*w, "txt_ip", i)->font().pointSize(), 8);
        }
        for (int i = 28; i <= 31; ++i)
            QCOMPARE(Find<QLineEdit>(*w, "txt_ip", i)->text(), QStringLiteral("255"));
        const auto dots =
            w->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^txt_ipdot_\\d+$")));
        QCOMPARE(dots.size(), 42);  // three in each of 14 address groups
        for (QLabel* dot : dots)
            QVERIFY(!dot->isEnabled());
        QVERIFY(!w->findChild<QLineEdit*>(QStringLiteral("txt_ip_44")) &&
                !w->findChild<QLineEdit*>(QStringLiteral("txt_ip_64")));
        // Frame6 is borderless and stands under page 6's hint.
        QVERIFY(Find<QGroupBox>(*w, "Frame6")->isFlat());
        QVERIFY(Find<QGroupBox>(*w, "Frame6")->y() >
                Find<QLabel>(*w, "lblHL2")->geometry().bottom());
        QCOMPARE(Find<QPushButton>(*w, "cmdNav_3"), QApplication::focusWidget());
    }

    void everyNamedControlExists()
    {
        Seams seams;
        auto w = OpenWizard(seams);
        const char* names[] = {"List1",
                               "cmdSearch",
                               "txtSelectedAppliance",
                               "Label7",
                               "Label15",
                               "txtStep2_3",
                               "lblStep2_0",
                               "Label2",
                               "Label9",
                               "txtDeviceName_0",
                               "Picture1_8",
                               "lblAdvanced",
                               "lblLAN",
                               "Frame2_0",
                               "cmbMode_0",
                               "cmbMode_2",
                               "Text2_5",
                               "lbl_UserName_PIN",
                               "lbl_Password_APN",
                               "frmFL",
                               "txtFLServerDNS",
                               "cmdIP_DNS_FL",
                               "lblFLAddress",
                               "lblFL",
                               "Frame6",
                               "txtHLServerDNS",
                               "txtHLDomainID",
                               "txtHLClientID",
                               "txtWebProxyDNS",
                               "txtWebProxyAccount",
                               "txtWebproxyPassword",
                               "cmdIP_DNS_HL",
                               "cmdIP_DNS_WebProxy",
                               "lblHLAddress",
                               "Label12",
                               "Label13",
                               "lblWebProxyAddress",
                               "lblHL",
                               "lblHL2",
                               "chkNoPasswordChange",
                               "lblCopyToClipBoard",
                               "Frame4",
                               "Frame5",
                               "Frame1_0",
                               "Frame1_1",
                               "txtDNSDomain",
                               "txtDNSSubnet",
                               "cmbDNSUseISP",
                               "cmbDNSAccess",
                               "cmbDNSProxy",
                               "cmbLANDHCP",
                               "Label1",
                               "Label11",
                               "lblMasterPWorMAC",
                               "frmPassword",
                               "Label14",
                               "Label16",
                               "Label5_0",
                               "Label5_1",
                               "chkSaveSettings",
                               "Label10",
                               "Label8",
                               "lblMarkThis",
                               "picNav",
                               "cmdNav_4",
                               "lblStep_16",
                               "lblStep_13",
                               "txt_ip_76",
                               "txt_ipdot_47",
                               "Picture1_15",
                               "imgStep_9",
                               "lblAbout_11"};
        for (const char* name : names)
            QVERIFY2(w->findChild<QWidget*>(QString::fromLatin1(name)), name);
        // Each address group sits in its frame with its dots.
        QCOMPARE(Find<QLineEdit>(*w, "txt_ip_65")->parentWidget(), Find<QFrame>(*w, "Picture1_11"));
        QCOMPARE(Find<QLabel>(*w, "txt_ipdot_27")->parentWidget(), Find<QFrame>(*w, "Picture1_11"));
        QCOMPARE(Find<QLineEdit>(*w, "txt_ip_28")->parentWidget(), Find<QFrame>(*w, "Picture1_12"));
        QCOMPARE(Find<QLabel>(*w, "txt_ipdot_30")->parentWidget(), Find<QFrame>(*w, "Picture1_12"));
    }

    // A device name with markup, shown anywhere, stays text.
    void runtimeTextIsNeverRichText()
    {
        Seams seams;
        seams.fake.devices = {Device(1, "Corvane 5x", "4.2.1", "<b>Bold</b>&amp;")};
        auto w = OpenWizard(seams);
        for (QLabel* l : w->findChildren<QLabel*>())
            QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
        QCOMPARE(Find<QListWidget>(*w, "List1")->count(), 1);
        QVERIFY(Find<QListWidget>(*w, "List1")
                    ->item(0)
                    ->text()
                    .contains(QStringLiteral("<b>Bold</b>&amp;")));

        // The default box: plain text, CR and CR LF as line breaks,
        // control characters as placeholders.
        QString shownText;
        Qt::TextFormat format = Qt::RichText;
        QString caption;
        QTimer::singleShot(0, [&] {
            // Not modal (the window's close box must reach the window):
            // the box is the visible message box.
            QMessageBox* box = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(top); b && b->isVisible())
                    box = b;
            if (!box)
                return;
            shownText = box->text();
            format = box->textFormat();
            caption = box->windowTitle();
            box->accept();
        });
        WizMessage m;
        m.text = "Failed: <b>x</b>\r\rnext\r\nline\x07";
        QCOMPARE(DefaultMsgBox(w.get(), m), MsgAnswer::Ok);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shownText, QStringLiteral("Failed: <b>x</b>\n\nnext\nline?"));
        QCOMPARE(caption, QStringLiteral("Appliance Setwright"));
    }

    // Every device call runs on the one device thread, never on the
    // window's, and the window keeps running its event loop meanwhile.
    void deviceCallsRunOnTheDeviceThread()
    {
        Seams seams;
        seams.fake.devices = {Device(1, "Corvane 5x")};
        seams.fake.during = [](const char* method) {
            if (std::string(method) == "CvComGetDeviceListExt")
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
        };
        int ticks = 0;
        bool progressShown = false;
        QTimer timer;
        SetupWindow* window = nullptr;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (window && Find<QProgressBar>(*window, "prgSearch")->isVisible())
                progressShown = true;
        });
        timer.start(20);
        auto w = std::make_unique<SetupWindow>(StartOptions{}, seams.Make());
        window = w.get();
        w->Load();
        QVERIFY(!seams.fake.threads.empty());
        for (const std::thread::id& id : seams.fake.threads)
            QVERIFY(id != std::this_thread::get_id());
        QVERIFY(seams.fake.threads.front() == seams.fake.threads.back());
        QVERIFY2(ticks >= 5, "the event loop stood still during the search");
        QVERIFY(progressShown);
        QVERIFY(!Find<QProgressBar>(*w, "prgSearch")->isVisible());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // A call that takes a while (here a login) shows the busy cursor while
    // the window's event loop keeps running, and takes the cursor away after.
    void slowCallShowsTheBusyCursor()
    {
        Seams seams;
        seams.fake.devices = {Device(1, "Corvane 5x")};
        seams.fake.password = "tulip";
        auto w = OpenWizard(seams);
        seams.fake.during = [](const char* method) {
            if (std::string(method) == "CvComLoginToDevice")
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
        };
        int ticks = 0;
        bool busy = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            busy = busy || QApplication::overrideCursor() != nullptr;
        });
        timer.start(20);
        Next(*w);
        timer.stop();
        QVERIFY(seams.fake.Count("CvComLoginToDevice") >= 1);
        QVERIFY2(ticks >= 5, "the event loop stood still during the login");
        QVERIFY(busy);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Jobs that end just before and just after the window stops blocking
    // and waits in its event loop: each runs once, in order, and its
    // hand-back never touches a wait that has already gone (that hangs or
    // crashes the device thread, or the next wait).
    void jobsAroundTheQuietWaitHandBackCleanly()
    {
        DeviceThread device;
        std::vector<int> ran;
        for (int i = 0; i < 100; ++i) {
            const auto sleep =
                std::chrono::microseconds(DeviceThread::kQuietWaitMs * 1000 - 1000 + i % 20 * 100);
            device.Run([&ran, i, sleep] {
                std::this_thread::sleep_for(sleep);
                ran.push_back(i);
            });
            QCOMPARE(ran.size(), size_t(i + 1));
            QCOMPARE(ran.back(), i);
        }
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // A job that ends at once hands back at once: the window is not held
    // for what is left of the quiet wait. With a quiet wait of an hour, a
    // hand-back that waited for it would never come; the jobs are handed
    // over from a thread of their own, so that the test sees that and fails
    // after a few seconds instead of blocking with the caller.
    void aJobThatEndsAtOnceHandsBackAtOnce()
    {
        // Shared with the caller thread, which keeps it if it never returns.
        struct Caller {
            DeviceThread device{3600 * 1000};
            int ran = 0;
            std::promise<void> handedBack;
        };
        auto caller = std::make_shared<Caller>();
        std::future<void> handedBack = caller->handedBack.get_future();
        std::thread thread([caller] {
            for (int i = 0; i < 3; ++i)
                caller->device.Run([&ran = caller->ran] { ++ran; });
            caller->handedBack.set_value();
        });
        if (handedBack.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            thread.detach();
            QFAIL("three jobs that end at once have not handed back within 5 s");
        }
        thread.join();
        QCOMPARE(caller->ran, 3);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Quick jobs in a row share one quiet wait: the window's event loop runs
    // again before they have held it much longer than one would.
    void quickJobsInARowLetTheEventLoopRun()
    {
        DeviceThread device;
        bool loopRan = false;
        QTimer::singleShot(0, [&loopRan] { loopRan = true; });
        for (int i = 0; i < 6; ++i)
            device.Run([] { std::this_thread::sleep_for(std::chrono::milliseconds(4)); });
        QVERIFY(loopRan);
    }

    // The busy cursor never covers a message box.
    void noBusyCursorOverMessageBoxes()
    {
        Seams seams;
        seams.fake.devices = {Device(1, "Corvane 5x")};
        seams.fake.selectResult = 3;
        auto w = OpenWizard(seams);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Next(*w);
        QApplication::restoreOverrideCursor();
        QCOMPARE(seams.boxes.size(), size_t(1));
        QCOMPARE(seams.busyDuringBox, std::vector<bool>{false});
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void missingLibraryStillOpensTheWindow()
    {
        Seams seams;
        seams.createResult = CO_E_CLASSSTRING;
        auto w = OpenWizard(seams);
        QVERIFY(w->isVisible());
        QCOMPARE(ShownPage(*w), 1);
        QCOMPARE(Find<QListWidget>(*w, "List1")->count(), 0);
        QVERIFY(seams.fake.log.empty());
        QCOMPARE(seams.boxes.size(), size_t(1));
        QCOMPARE(seams.boxes[0].icon, MsgIcon::Error);
        // Each system's own way to register the library.
#ifdef _WIN32
        const QString tool = QStringLiteral("regsvr32 "), library = QStringLiteral("CvComIf.dll");
#else
        const QString tool = QStringLiteral("cvregsvr "), library = QStringLiteral("libCvComIf.so");
#endif
        const QString text = QString::fromLatin1(seams.boxes[0].text);
        QVERIFY(text.contains(QStringLiteral("not registered")));
        QVERIFY(text.contains(tool));
        QVERIFY(text.contains(library));
        QVERIFY(Find<QLabel>(*w, "lblSearchStatus")->isVisible());
        QVERIFY(Find<QLabel>(*w, "lblSearchStatus")->text().contains(tool));
        // Nothing is enabled that cannot work: Next has nothing to choose
        // from; Search tries the library again (registered meanwhile).
        auto* next = w->findChild<QPushButton*>(QStringLiteral("cmdNav_3"));
        auto* search = w->findChild<QPushButton*>(QStringLiteral("cmdSearch"));
        QVERIFY(!next->isEnabled());
        QVERIFY(search->isEnabled());
        seams.createResult = S_OK;
        seams.fake.devices = {Device(1, "Corvane 5x")};
        QTest::mouseClick(search, Qt::LeftButton);
        QVERIFY(next->isEnabled());
        QCOMPARE(Find<QListWidget>(*w, "List1")->count(), 1);
    }

    // Search releases the object and creates a new one, then searches.
    void searchRecreatesTheObject()
    {
        Seams seams;
        seams.fake.devices = {Device(1, "Corvane 5x")};
        auto w = OpenWizard(seams);
        QCOMPARE(seams.creates, 1);
        seams.fake.log.clear();
        seams.fake.devices.push_back(Device(2, "VEL7K-4G Router"));
        QTest::mouseClick(Find<QPushButton>(*w, "cmdSearch"), Qt::LeftButton);
        QCOMPARE(seams.creates, 2);
        QCOMPARE(seams.fake.log, (std::vector<std::string>{"Release", "CvComGetDeviceListExt"}));
        QCOMPARE(Find<QListWidget>(*w, "List1")->count(), 2);
        QCOMPARE(Find<QListWidget>(*w, "List1")->currentRow(), 0);
        QCOMPARE(Find<QLineEdit>(*w, "txtSelectedAppliance")->text(),
                 QStringLiteral("02:43:56:00:00:01"));
        Find<QListWidget>(*w, "List1")
            ->setCurrentRow(1);  // from code: no click, the row change counts
        QCOMPARE(Find<QLineEdit>(*w, "txtSelectedAppliance")->text(),
                 QStringLiteral("02:43:56:00:00:02"));
    }

    // A close during a device call waits until the action has ended: the
    // object is released after the last call of the sequence, never under
    // it.
    void closeDuringACallWaitsForTheAction()
    {
        Seams seams;
        seams.fake.devices = {Device(1, "Corvane 5x")};
        seams.fake.password = "tulip";
        auto w = OpenWizard(seams);
        SetupWindow* window = w.get();
        bool asked = false;
        seams.fake.during = [&](const char* method) {
            if (!asked && std::string(method) == "CvComLoginToDevice") {
                asked = true;
                QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        };
        seams.fake.log.clear();
        Next(*w);
        QVERIFY(asked);
        QVERIFY(!w->isVisible());
        QCOMPARE(seams.fake.log.back(), std::string("Release"));
        QCOMPARE(seams.fake.Count("Release"), size_t(1));
        QVERIFY(seams.fake.Count("CvComLoginToDevice") >= 1);
    }

    // The same when the close arrives while a message box of the sequence
    // is open.
    void closeDuringAMessageBoxWaitsForTheAction()
    {
        Seams seams;
        seams.fake.devices = {Device(1, "Corvane 5x")};
        seams.fake.selectResult = 3;
        auto w = OpenWizard(seams);
        SetupWindow* window = w.get();
        bool stillOpen = false;
        seams.onBox = [&](const WizMessage&) {
            window->close();
            stillOpen = window->isVisible();
        };
        Next(*w);
        QVERIFY(stillOpen);
        QVERIFY(!w->isVisible());
    }

    // Only the wizard's own summary is ever cleared from the clipboard.
    void clipboardOfAnotherProgramIsKept()
    {
        Seams seams;
        auto w = OpenWizard(seams);
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->setText(QStringLiteral("another program's text"));
        w->ShowPageForTest(1, false);
        QCOMPARE(clipboard->text(), QStringLiteral("another program's text"));
        w->close();
        QCOMPARE(clipboard->text(), QStringLiteral("another program's text"));

        auto w2 = OpenWizard(seams);
        ClickLink(*w2, "lblCopyToClipBoard");  // the wizard's summary
        QVERIFY(clipboard->text().startsWith(QStringLiteral("Device Name:")));
        w2->ShowPageForTest(1, false);
        QCOMPARE(clipboard->text(), QString());
        // Overwritten by someone else after our copy: kept.
        ClickLink(*w2, "lblCopyToClipBoard");
        clipboard->setText(QStringLiteral("later text"));
        w2->close();
        QCOMPARE(clipboard->text(), QStringLiteral("later text"));
    }

    // Enter presses Next, even from an address box; Esc presses Exit.
    void enterIsNextAndEscIsExit()
    {
        Seams seams;
        auto w = OpenWizard(seams);
        Find<QListWidget>(*w, "List1")->setFocus();
        QTest::keyClick(Find<QListWidget>(*w, "List1"), Qt::Key_Return);
        QCOMPARE(seams.Texts(), std::vector<std::string>{"Select a Device to configure"});

        // On page 3 from an address box: Next runs its address check.
        w->ShowPageForTest(3, false);
        Find<QLineEdit>(*w, "txt_ip_4")->clear();
        seams.boxes.clear();
        Find<QLineEdit>(*w, "txt_ip_5")->setFocus();
        QTest::keyClick(Find<QLineEdit>(*w, "txt_ip_5"), Qt::Key_Enter);
        QCOMPARE(seams.Texts(), std::vector<std::string>{"Invalid IP address!"});
        // The box's own Enter handling (on to the next box) never runs.
        QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(*w, "txt_ip_4"));

        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    void aboutDialogOpensAndClosesOnAnyClick()
    {
        Seams seams;
        auto w = OpenWizard(seams);
        w->ShowPageForTest(5, false);
        QString title, version, caption;
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
            if (!about)
                return;
            caption = about->windowTitle();
            title = Find<QLabel>(*about, "lblTitle")->text();
            version = Find<QLabel>(*about, "lblVersion")->text();
            QTest::mouseClick(Find<QLabel>(*about, "lblDescription"), Qt::LeftButton);
        });
        QTest::mouseClick(Find<QLabel>(*w, "lblAbout_5"), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("About Appliance Setwright"));
        QCOMPARE(title, QStringLiteral("Appliance Setwright"));
        QCOMPARE(version, QStringLiteral("Version 9.6.21403"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(ShownPage(*w), 5);
    }

    // Hover: About links and the Advanced link turn bold, web links
    // underlined; moving over the page undoes it.
    void hoverEffects()
    {
        Seams seams;
        auto w = OpenWizard(seams);
        w->ShowPageForTest(8, false);
        const auto moveOver = [](QWidget* target) {
            QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(target, &move);
        };
        moveOver(Find<QLabel>(*w, "lblAbout_8"));
        moveOver(Find<QLabel>(*w, "Label5_1"));
        moveOver(Find<QLabel>(*w, "lblAdvanced"));
        QVERIFY(Find<QLabel>(*w, "lblAbout_8")->font().bold());
        QVERIFY(Find<QLabel>(*w, "Label5_1")->font().underline());
        QVERIFY(Find<QLabel>(*w, "lblAdvanced")->font().bold());
        moveOver(Find<QWidget>(*w, "picStep_8"));
        QVERIFY(!Find<QLabel>(*w, "lblAbout_8")->font().bold());
        QVERIFY(!Find<QLabel>(*w, "Label5_1")->font().underline());
        QVERIFY(!Find<QLabel>(*w, "lblAdvanced")->font().bold());
    }

    // Web links open through the one URL function.
    void webLinkOpensItsCaption()
    {
        Seams seams;
        auto w = OpenWizard(seams);
        w->StateForTest().LanIpAddr = 0x0100000A;  // 10.0.0.1 in wire order
        w->ShowPageForTest(8, false);
        QCOMPARE(Find<QLabel>(*w, "Label5_1")->text(), QStringLiteral("https://10.0.0.1"));
        QTest::mouseClick(Find<QLabel>(*w, "Label5_1"), Qt::LeftButton);
        QCOMPARE(seams.urls, std::vector<QString>{QStringLiteral("https://10.0.0.1")});
    }

    // Named parameters through the window's object: signed ids, and the
    // repeat after result 1 only, all on the device thread.
    void namedParametersGoThroughTheDeviceThread()
    {
        Seams seams;
        DeviceThread device;
        QCOMPARE(device.Create(seams.Make().createObject), S_OK);
        DeviceProxy proxy(&device);
        seams.fake.parmCalls.clear();
        seams.fake.log.clear();
        seams.fake.threads.clear();
        seams.fake.parmResults = {1, 0};
        seams.fake.stringValue = "internet.example";
        ParmValue v;
        QCOMPARE(GetParmByName(&proxy, "WAN2APN", &v), 0);
        QCOMPARE(std::get<std::string>(v), std::string("internet.example"));
        QCOMPARE(seams.fake.parmCalls.size(), size_t(2));
        QCOMPARE(seams.fake.parmCalls[0].subject, int16_t(-26112));  // 0x9A00
        QCOMPARE(seams.fake.parmCalls[0].item, int16_t(-28136));     // 0x9218
        seams.fake.parmResults = {3};
        QCOMPARE(GetParmByName(&proxy, "DNSProxy", &v), 3);
        QCOMPARE(seams.fake.parmCalls.size(), size_t(3));
        QCOMPARE(seams.fake.parmCalls[2].subject, int16_t(-32000));  // 0x8300
        QCOMPARE(seams.fake.parmCalls[2].item, int16_t(-31984));     // 0x8310
        QCOMPARE(seams.fake.parmCalls[2].type, uint8_t(1));
        for (const std::thread::id& id : seams.fake.threads)
            QVERIFY(id != std::this_thread::get_id());
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
