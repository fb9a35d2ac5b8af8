// An IPv4 address as four boxes with three dots between them in one white
// frame: a widget that holds its four octets as typed (a value, empty,
// half-filled or out of range: the page checks judge it) and does what
// typing, focus, the arrow keys and pasting do in its boxes. Invalid input
// is never refused while typing: non-digits are dropped, values above 255
// turn the box silver with Tag "False", and the page checks refuse to go
// on. The group gives its value (an address, empty, half-filled or
// invalid) to the page checks and shows their verdict on its boxes. Its
// boxes and dots keep the object names of their numbers (txt_ip_<n>,
// txt_ipdot_<n>).
#pragma once

#include "logic/address.h"

#include <QFrame>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

class AddressEdit : public QFrame {
    Q_OBJECT

public:
    using Octets = std::array<std::string, 4>;

    // frame: this group's number (Picture1_<frame>); first: the number of
    // its first box; dots: the numbers of its dots (txt_ipdot_<n>).
    AddressEdit(int frame, int first, const std::array<int, 3>& dots, QWidget* parent = nullptr);

    QLineEdit* box(int i) const { return boxes_[size_t(i)]; }
    QLabel* dot(int i) const { return dots_[size_t(i)]; }
    // Names the group for assistive technology by its caption ("IP
    // Address:" names the group "IP Address", its boxes "IP Address, octet
    // 1" to "4"); the group reads as one grouping, its dots as plain text.
    void SetCaption(const QString& caption);
    // Groups that read as one row of a page: Right in the last box moves
    // on to `next`, Left in the first box back to `previous` (either may
    // be null: the arrow then stays).
    void SetNeighbours(AddressEdit* previous, AddressEdit* next);

    // The boxes' texts (Latin-1) as typed; filling them is no typing.
    Octets octets() const;
    void SetOctets(const Octets& octets);
    // What the group holds, for the page checks: its boxes take input when
    // their own enabled flag is set (the page may be disabled while hidden).
    AddressValue value() const;
    // A check's verdict on the boxes looked at, in order from the first:
    // Tag "True" and a white background, or Tag "False".
    void ShowMarks(const std::vector<bool>& marks);
    // The boxes as the form loads them: empty, Tag "False", centred, in
    // 8-point type; the dots greyed.
    void Clear();
    // Usable: enabled and white; else greyed silver, the value kept.
    void SetUsable(bool usable);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Entered(int i);
    void Left(int i);
    void Edited(int i);
    // A dotted address in box i fills it and the next boxes of the group;
    // false when the text is no such address.
    bool SpreadDotted(int i, const QString& text);
    void FocusBox(int i);

    std::array<QLineEdit*, 4> boxes_{};
    std::array<QLabel*, 3> dots_{};
    AddressEdit* previous_ = nullptr;
    AddressEdit* next_ = nullptr;
    // Pairs a box losing the focus with the edit its own reformatting
    // causes, so that reformatting never moves the focus.
    bool skipNextChange_ = false;
    bool filling_ = false;
};
