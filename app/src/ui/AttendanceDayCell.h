#pragma once

#include "enums/AttendanceCode.h"

#include <QDate>
#include <QWidget>

#include <optional>

namespace vuv {

class AnimatedValue;

// One day of the employee's attendance month: the day number at the top and,
// for a marked day that is not in the future, the code's text at the bottom
// on the code's fill. Today gets a primary border (and "TODAY" when it shows
// no code); a future day is outlined and drawn at 70 % opacity. It is a single
// element for assistive technology and takes no input.
class AttendanceDayCell : public QWidget
{
    Q_OBJECT
public:
    explicit AttendanceDayCell(QDate date, std::optional<AttendanceCode> code = std::nullopt, bool isToday = false,
                               bool isFuture = false, QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    std::optional<AttendanceCode> code() const { return m_code; }
    bool isToday() const { return m_today; }
    bool isFuture() const { return m_future; }
    // Changes animate over 200 ms.
    void setState(std::optional<AttendanceCode> code, bool isToday, bool isFuture);

    // The text at the bottom of the cell (empty when none).
    QString bottomText() const;
    // "5 Mar" or "5 Mar, Present".
    QString describe() const;

    QSize sizeHint() const override { return {44, 48}; }
    QSize minimumSizeHint() const override { return {24, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Box
    {
        bool outlined = true;
        QColor fill;                            // outlined boxes: transparent or the today fill
        std::optional<AttendanceCode> codeFill; // filled boxes: the code whose fill is drawn
        QColor border;
        qreal borderWidth = 0;
    };
    Box box() const;
    static void paintBox(QPainter &p, const QRectF &rect, const Box &box);

    QDate m_date;
    std::optional<AttendanceCode> m_code;
    bool m_today;
    bool m_future;
    Box m_previous;
    AnimatedValue *m_change;
};

} // namespace vuv
