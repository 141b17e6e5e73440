/*
 * Builds the whole view of one payslip: the net pay on a painted card, the attendance counts, the
 * money rows and the formula text. The SlipBody constructor makes all parts in one pass, top to
 * bottom, and keeps pointers to those that its read-out methods look at. NetPayCard draws its own
 * background and refits its amount on each resize. The hairlines look up their colour while
 * painting, so a theme change needs only a repaint.
 */
#include "features/employee/payslips/SlipBody.h"

#include "Errors.h"
#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/documents/PayslipText.h"
#include "features/employee/payslips/CodeChip.h"
#include "features/employee/payslips/MoneyRow.h"
#include "features/employee/payslips/SlipPaint.h"
#include "features/employee/widgets/Overline.h"
#include "money/Money.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvCard.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"
#include "widgets/Attempt.h"
#include "widgets/CountUp.h"
#include "widgets/ErrorText.h"

#include <QBoxLayout>
#include <QPainter>

namespace vuv::employee {

namespace {

constexpr qreal kSlipBodyRadius = 24;

TextStyle slipBodyAmountStyle()
{
    return vuvText(38,
                   {.weight = 800, .color = QColor(Qt::white), .line = 46, .tracking = -0.02, .tabularFigures = true});
}

// A 1 px rule in a colour role that follows the theme.
class SlipBodyHairline : public QWidget
{
public:
    // The rule stores which role to read, not a colour, so each paint takes the current theme's
    // value. Two roles allow a different one for dark; both uses below pass the same role twice.
    explicit SlipBodyHairline(QColor ColorRoles::*dark, QColor ColorRoles::*light) : m_dark(dark), m_light(light)
    {
        setFixedHeight(1);
        connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const ColorRoles &c = theme().colors();
        p.fillRect(rect(), theme().isDark() ? c.*m_dark : c.*m_light);
    }

private:
    QColor ColorRoles::*m_dark;
    QColor ColorRoles::*m_light;
};

// Label at the left, value at the right, one line.
QWidget *splitRow(VuvLabel *left, VuvLabel *right)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The label takes all spare width, which pushes the value to the right edge.
    layout->addWidget(left, 1);
    layout->addWidget(right, 0);
    return row;
}

VuvCard *outlinedCard(QWidget *content)
{
    return new VuvCard(content, QMargins(16, 14, 16, 14), 20, 0, true);
}

} // namespace

NetPayCard::NetPayCard(const Payslip &slip, QWidget *parent) : QWidget(parent)
{
    m_heading = new VuvLabel(headingFor(slip), vuvText(12.5, {.weight = 600, .color = withAlpha(Qt::white, 0.9)}));
    m_heading->setWordWrap(true);
    // Formatted with formatInr(), as in resizeEvent(), so the width measured there is that of the
    // text shown here.
    m_amount = new CountUp(slip.line.netPaise(), slipBodyAmountStyle(), [](qint64 paise) { return formatInr(paise); });
    m_words = new VuvLabel(amountInWords(slip.line.netPaise()), vuvText(12, {.color = QColor(Qt::white), .line = 17}));
    m_words->setWordWrap(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(2);
    column->addWidget(m_heading);
    column->addWidget(m_amount, 0, Qt::AlignLeft);
    column->addWidget(m_words);
    connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString NetPayCard::headingFor(const Payslip &slip)
{
    static const DatePattern pattern(u"d MMM yyyy");
    // A missing time stamp and one that does not parse give the same plain "Net pay"; otherwise
    // the date is shown without its time, as in "Net pay · finalised 5 Apr 2025".
    const std::optional<QDateTime> at = slip.finalisedAt ? parseInstant(*slip.finalisedAt) : std::nullopt;
    return at ? QStringLiteral("Net pay · finalised ") + pattern.format(dayOnly(*at)) : QStringLiteral("Net pay");
}

QString NetPayCard::heading() const
{
    return m_heading->text();
}

QString NetPayCard::words() const
{
    return m_words->text();
}

// The amount shrinks its face to the card's width, so it asks for none of
// its own: asking for its full face would keep a card that was once wide
// (or a larger desktop text) from ever getting narrower than that face.
QSize NetPayCard::minimumSizeHint() const
{
    QSize hint = QWidget::minimumSizeHint();
    const QMargins margins = layout()->contentsMargins();
    // With a heading that needs 90 px and words that need 120, the card asks for 120 + 20 + 20 =
    // 160 px.
    hint.setWidth(std::max(m_heading->minimumSizeHint().width(), m_words->minimumSizeHint().width()) + margins.left() +
                  margins.right());
    return hint;
}

// The 40 is the column's left and right margin of 20 each and has to change with them: a 300 px
// card leaves 260 px for the amount. The fit starts from the full style each time, so the face
// grows back when the card gets wider.
void NetPayCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The widest the amount gets is its final text; shrink the face so that fits.
    m_amount->setTextStyle(shrunkToFit(formatInr(m_amount->value()), slipBodyAmountStyle(), width() - 40));
}

// The labels are child widgets and so come out on top of this background.
void NetPayCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBrandBox(p, QRectF(rect()), kSlipBodyRadius);
}

// m_slip keeps the slip this body was built from; the detail screen compares it with a new one to
// decide whether to build again.
SlipBody::SlipBody(const Payslip &slip, QWidget *parent) : QWidget(parent), m_slip(slip)
{
    const PayrollLine &line = slip.line;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_netPay = new NetPayCard(slip);
    column->addWidget(m_netPay);

    // Attendance.
    auto *attendance = new QWidget;
    auto *attendanceColumn = new QVBoxLayout(attendance);
    attendanceColumn->setContentsMargins(0, 0, 0, 0);
    attendanceColumn->setSpacing(10);
    attendanceColumn->addWidget(new Overline(
        QStringLiteral("Attendance · ") + QString::number(line.totalDays) + QStringLiteral(" calendar days"), 11.5));
    m_chips = new QWidget;
    // Only CodeChips may go into this layout: chips() casts every item in it without a check.
    auto *chips = new WrapLayout(6, 6, m_chips);
    // The order here is the order of the chips. A count of 0 gives no chip, so a month with 21
    // present, 1 absent and 8 weekly offs shows three.
    const std::pair<AttendanceCode, qint64> counts[] = {
        {AttendanceCode::present, line.present},         {AttendanceCode::wfhFull, line.wfhFull},
        {AttendanceCode::wfhHalf, line.wfhHalf},         {AttendanceCode::halfDay, line.halfDay},
        {AttendanceCode::earnedLeave, line.earnedLeave}, {AttendanceCode::compOff, line.compOff},
        {AttendanceCode::unpaidLeave, line.unpaidLeave}, {AttendanceCode::absent, line.absent},
        {AttendanceCode::weeklyOff, line.weeklyOffs},    {AttendanceCode::holiday, line.holidays},
    };
    for (const auto &[code, count] : counts)
        if (count > 0)
            chips->addWidget(new CodeChip(code, double(count)));
    attendanceColumn->addWidget(m_chips);
    attendanceColumn->addWidget(
        new SlipBodyHairline(&ColorRoles::surfaceContainerHigh, &ColorRoles::surfaceContainerHigh));
    auto *paidLabel = new VuvLabel(QStringLiteral("Paid days"), vuvText(13));
    paidLabel->setColorRole(&ColorRoles::onSurfaceVariant);
    m_paidDays = new VuvLabel(dayCount(line.paidDays) + QStringLiteral(" of ") + QString::number(line.totalDays),
                              vuvText(13, {.weight = 800, .tabularFigures = true}));
    attendanceColumn->addWidget(splitRow(paidLabel, m_paidDays));
    column->addWidget(outlinedCard(attendance));

    // Money.
    auto *money = new QWidget;
    auto *moneyColumn = new QVBoxLayout(money);
    moneyColumn->setContentsMargins(0, 0, 0, 0);
    moneyColumn->setSpacing(0);
    moneyColumn->addWidget(new Overline(QStringLiteral("Earnings"), 11.5));
    // Earnings and deductions use the same row widget; only the flag differs, and with it the sign
    // and colour of an amount.
    for (const MoneyLine &row : earningRows(slip)) {
        m_earnings.append(new MoneyRow(row, false));
        moneyColumn->addWidget(m_earnings.last());
    }
    moneyColumn->addSpacing(6 + 9);
    moneyColumn->addWidget(new Overline(QStringLiteral("Deductions"), 11.5));
    for (const MoneyLine &row : deductionRows(slip)) {
        m_deductions.append(new MoneyRow(row, true));
        moneyColumn->addWidget(m_deductions.last());
    }
    moneyColumn->addSpacing(4 + 10);
    moneyColumn->addWidget(new SlipBodyHairline(&ColorRoles::outlineVariant, &ColorRoles::outlineVariant));
    moneyColumn->addSpacing(10);
    const TextStyle netStyle = vuvText(15, {.weight = 800, .tabularFigures = true});
    // Comes from netPaise(), like the amount on the card, and not from adding up the rows above.
    moneyColumn->addWidget(splitRow(new VuvLabel(QStringLiteral("Net salary"), vuvText(15, {.weight = 800})),
                                    new VuvLabel(formatInr(line.netPaise()), netStyle)));
    column->addWidget(outlinedCard(money));

    // A slip whose month does not read has no formula: the rest still shows.
    const Attempt<QString> shown = attemptNow([&slip] { return payslipFormula(slip); });
    // Only a FormatError is taken as a month that does not read. Anything else leaves the
    // constructor, so that a different failure is not passed off as a missing formula.
    if (shown.error && !errorAs<FormatError>(shown.error))
        std::rethrow_exception(shown.error);
    // After a FormatError there is no value, so the text is empty and the label stays hidden.
    const QString formula = shown.value.value_or(QString());
    m_formula = new VuvLabel(formula, vuvText(11.5, {.line = 17}));
    m_formula->setColorRole(&ColorRoles::onSurfaceVariant);
    m_formula->setWordWrap(true);
    m_formula->setVisible(!formula.isEmpty());
    column->addWidget(m_formula);
}

QList<CodeChip *> SlipBody::chips() const
{
    QList<CodeChip *> out;
    for (int i = 0; i < m_chips->layout()->count(); ++i)
        out.append(static_cast<CodeChip *>(m_chips->layout()->itemAt(i)->widget()));
    return out;
}

QString SlipBody::paidDays() const
{
    return m_paidDays->text();
}

QString SlipBody::formula() const
{
    return m_formula->text();
}

} // namespace vuv::employee
