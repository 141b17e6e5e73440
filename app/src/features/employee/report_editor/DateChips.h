#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QScrollArea;

namespace vuv {
class AnimatedValue;
class Outset;
} // namespace vuv

namespace vuv::employee {

class DateChip;

// The report dates the editor offers: up to five chips sharing one row, six
// and more in a strip of 64 px chips that starts scrolled to the newest (at
// the right). Without a pick action the chips are inert.
class DateChips : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStripFrom = 6;
    static constexpr int kChipWidth = 64;
    static constexpr int kHeight = 58;

    explicit DateChips(QWidget *parent = nullptr);

    void setDays(const QStringList &days, const QString &selected, const QString &today,
                 std::function<void(const QString &)> pick);
    QStringList days() const { return m_days; }
    bool isStrip() const { return m_days.size() >= kStripFrom; }
    bool isPickable() const { return bool(m_pick); }
    QList<DateChip *> chips() const { return m_chips; }
    QScrollArea *strip() const { return m_scroll; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scrollToNewest();
    QStringList m_days;
    QString m_selected;
    QString m_today;
    std::function<void(const QString &)> m_pick;
    QList<DateChip *> m_chips;
    QScrollArea *m_scroll;
    QWidget *m_row;
    QHBoxLayout *m_rowLayout;
    QWidget *m_stripRow;
    QHBoxLayout *m_stripLayout;
};

// One chip: "TODAY" or the weekday over the day of the month.
class DateChip : public QAbstractButton
{
    Q_OBJECT
public:
    DateChip(const QString &day, bool today, QWidget *parent = nullptr);
    QString day() const { return m_day; }
    QString topLine() const;
    QString dayOfMonth() const;
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // The fill as drawn now: a change of selection moves it over 150 ms
    // (at once under reduced motion).
    QColor shownFill() const;
    void setPickable(bool pickable);
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateGlow();

    QString m_day;
    bool m_today;
    bool m_selected = false;
    AnimatedValue *m_selection;
    QPointer<Outset> m_glow;
};

} // namespace vuv::employee
