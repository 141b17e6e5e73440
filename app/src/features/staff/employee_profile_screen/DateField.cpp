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
constexpr qreal kRadius = 12;
constexpr int kSide = 12;
constexpr int kIcon = 18;
constexpr int kClear = 32;
} // namespace

class DateField::Box : public Pressable
{
public:
    explicit Box(DateField *field) : Pressable(field), m_field(field)
    {
        followTheme(this);
        setFixedHeight(boxHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorRoles &c = theme().colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool error = bool(m_field->m_error);
        const qreal pen = isFocusShown() ? 2 : 1.5;
        const QRectF r = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        const QColor outline = error ? c.error : (isFocusShown() ? theme().vuv().focusRing() : c.outlineVariant);
        paintInputBox(p, r, kRadius, outline, pen, isHovered() || isPressedDown(), isPressedDown());
        const bool set = bool(m_field->m_day);
        p.setFont(vuvText(14, {.weight = set ? 600 : 400, .tabularFigures = true}).font());
        p.setPen(set ? c.onSurface : c.onSurfaceVariant);
        const QRectF text(kSide, 0, width() - 2 * kSide - kClear - 6, height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(m_field->valueText(), Qt::ElideRight, int(text.width())));
        if (!m_field->m_clear || m_field->m_clear->isHidden())
            VuvIcon::paint(p, QRectF(width() - kSide - kIcon, (height() - kIcon) / 2.0, kIcon, kIcon), calendarIcon,
                           kIcon, c.onSurfaceVariant);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        Pressable::resizeEvent(event);
        if (m_field->m_clear)
            m_field->m_clear->move(width() - kSide / 2 - kClear, (height() - kClear) / 2);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool clearKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
        if (clearKey && m_field->m_clearable && m_field->m_day && m_field->m_onClear) {
            auto clear = m_field->m_onClear;
            clear();
            return;
        }
        Pressable::keyPressEvent(event);
    }
    void interactionUpdated() override { update(); }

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
    if (m_clear)
        m_clear->setVisible(m_clearable && m_day);
    m_box->setAccessibleDescription(valueText());
    m_label->setColorRole(m_error ? &ColorRoles::error : &ColorRoles::onSurfaceVariant);
    m_errorLine->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error && !m_error->isEmpty());
    m_box->update();
}

} // namespace vuv::staff
