/*
 * A labelled date input that shows the day, an optional clear button and an error line. The field
 * holds the state; its inner Box paints from it and passes on presses and keys. Picking and
 * clearing only call the owner's callbacks: the shown day changes when the owner calls setDay. The
 * setters store a value and then call refresh(), which brings the labels, the clear button and the
 * box into line with it.
 */
#include "features/staff/employee_profile_screen/DateField.h"
#include "features/staff/widgets/InputBox.h"

#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Pressable.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {
constexpr char32_t calendarIcon = 0xE935;
constexpr int kClear = 32;
} // namespace

class DateField::Box : public InputButton
{
public:
    explicit Box(DateField *field) : InputButton(field, boxHeight), m_field(field)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorRoles &c = theme().colors();
        QPainter p(this);
        // Tests whether an error is set, not its text, so an empty message still gives the box its
        // error look.
        paintBox(p, bool(m_field->m_error), isHovered() || isPressedDown());
        paintValue(p, m_field->m_day ? c.onSurface : c.onSurfaceVariant);
        // The calendar icon and the clear button share the right end of the box, so the icon is
        // drawn only while the button is missing or hidden.
        if (!m_field->m_clear || m_field->m_clear->isHidden())
            paintTrailingIcon(p, calendarIcon);
    }
    InputValue value() const override
    {
        // The right inset keeps room for the clear button whether or not it is showing, so the
        // text area stays the same when a day is set or cleared.
        return {m_field->valueText(), vuvText(14, {.weight = m_field->m_day ? 600 : 400, .tabularFigures = true}),
                double(side), side + kClear + 6.0};
    }
    void resizeEvent(QResizeEvent *event) override
    {
        InputButton::resizeEvent(event);
        if (m_field->m_clear)
            m_field->m_clear->move(width() - side / 2 - kClear, (height() - kClear) / 2);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool clearKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
        // Delete and Backspace clear only where the button could: the field is clearable, has a
        // day and has a callback. Otherwise the key goes on to the base class.
        if (clearKey && m_field->m_clearable && m_field->m_day && m_field->m_onClear) {
            // The callback may lead to the field being rebuilt or deleted. Calling a copy keeps
            // the function alive while it runs, and the return right after touches no member.
            auto clear = m_field->m_onClear;
            clear();
            return;
        }
        InputButton::keyPressEvent(event);
    }

private:
    DateField *m_field;
};

DateField::DateField(const QString &label, bool clearable, std::function<void()> onPick, std::function<void()> onClear,
                     QWidget *parent)
    : QWidget(parent), m_labelText(label), m_clearable(clearable), m_onClear(std::move(onClear)),
      m_label(new VuvLabel(label, vuvText(12.5, {.weight = 700}))), m_box(new Box(this)),
      m_errorLine(new VuvLabel(QString(), vuvText(11.5, {.weight = 600})))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    // A long label at a larger desktop text takes a second line rather than
    // be cut.
    m_label->setWordWrap(true);
    column->addWidget(m_label);
    m_box->setAccessibleName(label);
    m_box->setOnPressed(std::move(onPick));
    column->addWidget(m_box);
    if (m_clearable) {
        m_clear = new VuvIconButton(icons::close, QStringLiteral("Clear ") + label, VuvIconButtonStyle::standard,
                                    kClear, 18, m_box);
        m_clear->setObjectName(QStringLiteral("clearDate"));
        m_clear->setOnPressed([this] {
            if (m_onClear)
                m_onClear();
        });
        // A new field has no day, so there is nothing to clear yet.
        m_clear->hide();
    }
    m_errorLine->setColorRole(&ColorRoles::error);
    m_errorLine->setWordWrap(true);
    m_errorLine->hide();
    column->addWidget(m_errorLine);
    refresh();
}

Pressable *DateField::box() const
{
    return m_box;
}

QString DateField::valueText() const
{
    return m_day ? dayLabel(m_day) : QStringLiteral("Not set");
}

void DateField::setDay(const std::optional<QString> &dayKey)
{
    if (m_day == dayKey)
        return;
    // The clear button goes away under the keyboard focus: the box keeps it.
    const bool clearHadFocus = m_clear && m_clear->hasFocus();
    m_day = dayKey;
    refresh();
    if (clearHadFocus && m_clear->isHidden())
        m_box->setFocus(Qt::TabFocusReason);
}

void DateField::setError(const std::optional<QString> &error)
{
    if (m_error == error)
        return;
    m_error = error;
    refresh();
}

void DateField::refresh()
{
    // The button exists only for a clearable field, hence the null check here and elsewhere.
    if (m_clear)
        m_clear->setVisible(m_clearable && m_day);
    m_box->setAccessibleDescription(valueText());
    m_label->setColorRole(m_error ? &ColorRoles::error : &ColorRoles::onSurfaceVariant);
    m_errorLine->setText(m_error.value_or(QString()));
    // An empty error turns the label and box to the error look without opening a blank line under
    // the box.
    m_errorLine->setVisible(m_error && !m_error->isEmpty());
    // Comes last, when the day, the error and the clear button's visibility, which the box reads
    // when painting, are up to date.
    m_box->valueChanged();
}

} // namespace vuv::staff
