#pragma once

#include "models/DprReport.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QStackedLayout;

namespace vuv {
class AnimatedValue;
class RowKeys;
class ProviderContainer;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class HrEmpty;
class HrIn;
class ReportDetailPane;
class ReportRow;

// The filed tab's content once the day's reports are known: the list of
// rows (or its empty block) and, in the split layout, the selected report's
// review pane beside it. Rows are keyed by report id and kept across reloads.
class FiledBody : public QWidget
{
    Q_OBJECT
public:
    static constexpr int wideListFrom = 1100;
    static constexpr int wideList = 380;
    static constexpr int narrowList = 340;
    static constexpr int crossFadeMs = 250;

    struct State
    {
        QList<DprReport> all;
        QList<DprReport> filtered;
        bool split = true;
        std::optional<qint64> selected;
        QString dayWords;
    };

    FiledBody(ProviderContainer *container, std::function<void(qint64)> onTap, std::function<void()> onClearFilters,
              QWidget *parent = nullptr);

    void setState(const State &state);
    // Rows on show, in order.
    QList<ReportRow *> rows() const;
    ReportRow *row(qint64 id) const;
    // Null unless the split layout shows a report.
    ReportDetailPane *detail() const { return m_detail; }
    VuvLabel *selectHint() const { return m_hint; }
    // Null while there are rows to show.
    HrEmpty *emptyBlock() const { return m_empty; }
    QWidget *listColumn() const { return m_list; }
    // Scrolls the list so that the row of `id` is in view.
    void reveal(qint64 id);
    // Told when the keyboard (or a click) puts the focus on a report's row.
    void setOnCurrent(std::function<void(qint64)> onCurrent) { m_onCurrent = std::move(onCurrent); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class EmptyKind { none, noneFiled, noMatch };
    void showEmpty(EmptyKind kind, const QString &dayWords);
    void showDetail(std::optional<qint64> id);
    void placeList();

    QPointer<ProviderContainer> m_container;
    std::function<void(qint64)> m_onTap;
    std::function<void()> m_onClear;
    std::function<void(qint64)> m_onCurrent;
    State m_state;
    QWidget *m_list;
    QWidget *m_line;
    QScrollArea *m_scroll;
    QWidget *m_rowsHolder;
    HrEmpty *m_empty = nullptr;
    EmptyKind m_emptyKind = EmptyKind::none;
    QString m_emptyWords;
    QWidget *m_side;
    VuvLabel *m_hint;
    ReportDetailPane *m_detail = nullptr;
    AnimatedValue *m_fade;
    RowKeys *m_keys;
    QHash<qint64, HrIn *> m_rows;
};

} // namespace vuv::staff
