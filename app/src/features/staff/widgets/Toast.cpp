/*
 * Shows short result messages and decides where each one appears. A Toast runs its own life:
 * enter() animates its presence to 1, reaching 1 starts the closing timer, and dismiss() animates
 * back to 0, after which gone() is emitted. A pending toast gets no timer and waits to be
 * dismissed from outside. The free functions pick the place: a bar in the overlay host of the
 * context, or a snack leading back to the page when that page is hidden or destroyed.
 */
#include "features/staff/widgets/Toast.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/ShownPage.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

// Used for leaving as well as entering; only the easing differs.
constexpr int kToastEnterMs = 250;
constexpr qreal kToastRadius = 14;
constexpr char32_t kDoneIcon = 0xF0BE;
constexpr char32_t kErrorIcon = 0xF8B6;
constexpr char32_t kPendingIcon = 0xE8B5; // schedule
// The same in light and dark, unlike the pending and error colours, which are read from the theme.
const QColor kDoneColour = QColor::fromRgba(0xFF8BE3B0);

TextStyle toastText()
{
    return vuvText(14);
}

} // namespace

//  |16| icon 20 |10| text (wraps) |16|      14 above and below
Toast::Toast(const QString &text, bool error, QWidget *parent) : Toast(text, error ? Tone::error : Tone::done, parent)
{}

Toast::Toast(const QString &text, Tone tone, QWidget *parent)
    : FloatingBar(parent), m_text(text), m_tone(tone), m_error(tone == Tone::error),
      m_label(new VuvLabel(text, toastText())), m_icon(new VuvIcon(tone == Tone::error     ? kErrorIcon
                                                                   : tone == Tone::pending ? kPendingIcon
                                                                                           : kDoneIcon,
                                                                   20)),
      m_presence(new AnimatedValue(this, 0)), m_effect(new ScaleFadeEffect(this))
{
    followTheme(this);
    setGraphicsEffect(m_effect);
    setAccessibleName(text);
    // Clicks pass through to whatever lies under the toast, so it never blocks the page.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(10);
    m_label->setWordWrap(true);
    m_label->setColorRole(&ColorRoles::onInverseSurface);
    m_icon->setFill(tone == Tone::done);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 1);
    connect(m_presence, &AnimatedValue::valueChanged, this, [this] { presenceMoved(); });
    // The end of the animation is handled like any other step, so presenceMoved() can run twice at
    // the same value. Its flags keep the timer and gone() from being triggered again.
    connect(m_presence, &AnimatedValue::finished, this, [this] { presenceMoved(); });
    auto iconColour = [this] {
        if (m_tone == Tone::pending)
            return theme().colors().onInverseSurface;
        return m_error ? theme().vuv().attendance(AttendanceCode::absent).strong : kDoneColour;
    };
    // The icon holds a plain colour rather than a colour role as the label does, so it has to be
    // set again on each theme change.
    connect(&theme(), &Theme::changed, this, [this, iconColour] { m_icon->setColor(iconColour()); });
    m_icon->setColor(iconColour());
    // Starts at presence 0, so nothing shows before enter() is called.
    m_effect->setState(0, 1);
}

int Toast::widthFor(const QString &text, int windowWidth)
{
    const qreal line = QFontMetricsF(toastText().font()).horizontalAdvance(text);
    // The 70 covers the margins, icon and gap (16 + 20 + 10 + 16 = 62) and leaves 8 spare, so a
    // text measured at its exact width does not wrap.
    const int wanted = int(std::ceil(line)) + 70;
    // The window limit is applied last and wins over the minimum: a 50 px text wants 120 and is
    // raised to 160, but in a window 180 wide it gets 148.
    return std::min(std::max(wanted, minWidth), windowWidth - 32);
}

qreal Toast::presence() const
{
    return m_presence->value();
}

int Toast::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

QSize Toast::sizeHint() const
{
    // 10000 stands in for a window wide enough not to limit the text, so the hint is that of the
    // unwrapped toast.
    const int w = widthFor(m_text, 10000);
    return {w, heightForWidth(w)};
}

void Toast::enter()
{
    // Once leaving has begun it cannot be turned back; a late enter() is ignored.
    if (m_leaving)
        return;
    m_presence->animateTo(1, kToastEnterMs, emphasizedDecelerate());
}

void Toast::dismiss()
{
    if (m_leaving)
        return;
    m_leaving = true;
    // There is no timer yet if the toast is dismissed while still entering, and never one for a
    // pending toast.
    if (m_timer)
        m_timer->stop();
    m_presence->animateTo(0, kToastEnterMs, standardEasing());
}

// Runs on every animation step and drives everything that depends on presence: the fade, the
// host's positioning signal, the closing timer and the final gone().
void Toast::presenceMoved()
{
    const qreal v = m_presence->value();
    m_effect->setState(v, 1);
    emit moved();
    // The closing time counts from full presence, not from enter(): a success toast starts to
    // leave about 250 + 2600 ms after it began to enter, an error about 250 + 4000 ms.
    if (!m_leaving && !m_entered && v >= 1) {
        m_entered = true;
        // A pending note stays until its result replaces it or it is withdrawn.
        if (m_tone != Tone::pending)
            m_timer = Clock::instance().singleShot(m_error ? errorCloseMs : closeMs, this, [this] { dismiss(); });
    }
    // Needs m_leaving, because presence is also 0 before the toast has entered.
    if (m_leaving && v <= 0 && !m_goneSent) {
        m_goneSent = true;
        emit gone();
    }
}

void Toast::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme().colors().inverseSurface);
    p.drawRoundedRect(QRectF(rect()), kToastRadius, kToastRadius);
}

void toast(QWidget *context, const QString &text, bool error)
{
    if (!context)
        return;
    // An outcome that arrives while its page is kept out of sight is said
    // where the person is, with the way back to it.
    if (const std::optional<QString> at = locationWhileHidden(context)) {
        tellWhereThePersonIs(context, text, opening(context, *at), error ? SnackKind::error : SnackKind::success);
        return;
    }
    // Without an overlay host no Toast is created and the text is not shown.
    if (OverlayHost *host = OverlayHost::of(context)) {
        auto *bar = new Toast(text, error);
        bar->setOrigin(context);
        host->showBar(bar);
    }
}

std::function<void(WriteEnd, std::exception_ptr)> toastWhenGone(QWidget *part, QWidget *page, const QString &location,
                                                                OutcomeToastOf told)
{
    // The returned function may run long after the page was destroyed; the QPointers then read as
    // null instead of dangling.
    QPointer<QWidget> host(page);
    // The window is looked up now, since `part` may no longer exist when the outcome arrives. A
    // part that is itself the window is left out, as it offers no surviving place of its own.
    QPointer<QWidget> place(part && part->window() != part ? part->window() : nullptr);
    return [host, place, location, told = std::move(told)](WriteEnd end, std::exception_ptr error) {
        // An empty `told` counts as nothing to say, just like one that returns none.
        const std::optional<OutcomeToast> said = told ? told(end, error) : std::nullopt;
        if (!said)
            return;
        // The page is preferred while it exists, and toast() itself handles the case that it is
        // out of sight.
        if (host) {
            toast(host, said->text, said->error);
            return;
        }
        if (place)
            tellWhereThePersonIs(place, said->text, opening(place, location),
                                 said->error ? SnackKind::error : SnackKind::success);
    };
}

Toast *toastPending(QWidget *context, const QString &text)
{
    if (!context)
        return nullptr;
    OverlayHost *host = OverlayHost::of(context);
    // The result is null here too, so a caller has to check it even when it passed a valid
    // context.
    if (!host)
        return nullptr;
    auto *bar = new Toast(text, Toast::Tone::pending);
    bar->setOrigin(context);
    host->showBar(bar);
    return bar;
}

} // namespace vuv::staff
