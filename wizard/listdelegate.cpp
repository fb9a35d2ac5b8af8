// The list's columns; see listdelegate.h.
#include "listdelegate.h"

#include "controls.h"

#include <QApplication>
#include <QPainter>

namespace {

// A column with no tab stop left starts at the next multiple of this many dialog units.
constexpr int kDefaultTabUnits = 32;
constexpr qsizetype kMacField = 18;  // "0A:1B:2C:3D:4E:5F "
constexpr qsizetype kFirmwareField = 20;

// Windows' own styles draw a selected row as a light panel and keep the
// text's colour, as Explorer does; the others fill it with Highlight, on
// which HighlightedText is the text's colour.
bool SelectionKeepsTextColour(const QStyle* style)
{
    const QString name = style->name();
    return name.compare(QLatin1String("windowsvista"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("windows11"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// A column as drawn: the firmware column (the last) pads its version to
// the product kind's code with blanks, drawn as one.
static QString Shown(const QStringList& columns, qsizetype i)
{
    // The last column is simplified, so a run of blanks inside it is drawn as one, while the other
    // columns only lose their outer blanks; drawing and every width measurement go through this.
    return i + 1 == columns.size() ? columns[i].simplified() : columns[i].trimmed();
}

QStringList ListColumns(const QString& line)
{
    const qsizetype n = line.size();
    // A line is cut by fixed positions only when it is longer than 41 characters (18 + 1 + 20 +
    // 2), has a tab right after the MAC field and a tab just before the last 20 characters; tabs
    // inside the product or device text then do not split them.
    if (n > kMacField + 1 + kFirmwareField + 2 && line[kMacField] == QLatin1Char('\t') &&
        line[n - kFirmwareField - 1] == QLatin1Char('\t')) {
        // A line ending in "(5)" has an 18-character product field, any other a 22-character one.
        const bool harborline = line.endsWith(QLatin1String("(5)"));
        const qsizetype productWidth = harborline ? 18 : 22;
        const qsizetype productEnd = kMacField + 1 + productWidth;
        const qsizetype deviceStart = productEnd + 1;
        const qsizetype firmwareTab = n - kFirmwareField - 1;
        // For a 70-character line without "(5)", productEnd is 41, the firmware tab is at 49, and
        // the device column is the 7 characters from 42.
        if (productEnd < firmwareTab && line[productEnd] == QLatin1Char('\t')) {
            return {DisplayLine(line.left(kMacField)),
                    DisplayLine(line.mid(kMacField + 1, productWidth)),
                    DisplayLine(line.mid(deviceStart, firmwareTab - deviceStart)),
                    DisplayLine(line.right(kFirmwareField))};
        }
    }
    // Any line that fails the fixed layout is split at every tab, so empty columns between
    // adjacent tabs are kept.
    QStringList columns = line.split(QLatin1Char('\t'));
    for (QString& c : columns)
        c = DisplayLine(c);
    return columns;
}

std::vector<int> TabStopDelegate::ColumnStarts(const QStringList& columns,
                                               const QFontMetrics& fm) const
{
    // Fitted starts are used only when they cover every column of the line; otherwise all starts
    // come from the tab stops.
    if (!fitted_.empty() && fitted_.size() >= size_t(columns.size()))
        return {fitted_.begin(), fitted_.begin() + columns.size()};
    // Dialog units: a quarter of the average character width.
    const double unit = fm.averageCharWidth() / 4.0;
    std::vector<int> starts;
    int x = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0) {
            // A column starts at the first tab stop lying right of where the previous column's
            // text ends, so a long text skips stops instead of overlapping the next column.
            int next = -1;
            int last = 0;
            for (int stop : stops_) {
                if (stop < last)
                    break;  // stops must increase; the rest are ignored
                last = stop;
                const int px = int(stop * unit + 0.5);
                if (px > x) {
                    next = px;
                    break;
                }
            }
            if (next < 0) {
                // With an average character width of 8, a unit is 2 px and the step 64 px, so a
                // column ending at x = 100 starts at 128; a zero step leaves it at x.
                const int step = int(kDefaultTabUnits * unit + 0.5);
                next = step > 0 ? (x / step + 1) * step : x;
            }
            x = next;
        }
        starts.push_back(x);
        x += fm.horizontalAdvance(columns[i]);
    }
    return starts;
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString line = opt.text;
    // The style draws the row's background, selection and focus without text, then each column is
    // drawn on top of it.
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QStringList columns = ListColumns(line);
    const std::vector<int> starts = ColumnStarts(columns, opt.fontMetrics);
    const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    painter->save();
    painter->setFont(opt.font);
    const bool highlighted =
        (opt.state & QStyle::State_Selected) && !SelectionKeepsTextColour(style);
    painter->setPen(opt.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // Starts are offsets from the left edge of the item's text rectangle.
        QRect cell = r.adjusted(starts[size_t(i)], 0, 0, 0);
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          Shown(columns, i));
    }
    painter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStringList columns = ListColumns(opt.text);
    const std::vector<int> starts = ColumnStarts(columns, opt.fontMetrics);
    // The row is as wide as the last column's start plus its shown text, with 8 px to spare.
    const int width = starts.empty()
        ? 0
        : starts.back() + opt.fontMetrics.horizontalAdvance(Shown(columns, columns.size() - 1));
    return {width + 8, opt.fontMetrics.height() + 2};
}

std::vector<int> FittedColumnStarts(const QStringList& lines, const QStringList& headings,
                                    const QFontMetrics& fm)
{
    // Headings fix the first column count; a line with more columns widens the vector.
    std::vector<int> widest(size_t(headings.size()), 0);
    const auto measure = [&](const QStringList& columns) {
        if (widest.size() < size_t(columns.size()))
            widest.resize(size_t(columns.size()), 0);
        for (qsizetype i = 0; i < columns.size(); ++i)
            widest[size_t(i)] =
                std::max(widest[size_t(i)], fm.horizontalAdvance(Shown(columns, i)));
    };
    measure(headings);
    for (const QString& line : lines)
        measure(ListColumns(line));
    std::vector<int> starts;
    int x = 0;
    for (int w : widest) {
        starts.push_back(x);
        // Each column gets its widest text plus two average character widths: widths 100 and 150
        // with an average of 7 give starts 0 and 114.
        x += w + 2 * fm.averageCharWidth();
    }
    return starts;
}
