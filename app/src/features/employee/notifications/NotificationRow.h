#pragma once

#include "models/AppNotification.h"

#include <QDate>
#include <QWidget>

#include <functional>

namespace vuv {
class AnimatedValue;
}

namespace vuv::employee {

// One notification: its kind's icon, the title (bold while unread), the
// detail line and, while unread, a tinted background and a dot. A click,
// Enter or Space runs its action. Screen readers hear one label, and a button
// only when the notification leads somewhere.
class NotificationRow : public QWidget
{
    Q_OBJECT
public:
    NotificationRow(const AppNotification &n, QWidget *parent = nullptr);
    void setData(const AppNotification &n, const QString &petName, bool unread, QDate today);
    void setOnPressed(std::function<void()> action) { m_action = std::move(action); }

    const AppNotification &notification() const { return m_n; }
    bool isUnread() const { return m_unread; }
    bool leadsSomewhere() const;
    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    // The detail as drawn at the row's width: at most two lines, the time
    // at the end of the last.
    QString shownDetail() const { return detailFor(textWidth(width())); }
    void press();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    qreal textWidth(int width) const;
    QString detailFor(qreal textWidth) const;

    AppNotification m_n;
    QString m_title;
    QString m_detail;
    QString m_body;
    QString m_time;
    bool m_unread = false;
    bool m_hovered = false;
    bool m_focusShown = false;
    AnimatedValue *m_tint;
    std::function<void()> m_action;
};

} // namespace vuv::employee
