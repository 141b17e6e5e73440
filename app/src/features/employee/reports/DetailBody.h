#pragma once

#include "state/ReportDay.h"

#include "data/api/AccountRecords.h"
#include "settings/AppSettings.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace vuv {
class VuvBanner;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

class EnterUp;

// A filed report on its page: what staff did with it, whether it may still be
// edited, the task counts and tiles, the notes and the comment thread. Comment
// rows are kept by id across reloads; only ids handed in as fresh rise in,
// once.
class DetailBody : public QWidget
{
    Q_OBJECT
public:
    struct Data
    {
        ReportWithEditState report;
        DprSettings settings;
        bool garden = true;
        QSet<qint64> freshComments;
        // `report` carries words saved on this computer that wait to be sent.
        bool queuedEdit = false;
        // An edit or a resubmission of the report is on its way.
        std::optional<FilingRun> run;
    };

    explicit DetailBody(std::function<void(const QString &day)> onEdit, QWidget *parent = nullptr);
    void setData(const Data &data);

    // The texts of the status banner and the edit line.
    static std::optional<QString> statusTitle(const DprReport &report);
    static QString reviewLine(const DprReport &report, bool garden);
    static std::optional<QString> sentBackQuote(const DprReport &report);
    static std::optional<QString> editLine(const ReportWithEditState &report, const DprSettings &settings);
    static QString editableText(const std::optional<QDateTime> &until);

    // For tests: what is shown.
    QWidget *statusBanner() const { return m_banner; }
    // The banner that says the words shown wait on this computer, else null.
    VuvBanner *queuedBanner() const { return m_queued; }
    QWidget *editBox() const { return m_editBox; }
    QString editText() const;
    QStringList countTexts() const { return m_counts; }
    int taskTileCount() const { return m_tileCount; }
    QString roadblocksText() const;
    QList<EnterUp *> commentRows() const;
    bool showsNoComments() const;

private:
    void rebuildTop(const Data &data);
    void reconcileComments(const Data &data);

    std::function<void(const QString &)> m_onEdit;
    QVBoxLayout *m_column;
    QWidget *m_top = nullptr;
    QWidget *m_banner = nullptr;
    VuvBanner *m_queued = nullptr;
    QWidget *m_editBox = nullptr;
    VuvLabel *m_editLabel = nullptr;
    VuvLabel *m_roadblocks = nullptr;
    QStringList m_counts;
    int m_tileCount = 0;
    QWidget *m_commentsHolder;
    QVBoxLayout *m_comments;
    VuvLabel *m_noComments;
    QHash<qint64, EnterUp *> m_rows;
    QList<qint64> m_order;
    std::optional<Data> m_shown;
};

} // namespace vuv::employee
