// The address boxes as a person types into them: focus moves, dropped
// characters, validity marks and colours, reformatting on leaving, arrows.
#include "address_edit.h"
#include "gui_fixture.h"

namespace {

std::unique_ptr<SetupWindow> OnPage(Seams& seams, int page)
{
    auto w = OpenWizard(seams);
    w->ShowPageForTest(page, false);
    return w;
}

void Type(SetupWindow& w, int box, const char* keys)
{
    Find<QLineEdit>(w, "txt_ip", box)->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(keys));
}

}  // namespace

class IpBoxTest : public QObject {
    Q_OBJECT

private slots:
    void typing()
    {
        const struct {
            int page, box;
            const char* keys;
            const char* textAfter;  // of the box typed into
            int focusAfter;         // box with the focus
            const char* tag;
            bool silver;
        } rows[] = {
            {3, 4, "12.", "12", 5, "True", false},     // the dot moves on, is dropped
            {3, 4, ".", "", 4, "True", false},         // a dot alone: nothing
            {3, 4, "192", "192", 5, "True", false},    // a third digit moves on
            {3, 4, "1a2", "12", 4, "True", false},     // letters are dropped
            {3, 11, "255", "255", 11, "True", false},  // last box of the LAN mask stays
            {3, 7, "100", "100", 7, "True", false},    // last box of the LAN address stays
            {3, 7, "1005", "100", 7, "True", false},   // a fourth digit is refused
            {5, 3, "200", "200", 3, "True", false},    // last Ferrylink box stays
            {3, 5, "300", "300", 6, "False", true},    // above 255: silver, "False"
            {11, 66, "7 ", "7", 67, "True", false},    // a blank moves on like a dot
        };
        for (const auto& r : rows) {
            Seams seams;
            auto w = OnPage(seams, r.page);
            Type(*w, r.box, r.keys);
            const QString what = QStringLiteral("box %1, keys '%2'").arg(r.box).arg(r.keys);
            QVERIFY2(Find<QLineEdit>(*w, "txt_ip", r.box)->text() ==
                             QString::fromLatin1(r.textAfter) ||
                         // left again: padded to three characters
                         Find<QLineEdit>(*w, "txt_ip", r.box)->text().trimmed() ==
                             QString::fromLatin1(r.textAfter),
                     qPrintable(what));
            QVERIFY2(QApplication::focusWidget() == Find<QLineEdit>(*w, "txt_ip", r.focusAfter),
                     qPrintable(what));
            if (QString::fromLatin1(r.tag) == QStringLiteral("False") || r.silver)
                QVERIFY2(Tag(Find<QLineEdit>(*w, "txt_ip", r.box)) == QString::fromLatin1(r.tag),
                         qPrintable(what));
            QVERIFY2((BackColor(Find<QLineEdit>(*w, "txt_ip", r.box)) == kSilver) == r.silver,
                     qPrintable(what));
        }
    }

    // "300" fails the page's check on that box.
    void outOfRangeFailsTheCheck()
    {
        Seams seams;
        auto w = OnPage(seams, 3);
        FillLanBoxes(*w);
        Find<QLineEdit>(*w, "txt_ip_6")->setText(QString());
        Type(*w, 6, "300");
        Next(*w);
        QCOMPARE(seams.Texts(), std::vector<std::string>{"Invalid IP address!"});
        QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(*w, "txt_ip_6"));
    }

    void leavingABox()
    {
        Seams seams;
        auto w = OnPage(seams, 3);
        const struct {
            const char* keys;
            const char* after;
        } rows[] = {{"5", "5  "}, {"007", "7  "}, {"42", "42 "}};
        for (const auto& r : rows) {
            Find<QLineEdit>(*w, "txt_ip_8")->clear();
            Find<QLineEdit>(*w, "txt_ip_8")->setFocus();
            QTest::keyClicks(Find<QLineEdit>(*w, "txt_ip_8"), QString::fromLatin1(r.keys));
            Find<QLineEdit>(*w, "txtDeviceName_0")->setFocus();
            QCOMPARE(Find<QLineEdit>(*w, "txt_ip_8")->text(), QString::fromLatin1(r.after));
        }
        // Entering it again: the whole text is selected.
        Find<QLineEdit>(*w, "txt_ip_8")->setFocus();
        QCOMPARE(Find<QLineEdit>(*w, "txt_ip_8")->selectedText(), QStringLiteral("42 "));

        // Leaving an empty box marks it "False" and keeps its colour.
        Find<QLineEdit>(*w, "txt_ip_9")->clear();
        Find<QLineEdit>(*w, "txt_ip_9")->setFocus();
        SetTag(Find<QLineEdit>(*w, "txt_ip_9"), QStringLiteral("True"));
        Find<QLineEdit>(*w, "txtDeviceName_0")->setFocus();
        QCOMPARE(Tag(Find<QLineEdit>(*w, "txt_ip_9")), QStringLiteral("False"));
        QCOMPARE(BackColor(Find<QLineEdit>(*w, "txt_ip_9")), kWhite);
    }

    void arrowKeys()
    {
        const struct {
            int page, box, key, focusAfter;
        } rows[] = {
            {3, 7, Qt::Key_Right, 8},    // LAN address -> LAN mask
            {3, 11, Qt::Key_Right, 11},  // last box of the page's groups
            {3, 4, Qt::Key_Left, 4},     // first box of a group
            {3, 5, Qt::Key_Left, 4},    {4, 15, Qt::Key_Right, 16},  // WAN address -> WAN mask
            {4, 16, Qt::Key_Left, 15},  {4, 23, Qt::Key_Right, 23}, {6, 27, Qt::Key_Right, 27},
        };
        for (const auto& r : rows) {
            Seams seams;
            auto w = OnPage(seams, r.page);
            Find<QComboBox>(*w, "cmbMode_0")->setCurrentIndex(0);
            Find<QLineEdit>(*w, "txt_ip", r.box)->setFocus();
            QTest::keyClick(Find<QLineEdit>(*w, "txt_ip", r.box), Qt::Key(r.key));
            QVERIFY2(QApplication::focusWidget() == Find<QLineEdit>(*w, "txt_ip", r.focusAfter),
                     qPrintable(QStringLiteral("box %1").arg(r.box)));
        }
    }

    // While a group is filled from an appliance, its text changes do
    // nothing.
    void noChangeHandlingWhileFilling()
    {
        Seams seams;
        auto w = OnPage(seams, 4);
        Find<QComboBox>(*w, "cmbMode_0")->setCurrentIndex(0);
        Find<QLineEdit>(*w, "txt_ip_12")->setFocus();
        Find<AddressEdit>(*w, "Picture1_3")->SetOctets({"19x", "2", "3", "4"});
        QCOMPARE(Find<QLineEdit>(*w, "txt_ip_12")->text(), QStringLiteral("19x"));
        QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(*w, "txt_ip_12"));
    }
};

QTEST_MAIN(IpBoxTest)
#include "ipbox_test.moc"
