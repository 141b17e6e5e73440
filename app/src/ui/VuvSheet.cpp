/*
 * Turns the ways the sheet is dismissed from its own panel into one closeRequested signal, and
 * lets a coroutine await the result. The close button, a long enough drag and the caller's content
 * go through close(), which only emits: the sheet neither hides nor deletes itself. showVuvSheet()
 * builds the sheet, fills it, pushes it on the overlay host and links the signal to the route,
 * whose result it awaits.
 */
#include "ui/VuvSheet.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv {

namespace {

constexpr qreal kVuvSheetRadius = 28;
constexpr int kHandleArea = 48;
constexpr QSizeF kHandle{36, 4};
// A drag on the handle area further than this closes the sheet.
constexpr int kDragToClose = 80;

} // namespace

//  ┌──────── ▬▬▬ ────────┐  handle area 48
//  | Title          [×]  |  padding 18 left/right
//  |  12                 |
//  | content             |
//  |  18                 |
VuvSheet::VuvSheet(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title),
      m_close(new VuvIconButton(icons::close, QStringLiteral("Close"), VuvIconButtonStyle::standard, 48, 22))
{
    followTheme(this);
    setAccessibleName(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, kHandleArea, 18, 18);
    column->setSpacing(0);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(0);
    auto *label = new VuvLabel(title, vuvText(17, {.weight = 800}));
    heading->addWidget(label, 1);
    heading->addWidget(m_close);
    column->addLayout(heading);
    column->addSpacing(12);
    m_close->setOnPressed([this] { close(); });
}

void VuvSheet::setContent(QWidget *content)
{
    // Deleted from the event loop, not here, because the old content may itself be running the
    // handler that replaces it.
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    // Null leaves the sheet without content. The cast holds because the constructor installs a
    // QVBoxLayout.
    if (content)
        static_cast<QVBoxLayout *>(layout())->addWidget(content, 1);
}

void VuvSheet::close(const QVariant &value)
{
    emit closeRequested(value);
}

void VuvSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    p.setPen(Qt::NoPen);
    p.setBrush(c.surfaceContainerLow);
    p.drawPath(roundedPath(QRectF(rect()), Corners::top(kVuvSheetRadius)));
    // Centred in the handle area: with 48 and 4 the bar starts 22 below the top edge.
    const QRectF handle(QPointF((width() - kHandle.width()) / 2, (kHandleArea - kHandle.height()) / 2), kHandle);
    p.setBrush(c.outline);
    p.drawRoundedRect(handle, kHandle.height() / 2, kHandle.height() / 2);
}

void VuvSheet::mousePressEvent(QMouseEvent *event)
{
    // Accepted whatever the button, so that the press does not travel on to the parent widget.
    event->accept();
    if (event->button() == Qt::LeftButton && event->position().y() < kHandleArea)
        m_pressY = event->globalPosition().y();
}

void VuvSheet::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void VuvSheet::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Distance is measured downwards in global coordinates and must exceed the limit: pressed at
    // 500, a release at 580 keeps the sheet and one at 581 closes it.
    if (m_pressY >= 0 && event->globalPosition().y() - m_pressY > kDragToClose)
        close();
    m_pressY = -1;
}

QCoro::Task<QVariant> showVuvSheet(QWidget *context, const QString &title, SheetContent content)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return QVariant();
    auto *sheet = new VuvSheet(title);
    // Runs before closeRequested is connected, so the content must keep the sheet pointer and call
    // close() later, not while it is being built.
    if (content)
        sheet->setContent(content(sheet));
    OverlayRoute *route = host->push(sheet, OverlayRoute::Placement::bottom, Corners::top(kVuvSheetRadius));
    // The route is the connection's context, so the lambda cannot run once the route is destroyed.
    QObject::connect(sheet, &VuvSheet::closeRequested, route, [route](const QVariant &v) { route->close(v); });
    co_return co_await route->result();
}

} // namespace vuv
