#pragma once

#include "data/local/OutboxItem.h"
#include "features/employee/garden/GardenModel.h"
#include "features/employee/reports/ReportRow.h"
#include "models/DprReport.h"
#include "state/ReportDay.h"

#include <QHash>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace vuv {
class RowKeys;
}

namespace vuv::employee {

class EnterUp;

// One day of the report list and where it came from.
struct ListEntry
{
    enum class Kind { report, queued, missed };
    Kind kind = Kind::report;
    QString day;
    std::optional<DprReport> report;
    std::optional<OutboxItem> queued;
    std::optional<MissedDay> missed;
};

// A day of the list that holds one row: the row's look decides whether it is
// rebuilt, the holder itself stays for as long as the day is listed.
class ListRow : public QWidget
{
    Q_OBJECT
public:
    explicit ListRow(QWidget *parent = nullptr);
    void setRow(const RowLook &look, std::function<void()> onTap, std::function<void()> onAction);
    ReportRowFrame *frame() const { return m_frame; }

private:
    ReportRowFrame *m_frame = nullptr;
};

// The employee's days, newest first in month sections: filed reports, reports
// waiting in the outbox and working days without a report; the empty state
// when there is nothing; a "Couldn't refresh" card above the rows when the
// last load failed. Rows are kept by day across reloads, so only a new day's
// row enters.
class ReportList : public QWidget
{
    Q_OBJECT
public:
    struct Data
    {
        QList<DprReport> reports;
        QList<OutboxItem> outbox;
        std::optional<GardenModel> garden;
        bool gardenOn = true;
        std::optional<QString> selected;
        std::exception_ptr error;
        // The filings on their way (the session's and the outbox's), by day.
        QMap<QString, FilingRun> filings;
    };
    struct Actions
    {
        std::function<void(const QString &day)> open;
        std::function<void(const QString &day)> file;
        std::function<void()> retry;
    };

    explicit ReportList(Actions actions, QWidget *parent = nullptr);
    void setData(const Data &data);

    // The three passes: missed days not filed, then the reports, then the
    // outbox items not on the server or refused by it; newest first. A day
    // whose first filing is on its way has its row too.
    static QList<ListEntry> merge(const QList<DprReport> &reports, const QList<OutboxItem> &outbox,
                                  const std::optional<GardenModel> &garden,
                                  const QMap<QString, FilingRun> &filings = {});
    // The row of one entry.
    static RowLook lookFor(const ListEntry &entry, const Data &data, const QString &today);
    // The line of a missed day's row.
    static QString missedLine(const MissedDay &day, int backfillDays, bool gardenOn);
    // How long the n-th row (from 0) waits before it enters.
    static int enterDelayMs(int position) { return position < 8 ? 40 * position : 0; }

    // For tests: what is shown.
    QStringList days() const { return m_order; }
    ListRow *rowFor(const QString &day) const;
    EnterUp *entranceFor(const QString &day) const { return m_rows.value(day); }
    QStringList sectionTitles() const;
    bool showsEmpty() const { return m_empty != nullptr; }
    bool showsError() const { return m_error != nullptr; }
    QString emptyLine() const { return m_emptyLine; }

private:
    Actions m_actions;
    QVBoxLayout *m_column;
    QWidget *m_error = nullptr;
    QWidget *m_empty = nullptr;
    std::optional<bool> m_emptyGarden;
    QString m_emptyLine;
    QList<QWidget *> m_sections;
    QHash<QString, EnterUp *> m_rows;
    QStringList m_order;
    RowKeys *m_keys;
};

} // namespace vuv::employee
