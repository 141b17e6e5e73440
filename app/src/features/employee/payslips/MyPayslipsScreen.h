#pragma once

#include "data/api/AccountRecords.h"
#include "platform/providers/AsyncValue.h"
#include "widgets/Screen.h"

#include <QHash>

class QVBoxLayout;

namespace vuv {
class VuvIconButton;
}

namespace vuv::employee {

class EnterUp;
class HeroSlip;
class LoadError;
class PageTitle;
class PendingRow;
class SlipRow;

// The employee's payslips: the year's net pay so far, the latest slip as a
// large card, the month still being prepared, and the earlier slips of this
// year and of previous years. Opening a slip pushes "/payslips/<month>".
class MyPayslipsScreen : public Screen
{
    Q_OBJECT
public:
    explicit MyPayslipsScreen(ProviderContainer *container = nullptr);

    // What a test reads.
    PageTitle *pageTitle() const { return m_title; }
    HeroSlip *hero() const { return m_hero; }
    PendingRow *pending() const { return m_pending; }
    LoadError *loadError() const { return m_error; }
    bool showsSkeleton() const { return m_skeleton != nullptr; }
    bool showsEmpty() const { return m_empty != nullptr; }
    bool showsFirstSlipNote() const { return m_firstNote != nullptr; }
    // Month keys of the rows, in the order shown.
    QStringList thisYearMonths() const;
    QStringList previousYearMonths() const;
    SlipRow *row(const QString &monthKey) const;
    // The entrance of a row of this year; null for the others.
    EnterUp *entranceOf(const QString &monthKey) const;
    VuvIconButton *refreshButton() const { return m_refresh; }

    void reload();

protected:
    void attached(ProviderContainer &container) override;

private:
    void refresh();
    void clearBody();
    void showData(const MyPayslips &data);
    SlipRow *rowFor(const PayslipSummary &slip, bool animated, int index);

    AsyncValue<MyPayslips> m_value;
    PageTitle *m_title;
    VuvIconButton *m_refresh;
    QVBoxLayout *m_body;
    // Body parts; null when not shown.
    QWidget *m_skeleton = nullptr;
    LoadError *m_error = nullptr;
    HeroSlip *m_hero = nullptr;
    QWidget *m_heroEntrance = nullptr;
    PendingRow *m_pending = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_firstNote = nullptr;
    QWidget *m_thisYearLabel = nullptr;
    QWidget *m_previousLabel = nullptr;
    // Rows by month key; a row that survives a refresh keeps its widget, so
    // its entrance does not play again.
    QHash<QString, SlipRow *> m_rows;
    QHash<QString, QWidget *> m_rowHolders; // the row or its EnterUp
    QStringList m_thisYear;
    QStringList m_previous;
};

} // namespace vuv::employee
