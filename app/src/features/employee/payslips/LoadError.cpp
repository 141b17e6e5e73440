/*
 * Builds a centred column for a failed load: a tilted icon tile, a title, a message chosen by
 * whether the network failed, a retry button and the error's own text. The content is set once in
 * the constructor; the getters read it back from the labels, and a press runs the callback handed
 * in.
 */
#include "features/employee/payslips/LoadError.h"

#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QBoxLayout>
#include <QPainter>

namespace vuv::employee {

namespace {

// The 96 px tile, turned 6 degrees anticlockwise, with the crossed-out cloud.
class TiltedTile : public QWidget
{
public:
    TiltedTile()
    {
        // Room for the turned tile: a 96 px square at 6 degrees spans about 105.5 px each way, so
        // 112 does not cut its corners.
        setFixedSize(112, 112);
        connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = theme().colors();
        // Moving the origin to the middle before turning makes the tile rotate about its own
        // centre; the rectangle from -48 to 48 and the icon share these turned coordinates.
        p.translate(rect().center() + QPointF(0.5, 0.5));
        p.rotate(-6);
        const QRectF tile(-48, -48, 96, 96);
        p.setPen(Qt::NoPen);
        p.setBrush(c.errorContainer);
        p.drawRoundedRect(tile, 28, 28);
        VuvIcon::paint(p, tile, icons::cloudOff, 48, c.error);
    }
};

} // namespace

LoadError::LoadError(bool network, const QString &detail, std::function<void()> retry, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 32, 24, 24);
    // No general spacing, because each gap has its own size and is added by hand between the
    // widgets.
    column->setSpacing(0);
    // The widgets are made without a parent; adding them to this widget's layout makes them its
    // children, which it deletes with itself.
    column->addWidget(new TiltedTile, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    auto *title = new VuvLabel(QStringLiteral("Couldn't load payslips"), vuvText(22, {.weight = 800}));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(8);
    m_message = new VuvLabel(messageFor(network), vuvText(14, {.line = 21}));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setColorRole(&ColorRoles::onSurfaceVariant);
    column->addWidget(m_message);
    column->addSpacing(20);
    m_retry = new VuvButton(QStringLiteral("Try again"), VuvButtonVariant::primary, VuvButtonSize::large);
    m_retry->setIcon(icons::refresh);
    // The button keeps the callback after the constructor has returned, so what it captures must
    // live as long as the button can be pressed.
    m_retry->setOnPressed(std::move(retry));
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    m_detail = new VuvLabel(detail, vuvText(11, {.mono = true}));
    m_detail->setWordWrap(true);
    m_detail->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_detail->setColorRole(&ColorRoles::outline);
    column->addWidget(m_detail);
}

QString LoadError::messageFor(bool network)
{
    return network ? QStringLiteral("You're offline. Connect to the internet and try again.")
                   : QStringLiteral("The server didn't answer. Please try again in a moment.");
}

QString LoadError::message() const
{
    return m_message->text();
}

QString LoadError::detail() const
{
    return m_detail->text();
}

} // namespace vuv::employee
