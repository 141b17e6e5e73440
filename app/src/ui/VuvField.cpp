/*
 * Builds a labelled text field out of a QLineEdit without a frame, a box painted by the field
 * itself and an error line below. Every change of hover, focus, error or enabled state ends in
 * refresh(), which asks look() for the new target and starts a run of m_change from 0 to 1. While
 * it runs, paintEvent() and updateHalo() mix m_from and m_to by its value. The box and the edit
 * are watched through an event filter, which also keeps copy and cut away from obscured text.
 */
#include "ui/VuvField.h"

#include "platform/accessibility/AccessibleTree.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/IdleLineStart.h"
#include "ui/InlineError.h"
#include "ui/Motion.h"
#include "ui/Outset.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QVBoxLayout>

namespace vuv {

namespace {

constexpr qreal kVuvFieldRadius = 12;
constexpr qreal kHaloSpread = 4;
constexpr int kVuvFieldIconSize = 20;

// Obscured text is drawn as "•" whatever the application style would pick.
class BulletStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return 0x2022;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

} // namespace

void useBulletCharacter(QLineEdit *edit)
{
    // QWidget::setStyle() takes no ownership, so the style is made a child of the edit and dies
    // with it.
    edit->setStyle(new BulletStyle);
    edit->style()->setParent(edit);
}

namespace {

// Gives a at t = 0 and b at t = 1. Every part moves by the same t, so fill, border and halo stay
// in step.
VuvField::Look mixLook(const VuvField::Look &a, const VuvField::Look &b, qreal t)
{
    return {mix(a.label, b.label, t), mix(a.fill, b.fill, t), mix(a.border, b.border, t),
            lerp(a.borderWidth, b.borderWidth, t), mix(a.halo, b.halo, t)};
}

} // namespace

//  Label (13/600)                 label colour by state
//  6
//  ╭──────────────────────────╮   radius 12, ≥ minHeight
//  │16| icon 8| text …| suffix│4  (14 left with an icon, 4 right with a suffix)
//  ╰──────────────────────────╯   halo: 4 px spread, primary 18 %
//  6 + InlineError                when there is an error
VuvField::VuvField(const QString &label, QWidget *parent)
    : QWidget(parent), m_label(new VuvLabel(label, vuvText(13, {.weight = 600}))), m_box(new QWidget),
      m_edit(new QLineEdit), m_errorLine(new InlineError), m_errorGap(new QWidget), m_style(vuvText(16)),
      m_change(new AnimatedValue(this, 1, AnimatedValue::ReducedMotion::animate))
{
    followTheme(this);
    connect(&theme(), &Theme::changed, this, [this] {
        // The desktop's text size may have changed: the font is made again
        // at the size in effect, not kept at the one it was built with.
        setTextStyle(m_style);
        applyPalette();
        refresh();
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_label);
    column->addSpacing(6);
    column->addWidget(m_box);
    m_halo = new Outset(m_box);
    m_errorGap->setFixedHeight(6);
    // The gap is a widget rather than layout spacing so that it can be hidden together with the
    // error line; without an error the field ends at the box.
    column->addWidget(m_errorGap);
    column->addWidget(m_errorLine);
    m_errorGap->hide();
    m_errorLine->hide();

    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    row->addWidget(m_edit, 1);
    m_box->setMinimumHeight(52);
    m_box->installEventFilter(this);
    connect(m_change, &AnimatedValue::valueChanged, this, &VuvField::updateHalo);

    m_edit->setFrame(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    useBulletCharacter(m_edit);
    m_edit->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_edit->installEventFilter(this);
    showStartWhileIdle(m_edit);
    // Focus given to the field lands in the edit, where the typing happens.
    setFocusProxy(m_edit);
    accessibleTree::markFocusWrapper(this);
    // The label a person reads above the box is what a screen reader says.
    m_edit->setAccessibleName(label);
    // textChanged also fires for setText(), so changed() reports edits made by code as well as
    // typed ones.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &t) { emit changed(t); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { emit submitted(m_edit->text()); });

    setTextStyle(m_style);
    applyPalette();
    // Both ends are set before the first refresh(), which mixes them; otherwise the first fade
    // would start from colours that were never set.
    m_to = look();
    m_from = m_to;
    refresh();
}

QString VuvField::label() const
{
    return m_label->text();
}

void VuvField::setHint(const QString &hint)
{
    m_edit->setPlaceholderText(hint);
}

void VuvField::setError(const std::optional<QString> &error)
{
    m_error = error;
    m_errorLine->setMessage(error.value_or(QString()));
    // Presence decides, not the text: an error holding an empty string still shows the line and
    // the error look.
    m_errorLine->setVisible(error.has_value());
    m_errorGap->setVisible(error.has_value());
    refresh();
}

void VuvField::setObscure(bool obscure)
{
    m_edit->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
}

void VuvField::setPrefixIcon(std::optional<char32_t> icon)
{
    auto *row = static_cast<QHBoxLayout *>(m_box->layout());
    if (!icon) {
        delete m_prefix;
        m_prefix = nullptr;
    } else if (!m_prefix) {
        m_prefix = new VuvIcon(*icon, kVuvFieldIconSize);
        row->insertWidget(0, m_prefix);
        row->insertSpacing(1, 8);
    } else {
        m_prefix->setIcon(*icon);
    }
    // The left margin is 14 with an icon and 16 without. The refresh() below also gives a new icon
    // its colour for the current state.
    QMargins m = row->contentsMargins();
    m.setLeft(m_prefix ? 14 : 16);
    row->setContentsMargins(m);
    refresh();
}

void VuvField::setSuffix(QWidget *suffix)
{
    auto *row = static_cast<QHBoxLayout *>(m_box->layout());
    // m_suffix is a QPointer, so a suffix already destroyed elsewhere reads as null here and the
    // delete does nothing. A null argument just removes the suffix and restores the right margin
    // of 16.
    delete m_suffix.data();
    m_suffix = suffix;
    if (suffix)
        row->addWidget(suffix, 0, Qt::AlignVCenter);
    QMargins m = row->contentsMargins();
    m.setRight(suffix ? 4 : 16);
    row->setContentsMargins(m);
}

void VuvField::setTextStyle(const TextStyle &style)
{
    m_style = style;
    const QFont font = style.font();
    // This also runs on each theme change, so the font is set only when it really differs.
    if (m_edit->font() != font)
        m_edit->setFont(font);
}

void VuvField::setMinHeight(int height)
{
    m_box->setMinimumHeight(height);
}

bool VuvField::isFieldFocused() const
{
    // A focus value forced by showState() wins over the real focus of the edit.
    return m_forcedFocus.value_or(m_edit->hasFocus());
}

void VuvField::showState(bool hovered, bool focused)
{
    m_hovered = hovered;
    m_forcedFocus = focused;
    refresh();
}

// Computes the target look from the current state and changes nothing. For label and fill the
// order is disabled, error, focused, then idle, so a focused field with an error looks like an
// error.
VuvField::Look VuvField::look() const
{
    const ColorRoles &c = theme().colors();
    const bool enabled = isEnabled();
    const bool focused = enabled && isFieldFocused();
    Look l;
    if (!enabled)
        l.label = withAlpha(c.onSurface, 0.38);
    else if (m_error)
        l.label = c.error;
    else if (focused)
        l.label = c.primary;
    else
        l.label = c.onSurfaceVariant;

    if (!enabled)
        l.fill = withAlpha(c.onSurface, 0.06);
    else if (m_error)
        l.fill = mix(c.surfaceContainerHigh, c.errorContainer, 0.45);
    else if (focused)
        l.fill = c.surfaceContainerLowest;
    else
        l.fill = c.surfaceContainerHigh;

    // The error is tested before anything else here, so a disabled field with an error keeps the
    // error border although its label and fill are faded.
    if (m_error) {
        l.border = c.error;
        l.borderWidth = 2;
    } else if (focused) {
        l.border = c.primary;
        l.borderWidth = 2;
    } else {
        // Without hover the border is transparent but keeps its 1.5 width, so hovering fades a
        // colour in and does not move the edge.
        l.border = m_hovered && enabled ? c.outline : QColor(Qt::transparent);
        l.borderWidth = 1.5;
    }
    l.halo = focused && !m_error ? withAlpha(c.primary, 0.18) : QColor(Qt::transparent);
    return l;
}

// Starts a fade from what is on screen now to the look the state asks for. The label and the
// prefix icon take their new colours at once; fill, border and halo fade.
void VuvField::refresh()
{
    const Look next = look();
    const qreal t = m_change->value();
    // This must come before m_to is replaced and m_change jumps to 0. If the pointer leaves while
    // a border is 0.4 of the way from 1.5 to 2, the next fade starts at 1.7 instead of jumping.
    m_from = mixLook(m_from, m_to, t);
    m_to = next;
    m_label->setTextStyle(vuvText(13, {.weight = 600, .color = next.label}));
    if (m_prefix)
        m_prefix->setColor(isEnabled() && isFieldFocused() ? theme().colors().primary
                                                           : theme().colors().onSurfaceVariant);
    m_change->jumpTo(0);
    m_change->animateTo(1, motion::stateMs, standardEasing());
    updateHalo();
    update();
}

void VuvField::updateHalo()
{
    if (!m_halo)
        return;
    const QColor halo = mixLook(m_from, m_to, m_change->value()).halo;
    // Runs on each step of m_change. Once the mixed colour is fully transparent the ring is
    // removed rather than drawn invisibly.
    m_halo->setRing(halo.alpha() > 0 ? std::optional<FocusRing>(FocusRing{kVuvFieldRadius, 0, halo, kHaloSpread})
                                     : std::nullopt);
}

void VuvField::applyPalette()
{
    const ColorRoles &c = theme().colors();
    QPalette pal = m_edit->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The edit paints no background of its own, so the rounded fill painted by the field shows
        // through. Starting from the edit's own palette leaves the roles not set here as they are.
        pal.setColor(group, QPalette::Base, Qt::transparent);
        pal.setColor(group, QPalette::Window, Qt::transparent);
        pal.setColor(group, QPalette::Text, group == QPalette::Disabled ? withAlpha(c.onSurface, 0.38) : c.onSurface);
        pal.setColor(group, QPalette::PlaceholderText, c.onSurfaceVariant);
        pal.setColor(group, QPalette::Highlight, withAlpha(c.primary, 0.3));
        pal.setColor(group, QPalette::HighlightedText, c.onSurface);
    }
    m_edit->setPalette(pal);
}

QRectF VuvField::boxRect() const
{
    // m_box is a direct child, so its geometry is already in the field's coordinates, the ones
    // paintEvent() draws in.
    return QRectF(m_box->geometry());
}

void VuvField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Look l = mixLook(m_from, m_to, m_change->value());
    const QRectF box = boxRect();
    p.setPen(Qt::NoPen);
    p.setBrush(l.fill);
    p.drawRoundedRect(box, kVuvFieldRadius, kVuvFieldRadius);
    if (l.border.alpha() > 0 && l.borderWidth > 0) {
        // The pen is centred on its path. A border of 2 moves the path in by 1 and takes the
        // radius from 12 to 11, so the outer edge stays on the box; this holds for widths in
        // mid-fade too.
        const qreal in = l.borderWidth / 2;
        p.setPen(QPen(l.border, l.borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(in, in, -in, -in), kVuvFieldRadius - in, kVuvFieldRadius - in);
    }
}

bool VuvField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        // The edit is a child of the box, so moving the pointer from the box onto the text sends
        // the box no Leave and the hover stays.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            m_hovered = event->type() == QEvent::Enter;
            refresh();
        }
    } else if (watched == m_edit) {
        // Qt has already moved the focus when it sends these events, so look() reads the new
        // state.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            refresh();
        // Qt copies nothing from an obscured field, but its cut still deletes
        // the selection: the password would just vanish. Copy and cut are
        // refused outright while the text is obscured.
        if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && isObscured()) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy)) {
                // Accepting the ShortcutOverride keeps the key from triggering a shortcut
                // elsewhere; it then arrives as a KeyPress, which is swallowed here as well.
                event->accept();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VuvField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        refresh();
        // Being enabled may be what a waiting autofocus needed; showEvent() covers the other case,
        // a field that was not visible yet.
        takeAutofocus();
    }
    QWidget::changeEvent(event);
}

void VuvField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    takeAutofocus();
}

void VuvField::takeAutofocus()
{
    // A page built while the view is disabled (under a lock screen) cannot
    // take the focus yet: it waits until it can, or the first keys are lost.
    if (!m_autofocus || !isVisible() || !m_edit->isEnabled())
        return;
    // The wish is used up once met, so showing or enabling the field again later does not pull the
    // focus back.
    m_autofocus = false;
    m_edit->setFocus(Qt::OtherFocusReason);
}

} // namespace vuv
