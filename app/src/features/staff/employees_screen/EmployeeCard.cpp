#include "features/staff/employees_screen/EmployeeCard.h"

#include "features/staff/employees_screen/DirectoryFilter.h"
#include "features/staff/widgets/DotPill.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/PersonCell.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvIcon.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vuv::staff {

namespace {
constexpr char32_t kEmployeeCardChevron = 0xE5CC;
}

EmployeeCard::EmployeeCard(QWidget *parent) : Pressable(parent)
{
    setInertWithoutAction(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    followTheme(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(10);
    m_person = new PersonCell(QString(), QString(), false, 38, 14);
    m_person->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Long lines are cut with an ellipsis rather than widening the page.
    m_person->setMinimumWidth(60);
    m_person->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_person, 1);
    m_pill = new ActivePill(true);
    m_pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_pill, 0, Qt::AlignVCenter);
    auto *chevron = new VuvIcon(kEmployeeCardChevron, 20);
    chevron->setColorRole(&ColorRoles::onSurfaceVariant);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
}

QString EmployeeCard::lineFor(const Employee &e)
{
    QStringList parts{e.code};
    if (!e.designation.isEmpty())
        parts << e.designation;
    if (!e.department.isEmpty())
        parts << e.department;
    return parts.join(QStringLiteral(" · "));
}

void EmployeeCard::setEmployee(const Employee &e)
{
    m_person->setPerson(e.name, lineFor(e));
    m_pill->setActive(DirectoryFilter::isCurrent(e));
    setAccessibleName(e.name);
}

void EmployeeCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const HrTones tones = HrTonesX::hr();
    const QColor fill = isHovered() ? mix(tones.card, theme().colors().surfaceContainerHigh, 0.5) : tones.card;
    p.setPen(QPen(isFocusShown() ? theme().vuv().focusRing() : tones.line, isFocusShown() ? 2 : 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
}

} // namespace vuv::staff
