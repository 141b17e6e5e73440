#pragma once

// The Today page's side cards: who watered the garden last, and the next
// holiday.

#include "calendar/Holiday.h"
#include "features/employee/today/TodayTexts.h"
#include "ui/VuvCard.h"

#include <QWidget>

#include <functional>

namespace vuv {
class VuvAvatar;
class VuvLabel;
} // namespace vuv
class QBoxLayout;

namespace vuv::employee {

class WateredCard : public VuvCard
{
    Q_OBJECT
public:
    WateredCard(QWidget *parent = nullptr);
    // `onTap` empty: the card does not react to taps.
    void setData(const Watering &watering, bool gardenOn, std::function<void()> onTap);

    QString line() const;
    QString body() const;
    // The body as it is drawn: at most three lines at the normal text size
    // (more at a larger one), cut with "…".
    QString shownBody() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeReportPart();

    QBoxLayout *m_line = nullptr;
    VuvAvatar *m_avatar;
    QWidget *m_badge;
    VuvLabel *m_who;
    VuvLabel *m_report;
    VuvLabel *m_body;
    int m_bodyLines = 0;
};

class HolidayCard : public QWidget
{
    Q_OBJECT
public:
    explicit HolidayCard(QWidget *parent = nullptr);
    void setData(const Holiday &holiday, int days);

    QString title() const;
    QString subtitle() const;

    static QString titleFor(const QString &name, int days);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VuvLabel *m_title;
    VuvLabel *m_subtitle;
};

} // namespace vuv::employee
