// Address groups; see address_edit.h.
#include "address_edit.h"

#include "controls.h"

#include <QHBoxLayout>
#include <QLineEdit>

AddressEdit::AddressEdit(int frame, int first, const std::array<int, 3>& dots, QWidget* parent)
    : QFrame(parent), frame_(frame), first_(first), dotNumbers_(dots)
{
    setObjectName(QStringLiteral("Picture1_%1").arg(frame));
    setProperty("isPictureBox", true);
    setFrameShape(QFrame::Box);
    SetBackColor(this, kWhite);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    // Room for "255" in the box's font, at least the form's 24 pixels.
    const int boxWidth = std::max(24, fontMetrics().horizontalAdvance(QStringLiteral("888")) + 6);
    const int dotWidth = std::max(6, fontMetrics().horizontalAdvance(QLatin1Char('.')) + 2);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt_ip_%1").arg(first + i));
        box->setFrame(false);
        box->setMaxLength(3);
        box->setText(QStringLiteral("255"));
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(boxWidth);
        SetBackColor(box, kWhite);
        row->addWidget(box);
        boxes_[size_t(i)] = box;
        if (i < 3) {
            auto* dot = new QLineEdit(this);
            dot->setObjectName(QStringLiteral("txt_ipdot_%1").arg(dots[size_t(i)]));
            dot->setFrame(false);
            dot->setText(QStringLiteral("."));
            dot->setAlignment(Qt::AlignCenter);
            dot->setFixedWidth(dotWidth);
            dot->setFocusPolicy(Qt::NoFocus);
            SetBackColor(dot, kWhite);
            row->addWidget(dot);
            dots_[size_t(i)] = dot;
        }
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
