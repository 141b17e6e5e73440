#pragma once

#include "features/employee/garden/GardenModel.h"
#include "features/employee/today/TodayTexts.h"
#include "ui/VuvCard.h"

#include <functional>

namespace vuv {
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

// The main card of the Today page with the garden off: the same facts as
// plain text and one button.
class PlainTodayCard : public VuvCard
{
    Q_OBJECT
public:
    PlainTodayCard(std::function<void()> onFile, std::function<void()> onView, QWidget *parent = nullptr);
    void setData(const GardenModel &model, const FiledInfo &filed);

    static QString headline(const GardenModel &model, const FiledInfo &filed);
    QString headlineText() const;
    QString tillText() const; // empty when hidden
    VuvButton *button() const { return m_button; }

private:
    VuvLabel *m_streak;
    VuvLabel *m_headline;
    VuvLabel *m_till;
    VuvButton *m_button;
    std::function<void()> m_onFile;
    std::function<void()> m_onView;
    bool m_viewAction = false;
};

} // namespace vuv::employee
