#include "features/staff/employee_profile_screen/FieldGrid.h"

#include <QEvent>

#include <algorithm>

namespace vuv::staff {

namespace {
// Hidden by the form, as opposed to not shown yet because the card is not.
bool hiddenByForm(const QWidget *field)
{
    return field->testAttribute(Qt::WA_WState_ExplicitShowHide) && field->testAttribute(Qt::WA_WState_Hidden);
}

int heightOf(const QWidget *field, int width)
{
    const int hint = field->sizeHint().height();
    return field->hasHeightForWidth() ? std::max(hint, field->heightForWidth(width)) : hint;
}
} // namespace

FieldGrid::FieldGrid(const QList<QWidget *> &fields, QWidget *parent) : QWidget(parent), m_fields(fields)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (QWidget *field : std::as_const(m_fields)) {
        field->setParent(this);
        field->installEventFilter(this);
    }
}

int FieldGrid::place(int width, bool apply) const
{
    const int columns = columnsFor(width);
    const int cell = std::max(0, (width - (columns - 1) * gap) / columns);
    QList<QWidget *> shown;
    for (QWidget *field : m_fields)
        if (!hiddenByForm(field))
            shown.append(field);
    int y = 0;
    for (int start = 0; start < shown.size(); start += columns) {
        const int end = std::min<int>(start + columns, shown.size());
        int rowHeight = 0;
        for (int i = start; i < end; ++i)
            rowHeight = std::max(rowHeight, heightOf(shown[i], cell));
        if (apply)
            for (int i = start; i < end; ++i)
                shown[i]->setGeometry((i - start) * (cell + gap), y, cell, heightOf(shown[i], cell));
        y += rowHeight + gap;
    }
    return shown.isEmpty() ? 0 : y - gap;
}

int FieldGrid::heightForWidth(int width) const
{
    return place(width, false);
}

QSize FieldGrid::sizeHint() const
{
    return {2 * 240 + gap, place(2 * 240 + gap, false)};
}

QSize FieldGrid::minimumSizeHint() const
{
    return {160, 0};
}

void FieldGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
    if (place(width(), false) != height())
        updateGeometry();
}

bool FieldGrid::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        childChanged();
    return QWidget::event(event);
}

bool FieldGrid::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Polish:
    case QEvent::FontChange:
        childChanged();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FieldGrid::childChanged()
{
    // A field's height settles on a later turn (a help or error line, fonts
    // after polish): place again then, and ask the card for the new height.
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pending = false;
            place(width(), true);
            updateGeometry();
        },
        Qt::QueuedConnection);
}

} // namespace vuv::staff
