#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace vuv {

// The calendar of one month: a header of seven weekday labels and one row per
// week, weeks starting on Monday. Every day's cell comes from `dayBuilder`;
// places before the first and after the last day stay empty (the builder is
// never asked for them). The grid takes no input itself.
class MonthGrid : public QWidget
{
    Q_OBJECT
public:
    using DayBuilder = std::function<QWidget *(QDate day)>;

    struct Options
    {
        int gap = 4;
        int cellHeight = 48;
        QStringList weekdays = defaultWeekdays();
    };

    MonthGrid(QDate month, DayBuilder dayBuilder, const Options &options, QWidget *parent = nullptr);
    MonthGrid(QDate month, DayBuilder dayBuilder, QWidget *parent = nullptr);

    // Only the year and month count. Rebuilds every cell.
    void setMonth(QDate month);
    QDate month() const { return m_month; }

    int rowCount() const { return weekRows(m_month); }
    // The cell of `day`, or null when the day is not in this month.
    QWidget *cellFor(QDate day) const;
    QList<QWidget *> cells() const;

    // Blank places before the first day: its weekday − 1, Monday = 1.
    static int leadingBlanks(QDate month);
    // (blanks + days) / 7, rounded up: 4 to 6.
    static int weekRows(QDate month);
    static QStringList defaultWeekdays();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void layoutCells();
    int headerHeight() const;
    int totalHeight() const;
    QRect cellRect(int row, int column) const;

    QDate m_month;
    DayBuilder m_builder;
    Options m_options;
    QList<QPointer<QWidget>> m_cells; // by day of the month − 1
};

} // namespace vuv
