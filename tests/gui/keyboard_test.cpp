// The window without a mouse: every control of every page is on the Tab
// chain in the order the page reads, and every link is pressed by Enter or
// Space as a button is.
#include "appliance_rig.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <set>
#include <vector>

namespace {

// Controls a person acts on: what must be on the Tab chain when shown.
bool Actionable(QWidget* w)
{
    if (!w->isVisible() || !w->isEnabled())
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return !edit->isReadOnly() &&
            edit->objectName().startsWith(QLatin1String("txt_ipdot")) == false;
    if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w))
        return true;
    return w->property("isLink").toBool();
}

// Tab from the current focus until it comes round again; what it visited.
std::set<QWidget*> TabChain(QWidget* window)
{
    std::set<QWidget*> visited;
    for (int i = 0; i < 200; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !visited.insert(focus).second)
            break;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    (void)window;
    return visited;
}

QWidget* PageWidget(const Rig& r)
{
    return r.w->findChild<QWidget*>(QStringLiteral("picStep_%1").arg(r.w->state().iStep));
}

// Tabs until `target` has the focus; false when it never gets it.
bool TabTo(QWidget* target)
{
    for (int i = 0; i < 200; ++i) {
        if (QApplication::focusWidget() == target)
            return true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return false;
}

// The page's Tab chain from its About link to the button bar, in order
// (the bar's own order, Next first, is a fault test's).
std::vector<QWidget*> TabOrder(const Rig& r)
{
    const int page = r.w->state().iStep;
    auto* about = Find<QWidget>(*r.w, QStringLiteral("lblAbout_%1").arg(page));
    auto* bar = Find<QWidget>(*r.w, QStringLiteral("picNav"));
    about->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> order;
    for (int i = 0; i < 200; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (i > 0 && focus == about) || bar->isAncestorOf(focus))
            break;
        order.push_back(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return order;
}

QRect InWindow(QWidget* window, QWidget* w) { return {w->mapTo(window, QPoint(0, 0)), w->size()}; }

// Why Tab to order[i] goes against the reading order (left to right along a
// line, lines top to bottom, a column read down before the next); empty when
// it does not.
QString AgainstReading(QWidget* window, const std::vector<QWidget*>& order, size_t i)
{
    const QRect a = InWindow(window, order[i - 1]);
    const QRect b = InWindow(window, order[i]);
    QRect read;
    for (size_t k = 0; k < i; ++k)
        read |= InWindow(window, order[k]);
    // Up is right only to the top of a next column: wholly to the right of
    // all that was read before.
    const bool nextColumn = b.left() >= read.right();
    const bool sameLine = b.center().y() > a.top() && b.center().y() < a.bottom();
    if (!nextColumn && b.bottom() <= a.top())
        return QStringLiteral("goes back up");
    if (sameLine && b.right() <= a.left())
        return QStringLiteral("goes back left");
    return {};
}

// Every page of every kind, the advanced options included, shown in turn.
void EveryPage(const std::function<void(Rig&, int kind, int page)>& visit)
{
    for (int kind : {0, 2, 4, 5}) {
        for (bool advanced : {false, true}) {
            Rig r(kind);
            if (advanced) {
                r.WalkTo(3);
                ClickLink(*r.w, "lblAdvanced");
                QCOMPARE(r.w->state().iStep, 8);
            }
            for (int guard = 0; guard < 12; ++guard) {
                const int page = r.w->state().iStep;
                visit(r, kind, page);
                if (advanced || page == 9)
                    break;
                Click(*r.w, "cmdNav_3");
                if (r.w->state().iStep == page)
                    break;
            }
        }
    }
}

QString Described(QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QApplication::clipboard()->clear(); }

    // Every page of every kind: each control that can be acted on, the
    // links included, is reached by Tab.
    void everyControlIsOnTheTabChain()
    {
        for (int kind : {0, 2, 4, 5}) {
            Rig r(kind);
            for (int guard = 0; guard < 12; ++guard) {
                const int page = r.w->state().iStep;
                const std::set<QWidget*> chain = TabChain(r.w.get());
                for (QWidget* w : PageWidget(r)->findChildren<QWidget*>())
                    if (Actionable(w))
                        QVERIFY2(chain.count(w),
                                 qPrintable(QStringLiteral("kind %1 page %2: %3")
                                                .arg(kind)
                                                .arg(page)
                                                .arg(w->objectName())));
                if (page == 9)
                    break;
                Click(*r.w, "cmdNav_3");
                if (r.w->state().iStep == page)
                    break;
            }
        }
    }

    // Every page of every kind, the advanced options included: Tab never
    // goes back up a column or back left along a line.
    void tabFollowsTheReadingOrder()
    {
        QStringList wrong;
        EveryPage([&wrong](Rig& r, int kind, int page) {
            const std::vector<QWidget*> order = TabOrder(r);
            if (order.empty())
                wrong << QStringLiteral("kind %1 page %2: nothing on the Tab chain")
                             .arg(kind)
                             .arg(page);
            for (size_t i = 1; i < order.size(); ++i) {
                const QString why = AgainstReading(r.w.get(), order, i);
                if (!why.isEmpty())
                    wrong << QStringLiteral("kind %1 page %2: %3 to %4 %5")
                                 .arg(kind)
                                 .arg(page)
                                 .arg(Described(order[i - 1]), Described(order[i]), why);
            }
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("\n"))));
    }

    // What a screen reader meets: every entry shown on every page of every
    // kind has a name; an address group is one named grouping whose boxes
    // are its octets 1 to 4, and its dots are no entries.
    void everyEntryIsNamedAndAddressGroupsAreGroupings()
    {
        QStringList wrong;
        EveryPage([&wrong](Rig& r, int kind, int page) {
            const QString where = QStringLiteral("kind %1 page %2: ").arg(kind).arg(page);
            for (QLineEdit* e : PageWidget(r)->findChildren<QLineEdit*>()) {
                if (!e->isVisible())
                    continue;
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e);
                if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
                    wrong << where + QStringLiteral("unnamed entry ") + e->objectName();
            }
            // A list box is named by its caption, never by the entry it
            // shows (which is its value).
            for (QComboBox* list : PageWidget(r)->findChildren<QComboBox*>()) {
                if (!list->isVisible())
                    continue;
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
                const QString name = a->text(QAccessible::Name);
                if (name.trimmed().isEmpty() || name == list->currentText() ||
                    a->text(QAccessible::Value) != list->currentText())
                    wrong << where + list->objectName() + QStringLiteral(" is named \"") + name +
                            QStringLiteral("\", shows \"") + list->currentText() +
                            QStringLiteral("\"");
            }
            for (QWidget* group : PageWidget(r)->findChildren<QWidget*>(
                     QRegularExpression(QStringLiteral("^Picture1_\\d+$")))) {
                if (!group->isVisible() || !group->inherits("AddressEdit"))
                    continue;
                QAccessibleInterface* g = QAccessible::queryAccessibleInterface(group);
                const QString name = g->text(QAccessible::Name);
                if (g->role() != QAccessible::Grouping || name.isEmpty() ||
                    name.endsWith(QLatin1Char(':')))
                    wrong << where + group->objectName() + QStringLiteral(" is no named grouping");
                const auto boxes = group->findChildren<QLineEdit*>();
                for (int i = 0; i < boxes.size(); ++i) {
                    const QString expected = name + QStringLiteral(", octet %1").arg(i + 1);
                    const QString got =
                        QAccessible::queryAccessibleInterface(boxes[i])->text(QAccessible::Name);
                    if (got != expected)
                        wrong << where + boxes[i]->objectName() + QStringLiteral(": ") + got;
                }
                if (boxes.size() != 4)
                    wrong << where + group->objectName() + QStringLiteral(": not 4 boxes");
            }
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("\n"))));
        // The LAN page's address, by the names a listener hears.
        Rig r(0);
        r.WalkTo(3);
        auto name = [&](const char* object) {
            return QAccessible::queryAccessibleInterface(
                       Find<QWidget>(*r.w, QString::fromLatin1(object)))
                ->text(QAccessible::Name);
        };
        QCOMPARE(name("Picture1_1"), QStringLiteral("IP Address"));
        QCOMPARE(name("txt_ip_4"), QStringLiteral("IP Address, octet 1"));
        QCOMPARE(name("txt_ip_7"), QStringLiteral("IP Address, octet 4"));
        QCOMPARE(name("txt_ip_11"), QStringLiteral("Subnet Mask, octet 4"));
        // A list is named by its caption, as a screen reader hears it.
        r.WalkTo(4);
        QCOMPARE(name("cmbMode_0"), QStringLiteral("Mode:"));
    }

    // The page-1 list reports the focus on its current line while page 1
    // shows; once another page shows, no line of it does.
    void theApplianceListLetsGoOfTheFocus()
    {
        Rig r(0);
        QAccessibleInterface* list =
            QAccessible::queryAccessibleInterface(Find<QWidget>(*r.w, QStringLiteral("List1")));
        const auto focusedLines = [list] {
            int n = 0;
            for (int i = 0; i < list->childCount(); ++i)
                n += list->child(i)->state().focused ? 1 : 0;
            return n;
        };
        QCOMPARE(focusedLines(), 1);
        r.WalkTo(3);
        QCOMPARE(focusedLines(), 0);
    }

    void linksArePressedByEnterOrSpace_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("Advanced Options, Enter")
            << 3 << "lblAdvanced" << int(Qt::Key_Return) << "page 8";
        QTest::newRow("Advanced Options, Space")
            << 3 << "lblAdvanced" << int(Qt::Key_Space) << "page 8";
        QTest::newRow("copy, Space")
            << 7 << "lblCopyToClipBoard" << int(Qt::Key_Space) << "clipboard";
        QTest::newRow("set a password, Enter")
            << 7 << "lblSetPassword" << int(Qt::Key_Return) << "page 2";
        QTest::newRow("password link, Enter") << 8 << "Label16" << int(Qt::Key_Return) << "page 2";
        QTest::newRow("factory reset, Space") << 8 << "Label11" << int(Qt::Key_Space) << "box";
        QTest::newRow("web address, Enter") << 8 << "Label5_1" << int(Qt::Key_Return) << "url";
        QTest::newRow("About, Space") << 3 << "lblAbout_3" << int(Qt::Key_Space) << "about";
    }
    void linksArePressedByEnterOrSpace()
    {
        QFETCH(int, page);
        QFETCH(QString, link);
        QFETCH(int, key);
        QFETCH(QString, effect);
        Rig r(0);
        r.WalkTo(page == 8 ? 3 : page);
        if (page == 8)
            ClickLink(*r.w, "lblAdvanced");
        QCOMPARE(r.w->state().iStep, page);
        auto* label = r.w->findChild<QLabel*>(link);
        QVERIFY(label);
        QVERIFY2(TabTo(label), "not reached by Tab");
        bool aboutShown = false;
        if (effect == QLatin1String("about"))
            QTimer::singleShot(100, [&aboutShown] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    aboutShown = modal->objectName() == QLatin1String("frmAbout");
                    modal->close();
                }
            });
        QTest::keyClick(label, Qt::Key(key));
        if (effect.startsWith(QLatin1String("page ")))
            QCOMPARE(r.w->state().iStep, effect.mid(5).toInt());
        else if (effect == QLatin1String("clipboard"))
            QVERIFY(QApplication::clipboard()->text().startsWith(QLatin1String("Device Name:")));
        else if (effect == QLatin1String("box"))
            QCOMPARE(r.boxes.size(), size_t(1));
        else if (effect == QLatin1String("url"))
            QCOMPARE(r.urls, std::vector<QString>{QStringLiteral("https://192.168.0.1")});
        else if (effect == QLatin1String("about"))
            QVERIFY(aboutShown);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
