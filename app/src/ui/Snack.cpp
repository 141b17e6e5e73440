#include "ui/Snack.h"

#include "ui/PaintedText.h"

#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/OverlayHost.h"
#include "ui/Pressable.h"
#include "ui/ScaleFadeEffect.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <cmath>

namespace vuv {

namespace {

constexpr int kEnterMs = 250;
constexpr int kMinHeight = 48;
constexpr int kSnackIconSize = 20;
constexpr int kSnackIconGap = 10;
constexpr qreal kSnackRadius = 14;
constexpr qreal kSwipeFraction = 0.4;
constexpr char32_t kCloseIcon = 0xE5CD;

TextStyle actionStyle()
{
    return vuvText(14, {.weight = 700});
}

char32_t kindIcon(SnackKind kind)
{
    switch (kind) {
    case SnackKind::success:
        return 0xF0BE; // check_circle
    case SnackKind::pending:
        return 0xE8B5; // schedule
    default:
        return 0xF8B6; // error
    }
}

} // namespace

// The text action of a bar, in inversePrimary.
class SnackAction : public Pressable
{
public:
    SnackAction(const QString &label, const QKeySequence &keys, QWidget *parent)
        : Pressable(parent), m_keys(keys.toString(QKeySequence::NativeText))
    {
        setText(label);
        setAccessibleName(label);
        if (!m_keys.isEmpty())
            setAccessibleDescription(m_keys);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        qreal w = QFontMetricsF(actionStyle().font()).horizontalAdvance(text()) + 24;
        if (!m_keys.isEmpty())
            w += kKeysGap + QFontMetricsF(keysStyle().font()).horizontalAdvance(m_keys);
        return {int(std::ceil(w)), 36};
    }

protected:
    void interactionUpdated() override { update(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour = theme().colors().inversePrimary;
        const QColor overlay = stateOverlay(colour, isPressedDown(), isHovered() || isFocusShown());
        if (overlay.alpha() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(overlay);
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        p.setFont(actionStyle().font());
        p.setPen(colour);
        if (m_keys.isEmpty()) {
            drawReportedText(p, rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
            return;
        }
        //  |12| Undo |6| Ctrl+Z |12|
        const qreal label = QFontMetricsF(actionStyle().font()).horizontalAdvance(text());
        drawReportedText(p, QRectF(12, 0, label + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         text());
        p.setFont(keysStyle().font());
        p.setPen(withAlpha(theme().colors().onInverseSurface, 0.72));
        drawReportedText(p, QRectF(12 + label + kKeysGap, 0, width() - 24 - label - kKeysGap + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_keys);
    }

private:
    static constexpr qreal kKeysGap = 6;
    static TextStyle keysStyle() { return vuvText(12, {.weight = 600}); }

    QString m_keys;
};

//  |16| icon 20 |10| message (wraps) | action | close |8|      min height 48
SnackBar::SnackBar(const QString &message, const SnackOptions &options, QWidget *parent)
    : FloatingBar(parent), m_message(message), m_kind(options.kind), m_onAction(options.onAction),
      m_label(new VuvLabel(message, vuvText(14))), m_presence(new AnimatedValue(this, 0)),
      m_effect(new ScaleFadeEffect(this))
{
    followTheme(this);
    setGraphicsEffect(m_effect);
    setAccessibleName(message);
    auto *row = new QHBoxLayout(this);
    const bool hasIcon = m_kind != SnackKind::info;
    row->setContentsMargins(16 + (hasIcon ? kSnackIconSize + kSnackIconGap : 0), 6, options.action.isEmpty() ? 16 : 8,
                            6);
    row->setSpacing(8);
    m_label->setWordWrap(true);
    // A long message (a server's error text) must not climb up the window:
    // three lines, the last cut with "…"; the whole text stays its name.
    m_label->setMaximumLines(maxLines);
    m_label->setProperty("vuvElides", true);
    m_label->setColorRole(&ColorRoles::onInverseSurface);
    m_label->setContentsMargins(0, 8, 0, 8);
    row->addWidget(m_label, 1);
    if (!options.action.isEmpty()) {
        m_action = new SnackAction(options.action, options.shortcut, this);
        m_action->setOnPressed([this] { triggerAction(); });
        if (!options.shortcut.isEmpty()) {
            auto *shortcut = new QShortcut(options.shortcut, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this] { triggerAction(); });
        }
        row->addWidget(m_action, 0, Qt::AlignVCenter);
        // On a desktop there is no swipe: the bar closes here instead.
        m_close = new VuvIconButton(kCloseIcon, QStringLiteral("Close"), VuvIconButtonStyle::standard, 36, 18, this);
        m_close->setOnPressed([this] { dismiss(); });
        const auto ink = [this] { m_close->setColor(theme().colors().onInverseSurface); };
        ink();
        connect(&theme(), &Theme::changed, m_close, ink);
        row->addWidget(m_close, 0, Qt::AlignVCenter);
    }
    setMinimumHeight(kMinHeight);
    setMouseTracking(true);
    // The pointer resting on the message or a button holds the bar as on
    // its background. A move over a part that does not track the pointer
    // goes to no widget at all, not even up to the bar: the parts track it,
    // and the bar hears their moves.
    for (QWidget *part : findChildren<QWidget *>()) {
        part->setMouseTracking(true);
        part->installEventFilter(this);
    }
    connect(m_presence, &AnimatedValue::valueChanged, this, [this] { presenceMoved(); });
    connect(m_presence, &AnimatedValue::finished, this, [this] { presenceMoved(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const bool inside = now && isAncestorOf(now);
        if ((old && isAncestorOf(old)) == inside)
            return;
        // Focus pushed on by a page that went away (the bar is next in the
        // Tab chain) is not the person's: only focus they brought holds it.
        m_focused = inside && !(old && !old->isVisible());
        timeAgain();
    });
    m_effect->setState(0, 1);
}

QWidget *SnackBar::actionButton() const
{
    return m_action;
}

QString SnackBar::actionLabel() const
{
    return m_action ? m_action->text() : QString();
}

qreal SnackBar::presence() const
{
    return m_presence->value();
}

int SnackBar::heightForWidth(int width) const
{
    return std::max(kMinHeight, layout()->heightForWidth(width));
}

int SnackBar::barWidth(int hostWidth) const
{
    return std::min(600, hostWidth - 30);
}

QSize SnackBar::sizeHint() const
{
    return {600, heightForWidth(600)};
}

void SnackBar::enter()
{
    if (m_leaving)
        return;
    // The next Tab reaches the action; Shift+Tab from it goes back. Placed on
    // the next turn: the change that brought the bar may still be settling
    // the focus (a deleted row's neighbour takes it then).
    if (m_action) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                QWidget *focus = window()->focusWidget();
                if (m_leaving || !focus || isAncestorOf(focus) || focus->window() != window())
                    return;
                m_action->setProperty("vuvTabsAfterFocus", true);
                // Tab from the last of them goes on where it would have from
                // `focus`; Shift+Tab comes back to them from there.
                m_action->setProperty("vuvTabsAfter", QVariant::fromValue<QObject *>(focus));
                m_close->setProperty("vuvTabsAfter", QVariant::fromValue<QObject *>(focus));
                connect(focus, &QObject::destroyed, this, [this] {
                    m_action->setProperty("vuvTabsAfter", QVariant());
                    m_close->setProperty("vuvTabsAfter", QVariant());
                });
                QWidget::setTabOrder(focus, m_action);
                QWidget::setTabOrder(m_action, m_close);
            },
            Qt::QueuedConnection);
    }
    m_presence->animateTo(1, kEnterMs, emphasizedDecelerate());
}

void SnackBar::dismiss()
{
    if (m_leaving)
        return;
    m_leaving = true;
    if (m_timer)
        m_timer->stop();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_presence->animateTo(0, kEnterMs, standardEasing());
}

void SnackBar::triggerAction()
{
    if (!m_action || m_leaving)
        return;
    // Leave first: the action may well show another bar.
    dismiss();
    if (m_onAction)
        runGuarded(m_onAction);
}

void SnackBar::presenceMoved()
{
    const qreal v = m_presence->value();
    m_effect->setState(v, 1);
    emit moved();
    if (!m_leaving && !m_entered && v >= 1) {
        m_entered = true;
        timeAgain();
    }
    if (m_leaving && v <= 0 && !m_goneSent) {
        m_goneSent = true;
        emit gone();
    }
}

void SnackBar::timeAgain()
{
    // A pending bar stays until its result replaces it.
    if (!m_entered || m_leaving || m_kind == SnackKind::pending)
        return;
    if (m_hovered || m_focused) {
        if (m_timer)
            m_timer->stop();
        return;
    }
    // A bar from another page must not stand over the one the person works
    // in for long: one with an action gets the time to reach it, no more.
    const int ms = m_action ? actionCloseMs : autoCloseMs;
    if (m_timer)
        m_timer->start(ms);
    else
        m_timer = Clock::instance().singleShot(ms, this, [this] { dismiss(); });
}

void SnackBar::leaveEvent(QEvent *event)
{
    m_hovered = false;
    timeAgain();
    FloatingBar::leaveEvent(event);
}

QPainterPath SnackBar::shape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kSnackRadius, kSnackRadius);
    return path;
}

void SnackBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    p.setPen(Qt::NoPen);
    p.setBrush(c.inverseSurface);
    p.drawPath(shape());
    if (m_kind == SnackKind::info)
        return;
    const VuvColors &v = theme().vuv();
    // Pending is neither good nor bad news: drawn in the text's own colour.
    const QColor colour = m_kind == SnackKind::success   ? v.status(TaskStatus::completed).strong
                          : m_kind == SnackKind::pending ? c.onInverseSurface
                                                         : v.attendance(AttendanceCode::absent).strong;
    const QRectF iconBox(16, (height() - kSnackIconSize) / 2.0, kSnackIconSize, kSnackIconSize);
    VuvIcon::paint(p, iconBox, kindIcon(m_kind), kSnackIconSize, colour, m_kind == SnackKind::success);
}

// A drag downwards carries the bar with the pointer; let go past 40 % of its
// height and it leaves, else it settles back.
void SnackBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_leaving)
        m_pressY = event->globalPosition().y();
    event->accept();
}

void SnackBar::mouseMoveEvent(QMouseEvent *event)
{
    // Held by a pointer moved onto it, not by one that rests where the bar
    // came up (the bar would never leave under a still mouse).
    if (!m_hovered) {
        m_hovered = true;
        timeAgain();
    }
    if (m_pressY < 0)
        return;
    m_drag = std::max<qreal>(0, event->globalPosition().y() - m_pressY);
    emit moved();
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove) && !m_hovered) {
        m_hovered = true;
        timeAgain();
    }
    return FloatingBar::eventFilter(watched, event);
}

void SnackBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressY < 0 || event->button() != Qt::LeftButton)
        return;
    m_pressY = -1;
    const bool away = m_drag > height() * kSwipeFraction;
    if (away) {
        dismiss();
        return;
    }
    m_drag = 0;
    emit moved();
}

void SnackBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_action && !m_leaving) {
        // The page had the focus before; it gets it back, not the next control.
        if (QWidget *page = parentWidget() ? parentWidget()->parentWidget() : nullptr)
            page->setFocus(Qt::OtherFocusReason);
        dismiss();
        event->accept();
        return;
    }
    FloatingBar::keyPressEvent(event);
}

SnackBar *showSnack(QWidget *context, const QString &message, const SnackOptions &options)
{
    if (!context)
        return nullptr;
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        return nullptr;
    auto *bar = new SnackBar(message, options);
    bar->setOrigin(context);
    host->showBar(bar);
    return bar;
}

// The host holds bars of any kind; only the snack's own code knows a snack.
SnackBar *OverlayHost::snackBar() const
{
    return qobject_cast<SnackBar *>(bar());
}

} // namespace vuv
