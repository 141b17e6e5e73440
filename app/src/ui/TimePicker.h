#pragma once

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace vuv {

class VuvButton;

// The design system's time picker: hour, minute and AM/PM as the program
// writes times ("6:30 PM"). Each part takes the focus; Up / Down step it,
// digits type it (the focus moves on once a part is complete), A and P set
// the half of the day, Left / Right move between the parts. Enter answers the
// time, Escape cancels.
class TimePicker : public QWidget
{
    Q_OBJECT
public:
    enum class Part { hour, minute, period };

    // Minutes since midnight; anything outside 0…1439 wraps into the day.
    explicit TimePicker(int initialMinutes, QWidget *parent = nullptr);

    int minutes() const; // since midnight
    QWidget *partWidget(Part part) const { return m_parts[int(part)]; }
    QString partText(Part part) const;
    VuvButton *okButton() const { return m_ok; }
    VuvButton *cancelButton() const { return m_cancel; }

signals:
    void answered(std::optional<int> minutes);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Unit;
    friend class Unit;

    void step(Part part, int delta);
    void type(Part part, int digit);
    void focusPart(int index);
    void changed();

    int m_hour12 = 12; // 1…12
    int m_minute = 0;
    bool m_pm = false;
    int m_typed = -1; // digits typed into the focused part so far, -1 none
    QWidget *m_parts[3];
    VuvButton *m_cancel;
    VuvButton *m_ok;
};

// Shows the time picker as a dialog on the overlay host of `context`'s
// window; answers minutes since midnight, or none when cancelled.
QCoro::Task<std::optional<int>> showTimePicker(QWidget *context, int initialMinutes);

} // namespace vuv
