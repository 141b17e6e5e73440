#pragma once

#include "models/DprComment.h"

#include <QWidget>

namespace vuv {
class VuvLabel;
}

namespace vuv::employee {

// The speech bubble of a comment: the employee's own in the primary colour
// with its sharp corner at the top right, staff's on white (the high container
// colour in the dark theme) with a light shadow and the sharp corner at the
// top left.
class CommentBubble : public QWidget
{
    Q_OBJECT
public:
    CommentBubble(const QString &body, bool own, QWidget *parent = nullptr);
    VuvLabel *label() const { return m_label; }
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_own;
    VuvLabel *m_label;
};

// One comment of a report's thread: avatar, bubble and the line under it
// (who and when). The employee's own stand at the right.
class CommentRow : public QWidget
{
    Q_OBJECT
public:
    explicit CommentRow(const DprComment &comment, QWidget *parent = nullptr);

    const DprComment &comment() const { return m_comment; }
    CommentBubble *bubble() const { return m_bubble; }
    QString metaText() const;
    // At most 70 % of the window's width, and never wider than the row leaves.
    int bubbleMaxWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitBubble();

    DprComment m_comment;
    CommentBubble *m_bubble;
    VuvLabel *m_meta;
};

} // namespace vuv::employee
