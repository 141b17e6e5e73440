#include "features/staff/widgets/HrCard.h"

#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace vuv::staff {

// Holds the content; its mask is the card's rounded shape, so nothing the
// content paints reaches past the corners. Having no layout, it is where a
// content without a layout of its own asks to be laid out again.
class HrCard::Clip : public QWidget
{
public:
    explicit Clip(HrCard *card) : QWidget(card), m_card(card) {}

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            m_card->childResized();
        return QWidget::event(event);
    }

private:
    HrCard *m_card;
};

// Drawn above the content: the antialiased outline, which also hides the
// mask's stepped corner edge.
class HrCard::Outline : public QWidget
{
public:
    explicit Outline(HrCard *card) : QWidget(card), m_card(card)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_card->outlineColor(), 1));
        p.setBrush(Qt::NoBrush);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(box, m_card->m_radius - 0.5, m_card->m_radius - 0.5);
    }

private:
    HrCard *m_card;
};

HrCard::HrCard(QWidget *child, QMargins padding, qreal radius, QWidget *parent)
    : QWidget(parent), m_padding(padding), m_radius(radius), m_clip(new Clip(this)), m_edge(new Outline(this))
{
    followTheme(this);
    followTheme(m_edge);
    setChild(child);
}

void HrCard::setChild(QWidget *child)
{
    if (m_child == child)
        return;
    if (m_child) {
        m_child->removeEventFilter(this);
        m_child->deleteLater();
    }
    m_child = child;
    if (m_child) {
        m_child->setParent(m_clip);
        m_child->installEventFilter(this);
        m_child->show();
    }
    place();
    updateGeometry();
}

void HrCard::setOutline(std::optional<QColor> outline)
{
    m_outline = outline;
    m_edge->update();
}

void HrCard::setFill(std::optional<QColor> fill)
{
    m_fill = fill;
    update();
}

QColor HrCard::fillColor() const
{
    return m_fill.value_or(HrTonesX::hr().card);
}

QColor HrCard::outlineColor() const
{
    return m_outline.value_or(HrTonesX::hr().line);
}

bool HrCard::hasHeightForWidth() const
{
    return m_child && m_child->hasHeightForWidth();
}

int HrCard::heightForWidth(int width) const
{
    if (!m_child)
        return m_padding.top() + m_padding.bottom();
    const int inner = width - m_padding.left() - m_padding.right();
    const int h = m_child->hasHeightForWidth() ? m_child->heightForWidth(inner) : m_child->sizeHint().height();
    return h + m_padding.top() + m_padding.bottom();
}

QSize HrCard::sizeHint() const
{
    const QSize inner = m_child ? m_child->sizeHint() : QSize(0, 0);
    return inner.grownBy(m_padding);
}

QSize HrCard::minimumSizeHint() const
{
    const QSize inner = m_child ? m_child->minimumSizeHint() : QSize(0, 0);
    return inner.expandedTo(QSize(0, 0)).grownBy(m_padding);
}

void HrCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool HrCard::eventFilter(QObject *watched, QEvent *event)
{
    // The content's own layout changed (a line shown, rows added).
    if (watched == m_child && event->type() == QEvent::LayoutRequest)
        childResized();
    return QWidget::eventFilter(watched, event);
}

void HrCard::childResized()
{
    // The card places its content by hand, so no layout tells the one the
    // card sits in. Once now, and once more after the content's layout has
    // taken in the change that is being delivered.
    updateGeometry();
    QMetaObject::invokeMethod(
        this, [this] { updateGeometry(); }, Qt::QueuedConnection);
}

namespace {

// The card's rounded shape as a region: the rectangle less what lies outside
// each rounded corner. Built from the corners alone, for Qt refuses a region
// from a polygon more than 100,000 px tall (it comes back empty, which would
// hide the whole content, and the refused polygon's memory is never freed),
// and a card around the rows of a large company is that tall.
QRegion roundedRegion(const QRect &box, qreal radius)
{
    const int c = int(std::ceil(radius));
    if (c <= 0 || box.width() < 2 * c || box.height() < 2 * c)
        return QRegion(roundedPath(QRectF(box), Corners(radius)).toFillPolygon().toPolygon());
    // One rounded square of twice the corner: each of its corners is one of the card's.
    const QRegion round(roundedPath(QRectF(0, 0, 2 * c, 2 * c), Corners(radius)).toFillPolygon().toPolygon());
    QRegion shape(box);
    const int right = box.right() + 1;
    const int bottom = box.bottom() + 1;
    const QPoint corners[] = {
        {box.left(), box.top()}, {right - c, box.top()}, {box.left(), bottom - c}, {right - c, bottom - c}};
    const QPoint rounds[] = {{box.left(), box.top()},
                             {right - 2 * c, box.top()},
                             {box.left(), bottom - 2 * c},
                             {right - 2 * c, bottom - 2 * c}};
    for (int i = 0; i < 4; ++i)
        shape -= QRegion(QRect(corners[i], QSize(c, c))).subtracted(round.translated(rounds[i]));
    return shape;
}

} // namespace

void HrCard::place()
{
    m_clip->setGeometry(rect());
    m_clip->setMask(roundedRegion(rect(), m_radius));
    if (m_child)
        m_child->setGeometry(rect().marginsRemoved(m_padding));
    m_edge->setGeometry(rect());
    m_edge->raise();
}

void HrCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

} // namespace vuv::staff
