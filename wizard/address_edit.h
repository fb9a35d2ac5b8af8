// An IPv4 address as four boxes with three dots between them in one white
// frame. The boxes are numbered across the window (txt_ip_<n>) because the
// page logic names them by number in its checks; the window handles what
// typing, focus and the arrow keys do in them.
#pragma once

#include <QFrame>

#include <array>

class QLabel;
class QLineEdit;

class AddressEdit : public QFrame {
    Q_OBJECT

public:
    // frame: this group's number (Picture1_<frame>); first: the number of
    // its first box; dots: the numbers of its dots (txt_ipdot_<n>).
    AddressEdit(int frame, int first, const std::array<int, 3>& dots, QWidget* parent = nullptr);

    int frameNumber() const { return frame_; }
    int first() const { return first_; }
    QLineEdit* box(int i) const { return boxes_[size_t(i)]; }
    QLabel* dot(int i) const { return dots_[size_t(i)]; }
    const std::array<int, 3>& dotNumbers() const { return dotNumbers_; }
    // Names the group for assistive technology by its caption ("IP
    // Address:" names the group "IP Address", its boxes "IP Address, octet
    // 1" to "4"); the group reads as one grouping, its dots as plain text.
    void SetCaption(const QString& caption);

private:
    int frame_;
    int first_;
    std::array<int, 3> dotNumbers_;
    std::array<QLineEdit*, 4> boxes_{};
    std::array<QLabel*, 3> dots_{};
};
