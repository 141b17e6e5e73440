/*
 * Shows three cards that export employees, a month's attendance or a month's payroll as an .xlsx
 * file. A press goes through run() to exporting(), which stops if a related save is still under
 * way, fetches the data, builds the workbook off the window's thread, offers it for saving and
 * reports the outcome in a toast. m_running is set for the length of an export and keeps a second
 * one from starting. Attendance and payroll each remember their own month; employees have none to
 * choose.
 */
#include "features/staff/tools_screen/ExportCards.h"
#include "features/staff/widgets/FlowGrid.h"

#include "Errors.h"
#include "dates/Dates.h"
#include "documents/Files.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrSelect.h"
#include "features/staff/widgets/IconTile.h"
#include "features/staff/widgets/SavesOnTheirWay.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/documents/StaffXlsx.h"
#include "platform/async/OffThread.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/WriteLedger.h"

#include <QVBoxLayout>

namespace vuv::staff::tools {

namespace {
constexpr char32_t kExportCardsGroup = 0xE7EF;
constexpr char32_t kExportCardsCalendar = 0xEBCC;
constexpr char32_t kExportCardsPayments = 0xEF63;
constexpr char32_t kExportCardsDownload = 0xF090;
const QString kExportCardsXlsxMime =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
} // namespace

// The cards stack in one column up to 559 px, stand in two from 560 and in three from 900.
int ExportCards::columnsFor(int width)
{
    return width >= 900 ? 3 : width >= 560 ? 2 : 1;
}

QList<QPair<QString, QString>> ExportCards::monthChoices(QDate today)
{
    QList<QPair<QString, QString>> months;
    // Keys run from the current month backwards: in March the list ends with April of the year
    // before. The first day exists in every month, so stepping back never has to shorten the date.
    const QDate first(today.year(), today.month(), 1);
    for (int i = 0; i < 12; ++i) {
        const QString key = formatMonth(first.addMonths(-i));
        months.append({key, monthLabel(key)});
    }
    return months;
}

// Employee files carry a month tag too, although their listing has no month: month() supplies the
// current one.
QString ExportCards::fileName(Kind kind, const QString &monthKey)
{
    const QString prefix = kind == Kind::employees    ? QStringLiteral("Employees_")
                           : kind == Kind::attendance ? QStringLiteral("Attendance_")
                                                      : QStringLiteral("Payroll_");
    return prefix + monthFileTag(monthKey) + QStringLiteral(".xlsx");
}

ExportCards::ExportCards(ProviderContainer *container, QWidget *parent)
    : QWidget(parent), m_container(container), m_attMonth(thisMonthKey()), m_payMonth(thisMonthKey()),
      m_attSelect(new HrSelect<QString>), m_paySelect(new HrSelect<QString>)
{
    QList<QPair<QString, QString>> months = monthChoices(Clock::instance().today());
    QList<std::pair<QString, QString>> items;
    for (const auto &[key, label] : months)
        items.append({key, label});

    // A single fixed entry with no change handler; it fills the place where the other two cards
    // have their month.
    auto *everyone = new HrSelect<QString>;
    everyone->setItems({{QStringLiteral("all"), QStringLiteral("All employees · as of today")}});
    everyone->setValue(QStringLiteral("all"));
    for (HrSelect<QString> *select : {m_attSelect, m_paySelect}) {
        select->setItems(items);
        select->setPlaceholder(QStringLiteral("Choose"));
    }
    m_attSelect->setSpokenName(QStringLiteral("Attendance month"));
    m_paySelect->setSpokenName(QStringLiteral("Payroll month"));
    everyone->setSpokenName(QStringLiteral("Employees to export"));
    m_attSelect->setValue(m_attMonth);
    m_paySelect->setValue(m_payMonth);
    m_attSelect->setOnChanged([this](const QString &key) { setMonth(Kind::attendance, key); });
    m_paySelect->setOnChanged([this](const QString &key) { setMonth(Kind::payroll, key); });

    struct CardPlan
    {
        Kind kind;
        char32_t icon;
        QColor ColorRoles::*fill;
        QColor ColorRoles::*ink;
        QString title, description;
        QWidget *selector;
    };
    // This order becomes the order of m_buttons, and setRunning() finds a button by int(kind). The
    // list must therefore follow the order of Kind's values, or the wrong button shows the
    // progress.
    const QList<CardPlan> wanted{
        {Kind::employees, kExportCardsGroup, &ColorRoles::primaryContainer, &ColorRoles::onPrimaryContainer,
         QStringLiteral("Employees"), QStringLiteral("All profiles with pay and statutory fields."), everyone},
        {Kind::attendance, kExportCardsCalendar, &ColorRoles::secondaryContainer, &ColorRoles::onSecondaryContainer,
         // "in/out" is one word: a joiner keeps a narrow card from breaking it at its slash.
         QStringLiteral("Attendance"), QStringLiteral("Monthly grid with codes, in/\u2060out times and OT."),
         m_attSelect},
        {Kind::payroll, kExportCardsPayments, &ColorRoles::tertiaryContainer, &ColorRoles::onTertiaryContainer,
         QStringLiteral("Payroll"), QStringLiteral("Every payroll column, the totals row and net pay."), m_paySelect},
    };
    QList<QWidget *> cards;
    for (const CardPlan &wish : wanted) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        // The callback copies the two member pointers, since `wanted` is gone once the constructor
        // returns. It looks the colours up when called, so it gives those of the theme in force
        // then.
        column->addWidget(new IconTile(
            wish.icon,
            [fill = wish.fill, ink = wish.ink] {
                return std::pair{theme().colors().*fill, theme().colors().*ink};
            },
            44, 14, 24));
        column->addWidget(new VuvLabel(wish.title, vuvText(16, {.weight = 800})));
        auto *description = new VuvLabel(wish.description, vuvText(13, {.line = 19}));
        description->setColorRole(&ColorRoles::onSurfaceVariant);
        description->setWordWrap(true);
        column->addWidget(description);
        // A description that wraps leaves the selector and the button at
        // the card's foot, level with its neighbours'.
        column->addStretch(1);
        column->addWidget(wish.selector);
        auto *button = new VuvButton(QStringLiteral("Export .xlsx"), VuvButtonVariant::primary, VuvButtonSize::small);
        button->setIcon(kExportCardsDownload);
        // Three cards, three buttons: each says what it exports.
        button->setAccessibleName(QStringLiteral("Export %1 .xlsx").arg(wish.title));
        button->setExpand(true);
        // The press comes long after `wish` is gone, so the handler takes its own copy of the
        // kind.
        const Kind kind = wish.kind;
        button->setOnPressed([this, kind] { run(kind); });
        m_buttons.append(button);
        column->addWidget(button);
        cards.append(new HrCard(content));
    }
    m_grid = new FlowGrid(cards, {.gap = settings::Grid::gap,
                                  .columnsFor = &ExportCards::columnsFor,
                                  .preferredWidth = 480,
                                  .minimumWidth = 200,
                                  .equalHeights = true});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_grid);
    // Puts the buttons in their idle state, which needs m_buttons to be filled first.
    setRunning(std::nullopt);
}

// Null for employees, whose selector is not a month, so callers must check.
HrSelect<QString> *ExportCards::monthSelect(Kind kind) const
{
    return kind == Kind::attendance ? m_attSelect : kind == Kind::payroll ? m_paySelect : nullptr;
}

QString ExportCards::month(Kind kind) const
{
    return kind == Kind::attendance ? m_attMonth : kind == Kind::payroll ? m_payMonth : thisMonthKey();
}

// Sets the stored month and the select together, so the export uses the month on show. For
// employees it does nothing.
void ExportCards::setMonth(Kind kind, const QString &monthKey)
{
    if (kind == Kind::attendance) {
        m_attMonth = monthKey;
        m_attSelect->setValue(monthKey);
    } else if (kind == Kind::payroll) {
        m_payMonth = monthKey;
        m_paySelect->setValue(monthKey);
    }
}

void ExportCards::run(Kind kind)
{
    // The running card's button stays enabled, so a further press does arrive here and is dropped.
    if (!m_running)
        runDetached(this, exporting(kind));
}

// With a kind, its own button shows loading and stays enabled while the other two are disabled;
// with none, all three are enabled and idle. If int(kind) is 1, button 1 loads and buttons 0 and 2
// are blocked.
void ExportCards::setRunning(std::optional<Kind> kind)
{
    m_running = kind;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const bool mine = kind && int(*kind) == i;
        m_buttons[i]->setLoading(mine);
        m_buttons[i]->setEnabled(!kind || mine);
    }
}

QCoro::Task<void> ExportCards::exporting(Kind kind)
{
    // The widget can be deleted during any of the waits below, so it is tracked here and checked
    // before it is touched again.
    QPointer<ExportCards> self(this);
    QPointer<ProviderContainer> c(m_container);
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    FileDialogs *dialogs = c ? c->read(fileDialogsProvider) : nullptr;
    // A null container leaves `api` null as well, so this one check also covers the reads through
    // `c` below.
    if (!api)
        co_return;
    // The running export keeps the month it started with.
    const QString monthKey = month(kind);
    // A save still being sent or checked is in nothing read yet, and the
    // server may hold it any moment: a file written now would leave it out
    // without a word.
    const WritesInFlight *writes = c->read(writeLedgerProvider)->inFlight();
    const std::optional<QString> notYet = kind == Kind::payroll     ? payrollNotExportedYet(writes, monthKey)
                                          : kind == Kind::employees ? employeesNotExportedYet(writes)
                                                                    : attendanceNotExportedYet(writes, monthKey);
    if (notYet) {
        toast(this, *notYet, true);
        co_return;
    }
    // Nothing is awaited before this line, so no second press can slip in between the check in
    // run() and m_running being set.
    setRunning(kind);
    // The name of the saved file; none when the person cancelled.
    auto work = [api, dialogs, kind, monthKey]() -> QCoro::Task<std::optional<QString>> {
        const QString name = fileName(kind, monthKey);
        QByteArray bytes;
        if (kind == Kind::employees) {
            auto listing = api->employees();
            const QList<Employee> employees = co_await std::move(listing);
            auto reading = api->settings();
            const AppSettings settings = co_await std::move(reading);
            // Settings without a payroll part count as having no statutory deductions.
            const bool statutory = settings.payroll && settings.payroll->statutoryDeductions;
            // The builder owns copies of its data, because it runs on another thread and must not
            // share this coroutine's objects.
            auto building = offThread([employees, statutory] { return employeesXlsx(employees, statutory); });
            bytes = co_await std::move(building);
        } else if (kind == Kind::attendance) {
            auto loading = api->attendanceMonth(monthKey);
            // The workbooks pass through a temporary file: built off the window's thread.
            AttendanceGrid grid = co_await std::move(loading);
            auto building = offThread([grid = std::move(grid)] { return attendanceXlsx(grid); });
            bytes = co_await std::move(building);
        } else {
            auto loading = api->payroll(monthKey);
            PayrollRegister reg = co_await std::move(loading);
            auto building = offThread([reg = std::move(reg)] { return payrollXlsx(reg); });
            bytes = co_await std::move(building);
        }
        // Thrown inside `work`, so it comes out as saved.error and is shown in the same way as a
        // failed fetch.
        if (!dialogs)
            throw StateError(QStringLiteral("Saving files is not available here."));
        auto saving =
            saveBytes(*dialogs, bytes, {QStringLiteral("xlsx")}, QStringLiteral("Excel"), kExportCardsXlsxMime, name);
        const bool saved = co_await std::move(saving);
        co_return saved ? std::optional<QString>(name) : std::nullopt;
    };
    auto running = attempt(std::move(work));
    const Attempt<std::optional<QString>> saved = co_await std::move(running);
    // With the widget gone there is no one to tell and no button to reset, even if the file was
    // saved.
    if (!self)
        co_return;
    // The value is itself optional. A name means the file was saved; an empty one means the person
    // cancelled, and that gets no toast.
    if (saved.error)
        toast(this, staffErrorText(saved.error), true);
    else if (*saved.value)
        toast(this, QStringLiteral("Exported ") + **saved.value);
    // Reached after success, failure and cancelling alike; without it m_running would stay set and
    // run() would ignore every later press.
    setRunning(std::nullopt);
}

} // namespace vuv::staff::tools
