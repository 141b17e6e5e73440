#include "features/staff/widgets/HrBell.h"

#include "platform/async/RunDetached.h"
#include "router/AppRouter.h"
#include "state/ApiProviders.h"
#include "text/Wording.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Pressable.h"
#include "ui/SmallSpinner.h"
#include "ui/StateCard.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSheet.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {

constexpr char32_t kBellIcon = 0xE7F5;
constexpr char32_t kUnreadDot = 0xEF4A;
const QString kReportLink = QStringLiteral("report-id:");

// One notification: a leading mark, the title and, when there is one, the body.
class NotificationRow : public Pressable
{
public:
    NotificationRow(const AppNotification &n, std::function<void()> onTap, QWidget *parent = nullptr)
        : Pressable(parent)
    {
        followTheme(this);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(n.title);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 10, 8, 10);
        row->setSpacing(14);
        auto *mark = new VuvIcon(n.read ? kBellIcon : kUnreadDot, n.read ? 22 : 10);
        mark->setFill(!n.read);
        mark->setColorRole(n.read ? &ColorRoles::onSurfaceVariant : &ColorRoles::primary);
        mark->setFixedWidth(22);
        row->addWidget(mark, 0, Qt::AlignTop);
        auto *text = new QVBoxLayout;
        text->setSpacing(2);
        // Server text: VuvLabel draws it as plain text.
        auto *title = new VuvLabel(n.title, vuvText(14, {.weight = 700}));
        title->setWordWrap(true);
        text->addWidget(title);
        if (!n.body.isEmpty()) {
            auto *body = new VuvLabel(n.body, vuvText(12.5));
            body->setWordWrap(true);
            body->setColorRole(&ColorRoles::onSurfaceVariant);
            text->addWidget(body);
        }
        row->addLayout(text, 1);
        setOnPressed(std::move(onTap));
    }

protected:
    void interactionUpdated() override
    {
        ringOutside(12);
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        const QColor overlay = stateOverlay(theme().colors().onSurface, isPressedDown(), isHovered() || isFocusShown());
        if (overlay.alpha() == 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(overlay);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

} // namespace

namespace detail {

QCoro::Task<NotificationFeed> loadStaffUnread(Ref ref)
{
    const std::shared_ptr<const ApiClient> api = requireApi(ref);
    co_return co_await api->notifications(20);
}

} // namespace detail

// ---- HrBell ----------------------------------------------------------------

HrBell::HrBell(QWidget *parent) : HrCircleButton(kBellIcon, tooltipFor(0), parent)
{
    setOnPressed([this] {
        ProviderContainer *container = m_container ? m_container.data() : ProviderContainer::of(this);
        if (!container)
            return;
        // Not tied to the bell: the page holding it may go (a row navigates)
        // while the close still has to mark read and reload the feed.
        runDetached(nullptr, openNotificationSheet(this, container));
    });
    attach();
}

QString HrBell::tooltipFor(qint64 unread)
{
    if (unread < 1)
        return QStringLiteral("Notifications");
    return plural(unread, QStringLiteral("unread notification"));
}

std::optional<QString> HrBell::inboxPathFor(const QString &link)
{
    if (!link.startsWith(kReportLink))
        return std::nullopt;
    // Only a plain decimal id becomes part of a path; anything else
    // ("4/../x", "", "-1") would lead somewhere the link never meant.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    const QString rest = link.mid(kReportLink.size());
    if (!digits.match(rest).hasMatch())
        return std::nullopt;
    return QStringLiteral("/hr/inbox/") + QString::number(rest.toLongLong());
}

void HrBell::setContainer(ProviderContainer *container)
{
    m_container = container;
    attach();
}

bool HrBell::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        attach();
    return HrCircleButton::event(event);
}

void HrBell::attach()
{
    if (property("vuvBellWatching").toBool())
        return;
    ProviderContainer *container = m_container ? m_container.data() : ProviderContainer::of(this);
    if (!container)
        return;
    m_container = container;
    setProperty("vuvBellWatching", true);
    container->watch(this, staffUnreadProvider, [this](const AsyncValue<NotificationFeed> &feed) {
        setUnread(feed.hasValue() ? feed.value().unread : 0);
    });
}

void HrBell::setUnread(qint64 unread)
{
    m_unread = unread;
    setTooltipText(tooltipFor(unread));
    update();
}

void HrBell::paintEvent(QPaintEvent *event)
{
    HrCircleButton::paintEvent(event);
    if (m_unread <= 0)
        return;
    // 8 × 8, 9 px from the top and 10 px from the right, ringed in the
    // button's own fill so it reads against the glyph.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    const QRectF dot(width() - 10 - 8, 9, 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(c.surfaceContainer);
    p.drawEllipse(dot.adjusted(-2, -2, 2, 2));
    p.setBrush(c.error);
    p.drawEllipse(dot);
}

// ---- BellSheetContent ------------------------------------------------------

BellSheetContent::BellSheetContent(ProviderContainer &container, VuvSheet *sheet,
                                   std::shared_ptr<QList<qint64>> shownUnread, QWidget *parent)
    : QWidget(parent), m_container(&container), m_sheet(sheet), m_shownUnread(std::move(shownUnread))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    container.watch(this, staffUnreadProvider, [this](const AsyncValue<NotificationFeed> &v) { show(v); });
}

void BellSheetContent::replace(QWidget *widget, Showing showing)
{
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = widget;
    m_showing = showing;
    layout()->addWidget(widget);
    updateGeometry();
}

void BellSheetContent::show(const AsyncValue<NotificationFeed> &value)
{
    // While a reload runs, what was shown stays until the answer arrives.
    if (value.isLoading() && m_current)
        return;
    m_rows.clear();
    m_error = nullptr;
    if (const NotificationFeed *feed = value.valueOrNull()) {
        if (feed->notifications.isEmpty()) {
            auto *none = new VuvLabel(QStringLiteral("You're all caught up."), vuvText(14));
            none->setColorRole(&ColorRoles::onSurfaceVariant);
            none->setAlignment(Qt::AlignCenter);
            none->setContentsMargins(0, 24, 0, 24);
            replace(none, Showing::empty);
            return;
        }
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const AppNotification &n : feed->notifications) {
            if (!n.read && !m_shownUnread->contains(n.id))
                m_shownUnread->append(n.id);
            const QString link = n.link;
            auto *row = new NotificationRow(n, [this, link] {
                if (m_sheet)
                    m_sheet->close(link);
            });
            m_rows.append(row);
            column->addWidget(row);
        }
        replace(list, Showing::list);
        return;
    }
    if (value.hasError()) {
        QPointer<ProviderContainer> container = m_container;
        auto *card =
            StateCard::error(staffErrorText(value.error()), QStringLiteral("Couldn't load notifications"), [container] {
                if (container)
                    container->invalidate(staffUnreadProvider);
            });
        m_error = card;
        replace(card, Showing::error);
        return;
    }
    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 24, 0, 24);
    centre->addWidget(new SmallSpinner(28, 3), 0, Qt::AlignCenter);
    replace(holder, Showing::loading);
}

// ---- opening ---------------------------------------------------------------

QCoro::Task<void> openNotificationSheet(QWidget *context, ProviderContainer *containerPtr)
{
    QPointer<ProviderContainer> container(containerPtr);
    if (!container)
        co_return;
    // Read once: the close marks read through the client of this moment.
    const std::shared_ptr<const ApiClient> api = container->read(apiProvider);
    auto shownUnread = std::make_shared<QList<qint64>>();
    // The feed is read again on every opening (a report resubmitted since
    // the last read must be listed now, not on the next opening): the sheet
    // shows the held list while the new one loads, and the badge follows.
    container->invalidate(staffUnreadProvider);
    // Named, not temporaries of the co_await expression: g++ 12 destroys
    // those twice.
    SheetContent content = [container, shownUnread](VuvSheet *sheet) -> QWidget * {
        if (!container)
            return new QWidget;
        return new BellSheetContent(*container, sheet, shownUnread);
    };
    QCoro::Task<QVariant> sheet = showVuvSheet(context, QStringLiteral("Notifications"), content);
    const QVariant chosen = co_await std::move(sheet);
    if (!container)
        co_return;
    if (chosen.typeId() == QMetaType::QString) {
        if (const std::optional<QString> path = HrBell::inboxPathFor(chosen.toString()))
            container->read(routerProvider)->go(*path);
    }
    if (api && !shownUnread->isEmpty()) {
        // A failed read mark changes nothing on screen; the reload below
        // shows the server's view either way.
        const QList<qint64> ids = *shownUnread;
        auto mark = [&api, &ids] { return api->markNotificationsRead(ids); };
        co_await attempt(std::move(mark));
    }
    if (container)
        container->invalidate(staffUnreadProvider);
}

} // namespace vuv::staff

namespace vuv::staff {

const FutureProvider<NotificationFeed> staffUnreadProvider{&detail::loadStaffUnread};

} // namespace vuv::staff
