/*
 * Draws the frame, fill and clock of a time box around a frameless line edit that does the typing.
 * User edits repaint the box and go to m_onChanged, while setValue() changes the text without
 * calling it. Whether the box looks wrong is worked out at each painting from the flag, the focus
 * and the text, so a change to one of these must call update().
 */
#include "features/staff/attendance_screen/TimeField.h"

#include "features/staff/attendance_screen/DailySheetModel.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/InputFilters.h"
#include "platform/accessibility/AccessibleTree.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvIcon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace vuv::staff {

namespace {
constexpr char32_t kClock = 0xE8B5;
constexpr qreal kTimeFieldRadius = 10;
constexpr int kTimeFieldSide = 12;
constexpr int kTimeFieldIcon = 16;

QValidator *timeFilter()
{
    static QPointer<QValidator> filter;
    // One filter serves all fields. The QPointer turns null if the filter is deleted, and the next
    // call then makes a new one. The test judges single characters, not whether the whole text is
    // a time.
    if (!filter)
        filter = new CharacterFilter([](QChar ch) { return (ch >= u'0' && ch <= u'9') || ch == u':'; }, qApp);
    return filter;
}
} // namespace

TimeField::TimeField(const QString &label, QWidget *parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setMaxLength(5);
    m_edit->setValidator(timeFilter());
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    accessibleTree::markFocusWrapper(this);
    setMinimumHeight(boxHeight);
    setLabel(label);
    // textEdited fires for the user's typing but not for setText(), so a value set by the program
    // does not come back as an edit.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        update();
        if (m_onChanged)
            m_onChanged(text);
    });
    // The palette and font are set in setFieldEnabled(), so calling it with the present state
    // brings the new theme in.
    connect(&theme(), &Theme::changed, this, [this] { setFieldEnabled(m_enabled); });
    setFieldEnabled(true);
}

void TimeField::setLabel(const QString &label)
{
    m_edit->setAccessibleName(label);
    setAccessibleName(label);
}

void TimeField::setValue(const QString &value)
{
    // Writing the same text back would move the cursor to the end while the user types in the
    // middle.
    if (m_edit->text() == value)
        return;
    m_edit->setText(value);
    m_edit->setCursorPosition(int(value.size()));
    update();
}

QString TimeField::value() const
{
    return m_edit->text();
}

void TimeField::setFieldEnabled(bool enabled)
{
    m_enabled = enabled;
    m_edit->setEnabled(enabled);
    m_edit->setPlaceholderText(enabled ? QStringLiteral("--:--") : QString());
    const ColorRoles &c = theme().colors();
    QPalette pal = m_edit->palette();
    // Lets the fill painted by this widget show through the line edit.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, c.onSurface);
    pal.setColor(QPalette::Disabled, QPalette::Text, c.onSurface);
    pal.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
    pal.setColor(QPalette::Highlight, withAlpha(c.primary, 0.3));
    pal.setColor(QPalette::HighlightedText, c.onSurface);
    m_edit->setPalette(pal);
    m_edit->setFont(vuvText(13.5, {.weight = 600, .tabularFigures = true}).font());
    update();
}

void TimeField::setFlagged(bool flagged)
{
    if (m_flagged == flagged)
        return;
    m_flagged = flagged;
    update();
}

bool TimeField::inDanger() const
{
    // A field being typed in is not marked, so a half-entered time turns red only once the focus
    // leaves it.
    return m_enabled && !m_edit->hasFocus() && (m_flagged || DailySheetModel::invalid(m_edit->text()));
}

QSize TimeField::sizeHint() const
{
    return {110, boxHeight};
}

QSize TimeField::minimumSizeHint() const
{
    return {72, boxHeight};
}

void TimeField::resizeEvent(QResizeEvent *)
{
    // Keeps the text clear of the clock: a width of 110 leaves 110 - 24 - 16 - 4 = 66 for it.
    m_edit->setGeometry(kTimeFieldSide, 0, qMax(0, width() - 2 * kTimeFieldSide - kTimeFieldIcon - 4), height());
}

bool TimeField::eventFilter(QObject *watched, QEvent *event)
{
    // The focus belongs to the line edit but its ring is painted here, so this widget has to
    // repaint itself.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void TimeField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    const HrTones tones = HrTonesX::hr();
    // Dims what is painted here; the line edit draws its own text and is not affected.
    if (!m_enabled)
        p.setOpacity(0.4);
    const bool focused = m_edit->hasFocus();
    const bool danger = inDanger();
    const qreal line = focused ? 2 : 1.5;
    QColor border = focused ? theme().vuv().focusRing() : c.outlineVariant;
    if (danger)
        border = c.error;
    p.setPen(QPen(border, line));
    p.setBrush(danger ? tones.dangerFill : tones.inputFill);
    // Half the pen's width keeps the whole line inside the widget: 1 when focused, 0.75 otherwise.
    const qreal inset = line / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kTimeFieldRadius, kTimeFieldRadius);
    VuvIcon::paint(p,
                   QRectF(width() - kTimeFieldSide - kTimeFieldIcon, (height() - kTimeFieldIcon) / 2.0, kTimeFieldIcon,
                          kTimeFieldIcon),
                   kClock, kTimeFieldIcon, c.onSurfaceVariant);
}

} // namespace vuv::staff
