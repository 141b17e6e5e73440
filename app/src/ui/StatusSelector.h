#pragma once

#include "enums/TaskStatus.h"
#include "theme/Typography.h"
#include "ui/VuvSegmented.h"

#include <QPainterPath>

#include <functional>

namespace vuv {

// The three-way picker of a task's status: a pill track whose chosen option
// takes the colours of its status. Every tap reports, the chosen option
// included; without a change handler the picker is read-only.
class StatusSelector : public SegmentTrack
{
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(TaskStatus)>;

    explicit StatusSelector(QWidget *parent = nullptr);

    void setValue(TaskStatus status);
    TaskStatus value() const { return m_value; }
    void setOnChanged(ChangeHandler handler);
    bool isInteractive() const override { return bool(m_onChanged); }
    int chosenIndex() const override;
    QString segmentLabel(int index) const override;
    void activate(int index) override;

    // The option's shown text ("Done", "In progress", "Delayed") and its accessible label.
    static QString shownText(TaskStatus status);
    static QString accessibleLabel(TaskStatus status);
    static char32_t icon(TaskStatus status);

    // How far option `index` has turned into its chosen look (0..1).
    qreal chosenAmount(int index) const;
    // Whether option `index` shows its text whole at the current width
    // (without its icon when the option is too narrow for both).
    bool textFits(int index) const;
    // The outline of option `index`'s chosen pill as it is painted: a
    // capsule, or rounded less where its label takes two lines, so the
    // lines stay inside it.
    QPainterPath segmentShape(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Whether a label too long for its option's line goes on to a second
    // line (a larger desktop text at a phone's width), the track growing.
    bool wrapsLabels() const;
    // Whether `text` in `style` shows whole within `room`, on the lines it may take.
    bool showsWhole(const QString &text, const TextStyle &style, qreal room) const;
    static TextStyle wrappedStyle(const QString &text, const TextStyle &style, qreal room);
    // The corner of the track.
    qreal trackRadius() const;
    // The box of option `index`'s chosen pill, and its corner.
    QRectF segmentPill(int index, qreal *corner) const;

    TaskStatus m_value = TaskStatus::inProgress;
    ChangeHandler m_onChanged;
    QList<AnimatedValue *> m_chosen;
};

} // namespace vuv
