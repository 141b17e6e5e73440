#include "features/staff/widgets/UnsavedBar.h"

#include "features/staff/widgets/HrTextButton.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/OverlayHost.h"
#include "ui/VuvLabel.h"

#include <QGraphicsEffect>
#include <QGridLayout>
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

//  |18| dot 8 |14| message (shrinks first) |14| Discard |4| [Save] |10|     56 high, radius 16
//  narrower than stackBelow:
//  |18| dot 8 |14| message, up to two lines                      |10|
//  |                                         Discard |4| [Save] |10|     100 high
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
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *grid = new QGridLayout(this);
    const QMargins room = shadowRoom();
    grid->setContentsMargins(room.left() + 18 + 8 + 14, room.top(), room.right() + 10, room.bottom());
    grid->setSpacing(0);
    arrange(false);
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

void UnsavedBar::arrange(bool stacked)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    // Takes the items out; the widgets stay.
    while (QLayoutItem *item = grid->takeAt(0))
        delete item;
    m_stacked = stacked;
    // Columns: message | 14 | Discard | 4 | Save.
    if (stacked) {
        grid->addWidget(m_message, 0, 0, 1, 5);
        grid->addWidget(m_discard, 1, 2, Qt::AlignVCenter);
        grid->addWidget(m_save, 1, 4, Qt::AlignVCenter);
        grid->setRowMinimumHeight(0, stackedBarHeight - 48);
        grid->setRowMinimumHeight(1, 48);
    } else {
        grid->addWidget(m_message, 0, 0);
        grid->addWidget(m_discard, 0, 2, Qt::AlignVCenter);
        grid->addWidget(m_save, 0, 4, Qt::AlignVCenter);
        grid->setRowMinimumHeight(0, barHeight);
        grid->setRowMinimumHeight(1, 0);
    }
    grid->setColumnMinimumWidth(1, 14);
    grid->setColumnMinimumWidth(3, 4);
    grid->setColumnStretch(0, 1);
    updateGeometry();
}

void UnsavedBar::setMessage(const QString &message)
{
    m_message->setText(message);
    fitMessage();
}

void UnsavedBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitMessage();
}

void UnsavedBar::fitMessage()
{
    // Beside the buttons the message may wrap onto a second line; when even
    // two lines do not hold it there, the buttons move under it, and only a
    // message longer than two lines of the whole bar is cut with an ellipsis.
    const TextStyle &style = m_message->textStyle();
    const qreal twoLines = 2 * style.lineHeight() + 0.5;
    const auto linesAt = [&](qreal width) {
        return TextBlock::measure(m_message->text(), style, std::max<qreal>(width, 1), true).height();
    };
    const QMargins room = shadowRoom();
    const int inner = width() - room.left() - room.right() - (18 + 8 + 14) - 10;
    const int beside = inner - 14 - m_discard->sizeHint().width() - 4 - m_save->sizeHint().width();
    const bool stacked = linesAt(beside) > twoLines;
    if (stacked != m_stacked)
        arrange(stacked);
    m_message->setWordWrap(linesAt(stacked ? inner : beside) <= twoLines);
    // The bar's height is fixed; the message only fills its row.
    QSizePolicy policy = m_message->sizePolicy();
    policy.setHeightForWidth(false);
    m_message->setSizePolicy(policy);
}

int UnsavedBar::shownBarHeight() const
{
    return m_stacked ? stackedBarHeight : barHeight;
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
    return {content + room.left() + room.right(), shownBarHeight() + room.top() + room.bottom()};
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
    return QRectF(room.left(), room.top(), width() - room.left() - room.right(), shownBarHeight());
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
    // Beside the message's row.
    const qreal row = m_stacked ? stackedBarHeight - 48 : barHeight;
    p.drawEllipse(QRectF(bar.left() + 18, bar.top() + row / 2 - 4, 8, 8));
}

} // namespace vuv::staff
