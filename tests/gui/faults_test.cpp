// Faults found by driving the window as a technician does, each shown on
// the widgets a person uses (found by their object names): what was typed,
// clicked and answered, and what the appliance was then sent.
#include "appliance_rig.h"
#include "seams.h"

#include <QCheckBox>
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
