// Faults found by driving the window as a technician does, each shown on
// the widgets a person uses (found by their object names): what was typed,
// clicked and answered, and what the appliance was then sent.
#include "appliance_rig.h"
#include "seams.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace {

using Log = std::vector<std::string>;

template <class T> T* Find(const Rig& r, const QString& name)
{
    T* widget = r.w->findChild<T*>(name);
    if (!widget)
        qWarning("no control %s", qPrintable(name));
    return widget;
}

QLineEdit* Box(const Rig& r, int index)
{
    return Find<QLineEdit>(r, QStringLiteral("txt_ip_%1").arg(index));
}

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

void Press(const Rig& r, const char* button)
{
    Click(Find<QPushButton>(r, QString::fromLatin1(button)));
}

// The window's close box, as the window system delivers it.
void CloseBox(QWidget* window)
{
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle());
}

}  // namespace

class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qunsetenv("CVCOM_FACTORY_PASSWORD");
        qunsetenv("CVCOM_MASTER_PASSWORD");
    }

    // One box of the web proxy's address typed, three left empty: Next
    // refuses it on the first empty box and nothing is written.
    void halfFilledWebProxyAddressIsRefused()
    {
        Rig r(0);
        r.WalkTo(6);
        QCOMPARE(r.w->state().iStep, 6);
        QVERIFY(Box(r, 28)->isVisible());
        Box(r, 28)->setText(QStringLiteral("10"));
        for (int i = 29; i <= 31; ++i)
            Box(r, i)->clear();
        r.app.log.clear();
        Press(r, "cmdNav_3");
        QCOMPARE(r.Texts(), Log{"Invalid IP address!"});
        QCOMPARE(r.w->state().iStep, 6);
        QCOMPARE(QApplication::focusWidget(), Box(r, 29));
        QCOMPARE(r.app.log, Log{});
    }

    // The last gateway box holds "1"; a click into it and "254" typed
    // replace the value, as after Tab, and 254 is what Finish sends.
    void clickIntoAnAddressBoxSelectsItsText()
    {
        Rig r(0);
        r.WalkTo(4);
        QLineEdit* gateway = Box(r, 23);
        QCOMPARE(gateway->text().trimmed(), QStringLiteral("1"));
        QTest::mouseClick(gateway, Qt::LeftButton, {},
                          QPoint(gateway->width() - 3, gateway->height() / 2));
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), gateway);
        QTest::keyClicks(gateway, QStringLiteral("254"));
        QCOMPARE(gateway->text(), QStringLiteral("254"));
        r.WalkTo(7);
        r.app.log.clear();
        Press(r, "cmdNav_3");
        QCOMPARE(r.app.Lines("SetWan"),
                 Log{"SetWan 0 \"\" \"\" 10.1.1.2 255.255.255.0 10.1.1.254"});
    }

    // Tab from a page's last field reaches Next first (the default
    // button), then Back, Save/Reboot where usable, and Exit last: Enter
    // after a Tab too many no longer ends the program.
    void tabFromTheLastFieldReachesNextFirst()
    {
        for (int page : {3, 4}) {
            Rig r(0);
            r.WalkTo(page);
            QCOMPARE(r.w->state().iStep, page);
            QLineEdit* last = Box(r, page == 3 ? 11 : 23);
            QVERIFY(last->isVisible() && last->isEnabled());
            last->setFocus(Qt::TabFocusReason);
            if (page == 3)  // page 3's Advanced Options link follows its fields
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QStringList order;
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                order << QApplication::focusWidget()->objectName();
            }
            const QStringList expected = page == 3
                ? QStringList{"cmdNav_3", "cmdNav_2", "cmdNav_4", "cmdNav_1"}
                : QStringList{"cmdNav_3", "cmdNav_2", "cmdNav_1",
                              QStringLiteral("lblAbout_%1").arg(page)};
            QCOMPARE(order, expected);
        }
    }

    // A dotted address pasted into a box of an address group fills the
    // group's boxes from there on; what goes past the group's last box is
    // dropped, the boxes before it keep their values.
    void aPastedAddressFillsTheGroup()
    {
        const struct {
            int box;
            const char* pasted;
            const char* lan;  // boxes 4..11 after the paste
        } cases[] = {
            {4, "10.0.0.1", "10 0 0 1 255 255 255 0"},
            {8, " 255.255.0.0 ", "10 1 1 1 255 255 0 0"},
            {6, "7.8.9.10", "10 1 7 8 255 255 255 0"},
            {4, "192.168.300.1", "192 168 300 1 255 255 255 0"},
        };
        for (const auto& c : cases) {
            Rig r(0);
            r.WalkTo(3);
            const char* before[] = {"10", "1", "1", "1", "255", "255", "255", "0"};
            for (int i = 0; i < 8; ++i)
                Box(r, 4 + i)->setText(QString::fromLatin1(before[i]));
            QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
            Box(r, c.box)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(Box(r, c.box), Qt::Key_V, Qt::ControlModifier);
            QStringList lan;
            for (int i = 4; i <= 11; ++i)
                lan << Box(r, i)->text().trimmed();
            QCOMPARE(lan.join(QLatin1Char(' ')), QString::fromLatin1(c.lan));
        }
        // An octet above 255 is marked as typed would mark it.
        Rig r(0);
        r.WalkTo(3);
        QApplication::clipboard()->setText(QStringLiteral("192.168.300.1"));
        Box(r, 4)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Box(r, 4), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Box(r, 6)->property("Tag").toString(), QStringLiteral("False"));
        QCOMPARE(Box(r, 7)->property("Tag").toString(), QStringLiteral("True"));
    }

    // An appliance that stops answering after the search: one login
    // attempt, the window says it does not answer (not that a password is
    // wrong), page 1 stays, and the wait shows what it is doing.
    void loginWithoutAnswerSaysSo()
    {
        Rig r(0);
        r.app.Fail("Select", {0});  // choosing needs no answer; the login does
        r.app.dead = true;
        r.app.deadCallMs = 300;
        QSignalSpy progress(r.w.get(), SIGNAL(progressShown(QString)));
        Press(r, "cmdNav_3");
        QCOMPARE(r.boxes.size(), size_t(1));
        QVERIFY2(Q(r.boxes[0].text).startsWith(QStringLiteral("The appliance does not answer.")),
                 r.boxes[0].text.c_str());
        QCOMPARE(r.w->state().iStep, 1);
        QCOMPARE(r.Count("Login"), size_t(1));
        QVERIFY(progress.count() >= 1);
        QCOMPARE(progress.first().first().toString(), QStringLiteral("Logging in..."));
    }

    // While the device works (the login and the reads after the choice on
    // a slow link) Back, Next and Save/Reboot do nothing and look so; after
    // it they are as the page wants them.
    void buttonsLookDisabledWhileTheDeviceWorks()
    {
        Rig r(0);
        r.app.callMs = 30;
        int busyTicks = 0;
        QStringList enabledWhileBusy;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!QApplication::overrideCursor())
                return;
            ++busyTicks;
            for (int i = 1; i <= 4; ++i)
                if (auto* b = Find<QPushButton>(r, QStringLiteral("cmdNav_%1").arg(i));
                    b->isVisible() && b->isEnabled())
                    enabledWhileBusy << b->objectName();
        });
        watch.start(10);
        Press(r, "cmdNav_3");
        watch.stop();
        QCOMPARE(r.w->state().iStep, 3);
        QVERIFY2(busyTicks > 0, "no wait was seen");
        QVERIFY2(enabledWhileBusy.isEmpty(), qPrintable(enabledWhileBusy.join(QLatin1Char(' '))));
        QVERIFY(Find<QPushButton>(r, QStringLiteral("cmdNav_3"))->isEnabled());
        QVERIFY(Find<QPushButton>(r, QStringLiteral("cmdNav_2"))->isEnabled());
    }

    // Save/Reboot writes the device name: it is checked as Next checks it.
    void saveRebootChecksTheDeviceName()
    {
        Rig r(0);
        r.WalkTo(3);
        Find<QLineEdit>(r, QStringLiteral("txtDeviceName_0"))->setText(QStringLiteral("my box"));
        r.app.log.clear();
        r.answers = {MsgAnswer::No};  // should the password question come
        Press(r, "cmdNav_4");
        QCOMPARE(r.Texts(), Log{" <space> in Device Name is not allowed!"});
        QCOMPARE(r.app.log, Log{});
        QCOMPARE(r.w->state().iStep, 3);
    }

    // Save/Reboot, Yes to the password question, then Back: page 3 again
    // with its edits, no new search.
    void backFromThePasswordPageReturnsWithTheEdits()
    {
        Rig r(0);
        r.WalkTo(3);
        Find<QLineEdit>(r, QStringLiteral("txtDeviceName_0"))->setText(QStringLiteral("gw-1"));
        Box(r, 7)->setText(QStringLiteral("9"));
        r.answers = {MsgAnswer::Yes};
        Press(r, "cmdNav_4");
        QCOMPARE(r.w->state().iStep, 2);
        r.app.log.clear();
        Press(r, "cmdNav_2");
        QCOMPARE(r.w->state().iStep, 3);
        QCOMPARE(Find<QLineEdit>(r, QStringLiteral("txtDeviceName_0"))->text(),
                 QStringLiteral("gw-1"));
        QCOMPARE(Box(r, 7)->text().trimmed(), QStringLiteral("9"));
        QCOMPARE(r.app.log, Log{});
    }

    // After a real message box is answered by Enter the window has the
    // keyboard focus again: on the field the message is about, or on the
    // widget that had it, so that Enter and Esc work without a click.
    void focusComesBackAfterAMessageBox()
    {
        const struct {
            const char* name;
            int page;
            const char* focusAfter;
        } cases[] = {
            {"half-filled address", 6, "txt_ip_29"},
            {"Finish stopped", 7, "cmdNav_3"},
        };
        for (const auto& c : cases) {
            Rig r(0);
            r.WalkTo(c.page);
            QCOMPARE(r.w->state().iStep, c.page);
            if (c.page == 6) {
                Box(r, 28)->setText(QStringLiteral("10"));
                for (int i = 29; i <= 31; ++i)
                    Box(r, i)->clear();
            } else {
                r.app.Fail("SetLan", {3});
            }
            r.boxHandler = DefaultMsgBox;
            int answered = 0;
            QTimer answer;
            answer.setInterval(20);
            QObject::connect(&answer, &QTimer::timeout, [&answered] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                        ++answered;
                        QTest::keyClick(box, Qt::Key_Return);
                        return;
                    }
            });
            answer.start();
            Press(r, "cmdNav_3");
            answer.stop();
            QVERIFY2(answered > 0, c.name);
            QTRY_VERIFY2(QApplication::focusWidget() &&
                             QApplication::focusWidget()->objectName() ==
                                 QLatin1String(c.focusAfter),
                         c.name);
        }
    }

    // The close box while a message box is open: the box goes, the window
    // ends as Exit ends it.
    void closeBoxWhileAMessageBoxIsOpenEndsTheProgram()
    {
        Rig r(0, {}, [](GuiAppliance& app) { app.Fail("Select", {3}); });
        SetupWindow* window = r.w.get();
        r.boxHandler = DefaultMsgBox;  // a real box: the close box must get past it
        int shown = 0;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, window, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (!box || !box->isVisible())
                    continue;
                ++shown;
                closer.stop();
                CloseBox(window);
                // Where the window did not close it, answer it as the user
                // would, so that the test ends.
                QTimer::singleShot(300, box, [box] {
                    if (box->isVisible())
                        box->reject();
                });
                return;
            }
        });
        closer.start();
        Press(r, "cmdNav_3");
        QCOMPARE(shown, 1);
        QVERIFY(!window->isVisible());
    }

    // The close box gives the notices Exit gives, in the same order.
    void closeBoxGivesTheExitNotices()
    {
        Log notices[2];
        for (int byCloseBox = 0; byCloseBox < 2; ++byCloseBox) {
            Rig r(0);
            r.WalkTo(4);
            r.boxes.clear();
            if (byCloseBox)
                CloseBox(r.w.get());
            else
                Press(r, "cmdNav_1");
            QVERIFY(!r.w->isVisible());
            notices[byCloseBox] = r.Texts();
        }
        QVERIFY(!notices[0].empty());
        QCOMPARE(notices[1], notices[0]);
    }

    // Factory password, no master password: page 7 says before Finish that
    // the MAC text would become the password and offers to set one; a
    // password set there comes back to page 7 and Finish keeps it.
    void page7OffersAPasswordInsteadOfTheMacText()
    {
        Rig r(0);
        r.WalkTo(7);
        auto* notice = Find<QLabel>(r, QStringLiteral("lblFinishPassword"));
        QVERIFY(notice && notice->isVisible());
        QVERIFY(notice->text().contains(QStringLiteral("MAC address")));
        auto* offer = Find<QLabel>(r, QStringLiteral("lblSetPassword"));
        QVERIFY(offer && offer->isVisible());
        Click(offer);
        QCOMPARE(r.w->state().iStep, 2);
        QVERIFY(Find<QLineEdit>(r, QStringLiteral("txtStep2_2"))->isVisible());
        Find<QLineEdit>(r, QStringLiteral("txtStep2_1"))->setText(QStringLiteral("tulip"));
        Find<QLineEdit>(r, QStringLiteral("txtStep2_2"))->setText(QStringLiteral("N3w-secret"));
        Find<QLineEdit>(r, QStringLiteral("txtStep2_3"))->setText(QStringLiteral("N3w-secret"));
        Press(r, "cmdNav_3");
        QCOMPARE(r.w->state().iStep, 7);
        QVERIFY(!notice->isVisible());
        r.app.log.clear();
        Press(r, "cmdNav_3");
        QCOMPARE(r.w->state().iStep, 9);
        QCOMPARE(r.app.Lines("Login"), Log{});
        QCOMPARE(r.app.password, std::string("N3w-secret"));
    }

    // A Finish that stopped after its password step made the MAC text the
    // password: page 7 says that, not that the factory password is still
    // in force, and no longer offers to preserve it.
    void page7SaysWhatIsTrueAfterAFinishThatStopped()
    {
        Rig r(0);
        r.WalkTo(7);
        r.app.Fail("SetLan", {3});
        Press(r, "cmdNav_3");
        QCOMPARE(r.w->state().iStep, 7);
        QCOMPARE(r.app.password, std::string("02:43:56:00:00:01"));
        auto* notice = Find<QLabel>(r, QStringLiteral("lblFinishPassword"));
        QVERIFY(notice->isVisible());
        QVERIFY2(!notice->text().contains(QStringLiteral("factory password")),
                 qPrintable(notice->text()));
        QVERIFY2(notice->text().contains(QStringLiteral("password is now its MAC address")),
                 qPrintable(notice->text()));
        QVERIFY(!Find<QCheckBox>(r, QStringLiteral("chkNoPasswordChange"))->isVisible());
    }

    // Ticking "preserve password" changes what page 7 says Finish does:
    // it keeps the factory password, as Finish then does.
    void page7NoticeFollowsPreservePassword()
    {
        Rig r(0);
        r.WalkTo(7);
        auto* notice = Find<QLabel>(r, QStringLiteral("lblFinishPassword"));
        auto* preserve = Find<QCheckBox>(r, QStringLiteral("chkNoPasswordChange"));
        const struct {
            bool ticked;
            const char* says;
            const char* never;
        } steps[] = {
            {true, "Finish keeps it", "replaces"},
            {false, "Finish replaces it", "keeps"},
            {true, "Finish keeps it", "replaces"},
        };
        for (const auto& step : steps) {
            if (preserve->isChecked() != step.ticked)
                Click(preserve);
            QCOMPARE(preserve->isChecked(), step.ticked);
            QVERIFY(notice->isVisible());
            QVERIFY2(notice->text().contains(QString::fromLatin1(step.says)),
                     qPrintable(notice->text()));
            QVERIFY2(!notice->text().contains(QString::fromLatin1(step.never)),
                     qPrintable(notice->text()));
        }
        Press(r, "cmdNav_3");
        QCOMPARE(r.w->state().iStep, 9);
        QCOMPARE(r.app.password, std::string("tulip"));
    }

    // A store that fails after writing some of its items names them.
    void saveStoppedNamesThePartWritten()
    {
        Rig r(2);
        r.WalkTo(7);
        r.app.Fail("SetString 9A00:9AB0", {3, 3});
        Press(r, "cmdNav_3");
        QCOMPARE(r.boxes.size(), size_t(2));
        QVERIFY2(Q(r.boxes[1].text).contains(QStringLiteral("part of WAN2/UPLINK2 settings")),
                 r.boxes[1].text.c_str());
    }

private:
    static QString Q(const std::string& s) { return QString::fromLatin1(s); }
};

QTEST_MAIN(FaultsTest)
#include "faults_test.moc"
