// An address typed either as a host name or in four boxes (the Ferrylink
// server, the Harborline server, the web proxy): its caption, the
// host-name box and the address group in one place, one of them shown,
// and the button that switches between them. Which one is shown, and the
// button's caption, are the page logic's (AddressEntryView).
#pragma once

#include <QCoreApplication>
#include <QString>

#include <array>

class AddressEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
struct AddressEntryView;

class ServerEntry {
    Q_DECLARE_TR_FUNCTIONS(ServerEntry)

public:
    // Its widgets in parent, as the form starts: in host-name mode (the
    // button reads "IP"). frame, first, dots: the address group's numbers.
    ServerEntry(QWidget* parent, const QString& captionName, const QString& captionText, int frame,
                int first, const std::array<int, 3>& dots, const QString& hostName,
                const QString& toggleName, const QString& toggleDescription);

    // Its row in a field grid; the caption names the host-name box.
    void AddRow(QGridLayout* grid, int row) const;
    void Show(const AddressEntryView& view) const;
    // After a switch: the box to type into now, if it can take the focus.
    void FocusAfterSwitch(bool byName) const;

    QLabel* caption() const { return caption_; }
    QLineEdit* hostName() const { return hostName_; }
    AddressEdit* boxes() const { return boxes_; }
    QPushButton* toggle() const { return toggle_; }

private:
    QLabel* caption_ = nullptr;
    AddressEdit* boxes_ = nullptr;
    QLineEdit* hostName_ = nullptr;
    QPushButton* toggle_ = nullptr;
};
