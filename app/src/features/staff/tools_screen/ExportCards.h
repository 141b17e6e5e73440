#pragma once

#include "platform/providers/Providers.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace vuv {
class VuvButton;
}

namespace vuv::staff {
template<typename T>
class HrSelect;
}

namespace vuv::staff::tools {

// The three spreadsheet exports: employees, a month's attendance, a month's
// payroll. One export runs at a time and keeps the month it started with.
class ExportCards : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { employees, attendance, payroll };

    explicit ExportCards(ProviderContainer *container, QWidget *parent = nullptr);

    // 3 from 900 px, 2 from 560, else 1.
    static int columnsFor(int width);
    // Twelve (month key, label) pairs, newest first, from `today`'s month.
    static QList<QPair<QString, QString>> monthChoices(QDate today);
    // "Employees_Dec2026.xlsx" and the like.
    static QString fileName(Kind kind, const QString &monthKey);

    std::optional<Kind> running() const { return m_running; }
    VuvButton *button(Kind kind) const { return m_buttons.value(int(kind)); }
    HrSelect<QString> *monthSelect(Kind kind) const;
    QString month(Kind kind) const;
    void setMonth(Kind kind, const QString &monthKey);
    void run(Kind kind);
    QWidget *grid() const { return m_grid; }

private:
    QCoro::Task<void> exporting(Kind kind);
    void setRunning(std::optional<Kind> kind);

    QPointer<ProviderContainer> m_container;
    QString m_attMonth;
    QString m_payMonth;
    std::optional<Kind> m_running;
    QList<VuvButton *> m_buttons;
    HrSelect<QString> *m_attSelect;
    HrSelect<QString> *m_paySelect;
    QWidget *m_grid;
};

} // namespace vuv::staff::tools
