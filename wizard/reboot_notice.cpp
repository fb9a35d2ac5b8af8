// The "reboot to access" notice; see reboot_notice.h.
#include "reboot_notice.h"

#include "controls.h"
#include "link_label.h"
#include "logic/dialogs.h"
#include "pages/wizard_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The notice's width in pixels (6630 twips); its height is at least 4725
// twips, more where the texts need it.
constexpr int kWidth = Tw(6630);
// This height is only a minimum; the constructor raises it to what the wrapped texts need at
// kWidth.
constexpr int kHeight = Tw(4725);

// The notice texts are Latin-1 bytes: fromLatin1 maps each byte to one character. NewNote wraps
// the text and keeps it plain.
QLabel* NoticeLabel(const char* name, const std::string& latin1, QWidget* parent)
{
    return NewNote(QString::fromLatin1(name), QString::fromLatin1(latin1), parent);
}

// These rules separate the heading from the texts and the texts from the button.
QFrame* Rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

}  // namespace

// openUrl may be empty; clicking the address then does nothing.
RebootNotice::RebootNotice(QWidget* owner, std::function<bool(const QString&)> openUrl)
    : QDialog(owner), openUrl_(std::move(openUrl))
{
    setObjectName(QStringLiteral("frmNeedReboot"));
    // With only a title bar and a close button, the dialog has no minimize or maximize controls.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    SetBackColor(this, kWhite);
    setModal(true);

    // Every visible text of the notice comes from the page logic in a single call.
    const NeedRebootTexts t = NeedRebootDialogTexts();
    setWindowTitle(QString::fromLatin1(t.caption));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(QPixmap(QStringLiteral(":/bitmaps/icon.png")));
    icon->setScaledContents(true);
    // The icon is scaled to 32 by 32 pixels, whatever the bitmap's own size.
    icon->setFixedSize(32, 32);
    QLabel* title = NoticeLabel("lblTitle", t.lblTitle, this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 2);
    title->setFont(big);
    QLabel* description = NoticeLabel("lblDescription", t.lblDescription, this);
    addressLink_ = new LinkLabel(QStringLiteral("lblUrl"), QString::fromLatin1(t.lblUrl),
                                 LinkLabel::Hover::None, this);
    SetForeColor(addressLink_, kLinkBlue);
    QFont underlined = addressLink_->font();
    underlined.setUnderline(true);
    addressLink_->setFont(underlined);
    // The link's current text is read at click time, and the bool from openUrl_ is ignored.
    connect(addressLink_, &LinkLabel::activated, this, [this] {
        if (openUrl_)
            openUrl_(addressLink_->text());
    });
    QLabel* instructions = NoticeLabel("lblDescription2", t.lblDescription2, this);
    auto* ok = new QPushButton(QString::fromLatin1(t.cmdOK), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setMinimumWidth(84);
    // As the default button, it is the one that Enter presses.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(icon, 0, Qt::AlignTop);
    head->addWidget(title, 1);
    column->addLayout(head);
    column->addWidget(Rule(this));
    column->addWidget(description);
    column->addWidget(addressLink_, 0, Qt::AlignLeft);
    column->addWidget(instructions);
    // The stretch takes any height beyond the texts' needs, so the button stays at the bottom when
    // kHeight is the larger value.
    column->addStretch(1);
    column->addWidget(Rule(this));
    column->addWidget(ok, 0, Qt::AlignRight);
    // The form's width; as tall as the texts need at it.
    setFixedSize(kWidth, std::max(kHeight, column->totalHeightForWidth(kWidth)));
    // The button has the focus first; Tab goes to the address and back.
    ok->setFocus();
}
