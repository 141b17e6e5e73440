#pragma once

#include "data/api/AccountRecords.h"
#include "platform/providers/AsyncValue.h"
#include "platform/providers/Providers.h"
#include "widgets/Screen.h"

#include <QDate>

namespace vuv {
class VuvIconButton;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

class MonthSwitcher;
class PageTitle;

// "/attendance": one month of the employee's attendance as HR marked it,
// stepping from month to month between April of the year before the current
// financial year and the current month (arrow buttons, Left and Right keys).
// Refresh: the button, F5 or Ctrl+R reload the month shown.
class MyAttendanceScreen : public Screen
{
    Q_OBJECT
public:
    explicit MyAttendanceScreen(ProviderContainer *container = nullptr);

    QDate month() const { return m_month; }
    int direction() const { return m_dir; }
    // Moves by one month when the limits allow; false when refused.
    bool step(int step);
    void reload();

    enum class Shows { loading, error, month };
    Shows shows() const { return m_shows; }
    MonthSwitcher *switcher() const { return m_switcher; }
    QWidget *currentBody() const;
    VuvIconButton *previousButton() const { return m_previous; }
    VuvIconButton *nextButton() const { return m_next; }
    QString monthLabel() const;

    void shownAgain() override;

protected:
    void attached(ProviderContainer &container) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QDate today() const;
    bool atCurrent() const;
    bool atOldest() const;
    void watchMonth();
    void refresh();
    void refreshStepper();

    QDate m_month;
    int m_dir = 0;
    int m_pendingDir = 0;
    AsyncValue<MyAttendance> m_value;
    Subscription m_sub;
    Shows m_shows = Shows::loading;
    PageTitle *m_title;
    VuvIconButton *m_previous;
    VuvIconButton *m_next;
    VuvLabel *m_monthLabel;
    VuvIconButton *m_refresh;
    MonthSwitcher *m_switcher;
};

} // namespace vuv::employee
