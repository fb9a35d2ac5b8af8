// The "reboot to access" notice; see RebootNotice.h.
#include "reboot_notice.h"

#include "controls.h"
#include "logic/dialogs.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

RebootNotice::RebootNotice(QWidget* owner, std::function<bool(const QString&)> openUrl)
    : QDialog(owner), openUrl_(std::move(openUrl))
{
    setObjectName(QStringLiteral("frmNeedReboot"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Tw(6630), Tw(4725));
    SetBackColor(this, kWhite);
    setModal(true);
    setWindowTitle(QStringLiteral("Reboot to access "));

    auto label = [this](const char* name, int x, int y, int w, int h) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setGeometry(x, y, w, h);
        return l;
    };
    picIcon = label("picIcon", 12, 12, 32, 32);
    picIcon->setPixmap(QPixmap(QStringLiteral(":/bitmaps/icon.png")));
    picIcon->setScaledContents(true);
    lblTitle = label("lblTitle", 56, 12, width() - 68, 36);
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 2);
    lblTitle->setFont(big);
    auto* line1 = new QFrame(this);
    line1->setFrameShape(QFrame::HLine);
    line1->setGeometry(12, 54, width() - 24, 2);
    lblDescription = label("lblDescription", 12, 62, width() - 24, 40);
    lblUrl = label("lblUrl", 12, 104, width() - 24, 16);
    SetForeColor(lblUrl, kLinkBlue);
    QFont u = lblUrl->font();
    u.setUnderline(true);
    lblUrl->setFont(u);
    lblUrl->setCursor(Qt::PointingHandCursor);
    lblUrl->installEventFilter(this);
    lblDescription2 = label("lblDescription2", 12, 128, width() - 24, 120);
    lblDescription2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* line2 = new QFrame(this);
    line2->setFrameShape(QFrame::HLine);
    line2->setGeometry(12, height() - 48, width() - 24, 2);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(width() - 96, height() - 38, 84, 26);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    const NeedRebootTexts t = NeedRebootDialogTexts();
    setWindowTitle(QString::fromLatin1(t.caption));
    lblUrl->setText(QString::fromLatin1(t.lblUrl));
    lblTitle->setText(QString::fromLatin1(t.lblTitle));
    lblDescription->setText(QString::fromLatin1(t.lblDescription));
    lblDescription2->setText(QString::fromLatin1(t.lblDescription2));
    cmdOK->setText(QString::fromLatin1(t.cmdOK));
}

bool RebootNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblUrl && event->type() == QEvent::MouseButtonRelease) {
        if (openUrl_)
            openUrl_(lblUrl->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
