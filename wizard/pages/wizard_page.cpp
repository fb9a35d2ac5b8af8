// The frame every page shares; see wizard_page.h.
#include "pages/wizard_page.h"

#include "address_edit.h"
#include "controls.h"
#include "link_label.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// The logo's size in pixels (1260 x 450 twips).
constexpr QSize kLogoSize(84, 30);

}  // namespace

WizardPage::WizardPage(int number, const QString& titleName, const QString& titleText,
                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picStep_%1").arg(number));
    setProperty("isPictureBox", true);
    setMouseTracking(true);

    aboutLink_ = new LinkLabel(QStringLiteral("lblAbout_%1").arg(number), tr("About"),
                               LinkLabel::Hover::Bold, this);
    QFont underlined = aboutLink_->font();
    underlined.setUnderline(true);
    aboutLink_->setFont(underlined);
    aboutLink_->setAccessibleName(tr("About"));
    connect(aboutLink_, &LinkLabel::activated, this, &WizardPage::aboutRequested);

    title_ = NewLabel(titleName, titleText, this);
    QFont big = title_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 2);
    title_->setFont(big);
    title_->setWordWrap(true);

    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("imgStep_%1").arg(number));
    logo_->setTextFormat(Qt::PlainText);
    logo_->setProperty("isImage", true);
    logo_->setScaledContents(true);
    logo_->setFixedSize(kLogoSize);
    SetTag(logo_, QStringLiteral("2"));  // the logo bitmap (LoadControlTexts)

    auto* grid = new QGridLayout(this);
    // The logo keeps its place at the top right (383, 5 of the form's 483
    // pixel wide page); the title wraps beside it rather than running under
    // it.
    grid->setContentsMargins(2, 3, 16, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    grid->addWidget(aboutLink_, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    titleRow_ = new QHBoxLayout;
    titleRow_->setContentsMargins(8, 0, 0, 0);
    titleRow_->addWidget(title_, 1, Qt::AlignTop);
    grid->addLayout(titleRow_, 1, 0);
    auto* logoColumn = new QVBoxLayout;
    logoColumn->setContentsMargins(0, 2, 0, 0);
    logoColumn->addWidget(logo_, 0, Qt::AlignTop);
    grid->addLayout(logoColumn, 0, 1, 2, 1, Qt::AlignTop);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(8, 2, 0, 0);
    grid->addLayout(body_, 2, 0, 1, 2);
    // Spare height goes below the fields, never between title and fields.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
}

void WizardPage::SetTitle(const QString& text) { title_->setText(text); }

void WizardPage::AddBesideTitle(QWidget* w) { titleRow_->addWidget(w, 0, Qt::AlignTop); }

void WizardPage::mouseMoveEvent(QMouseEvent* event)
{
    // Off a link onto the page: every link looks plain again.
    unsetCursor();
    LinkLabel::ClearHover(window());
    QWidget::mouseMoveEvent(event);
}

QLabel* NewLabel(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(objectName);
    // Labels may show appliance texts: never rich text.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

QLabel* NewNote(const QString& objectName, const QString& text, QWidget* parent)
{
    QLabel* l = NewLabel(objectName, text, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

void AddRow(QGridLayout* grid, int row, QLabel* caption, QWidget* field, QWidget* extra)
{
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1, Qt::AlignLeft);
    if (extra)
        grid->addWidget(extra, row, 2, Qt::AlignLeft);
    caption->setBuddy(field);
    // A list is named by its caption, not by the entry it shows.
    if (auto* list = qobject_cast<QComboBox*>(field); list && list->accessibleName().isEmpty())
        list->setAccessibleName(caption->text());
}

QGridLayout* FieldGrid(QWidget* parent)
{
    auto* grid = parent ? new QGridLayout(parent) : new QGridLayout;
    grid->setColumnStretch(3, 1);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    return grid;
}

void Compact(QWidget* w) { w->setFixedHeight(w->fontMetrics().height() + 6); }

AddressEdit* Compacted(AddressEdit* group)
{
    // As high as a compact field beside it: the frame's inner margin above
    // and below the boxes is one pixel.
    const int height = group->fontMetrics().height() + 2;
    for (int i = 0; i < 4; ++i)
        group->box(i)->setFixedHeight(height);
    for (int i = 0; i < 3; ++i)
        group->dot(i)->setFixedHeight(height);
    QMargins m = group->layout()->contentsMargins();
    m.setTop(1);
    m.setBottom(1);
    group->layout()->setContentsMargins(m);
    return group;
}

void SetTabOrder(std::initializer_list<QWidget*> reading)
{
    QWidget* previous = nullptr;
    auto follow = [&previous](QWidget* w) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    };
    for (QWidget* w : reading) {
        if (auto* group = qobject_cast<AddressEdit*>(w))
            for (int i = 0; i < 4; ++i)
                follow(group->box(i));
        else
            follow(w);
    }
}

AddressEdit* NewAddressGroup(int frame, int first, const std::array<int, 3>& dots,
                             const QString& caption)
{
    auto* group = new AddressEdit(frame, first, dots);
    // Named by the caption beside it (a buddy's name does not reach the
    // boxes inside the group's frame).
    group->SetCaption(caption);
    return group;
}
