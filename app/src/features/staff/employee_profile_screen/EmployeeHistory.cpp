#include "features/staff/employee_profile_screen/EmployeeHistory.h"

#include "dates/Dates.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/documents/SalarySlipOverlay.h"
#include "money/Money.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/router/Router.h"
#include "router/AppRouter.h"
#include "text/Wording.h"
#include "theme/Theme.h"
#include "theme/VuvColors.h"
#include "ui/Pressable.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace vuv::staff {

namespace {

constexpr char32_t historyIcon = 0xE889;

struct Row
{
    QString tag;
    QColor tagFill;
    QColor tagText;
    QString title;
    QString subtitle;
    QString right;
    std::function<void()> onTap = {};
};

// A history row: tag, title over subtitle, right-hand text; a hairline above
// every row but the first.
class HistoryRow : public QWidget
{
public:
    HistoryRow(const Row &row, bool first) : m_first(first), m_onTap(row.onTap)
    {
        setObjectName(QStringLiteral("historyRow"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(18, 12, 18, 12);
        layout->setSpacing(14);
        auto *tagColumn = new QWidget;
        tagColumn->setFixedWidth(56);
        auto *tagLayout = new QHBoxLayout(tagColumn);
        tagLayout->setContentsMargins(0, 0, 0, 0);
        auto *tag = new VuvLabel(row.tag, vuvText(12, {.weight = 800, .color = row.tagText}));
        tag->setObjectName(QStringLiteral("tag"));
        tag->setAlignment(Qt::AlignCenter);
        tag->setMinimumSize(44, 26);
        tag->setContentsMargins(6, 0, 6, 0);
        tag->setAutoFillBackground(false);
        m_tagFill = row.tagFill;
        m_tag = tag;
        tagLayout->addWidget(tag, 0, Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(tagColumn);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new VuvLabel(row.title, vuvText(14, {.weight = 700}));
        title->setObjectName(QStringLiteral("title"));
        // A narrow window leaves the title little room: it wraps rather than
        // losing the month or the task count.
        title->setWordWrap(true);
        auto *subtitle = new VuvLabel(row.subtitle, vuvText(13));
        subtitle->setObjectName(QStringLiteral("subtitle"));
        // The subtitle stays on one line and is cut with an ellipsis.
        subtitle->setProperty("vuvElides", true);
        subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        layout->addLayout(texts, 1);
        auto *right = new VuvLabel(row.right, vuvText(14, {.weight = 800, .tabularFigures = true}));
        right->setObjectName(QStringLiteral("right"));
        right->setFixedWidth(110);
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(right);
        if (m_onTap) {
            setCursor(Qt::PointingHandCursor);
            // Reachable by Tab and opened with Enter or Space as well.
            setFocusPolicy(Qt::TabFocus);
            setAccessibleName(row.title + QStringLiteral(", ") + row.subtitle);
        }
    }
    bool tappable() const { return bool(m_onTap); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!m_first)
            p.fillRect(QRectF(0, 0, width(), 1), VuvThemeX::colors().outlineVariant);
        const QRect tag = m_tag->geometry().translated(m_tag->parentWidget()->pos());
        p.setPen(Qt::NoPen);
        p.setBrush(m_tagFill);
        p.drawRoundedRect(QRectF(tag), 8, 8);
        if (hasFocus()) {
            p.setPen(QPen(VuvThemeX::vuv().focusRing(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 10, 10);
        }
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if (m_onTap && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            auto tap = m_onTap;
            tap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_onTap && rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton) {
            auto tap = m_onTap;
            tap();
        }
    }

private:
    bool m_first;
    std::function<void()> m_onTap;
    QColor m_tagFill;
    QWidget *m_tag;
};

QWidget *historyCard(const QList<Row> &rows)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i)
        column->addWidget(new HistoryRow(rows[i], i == 0));
    return new HrCard(inner, QMargins(0, 0, 0, 0), 20);
}

QWidget *emptyCard(const QString &title, const QString &body)
{
    return new HrCard(new HrEmpty(historyIcon, title, body), QMargins(0, 0, 0, 0), 20);
}

// "Mon, 3 Mar": the medium date without its year.
QString dayNoYear(QDate d)
{
    return dateMed(d).remove(QStringLiteral(" ") + QString::number(d.year()));
}

QWidget *attendanceRows(const QList<AttendanceDay> &days)
{
    if (days.isEmpty())
        return emptyCard(QStringLiteral("No attendance marked yet"),
                         QStringLiteral("Marked days from this month and last month appear here."));
    QList<Row> rows;
    for (const AttendanceDay &day : days.mid(0, 7)) {
        const AttendanceCode code = day.code.value_or(AttendanceCode::absent);
        const StateColors &tone = VuvThemeX::vuv().attendance(code);
        const QString tag = code == AttendanceCode::wfhHalf ? QStringLiteral("WFH½") : vuv::code(code);
        QString right = QStringLiteral("—");
        if (day.workedMinutes)
            right = hoursMinutes(int(*day.workedMinutes));
        else if (day.missingOut())
            right = QStringLiteral("No out");
        rows.append({tag, tone.fill, tone.fg, dayNoYear(parseDay(day.date).value_or(QDate())), label(code), right});
    }
    return historyCard(rows);
}

QWidget *payslipRows(const QList<PayslipSummary> &slips, QWidget *context, ProviderContainer *c,
                     const QString &employeeId)
{
    if (slips.isEmpty())
        return emptyCard(QStringLiteral("No payslips yet"),
                         QStringLiteral("Slips appear here once a payroll month is finalised."));
    const StateColors &tone = VuvThemeX::vuv().status(TaskStatus::completed);
    QList<Row> rows;
    for (const PayslipSummary &slip : slips) {
        const QDate month = QDate::fromString(slip.yearMonth + QStringLiteral("-01"), Qt::ISODate);
        QPointer<ProviderContainer> pc(c);
        const QString key = slip.yearMonth;
        rows.append({month.isValid() ? monShort(month).toUpper() : QString(), tone.fill, tone.fg,
                     month.isValid() ? monthYear(month) : slip.yearMonth, QStringLiteral("Finalised · slip sent"),
                     formatInr(slip.netPaise, 2), [context, pc, employeeId, key] {
                         if (pc)
                             runDetached(context, showSalarySlip(context, *pc, employeeId, key));
                     }});
    }
    return historyCard(rows);
}

} // namespace

QList<QDate> reportDays(QDate today, const QDateTime &now, const QList<int> &weeklyOffs,
                        const QSet<QString> &reportDates)
{
    QList<QDate> days;
    const QDateTime limit = now.addSecs(-21LL * 24 * 3600);
    for (QDate day = today; day.isValid();) {
        if (!weeklyOffs.contains(day.dayOfWeek()) || reportDates.contains(formatDay(day)))
            days.append(day);
        if (days.size() >= 5 || QDateTime(day, QTime(0, 0)) < limit)
            break;
        day = day.addDays(-1);
    }
    return days;
}

namespace {

QWidget *reportRows(const QList<DprReport> &reports, const QList<int> &weeklyOffs, QWidget *context)
{
    QHash<QString, DprReport> byDay;
    for (const DprReport &r : reports)
        byDay.insert(r.reportDate, r);
    const QSet<QString> dates(byDay.keyBegin(), byDay.keyEnd());
    const Clock &clock = Clock::instance();
    const StateColors &filed = VuvThemeX::vuv().status(TaskStatus::inProgress);
    QList<Row> rows;
    for (const QDate &day : reportDays(clock.today(), clock.now(), weeklyOffs, dates)) {
        const auto it = byDay.constFind(formatDay(day));
        if (it == byDay.constEnd()) {
            rows.append({QStringLiteral("Miss"), VuvThemeX::colors().surfaceContainerLow,
                         VuvThemeX::colors().onSurfaceVariant, dateShort(day), QStringLiteral("Not filed"), QString()});
            continue;
        }
        const DprReport &r = *it;
        const bool settled = r.status == DprStatus::reviewed || r.status == DprStatus::approved;
        const QString status = settled ? label(r.status).toLower() : QStringLiteral("unreviewed");
        const QString location = QStringLiteral("/hr/inbox/") + QString::number(r.id);
        QPointer<QWidget> ctx(context);
        rows.append({QStringLiteral("DPR"), filed.fill, filed.fg, dateShort(day),
                     plural(r.tasks.size(), QStringLiteral("task")) + QStringLiteral(" · ") + status,
                     timeOf(r.createdAt), [ctx, location] {
                         if (!ctx)
                             return;
                         if (auto *c = ProviderContainer::of(ctx))
                             c->read(routerProvider)->go(location);
                     }});
    }
    return historyCard(rows);
}

template<typename T>
AsyncPane<T> *tabPane(std::function<QWidget *(const T &)> build, ProviderContainer *c, std::function<void()> retry)
{
    Q_UNUSED(c);
    return new AsyncPane<T>(
        std::move(build), {}, [] { return new TableSkeleton(5); }, QStringLiteral("Couldn't load this page"),
        std::move(retry));
}

} // namespace

QWidget *historyTab(ProfileTab tab, const QString &employeeId, ProviderContainer *c)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!c)
        return holder;
    QPointer<ProviderContainer> pc(c);
    switch (tab) {
    case ProfileTab::overview:
        break;
    case ProfileTab::attendance: {
        auto *pane = tabPane<QList<AttendanceDay>>(&attendanceRows, c, [pc, employeeId] {
            if (pc)
                pc->invalidate(employeeAttendanceProvider(employeeId));
        });
        layout->addWidget(pane);
        c->watch(pane, employeeAttendanceProvider(employeeId),
                 [pane](const AsyncValue<QList<AttendanceDay>> &v) { pane->setValue(v); });
        break;
    }
    case ProfileTab::reports: {
        // The company's weekly offs, or Saturday and Sunday while they load or
        // after they failed; the rows are made again when they arrive.
        auto offs = std::make_shared<QList<int>>(QList<int>{6, 7});
        auto latest = std::make_shared<std::optional<AsyncValue<QList<DprReport>>>>();
        auto *pane = tabPane<QList<DprReport>>(
            [offs, holder](const QList<DprReport> &reports) { return reportRows(reports, *offs, holder); }, c,
            [pc, employeeId] {
                if (pc)
                    pc->invalidate(employeeReportsProvider(employeeId));
            });
        layout->addWidget(pane);
        c->watch(pane, employeeReportsProvider(employeeId), [pane, latest](const AsyncValue<QList<DprReport>> &v) {
            *latest = v;
            pane->setValue(v);
        });
        c->watch(pane, hrSettingsProvider, [pane, offs, latest](const AsyncValue<AppSettings> &v) {
            const AppSettings *s = v.valueOrNull();
            const QList<int> next = s ? s->attendance.weeklyOffs : QList<int>{6, 7};
            if (next == *offs)
                return;
            *offs = next;
            if (*latest)
                pane->setValue(**latest);
        });
        break;
    }
    case ProfileTab::payslips: {
        auto *pane = tabPane<QList<PayslipSummary>>(
            [holder, pc, employeeId](const QList<PayslipSummary> &slips) {
                return payslipRows(slips, holder, pc, employeeId);
            },
            c,
            [pc, employeeId] {
                if (pc)
                    pc->invalidate(employeePayslipsProvider(employeeId));
            });
        layout->addWidget(pane);
        c->watch(pane, employeePayslipsProvider(employeeId),
                 [pane](const AsyncValue<QList<PayslipSummary>> &v) { pane->setValue(v); });
        break;
    }
    }
    return holder;
}

} // namespace vuv::staff
