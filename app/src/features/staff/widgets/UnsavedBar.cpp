#include "features/staff/widgets/UnsavedBar.h"

#include "features/staff/widgets/HrTextButton.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/OverlayHost.h"
#include "ui/VuvLabel.h"

#include <QBoxLayout>
#include <QGraphicsEffect>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

constexpr int kUnsavedBarEnterMs = 300;
constexpr qreal kRise = 12;
constexpr qreal kUnsavedBarRadius = 16;

const ShadowLevel &barShadow()
{
    static const ShadowLevel level{BoxShadow{QColor::fromRgba(0x4D000000), QPointF(0, 12), 32, -12}};
    return level;
}

QMargins shadowRoom()
{
    const QMarginsF m = shadowExtent(barShadow());
    // Room for the shadow plus the rise, so neither is cut.
    return QMargins(int(std::ceil(m.left())), int(std::ceil(m.top())), int(std::ceil(m.right())),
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
    : QWidget(parent), m_message(new VuvLabel(message, vuvText(14, {.weight = 600}))),
      m_discard(new HrTextButton(QStringLiteral("Discard"), {.text = [] { return theme().colors().inversePrimary; },
                                                             .style = vuvText(13.5, {.weight = 700}),
                                                             .height = 38,
                                                             .sidePadding = 10,
                                                             .radius = 10})),
      m_save(new HrTextButton(
          saveLabel,
          {.text = [] { return theme().isDark() ? theme().colors().onPrimary : QColor::fromRgba(0xFF24168A); },
           .fill = [] { return theme().colors().inversePrimary; },
           .style = vuvText(13.5, {.weight = 800}),
           .height = 38,
           .sidePadding = 14,
           .radius = 10,
           .spinner = [] { return theme().colors().onPrimaryContainer; }})),
      m_entry(new AnimatedValue(this, 0))
{
    OverlayHost::markActionBar(this);
    followTheme(this);
    setAttribute(Qt::WA_TranslucentBackground);
    m_message->setColorRole(&ColorRoles::onInverseSurface);
    // One line, cut with an ellipsis: the message gives up its room before
    // the buttons do.
    m_message->setWordWrap(false);
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    const QMargins room = shadowRoom();
    row->setContentsMargins(room.left() + 18 + 8 + 14, room.top(), room.right() + 10, room.bottom());
    row->setSpacing(0);
    row->addWidget(m_message, 1, Qt::AlignVCenter);
    row->addSpacing(14);
    row->addWidget(m_discard, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    row->addWidget(m_save, 0, Qt::AlignVCenter);
    m_discard->setOnPressed([this, onDiscard = std::move(onDiscard)] {
        if (!m_saving && onDiscard)
            onDiscard();
    });
    m_save->setOnPressed([this, onSave = std::move(onSave)] {
        if (!m_saving && onSave)
            onSave();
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
    m_message->setText(message);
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

QSize UnsavedBar::sizeHint() const
{
    const QMargins room = shadowRoom();
    const int content = 18 + 8 + 14 + m_message->sizeHint().width() + 14 + m_discard->sizeHint().width() + 4 +
                        m_save->sizeHint().width() + 10;
    return {content + room.left() + room.right(), barHeight + room.top() + room.bottom()};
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

QRectF UnsavedBar::barRect() const
{
    const QMargins room = shadowRoom();
    return QRectF(room.left(), room.top(), width() - room.left() - room.right(), barHeight);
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
    p.setBrush(theme().vuv().accent());
    p.drawEllipse(QRectF(bar.left() + 18, bar.top() + barHeight / 2.0 - 4, 8, 8));
}

} // namespace vuv::staff
