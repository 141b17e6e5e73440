#pragma once

#include <QWidget>

namespace vuv {

class VuvLabel;

// Shown while too many attempts keep the sign-in form locked: a ring that
// empties as the lock runs out and the time left.
class LockoutCard : public QWidget
{
    Q_OBJECT
public:
    explicit LockoutCard(QWidget *parent = nullptr);

    void setState(int secondsLeft, int lockLength, const QString &clock, bool staff);

    QString message() const;
    // Share of the lock still to run, 0..1.
    qreal progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VuvLabel *m_title;
    VuvLabel *m_message;
    qreal m_progress = 0;
};

} // namespace vuv
