/*
 * Holds the password rules' visible side: a checklist that paints four rules in a grid, and a
 * small sign for a matching confirmation. Both the overall verdict and the ticks come from
 * PasswordRules::staffErrors(), so they follow the same source. The checklist keeps only four
 * flags; its size depends on the width and the labels, not on the password.
 */
#include "features/auth/PasswordParts.h"

#include "rules/PasswordRules.h"
#include "theme/Theme.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vuv {

namespace {
constexpr char32_t kPasswordPartsTickIcon = 0xE86C;
constexpr char32_t kCircleIcon = 0xE836;
constexpr char32_t kSmallTickIcon = 0xE5CA;
constexpr int kPasswordPartsRowHeight = 24;
constexpr int kPasswordPartsIconSize = 18;

TextStyle itemStyle()
{
    return vuvText(13, {.weight = 500});
}

} // namespace

bool staffPasswordOk(const QString &password)
{
    // Any phrase in the list refuses the password, even one that met() does not look for.
    return PasswordRules::staffErrors(password).isEmpty();
}

QStringList RuleChecklist::labels()
{
    return {QStringLiteral("12+ characters"), QStringLiteral("Upper and lower case"), QStringLiteral("A number"),
            QStringLiteral("A symbol")};
}

std::array<bool, 4> RuleChecklist::met(const QString &password)
{
    // The staff rules name what is missing; a rule is met when its phrase is absent.
    const QStringList missing = PasswordRules::staffErrors(password);
    // These phrases must equal the ones staffErrors() returns. If one were reworded only there,
    // its rule would show as met for every password.
    return {!missing.contains(QStringLiteral("at least 12 characters")),
            !missing.contains(QStringLiteral("upper and lower case letters")),
            !missing.contains(QStringLiteral("a number")), !missing.contains(QStringLiteral("a symbol"))};
}

RuleChecklist::RuleChecklist(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // No flag is set yet, so a screen reader hears "not yet" for each rule from the start.
    updateAccessibleName();
    followTheme(this);
}

void RuleChecklist::updateAccessibleName()
{
    QStringList parts;
    const QStringList names = labels();
    for (int i = 0; i < 4; ++i)
        parts << names[i] + (m_met[size_t(i)] ? QStringLiteral(": met") : QStringLiteral(": not yet"));
    setAccessibleName(parts.join(QStringLiteral(", ")));
}

void RuleChecklist::setPassword(const QString &password)
{
    const auto now = met(password);
    // Most keystrokes change no rule, and then neither the name nor the picture needs renewing.
    if (now == m_met)
        return;
    m_met = now;
    updateAccessibleName();
    update();
}

int RuleChecklist::cellWidth()
{
    // 150 unless a label needs more, so that no rule is ever cut short.
    qreal widest = 0;
    for (const QString &label : labels())
        widest = std::max(widest, TextBlock::measure(label, itemStyle(), 1e6, false).width());
    // Icon, gap, label and right-hand room together: a widest label of 130.2 gives 164.2, rounded
    // up to 165.
    return std::max(itemWidth, int(std::ceil(kPasswordPartsIconSize + 6 + widest + 10)));
}

int RuleChecklist::columnsFor(int width) const
{
    // With cells of 150, a width of 310 holds two columns. A width of 100 divides to 0 and is
    // raised to one.
    return qBound(1, width / cellWidth(), 4);
}

int RuleChecklist::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Division rounded up: three columns need (4 + 2) / 3 = 2 rows, one column needs 4.
    const int rows = (4 + columns - 1) / columns;
    return rows * kPasswordPartsRowHeight;
}

QSize RuleChecklist::sizeHint() const
{
    // Asks for two columns; the minimum below is a single column of four rows.
    return {2 * cellWidth(), heightForWidth(2 * cellWidth())};
}

QSize RuleChecklist::minimumSizeHint() const
{
    return {cellWidth(), heightForWidth(cellWidth())};
}

void RuleChecklist::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const QColor done = theme().vuv().status(TaskStatus::completed).strong;
    const int columns = columnsFor(width());
    const int cell = cellWidth();
    const QStringList names = labels();
    for (int i = 0; i < 4; ++i) {
        // Fills row by row: with two columns, item 3 sits in column 1 of row 1. This must use the
        // same columns and row height as heightForWidth(), or the last row would be cut off.
        const QRectF box((i % columns) * cell, (i / columns) * kPasswordPartsRowHeight, cell, kPasswordPartsRowHeight);
        const bool ok = m_met[size_t(i)];
        const QRectF icon(box.left(), box.center().y() - kPasswordPartsIconSize / 2.0, kPasswordPartsIconSize,
                          kPasswordPartsIconSize);
        VuvIcon::paint(p, icon, ok ? kPasswordPartsTickIcon : kCircleIcon, kPasswordPartsIconSize,
                       ok ? done : c.outline, ok);
        const QRectF text(icon.right() + 6, box.top(), box.width() - kPasswordPartsIconSize - 6, box.height());
        TextBlock::paint(p, text, names[i], itemStyle(), c.onSurfaceVariant, false, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Only displays the sign and compares nothing itself; whoever owns it shows or hides it. The
// colour is set again on each theme change, because the icon and label keep the one they were
// given.
MatchIndicator::MatchIndicator(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(4);
    auto *icon = new VuvIcon(kSmallTickIcon, 16, this);
    auto *label = new VuvLabel(QStringLiteral("Matches"), vuvText(12.5, {.weight = 700}), this);
    row->addWidget(icon);
    row->addWidget(label);
    const auto recolour = [icon, label] {
        const QColor fg = theme().vuv().status(TaskStatus::completed).fg;
        icon->setColor(fg);
        label->setTextStyle(label->textStyle().withColor(fg));
    };
    recolour();
    connect(&theme(), &Theme::changed, this, recolour);
    setAccessibleName(QStringLiteral("Matches"));
}

} // namespace vuv
