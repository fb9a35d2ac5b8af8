// Building SetupWindow's controls: every page, the navigation bar and the
// address groups, at the form's positions (twips / 15 = pixels where the
// form gives them, the house layout elsewhere). Captions are the designer
// texts; the run-time texts are set by ShowStep and the page logic.
#include "setup_window.h"

#include "link_label.h"
#include "pages/advanced_page.h"
#include "pages/appliance_list_page.h"
#include "pages/ferrylink_page.h"
#include "pages/finish_page.h"
#include "pages/harborline_page.h"
#include "pages/lan_page.h"
#include "pages/password_page.h"
#include "pages/reboot_page.h"
#include "pages/wan2_page.h"
#include "pages/wan_page.h"
#include "pages/wizard_page.h"
#include "program.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The pages, one shown at a time. Its height is what the window leaves
// above the button bar; the window's minimum comes from the pages' own
// minimums (FitToPages). So it asks no height for a width, nor does its
// size hint: otherwise the window's layout would ask every page for one
// (every wrapped text's layout) each time a page is switched.
class PageStack : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override { return layout()->sizeHint(); }
};

// Page and window sizes in twips.
constexpr int kPageWidth = 7245;
constexpr int kPageHeight = 4455;
constexpr int kWindowHeight = 5535;

// The button bar's look: the button Enter presses looks like the default
// button; the one with the keyboard focus has a dotted frame inside it, and
// not the outline the platform style gives both.
class NavButtonStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButton || !button || !(button->state & State_HasFocus)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionButton plain(*button);
        plain.state &= ~State_HasFocus;
        QProxyStyle::drawControl(element, &plain, painter, widget);
        painter->save();
        painter->setPen(QPen(button->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(button->rect.adjusted(4, 4, -5, -5));
        painter->restore();
    }
};

}  // namespace

QLabel* SetupWindow::NewLabel(QWidget* parent, const QString& name, const QString& text, int x,
                              int y, int w, int h)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // Labels may show appliance texts: never rich text.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setGeometry(x, y, w, h);
    l->setMouseTracking(true);
    return l;
}

void SetupWindow::BuildForm()
{
    setObjectName(QStringLiteral("frmOBWizard"));
    setMouseTracking(true);
    // One page at a time over the bar of buttons.
    pages_ = new PageStack(this);
    appliancePage_ = new ApplianceListPage(pages_);
    passwordPage_ = new PasswordPage(pages_);
    finishPage_ = new FinishPage(pages_);
    rebootPage_ = new RebootPage(pages_);
    lanPage_ = new LanSettingsPage(pages_);
    wanPage_ = new WanSettingsPage(pages_);
    wan2Page_ = new Wan2SettingsPage(pages_);
    ferrylinkPage_ = new FerrylinkSettingsPage(pages_);
    harborlinePage_ = new HarborlineSettingsPage(pages_);
    advancedPage_ = new AdvancedOptionsPage(pages_);
    // Each page with the number the page logic gives its title.
    const struct {
        int page, title;
        WizardPage* widget;
    } pages[] = {
        {kPageSelect, 1, appliancePage_},
        {kPagePassword, 2, passwordPage_},
        {kPageLan, 6, lanPage_},
        {kPageWan, 4, wanPage_},
        {kPageFerrylink, 11, ferrylinkPage_},
        {kPageHarborline, 14, harborlinePage_},
        {kPageFinish, 3, finishPage_},
        {kPageAdvanced, 12, advancedPage_},
        {kPageReboot, 5, rebootPage_},
        {kPageWan2, 16, wan2Page_},
    };
    for (const auto& t : pages) {
        WizardPage* p = t.widget;
        p->setGeometry(0, 0, Tw(kPageWidth), Tw(kPageHeight));
        pages_->addWidget(p);
        connect(p, &WizardPage::aboutRequested, this, &SetupWindow::ShowAbout);
        picStep.add(t.page, p);
        titleIndex_[t.title] = p;
    }
    // Hidden pages are laid out now, so that every control has its place
    // before its page is first shown.
    for (const auto& [page, p] : picStep)
        p->layout()->activate();
    BuildNavBar();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The window's minimum follows its pages' own minimums whenever one
    // grows (a longer list entry); the stack asks no wrapped text for its
    // preferred height (PageStack).
    column->setSizeConstraint(QLayout::SetMinimumSize);
    column->addWidget(pages_, 1);
    column->addWidget(picNav);
    picNav->setFixedHeight(Tw(kWindowHeight) - Tw(kPageHeight));
    connect(finishPage_, &FinishPage::setPasswordRequested, this, [this] {
        Action running(this);
        state_.bPasswordForFinish = true;
        ShowStep(kPagePassword, true);
    });
    connect(finishPage_, &FinishPage::preservePasswordToggled, this,
            &SetupWindow::ShowFinishPassword);
    connect(finishPage_, &FinishPage::copyRequested, this, [this] {
        Action running(this);
        CopySettingsToClipboard();
    });
    connect(rebootPage_, &RebootPage::webAddressActivated, this,
            [this](const QString& url) { OpenUrl(url); });
    connect(lanPage_, &LanSettingsPage::advancedRequested, this, [this] {
        Action running(this);
        OpenAdvancedPage();
    });
    connect(wanPage_, &WanSettingsPage::modeChanged, this, [this] { ModeChosen(0); });
    connect(wan2Page_, &Wan2SettingsPage::modeChanged, this, [this] { ModeChosen(2); });
    connect(ferrylinkPage_, &FerrylinkSettingsPage::entryToggled, this,
            [this] { SwitchAddressEntry(AddressEntry::Ferrylink); });
    connect(harborlinePage_, &HarborlineSettingsPage::serverEntryToggled, this,
            [this] { SwitchAddressEntry(AddressEntry::Harborline); });
    connect(harborlinePage_, &HarborlineSettingsPage::proxyEntryToggled, this,
            [this] { SwitchAddressEntry(AddressEntry::WebProxy); });
    connect(advancedPage_, &AdvancedOptionsPage::passwordChangeRequested, this, [this] {
        Action running(this);
        ShowStep(kPagePassword, true);
    });
    connect(advancedPage_, &AdvancedOptionsPage::factoryResetRequested, this, [this] {
        Action running(this);
        FactoryReset();
    });
    connect(advancedPage_, &AdvancedOptionsPage::webAddressActivated, this,
            [this](const QString& url) { OpenUrl(url); });
}

void SetupWindow::BuildNavBar()
{
    picNav = new QWidget(this);
    picNav->setObjectName(QStringLiteral("picNav"));
    picNav->setProperty("isPictureBox", true);
    auto* line = new QFrame(picNav);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(2);
    const struct {
        int index;
        std::string caption;
    } buttons[] = {
        // Help is never shown.
        {0, "Help"},
        {1, NavCaptionText(NavCaption::Exit)},
        {2, NavCaptionText(NavCaption::Back)},
        {3, NavCaptionText(NavCaption::Next)},
        {4, NavCaptionText(NavCaption::SaveReboot)},
    };
    // Exit on the left; Back, Next and Save/Reboot on the right, 2 pixels
    // apart and one width (SizeNavButtons). The form's places: Exit 8
    // pixels in, Save/Reboot 4 pixels from the right edge (the frame took
    // the rest). A hidden button takes no room: where Save/Reboot is hidden
    // (page 7), Next stands in its place.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(2);
    auto* look = new NavButtonStyle;
    look->setParent(picNav);
    for (const auto& b : buttons) {
        auto* button = new QPushButton(L1(b.caption), picNav);
        button->setStyle(look);
        button->setObjectName(ArrayName("cmdNav", b.index));
        button->setFixedSize(kNavButtonWidth, 25);
        button->setAutoDefault(false);
        // The form's 8-point buttons: "Save/Reboot" fits the width.
        QFont f = button->font();
        f.setPointSize(8);
        button->setFont(f);
        if (b.index > 0) {
            const auto action = NavAction(b.index - 1);
            connect(button, &QPushButton::clicked, this, [this, action] { Navigate(action); });
        }
        cmdNav.add(b.index, button);
        row->addWidget(button);
        if (b.index == 1)
            row->addStretch(1);
    }
    cmdNav(0)->hide();
    // After a page's last field Tab reaches Next (the button Enter
    // presses), then the others, Exit last.
    QWidget::setTabOrder(cmdNav(0), cmdNav(3));
    QWidget::setTabOrder(cmdNav(3), cmdNav(2));
    QWidget::setTabOrder(cmdNav(2), cmdNav(4));
    QWidget::setTabOrder(cmdNav(4), cmdNav(1));
    lblProgress = NewLabel(picNav, QStringLiteral("lblProgress"), QString(), 8, 44, 470, 16);
    lblProgress->hide();
    // A long report is cut at the window's edge; it never widens the window.
    lblProgress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* status = new QHBoxLayout;
    status->setContentsMargins(8, 0, 8, 0);
    status->addWidget(lblProgress);

    // The line on top, the buttons 12 pixels below it, what Apply reported
    // 5 pixels below them.
    auto* column = new QVBoxLayout(picNav);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(line);
    column->addSpacing(12);
    column->addLayout(row);
    column->addSpacing(5);
    column->addLayout(status);
    column->addStretch(1);
    SizeNavButtons();
    enterFollowsFocus_ = connect(qApp, &QApplication::focusChanged, this,
                                 [this](QWidget*, QWidget* now) { ShowEnterButton(now); });
    ShowEnterButton(nullptr);
}

void SetupWindow::ShowEnterButton(QWidget* focus)
{
    // Enter presses the focused button of the bar, else Next.
    QPushButton* enter = cmdNav(3);
    for (int i = 1; i <= 4; ++i)
        if (focus == cmdNav(i))
            enter = cmdNav(i);
    for (int i = 1; i <= 4; ++i)
        cmdNav(i)->setDefault(cmdNav(i) == enter);
}
