/*
 * Lays out the directory: a toolbar placed by hand above a list that is a table or cards,
 * depending on the width and the text size. User input only calls the Actions; the result comes
 * back through setData(), which updates the controls and the list. rebuildList() makes new list
 * widgets when the form changes, while syncList() only refreshes rows, arrow and empty block. The
 * model and the delegate belong to the view and outlive each rebuilt list.
 */
#include "features/staff/employees_screen/DirectoryView.h"

#include "dates/Dates.h"
#include "features/staff/employees_screen/DirectoryDelegate.h"
#include "features/staff/employees_screen/DirectorySearch.h"
#include "features/staff/employees_screen/EmployeeCard.h"
#include "features/staff/widgets/EmployeeListModel.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrChip.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/PeopleListView.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/StripFade.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {
constexpr char32_t kArrowUp = 0xE5D8;
constexpr char32_t kArrowDown = 0xE5DB;
constexpr char32_t kPeople = 0xE7EF;
constexpr char32_t kDirectoryViewPersonAdd = 0xE7FE;
constexpr int kDirectoryViewGap = 12;
// The least room beside the search in which the chips still read as a row.
constexpr int kChipsMinWidth = 240;

} // namespace

QList<HrCol> DirectoryView::columns()
{
    // The order is fixed in two more places: paintTableRow() draws its cells by these indices, and
    // rebuildList() puts the sort arrow on index 0.
    return {{QStringLiteral("Name"), std::nullopt, 2.2},
            {QStringLiteral("ID"), 110.0},
            {QStringLiteral("Department"), std::nullopt, 1.4},
            {QStringLiteral("Designation"), std::nullopt, 1.6},
            {QStringLiteral("Joined"), 120.0},
            {QStringLiteral("Status"), 100.0}};
}

QString DirectoryView::joinedText(const std::optional<QString> &dayKey)
{
    const std::optional<QDate> day = parseDay(dayKey);
    return day ? dateShort(*day) : QStringLiteral("—");
}

DirectoryView::DirectoryView(Actions actions, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions)), m_model(new EmployeeListModel(this)),
      m_delegate(new DirectoryDelegate(this))
{
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(0);
    m_column->setContentsMargins(28, 16, 28, 28);

    m_toolbar = new QWidget;
    m_search = new DirectorySearch(m_toolbar);
    m_search->setOnChanged([this](const QString &text) { m_actions.search(text); });
    m_chipScroll = new QScrollArea(m_toolbar);
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setFocusPolicy(Qt::NoFocus);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setAutoFillBackground(false);
    m_chipScroll->viewport()->setAutoFillBackground(false);
    m_chips = new DeptChips;
    m_chips->setOnChanged([this](const std::optional<QString> &d) { m_actions.department(d); });
    m_chipScroll->setWidget(m_chips);
    fadeStripEdges(m_chipScroll);
    // Has to follow setWidget(), which turns the widget's background filling on.
    m_chips->setAutoFillBackground(false);
    m_status = new HrTabs<DirectoryStatus>(true, m_toolbar);
    m_status->setTabs({{DirectoryStatus::active, DirectoryFilter::statusLabel(DirectoryStatus::active)},
                       {DirectoryStatus::left, DirectoryFilter::statusLabel(DirectoryStatus::left)},
                       {DirectoryStatus::all, DirectoryFilter::statusLabel(DirectoryStatus::all)}});
    m_status->setOnChanged([this](DirectoryStatus s) { m_actions.status(s); });
    m_add = new VuvButton(QStringLiteral("Add employee"), VuvButtonVariant::primary, VuvButtonSize::small, m_toolbar);
    m_add->setIcon(kDirectoryViewPersonAdd);
    m_add->setOnPressed([this] { m_actions.add(); });
    m_column->addWidget(m_toolbar);
    m_column->addSpacing(14);
    // Takes the spare height so a short list stays at the top. It must remain the last item, as
    // rebuildList() inserts the list just before it.
    m_column->addStretch(1);
}

void DirectoryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool phone = isPhone(this);
    const int margin = phone ? 16 : 28;
    // Setting margins invalidates the layout, so it is done only when they change. placeToolbar()
    // reads them, hence its place at the end.
    if (m_column->contentsMargins().left() != margin)
        m_column->setContentsMargins(margin, 16, margin, 28);
    const bool cards = width() < tableMinWidth || largeText();
    m_phone = phone;
    // Before the first setData() there is no list to rebuild and only the flag is kept. Afterwards
    // a change of form needs new widgets, and the flag is set first because rebuildList() reads
    // it.
    if (m_built && cards != m_cards) {
        m_cards = cards;
        rebuildList();
    }
    m_cards = cards;
    placeToolbar();
}

void DirectoryView::placeToolbar()
{
    // The left margin stands for both sides: a view 1000 wide with margins of 28 leaves 944.
    const int w = qMax(0, width() - 2 * m_column->contentsMargins().left());
    const QSize status = m_status->sizeHint();
    const QSize add = m_add->sizeHint();
    int height = 0;
    // Between the breakpoints the search beside the count and "Add" had too
    // little room for its hint ("Search by na…"): it takes the phone's rows.
    const bool stacked =
        m_phone || w - status.width() - add.width() - 2 * kDirectoryViewGap < m_search->wholeHintWidth();
    if (stacked) {
        m_search->setFixedWidth(w);
        m_search->setGeometry(0, 0, w, DirectorySearch::boxHeight);
        const QSize chips = m_chips->sizeHint();
        // The scroll area does not resize its widget, so the chips get their full hint width here
        // and scroll sideways inside a strip of width w.
        m_chips->resize(chips.width(), m_chips->heightForWidth(chips.width()));
        m_chipScroll->setGeometry(0, DirectorySearch::boxHeight + 10, w, m_chips->height());
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: a strip at 50, 32
        // high, has its bottom at 81, and the next row starts at 92.
        const int y = m_chipScroll->geometry().bottom() + 1 + 10;
        if (status.width() + kDirectoryViewGap + add.width() <= w) {
            const int rowH = qMax(status.height(), add.height());
            m_status->setGeometry(0, y + (rowH - status.height()) / 2, status.width(), status.height());
            m_add->setGeometry(w - add.width(), y + (rowH - add.height()) / 2, add.width(), add.height());
            height = y + rowH;
        } else {
            // A larger desktop text leaves no room for both on one line:
            // "Add" goes under the switch, at the same right edge.
            m_status->setGeometry(0, y, status.width(), status.height());
            const int addY = y + status.height() + 10;
            m_add->setGeometry(w - add.width(), addY, add.width(), add.height());
            height = addY + add.height();
        }
    } else {
        // One row while the chips keep room for a few of themselves beside
        // the search; between the breakpoints that room is gone, and the chips
        // take a line of their own under the row instead of stacking one per
        // line under the switch.
        const int besideW = w - DirectorySearch::boxWidth - status.width() - add.width() - 3 * kDirectoryViewGap;
        const bool oneRow = besideW >= kChipsMinWidth;
        // Off the single row the search gives way first: with the same switch and button and w 600
        // it gets 600 - 330 - 24 = 246 instead of 280.
        const int searchW =
            oneRow ? DirectorySearch::boxWidth
                   : qBound(0, w - status.width() - add.width() - 2 * kDirectoryViewGap, DirectorySearch::boxWidth);
        m_search->setFixedWidth(searchW);
        m_search->setGeometry(0, 0, searchW, DirectorySearch::boxHeight);
        const int chipsX = oneRow ? searchW + kDirectoryViewGap : 0;
        const int chipsY = oneRow ? 0 : DirectorySearch::boxHeight + 10;
        const int chipsW = oneRow ? besideW : w;
        const int chipsH = m_chips->heightForWidth(chipsW);
        m_chips->resize(chipsW, chipsH);
        // Only the first 32 of the chips' height is centred against the search, so chips that wrap
        // onto more lines keep their first line in place and grow downwards.
        m_chipScroll->setGeometry(chipsX, chipsY + (oneRow ? (DirectorySearch::boxHeight - qMin(chipsH, 32)) / 2 : 0),
                                  chipsW, chipsH);
        m_status->setGeometry(w - add.width() - kDirectoryViewGap - status.width(),
                              (DirectorySearch::boxHeight - status.height()) / 2, status.width(), status.height());
        m_add->setGeometry(w - add.width(), (DirectorySearch::boxHeight - add.height()) / 2, add.width(), add.height());
        height = qMax(DirectorySearch::boxHeight, m_chipScroll->geometry().bottom() + 1);
    }
    // setFixedHeight() sets the minimum too, so this compares with the height set last and spares
    // a new layout when nothing changed.
    if (m_toolbar->minimumHeight() != height)
        m_toolbar->setFixedHeight(height);
}

bool DirectoryView::eventFilter(QObject *watched, QEvent *event)
{
    // The header exists only in the table form. The release is consumed here, so the header does
    // not handle it as well.
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_actions.toggleSort();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DirectoryView::setData(const QList<Employee> &employees, const DirectoryFilter &filter)
{
    // A change of filter hands over the very list already held: its
    // departments cannot have changed, and a keystroke need not walk them.
    const bool sameList = m_built && employees.isSharedWith(m_all);
    // Sharing is a pointer comparison, so an equal list with its own storage merely takes the
    // longer way. The m_built part lets the first call through even when both lists are empty.
    if (!sameList) {
        const QStringList departments = DirectoryFilter::departmentsOf(employees);
        if (!m_built || departments != m_departments)
            m_chips->setDepartments(departments);
        m_departments = departments;
        // m_sorted holds positions in the old list, which could point past the end of the new one;
        // the reset makes syncList() sort again.
        m_sortedAscending.reset();
    }
    m_all = employees;
    m_filter = filter;
    // Silent by design of setText(), so the filter shown here does not come back as a new search.
    m_search->setText(filter.search);
    m_chips->setSelected(filter.department);
    m_status->setValue(filter.status);
    if (!m_built) {
        // Without a width yet the present form is kept, and resizeEvent() settles it later.
        m_cards = width() > 0 ? width() < tableMinWidth || largeText() : m_cards;
        rebuildList();
    } else {
        syncList();
    }
    // New departments change the chips' size, and with it the toolbar's height.
    placeToolbar();
}

void DirectoryView::rebuildList()
{
    m_built = true;
    if (m_listHolder) {
        m_column->removeWidget(m_listHolder);
        // Deletion waits for the event loop, so a handler of the old list still running does not
        // lose its widget.
        m_listHolder->deleteLater();
    }
    // These lived inside the old holder. Left set, they would have syncList() change an arrow or
    // remove an empty block that is about to be deleted.
    m_header = nullptr;
    m_arrow = nullptr;
    m_empty = nullptr;
    auto *list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_delegate->setCards(m_cards);
    m_listView = new PeopleListView(PeopleListView::Scrolling::page);
    m_listView->setAccessibleName(QStringLiteral("Employees"));
    // The view owns neither delegate nor model, so both survive the old list view and serve the
    // new one.
    m_listView->setItemDelegate(m_delegate);
    m_listView->setModel(m_model);
    if (m_cards)
        m_listView->setRowMetrics(EmployeeCard::height() + EmployeeCard::gap, EmployeeCard::gap);
    else
        m_listView->setRowMetrics(DirectoryDelegate::tableRowHeight());
    // The row is turned into an ID when it is opened, so it follows the rows the model holds at
    // that moment.
    m_listView->setOnOpen([this](int row) { m_actions.open(m_model->at(row).id); });
    if (!m_cards) {
        m_arrow = new VuvIcon(kArrowUp, 14);
        m_arrow->setColorRole(&ColorRoles::primary);
        m_header = new HrTableHeader(columns(), QMargins(18, 11, 18, 11), {{0, m_arrow}});
        m_header->setCursor(Qt::PointingHandCursor);
        m_header->setToolTip(QStringLiteral("Sort by name"));
        m_header->installEventFilter(this);
        m_list->addWidget(m_header);
        m_list->addWidget(m_listView);
        m_listHolder = new HrCard(list, QMargins(0, 0, 0, 0));
    } else {
        m_list->addWidget(m_listView);
        m_listHolder = list;
    }
    m_column->insertWidget(m_column->count() - 1, m_listHolder);
    syncList();
}

void DirectoryView::syncList()
{
    if (m_arrow)
        m_arrow->setIcon(m_filter.ascending ? kArrowUp : kArrowDown);
    // An unset m_sortedAscending differs from both directions, so a new list is sorted here as
    // well as a reversed one.
    if (m_sortedAscending != m_filter.ascending) {
        // Sorting everyone, without search or department, lets a later keystroke only filter:
        // Carl, Anna, Bob gives positions 1, 2, 0, and a search matching Anna and Carl keeps 1, 0
        // without sorting.
        const DirectoryFilter everyone{.status = DirectoryStatus::all, .ascending = m_filter.ascending};
        m_sorted = everyone.sortedPositions(m_all);
        m_sortedAscending = m_filter.ascending;
    }
    QList<qsizetype> shown = m_filter.keptAt(m_all, m_sorted);
    // Read before the positions are moved into the model, after which `shown` can no longer be
    // relied on.
    const bool nobody = shown.isEmpty();
    m_model->setRows(m_all, std::move(shown));
    m_shown = m_model->ids();
    m_listView->setVisible(!nobody);
    // The block's words depend on the filter, so it is made anew each time instead of being
    // updated.
    if (m_empty) {
        m_list->removeWidget(m_empty);
        m_empty->deleteLater();
        m_empty = nullptr;
    }
    if (nobody) {
        const DirectoryFilter::Empty block = m_filter.empty();
        QWidget *empty = block.offersAdd ? new HrEmpty(kPeople, block.title, block.text, QStringLiteral("Add employee"),
                                                       [this] { m_actions.add(); })
                                         : new HrEmpty(kPeople, block.title, block.text);
        // The table's block already sits inside the list's card; the card form has no surrounding
        // card, so the block brings its own.
        m_empty = m_cards ? static_cast<QWidget *>(new HrCard(empty)) : empty;
        m_list->addWidget(m_empty);
    }
    // The table's card sizes itself from the list, which it does not lay out.
    m_list->activate();
    m_listHolder->updateGeometry();
}

} // namespace vuv::staff
