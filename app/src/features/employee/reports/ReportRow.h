#pragma once

#include "models/DprReport.h"
#include "ui/Pressable.h"
#include "ui/VuvPill.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace vuv {
class AnimatedValue;
}

namespace vuv::employee {

// The state badge of a report row.
enum class RowBadge { reviewed, approved, sentBack, newBloom, queued, failed };
// The look of a report row.
enum class RowStyle { normal, fresh, missed, selected };

// A report counts as watered once staff reviewed, approved or commented on
// it. The list's copy may carry only the comment count.
bool isWatered(const DprReport &report);

// A state badge: a bold pill with its text, icon and colours.
class ReportBadge : public VuvPill
{
    Q_OBJECT
public:
    explicit ReportBadge(RowBadge badge, QWidget *parent = nullptr);
    RowBadge badge() const { return m_badge; }
    PillLook look() const override { return lookFor(m_badge); }
    static PillLook lookFor(RowBadge badge);

private:
    RowBadge m_badge;
};

// The line of task counts under a row's title: a marker and the number for
// each status present, the watered mark, and a note.
class TaskCounters : public QWidget
{
    Q_OBJECT
public:
    TaskCounters(const QList<DprTask> &tasks, bool watered, const std::optional<QString> &note = std::nullopt,
                 QWidget *parent = nullptr);
    // What screen readers hear for the counts ("2 completed, 1 delayed").
    QString spoken() const { return m_spoken; }
    bool showsWatered() const { return m_watered; }

private:
    QString m_spoken;
    bool m_watered;
};

// Everything a row shows; two rows with equal looks look the same.
struct RowLook
{
    enum class Tap { none, open, edit };

    QString day;
    QString title;
    QString subtitle;
    QList<DprTask> tasks;
    bool watered = false;
    std::optional<QString> note;
    // Shown in place of the counts, in the error colour.
    std::optional<QString> error;
    std::optional<RowBadge> badge;
    // A small "File now" button.
    bool fileNow = false;
    RowStyle style = RowStyle::normal;
    Tap tap = Tap::none;
    QString spokenLabel;

    bool operator==(const RowLook &) const = default;
};

// A filed report's row: badge by status (a fresh submitted one is a new
// bloom), the task count as title, the filing time, the counts with the
// watered mark, and the look (selected over fresh over normal).
RowLook reportRowLook(const DprReport &report, bool fresh, bool selected);

// The shared row: date tile, title and subtitle, counts, badge and action, on
// a surface in one of four looks; the whole row is one button when it has a
// tap action (Enter and Space open it too).
class ReportRowFrame : public Pressable
{
    Q_OBJECT
public:
    ReportRowFrame(const RowLook &look, std::function<void()> onTap, std::function<void()> onAction,
                   QWidget *parent = nullptr);

    const RowLook &look() const { return m_look; }
    // Another look for the same row: its colours change over 200 ms (at once
    // under reduced motion).
    void setStyle(RowStyle style, std::function<void()> onTap);
    QColor fillColor() const;
    // The fill as drawn now, part-way through a change of look.
    QColor shownFill() const;
    QColor borderColor() const;
    QColor tileColor() const;
    QColor tileTextColor() const;
    QWidget *actionButton() const { return m_action; }
    ReportBadge *badge() const { return m_badge; }
    TaskCounters *counters() const { return m_counters; }

    // The day number and weekday shown on the tile ("3", "TUE"); today's for
    // a key that does not read.
    static QPair<QString, QString> tileTexts(const QString &day);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void interactionUpdated() override;

private:
    static QColor fillColorFor(RowStyle style);
    static QColor borderColorFor(RowStyle style);
    static QColor tileColorFor(RowStyle style);
    static QColor tileTextColorFor(RowStyle style);
    static QColor fillFor(RowStyle style) { return fillColorFor(style); }

    RowLook m_look;
    RowStyle m_previousStyle;
    QWidget *m_content;
    AnimatedValue *m_change;
    QWidget *m_action = nullptr;
    ReportBadge *m_badge = nullptr;
    TaskCounters *m_counters = nullptr;
};

} // namespace vuv::employee
