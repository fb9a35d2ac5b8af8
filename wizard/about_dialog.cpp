// The About dialog; see about_dialog.h.
#include "about_dialog.h"

#include "controls.h"
#include "logic/dialogs.h"
#include "program.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// The dialog's width in pixels (5295 twips); its height is at least 2625
// twips, more where the texts need it.
constexpr int kWidth = Tw(5295);
constexpr int kHeight = Tw(2625);

}  // namespace

QString CopyrightText()
{
    return QStringLiteral("Copyright (C) 2026 Corvane. ") + AboutDialog::tr("All rights reserved.");
}

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    SetBackColor(this, kWhite);
    setModal(true);

    const AboutTexts t = AboutDialogTexts(kVersionMajor, kVersionMinor, kVersionBuild,
                                          CopyrightText().toLatin1().toStdString());
    setWindowTitle(QString::fromLatin1(t.caption));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    auto line = [this, column](const char* name, const std::string& latin1) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setText(QString::fromLatin1(latin1));
        l->installEventFilter(this);
        column->addWidget(l);
        return l;
    };
    QLabel* program = line("lblTitle", t.lblTitle);
    QFont big = program->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 2);
    program->setFont(big);
    line("lblVersion", t.lblVersion);
    line("lblDescription", t.lblDescription);
    column->addSpacing(8);
    warningLabel_ = line("lblWarning", t.lblWarning);
    QFont bold = warningLabel_->font();
    bold.setBold(true);
    warningLabel_->setFont(bold);
    line("lblaboutwarning", t.lblaboutwarning);
    column->addStretch(1);
    // The form's width; as tall as the texts need at it.
    setFixedSize(kWidth, std::max(kHeight, column->totalHeightForWidth(kWidth)));
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The "WARNING:" line is the one text that does not close the dialog.
    if (event->type() == QEvent::MouseButtonRelease && watched != warningLabel_) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::mouseReleaseEvent(QMouseEvent* event)
{
    QDialog::mouseReleaseEvent(event);
    accept();
}
