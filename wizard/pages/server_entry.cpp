// Host name or address; see server_entry.h.
#include "pages/server_entry.h"

#include "address_edit.h"
#include "controls.h"
#include "logic/remote_pages.h"
#include "pages/wizard_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The switch: as narrow as its longer caption.
void FitToggle(QPushButton* button)
{
    const QFontMetrics fm = button->fontMetrics();
    // The width is fixed to fit the wider of "DNS" and "IP" plus 24 pixels, so switching between
    // those captions does not resize the button.
    button->setFixedWidth(std::max(fm.horizontalAdvance(QStringLiteral("DNS")),
                                   fm.horizontalAdvance(QStringLiteral("IP"))) +
                          24);
}

// Two widgets in one cell, one of them shown at a time.
QWidget* OneOf(QWidget* a, QWidget* b)
{
    // Both widgets share one grid cell, so the cell is as wide as the wider one and showing either
    // leaves the row unmoved; the cell gets its parent when it is added to a grid.
    auto* cell = new QWidget;
    auto* stack = new QGridLayout(cell);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(a, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    stack->addWidget(b, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return cell;
}

}  // namespace

ServerEntry::ServerEntry(QWidget* parent, const QString& captionName, const QString& captionText,
                         int frame, int first, const std::array<int, 3>& dots,
                         const QString& hostName, const QString& toggleName,
                         const QString& toggleDescription)
{
    caption_ = NewLabel(captionName, captionText, parent);
    // Moves over a caption reach the page, which clears a link's hover.
    caption_->setMouseTracking(true);
    // The group is named by the caption text, the same text the host-name box gets as its
    // accessible name in AddRow.
    boxes_ = NewAddressGroup(frame, first, dots, captionText);
    hostName_ = new QLineEdit(parent);
    hostName_->setObjectName(hostName);
    SetBackColor(hostName_, kWhite);
    hostName_->setText(QStringLiteral("<dns name>"));
    hostName_->setMinimumWidth(160);
    toggle_ = new QPushButton(tr("IP"), parent);
    toggle_->setObjectName(toggleName);
    FitToggle(toggle_);
    toggle_->setAccessibleName(toggleDescription);
    // The boxes start hidden, so the host-name box shows, matching the "IP" caption on the button.
    boxes_->hide();
}

void ServerEntry::AddRow(QGridLayout* grid, int row) const
{
    ::AddRow(grid, row, caption_, OneOf(boxes_, hostName_), toggle_);
    caption_->setBuddy(hostName_);
    // The accessible name is copied once, here; a later Show that renames the caption does not
    // change it.
    hostName_->setAccessibleName(caption_->text());
}

void ServerEntry::Show(const AddressEntryView& view) const
{
    hostName_->setVisible(view.hostNameVisible);
    boxes_->setVisible(view.boxesVisible);
    SetTag(toggle_, L1(view.toggleTag));
    toggle_->setText(L1(view.buttonCaption));
    QPalette pal = toggle_->palette();
    // The button's face takes the palette's Dark colour when buttonShadow is set, otherwise its
    // own Button colour.
    pal.setColor(QPalette::Button,
                 pal.color(view.buttonShadow ? QPalette::Dark : QPalette::Button));
    toggle_->setPalette(pal);
    caption_->setText(L1(view.label));
}

void ServerEntry::FocusAfterSwitch(bool byName) const
{
    // byName chooses the host-name box, otherwise the group's first box; a disabled box is skipped
    // and the focus stays where it was.
    QLineEdit* focus = byName ? hostName_ : boxes_->box(0);
    if (focus->isEnabled())
        focus->setFocus();
}
