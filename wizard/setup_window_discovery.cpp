// Page 1: the list of appliances, Search, the selection, and the appliance
// part of Next. The list lines and the choice are the page logic's
// (logic/discovery.h); the search itself runs on the device thread while
// the window shows its progress.
#include "setup_window.h"

#include "listdelegate.h"
#include "logic/discovery.h"
#include "reboot_notice.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

void SetupWindow::FillDeviceList()
{
    Action action(this);
    if (!HasCvCom()) {
        lblSearchStatus->setText(DisplayLine(QString::fromLatin1(
            ComUnavailableStatus(createResult_, RegisterCommand().toLatin1().toStdString()))));
        lblSearchStatus->show();
        return;
    }
    const DeviceList found = ::FillDeviceList(objCvCom());
    // All lines at once and one sort: 254 sorted inserts would keep the
    // window from answering for a noticeable time.
    QStringList lines;
    lines.reserve(qsizetype(found.lines.size()));
    for (const std::string& line : found.lines)
        lines << QString::fromLatin1(line);
    List1->setSortingEnabled(false);
    List1->addItems(lines);
    List1->setSortingEnabled(true);
    // Columns as wide as what they hold (and their headings): ordinary
    // names fit without a scroll bar.
    if (auto* delegate = dynamic_cast<TabStopDelegate*>(List1->itemDelegate())) {
        QStringList headings;
        for (int i = 8; i <= 10; ++i)
            headings << lblStep(i)->text();
        if (auto* firmware = findChild<QLabel*>(QStringLiteral("lblFirmwareHeading")))
            headings << firmware->text();
        delegate->SetFittedStarts(lines.isEmpty()
                                      ? std::vector<int>{}
                                      : FittedColumnStarts(lines, headings, List1->fontMetrics()));
        PlaceListHeadings();
        List1->doItemsLayout();
    }
    lblSearchStatus->setText(DisplayLine(QString::fromLatin1(found.status)));
    lblSearchStatus->setVisible(!found.status.empty());
    lblStep(8)->setText(tr("MAC Address"));
}

void SetupWindow::SearchAgain()
{
    Action action(this);
    // A new object: the library builds its device context and its list of
    // interfaces anew.
    CreateCvCom();
    List1->clear();
    txtSelectedAppliance->setText(QStringLiteral("-"));
    List1->repaint();
    FillDeviceList();
    cmdNav(3)->setEnabled(HasCvCom());
    if (List1->count() > 0) {
        List1->setFocus();
        List1->setCurrentRow(0);
    }
}

void SetupWindow::ShowSelectedAppliance()
{
    const QListWidgetItem* item = List1->currentItem();
    const std::string line = item ? item->text().toLatin1().toStdString() : std::string();
    txtSelectedAppliance->setText(DisplayLine(QString::fromLatin1(SelectedApplianceText(line))));
}

bool SetupWindow::ChooseSelectedAppliance()
{
    const QListWidgetItem* item = List1->currentItem();
    const std::string line = item ? item->text().toLatin1().toStdString() : std::string();
    const ApplianceChoice choice = ChooseAppliance(state_, line);
    switch (choice.verdict) {
    case ChoiceVerdict::Chosen:
        break;
    case ChoiceVerdict::RebootToAccess: {
        RebootNotice notice(this, [this](const QString& url) { return OpenUrl(url); });
        notice.exec();
        activateWindow();
        return false;
    }
    case ChoiceVerdict::NoSelection:
    case ChoiceVerdict::AlreadyConfigured:
        MsgBox(choice.message);
        return false;
    }
    // Nothing of the appliance chosen before may be shown or written.
    ResetPageControls();
    if (SelectAppliance(objCvCom(), state_.abSelectedMac) != 0) {
        MsgBox(SelectFailedMessage(line));
        return false;
    }
    return true;
}
