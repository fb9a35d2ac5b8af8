// Page 1: the appliances that answered the search, in columns under their
// headings; Search; the appliance selected; while a search runs its
// progress, and after it why the list is empty or incomplete.
#pragma once

#include "pages/wizard_page.h"

#include <vector>

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class ApplianceListPage : public WizardPage {
    Q_OBJECT

public:
    explicit ApplianceListPage(QWidget* parent);

    // The list's tab stops in dialog-template units (set once the window
    // has its font).
    void SetTabStops(const std::vector<int>& stops);
    // Nothing listed, nothing selected.
    void Clear();
    // The same, painted at once: a search keeps the window busy a while.
    void ClearNow();
    // The lines of a search (Latin-1 records the page logic reads back),
    // sorted, each column as wide as what it holds.
    void ShowAppliances(const QStringList& lines);
    int count() const;
    // The line selected as listed; empty when none is.
    QString currentLine() const;
    void SelectFirst();
    void FocusList();
    // The selected appliance as the page logic words it ("-" when none).
    void ShowSelected(const QString& text);
    QString selected() const;

    // Why the list is empty or incomplete; hidden when there is nothing to
    // say.
    void ShowStatus(const QString& text);
    // The search's progress bar in the status line's place while it runs.
    void ShowSearchStarted();
    void ShowSearchProgress(int percent);
    void ShowSearchEnded();

signals:
    void searchRequested();
    void selectionChanged();
    // A line was double-clicked: the choice is made as by Next.
    void applianceActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A list line reports the focus to assistive technology while it is
    // the list's current line, shown or not: once another page shows, no
    // line is current (page 1 lists and selects anew when it shows again).
    void hideEvent(QHideEvent* event) override;

private:
    // Each heading over the column it names.
    void PlaceHeadings();

    QWidget* headings_ = nullptr;
    QLabel* macHeading_ = nullptr;
    QLabel* productHeading_ = nullptr;
    QLabel* nameHeading_ = nullptr;
    QLabel* firmwareHeading_ = nullptr;
    QListWidget* applianceList_ = nullptr;
    QLabel* onlyOneHint_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QLabel* searchHint_ = nullptr;
    QLabel* selectedLabel_ = nullptr;
    QLineEdit* selectedEdit_ = nullptr;
    QProgressBar* searchProgress_ = nullptr;
    QLabel* searchStatus_ = nullptr;
};
