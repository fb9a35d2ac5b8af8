// The About dialog; see AboutDialog.h.
#include "about_dialog.h"

#include "controls.h"
#include "logic/dialogs.h"
#include "program.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

QString CopyrightText()
{
    return QStringLiteral("Copyright (C) 2026 Corvane. All rights reserved.");
}

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Tw(5295), Tw(2625));
    SetBackColor(this, kWhite);
    setModal(true);
    setWindowTitle(QStringLiteral("About ") + ProgramTitle());

    auto label = [this](const char* name, int y, int h) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setGeometry(8, y, width() - 16, h);
        l->installEventFilter(this);
        return l;
    };
    lblTitle = label("lblTitle", 8, 20);
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 2);
    lblTitle->setFont(big);
    lblVersion = label("lblVersion", 30, 16);
    lblDescription = label("lblDescription", 48, 16);
    lblWarning = label("lblWarning", 72, 16);
    QFont bold = lblWarning->font();
    bold.setBold(true);
    lblWarning->setFont(bold);
    lblaboutwarning = label("lblaboutwarning", 90, 78);

    const AboutTexts t = AboutDialogTexts(kVersionMajor, kVersionMinor, kVersionBuild,
                                          CopyrightText().toStdString());
    setWindowTitle(QString::fromLatin1(t.caption));
    lblTitle->setText(QString::fromLatin1(t.lblTitle));
    lblVersion->setText(QString::fromLatin1(t.lblVersion));
    lblDescription->setText(QString::fromLatin1(t.lblDescription));
    lblWarning->setText(QString::fromLatin1(t.lblWarning));
    lblaboutwarning->setText(QString::fromLatin1(t.lblaboutwarning));
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // lblWarning is not one of the labels that close the dialog.
    if (event->type() == QEvent::MouseButtonRelease && watched != lblWarning) {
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
