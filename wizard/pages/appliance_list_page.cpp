// Page 1; see appliance_list_page.h.
#include "pages/appliance_list_page.h"

#include "controls.h"
#include "listdelegate.h"
#include "program.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

ApplianceListPage::ApplianceListPage(QWidget* parent)
    : WizardPage(1, QStringLiteral("lblStep_1"), tr("Select an Appliance to Configure"), parent)
{
    // The headings sit over the list's columns (PlaceHeadings).
    headings_ = new QWidget(this);
    headings_->setObjectName(QStringLiteral("listHeadings"));
    macHeading_ = NewLabel(QStringLiteral("lblStep_8"), tr("MAC Address"), headings_);
    productHeading_ = NewLabel(QStringLiteral("lblStep_9"), tr("Product"), headings_);
    nameHeading_ = NewLabel(QStringLiteral("lblStep_10"), tr("Device Name"), headings_);
    firmwareHeading_ = NewLabel(QStringLiteral("lblFirmwareHeading"), tr("Firmware"), headings_);
    // Until the tab stops place them.
    macHeading_->setGeometry(0, 0, 110, 14);
    productHeading_->setGeometry(0, 0, 120, 14);
    nameHeading_->setGeometry(0, 0, 120, 14);
    firmwareHeading_->setGeometry(0, 0, 70, 14);
    for (QLabel* heading : {macHeading_, productHeading_, nameHeading_, firmwareHeading_})
        heading->setMouseTracking(true);
    headings_->setFixedHeight(macHeading_->sizeHint().height());
    applianceList_ = new QListWidget(this);
    applianceList_->setObjectName(QStringLiteral("List1"));
    applianceList_->setAccessibleName(tr("Appliances"));
    applianceList_->setSortingEnabled(true);
    applianceList_->setItemDelegate(new TabStopDelegate(applianceList_));
    applianceList_->viewport()->installEventFilter(this);
    onlyOneHint_ = NewLabel(QStringLiteral("lblStep_7"),
                            tr("(Click Next if there is only one appliance listed)"), this);
    searchButton_ = new QPushButton(tr("Search"), this);
    searchButton_->setObjectName(QStringLiteral("cmdSearch"));
    searchHint_ = NewLabel(QStringLiteral("Label7"), tr("Refreshes the list of appliances"), this);
    searchHint_->setWordWrap(true);
    selectedLabel_ = NewLabel(QStringLiteral("Label15"), tr("Selected:"), this);
    selectedEdit_ = new QLineEdit(this);
    selectedEdit_->setObjectName(QStringLiteral("txtSelectedAppliance"));
    SetBackColor(selectedEdit_, kWhite);
    selectedEdit_->setReadOnly(true);
    selectedEdit_->setText(QStringLiteral("-"));
    selectedLabel_->setBuddy(selectedEdit_);
    searchProgress_ = new QProgressBar(this);
    searchProgress_->setObjectName(QStringLiteral("prgSearch"));
    searchProgress_->setAccessibleName(tr("Search progress"));
    searchProgress_->setFixedHeight(12);
    searchProgress_->setTextVisible(false);
    searchProgress_->setRange(0, 100);
    searchProgress_->hide();
    // In the progress bar's place once the search has ended.
    searchStatus_ = NewNote(QStringLiteral("lblSearchStatus"), QString(), this);
    searchStatus_->hide();
    for (QLabel* l : {onlyOneHint_, searchHint_, selectedLabel_, searchStatus_})
        l->setMouseTracking(true);

    auto* search = new QHBoxLayout;
    search->addWidget(searchButton_);
    search->addWidget(searchHint_, 1);
    search->addWidget(selectedLabel_);
    search->addWidget(selectedEdit_);
    body()->setContentsMargins(2, 4, 2, 0);
    body()->setSpacing(2);
    body()->addWidget(headings_);
    body()->addWidget(applianceList_, 1);
    body()->addWidget(onlyOneHint_);
    body()->addLayout(search);
    body()->addWidget(searchProgress_);
    body()->addWidget(searchStatus_);
    applianceList_->setMinimumHeight(120);

    connect(searchButton_, &QPushButton::clicked, this, &ApplianceListPage::searchRequested);
    // A selection made from code emits no click: follow the current row.
    connect(applianceList_, &QListWidget::currentRowChanged, this,
            &ApplianceListPage::selectionChanged);
}

void ApplianceListPage::SetTabStops(const std::vector<int>& stops)
{
    SetListTabStops(applianceList_, stops);
    PlaceHeadings();
}

void ApplianceListPage::PlaceHeadings()
{
    // Over the columns the tab stops give a line of the usual layout.
    const auto* delegate = dynamic_cast<const TabStopDelegate*>(applianceList_->itemDelegate());
    if (!delegate)
        return;
    const QString sample = QStringLiteral("00:00:00:00:00:00 \t%1\t%2\t%3")
                               .arg(QStringLiteral("VEL7K-4G Router       "),
                                    QString(42, QLatin1Char(' ')), QString(20, QLatin1Char(' ')));
    const std::vector<int> starts =
        delegate->ColumnStarts(ListColumns(sample), applianceList_->fontMetrics());
    // The headings' row starts where the list does.
    const int x0 = applianceList_->frameWidth() + 3;
    QLabel* headings[] = {macHeading_, productHeading_, nameHeading_, firmwareHeading_};
    for (size_t i = 0; i < std::size(headings) && i < starts.size(); ++i) {
        // Each heading reaches to the next column, so no text of it is cut.
        const int right = i + 1 < starts.size() ? x0 + starts[i + 1] : applianceList_->width();
        headings[i]->setGeometry(x0 + starts[i], headings[i]->y(),
                                 std::max(right - x0 - starts[i], headings[i]->sizeHint().width()),
                                 headings[i]->height());
    }
}

void ApplianceListPage::Clear()
{
    applianceList_->clear();
    selectedEdit_->setText(QStringLiteral("-"));
}

void ApplianceListPage::ClearNow()
{
    Clear();
    applianceList_->repaint();
}

void ApplianceListPage::ShowAppliances(const QStringList& lines)
{
    // All lines at once and one sort: 254 sorted inserts would keep the
    // window from answering for a noticeable time.
    applianceList_->setSortingEnabled(false);
    applianceList_->addItems(lines);
    applianceList_->setSortingEnabled(true);
    // Columns as wide as what they hold (and their headings): ordinary
    // names fit without a scroll bar.
    if (auto* delegate = dynamic_cast<TabStopDelegate*>(applianceList_->itemDelegate())) {
        const QStringList headings = {macHeading_->text(), productHeading_->text(),
                                      nameHeading_->text(), firmwareHeading_->text()};
        delegate->SetFittedStarts(
            lines.isEmpty() ? std::vector<int>{}
                            : FittedColumnStarts(lines, headings, applianceList_->fontMetrics()));
        PlaceHeadings();
        applianceList_->doItemsLayout();
    }
    // The list asks for the width of its longest line, so the window grows
    // to show ordinary lines whole; not past the screen's width, where a
    // scroll bar takes over.
    const int widest = applianceList_->sizeHintForColumn(0);
    int room = widest + 2 * applianceList_->frameWidth() +
        applianceList_->verticalScrollBar()->sizeHint().width();
    if (const QScreen* screen = applianceList_->screen())
        room = std::min(room, screen->availableGeometry().width() - 32);
    applianceList_->setMinimumWidth(room);
    macHeading_->setText(tr("MAC Address"));
}

int ApplianceListPage::count() const { return applianceList_->count(); }

QString ApplianceListPage::currentLine() const
{
    const QListWidgetItem* item = applianceList_->currentItem();
    return item ? item->text() : QString();
}

void ApplianceListPage::SelectFirst() { applianceList_->setCurrentRow(0); }

void ApplianceListPage::hideEvent(QHideEvent* event)
{
    WizardPage::hideEvent(event);
    if (event->spontaneous())
        return;  // the window minimized: the page is still the one shown
    const QSignalBlocker quiet(applianceList_);
    applianceList_->selectionModel()->clearCurrentIndex();
}

void ApplianceListPage::FocusList() { applianceList_->setFocus(); }

void ApplianceListPage::ShowSelected(const QString& text) { selectedEdit_->setText(text); }

QString ApplianceListPage::selected() const { return selectedEdit_->text(); }

void ApplianceListPage::ShowStatus(const QString& text)
{
    searchStatus_->setText(text);
    searchStatus_->setVisible(!text.isEmpty());
}

void ApplianceListPage::ShowSearchStarted()
{
    searchStatus_->hide();  // of the search before; the bar takes its place
    searchProgress_->setValue(0);
    searchProgress_->show();
}

void ApplianceListPage::ShowSearchProgress(int percent) { searchProgress_->setValue(percent); }

void ApplianceListPage::ShowSearchEnded() { searchProgress_->hide(); }

bool ApplianceListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == applianceList_->viewport() &&
        applianceList_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        emit applianceActivated();
        return true;
    }
    return WizardPage::eventFilter(watched, event);
}
