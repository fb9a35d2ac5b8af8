// The appliance list's columns. A list line holds TAB-separated columns
// (MAC, product, device name, firmware) at fixed widths; the line itself is
// the record the page logic reads back by position, so the item keeps it
// unchanged and only the drawing splits it.
//
// Tab stops are dialog-template units (a quarter of the font's average
// character width). A TAB moves to the first stop right of the text drawn
// so far; past the last increasing stop, to the next multiple of 32 units,
// the list control's default spacing.
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

#include <utility>
#include <vector>

// The four columns of a list line, each made safe for one-line display
// (control characters, TABs inside a field included, become placeholders).
// The separating TABs are found by the line's layout (the firmware column
// is the last 20 characters, the product 18 characters wide for kind 5 and
// 22 otherwise), so a TAB inside a device name does not shift a column. A
// line that does not have that layout is split at its TABs.
QStringList ListColumns(const QString& line);

class TabStopDelegate : public QStyledItemDelegate {
public:
    explicit TabStopDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) { }

    void SetStops(const std::vector<int>& stops) { stops_ = stops; }
    // Column starts measured from the lines listed (FittedColumnStarts);
    // while set, they replace the positions the tab stops give.
    void SetFittedStarts(std::vector<int> starts) { fitted_ = std::move(starts); }
    const std::vector<int>& stops() const { return stops_; }
    // The x offsets (pixels) where each column of a line starts, for the
    // given average character width.
    std::vector<int> ColumnStarts(const QStringList& columns, const QFontMetrics& fm) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::vector<int> stops_;
    std::vector<int> fitted_;
};

// Column starts (pixels) that fit the widest text of each column of
// `lines` and of `headings` (the blanks that pad a field to its width not
// counted), two average characters apart: no column is pushed out of the
// list by the padding of the one before.
std::vector<int> FittedColumnStarts(const QStringList& lines, const QStringList& headings,
                                    const QFontMetrics& fm);
