// Nothing on a page is clipped or covered: on every page of every product
// kind, each visible label, button, check box and group-box title gets the
// room its text needs, no two visible siblings overlap, and nothing sticks
// out of the widget that holds it.
//
// The same program runs in three settings (CMakeLists.txt): the default
// font, QT_SCALE_FACTOR=1.5 and a German locale, which chooses the German
// catalogue as the program does. The checks themselves are tried on small
// hand-made widgets first (the *Check* functions), so a walk that finds
// nothing means the pages are sound, not that the checks are blind.
#include "about_dialog.h"
#include "page_walk.h"
#include "reboot_notice.h"
#include "translation.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// ---- what is looked at ----------------------------------------------------

// A control draws itself, its inner widgets included (a list's scroll bars,
// a combo box's button); a container only holds others.
bool IsControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
        qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QProgressBar*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
        qobject_cast<const QTabBar*>(w) || qobject_cast<const QGroupBox*>(w);
}

// The visible widgets under `root`, containers and controls, not the
// insides of a control.
void CollectShown(QWidget* root, QList<QWidget*>& out)
{
    for (QObject* o : root->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        out.push_back(w);
        if (!IsControl(w) || qobject_cast<QGroupBox*>(w))
            CollectShown(w, out);
    }
}

QList<QWidget*> Shown(QWidget* root)
{
    QList<QWidget*> out;
    CollectShown(root, out);
    return out;
}

QString TextOf(const QWidget* w)
{
    QString t;
    if (auto* l = qobject_cast<const QLabel*>(w))
        t = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        t = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        t = g->title();
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.size() > 48 ? t.left(45) + QStringLiteral("...") : t;
}

QString Name(const QWidget* w)
{
    const QString text = TextOf(w);
    const QString name = w->objectName().isEmpty()
        ? QStringLiteral("(%1)").arg(QLatin1String(w->metaObject()->className()))
        : w->objectName();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text);
}

// In the window's coordinates, so that two rectangles of one message can
// be compared whatever their parents.
QRect InWindow(const QWidget* w, QRect r)
{
    return r.translated(w->mapTo(w->window(), QPoint(0, 0)));
}
QRect InWindow(const QWidget* w) { return InWindow(w, w->rect()); }

QString RectText(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// ---- narrower than its text ---------------------------------------------

// What a push button's text needs: the text and icon, the style's margins
// around a button's contents, but not the style's minimum width for a text
// button nor its vertical padding: those are looks, a text cut off is not.
QSize PushButtonNeeds(const QPushButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    if (b->isFlat())
        opt.features |= QStyleOptionButton::Flat;
    if (b->autoDefault())
        opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (b->isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    int w = text.width();
    if (!b->icon().isNull())
        w += b->iconSize().width() + 4;
    const QSize framed =
        b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(w, text.height()), b);
    const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
    return {framed.width(), text.height() + 2 * frame};
}

// The width a list box needs to show its longest entry in full, with the
// style's frame and arrow.
int ComboNeeds(const QComboBox* c)
{
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    int widest = 0;
    for (int i = 0; i < c->count(); ++i)
        widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
    const QSize text(widest, c->fontMetrics().height());
    return c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, c).width();
}

// Where the style puts a group box's title (and its check box).
QRect GroupTitleRect(const QGroupBox* g)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    QRect r = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    if (g->isCheckable())
        r |= g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, g);
    return r;
}

void TextClips(const QList<QWidget*>& shown, QStringList& found)
{
    const auto report = [&](const QWidget* w, const char* what, const QRect& needed) {
        found << QStringLiteral("%1 is %2 than its text: %3, needs %4")
                     .arg(Name(w), QLatin1String(what), RectText(InWindow(w)),
                          RectText(InWindow(w, needed)));
    };
    const auto compare = [&](const QWidget* w, QSize need) {
        if (w->width() < need.width())
            report(w, "narrower", QRect(QPoint(0, 0), need));
        else if (w->height() < need.height())
            report(w, "shorter", QRect(QPoint(0, 0), need));
    };
    for (const QWidget* w : shown) {
        if (w->width() <= 0 || w->height() <= 0)
            continue;
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->text().isEmpty())
                continue;
            if (l->wordWrap()) {
                const int need = l->heightForWidth(l->width());
                if (l->height() < need)
                    report(w, "shorter", QRect(0, 0, l->width(), need));
            } else {
                compare(w, l->sizeHint());
            }
        } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
            if (!b->text().isEmpty())
                compare(w, PushButtonNeeds(b));
        } else if (auto* c = qobject_cast<const QAbstractButton*>(w)) {
            if (!c->text().isEmpty())
                compare(w, c->sizeHint());  // check box, radio button: indicator and text
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            if (const int need = ComboNeeds(c); c->width() < need)
                found << QStringLiteral("%1 is narrower than its longest entry: %2, needs %3 wide")
                             .arg(Name(w), RectText(InWindow(w)))
                             .arg(need);
        } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            const QRect title = GroupTitleRect(g);
            if (!g->title().isEmpty() && !g->rect().contains(title))
                found << QStringLiteral("%1 is narrower than its title: %2, title at %3")
                             .arg(Name(w), RectText(InWindow(w)), RectText(InWindow(w, title)));
        }
        if (auto* v = qobject_cast<const QAbstractItemView*>(w); v && v->model()) {
            // Each line in full beside the other lines, not under the view's
            // edge or its scroll bar.
            const QWidget* port = v->viewport();
            for (int row = 0; row < v->model()->rowCount(v->rootIndex()); ++row)
                for (int col = 0; col < v->model()->columnCount(v->rootIndex()); ++col) {
                    const QModelIndex i = v->model()->index(row, col, v->rootIndex());
                    const QRect cell = v->visualRect(i);
                    const int need = v->sizeHintForIndex(i).width();
                    if (cell.isEmpty() ||
                        (cell.width() >= need && cell.x() + need <= port->width()))
                        continue;
                    found << QStringLiteral("%1 line %2 \"%3\" is cut off: the view shows %4, the "
                                            "line needs %5")
                                 .arg(Name(w))
                                 .arg(row)
                                 .arg(
                                     i.data().toString().simplified().left(45),
                                     RectText(InWindow(port, port->rect())),
                                     RectText(InWindow(
                                         port, QRect(cell.topLeft(), QSize(need, cell.height())))));
                }
        }
        if (auto* a = qobject_cast<const QAbstractScrollArea*>(w);
            a && a->horizontalScrollBar()->isVisible())
            found << QStringLiteral("%1 is narrower than its contents: a horizontal scroll bar "
                                    "at %2")
                         .arg(Name(w), RectText(InWindow(a->horizontalScrollBar())));
    }
}

// ---- squeezed ---------------------------------------------------------------

// The smallest size a layout may give `w` (what Qt's layouts take as its
// minimum: its minimum size where set, else its minimum size hint, or its
// size hint where it may not shrink); empty where it may take any size.
QSize LaidOutMinimum(const QWidget* w)
{
    const QSizePolicy policy = w->sizePolicy();
    const QSize hint = w->sizeHint().expandedTo(w->minimumSizeHint());
    const QSize minHint = w->minimumSizeHint();
    QSize need(0, 0);
    if (policy.horizontalPolicy() != QSizePolicy::Ignored)
        need.setWidth(policy.horizontalPolicy() & QSizePolicy::ShrinkFlag ? minHint.width()
                                                                          : hint.width());
    if (policy.verticalPolicy() != QSizePolicy::Ignored)
        need.setHeight(policy.verticalPolicy() & QSizePolicy::ShrinkFlag ? minHint.height()
                                                                         : hint.height());
    if (w->minimumWidth() > 0)
        need.setWidth(w->minimumWidth());
    if (w->minimumHeight() > 0)
        need.setHeight(w->minimumHeight());
    return need.boundedTo(w->maximumSize());
}

// A widget that holds others and got less room than it needs has cut off
// what it holds at its edge (a frame's last row, an address group's lower
// border), whether or not a text sits there.
void Squeezed(const QList<QWidget*>& shown, QStringList& found)
{
    for (const QWidget* w : shown) {
        if (!w->layout() || w->geometry().isEmpty())
            continue;
        const QSize need = LaidOutMinimum(w);
        if (w->width() < need.width() || w->height() < need.height())
            found << QStringLiteral("%1 is squeezed: %2, needs %3x%4")
                         .arg(Name(w), RectText(InWindow(w)))
                         .arg(need.width())
                         .arg(need.height());
    }
}

// ---- overlaps a sibling -------------------------------------------------

// A plain frame or panel laid out behind the widgets it surrounds is a
// backdrop, not a sibling in the way, and so is a group box's body; a label
// never is (a logo over a title covers the title).
bool IsBackdropOf(const QWidget* back, const QWidget* front)
{
    if (!back->geometry().contains(front->geometry()))
        return false;
    if (auto* g = qobject_cast<const QGroupBox*>(back))
        return !GroupTitleRect(g).translated(g->pos()).intersects(front->geometry());
    return !IsControl(back);
}

void Overlaps(const QList<QWidget*>& shown, QStringList& found)
{
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const QWidget* a = shown[i];
            const QWidget* b = shown[j];
            if (a->parentWidget() != b->parentWidget() || a->geometry().isEmpty() ||
                b->geometry().isEmpty() || !a->geometry().intersects(b->geometry()) ||
                IsBackdropOf(a, b) || IsBackdropOf(b, a))
                continue;
            found << QStringLiteral("%1 %2 overlaps %3 %4")
                         .arg(Name(a), RectText(InWindow(a)), Name(b), RectText(InWindow(b)));
        }
}

// ---- sticks out -----------------------------------------------------------

void SticksOut(const QList<QWidget*>& shown, QStringList& found)
{
    for (const QWidget* w : shown) {
        const QWidget* parent = w->parentWidget();
        if (w->geometry().isEmpty() || parent->rect().contains(w->geometry()))
            continue;
        found << QStringLiteral("%1 %2 sticks out of %3 %4")
                     .arg(Name(w), RectText(InWindow(w)), Name(parent), RectText(InWindow(parent)));
    }
}

QStringList Everything(QWidget* root)
{
    const QList<QWidget*> shown = Shown(root);
    QStringList found;
    TextClips(shown, found);
    Squeezed(shown, found);
    Overlaps(shown, found);
    SticksOut(shown, found);
    return found;
}

// ---- the settings -----------------------------------------------------------

bool GermanLocale()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v)
            return QByteArray(v).startsWith("de");
    return false;
}

QString Setting()
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return QStringLiteral("scale %1").arg(qEnvironmentVariable("QT_SCALE_FACTOR"));
    return GermanLocale() ? QStringLiteral("German") : QStringLiteral("default");
}

bool g_catalogueInstalled = false;

void Settle(QWidget* w)
{
    w->show();
    page_walk::Settle();
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT

    // Findings of every page, by check.
    QStringList clips_, overlaps_, sticking_;
    // What is wrong with the button bar, page by page.
    QStringList bar_;
    // The window's width on the first page of each kind, and every page
    // that showed it at another width.
    std::map<int, int> firstWidth_;
    QStringList widths_;
    std::vector<std::vector<int>> walked_;
    qreal pixelRatio_ = 0;

    // Every finding in full on the output (a test's own message is cut
    // short), the count in the message.
    static const char* Listed(const QStringList& found)
    {
        for (const QString& f : found)
            std::printf("  %s\n", qPrintable(f));
        std::fflush(stdout);
        static QByteArray message;
        message = QByteArray::number(found.size()) + " finding(s), listed above";
        return message.constData();
    }

    static QString Joined(const QStringList& found)
    {
        return QStringLiteral("\n%1 finding(s):\n  ").arg(found.size()) +
            found.join(QStringLiteral("\n  "));
    }

    // Every page once, for all the checks below.
    void Walk()
    {
        if (!walked_.empty())
            return;
        const QString setting = Setting();
        walked_ = page_walk::WalkEveryPage([&](const page_walk::Visit& v) {
            const QString where =
                QStringLiteral("[%1] kind %2 page %3: ").arg(setting).arg(v.kind).arg(v.page);
            pixelRatio_ = v.window->devicePixelRatioF();
            const QList<QWidget*> shown = Shown(v.window);
            QStringList found;
            TextClips(shown, found);
            Squeezed(shown, found);
            for (const QString& f : found)
                clips_ << where + f;
            found.clear();
            Overlaps(shown, found);
            for (const QString& f : found)
                overlaps_ << where + f;
            found.clear();
            SticksOut(shown, found);
            for (const QString& f : found)
                sticking_ << where + f;
            const auto [first, fresh] = firstWidth_.try_emplace(v.kind, v.window->width());
            if (!fresh && first->second != v.window->width())
                widths_ << where +
                        QStringLiteral("the window is %1 wide, on page 1 %2")
                            .arg(v.window->width())
                            .arg(first->second);
            const auto* back = v.window->findChild<QPushButton*>(QStringLiteral("cmdNav_2"));
            const auto* next = v.window->findChild<QPushButton*>(QStringLiteral("cmdNav_3"));
            const auto* save = v.window->findChild<QPushButton*>(QStringLiteral("cmdNav_4"));
            if (back->width() != next->width() || next->width() != save->width())
                bar_ << where +
                        QStringLiteral("Back, Next, Save/Reboot are %1, %2, %3 wide")
                            .arg(back->width())
                            .arg(next->width())
                            .arg(save->width());
            // Next stands where Save/Reboot stands when that is hidden
            // (page 7), else just left of it; Back just left of Next.
            const int saveLeft = v.window->width() - 4 - save->width();
            const int nextLeft = save->isVisible() ? saveLeft - 2 - next->width() : saveLeft;
            if (next->x() != nextLeft || back->x() != nextLeft - 2 - back->width())
                bar_ << where +
                        QStringLiteral("Back at %1, Next at %2; Next belongs at %3")
                            .arg(back->x())
                            .arg(next->x())
                            .arg(nextLeft);
        });
    }

private slots:
    // ---- the checks on hand-made widgets ------------------------------------

    void textCheckFindsClippedText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("expected");  // "" for nothing found
        const QString longText = QStringLiteral(
            "To set LAN/DEV1 parameters only, press [Save/Reboot] and the appliance restarts.");
        QTest::newRow("label with room")
            << 0 << QStringLiteral("Subnet Mask:") << QSize(200, 30) << QString();
        QTest::newRow("label cut at the right")
            << 0 << QStringLiteral("Subnet Mask:") << QSize(20, 30)
            << QStringLiteral("\"Subnet Mask:\" is narrower than its text");
        QTest::newRow("label cut at the bottom")
            << 0 << QStringLiteral("Subnet Mask:") << QSize(200, 5)
            << QStringLiteral("\"Subnet Mask:\" is shorter than its text");
        QTest::newRow("wrapped label with room") << 1 << longText << QSize(120, 400) << QString();
        QTest::newRow("wrapped label cut at the bottom")
            << 1 << longText << QSize(120, 20) << QStringLiteral("is shorter than its text");
        QTest::newRow("button with room")
            << 2 << QStringLiteral("Save/Reboot") << QSize(200, 30) << QString();
        QTest::newRow("button cut") << 2 << QStringLiteral("Save/Reboot") << QSize(40, 30)
                                    << QStringLiteral("\"Save/Reboot\" is narrower than its text");
        QTest::newRow("button with an accelerator and room")
            << 2 << QStringLiteral("&Next >") << QSize(120, 30) << QString();
        QTest::newRow("check box with room")
            << 3 << QStringLiteral("Do not change the password") << QSize(300, 30) << QString();
        QTest::newRow("check box cut")
            << 3 << QStringLiteral("Do not change the password") << QSize(60, 30)
            << QStringLiteral("\"Do not change the password\" is narrower than its text");
        QTest::newRow("group box title with room")
            << 4 << QStringLiteral("Remote Service Settings") << QSize(400, 100) << QString();
        QTest::newRow("group box title cut")
            << 4 << QStringLiteral("Remote Service Settings") << QSize(60, 100)
            << QStringLiteral("\"Remote Service Settings\" is narrower than its title");
        QTest::newRow("list box with room")
            << 5 << QStringLiteral("Never Use VPN Tunnel") << QSize(300, 24) << QString();
        QTest::newRow("list box cut")
            << 5 << QStringLiteral("Never Use VPN Tunnel") << QSize(90, 24)
            << QStringLiteral("is narrower than its longest entry");
    }
    void textCheckFindsClippedText()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QFETCH(QString, expected);
        QWidget page;
        page.resize(500, 500);
        QWidget* w = nullptr;
        if (type <= 1) {
            auto* l = new QLabel(text, &page);
            l->setWordWrap(type == 1);
            w = l;
        } else if (type == 2) {
            w = new QPushButton(text, &page);
        } else if (type == 3) {
            w = new QCheckBox(text, &page);
        } else if (type == 5) {
            auto* c = new QComboBox(&page);
            c->addItems({QStringLiteral("Auto"), text});
            w = c;
        } else {
            w = new QGroupBox(text, &page);
        }
        w->setObjectName(QStringLiteral("probe"));
        w->setGeometry(QRect(QPoint(10, 10), size));
        Settle(&page);
        const QStringList found = Everything(&page);
        if (expected.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(Joined(found)));
        } else {
            QCOMPARE(found.size(), 1);
            QVERIFY2(found[0].contains(expected), qPrintable(found[0]));
            QVERIFY2(found[0].startsWith(QStringLiteral("probe")), qPrintable(found[0]));
        }
    }

    void textCheckFindsListLinesCutOff_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scrollBar");
        QTest::addColumn<QString>("expected");  // "" for nothing found
        QTest::newRow("line fits") << 560 << true << QString();
        QTest::newRow("line cut at the edge")
            << 80 << false
            << QStringLiteral("List1 line 0 \"02:43:56:00:00:01 Harborline Edge 30 mast-nor\" is "
                              "cut off");
        QTest::newRow("line behind a scroll bar")
            << 80 << true
            << QStringLiteral("List1 is narrower than its contents: a horizontal scroll bar");
    }
    void textCheckFindsListLinesCutOff()
    {
        QFETCH(int, width);
        QFETCH(bool, scrollBar);
        QFETCH(QString, expected);
        QWidget page;
        page.resize(600, 300);
        auto* list = new QListWidget(&page);
        list->setObjectName(QStringLiteral("List1"));
        list->setHorizontalScrollBarPolicy(scrollBar ? Qt::ScrollBarAsNeeded
                                                     : Qt::ScrollBarAlwaysOff);
        list->addItem(QStringLiteral("02:43:56:00:00:01  Harborline Edge 30  mast-north  3.1.0"));
        list->setGeometry(10, 10, width, 100);
        Settle(&page);
        const QStringList found = Everything(&page);
        if (expected.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(Joined(found)));
        else
            QVERIFY2(found.join(QLatin1Char('\n')).contains(expected), qPrintable(Joined(found)));
    }

    // A frame of fields given less height or width than its rows need, as
    // a page too short for its contents leaves it.
    void squeezeCheckFindsCutOffContainers_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("expected");  // "" for nothing found
        QTest::newRow("room for both rows") << QSize(300, 200) << QString();
        QTest::newRow("shorter than its rows") << QSize(300, 30) << QStringLiteral("is squeezed");
        QTest::newRow("narrower than its fields")
            << QSize(40, 200) << QStringLiteral("is squeezed");
    }
    void squeezeCheckFindsCutOffContainers()
    {
        QFETCH(QSize, size);
        QFETCH(QString, expected);
        QWidget page;
        page.resize(500, 500);
        auto* frame = new QGroupBox(QStringLiteral("Master DNS"), &page);
        frame->setObjectName(QStringLiteral("probe"));
        auto* rows = new QVBoxLayout(frame);
        for (int i = 0; i < 2; ++i) {
            auto* e = new QLineEdit;
            e->setMinimumWidth(150);
            e->setFixedHeight(24);
            rows->addWidget(e);
        }
        // Placed by hand, as a layout squeezed below its minimum places it.
        frame->setGeometry(QRect(QPoint(10, 10), size));
        Settle(&page);
        QStringList found;
        Squeezed(Shown(&page), found);
        if (expected.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(Joined(found)));
        } else {
            QCOMPARE(found.size(), 1);
            QVERIFY2(found[0].startsWith(QStringLiteral("probe \"Master DNS\" is squeezed")),
                     qPrintable(found[0]));
        }
    }

    void overlapCheckFindsCoveredSiblings_data()
    {
        QTest::addColumn<QRect>("second");
        QTest::addColumn<int>("type");  // of the second: 0 label, 1 plain frame, 2 group box
        QTest::addColumn<QString>("expected");
        // The first widget is a label "Subnet Mask:" at (10,40 100x20).
        QTest::newRow("label beside label") << QRect(120, 40, 100, 20) << 0 << QString();
        QTest::newRow("touching edges") << QRect(110, 40, 100, 20) << 0 << QString();
        QTest::newRow("label over label")
            << QRect(100, 40, 100, 20) << 0
            << QStringLiteral("first \"Subnet Mask:\" (10,40 100x20) overlaps second \"IP "
                              "Address:\" (100,40 100x20)");
        QTest::newRow("frame behind the label") << QRect(5, 35, 300, 30) << 1 << QString();
        QTest::newRow("frame across half the label")
            << QRect(60, 35, 300, 30) << 1
            << QStringLiteral("first \"Subnet Mask:\" (10,40 100x20) overlaps second (60,35 "
                              "300x30)");
        QTest::newRow("group box behind the label") << QRect(0, 0, 300, 100) << 2 << QString();
        QTest::newRow("label over a group box's title")
            << QRect(0, 35, 300, 100) << 2
            << QStringLiteral("first \"Subnet Mask:\" (10,40 100x20) overlaps second \"Remote "
                              "Service Settings\" (0,35 300x100)");
    }
    void overlapCheckFindsCoveredSiblings()
    {
        QFETCH(QRect, second);
        QFETCH(int, type);
        QFETCH(QString, expected);
        QWidget page;
        page.resize(400, 200);
        auto* first = new QLabel(QStringLiteral("Subnet Mask:"), &page);
        first->setObjectName(QStringLiteral("first"));
        first->setGeometry(10, 40, 100, 20);
        QWidget* other = nullptr;
        if (type == 0) {
            other = new QLabel(QStringLiteral("IP Address:"), &page);
        } else if (type == 1) {
            auto* f = new QFrame(&page);
            f->setFrameShape(QFrame::Box);
            other = f;
        } else {
            other = new QGroupBox(QStringLiteral("Remote Service Settings"), &page);
        }
        other->setObjectName(QStringLiteral("second"));
        other->setGeometry(second);
        Settle(&page);
        QStringList found;
        Overlaps(Shown(&page), found);
        if (expected.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(Joined(found)));
        else
            QCOMPARE(found, QStringList{expected});
    }

    // A row laid out by Qt, a widget inside a group box over the box's
    // sibling's place, and a hidden widget: none is an overlap.
    void overlapCheckLeavesLaidOutAndHiddenWidgets()
    {
        QWidget page;
        page.resize(400, 200);
        auto* row = new QHBoxLayout(&page);
        auto* label = new QLabel(QStringLiteral("Device Name:"));
        auto* edit = new QLineEdit;
        row->addWidget(label);
        row->addWidget(edit);
        auto* hidden = new QLabel(QStringLiteral("hidden"), &page);
        hidden->setGeometry(0, 0, 400, 200);
        Settle(&page);
        hidden->hide();
        QStringList found;
        Overlaps(Shown(&page), found);
        SticksOut(Shown(&page), found);
        QVERIFY2(found.isEmpty(), qPrintable(Joined(found)));
    }

    void stickOutCheckFindsWidgetsOutsideTheirParent_data()
    {
        QTest::addColumn<QRect>("child");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside") << QRect(10, 10, 100, 20) << QString();
        QTest::newRow("flush with the edges") << QRect(0, 0, 200, 100) << QString();
        QTest::newRow("past the right edge")
            << QRect(150, 10, 100, 20)
            << QStringLiteral("child \"Apply\" (160,20 100x20) sticks out of panel (10,10 "
                              "200x100)");
        QTest::newRow("past the bottom")
            << QRect(10, 90, 100, 20)
            << QStringLiteral("child \"Apply\" (20,100 100x20) sticks out of panel (10,10 "
                              "200x100)");
    }
    void stickOutCheckFindsWidgetsOutsideTheirParent()
    {
        QFETCH(QRect, child);
        QFETCH(QString, expected);
        QWidget window;
        window.resize(400, 300);
        auto* panel = new QWidget(&window);
        panel->setObjectName(QStringLiteral("panel"));
        panel->setGeometry(10, 10, 200, 100);
        auto* button = new QPushButton(QStringLiteral("Apply"), panel);
        button->setObjectName(QStringLiteral("child"));
        button->setGeometry(child);
        Settle(&window);
        QStringList found;
        SticksOut(Shown(&window), found);
        if (expected.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(Joined(found)));
        else
            QCOMPARE(found, QStringList{expected});
    }

    // ---- the window ---------------------------------------------------------

    // The walk went everywhere a technician goes, in the setting asked for.
    void theWalkReachedEveryPage()
    {
        Walk();
        const std::vector<std::vector<int>> expected = {
            {1, 3, 4, 5, 6, 7, 9, 8, 2},
            {1, 3, 4, 11, 5, 6, 7, 9, 8, 2},
            {1, 3, 4, 11, 6, 7, 9, 8, 2},
            {1, 4, 6, 7, 9},
        };
        QCOMPARE(walked_, expected);
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(pixelRatio_, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        QCOMPARE(g_catalogueInstalled, GermanLocale());
    }

    // Back, Next and Save/Reboot: one width, 2 pixels apart, Save/Reboot
    // 4 pixels from the window's right edge; Next in its place on page 7.
    void theButtonBarKeepsItsPlaces()
    {
        Walk();
        QVERIFY2(bar_.isEmpty(), Listed(bar_));
    }

    // The widest page decides the window's width once: no page makes it
    // grow when it first shows (a longer caption, a title set late).
    void theWindowKeepsItsWidth()
    {
        Walk();
        QVERIFY2(widths_.isEmpty(), Listed(widths_));
    }

    void noTextIsCutOff()
    {
        Walk();
        QVERIFY2(clips_.isEmpty(), Listed(clips_));
    }
    void noSiblingsOverlap()
    {
        Walk();
        QVERIFY2(overlaps_.isEmpty(), Listed(overlaps_));
    }
    void nothingSticksOut()
    {
        Walk();
        QVERIFY2(sticking_.isEmpty(), Listed(sticking_));
    }

    // The About dialog and the "reboot to access" notice, by all three checks.
    void theDialogsFitTheirTexts()
    {
        AboutDialog about(nullptr);
        RebootNotice notice(nullptr, {});
        QStringList found;
        for (QDialog* d : {static_cast<QDialog*>(&about), static_cast<QDialog*>(&notice)}) {
            Settle(d);
            for (const QString& f : Everything(d))
                found << QStringLiteral("[%1] %2: ").arg(Setting(), d->objectName()) + f;
            d->hide();
        }
        QVERIFY2(found.isEmpty(), Listed(found));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // As the program does: the locale chooses the catalogue.
    g_catalogueInstalled = InstallTranslations();
    LayoutTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "layout_test.moc"
