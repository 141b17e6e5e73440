#pragma once

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class QAccessibleInterface;

namespace vuv {

class VuvButton;
class VuvIconButton;
class VuvLabel;

// The design system's date picker: a month painted as weeks from Monday with
// arrows to the months around it. Days outside [first, last] are drawn
// disabled and cannot be chosen by pointer or key; the arrows stop at the
// months of the range. Arrow keys move the day, Page Up / Page Down the month,
// Home / End the week; Enter answers the chosen day, Escape cancels.
class DatePicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cell = 40;

    // `initial` outside the range opens on the nearest allowed day.
    DatePicker(QDate initial, QDate first, QDate last, QWidget *parent = nullptr);
    ~DatePicker() override;

    QDate selected() const { return m_selected; }
    QDate shownMonth() const { return m_month; } // the first of the month on show
    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    // Where `day` is drawn (in this widget), empty when not in the shown month.
    QRect dayRect(QDate day) const;
    VuvIconButton *previousButton() const { return m_previous; }
    VuvIconButton *nextButton() const { return m_next; }
    VuvButton *okButton() const { return m_ok; }
    VuvButton *cancelButton() const { return m_cancel; }

    void showMonth(QDate anyDay);
    // Moves the choice to `day`, clamped to the range, and shows its month.
    void select(QDate day);

    // The chosen day as an assistive technology sees it: a cell of the month's
    // table, named with its full date, holding the focus while the picker does.
    QAccessibleInterface *dayInterface();

signals:
    // The day on OK or Enter; none on Cancel.
    void answered(std::optional<QDate> day);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool allowed(QDate day) const { return day >= m_first && day <= m_last; }
    QDate dayAt(const QPoint &pos) const;
    QRect gridRect() const;
    void refresh();
    void tellDay();

    QDate m_first;
    QDate m_last;
    QDate m_selected;
    QDate m_month;
    QDate m_hover;
    VuvLabel *m_headline;
    VuvLabel *m_monthLabel;
    VuvIconButton *m_previous;
    VuvIconButton *m_next;
    VuvButton *m_cancel;
    VuvButton *m_ok;
    QDate m_told;         // the chosen day a reader was last told of
    unsigned m_dayId = 0; // the registered interface of the chosen day
};

// Shows the date picker as a dialog on the overlay host of `context`'s
// window; answers the chosen day, or none when cancelled (Cancel, Escape, a
// click on the scrim) or when there is no window to show it in.
// An empty range (first after last) answers none at once.
QCoro::Task<std::optional<QDate>> showDatePicker(QWidget *context, QDate initial, QDate first, QDate last);

} // namespace vuv
