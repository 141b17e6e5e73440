/*
 * Builds the small Qt widgets a staff profile page is put together from, such as its card, its
 * danger button and the panel that shows a password. The paint methods read the theme's colours
 * afresh on each paint instead of storing them; the password text also keeps its colours in a
 * palette, which it renews when the theme changes. Size hints matter as much as painting here: the
 * card, the bar and the button tell their parent layout how much room their content needs, and the
 * button measures its label with the same constants and text style it paints with.
 */
#include "features/staff/employee_profile_screen/ProfileParts.h"

#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/SmallSpinner.h"
#include "ui/StripFade.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include <cmath>

namespace vuv::staff {

QString employeeDirectoryPath()
{
    return QStringLiteral("/hr/employees");
}

namespace {
// sizeHint(), iconRect() and paintEvent() of the button all count with these numbers, so a changed
// padding or gap moves the measured and the painted button together.
constexpr int kProfilePartsHeight = 40;
constexpr int kProfilePartsSide = 14;
constexpr int kProfilePartsIcon = 18;
constexpr int kProfilePartsGap = 6;
constexpr qreal kProfilePartsRadius = 12;
const TextStyle &profilePartsLabelStyle()
{
    // Built on the first call, not while the program's statics are set up, and then shared by
    // measuring and painting.
    static const TextStyle style = vuvText(13.5, {.weight = 700});
    return style;
}
} // namespace

ProfileCard::ProfileCard(QWidget *content, QWidget *parent) : HrCard(content, QMargins(18, 18, 18, 18), 20, parent)
{
    // A layout request inside the content is delivered to the content, not to this card, so the
    // card has to watch for it.
    content->installEventFilter(this);
}

bool ProfileCard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && watched == child()) {
        updateGeometry();
        // The content's own layout settles after this event: ask once more then.
        QMetaObject::invokeMethod(
            this, [this] { updateGeometry(); }, Qt::QueuedConnection);
    }
    // The event is only observed: the base class still decides whether it goes on to the content.
    return HrCard::eventFilter(watched, event);
}

AddTile::AddTile(int size, QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    setFixedSize(size, size);
}

void AddTile::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c.surfaceContainerHigh);
    p.drawRoundedRect(QRectF(rect()), width() * 0.28, width() * 0.28);
    // Corner and icon scale with the tile: at size 50 the radius is 14 and the icon 22, which
    // leaves 14 on each side.
    const qreal icon = width() * 0.44;
    VuvIcon::paint(p, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon), icons::add, icon,
                   c.onSurfaceVariant);
}

TapRow::TapRow(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void TapRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the row cancels the tap, so a press can be taken back by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        // A copy is called, so the running callback outlives the row should the tap destroy it or
        // replace its callback; nothing of the row may be touched after the call.
        auto tap = m_onTap;
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

ProfileActionBar::ProfileActionBar(QWidget *parent) : FootBar(parent)
{
    followTheme(this);
    // The fixed vertical policy makes the height from sizeHint() binding for the parent's layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// As high as designed, or higher where its line (at a larger desktop text,
// on a phone) needs more lines than that leaves room for.
QSize ProfileActionBar::sizeHint() const
{
    // The parent's width is what wrapped lines are measured against; 600 stands in while there is
    // no parent.
    const int w = parentWidget() ? parentWidget()->width() : 600;
    int h = barHeight;
    if (layout() && layout()->hasHeightForWidth())
        h = std::max(h, layout()->heightForWidth(w) + 2 * barPadding);
    return QSize(w, h);
}

void ProfileActionBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const HrTones tones = HrTonesX::hr();
    p.fillRect(rect(), tones.card);
    p.fillRect(QRect(0, 0, width(), 1), tones.line);
}

DangerOutlineButton::DangerOutlineButton(const QString &label, char32_t icon, QWidget *parent)
    : Pressable(parent), m_icon(icon)
{
    followTheme(this);
    setText(label);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void DangerOutlineButton::setBusy(bool busy)
{
    // The spinner is made on the first busy state and then kept, shown or hidden, for later ones.
    if (busy && !m_spinner) {
        m_spinner = new SmallSpinner(int(kProfilePartsIcon), 2.0, this);
        m_spinner->hide();
    }
    // Must come before placeSpinner(): the spinner's colour depends on isBusy(), and a disabled
    // button would otherwise hand it the faded one.
    Pressable::setBusy(busy);
    if (m_spinner) {
        placeSpinner();
        m_spinner->setVisible(busy);
    }
    update();
}

void DangerOutlineButton::placeSpinner()
{
    // Needs an existing spinner; both callers check for one first.
    m_spinner->setColor(contentColor());
    m_spinner->move(iconRect().topLeft().toPoint());
}

QRectF DangerOutlineButton::iconRect() const
{
    return QRectF(kProfilePartsSide, (height() - kProfilePartsIcon) / 2.0, kProfilePartsIcon, kProfilePartsIcon);
}

QColor DangerOutlineButton::contentColor() const
{
    const ColorRoles &c = theme().colors();
    // Busy, it keeps the colour of the action that runs.
    return isEnabled() || isBusy() ? c.error : withAlpha(c.onSurface, 0.38);
}

QSize DangerOutlineButton::sizeHint() const
{
    // The huge width keeps the label on one line. A label 120.3 wide gives 14 + 18 + 6 + 120.3 +
    // 14 = 172.3, rounded up to 173.
    const qreal label = TextBlock::measure(text(), profilePartsLabelStyle(), 1e6, false).width();
    return QSize(int(std::ceil(kProfilePartsSide + kProfilePartsIcon + kProfilePartsGap + label + kProfilePartsSide)),
                 kProfilePartsHeight);
}

void DangerOutlineButton::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = isFocusShown() ? 2 : 1.5;
    // A pen paints half its width to either side of the path, so the box is inset by that half
    // (0.75, or 1 with focus) to keep the outline from being cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    if (isEnabled() && !isBusy() && (isHovered() || isPressedDown())) {
        p.setPen(Qt::NoPen);
        p.setBrush(stateOverlay(c.error, isPressedDown(), true));
        p.drawRoundedRect(box, kProfilePartsRadius, kProfilePartsRadius);
    }
    // Disabled wins over focus, and focus over the error colour; a busy button counts as enabled
    // here.
    const QColor outline = !isEnabled() && !isBusy() ? withAlpha(c.onSurface, 0.12)
                                                     : (isFocusShown() ? theme().vuv().focusRing() : c.error);
    p.setPen(QPen(outline, w));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, kProfilePartsRadius, kProfilePartsRadius);
    const QColor content = contentColor();
    if (isBusy() && m_spinner) {
        // The spinner is a child widget that paints itself; it is put in place again here because
        // the button's height or the theme's colours may have changed since.
        placeSpinner();
    } else {
        VuvIcon::paint(p, iconRect(), m_icon, kProfilePartsIcon, content);
    }
    const qreal x = kProfilePartsSide + kProfilePartsIcon + kProfilePartsGap;
    // Two pixels more than the right padding strictly leaves, as slack for the text: at a width of
    // 173 the label of 120.3 gets 123.
    TextBlock::paint(p, QRectF(x, 0, width() - x - kProfilePartsSide + 2, height()), text(), profilePartsLabelStyle(),
                     content, false, Qt::AlignLeft | Qt::AlignVCenter);
}

void DangerOutlineButton::changeEvent(QEvent *event)
{
    Pressable::changeEvent(event);
    // The outline and content colours depend on isEnabled(), so a change needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
}

SideStrip::SideStrip(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps its own size instead of being fitted to the viewport, so it can be wider
    // than the strip and scroll.
    setWidgetResizable(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    fadeStripEdges(this);
}

PasswordPanel::PasswordPanel(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    // Leaves the corners outside the rounded fill see-through.
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize PasswordPanel::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // A wish and not a minimum: a hint of 350 becomes 400, one of 450 stays, and a layout may
    // still go narrower.
    hint.setWidth(std::max(hint.width(), 400));
    return hint;
}

QColor PasswordPanel::fillColor()
{
    const ColorRoles &c = theme().colors();
    return theme().isDark() ? c.surfaceContainerHigh : c.surfaceContainerLowest;
}

void PasswordPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawRoundedRect(QRectF(rect()), 24, 24);
}

PasswordText::PasswordText(const QString &password, QWidget *parent) : QLabel(parent)
{
    // Set before the text, so that a password with characters such as < or & is shown as it is and
    // never read as markup.
    setTextFormat(Qt::PlainText);
    setText(password);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setContentsMargins(14, 12, 14, 12);
    setFont(vuvText(16, {.weight = 600, .mono = true}).font());
    restyle();
    connect(&theme(), &Theme::changed, this, [this] { restyle(); });
}

QColor PasswordText::boxColor()
{
    const QColor fill = HrTonesX::hr().inputFill;
    // In a theme where the input fill equals the panel's own colour the box would vanish, so it
    // takes another surface colour there.
    return fill == PasswordPanel::fillColor() ? theme().colors().surfaceContainerHighest : fill;
}

void PasswordText::restyle()
{
    // Only the text colours live in the palette; the box colour is looked up at each paint, which
    // update() asks for.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, theme().colors().onSurface);
    pal.setColor(QPalette::Text, theme().colors().onSurface);
    setPalette(pal);
    update();
}

void PasswordText::paintEvent(QPaintEvent *event)
{
    {
        // The block ends this painter before QLabel opens its own on the same widget; the box has
        // to come first to lie under the text.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(boxColor());
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    QLabel::paintEvent(event);
}

} // namespace vuv::staff
