/*
 * Builds the notice that stands in for content needing an administrator: an icon tile, a heading,
 * a wrapped explanation and, unless compact, a button that leads to "/hr". The constructor
 * assembles it all once inside a scroll area, so the subject and the compact choice are fixed for
 * the widget's life. After that, only the tile's colours and the button's press are handled here.
 */
#include "features/staff/widgets/AdminsOnly.h"

#include "features/staff/widgets/IconTile.h"
#include "platform/providers/Providers.h"
#include "router/AppRouter.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/ScrollingPage.h"

#include <QPointer>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {
constexpr char32_t kShieldIcon = 0xEF3D;
}

QString AdminsOnly::explanation(const QString &what)
{
    // `what` opens the second sentence, so pass it capitalised and in the singular: "This page"
    // gives "This page needs an Admin."
    return QStringLiteral("You're signed in as HR. ") + what +
           QStringLiteral(" needs an Admin. Ask an Admin if you need access.");
}

AdminsOnly::AdminsOnly(const QString &what, bool compact, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The content takes the viewport's width and height when there is room, which lets the centred
    // column sit in the middle.
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    auto *content = new ScrollColumn;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignCenter);
    const ColorRoles &c = theme().colors();
    auto *tile = compact ? new IconTile(kShieldIcon, c.errorContainer, c.error, 64, 20, 32)
                         : new IconTile(kShieldIcon, c.errorContainer, c.error, 88, 28, 44);
    // The tile was handed plain colours, so they are given again on a theme change. With the tile
    // as context, the connection ends before its captured pointer can dangle.
    connect(&theme(), &Theme::changed, tile,
            [tile] { tile->setColors(theme().colors().errorContainer, theme().colors().error); });
    column->addWidget(tile, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(new VuvLabel(QStringLiteral("Admins only"), vuvText(22, {.weight = 800})), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto *text = new VuvLabel(explanation(what), vuvText(14, {.line = 21}));
    text->setColorRole(&ColorRoles::onSurfaceVariant);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setMaximumWidth(420);
    // A wrapped label asks for its height at its narrowest; give it a sane
    // narrowest so the notice fits without a scroll bar where it can.
    text->setMinimumWidth(compact ? 240 : 300);
    column->addWidget(text, 0, Qt::AlignHCenter);
    if (!compact) {
        column->addSpacing(12);
        m_back = new VuvButton(QStringLiteral("Back to dashboard"), VuvButtonVariant::primary, VuvButtonSize::dialog);
        // The container is looked up at press time, from the button's place in the widget tree
        // then; without one the press does nothing.
        m_back->setOnPressed([this] {
            if (ProviderContainer *container = ProviderContainer::of(this))
                container->read(routerProvider)->go(QStringLiteral("/hr"));
        });
        column->addWidget(m_back, 0, Qt::AlignHCenter);
    }
    setWidget(content);
}

} // namespace vuv::staff
