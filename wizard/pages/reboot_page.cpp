// The reboot page; see reboot_page.h.
#include "pages/reboot_page.h"

#include "controls.h"
#include "link_label.h"
#include "logic/save.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// font() hands back a copy, so the size is set on it and the copy assigned back; the font's other
// attributes are kept.
void SetPointSize(QLabel* label, double size)
{
    QFont f = label->font();
    f.setPointSizeF(size);
    label->setFont(f);
}

}  // namespace

RebootPage::RebootPage(QWidget* parent)
    : WizardPage(9, QStringLiteral("lblStep_5"), tr("The Appliance is now rebooting"), parent)
{
    savedNote_ = NewNote(QStringLiteral("chkSaveSettings"));
    passwordNote_ = NewNote(QStringLiteral("Label10"));
    webAddressLink_ =
        new LinkLabel(QStringLiteral("Label5_0"), QString(), LinkLabel::Hover::Underline, this);
    SetForeColor(webAddressLink_, kLinkBlue);
    webAddressLink_->setAccessibleName(tr("The appliance's web address"));
    // The text is read when the link is activated, so the emitted address is the one the latest
    // Show set.
    connect(webAddressLink_, &LinkLabel::activated, this,
            [this] { emit webAddressActivated(webAddressLink_->text()); });
    // The mark is the single glyph "i" in the font named below at 36 points, top-aligned beside
    // its note.
    markIcon_ = NewLabel(QStringLiteral("lblMarkThis"), QStringLiteral("i"));
    QFont mark(QStringLiteral("Webdings"));
    mark.setPointSize(36);
    markIcon_->setFont(mark);
    markIcon_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    markNote_ = NewNote(QStringLiteral("Label8"));

    body()->setContentsMargins(12, 8, 8, 0);
    body()->addWidget(savedNote_);
    body()->addWidget(passwordNote_);
    body()->addWidget(webAddressLink_, 0, Qt::AlignLeft);
    auto* markRow = new QHBoxLayout;
    markRow->addWidget(markIcon_, 0, Qt::AlignTop);
    // The note takes the row's stretch, so it wraps beside the icon.
    markRow->addWidget(markNote_, 1);
    body()->addLayout(markRow);
}

void RebootPage::Show(const RebootPageTexts& t)
{
    // Each text, size and visibility is set on every Show, so nothing carries over from an earlier
    // one.
    SetTitle(DisplayLine(L1(t.title)));
    passwordNote_->setText(DisplayText(L1(t.Label10)));
    QFont u = passwordNote_->font();
    // Bold is applied on a copy of the note's font, the same way SetPointSize sets the size.
    u.setBold(t.label10Bold);
    passwordNote_->setFont(u);
    passwordNote_->setVisible(t.label10Visible);
    savedNote_->setText(DisplayText(L1(t.chkSaveSettings)));
    SetPointSize(savedNote_, t.chkSaveSettingsFontSize);
    webAddressLink_->setText(DisplayLine(L1(t.Label5_0)));
    SetPointSize(webAddressLink_, t.label5FontSize);
    webAddressLink_->setVisible(t.label5Visible);
    markNote_->setText(DisplayText(L1(t.Label8)));
    SetPointSize(markNote_, t.label8FontSize);
    markNote_->setVisible(t.label8Visible);
    markIcon_->setVisible(t.markVisible);
}
