// bench_frozen_table: a 500-row month of attendance (31 day columns, a frozen
// name column, a totals footer) in a 1440 × 900 window, repainted after each
// step of a scroll across and then down. Prints the median time of one full
// frame over at least 200 frames, then ratio=<median ÷ 8 ms>.
//
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target bench_frozen_table
//   QT_QPA_PLATFORM=offscreen build-release/bench/bench_frozen_table
#include "enums/AttendanceCode.h"
#include "features/staff/widgets/FrozenTable.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace vuv;
using namespace vuv::staff;

namespace {

constexpr int rows = 500;
constexpr int days = 31;
// Wider than the attendance page's 30 so that the grid overflows 1440 px and
// the scroll across has somewhere to go.
constexpr int dayWidth = 44;
constexpr int countWidth = 46;
constexpr double targetMs = 8.0;

// Spreads the codes over the grid without randomness, so repeated runs paint the same cells. Row
// 1, day 2 gives 7 + 26 = 33, then 10 after % 23 and 0 after % 10. The result stays within 0 to 9.
AttendanceCode codeOf(int row, int day)
{
    return allAttendanceCodes[std::size_t((row * 7 + day * 13) % 23 % 10)];
}

// Texts laid out once, as a month grid on screen would keep them.
struct Texts
{
    QFont codeFont = vuvText(9, {.weight = 800}).font();
    QFont nameFont = vuvText(13, {.weight = 700}).font();
    QFont countFont = vuvText(13, {.weight = 700, .tabularFigures = true}).font();
    // Filled by position in allAttendanceCodes but read in rowCells by the enum's own value, so
    // the two orders must agree, and codeOf must not yield an index past 9.
    std::array<QStaticText, 10> codes;
    QList<QStaticText> numbers;
    QList<QStaticText> names;

    Texts()
    {
        for (std::size_t i = 0; i < codes.size(); ++i)
            codes[i] = prepared(code(allAttendanceCodes[i]), codeFont);
        for (int n = 0; n <= 40; ++n)
            numbers.append(prepared(QString::number(n), countFont));
        for (int row = 0; row < rows; ++row)
            names.append(prepared(QStringLiteral("Employee number %1").arg(row + 1), nameFont));
    }
    // Does the layout ahead of the first paint. It holds for the font given here, so a cell must
    // set the same font on its painter before drawing, or Qt lays the text out again.
    static QStaticText prepared(const QString &text, const QFont &font)
    {
        QStaticText s(text);
        s.setTextFormat(Qt::PlainText);
        s.prepare(QTransform(), font);
        return s;
    }
};

void centred(QPainter &p, const QRectF &box, const QStaticText &text)
{
    const QSizeF size = text.size();
    // drawStaticText takes the top left corner of the text, not its baseline, hence half the
    // height is subtracted.
    p.drawStaticText(QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2), text);
}

FrozenTableParams monthParams(const Texts &texts)
{
    FrozenTableParams params;
    params.frozenWidth = 190;
    // 31 × 44 + 8 + 6 × 46 = 1648 px; with the 190 px frozen column that is 1838, past the
    // window's 1440. Days 30 px wide would come to 1404 and leave nothing to scroll.
    params.scrollWidth = days * dayWidth + 8 + 6 * countWidth;
    params.headerHeight = 44;
    params.headerFrozen = new QWidget;
    params.headerCells = new QWidget;
    params.rowCount = rows;
    params.rowHeight = 38;
    // Both cell painters hold texts by reference, so it has to outlive the table.
    params.frozenCell = [&texts](QPainter &p, int row, const QRectF &r, bool) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme().colors().primaryContainer);
        p.drawEllipse(QRectF(r.left() + 14, r.center().y() - 13, 26, 26));
        p.setFont(texts.nameFont);
        p.setPen(theme().colors().onSurface);
        p.drawStaticText(QPointF(r.left() + 48, r.center().y() - texts.names[row].size().height() / 2),
                         texts.names[row]);
    };
    params.rowCells = [&texts](QPainter &p, int row, const QRectF &r, bool) {
        p.setRenderHint(QPainter::Antialiasing);
        // Lets the loop skip days outside the area being repainted. It relies on a clip being set:
        // without one Qt returns an empty rectangle, which no box intersects.
        const QRectF visible = p.clipBoundingRect();
        p.setFont(texts.codeFont);
        for (int day = 1; day <= days; ++day) {
            const QRectF box(r.left() + (day - 1) * dayWidth + 2, r.top() + 4, dayWidth - 4, 30);
            if (!box.intersects(visible))
                continue;
            const StateColors &colors = theme().vuv().attendance(codeOf(row, day));
            p.setPen(Qt::NoPen);
            p.setBrush(colors.fill);
            p.drawRoundedRect(box, 6, 6);
            p.setPen(colors.fg);
            centred(p, box, texts.codes[std::size_t(codeOf(row, day))]);
        }
        p.setFont(texts.countFont);
        p.setPen(theme().colors().onSurface);
        // The counts start 8 px after the last day, at 1372, and the sixth ends at 1648, exactly
        // scrollWidth. The % 31 keeps the index at 30 or below, within the 41 prepared numbers.
        for (int i = 0; i < 6; ++i)
            centred(p, QRectF(r.left() + days * dayWidth + 8 + i * countWidth, r.top(), countWidth, r.height()),
                    texts.numbers[(row + i * 5) % 31]);
    };
    params.rowColor = [](int row, bool) -> std::optional<QColor> {
        return row == 7 ? std::optional(theme().colors().secondaryContainer) : std::nullopt;
    };
    params.onRowTap = [](int) {};
    params.footerHeight = 44;
    params.footerFrozen = new QWidget;
    params.footerCells = new QWidget;
    params.maxHeight = 900;
    params.rowLabel = [](int row) { return QString::number(row); };
    return params;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    registerFonts();
    theme().applyToApplication();
    // Built after registerFonts so that the layouts use the registered fonts, and declared before
    // the window so that it is destroyed after it.
    const Texts texts;

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *table = new FrozenTable(monthParams(texts));
    layout->addWidget(table);
    window.resize(1440, 900);
    window.show();
    // Handles the pending show and layout events, so that the scroll bars have their ranges before
    // the loops read maximum().
    QCoreApplication::processEvents();

    QScrollBar *across = table->horizontalScrollBar();
    QScrollBar *down = table->verticalScrollBar();
    QList<qint64> frames;
    QElapsedTimer timer;
    const auto frame = [&] {
        timer.start();
        // repaint() paints before it returns, whereas update() would only queue the work and leave
        // nothing to time. The callers move the scroll bar first, so setValue itself is not
        // counted.
        window.repaint();
        frames.append(timer.nsecsElapsed());
    };
    window.repaint(); // warm caches
    for (int pass = 0; pass < 2; ++pass) {
        // About twenty steps whatever the range: a maximum of 400 gives steps of 20 and 21 frames.
        // The lower bound of 1 keeps the loop from standing still when the maximum is under 20.
        for (int x = 0; x <= across->maximum(); x += std::max(1, across->maximum() / 20))
            across->setValue(x), frame();
        across->setValue(across->maximum() / 2);
        // 97 is not a multiple of the 38 px row height, so successive frames cut the rows at
        // different offsets.
        for (int y = 0; y <= down->maximum(); y += 97)
            down->setValue(y), frame();
        down->setValue(0);
    }
    // Tops up a short run. The modulo wraps the position within 0 to maximum(), and with nothing
    // to scroll it stays at 0 while frames are still added.
    while (frames.size() < 200)
        down->setValue((down->value() + 53) % (down->maximum() + 1)), frame();

    std::sort(frames.begin(), frames.end());
    // Nanoseconds to milliseconds. For an even count this takes the upper of the two middle
    // values: index 100 of 200.
    const double median = frames[frames.size() / 2] / 1e6;
    QTextStream out(stdout);
    out << "frames=" << frames.size() << " across=" << across->maximum() << "px down=" << down->maximum() << "px\n";
    out << "median_ms=" << QString::number(median, 'f', 3) << '\n';
    out << "ratio=" << QString::number(median / targetMs, 'f', 3) << '\n';
    return 0;
}
