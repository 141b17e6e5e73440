#pragma once

#include "data/api/StaffRecords.h"
#include "features/staff/inbox/ScrollColumn.h"
#include "features/staff/widgets/AsyncPane.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

namespace vuv {
class ProviderContainer;
class VuvButton;
} // namespace vuv

namespace vuv::staff {

class MissingBody;

// Who has not filed on the inbox's day, with reminders. The pane belongs to
// one day: the inbox makes a new one when its day changes, so the employees
// reminded from here are those reminded for that day, and an answer that
// arrives after the day changed marks nothing on the new day.
class MissingPane : public QWidget
{
    Q_OBJECT
public:
    static constexpr int compactBelow = 760;
    static constexpr int controlWidth = 170;

    MissingPane(ProviderContainer *container, QString dayKey, std::function<void()> retry, QWidget *parent = nullptr);

    // "in office", "absent", … "weekly off".
    static QString attendanceWord(AttendanceCode code);
    // "P · in office", "WFH½ · half paid"; "Not marked" without a code.
    static QString attendanceText(const std::optional<AttendanceCode> &code);
    // "Never", "3 Mar", "3 Mar · 6:42 PM".
    static QString lastFiledText(const MissingReport &row);
    // The bold start of the banner: "1 person hasn't filed today.", "3 people haven't filed.".
    static QString bannerLead(qsizetype rows, bool today);
    static QString bannerRest();

    QString dayKey() const { return m_dayKey; }
    void setRows(const AsyncValue<QList<MissingReport>> &rows);
    // The rows last known (kept while they reload).
    const QList<MissingReport> &rows() const { return m_rows; }
    bool isReminded(const MissingReport &row) const;
    QList<MissingReport> pendingRows() const;
    bool isBusy() const { return m_busy; }
    AsyncPane<QList<MissingReport>> *asyncPane() const { return m_pane; }
    // Null until rows are known.
    MissingBody *body() const;

    // Sends one reminder request for `rows`.
    QCoro::Task<void> remind(QList<MissingReport> rows);

private:
    void setBusy(bool busy);
    void refreshBody();

    QPointer<ProviderContainer> m_container;
    const QString m_dayKey;
    QList<MissingReport> m_rows;
    QSet<QString> m_reminded;
    bool m_busy = false;
    AsyncPane<QList<MissingReport>> *m_pane;
};

// The rows of the missing pane: the banner with "Remind all", then a table
// or (compact) one card per row.
class MissingBody : public ScrollContent
{
    Q_OBJECT
public:
    explicit MissingBody(MissingPane *pane, QWidget *parent = nullptr);

    void refresh();
    bool isCompact() const { return m_compact; }
    VuvButton *remindAllButton() const { return m_remindAll; }
    // The banner's whole sentence.
    QString bannerText() const;
    int bannerTextWidth() const;
    // The per-row controls in row order: a "Send reminder" button or the
    // "Reminder sent" pill.
    QList<QWidget *> controls() const { return m_controls; }
    QWidget *emptyBlock() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildRows();
    bool wantsCards() const;

    MissingPane *m_pane;
    bool m_compact = false;
    // The narrowest the table reads whole at the text size it was last made at.
    int m_tableNeed = 0;
    qreal m_builtScale = 0;
    QWidget *m_banner;
    QWidget *m_sentence;
    VuvButton *m_remindAll;
    QWidget *m_rowsHolder;
    QWidget *m_empty = nullptr;
    QList<QWidget *> m_controls;
};

} // namespace vuv::staff
