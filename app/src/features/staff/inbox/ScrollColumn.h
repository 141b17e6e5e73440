#pragma once

#include <QScrollArea>
#include <QWidget>

namespace vuv::staff {

// The content of a vertical scroll area whose height follows its width.
// Wrapped labels give their height at a narrow width as their minimum; a
// plain widget would add those up into a minimum height and scroll a column
// that fits. This one has no minimum of its own and lays itself out by
// height-for-width.
class ScrollContent : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollContent(QWidget *parent = nullptr);
    QSize minimumSizeHint() const override { return {0, 0}; }
};

// A frameless, transparent scroll area over `content` that scrolls up and
// down only.
QScrollArea *verticalScroll(QWidget *content, QScrollArea *area = nullptr);

} // namespace vuv::staff
