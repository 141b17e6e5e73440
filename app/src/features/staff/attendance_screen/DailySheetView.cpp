/*
 * Lays out the daily sheet as one scrolling column: toolbar, banner, hint, then the rows as a
 * table or as cards. sync() is the entry point after a change in the model: it sets the banner and
 * the hint, then either refreshes the row widgets in place or builds them anew when the ids or
 * their order differ. A resize that crosses the table's minimum width rebuilds the rows as well.
 * All row values are read from the model through dataFor(), so the view keeps no edits of its own.
 */
#include "features/staff/attendance_screen/DailySheetView.h"

#include "features/staff/attendance_screen/AttendanceToolbar.h"
#include "features/staff/attendance_screen/DailySheetModel.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTable.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Typography.h"
#include "ui/VuvBanner.h"
#include "ui/VuvLabel.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {
constexpr char32_t kDailySheetViewGroup = 0xE7EF;
} // namespace

DailySheetView::DailySheetView(AttendanceToolbar *toolbar, const DailySheetModel &model, ActionsFor actionsFor,
                               QWidget *parent)
    : ScrollColumn(parent), m_model(model), m_actionsFor(std::move(actionsFor))
{
    // The item positions matter: 0 toolbar, 1 gap, 2 banner, 3 gap, 4 hint, 5 gap, 6 stretch.
    // sync() resizes the gaps at 3 and 5 by index, so an item added before them must shift those
    // numbers.
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(0);
    m_column->setContentsMargins(16, 16, 16, 96);
    m_column->addWidget(toolbar);
    m_column->addSpacing(14);
    m_banner = new VuvBanner(BannerKind::info, QString());
    m_column->addWidget(m_banner);
    m_column->addSpacing(12);
    m_hint = new VuvLabel(QString(), vuvText(12.5));
    m_hint->setColorRole(&ColorRoles::onSurfaceVariant);
    m_hint->setWordWrap(true);
    m_column->addWidget(m_hint);
    m_column->addSpacing(12);
    m_column->addStretch(1);
}

int DailySheetView::marginFor(int width)
{
    return width >= 600 ? 28 : 16;
}

void DailySheetView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int margin = marginFor(event->size().width());
    if (m_column->contentsMargins().left() != margin)
        m_column->setContentsMargins(margin, 16, margin, 96);
    // The margins are taken off both sides first: a width of 700 leaves 700 - 56 = 644 for the
    // table. Large text asks for cards at any width.
    const bool cards = event->size().width() - 2 * margin < tableMinWidth || largeText();
    // A DayRow gets its form when it is constructed, so a switch needs new rows. Before the first
    // sync() there are none, and only the choice is noted.
    if (m_built && cards != m_cards) {
        m_cards = cards;
        rebuildRows();
    } else {
        m_cards = cards;
    }
}

void DailySheetView::sync(QDate date)
{
    m_date = date;
    const std::optional<AttendanceSheet> &sheet = m_model.sheet();
    const bool locked = m_model.isLocked();
    if (!sheet) {
        m_banner->hide();
        m_hint->hide();
    } else if (locked) {
        m_banner->setKind(BannerKind::locked);
        m_banner->setTitle(monthYear(date) + QStringLiteral(" payroll is finalised"));
        m_banner->setMessage(QStringLiteral("Attendance for this month is locked. An Admin can reopen the month in "
                                            "Payroll."));
        m_banner->show();
    } else if (sheet->dayKind != QStringLiteral("working")) {
        // Any kind other than "working" and "holiday" is shown as a weekly off.
        const bool holiday = sheet->dayKind == QStringLiteral("holiday");
        m_banner->setKind(BannerKind::info);
        m_banner->setTitle(holiday ? QStringLiteral("Holiday · ") + sheet->holidayName.value_or(QString())
                                   : QStringLiteral("Weekly off"));
        m_banner->setMessage(QStringLiteral("Rows are pre-filled as ") +
                             (holiday ? QStringLiteral("H") : QStringLiteral("WO")) +
                             QStringLiteral(". Change anyone who worked."));
        m_banner->show();
    } else {
        m_banner->hide();
    }
    const int unsaved = m_model.unsavedCount();
    m_hint->setVisible(sheet && !locked && unsaved > 0);
    if (unsaved > 0)
        m_hint->setText(DailySheetModel::hintText(unsaved));
    // The spacing after a hidden item goes with it.
    m_column->itemAt(3)->spacerItem()->changeSize(0, m_banner->isVisible() ? 12 : 0);
    m_column->itemAt(5)->spacerItem()->changeSize(0, m_hint->isVisible() ? 12 : 0);
    // A spacer's changeSize() does not tell its layout, so without this the old gaps could stay.
    m_column->invalidate();

    // With the same ids in the same order the row widgets are kept and only get new data, so an
    // edit to one row does not replace the widgets.
    if (!m_built || m_order != m_model.ids()) {
        // A width of 0 says nothing about the space to come, so the earlier choice stands.
        m_cards = width() > 0 ? width() - 2 * marginFor(width()) < tableMinWidth || largeText() : m_cards;
        rebuildRows();
    } else {
        syncRows();
    }
}

DayRow::Data DailySheetView::dataFor(const QString &id) const
{
    const AttendanceSheetRow *row = m_model.row(id);
    // An id the model does not know gives an empty row instead of reading through null.
    return {row ? *row : AttendanceSheetRow{},
            m_model.edit(id),
            m_model.isPending(id),
            !m_model.hasSavedEntry(id),
            m_model.isLocked(),
            m_model.sheet() ? m_model.sheet()->defaults : AttendanceSettings{}};
}

void DailySheetView::rebuildRows()
{
    m_built = true;
    if (m_rowsHolder) {
        m_column->removeWidget(m_rowsHolder);
        // Deletion waits for the event loop, so a rebuild started from within a row does not
        // destroy that row while its code still runs.
        m_rowsHolder->deleteLater();
    }
    // The old rows go with their holder; dropping their pointers here keeps syncRows() from
    // reaching them.
    m_rows.clear();
    m_order = m_model.ids();
    m_empty = nullptr;

    if (m_order.isEmpty()) {
        auto *card = new HrCard(new HrEmpty(kDailySheetViewGroup, QStringLiteral("Nobody to mark"),
                                            QStringLiteral("Active employees appear here from their joining date.")));
        m_empty = card;
        m_rowsHolder = card;
    } else {
        auto *list = new QWidget;
        m_rowsColumn = new QVBoxLayout(list);
        m_rowsColumn->setContentsMargins(0, 0, 0, 0);
        m_rowsColumn->setSpacing(m_cards ? 8 : 0);
        if (!m_cards)
            m_rowsColumn->addWidget(new HrTableHeader(DayRow::columns()));
        for (const QString &id : std::as_const(m_order)) {
            auto *row = new DayRow(m_cards, m_actionsFor(id));
            row->setData(dataFor(id));
            m_rows.insert(id, row);
            m_rowsColumn->addWidget(row);
        }
        // Cards stand apart with gaps of 8, while table rows share one card without margins.
        m_rowsHolder = m_cards ? list : static_cast<QWidget *>(new HrCard(list, QMargins(0, 0, 0, 0)));
    }
    // The last item is the stretch, so the rows go just before it and the spare height stays below
    // them.
    m_column->insertWidget(m_column->count() - 1, m_rowsHolder);
}

void DailySheetView::syncRows()
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->setData(dataFor(it.key()));
}

} // namespace vuv::staff
