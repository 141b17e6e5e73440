#include "ui/ConfirmDialog.h"

#include "ui/WrapLayout.h"

#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv {

namespace {

constexpr qreal kConfirmDialogRadius = 28;
constexpr int kConfirmDialogShadowLevel = 3;
constexpr int kTile = 44;
constexpr qreal kTileRadius = 14;

// The 44 × 44 icon tile at the top of the dialog.
class IconTile : public QWidget
{
public:
    IconTile(char32_t icon, bool destructive, QWidget *parent = nullptr)
        : QWidget(parent), m_icon(icon), m_destructive(destructive)
    {
        setFixedSize(kTile, kTile);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = theme().colors();
        p.setPen(Qt::NoPen);
        p.setBrush(m_destructive ? c.errorContainer : c.primaryContainer);
        p.drawRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);
        VuvIcon::paint(p, QRectF(rect()), m_icon, 24, m_destructive ? c.onErrorContainer : c.onPrimaryContainer);
    }

private:
    char32_t m_icon;
    bool m_destructive;
};

} // namespace

//  |22| [tile]                          |22|
//       14
//       Title (20/800)
//       6
//       Message (14, 21 px lines)
//       14
//                       [Cancel] 8 [Confirm]
ConfirmDialog::ConfirmDialog(const ConfirmDialogOptions &options, QWidget *parent)
    : QWidget(parent), m_options(options),
      m_cancel(new VuvButton(QStringLiteral("Cancel"), VuvButtonVariant::ghost, VuvButtonSize::dialog)),
      m_confirm(new VuvButton(options.confirmLabel,
                              options.destructive ? VuvButtonVariant::destructive : VuvButtonVariant::primary,
                              VuvButtonSize::dialog))
{
    followTheme(this);
    setAccessibleName(options.title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(0);
    column->addWidget(new IconTile(options.icon, options.destructive), 0, Qt::AlignLeft);
    column->addSpacing(14);
    auto *title = new VuvLabel(options.title, vuvText(20, {.weight = 800, .tracking = -0.01}));
    title->setWordWrap(true);
    column->addWidget(title);
    // A question that says all in its title has no message line, and no gap
    // where one would be.
    if (!options.message.isEmpty()) {
        column->addSpacing(6);
        auto *message = new VuvLabel(options.message, vuvText(14, {.line = 21}));
        message->setWordWrap(true);
        message->setColorRole(&ColorRoles::onSurfaceVariant);
        column->addWidget(message);
    }
    column->addSpacing(14);
    // At the end, side by side where they fit; on a phone-wide window a long
    // confirm label goes under Cancel rather than cutting both.
    auto *buttons = new WrapLayout(8, 8);
    buttons->setTrailing(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    m_confirm->setIcon(options.confirmIcon);
    // Under Cancel a confirm label longer than the dialog is wide still
    // reads whole, on more lines.
    m_cancel->setWraps(true);
    m_confirm->setWraps(true);
    m_cancel->setOnPressed([this] { emit answered(false); });
    m_confirm->setOnPressed([this] { emit answered(true); });
}

void ConfirmDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme().colors().surfaceContainerHigh);
    p.drawRoundedRect(QRectF(rect()), kConfirmDialogRadius, kConfirmDialogRadius);
}

QCoro::Task<bool> showConfirmDialog(QWidget *context, ConfirmDialogOptions options)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return false;
    auto *dialog = new ConfirmDialog(options);
    OverlayRoute *route =
        host->push(dialog, OverlayRoute::Placement::centered, Corners(kConfirmDialogRadius), kConfirmDialogShadowLevel);
    QObject::connect(dialog, &ConfirmDialog::answered, route, [route](bool confirmed) { route->close(confirmed); });
    const QVariant answer = co_await route->result();
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}

} // namespace vuv
