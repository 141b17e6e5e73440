#pragma once

#include "features/staff/widgets/HrTabs.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace vuv {
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class HrTextButton;
class PeriodStepper;

// The two views of the attendance page, in their order.
enum class AttendanceView { daily, monthly };

// The attendance page's toolbar: the view tabs and the period stepper at the
// left; the day's defaults with their "Settings" link and "Mark all present"
// (daily), or "Export to Excel" (monthly), at the right. The two groups stand
// apart on one line while they fit, else one above the other; each wraps
// within itself where even that is too narrow.
class AttendanceToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit AttendanceToolbar(QWidget *parent = nullptr);

    void setView(AttendanceView view);
    void setOnView(std::function<void(AttendanceView)> onView);
    // "Defaults 09:30 – 18:30 · " before the link; hidden when empty.
    void setDefaults(const QString &defaultIn, const QString &defaultOut);
    void hideDefaults();
    void setOnSettings(std::function<void()> onSettings);
    void setOnMarkAll(std::function<void()> onMarkAll);
    void setOnExport(std::function<void()> onExport);
    void setExportBusy(bool busy);

    HrTabs<AttendanceView> *tabs() const { return m_tabs; }
    PeriodStepper *stepper() const { return m_stepper; }
    VuvLabel *defaultsLabel() const { return m_defaults; }
    HrTextButton *settingsLink() const { return m_settings; }
    VuvButton *markAllButton() const { return m_markAll; }
    VuvButton *exportButton() const { return m_export; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    // The tabs and the stepper's height at `width`: one line, or two where they do not fit.
    int leftHeight(int width) const;
    // The defaults and the buttons at `width`: one line, or more where they do not fit.
    int rightHeight(int width) const;

    QWidget *m_left;
    QWidget *m_right;
    QWidget *m_defaultsGroup;
    HrTabs<AttendanceView> *m_tabs;
    PeriodStepper *m_stepper;
    VuvLabel *m_defaults;
    HrTextButton *m_settings;
    VuvButton *m_markAll;
    VuvButton *m_export;
};

} // namespace vuv::staff
