/*
 * Lays out an icon, the month's title and a fixed note inside a dashed outline. The month is the
 * only part that changes: the constructor and later updates both go through setMonth(), so one
 * widget can serve one pending month after another.
 */
#include "features/employee/payslips/PendingRow.h"

#include "features/employee/documents/PayslipText.h"
#include "features/employee/widgets/DashedBorder.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QBoxLayout>

namespace vuv::employee {

namespace {
constexpr char32_t kHourglass = 0xEA5B;
}

PendingRow::PendingRow(const QString &monthKey, QWidget *parent) : QWidget(parent)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    auto *icon = new VuvIcon(kHourglass, 22);
    icon->setColorRole(&ColorRoles::onSurfaceVariant);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Starts empty; setMonth() at the end of the constructor fills it, so it must exist by then.
    m_title = new VuvLabel(QString(), vuvText(14, {.weight = 700}));
    auto *note = new VuvLabel(QStringLiteral("Ready once HR finalises payroll · usually by the 1st"), vuvText(12));
    note->setColorRole(&ColorRoles::onSurfaceVariant);
    note->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(note);
    // The texts take all the width the icon leaves, and the note wraps within it.
    row->addLayout(texts, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new DashedBorder(content, 18));
    setMonth(monthKey);
}

void PendingRow::setMonth(const QString &monthKey)
{
    m_title->setText(monthTitle(monthKey));
}

QString PendingRow::title() const
{
    return m_title->text();
}

} // namespace vuv::employee
