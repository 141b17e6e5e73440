#pragma once

#include "ui/Pressable.h"

#include <QWidget>

#include <functional>

namespace vuv {
class VuvLabel;
}

namespace vuv::employee {

class HeadingLabel;

// The notification bell: a round button with a dot while something is unread.
class BellButton : public Pressable
{
    Q_OBJECT
public:
    explicit BellButton(QWidget *parent = nullptr);
    void setUnread(qint64 unread);
    qint64 unread() const { return m_unread; }
    QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_unread = 0;
};

// The Today page's header: the date, the greeting and the bell.
class TodayHeader : public QWidget
{
    Q_OBJECT
public:
    TodayHeader(std::function<void()> onBell, std::function<void()> onRefresh, QWidget *parent = nullptr);
    void setData(const QString &dateLine, const QString &greetingLine, qint64 unread);

    VuvLabel *dateLabel() const;
    HeadingLabel *greetingLabel() const { return m_greeting; }
    BellButton *bell() const { return m_bell; }
    QWidget *refreshButton() const { return m_refresh; }

private:
    VuvLabel *m_date;
    HeadingLabel *m_greeting;
    BellButton *m_bell;
    QWidget *m_refresh;
};

} // namespace vuv::employee
