// SetupWindow: construction, loading, closing, the seams and the events
// every page shares (keys, clicks on links, hover effects).
#include "setup_window.h"

#include "about_dialog.h"
#include "address_edit.h"
#include "listdelegate.h"
#include "logic/advanced_settings.h"
#include "logic/navigation.h"
#include "pages/advanced_page.h"
#include "pages/appliance_list_page.h"
#include "pages/lan_page.h"
#include "pages/wan2_page.h"
#include "pages/wan_page.h"
#include "pages/wizard_page.h"
#include "program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// Outer window size in twips.
constexpr int kWindowWidth = 7245;
constexpr int kWindowHeight = 5535;
// Discovery ends after one full reply wait without an answer.
constexpr int kDiscoveryMs = 5000;

// Lifts every override cursor while a box is open: the busy cursor must
// never cover a question the user has to answer.
class CursorLift {
public:
    CursorLift()
    {
        while (QApplication::overrideCursor()) {
            cursors_.push_back(*QApplication::overrideCursor());
            QApplication::restoreOverrideCursor();
        }
    }
    ~CursorLift()
    {
        for (auto it = cursors_.rbegin(); it != cursors_.rend(); ++it)
            QApplication::setOverrideCursor(*it);
    }
    CursorLift(const CursorLift&) = delete;
    CursorLift& operator=(const CursorLift&) = delete;

private:
    std::vector<QCursor> cursors_;
};

}  // namespace

struct SetupWindow::ControlSnapshot {
    QPointer<QWidget> widget;
    bool enabled = true;
    bool hidden = false;
    QPalette palette;
    QFont font;
    QString text;
    QString toolTip;
    QVariant tag;
    bool checked = false;
    QStringList items;
    int index = -1;
};

SetupWindow::Action::~Action()
{
    if (--w_->actionDepth_ == 0 && w_->closePending_) {
        w_->closePending_ = false;
        w_->EndAsExit();
    }
}

// The bitmaps live in this static library: register them once.
static void InitResources() { Q_INIT_RESOURCE(setwright); }

SetupWindow::SetupWindow(const StartOptions& options, WizardSeams seams, QWidget* parent)
    : QWidget(parent), options_(options), seams_(std::move(seams))
{
    InitResources();
    // A disabled field still shows a value (a setting the appliance did not
    // let us read, an address of a mode not in use): the style's grey on
    // grey cannot be read, this dark grey (SetBackColor's too) reaches 4.5:1
    // on the silver of a greyed field and on the window.
    QPalette readable = palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        readable.setColor(QPalette::Disabled, role, QColor(0x40, 0x40, 0x40));
    setPalette(readable);
    BuildForm();
    device_.SetObserver(this);
    connect(appliancePage_, &ApplianceListPage::searchRequested, this, &SetupWindow::SearchAgain);
    connect(appliancePage_, &ApplianceListPage::selectionChanged, this,
            &SetupWindow::ShowSelectedAppliance);
    connect(appliancePage_, &ApplianceListPage::applianceActivated, this,
            [this] { Navigate(NavAction::Next); });
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, [this] {
        if (searchClock_)
            appliancePage_->ShowSearchProgress(
                int(std::min<qint64>(99, searchClock_->elapsed() * 100 / kDiscoveryMs)));
    });
    settingsProgressTimer_ = new QTimer(this);
    settingsProgressTimer_->setInterval(100);
    connect(settingsProgressTimer_, &QTimer::timeout, this, [this] { ShowSettingsProgress(); });
    // Enter presses Next (or the button that has the focus), Esc presses
    // Exit: a window has no default button of its own, and the address
    // boxes must not see the Enter first.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] {
            if (key == Qt::Key_Escape) {
                Navigate(NavAction::Exit);
                return;
            }
            if (auto* link = qobject_cast<LinkLabel*>(QApplication::focusWidget());
                link && link->window() == this) {
                link->activate();
                return;
            }
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (focused && focused->window() == this && focused->isEnabled() &&
                focused != cmdNav(3))
                focused->click();
            else if (cmdNav(3)->isEnabled() && cmdNav(3)->isVisible())
                Navigate(NavAction::Next);
        });
    }
}

SetupWindow::~SetupWindow()
{
    // QWidget's destructor closes the window and moves the focus: by then
    // this is no SetupWindow any more, so nothing of ours may hear of it.
    disconnect(enterFollowsFocus_);
    device_.SetObserver(nullptr);
}

MsgAnswer SetupWindow::MsgBox(const WizMessage& message)
{
    // The box takes the keyboard focus; once it is gone, the window gets it
    // back, on the widget that had it (a caller then moves it to the field
    // the message is about).
    QPointer<QWidget> had = focusWidget();
    MsgAnswer answer;
    {
        CursorLift lift;
        answer = seams_.msgBox(this, message);
    }
    if (!closing_ && !closePending_ && isVisible()) {
        activateWindow();
        if (had && had->isVisible() && had->isEnabled())
            had->setFocus(Qt::ActiveWindowFocusReason);
        else if (cmdNav(3)->isVisible() && cmdNav(3)->isEnabled())
            cmdNav(3)->setFocus(Qt::ActiveWindowFocusReason);
    }
    return answer;
}

bool SetupWindow::OpenUrl(const QString& url) { return seams_.openUrl(QUrl(url)); }

// ------------------------------------------------------------------ load

void SetupWindow::Load()
{
    Action action(this);
    // 1. Size (outer; showEvent takes the frame off once it is known).
    resize(Tw(kWindowWidth), Tw(kWindowHeight));
    // 2. The automation object.
    CreateCvCom();
    // 3.
    state_.sUserName = "admin";
    state_.bSaveAfterPwChange = false;
    // 5. Page 6's frame has no border (HarborlineSettingsPage).
    // 6.
    ResetAddressBoxes();
    // 7.
    FillLists();
    // 8.
    appliancePage_->SetTabStops({0, 74, 0});
    // 10.
    LoadControlTexts(this);
    ShowInterfaceCaptions();
    FitToPages();
    TakeLoadSnapshot();
    // The window is shown before the first search so that it paints while
    // the search runs.
    show();
    if (!HasCvCom())
        ReportCreateFailure();
    // 11.
    ShowStep(1, false);
    // 12.
    show();
    repaint();
    if (cmdNav(3)->isEnabled())
        cmdNav(3)->setFocus();
}

void SetupWindow::ShowInterfaceCaptions()
{
    // The interfaces' names are the same on every kind: the captions that
    // carry them are there before the window takes its width from the pages.
    lanPage_->ShowHint(DisplayText(L1(LanHintText(state_))));
    wanPage_->SetInterfaceName(DisplayLine(L1(state_.WanIfName)));
    const AdvancedCaptions c = AdvancedPageCaptions(state_);
    advancedPage_->ShowCaptions(DisplayText(L1(c.resetText)), DisplayLine(L1(c.dnsTitle)),
                                DisplayLine(L1(c.dhcpTitle)));
}

void SetupWindow::FitToPages()
{
    // The form's size, or larger where a page needs more room (a larger
    // font, a translation, a long list line): the minimum is what the pages
    // need, with every caption that does not depend on the appliance in
    // place, so that no page widens the window when it is first shown.
    QSize pageRoom(0, 0);
    for (const auto& [page, p] : picStep) {
        p->layout()->activate();  // a field's new minimum counts at once
        pageRoom = pageRoom.expandedTo(p->minimumSizeHint());
    }
    setMinimumSize(pageRoom.width(), pageRoom.height() + picNav->height());
    resize(size().expandedTo(minimumSize()));
}

void SetupWindow::CreateCvCom() { createResult_ = device_.Create(seams_.createObject); }

void SetupWindow::ReportCreateFailure()
{
    const QString text = CreateFailureText(createResult_);
    appliancePage_->ShowStatus(
        DisplayLine(tr("The automation library is not registered: run ") + RegisterCommand()));
    WizMessage m;
    m.text = text.toLatin1().toStdString();
    m.icon = MsgIcon::Error;
    MsgBox(m);
}

void SetupWindow::FillLists()
{
    wanPage_->ShowModes(state_.pages.wan.mode);
    wan2Page_->ShowModes(state_.pages.wan2.mode);
    advancedPage_->FillLists(state_.pages.advanced);
}

void SetupWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The form's size is the outer size: take the frame off once the
    // desktop has told us how big it is.
    if (!sizedToFrame_) {
        const QSize deco = frameGeometry().size() - geometry().size();
        if (deco.width() > 0 || deco.height() > 0) {
            sizedToFrame_ = true;
            resize(Tw(kWindowWidth) - deco.width(), Tw(kWindowHeight) - deco.height());
        }
    }
}

// ------------------------------------------------------------------ reset

void SetupWindow::TakeLoadSnapshot()
{
    loadSnapshot_.clear();
    for (const auto& [page, p] : picStep) {
        if (page < 2)
            continue;
        for (QWidget* w : p->findChildren<QWidget*>()) {
            ControlSnapshot c;
            c.widget = w;
            c.enabled = OwnEnabled(w);
            c.hidden = w->isHidden();
            c.palette = w->palette();
            c.font = w->font();
            c.toolTip = w->toolTip();
            c.tag = w->property("Tag");
            if (auto* e = qobject_cast<QLineEdit*>(w))
                c.text = e->text();
            else if (auto* l = qobject_cast<QLabel*>(w))
                c.text = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                c.text = b->text();
                c.checked = b->isChecked();
            } else if (auto* g = qobject_cast<QGroupBox*>(w))
                c.text = g->title();
            else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                for (int i = 0; i < combo->count(); ++i)
                    c.items << combo->itemText(i);
                c.index = combo->currentIndex();
            }
            loadSnapshot_.push_back(c);
        }
    }
}

void SetupWindow::ResetPageControls()
{
    pagesRead_ = false;
    // Signals stay blocked: putting texts back is no typing.
    for (const ControlSnapshot& c : loadSnapshot_) {
        QWidget* w = c.widget;
        if (!w)
            continue;
        const QSignalBlocker block(w);
        w->setEnabled(c.enabled);
        w->setHidden(c.hidden);
        w->setPalette(c.palette);
        w->setFont(c.font);
        w->setToolTip(c.toolTip);
        w->setProperty("Tag", c.tag);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(c.text);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(c.text);
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setText(c.text);
            b->setChecked(c.checked);
        } else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(c.text);
        else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->clear();
            combo->addItems(c.items);
            combo->setCurrentIndex(c.index);
        }
    }
}

// ------------------------------------------------------------------ close

void SetupWindow::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    // The close box ends the program as Exit does, with its notices. A box
    // that is open is closed first (answered as its own close box answers);
    // the action it belongs to ends before the window does, so the object
    // is never released under it.
    closePending_ = true;
    for (QDialog* dialog : findChildren<QDialog*>())
        if (dialog->isVisible())
            dialog->reject();
    if (actionDepth_ > 0 || device_.waiting() > 0) {
        event->ignore();
        return;
    }
    closePending_ = false;
    if (!exitNoticesShown_) {
        exitNoticesShown_ = true;
        Action action(this);
        ShowExitNotices();
    }
    closing_ = true;
    device_.Release();
    if (about)
        about->close();
    ClearOwnClipboard();
    event->accept();
}

// Outside any action: the close does the rest (closeEvent).
void SetupWindow::EndAsExit() { close(); }

// ------------------------------------------------------------------ device waits

void SetupWindow::DeviceWaitStarted(bool discovery)
{
    // The buttons do nothing while the device works (input waits): they
    // look so, and come back as they were. The focus stays where it was.
    focusBeforeWait_ = QApplication::focusWidget();
    waitDisabled_.clear();
    for (int i = 1; i <= 4; ++i)
        if (QPushButton* button = cmdNav(i); button->isEnabled()) {
            waitDisabled_.push_back(button);
            button->setEnabled(false);
        }
    if (!discovery)
        return;
    searchClock_ = std::make_unique<QElapsedTimer>();
    searchClock_->start();
    appliancePage_->ShowSearchStarted();
    progressTimer_->start();
}

void SetupWindow::DeviceWaitEnded(bool discovery)
{
    for (const QPointer<QPushButton>& button : waitDisabled_)
        if (button)
            button->setEnabled(true);
    waitDisabled_.clear();
    if (focusBeforeWait_ && focusBeforeWait_->isEnabled() && focusBeforeWait_->isVisible())
        focusBeforeWait_->setFocus(Qt::OtherFocusReason);
    focusBeforeWait_ = nullptr;
    if (!discovery)
        return;
    progressTimer_->stop();
    searchClock_.reset();
    appliancePage_->ShowSearchEnded();
}
