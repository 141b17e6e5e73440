/*
 * Draws one notification and takes its clicks and keys. setData() turns the notification into
 * finished strings and starts the fade between read and unread; heightForWidth() and paintEvent()
 * then lay those strings out at the same text width. m_tint runs from 0 (read) to 1 (unread) and
 * drives the background, the tile's colour and the dot together. Mouse and keys both end in
 * press(), which runs the action the page has set.
 */
#include "features/employee/notifications/NotificationRow.h"

#include "features/employee/notifications/NotificationText.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/FocusRing.h"
#include "ui/Motion.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace vuv::employee {

namespace {

// Measuring and painting share these. The 12 beside the tile and the 8 of the dot and of its gap
// are plain numbers in both textWidth() and paintEvent(), and must be kept equal by hand.
constexpr int kNotificationRowTile = 42;
constexpr int kNotificationRowPadX = 12;
constexpr int kNotificationRowPadY = 12;

struct KindLook
{
    char32_t icon;
    std::optional<TaskStatus> status; // none: the neutral look
    bool mirrored = false;
};

// A kind not listed here falls through to the neutral look instead of failing.
KindLook lookOf(const QString &kind)
{
    if (kind == u"reminder")
        return {0xE91D, TaskStatus::completed};
    if (kind == u"approved")
        return {0xE798, TaskStatus::inProgress};
    if (kind == u"reviewed")
        return {0xEF76, TaskStatus::inProgress};
    if (kind == u"comment" || kind == u"reply")
        return {0xE0CB, TaskStatus::inProgress};
    if (kind == u"sent_back")
        return {0xE166, TaskStatus::delayed, true};
    if (kind == u"payslip")
        return {0xEF6E, TaskStatus::completed, true};
    return {0xE7F5, std::nullopt};
}

TextStyle notificationRowTitleStyle(bool unread)
{
    return vuvText(14, {.weight = unread ? 700 : 600});
}

TextStyle notificationRowDetailStyle()
{
    return vuvText(12.5, {.line = 17});
}

// Read out as a button only when the notification leads somewhere.
class RowAccessible : public QAccessibleWidget
{
public:
    explicit RowAccessible(NotificationRow *row)
        : QAccessibleWidget(row, row->leadsSomewhere() ? QAccessible::Button : QAccessible::StaticText)
    {}
    // Worked out on every call, since setData() can give the row another link after this object
    // was made.
    QAccessible::Role role() const override
    {
        return static_cast<NotificationRow *>(widget())->leadsSomewhere() ? QAccessible::Button
                                                                          : QAccessible::StaticText;
    }
};

// Q_OBJECT reports the class name with its namespaces, so the text compared here must follow a
// rename. Returning nullptr leaves other objects to other factories.
QAccessibleInterface *rowAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("vuv::employee::NotificationRow") && object && object->isWidgetType())
        return new RowAccessible(static_cast<NotificationRow *>(object));
    return nullptr;
}

} // namespace

// The texts stay empty until the first setData(); only the notification itself is kept here.
NotificationRow::NotificationRow(const AppNotification &n, QWidget *parent) : QWidget(parent), m_n(n)
{
    // A function static is initialised once, so the factory is installed with the first row and
    // not again for each.
    static const bool installed = [] {
        QAccessible::installFactory(&rowAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::followInput();
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_tint = new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate);
    connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void NotificationRow::setData(const AppNotification &n, const QString &petName, bool unread, QDate today)
{
    const bool resize = n.title != m_n.title || n.body != m_n.body;
    m_n = n;
    m_title = notificationTitle(n, petName);
    m_detail = notificationDetail(n, today);
    m_body = notificationBody(n);
    m_time = notificationTime(n, today);
    // The second test catches a tint that is not at its end value although the flag is unchanged,
    // as in a fade still under way.
    if (unread != m_unread || m_tint->value() != (unread ? 1 : 0)) {
        m_unread = unread;
        m_tint->animateTo(unread ? 1 : 0, motion::stateMs, standardEasing());
    }
    // On screen, unread shows only as weight and colour, so it is spoken first: "Unread. Report
    // approved. 9:05 AM".
    setAccessibleName((unread ? QStringLiteral("Unread. ") : QString()) + m_title + QStringLiteral(". ") + m_detail);
    if (resize)
        updateGeometry();
    update();
}

// Works from m_body and m_time, not from the joined m_detail, because only the body may be cut.
QString NotificationRow::detailFor(qreal width) const
{
    const TextStyle detail = notificationRowDetailStyle();
    // The time is one piece, never split over two lines.
    const QString time = QString(m_time).replace(u' ', QChar::Nbsp);
    const QString tail = time.isEmpty() ? QString() : QStringLiteral(" · ") + time;
    const QString whole = m_body.isEmpty() ? time : m_body + tail;
    if (TextBlock::measure(whole, detail, width, true).height() <= 2 * detail.lineHeight() + 0.5)
        return whole;
    // Two lines, the body cut with an ellipsis on the second; the time
    // always ends it.
    QString first;
    // Fills the first line word by word. The first word is taken even when it is wider than the
    // row.
    for (const QString &word : m_body.split(u' ')) {
        const QString candidate = first.isEmpty() ? word : first + u' ' + word;
        if (!first.isEmpty() && TextBlock::measure(candidate, detail, 1e6, false).width() > width)
            break;
        first = candidate;
    }
    // The time gets its full width first: in a row with 266 for text and a tail of 60, the rest of
    // the body is elided to 206.
    const qreal tailWidth = TextBlock::measure(tail, detail, 1e6, false).width();
    const QString rest = TextBlock::elided(m_body.mid(first.size()).trimmed(), detail, width - tailWidth);
    return first + u'\n' + rest + tail;
}

bool NotificationRow::leadsSomewhere() const
{
    return routeForLink(m_n.link).has_value();
}

// A row that leads nowhere runs its action too: opening it still marks it read.
void NotificationRow::press()
{
    if (m_action)
        m_action();
}

// The room between the tile and the dot: a width of 360 gives 360 - 12 - 42 - 12 - 8 - 8 - 12 =
// 266. The text then runs from 66 to 332, 8 short of the dot at 340. Below a width of 134 it stays
// at 40.
qreal NotificationRow::textWidth(int width) const
{
    return qMax(40, width - kNotificationRowPadX - kNotificationRowTile - 12 - 8 - 8 - kNotificationRowPadX);
}

QSize NotificationRow::sizeHint() const
{
    return {360, heightForWidth(360)};
}

// The taller of the tile and the text, plus the padding: a short text gives 42 + 24 = 66.
int NotificationRow::heightForWidth(int width) const
{
    const qreal w = textWidth(width);
    // Measured bold whether unread or not, so that reading a notification does not change the
    // row's height.
    const qreal title = TextBlock::measure(m_title, notificationRowTitleStyle(true), w, true).height();
    qreal detail = 0;
    if (!m_detail.isEmpty())
        detail = 2 + qMin(TextBlock::measure(m_detail, notificationRowDetailStyle(), w, true).height(),
                          2 * notificationRowDetailStyle().lineHeight());
    return int(std::ceil(qMax<qreal>(kNotificationRowTile, title + detail))) + 2 * kNotificationRowPadY;
}

void NotificationRow::focusInEvent(QFocusEvent *event)
{
    m_focusShown = FocusRing::shownFor(event->reason());
    QWidget::focusInEvent(event);
}

void NotificationRow::focusOutEvent(QFocusEvent *event)
{
    m_focusShown = false;
    QWidget::focusOutEvent(event);
}

void NotificationRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    const QRectF box(QRectF(rect()).adjusted(0, 1, 0, -1));
    const QColor tint = theme().isDark() ? theme().vuv().status(TaskStatus::inProgress).fill : QColor(0xF3F0FF);
    p.setPen(Qt::NoPen);
    if (m_tint->value() > 0) {
        p.setBrush(withAlpha(tint, m_tint->value()));
        p.drawRoundedRect(box, 16, 16);
    }
    if (m_hovered || hasFocus()) {
        p.setBrush(withAlpha(c.onSurface, m_hovered ? 0.05 : 0.08));
        p.drawRoundedRect(box, 16, 16);
    }
    // A shade alone is lost on the unread tint: the ring, inside the row's
    // edge, where the rows above and below leave it no room outside.
    if (m_focusShown && hasFocus())
        FocusRing{16, -FocusRing::width}.paint(p, box);

    const KindLook look = lookOf(m_n.kind);
    // On the unread tint the tile keeps standing apart from the row.
    const QColor fill = look.status ? mix(theme().vuv().status(*look.status).fill,
                                          theme().vuv().statusOnTint(*look.status).fill, m_tint->value())
                                    : c.tertiaryContainer;
    const QColor ink = look.status ? theme().vuv().status(*look.status).fg : c.tertiary;
    const QRectF tile(kNotificationRowPadX, kNotificationRowPadY, kNotificationRowTile, kNotificationRowTile);
    p.setBrush(fill);
    p.drawRoundedRect(tile, 12, 12);
    p.save();
    // Flips the icon about the tile's centre at x = 33: a point at 30 moves to -3, turns to 3 and
    // lands at 36. The save and restore around it keep the flip away from the text.
    if (look.mirrored && layoutDirection() == Qt::RightToLeft) {
        p.translate(tile.center());
        p.scale(-1, 1);
        p.translate(-tile.center());
    }
    VuvIcon::paint(p, tile, look.icon, 22, ink, true);
    p.restore();

    const qreal left = tile.right() + 12;
    const qreal w = textWidth(width());
    const TextStyle title = notificationRowTitleStyle(m_unread);
    const qreal titleHeight = TextBlock::measure(m_title, title, w, true).height();
    TextBlock::paint(p, QRectF(left, kNotificationRowPadY, w, titleHeight), m_title, title, c.onSurface, true,
                     Qt::AlignLeft | Qt::AlignTop);
    if (!m_detail.isEmpty()) {
        const TextStyle detail = notificationRowDetailStyle();
        const qreal full = TextBlock::measure(m_detail, detail, w, true).height();
        const qreal twoLines = 2 * detail.lineHeight();
        TextBlock::paint(p, QRectF(left, kNotificationRowPadY + titleHeight + 2, w, qMin(full, twoLines)), detailFor(w),
                         detail, c.onSurfaceVariant, true, Qt::AlignLeft | Qt::AlignTop);
    }
    if (m_tint->value() > 0) {
        QColor dot = c.primary;
        dot.setAlphaF(float(m_tint->value()));
        p.setBrush(dot);
        // Centred on the tile: the top is 12 + (42 - 8) / 2 = 29, which puts both centres at 33.
        p.drawEllipse(
            QRectF(width() - kNotificationRowPadX - 8, kNotificationRowPadY + (kNotificationRowTile - 8) / 2.0, 8, 8));
    }
}

void NotificationRow::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Qt sends the release to the widget that took the press, so letting go outside the row
    // cancels the click.
    if (rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton)
        press();
}

void NotificationRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        press();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NotificationRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void NotificationRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}

} // namespace vuv::employee
