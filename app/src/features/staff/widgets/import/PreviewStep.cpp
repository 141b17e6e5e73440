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
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::staff {

namespace {

VuvLabel *coloured(const QString &text, TextStyle style, const QColor &color)
{
    style.color = color;
    return new VuvLabel(text, style);
}

std::optional<QDate> dayOf(const QString &text)
{
    if (text.size() != 10)
        return std::nullopt;
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional(d) : std::nullopt;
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

// A coloured figure over its caption.
QWidget *countTile(qint64 value, const QString &caption, const QColor &fill, const QColor &fg)
{
    class Tile : public QWidget
    {
    public:
        explicit Tile(QColor fill) : m_fill(std::move(fill)) {}

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(m_fill);
            p.drawRoundedRect(QRectF(rect()), 14, 14);
        }

    private:
        QColor m_fill;
    };
    auto *tile = new Tile(fill);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(2);
    column->addWidget(coloured(QString::number(value), vuvText(22, {.weight = 800, .tabularFigures = true}), fg));
    auto *text = coloured(caption, vuvText(12.5, {.weight = 600}), fg);
    text->setWordWrap(true);
    column->addWidget(text);
    return tile;
}

} // namespace

QWidget *ImportWizard::previewStep()
{
    const ColorRoles &c = theme().colors();
    const VuvColors &v = theme().vuv();
    const HrTones tones = HrTonesX::hr();
    const PunchImportResult r = m_dryRun.value_or(PunchImportResult{});
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *tiles = importWizardRow(12);
    const StateColors &done = v.status(TaskStatus::completed);
    const StateColors &late = v.status(TaskStatus::delayed);
    tiles->addWidget(countTile(r.read, QStringLiteral("rows read"), tones.inputFill, c.onSurface), 1);
    tiles->addWidget(countTile(r.matched,
                               QStringLiteral("matched to ") + plural(r.matchedEmployees, QStringLiteral("employee")),
                               done.fill, done.fg),
                     1);
    tiles->addWidget(countTile(r.unmatched + r.skipped,
                               QString::fromUtf8("unmatched \u00b7 unknown IDs") +
                                   (r.skipped >= 1 ? QStringLiteral(" or bad dates") : QString()),
                               late.fill, late.fg),
                     1);
    column->addLayout(tiles);

    const QList<HrCol> cols{{QStringLiteral("CSV ID"), 120.0}, {QStringLiteral("Employee"), std::nullopt, 1.4},
                            {QStringLiteral("Date"), 110.0},   {QStringLiteral("In"), 90.0},
                            {QStringLiteral("Out"), 90.0},     {QStringLiteral("Status"), 140.0}};
    auto *table = new QWidget;
    auto *rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(new HrTableHeader(cols));
    const QColor tint = theme().isDark() ? tones.dirty : QColor::fromRgba(0xFFFFFBF7);
    const QString dash(QChar(0x2014));
    const int shown = int(std::min<qsizetype>(r.rows.size(), kPreviewLimit));
    for (int i = 0; i < shown; ++i) {
        const PunchRowResult &pr = r.rows.at(i);
        auto *id = importWizardLabel(pr.id, vuvText(13, {.mono = true}));
        VuvLabel *who = pr.employee ? importWizardLabel(pr.employee->name, vuvText(13.5, {.weight = 700}))
                                    : coloured(pr.status == u"invalid" ? QStringLiteral("Unreadable row")
                                                                       : QStringLiteral("Unknown ID"),
                                               vuvText(13.5, {.weight = 700}), late.fg);
        who->setMinimumWidth(0);
        QString date;
        if (pr.date)
            date = dayOf(*pr.date) ? dayMonth(*dayOf(*pr.date)) : *pr.date;
        auto *day = importWizardLabel(date, vuvText(13));
        auto *in = importWizardLabel(pr.inTime.value_or(dash), vuvText(13, {.mono = true}));
        auto *out = importWizardLabel(pr.outTime.value_or(dash), vuvText(13, {.mono = true}));
        auto *pill = new VuvPill(importWizardStatusLook(pr.status), PillSize::list);
        auto *line = new HrTableRow(cols, {id, who, day, in, out, pill});
        if (pr.status == u"unmatched" || pr.status == u"invalid")
            line->setBackground(tint);
        rows->addWidget(line);
    }
    m_previewRows = shown;
    auto *card = new HrCard(table, QMargins(0, 0, 0, 0));
    column->addWidget(new ImportSideways(card));
    if (m_dryRunRows > kPreviewLimit) {
        auto *more = importWizardLabel(QStringLiteral("Showing the first %1 of %2 rows.").arg(shown).arg(r.read),
                                       vuvText(12.5), &ColorRoles::onSurfaceVariant);
        more->setObjectName(QStringLiteral("moreRows"));
        column->addWidget(more);
    }
    return box;
}

QCoro::Task<void> ImportWizard::dryRun()
{
    if (const QString problem = mappingProblem(m_roles, m_sheet); !problem.isEmpty()) {
        setError(problem);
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
    auto work = [api, sheet = m_sheet, roles = m_roles]() -> QCoro::Task<Asked> {
        auto building = offThread([sheet, roles] { return punchImportBody(sheet, roles); });
        PunchImportBody body = co_await std::move(building);
        Asked asked;
        asked.sent = {std::move(body.bytes), body.written.records, body.written.firstDay, body.written.lastDay};
        auto asking = sendPunchImport(api, asked.sent.body, asked.sent.records, kPreviewLimit);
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
    m_dryRunRows = answer->answer.rowCount;
    m_step = preview;
    rebuild();
}

} // namespace vuv::staff
