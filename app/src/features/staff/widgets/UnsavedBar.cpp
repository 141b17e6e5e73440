#include "features/staff/widgets/UnsavedBar.h"

#include "features/staff/widgets/HrTextButton.h"
#include "platform/router/PageFocus.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/OverlayHost.h"
#include "ui/RowKeys.h"
#include "ui/VuvLabel.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

constexpr int kUnsavedBarEnterMs = 300;
constexpr qreal kRise = 12;
constexpr qreal kUnsavedBarRadius = 16;
constexpr int kTopRoom = 8;

const ShadowLevel &barShadow()
{
    static const ShadowLevel level{BoxShadow{QColor::fromRgba(0x4D000000), QPointF(0, 12), 32, -12}};
    return level;
}

QMargins shadowRoom()
{
    const QMarginsF m = shadowExtent(barShadow());
    // Room for the shadow plus the rise, so neither is cut. Above the bar the
    // shadow (12 down, 12 inset) fades out below 2 % within a few pixels; a
    // taller strip there would only take the clicks meant for the list's last
    // row, which scrolls to 20 above the bar.
    return QMargins(int(std::ceil(m.left())), std::min(int(std::ceil(m.top())), kTopRoom), int(std::ceil(m.right())),
                    int(std::ceil(m.bottom() + kRise)));
}

// Fades and lowers the whole bar, children included, while it enters.
class RiseFade : public QGraphicsEffect
{
public:
    explicit RiseFade(QObject *parent) : QGraphicsEffect(parent) {}
    void setProgress(qreal t)
    {
        m_t = t;
        setEnabled(t < 1);
        update();
    }

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(painter->opacity() * std::clamp<qreal>(m_t, 0, 1));
        painter->drawPixmap(offset + QPointF(0, (1 - m_t) * kRise), pixmap);
        painter->restore();
    }

private:
    qreal m_t = 0;
};

} // namespace

//  |18| dot 8 |14| message (one line, shrinks first) |14| Discard |4| [Save] |10|     56 high, radius 16
UnsavedBar::UnsavedBar(const QString &message, const QString &saveLabel, std::function<void()> onDiscard,
                       std::function<void()> onSave, QWidget *parent)
    : FootBar(parent), m_message(new VuvLabel(message, vuvText(14, {.weight = 600}))), m_fullMessage(message),
      m_discard(new HrTextButton(QStringLiteral("Discard"), {.text = [] { return theme().colors().inversePrimary; },
                                                             .style = vuvText(13.5, {.weight = 700}),
                                                             .height = 38,
                                                             .sidePadding = 10,
                                                             .radius = 10,
                                                             .ring = [] { return theme().colors().inversePrimary; }})),
      m_save(new HrTextButton(
          saveLabel,
          // In dark the bar turns light and the save fill deep indigo; the dark
          // theme's onPrimary is a deep indigo too (1.8:1 on that fill), so
          // the label takes the light ink made for deep indigo grounds.
          {.text = [] { return theme().isDark() ? theme().colors().onPrimaryContainer : QColor::fromRgba(0xFF24168A); },
           .fill = [] { return theme().colors().inversePrimary; },
           .style = vuvText(13.5, {.weight = 800}),
           .height = 38,
           .sidePadding = 14,
           .radius = 10,
           .spinner = [] { return theme().colors().onPrimaryContainer; },
           // The theme's ring is made for its own ground, not for the bar's inverse one.
           .ring = [] { return theme().colors().inversePrimary; }})),
      m_entry(new AnimatedValue(this, 0))
{
    followTheme(this);
    setAttribute(Qt::WA_TranslucentBackground);
    m_message->setColorRole(&ColorRoles::onInverseSurface);
    // The message gives up its room before the buttons do; on a narrow bar it
    // takes a second line rather than cutting "unsaved changes".
    m_message->setWordWrap(true);
    m_message->setMaximumLines(2);
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_message->setParent(this);
    m_discard->setParent(this);
    m_save->setParent(this);
    m_discard->setOnPressed([this, onDiscard = std::move(onDiscard)] {
        if (!m_saving && onDiscard)
            onDiscard();
    });
    m_save->setOnPressed([this, onSave = std::move(onSave)] {
        if (!m_saving && onSave)
            onSave();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now && isAncestorOf(now) && old && old != this && !isAncestorOf(old))
            m_cameFrom = old;
    });
    auto *effect = new RiseFade(this);
    effect->setProgress(0);
    setGraphicsEffect(effect);
    const auto follow = [this, effect] { effect->setProgress(m_entry->value()); };
    connect(m_entry, &AnimatedValue::valueChanged, this, follow);
    connect(m_entry, &AnimatedValue::finished, this, follow);
}

void UnsavedBar::setMessage(const QString &message)
{
    if (m_fullMessage == message)
        return;
    m_fullMessage = message;
    m_message->setText(message);
    updateGeometry();
    place();
}

void UnsavedBar::setSaving(bool saving)
{
    m_saving = saving;
    m_discard->setEnabled(!saving);
    m_save->setBusy(saving);
}

qreal UnsavedBar::entry() const
{
    return m_entry->value();
}

int UnsavedBar::contentWidth() const
{
    return 18 + 8 + 14 + m_message->sizeHint().width() + 14 + m_discard->sizeHint().width() + 4 +
           m_save->sizeHint().width() + 10;
}

// As wide as its content with room for the shadow at the sides where the page
// has it; 20 below the bar to the page's foot, where the shadow's faint tail
// may be cut. The page lays the bar at its foot without a margin of its own.
QSize UnsavedBar::sizeHint() const
{
    const QMargins room = shadowRoom();
    const int w = contentWidth() + room.left() + room.right();
    // Laid over its page, it is as wide as that leaves it.
    const int given = parentWidget() ? std::min(w, parentWidget()->width()) : w;
    return {w, room.top() + barHeightIn(given) + footGap};
}

int UnsavedBar::barWidthIn(int width) const
{
    return std::max(0, std::min(contentWidth(), width - 2 * sideGap));
}

qreal UnsavedBar::widestWord(const QString &text, const TextStyle &style) const
{
    qreal widest = 0;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, TextBlock::measure(word, style, QWIDGETSIZE_MAX, false).width());
    return widest;
}

bool UnsavedBar::twoRowsIn(int width) const
{
    // The message's room beside the buttons without the dot, as place() gives it.
    const int beside =
        barWidthIn(width) - 10 - m_save->sizeHint().width() - 4 - m_discard->sizeHint().width() - 14 - 18;
    // "4 unsaved" is what the narrowest bar says of a count.
    static const QRegularExpression counted(QStringLiteral("^(\\d+ unsaved) changes?"));
    const QRegularExpressionMatch m = counted.match(m_fullMessage);
    const QString least = m.hasMatch() ? m.captured(1) : m_fullMessage.section(QStringLiteral(" · "), 0, 0);
    return widestWord(least, vuvText(12, {.weight = 600})) > beside;
}

int UnsavedBar::barHeightIn(int width) const
{
    if (!twoRowsIn(width))
        return barHeight;
    const int messageWidth = std::max(1, barWidthIn(width) - (18 + 8 + 14) - 18);
    const int buttons = std::max(m_save->sizeHint().height(), m_discard->sizeHint().height());
    const int message = TextBlock::measure(m_fullMessage, vuvText(14, {.weight = 600}), messageWidth, true).height();
    return std::max(barHeight, 12 + std::min(message, int(std::ceil(2 * vuvText(14, {.weight = 600}).lineHeight()))) +
                                   8 + buttons + 10);
}

void UnsavedBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void UnsavedBar::place()
{
    const QRect bar = barRect().toRect();
    if (twoRowsIn(width())) {
        // The message over the buttons, the buttons at the bar's right.
        const QSize save = m_save->sizeHint();
        const QSize discard = m_discard->sizeHint();
        const int buttons = std::max(save.height(), discard.height());
        const int rowTop = bar.bottom() + 1 - 10 - buttons;
        const int saveLeft = bar.right() + 1 - 10 - save.width();
        const int discardLeft = saveLeft - 4 - discard.width();
        m_save->setGeometry(saveLeft, rowTop + (buttons - save.height()) / 2, save.width(), save.height());
        m_discard->setGeometry(discardLeft, rowTop + (buttons - discard.height()) / 2, discard.width(),
                               discard.height());
        m_dotShown = true;
        const int messageLeft = bar.left() + 18 + 8 + 14;
        const int messageWidth = std::max(0, bar.right() + 1 - 18 - messageLeft);
        m_message->setTextStyle(vuvText(14, {.weight = 600}));
        m_message->setText(m_fullMessage);
        m_message->setGeometry(messageLeft, bar.top() + 12, messageWidth,
                               std::min(m_message->heightForWidth(messageWidth), rowTop - 8 - bar.top() - 12));
        return;
    }
    const int mid = bar.top() + barHeight / 2;
    const QSize save = m_save->sizeHint();
    const QSize discard = m_discard->sizeHint();
    const int saveLeft = bar.right() + 1 - 10 - save.width();
    const int discardLeft = saveLeft - 4 - discard.width();
    m_save->setGeometry(saveLeft, mid - save.height() / 2, save.width(), save.height());
    m_discard->setGeometry(discardLeft, mid - discard.height() / 2, discard.width(), discard.height());
    // The message gives up its room first, wrapping onto a second line. On
    // the narrowest bars, where a word such as "unsaved" would still be cut,
    // the dot goes and then the message steps down a little.
    // What follows " · " (the day) goes first when the whole would not show
    // on two lines.
    m_message->setText(m_fullMessage);
    const auto widestShown = [this](const TextStyle &style) { return widestWord(m_message->text(), style); };
    const int roomRight = discardLeft - 14;
    m_dotShown = roomRight - (bar.left() + 18 + 8 + 14) >= widestShown(vuvText(14, {.weight = 600}));
    const int messageLeft = bar.left() + (m_dotShown ? 18 + 8 + 14 : 18);
    const int messageWidth = std::max(0, roomRight - messageLeft);
    qreal size = 14;
    while (size > 12 && widestShown(vuvText(size, {.weight = 600})) > messageWidth)
        size -= 0.5;
    m_message->setTextStyle(vuvText(size, {.weight = 600}));
    const auto fits = [&](const QString &text) {
        return TextBlock::clamped(text, m_message->textStyle(), messageWidth, 2) == text;
    };
    QString text = m_fullMessage;
    if (const int sep = text.indexOf(QStringLiteral(" · ")); sep > 0 && !fits(text))
        text = text.left(sep);
    // Then "changes": "4 unsaved" is what a phone's bar says anyway. Any
    // other message is cut with an ellipsis on its second line.
    static const QRegularExpression counted(QStringLiteral("^(\\d+ unsaved) changes?$"));
    if (const QRegularExpressionMatch m = counted.match(text); m.hasMatch() && !fits(text))
        text = m.captured(1);
    m_message->setText(text);
    const int messageHeight = std::min(m_message->heightForWidth(messageWidth), barHeight - 8);
    m_message->setGeometry(messageLeft, mid - messageHeight / 2, messageWidth, messageHeight);
}

void UnsavedBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Enters once; a bar shown again later does not replay it.
    if (m_entered)
        return;
    m_entered = true;
    m_entry->animateTo(1, kUnsavedBarEnterMs, cubicEasing(0.3, 1.4, 0.5, 1.0));
}

void UnsavedBar::hideEvent(QHideEvent *event)
{
    FootBar::hideEvent(event);
    // Saved or discarded with the focus on its button: the focus goes back
    // to the control the person came from, in view on the page, rather than
    // on along the chain to the top of the page, far above the view.
    QWidget *back = m_cameFrom;
    if (back && isAncestorOf(QApplication::focusWidget()) && back->isVisible() && back->isEnabled() &&
        back->window() == window()) {
        focus::give(back);
        revealInScrollAreas(back);
    }
}

QRectF UnsavedBar::barRect() const
{
    const int w = barWidthIn(width());
    return QRectF((width() - w) / 2, shadowRoom().top(), w, barHeightIn(width()));
}

void UnsavedBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    const QRectF bar = barRect();
    paintBoxShadows(p, bar, Corners(kUnsavedBarRadius), barShadow());
    p.setPen(Qt::NoPen);
    p.setBrush(c.inverseSurface);
    p.drawRoundedRect(bar, kUnsavedBarRadius, kUnsavedBarRadius);
    if (!m_dotShown)
        return;
    p.setBrush(theme().vuv().accent());
    // Beside the message's first line where the message stands over the buttons.
    const qreal dotMiddle =
        twoRowsIn(width()) ? bar.top() + 12 + m_message->textStyle().lineHeight() / 2 : bar.top() + barHeight / 2.0;
    p.drawEllipse(QRectF(bar.left() + 18, dotMiddle - 4, 8, 8));
}

} // namespace vuv::staff
