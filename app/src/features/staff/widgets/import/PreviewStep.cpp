#include "features/staff/widgets/import/ImportWizard.h"

#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrTable.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/import/ImportWizardParts.h"
#include "features/staff/widgets/import/PunchAnswer.h"
#include "features/staff/widgets/import/PunchImportText.h"
#include "platform/async/OffThread.h"
#include "platform/providers/Providers.h"
#include "state/ApiProviders.h"
#include "theme/Theme.h"
#include "theme/VuvColors.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"

#include <QDate>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vuv::staff {

namespace {

constexpr qreal kIdMaxWidth = 240;
constexpr int kEmployeeMinWidth = 200;
// The widest the employee column is kept for a row's reason before the table
// scrolls sideways; a longer reason is cut.
constexpr qreal kReasonMaxWidth = 320;

// A label in a colour of the theme in effect, written again when it changes.
VuvLabel *coloured(const QString &text, TextStyle style, std::function<QColor()> color)
{
    style.color = color();
    auto *label = new VuvLabel(text, style);
    QObject::connect(&theme(), &Theme::changed, label, [label, style, color]() mutable {
        style.color = color();
        label->setTextStyle(style);
    });
    return label;
}

std::optional<QDate> dayOf(const QString &text)
{
    if (text.size() != 10)
        return std::nullopt;
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional(d) : std::nullopt;
}

// "28 Dec 2026"; a date the file gave in another form as it was given.
QString previewDate(const PunchRowResult &row)
{
    if (!row.date)
        return {};
    return dayOf(*row.date) ? dateShort(*dayOf(*row.date)) : *row.date;
}

PillLook importWizardStatusLook(const QString &status)
{
    const ColorRoles &c = theme().colors();
    const VuvColors &v = theme().vuv();
    if (status == u"matched") {
        const StateColors &s = v.status(TaskStatus::completed);
        return {QStringLiteral("Matched"), s.fill, s.fg, importIcon::check, true};
    }
    if (status == u"no_out") {
        const StateColors &s = v.attendance(AttendanceCode::halfDay);
        return {QStringLiteral("No out punch"), s.fill, s.fg, char32_t(0xEFD6), true};
    }
    if (status == u"locked")
        return {QStringLiteral("Month locked"), c.surfaceContainerHigh, c.onSurfaceVariant, char32_t(0xE899), true};
    if (status == u"invalid")
        return {QStringLiteral("Invalid"), c.errorContainer, c.onErrorContainer, char32_t(0xF8B6), true};
    const StateColors &s = v.status(TaskStatus::delayed);
    return {QStringLiteral("Unmatched"), s.fill, s.fg, char32_t(0xE8FD), true, std::nullopt, true};
}

// A coloured figure over its caption, in colours of the theme in effect.
QWidget *countTile(qint64 value, const QString &caption, std::function<QColor()> fill, std::function<QColor()> fg)
{
    class Tile : public QWidget
    {
    public:
        explicit Tile(std::function<QColor()> fill) : m_fill(std::move(fill)) { followTheme(this); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(m_fill());
            p.drawRoundedRect(QRectF(rect()), 14, 14);
        }

    private:
        std::function<QColor()> m_fill;
    };
    auto *tile = new Tile(std::move(fill));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(2);
    column->addWidget(coloured(grouped(value), vuvText(22, {.weight = 800, .tabularFigures = true}), fg));
    auto *text = coloured(caption, vuvText(12.5, {.weight = 600}), fg);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch(1);
    return tile;
}

// A row's status pill, in the colours of the theme in effect.
class StatusPill : public VuvPill
{
public:
    explicit StatusPill(QString status)
        : VuvPill(importWizardStatusLook(status), PillSize::list), m_status(std::move(status))
    {
        followTheme(this);
    }
    PillLook look() const override { return importWizardStatusLook(m_status); }

private:
    QString m_status;
};

// The three count tiles side by side, or one under the other where three
// side by side would break their captions.
class CountTiles : public QWidget
{
public:
    CountTiles()
    {
        m_box = new QBoxLayout(QBoxLayout::LeftToRight, this);
        m_box->setContentsMargins(0, 0, 0, 0);
        m_box->setSpacing(12);
    }
    void add(QWidget *tile) { m_box->addWidget(tile, 1); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const auto direction = width() >= kSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_box->direction() != direction)
            m_box->setDirection(direction);
    }

private:
    static constexpr int kSideBySide = 560;
    QBoxLayout *m_box = nullptr;
};

} // namespace

QWidget *ImportWizard::previewStep()
{
    const PunchImportResult r = m_dryRun.value_or(PunchImportResult{});
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // The colours are read again on every theme change: the step lives
    // through a switch between light and dark.
    const auto done = [] { return theme().vuv().status(TaskStatus::completed); };
    const auto late = [] { return theme().vuv().status(TaskStatus::delayed); };
    auto *tiles = new CountTiles;
    tiles->add(countTile(
        r.read, QStringLiteral("rows read"), [] { return HrTonesX::hr().inputFill; },
        [] { return theme().colors().onSurface; }));
    tiles->add(countTile(
        r.matched, QStringLiteral("matched to ") + counted(r.matchedEmployees, QStringLiteral("employee")),
        [done] { return done().fill; }, [done] { return done().fg; }));
    tiles->add(countTile(
        r.unmatched + r.skipped, skipsCaption(), [late] { return late().fill; }, [late] { return late().fg; }));
    column->addWidget(tiles);

    const int shown = int(std::min<qsizetype>(r.rows.size(), kPreviewLimit));
    // The CSV ID column is 120 px unless an id shown needs more: a device's
    // ids may be longer than the ones made here, and a cut id is no use.
    const TextStyle idStyle = vuvText(13, {.mono = true});
    qreal idWidth = 120;
    for (int i = 0; i < shown; ++i)
        idWidth = std::max(idWidth, std::ceil(QFontMetricsF(idStyle.font()).horizontalAdvance(r.rows.at(i).id)));
    idWidth = std::min<qreal>(idWidth, kIdMaxWidth);
    // The date column is 110 px unless a day shown needs more: at a larger
    // desktop text "28 Dec 2026" does, and the table scrolls sideways instead.
    qreal dateWidth = 110;
    const QFontMetricsF dateMetrics(vuvText(13).font());
    for (int i = 0; i < shown; ++i)
        dateWidth = std::max(dateWidth, std::ceil(dateMetrics.horizontalAdvance(previewDate(r.rows.at(i)))));
    const QList<HrCol> cols{{QStringLiteral("CSV ID"), idWidth}, {QStringLiteral("Employee"), std::nullopt, 1.4},
                            {QStringLiteral("Date"), dateWidth}, {QStringLiteral("In"), 90.0},
                            {QStringLiteral("Out"), 90.0},       {QStringLiteral("Status"), 140.0}};
    // Below this width the table scrolls sideways; the employee column keeps
    // room for "Unknown ID", its heading and most names.
    // A reason under a name keeps its column wide enough to read whole.
    qreal employeeWidth = kEmployeeMinWidth;
    const QFontMetricsF reasonMetrics(vuvText(12).font());
    for (int i = 0; i < shown; ++i)
        if (const QString why = rowReason(r.rows.at(i)); !why.isEmpty())
            employeeWidth = std::max(employeeWidth, std::ceil(reasonMetrics.horizontalAdvance(why)) + 2);
    employeeWidth = std::min(employeeWidth, kReasonMaxWidth);
    int tableWidth = 2 * 18 + 5 * hrColumnGap + int(employeeWidth);
    for (const HrCol &col : cols)
        tableWidth += int(std::ceil(col.width.value_or(0)));
    auto *table = new QWidget;
    auto *rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(new HrTableHeader(cols));
    addPreviewRows(rows, cols, 0);
    auto *card = new HrCard(table, QMargins(0, 0, 0, 0));
    column->addWidget(new ImportSideways(card, tableWidth));
    if (m_dryRunRows > kPreviewLimit) {
        auto *more =
            importWizardLabel(QStringLiteral("Showing the first %1 of %2 rows.").arg(grouped(shown), grouped(r.read)),
                              vuvText(12.5), &ColorRoles::onSurfaceVariant);
        more->setObjectName(QStringLiteral("moreRows"));
        column->addWidget(more);
    }
    return box;
}

void ImportWizard::addPreviewRows(QVBoxLayout *rows, const QList<HrCol> &cols, int from)
{
    // Fifty rows of six widgets, made with their layout in the turn the
    // preview appears, held a loaded machine's window for a fifth of a second:
    // a screenful is made at once and the rest a batch per turn of the loop.
    constexpr int kBatch = 12;
    if (!m_dryRun)
        return;
    const PunchImportResult &r = *m_dryRun;
    const int shown = int(std::min<qsizetype>(r.rows.size(), kPreviewLimit));
    const int to = std::min(shown, from + kBatch);
    const auto late = [] { return theme().vuv().status(TaskStatus::delayed); };
    const auto tint = [] { return theme().isDark() ? HrTonesX::hr().dirty : QColor::fromRgba(0xFFFFFBF7); };
    const TextStyle idStyle = vuvText(13, {.mono = true});
    const QString dash(QChar(0x2014));
    for (int i = from; i < to; ++i) {
        const PunchRowResult &pr = r.rows.at(i);
        auto *id = importWizardLabel(pr.id, idStyle);
        VuvLabel *who = pr.employee ? importWizardLabel(pr.employee->name, vuvText(13.5, {.weight = 700}))
                                    : coloured(pr.status == u"invalid" ? QStringLiteral("Unreadable row")
                                                                       : QStringLiteral("Unknown ID"),
                                               vuvText(13.5, {.weight = 700}), [late] { return late().fg; });
        who->setMinimumWidth(0);
        // A name longer than its column is cut with an ellipsis.
        who->setProperty("vuvElides", true);
        // A row not taken says why under its name.
        QWidget *whoCell = who;
        if (const QString why = rowReason(pr); !why.isEmpty()) {
            whoCell = new QWidget;
            auto *stack = new QVBoxLayout(whoCell);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(1);
            stack->addWidget(who);
            auto *reason = coloured(why, vuvText(12), [late] { return late().fg; });
            reason->setObjectName(QStringLiteral("rowReason"));
            reason->setMinimumWidth(0);
            reason->setProperty("vuvElides", true);
            stack->addWidget(reason);
        }
        auto *day = importWizardLabel(previewDate(pr), vuvText(13));
        auto *in = importWizardLabel(pr.inTime.value_or(dash), vuvText(13, {.mono = true}));
        auto *out = importWizardLabel(pr.outTime.value_or(dash), vuvText(13, {.mono = true}));
        auto *pill = new StatusPill(pr.status);
        auto *line = new HrTableRow(cols, {id, whoCell, day, in, out, pill});
        if (pr.status == u"unmatched" || pr.status == u"invalid") {
            line->setBackground(tint());
            connect(&theme(), &Theme::changed, line, [line, tint] { line->setBackground(tint()); });
        }
        rows->addWidget(line);
    }
    m_previewRows = to;
    if (to >= shown)
        return;
    // Only while this very table is the one shown: a rebuild starts anew.
    QMetaObject::invokeMethod(
        this,
        [this, rows = QPointer<QLayout>(rows), cols, to, build = m_builds] {
            if (rows && build == m_builds && m_step == preview && m_dryRun)
                addPreviewRows(static_cast<QVBoxLayout *>(rows.data()), cols, to);
        },
        Qt::QueuedConnection);
}

QString ImportWizard::skipsCaption() const
{
    if (QString counted = punchSkipsCaption(m_dryRunSkips, m_dryRunPeople); !counted.isEmpty())
        return counted;
    // An answer without its rows tells only its counts.
    const bool skipped = m_dryRun && m_dryRun->skipped >= 1;
    return QString::fromUtf8("unmatched \u00b7 unknown IDs") + (skipped ? QStringLiteral(" or bad dates") : QString());
}

QString ImportWizard::rowReason(const PunchRowResult &row) const
{
    return punchRowReason(row, m_dryRunPeople);
}

QCoro::Task<void> ImportWizard::dryRun()
{
    if (const QString problem = mappingProblem(m_roles, m_sheet); !problem.isEmpty()) {
        setError(problem);
        co_return;
    }
    if (const QString exports = twoExportsText(); !exports.isEmpty()) {
        setError(exports);
        co_return;
    }
    // Nothing is sent on a guess of how the dates read.
    if (m_sheet.dates.waitsForAnswer()) {
        setError(QStringLiteral("Choose which day %1 is, then continue.").arg(m_sheet.dates.example));
        co_return;
    }
    if (m_sheet.rowCount() == 0) {
        setError(QStringLiteral("No line of the file reads that way. Choose the other order."));
        co_return;
    }
    std::shared_ptr<const ApiClient> api = container() ? container()->read(apiProvider) : nullptr;
    if (!api)
        co_return;
    setError({});
    struct Asked
    {
        Sent sent;
        PunchAnswer answer;
    };
    // A million rows take seconds to turn into a body and make an answer of a
    // hundred megabytes: the body is written on a thread of its own straight
    // from the table, and the answer is read on another as it arrives, inside
    // the action, so the window answers and a second press waits for this one.
    // The run ends with the wizard: leaving the page, or signing out, stops
    // the transfer and lets go of the file's table, the body and the answer.
    auto work = [api, sheet = m_sheet, roles = m_roles, scope = QPointer<QObject>(this)]() -> QCoro::Task<Asked> {
        auto building = offThread([sheet, roles] { return punchImportBody(sheet, roles); });
        PunchImportBody body = co_await std::move(building);
        Asked asked;
        asked.sent = {std::move(body.bytes), body.written.records, body.written.firstDay, body.written.lastDay};
        auto asking = sendPunchImport(api, asked.sent.body, asked.sent.records, kPreviewLimit, scope);
        asked.answer = co_await std::move(asking);
        co_return asked;
    };
    auto running = actFor<Asked>(std::move(work), {.button = m_next});
    std::optional<Asked> answer = co_await std::move(running);
    // Nothing is touched when the call failed (its text is shown) or the wizard went.
    if (!answer)
        co_return;
    // Kept for the import: the same records, sent again with the flag off.
    m_sent = std::move(answer->sent);
    m_dryRun = std::move(answer->answer.result);
    m_dryRunSkipped = std::move(answer->answer.skippedRows);
    m_dryRunRows = answer->answer.rowCount;
    m_dryRunSkips = std::move(answer->answer.skips);
    m_dryRunPeople = std::move(answer->answer.people);
    m_step = preview;
    rebuild();
}

} // namespace vuv::staff
