#include "features/staff/payroll_screen/AdjustmentDrawer.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "features/staff/payroll_screen/PayrollText.h"
#include "features/staff/payroll_screen/TonePanel.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrCircleButton.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/Toast.h"
#include "money/Money.h"
#include "platform/async/RunDetached.h"
#include "platform/providers/Providers.h"
#include "state/ApiProviders.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/Motion.h"
#include "ui/OverlayHost.h"
#include "ui/PendingNote.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/ScrollingPage.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::staff::payroll {

using namespace Qt::StringLiterals;

namespace {

// U+2212 and a space before an amount taken off.
const QString kMinus = u"\u2212 "_s;

QColor completedText()
{
    return theme().vuv().status(TaskStatus::completed).fg;
}

// The absent code's text colour: its strong tone (a chart's and a dot's)
// read about 4:1 on the breakdown's input fill in light and 3.3:1 in dark.
QColor absentStrong()
{
    return theme().vuv().attendance(AttendanceCode::absent).fg;
}

// A hairline across the drawer.
QWidget *hairline(QWidget *parent)
{
    auto *line = new TonePanel([] { return HrTonesX::hr().line; }, 0, {}, parent);
    line->setFixedHeight(1);
    return line;
}

// A tile of the facts grid: the figure above its label.
class FactTile : public TonePanel
{
public:
    FactTile(VuvLabel **value, VuvLabel **label, QWidget *parent)
        : TonePanel([] { return HrTonesX::hr().inputFill; }, 12, {}, parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(2);
        *value = new VuvLabel({}, vuvText(16, {.weight = 700, .tabularFigures = true}), this);
        *label = new VuvLabel({}, vuvText(11.5), this);
        (*label)->setColorRole(&ColorRoles::onSurfaceVariant);
        // On a phone-wide drawer "Present + WFH" takes a second line.
        (*label)->setWordWrap(true);
        column->addStretch();
        column->addWidget(*value);
        column->addWidget(*label);
        column->addStretch();
        // About 1.9 times as wide as high in the 420 px drawer's three columns;
        // higher only when a label wraps.
        setMinimumHeight(64);
    }
};

// The facts' tiles in three columns, or in two (or one) where a figure or a
// word of its label would not fit a third of the width (a phone-wide drawer
// at a larger desktop text).
class FactsGrid : public QWidget
{
public:
    explicit FactsGrid(QWidget *parent) : QWidget(parent), m_grid(new QGridLayout(this))
    {
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(8);
        // The figures grow with the desktop's text while the width stays.
        connect(&theme(), &Theme::changed, this, [this] { place(columnsFor(width()), false); });
    }

    void addTile(FactTile *tile, const VuvLabel *value, const VuvLabel *label)
    {
        m_tiles.append({tile, value, label});
        place(m_columns, true);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place(columnsFor(width()), false);
    }

private:
    struct Tile
    {
        FactTile *tile;
        const VuvLabel *value;
        const VuvLabel *label;
    };

    static int widestWord(const VuvLabel *label)
    {
        const QFontMetricsF metrics(label->textStyle().font());
        qreal widest = 0;
        for (const QString &word : label->text().split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        return int(std::ceil(widest));
    }

    int columnsFor(int width) const
    {
        int need = 0;
        for (const Tile &t : m_tiles)
            need = std::max(need, std::max(t.value->sizeHint().width(), widestWord(t.label)) + 24);
        for (int columns = 3; columns > 1; --columns)
            if ((width - (columns - 1) * m_grid->spacing()) / columns >= need)
                return columns;
        return 1;
    }

    void place(int columns, bool force)
    {
        if (columns == m_columns && !force)
            return;
        m_columns = columns;
        for (const Tile &t : m_tiles)
            m_grid->removeWidget(t.tile);
        for (qsizetype i = 0; i < m_tiles.size(); ++i)
            m_grid->addWidget(m_tiles[i].tile, int(i / columns), int(i % columns));
        for (int c = 0; c < 3; ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    }

    QGridLayout *m_grid;
    QList<Tile> m_tiles;
    int m_columns = 3;
};

HrField *amountField(const QString &label, qint64 paise, bool enabled, QWidget *parent)
{
    auto *field = new HrField(label, parent);
    field->setPrefix(u"₹"_s);
    field->setText(rupeesPlainOrZero(paise));
    field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setInputFilter(new MoneyInputValidator(field));
    field->setEnabled(enabled);
    return field;
}

} // namespace

AdjustmentDrawer::AdjustmentDrawer(PayrollLine line, PayrollRegister reg, std::shared_ptr<const ApiClient> api,
                                   QWidget *parent)
    : QWidget(parent), m_line(std::move(line)), m_register(std::move(reg)), m_api(std::move(api)),
      m_locked(m_register.status == PayrollStatus::finalised), m_savedBonus(m_line.bonusPaise),
      m_savedDeduction(m_line.oneTimeDeductionPaise), m_savedNote(m_line.note)
{
    setAccessibleName(m_line.employeeName);
    followTheme(this);
    // The breakdown's amounts carry the theme's colours in their style: they
    // are written again when it changes.
    connect(&theme(), &Theme::changed, this, [this] { refreshBreakdown(); });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Header.
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 14, 16);
    headerRow->setSpacing(12);
    headerRow->addWidget(new VuvAvatar(m_line.employeeName, 40, header));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *name = new VuvLabel(m_line.employeeName, vuvText(16, {.weight = 700}), header);
    auto *month = new VuvLabel(monthLabel(m_register.yearMonth) + u" adjustments"_s, vuvText(12.5), header);
    // Beside the avatar and the close button a long name, or the month at a
    // larger desktop text, takes a second line rather than being cut.
    name->setWordWrap(true);
    month->setWordWrap(true);
    month->setColorRole(&ColorRoles::onSurfaceVariant);
    names->addWidget(name);
    names->addWidget(month);
    headerRow->addLayout(names, 1);
    m_close = new HrCircleButton(icons::close, u"Close"_s, header);
    m_close->setOnPressed([this] { runDetached(this, requestClose()); });
    headerRow->addWidget(m_close);
    outer->addWidget(header);
    outer->addWidget(hairline(this));

    // Body.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);
    if (m_locked) {
        m_banner = new VuvBanner(BannerKind::locked, u"This month is locked"_s,
                                 u"An Admin must reopen it before adjustments change."_s, body);
        column->addWidget(m_banner);
    }

    auto *grid = new FactsGrid(body);
    const PayrollLine &l = m_line;
    const QList<QPair<QString, QString>> facts{
        {trimNum(l.paidDays), u"Paid days"_s},
        {trimNum(double(l.present + l.wfhFull + l.wfhHalf)), u"Present + WFH"_s},
        {trimNum(double(l.absent + l.unpaidLeave) + double(l.halfDay + l.wfhHalf) * 0.5), u"Unpaid days"_s},
        {trimNum(double(l.otMinutes) / 60.0) + u" h"_s, u"OT @ "_s + formatInr(l.otRatePaise, 0)},
        {QString::number(l.earnedLeave), u"EL used"_s},
        {u"…"_s, u"EL balance"_s},
    };
    for (qsizetype i = 0; i < facts.size(); ++i) {
        VuvLabel *value = nullptr;
        VuvLabel *label = nullptr;
        auto *tile = new FactTile(&value, &label, body);
        value->setText(facts[i].first);
        label->setText(facts[i].second);
        m_facts.append(qMakePair(value, label));
        grid->addTile(tile, value, label);
    }
    column->addWidget(grid);

    m_bonus = amountField(u"Bonus / incentive"_s, l.bonusPaise, !m_locked, body);
    m_deduction = amountField(u"One-time deduction"_s, l.oneTimeDeductionPaise, !m_locked, body);
    m_note = new HrField(u"Note on slip"_s, body);
    m_note->setHint(u"e.g. Diwali incentive"_s);
    m_note->setMaxLines(2);
    m_note->setText(l.note);
    m_note->setEnabled(!m_locked);
    m_bonus->setOnChanged([this](const QString &) { edited(); });
    m_deduction->setOnChanged([this](const QString &) { edited(); });
    m_note->setOnChanged([this](const QString &) { refreshUnsaved(); });
    column->addWidget(m_bonus);
    column->addWidget(m_deduction);
    column->addWidget(m_note);

    m_breakdownPanel = new TonePanel([] { return HrTonesX::hr().inputFill; }, 12, {}, body);
    auto *lines = new QVBoxLayout(m_breakdownPanel);
    lines->setContentsMargins(14, 4, 14, 4);
    lines->setSpacing(0);
    const int lineCount = l.statutory ? 6 : 4;
    for (int i = 0; i < lineCount; ++i) {
        if (i > 0)
            lines->addWidget(hairline(m_breakdownPanel));
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 9, 0, 9);
        auto *label = new VuvLabel({}, vuvText(13), m_breakdownPanel);
        auto *amount = new VuvLabel({}, vuvText(13, {.weight = 600, .tabularFigures = true}), m_breakdownPanel);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(label, 1);
        row->addWidget(amount);
        lines->addLayout(row);
        m_lines.append(qMakePair(label, amount));
    }
    column->addWidget(m_breakdownPanel);
    column->addStretch();
    outer->addWidget(scrollingPage(this, body), 1);

    // Footer.
    outer->addWidget(hairline(this));
    auto *footer = new QWidget(this);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(20, 14, 20, 14);
    auto *netColumn = new QVBoxLayout;
    netColumn->setSpacing(2);
    auto *netLabel = new VuvLabel(u"Net pay"_s, vuvText(12), footer);
    netLabel->setColorRole(&ColorRoles::onSurfaceVariant);
    m_net = new VuvLabel({}, vuvText(24, {.weight = 800, .tabularFigures = true}), footer);
    netColumn->addWidget(netLabel);
    netColumn->addWidget(m_net);
    m_unsaved = new VuvLabel(u"Unsaved changes"_s, vuvText(12.5, {.weight = 700}), footer);
    m_unsaved->setColorRole(&ColorRoles::onSurfaceVariant);
    m_unsaved->setVisible(false);
    netColumn->addWidget(m_unsaved);
    m_earlier = new VuvLabel({}, vuvText(12.5, {.weight = 700}), footer);
    m_earlier->setColorRole(&ColorRoles::onSurfaceVariant);
    m_earlier->setWordWrap(true);
    m_earlier->setVisible(false);
    netColumn->addWidget(m_earlier);
    footerRow->addLayout(netColumn, 1);
    m_done = new VuvButton(u"Done"_s, VuvButtonVariant::primary, VuvButtonSize::dialog, footer);
    m_done->setOnPressed([this] { runDetached(this, done()); });
    footerRow->addWidget(m_done);
    outer->addWidget(footer);

    m_netShown = new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump);
    connect(m_netShown, &AnimatedValue::valueChanged, this, [this] { m_net->setText(netText()); });
    connect(m_netShown, &AnimatedValue::finished, this, [this] { m_net->setText(netText()); });
    refreshBreakdown();
    refreshNet(false);

    if (m_api)
        runDetached(this, loadBalance(m_api));
}

void AdjustmentDrawer::setRoute(OverlayRoute *route)
{
    m_route = route;
    connect(route, &OverlayRoute::closing, this, [this] {
        if (!m_finishing && m_onClosedOverEntries && wouldLoseEntries())
            m_onClosedOverEntries(entries());
    });
}

AdjustmentEntries AdjustmentDrawer::entries() const
{
    return {m_bonus->text(), m_deduction->text(), m_note->text()};
}

void AdjustmentDrawer::restoreEntries(const AdjustmentEntries &entries)
{
    if (m_locked)
        return;
    m_bonus->setText(entries.bonus);
    m_deduction->setText(entries.deduction);
    m_note->setText(entries.note);
}

void AdjustmentDrawer::setOnClosedOverEntries(std::function<void(const AdjustmentEntries &)> onClosed)
{
    m_onClosedOverEntries = std::move(onClosed);
}

void AdjustmentDrawer::followWrites(WriteLedger *ledger)
{
    m_ledger = ledger;
    if (ledger)
        connect(ledger->inFlight(), &WritesInFlight::changed, this, [this](const QString &record) {
            if (record == recordOfAdjustment(m_register.yearMonth, m_line.employeeId))
                refreshEarlierSave();
        });
    refreshEarlierSave();
}

QString AdjustmentDrawer::earlierSaveText() const
{
    // While this drawer's own save runs, its own note speaks for it.
    if (!m_ledger || (m_busy && !m_waiting))
        return {};
    const std::optional<WriteInFlight> earlier =
        m_ledger->inFlight()->first(recordOfAdjustment(m_register.yearMonth, m_line.employeeId));
    if (!earlier)
        return {};
    if (earlier->state == InFlightState::checking)
        return writeCheckingText();
    if (earlier->state == InFlightState::waiting)
        return writeWaitingText();
    return u"An earlier save of this adjustment is on its way…"_s;
}

void AdjustmentDrawer::refreshEarlierSave()
{
    // No longer waiting: this drawer's own save is the one on its way now.
    if (m_waiting && m_ledger && !m_ledger->waiting(adjustmentWriteKey(m_register.yearMonth, m_line.employeeId)))
        m_waiting = false;
    const QString text = earlierSaveText();
    m_earlier->setText(text);
    m_earlier->setVisible(!text.isEmpty());
}

void AdjustmentDrawer::setSheetOf(QWidget *window)
{
    m_sheetOf = window;
}

void AdjustmentDrawer::setOnMaybeSaved(std::function<void()> onMaybeSaved)
{
    m_onMaybeSaved = std::move(onMaybeSaved);
}

void AdjustmentDrawer::setReadRegister(std::function<QCoro::Task<PayrollRegister>()> read)
{
    m_readRegister = std::move(read);
}

QSize AdjustmentDrawer::sizeHint() const
{
    if (m_sheetOf)
        return {m_sheetOf->width(), int(std::round(m_sheetOf->height() * 0.92))};
    return {panelWidth, 640};
}

void AdjustmentDrawer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme().colors().surface);
    if (m_sheetOf) {
        // A sheet: rounded top corners only.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
        p.drawPath(path);
    } else {
        p.drawRect(rect());
    }
}

std::optional<qint64> AdjustmentDrawer::bonusPaise() const
{
    return fieldPaise(m_bonus->text());
}

std::optional<qint64> AdjustmentDrawer::deductionPaise() const
{
    return fieldPaise(m_deduction->text());
}

void AdjustmentDrawer::setPayrollSettings(std::optional<PayrollSettings> payroll)
{
    if (payroll == m_payroll)
        return;
    m_payroll = std::move(payroll);
    refreshBreakdown();
    refreshNet(false);
}

PayrollLine AdjustmentDrawer::adjustedLine() const
{
    // An entry that is no amount counts as 0 here; "Done" refuses to send it.
    return m_line.withAdjustment(bonusPaise().value_or(0), deductionPaise().value_or(0), m_payroll);
}

qint64 AdjustmentDrawer::netPaise() const
{
    // PF and ESI are subtracted whether or not their lines are shown; the
    // ESI is the one the bonus brings, as on the finalised slip.
    return adjustedLine().netPaise();
}

bool AdjustmentDrawer::isChanged() const
{
    return bonusPaise().value_or(0) != m_savedBonus || deductionPaise().value_or(0) != m_savedDeduction ||
           m_note->text().trimmed() != m_savedNote;
}

bool AdjustmentDrawer::wouldLoseEntries() const
{
    if (m_locked)
        return false;
    // A field that does not read as an amount ("1.2.3") still holds typing.
    if (!bonusPaise() || !deductionPaise())
        return true;
    const qint64 bonus = bonusPaise().value_or(0);
    const qint64 deduction = deductionPaise().value_or(0);
    const QString note = m_note->text().trimmed();
    if (m_sending && bonus == m_sending->bonusPaise && deduction == m_sending->oneTimeDeductionPaise &&
        note == m_sending->note)
        return false;
    return isChanged();
}

QCoro::Task<void> AdjustmentDrawer::requestClose()
{
    if (m_askingToClose)
        co_return;
    if (!wouldLoseEntries()) {
        finish(false);
        co_return;
    }
    QPointer self(this);
    m_askingToClose = true;
    // The same question the profile and the daily sheet ask before they let typed work go.
    auto asking = showConfirmDialog(this, {.icon = char32_t(0xE002),
                                           .title = u"Discard changes?"_s,
                                           .message = u"Your edits to this adjustment haven't been saved."_s,
                                           .confirmLabel = u"Discard"_s,
                                           .destructive = true});
    const bool discard = co_await std::move(asking);
    if (!self)
        co_return;
    m_askingToClose = false;
    if (discard)
        finish(false);
}

bool AdjustmentDrawer::showsUnsaved() const
{
    return !m_unsaved->isHidden();
}

void AdjustmentDrawer::refreshUnsaved()
{
    // Before any save every entry is plainly the person's own; the marker
    // tells what a save left behind.
    m_unsaved->setVisible(m_saved && isChanged());
}

QString AdjustmentDrawer::netText() const
{
    // Exact once the run has ended; the rounded running figure only while it moves.
    if (m_netShown->isRunning())
        return formatInr(std::llround(m_netShown->value()), 2);
    return formatInr(m_netPaise, 2);
}

QList<QPair<QString, QString>> AdjustmentDrawer::breakdown() const
{
    QList<QPair<QString, QString>> out;
    for (const auto &[label, amount] : m_lines)
        out.append({label->text(), amount->text()});
    return out;
}

QList<QPair<QString, QString>> AdjustmentDrawer::facts() const
{
    QList<QPair<QString, QString>> out;
    for (const auto &[value, label] : m_facts)
        out.append({value->text(), label->text()});
    return out;
}

void AdjustmentDrawer::edited()
{
    // A field that held no amount clears its error as soon as it reads as
    // one; a number above the limit says so at once, while it is typed.
    for (HrField *field : {m_bonus, m_deduction}) {
        const std::optional<QString> problem = fieldProblem(field->text(), notAnAmountText());
        if (!problem || field->error() || readTypedAmount(field->text()).problem == TypedAmountProblem::tooLarge)
            field->setError(problem);
    }
    refreshBreakdown();
    refreshNet(true);
    refreshUnsaved();
}

void AdjustmentDrawer::refreshBreakdown()
{
    const PayrollLine l = adjustedLine();
    QList<std::tuple<QString, QString, std::optional<QColor>>> rows{
        {u"Earned salary"_s, inr(l.earnedPaise), std::nullopt},
        {u"OT pay"_s, inr(l.otPayPaise), std::nullopt},
        {u"Bonus / incentive"_s, u"+ "_s + inr(l.bonusPaise), completedText()},
    };
    if (l.statutory) {
        rows.append({u"PF"_s, kMinus + inr(l.pfPaise), absentStrong()});
        rows.append({u"ESI"_s, kMinus + inr(l.esiPaise), absentStrong()});
    }
    rows.append({u"Other + one-time"_s, kMinus + inr(l.otherDeductionPaise + l.oneTimeDeductionPaise), absentStrong()});
    for (qsizetype i = 0; i < rows.size() && i < m_lines.size(); ++i) {
        const auto &[label, amount, color] = rows[i];
        m_lines[i].first->setText(label);
        m_lines[i].second->setText(amount);
        TextStyle style = m_lines[i].second->textStyle();
        style.color = color;
        m_lines[i].second->setTextStyle(style);
    }
}

void AdjustmentDrawer::refreshNet(bool animate)
{
    const qint64 previous = m_netPaise;
    m_netPaise = netPaise();
    if (!animate) {
        m_netShown->jumpTo(double(m_netPaise));
    } else if (previous != m_netPaise) {
        m_netShown->jumpTo(double(previous));
        m_netShown->animateTo(double(m_netPaise), netMs, QEasingCurve(QEasingCurve::OutCubic));
    }
    m_net->setText(netText());
}

QCoro::Task<void> AdjustmentDrawer::loadBalance(std::shared_ptr<const ApiClient> api)
{
    QPointer self(this);
    // Without an answer the tile keeps "…": the balance is a hint, not part of the pay.
    auto request = orNone(api->elBalances(m_line.employeeId));
    const std::optional<QList<EmployeeEl>> balances = co_await std::move(request);
    if (!self || !balances || balances->isEmpty())
        co_return;
    const ElBalance &el = balances->first().el;
    m_facts.last().first->setText(QString::number(el.opening + el.earned - el.used, 'f', 1));
}

QString adjustmentWriteKey(const QString &month, const QString &employeeId)
{
    return u"adjust "_s + month + u' ' + employeeId;
}

QString AdjustmentDrawer::savedLateText()
{
    return u"Adjustment saved"_s;
}

QCoro::Task<void> AdjustmentDrawer::done()
{
    if (m_busy)
        co_return;
    if (m_locked) {
        finish(false);
        co_return;
    }
    const std::optional<qint64> bonus = bonusPaise();
    const std::optional<qint64> deduction = deductionPaise();
    if (!bonus || !deduction) {
        // Not an amount ("1.2.3"): saving it as 0 would wipe a stored figure;
        // above the limit: no payroll has such a figure. Nothing is sent and
        // the field says why.
        for (HrField *field : {m_bonus, m_deduction})
            field->setError(fieldProblem(field->text(), notAnAmountText()));
        co_return;
    }
    if (!isChanged()) {
        finish(false);
        co_return;
    }
    if (!m_api) {
        toast(this, staffErrorText(std::make_exception_ptr(StateError(u"Not connected to a server"_s))), true);
        co_return;
    }
    QPointer self(this);
    m_busy = true;
    m_done->setLoading(true);
    m_sending = PendingAdjustment{*bonus, *deduction, m_note->text().trimmed()};
    // The drawer may still be closed: the save goes on, and the page shows
    // it pending on the row and says how it ended.
    QJsonObject adjustment{
        {u"bonusPaise"_s, *bonus}, {u"oneTimeDeductionPaise"_s, *deduction}, {u"note"_s, m_note->text().trimmed()}};
    const QString note = m_note->text().trimmed();
    auto pending = std::make_shared<PendingNote>();
    refreshEarlierSave();
    CheckedWrite<AdjustedPayrollLine> write{
        .key = adjustmentWriteKey(m_register.yearMonth, m_line.employeeId),
        .send = [api = m_api, month = m_register.yearMonth, id = m_line.employeeId,
                 adjustment]() { return api->setPayrollAdjustment(month, id, adjustment); },
        // The line as sent: its bonus, one-time deduction and note. A line that
        // held them before is one the write changes nothing on.
        .effectShows = [read = m_readRegister, month = m_register.yearMonth, id = m_line.employeeId, bonus = *bonus,
                        deduction = *deduction, note]() -> QCoro::Task<bool> {
            if (!read)
                co_return false;
            auto reading = read();
            const PayrollRegister reg = co_await std::move(reading);
            if (reg.yearMonth != month)
                co_return false;
            for (const PayrollLine &l : reg.lines) {
                if (l.employeeId == id)
                    co_return l.bonusPaise == bonus &&l.oneTimeDeductionPaise == deduction &&l.note == note;
            }
            co_return false;
        },
        .onChecking =
            [self, pending] {
                if (self)
                    pending->hold(toastPending(self, writeCheckingText()), self);
            },
        .held = QVariant::fromValue(PendingAdjustment{*bonus, *deduction, note}),
        // Closed, and the page that follows it gone too: the window says it.
        .untold = toastWhenGone(
            this, nullptr, u"/hr/payroll"_s,
            [name = m_line.employeeName](WriteEnd end, const std::exception_ptr &error) -> std::optional<OutcomeToast> {
                if (end == WriteEnd::answered || end == WriteEnd::confirmed)
                    return OutcomeToast{savedLateText() + u" · "_s + name};
                if (end == WriteEnd::unconfirmed)
                    return OutcomeToast{writeUnconfirmedText() + u" (adjustment for "_s + name + u')', true};
                if (end == WriteEnd::refused)
                    return OutcomeToast{staffErrorText(error) + u" (adjustment for "_s + name + u')', true};
                return std::nullopt;
            }),
        .record = recordOfAdjustment(m_register.yearMonth, m_line.employeeId),
        .label = m_line.employeeName,
        // New figures pressed while an earlier save of this adjustment is
        // checked are sent after it, on their own: never taken as that one.
        .queues = true,
        .onWaiting =
            [self, pending] {
                if (!self)
                    return;
                self->m_waiting = true;
                pending->hold(toastPending(self, writeWaitingText()), self);
                self->refreshEarlierSave();
            }};
    auto writing = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<AdjustedPayrollLine> outcome = co_await std::move(writing);
    if (outcome.end == WriteEnd::gone || !self)
        co_return;
    m_waiting = false;
    refreshEarlierSave();
    m_sending.reset();
    if (outcome.done()) {
        // What was sent is saved; what was typed since (while the save ran or
        // was checked) is not, and the drawer does not close over it.
        m_savedBonus = *bonus;
        m_savedDeduction = *deduction;
        m_savedNote = note;
        m_saved = true;
        // The page was told it was being checked: the outcome replaces that.
        if (outcome.end == WriteEnd::confirmed || isChanged())
            toast(this, savedLateText());
        if (!isChanged()) {
            // The busy state stays: the drawer is leaving.
            if (m_route)
                m_route->close(true);
            co_return;
        }
        // The register behind the drawer shows the saved adjustment meanwhile.
        if (m_onMaybeSaved)
            m_onMaybeSaved();
        if (!self)
            co_return;
    }
    m_busy = false;
    m_done->setLoading(false);
    if (outcome.done()) {
        refreshUnsaved();
        co_return;
    }
    if (outcome.end == WriteEnd::unconfirmed) {
        toast(this, writeUnconfirmedText(), true);
        co_return;
    }
    if (outcome.end != WriteEnd::refused)
        co_return;
    if (m_onMaybeSaved && mayHaveBeenDone(outcome.error))
        m_onMaybeSaved();
    toast(this, staffErrorText(outcome.error), true);
}

void AdjustmentDrawer::finish(bool saved)
{
    // Closed while a save runs or is checked, the save goes on: the page
    // follows it. Closed over edits a save left behind, that save still counts.
    m_finishing = true;
    if (m_route)
        m_route->close(saved || m_saved);
}

QCoro::Task<bool> showAdjustmentDrawer(QWidget *context, ProviderContainer &container, PayrollLine line,
                                       PayrollRegister reg, std::optional<AdjustmentEntries> kept,
                                       std::function<void(const AdjustmentEntries &)> onClosedOverEntries)
{
    if (!context)
        co_return false;
    QWidget *window = context->window();
    const bool phone = isPhone(context);
    auto *drawer = new AdjustmentDrawer(std::move(line), std::move(reg), container.read(apiProvider));
    // The settings already held come at once; a failed read leaves the line's ESI.
    container.watch(drawer, hrSettingsProvider, [drawer](const AsyncValue<AppSettings> &settings) {
        if (const AppSettings *s = settings.valueOrNull())
            drawer->setPayrollSettings(s->payroll.value_or(PayrollSettings{}));
    });
    OverlayRoute *route = nullptr;
    if (phone) {
        drawer->setSheetOf(window);
        route = OverlayHost::of(context)->push(drawer, OverlayRoute::Placement::bottom, Corners(24, 24, 0, 0), 0,
                                               OverlayEntry{.durationMs = AdjustmentDrawer::slideMs, .startScale = 1});
    } else {
        route = OverlayHost::of(context)->push(drawer, OverlayRoute::Placement::side, {}, 3,
                                               OverlayEntry{.durationMs = AdjustmentDrawer::slideMs, .startScale = 1});
        route->setBarrierLabel(u"Close"_s);
    }
    drawer->setRoute(route);
    drawer->followWrites(container.read(writeLedgerProvider).get());
    if (kept)
        drawer->restoreEntries(*kept);
    drawer->setOnClosedOverEntries(std::move(onClosedOverEntries));
    route->setOnDismiss([d = QPointer(drawer)] {
        if (d)
            runDetached(d.data(), d->requestClose());
    });
    drawer->setReadRegister([c = QPointer(&container), month = drawer->monthKey()]() -> QCoro::Task<PayrollRegister> {
        if (!c)
            throw StateError(u"Not connected to a server"_s);
        c->invalidate(payrollProvider(month));
        c->invalidate(hrDashboardProvider);
        auto reading = c->future(payrollProvider(month));
        co_return co_await std::move(reading);
    });
    drawer->setOnMaybeSaved([c = QPointer(&container), month = drawer->monthKey()] {
        if (c) {
            c->invalidate(payrollProvider(month));
            c->invalidate(hrDashboardProvider);
        }
    });
    QCoro::Task<QVariant> closed = route->result();
    const QVariant answer = co_await std::move(closed);
    co_return answer.toBool();
}

} // namespace vuv::staff::payroll
