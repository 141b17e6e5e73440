/*
 * Implements a row of equal segments that picks one value, in two layers. SegmentTrack turns
 * pointer, keyboard and screen-reader input into hover, a focus index and calls to activate();
 * VuvSegmented supplies the options, the drawing and the change handler. A choice travels one way:
 * activate() calls the handler, the owner answers with setValue(), and syncThumb() then moves the
 * thumb. The segments are not widgets, so segmentRect() gives their place for painting, hit
 * testing and accessibility alike, and small accessible objects made on demand stand in for them.
 * m_hoverFill has to keep one entry for each option.
 */
#include "ui/VuvSegmented.h"

#include "platform/haptics/Haptics.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/FocusRing.h"
#include "ui/Motion.h"
#include "ui/Spring.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace vuv {

// ---- accessibility ---------------------------------------------------------

namespace {

// One segment as screen readers see it: a button, selected when chosen.
class SegmentAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    SegmentAccessible(SegmentTrack *track, int index) : m_track(track), m_index(index) {}

    // This object can outlive both its track and its segment: the QPointer turns null when the
    // track is destroyed, and the index falls out of range when the options shrink.
    bool isValid() const override { return m_track && m_index < m_track->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_track ? m_track->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_track); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_track->segmentLabel(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_track->segmentRect(m_index).toAlignedRect();
        return QRect(m_track->mapToGlobal(local.topLeft()), local.size());
    }
    // One choice of several: a radio button, checked when chosen.
    QAccessible::Role role() const override { return QAccessible::RadioButton; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.checkable = true;
        s.checked = m_track->chosenIndex() == m_index;
        s.selectable = true;
        s.selected = s.checked;
        s.disabled = !m_track->isInteractive();
        s.focusable = m_track->isInteractive();
        // Keyboard focus belongs to the track widget; the focus index says which of its segments
        // reports it.
        s.focused = m_track->hasFocus() && m_track->focusIndex() == m_index;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && m_track->isInteractive() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            m_track->activate(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<SegmentTrack> m_track;
    int m_index;
};

// The track: one group holding its segments.
class TrackAccessible final : public QAccessibleWidget
{
public:
    explicit TrackAccessible(SegmentTrack *track) : QAccessibleWidget(track, QAccessible::Grouping) {}
    ~TrackAccessible() override
    {
        // The segment interfaces were registered by hand in child() and have no QObject behind
        // them, so they are deleted here by id.
        for (const QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return track()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Interfaces are made at the first request and kept by index, so a client gets the same
        // object each time. Entries beyond a reduced count stay in the hash but are cut off by the
        // range check above, and serve again if the count grows.
        auto it = m_ids.constFind(index);
        if (it == m_ids.constEnd())
            it = m_ids.insert(index, QAccessible::registerAccessibleInterface(new SegmentAccessible(track(), index)));
        return QAccessible::accessibleInterface(*it);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_ids.constBegin(); it != m_ids.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(*it) == child)
                return it.key();
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // A point in the padding or between segments gives -1, which child() turns into null.
        return child(track()->segmentAt(track()->mapFromGlobal(QPoint(x, y))));
    }

private:
    SegmentTrack *track() const { return static_cast<SegmentTrack *>(widget()); }
    mutable QHash<int, QAccessible::Id> m_ids;
};

QAccessibleInterface *trackAccessibleFactory(const QString &, QObject *object)
{
    // The cast also matches subclasses of SegmentTrack; null for other objects leaves them to Qt's
    // other factories.
    if (auto *track = qobject_cast<SegmentTrack *>(object))
        return new TrackAccessible(track);
    return nullptr;
}

} // namespace

// ---- SegmentTrack ----------------------------------------------------------

SegmentTrack::SegmentTrack(QWidget *parent) : QWidget(parent)
{
    // A function-local static, so the factory is installed when the first track is built and not
    // again for later ones. Interactivity is not set up in this constructor: isInteractive() is
    // pure virtual here, so the derived constructor calls updateInteractivity().
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(trackAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    followTheme(this);
    // Without tracking, move events come only while a button is held, and hover would not follow
    // the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    FocusRing::followInput();
}

void SegmentTrack::setTrackGeometry(int count, qreal padding, qreal spacing)
{
    m_count = count;
    m_padding = padding;
    m_spacing = spacing;
    // The inner max keeps the upper bound at 0 for an empty track, as std::clamp needs its bounds
    // in order. Going from three segments to two moves a focus index of 2 to 1.
    m_focusIndex = std::clamp(m_focusIndex, 0, std::max(0, count - 1));
    if (m_hovered >= count)
        setHovered(-1);
    update();
}

qreal SegmentTrack::segmentWidth() const
{
    if (m_count <= 0)
        return 0;
    // A 316 px track with 3 segments, padding 4 and spacing 4 has 308 px inside, less 8 px of
    // spacing, so each segment is 100 px wide. Segment 1 then runs from x = 108 to 208.
    const qreal inner = width() - 2 * m_padding;
    return std::max<qreal>(0, (inner - m_spacing * (m_count - 1)) / m_count);
}

QRectF SegmentTrack::segmentRect(int index) const
{
    if (index < 0 || index >= m_count)
        return {};
    const qreal w = segmentWidth();
    return {m_padding + index * (w + m_spacing), m_padding, w, height() - 2 * m_padding};
}

int SegmentTrack::segmentAt(const QPointF &pos) const
{
    for (int i = 0; i < m_count; ++i) {
        if (segmentRect(i).contains(pos))
            return i;
    }
    return -1;
}

void SegmentTrack::updateInteractivity()
{
    const bool interactive = isInteractive();
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    // Changing the policy does not take away focus already held.
    if (!interactive && hasFocus())
        clearFocus();
    update();
}

bool SegmentTrack::showsFocusMark() const
{
    return m_keyboardFocus && hasFocus() && isInteractive();
}

void SegmentTrack::hoverChanged(int, int)
{
    update();
}

void SegmentTrack::setHovered(int index)
{
    // Moves within one segment stop here, so they do not restart the hover animations.
    if (index == m_hovered)
        return;
    const int previous = m_hovered;
    m_hovered = index;
    hoverChanged(previous, index);
}

void SegmentTrack::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(segmentAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void SegmentTrack::leaveEvent(QEvent *event)
{
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void SegmentTrack::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isInteractive()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = segmentAt(event->position());
    m_keyboardFocus = false;
    event->accept();
}

void SegmentTrack::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the checks, so a release that is turned away below still ends the press.
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() != Qt::LeftButton || !isInteractive()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A tap is a press and a release on the same segment.
    if (pressed >= 0 && segmentAt(event->position()) == pressed)
        activate(pressed);
}

void SegmentTrack::keyPressEvent(QKeyEvent *event)
{
    // An empty track is turned away here because End would otherwise set the index to -1.
    if (!isInteractive() || m_count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int before = m_focusIndex;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Arrows stop at the ends rather than wrap, and move the mark without choosing.
        m_focusIndex = std::max(0, m_focusIndex - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        m_focusIndex = std::min(m_count - 1, m_focusIndex + 1);
        break;
    case Qt::Key_Home:
        m_focusIndex = 0;
        break;
    case Qt::Key_End:
        m_focusIndex = m_count - 1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Holding the key down chooses once; the repeats are still accepted below.
        if (!event->isAutoRepeat())
            activate(m_focusIndex);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_keyboardFocus = true;
    event->accept();
    if (m_focusIndex != before)
        tellFocusedSegment();
    update();
}

void SegmentTrack::focusInEvent(QFocusEvent *event)
{
    // Focus arrives on the chosen segment, not where the mark was left before.
    m_focusIndex = std::clamp(chosenIndex(), 0, std::max(0, m_count - 1));
    m_keyboardFocus = FocusRing::shownFor(event->reason());
    QWidget::focusInEvent(event);
    // The toolkit tells readers of the track's own focus once this returns;
    // the segment is told after it, so that the one the arrows stand on is
    // what a reader speaks (a choice and its place among the others, not a
    // bare group).
    QMetaObject::invokeMethod(this, &SegmentTrack::tellFocusedSegment, Qt::QueuedConnection);
    update();
}

void SegmentTrack::tellFocusedSegment()
{
    // focusInEvent() queues this call, so focus or the number of segments may have changed by the
    // time it runs. The index test also covers an empty track, where 0 >= 0 holds.
    if (!QAccessible::isActive() || !hasFocus() || m_focusIndex >= m_count)
        return;
    QAccessibleInterface *track = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface *segment = track ? track->child(m_focusIndex) : nullptr) {
        QAccessibleEvent focused(segment, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

void SegmentTrack::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QWidget::focusOutEvent(event);
    update();
}

// ---- VuvSegmented ----------------------------------------------------------

VuvSegmented::VuvSegmented(QWidget *parent) : SegmentTrack(parent)
{
    m_thumb = new SpringAnimation(kThumbSpring, this);
    connect(m_thumb, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(m_height);
    setTrackGeometry(0, m_gap, m_gap);
    updateInteractivity();
}

void VuvSegmented::setOptions(const QList<SegmentOption> &options)
{
    m_options = options;
    // Replaced before setTrackGeometry(), which can call hoverChanged(): that indexes this list,
    // and its size checks drop a previous index the new list no longer has.
    qDeleteAll(m_hoverFill);
    m_hoverFill.clear();
    for (qsizetype i = 0; i < options.size(); ++i)
        m_hoverFill.append(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate));
    setTrackGeometry(int(options.size()), m_gap, m_gap);
    updateGeometry();
    syncThumb();
}

void VuvSegmented::setValue(const QVariant &value)
{
    m_value = value;
    syncThumb();
    update();
}

void VuvSegmented::setOnChanged(ChangeHandler handler)
{
    m_onChanged = std::move(handler);
    updateInteractivity();
}

void VuvSegmented::setTrackHeight(int height)
{
    m_height = height;
    setFixedHeight(height);
}

void VuvSegmented::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void VuvSegmented::setGap(qreal gap)
{
    m_gap = gap;
    // One gap serves as both padding and spacing. paintEvent() places the thumb on that basis, so
    // the two must stay equal for the thumb to line up with segmentRect().
    setTrackGeometry(count(), gap, gap);
    updateGeometry();
}

void VuvSegmented::setFontSize(qreal size)
{
    m_fontSize = size;
    updateGeometry();
    update();
}

void VuvSegmented::setShowAllIcons(bool show)
{
    m_showAllIcons = show;
    update();
}

int VuvSegmented::chosenIndex() const
{
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        if (m_options[i].value == m_value)
            return int(i);
    }
    return 0;
}

double VuvSegmented::thumbPosition() const
{
    return m_thumb->value();
}

bool VuvSegmented::wantsIcon(int index) const
{
    // A disabled control shows no icons, even when all are asked for. The range check comes first,
    // so showsIcon() accepts any index.
    if (index < 0 || index >= m_options.size() || !m_options[index].icon || !isInteractive())
        return false;
    return m_showAllIcons || index == chosenIndex();
}

bool VuvSegmented::iconsFit() const
{
    // Every label beside its icon in the room a segment paints in; one that
    // would be cut (a narrow track at a larger desktop text) takes all the
    // icons away, so the segments stay alike and the words whole.
    const qreal room = segmentWidth() - 16;
    // Labels are measured at weight 700, the chosen one's, even where they are now painted at 600.
    // With 144 px segments the room is 128 px, so a label may be up to 104.5 px wide next to its
    // 18 px icon and 6 px gap, half a pixel of that being tolerance.
    for (int i = 0; i < m_options.size(); ++i)
        if (wantsIcon(i) &&
            TextBlock::measure(m_options[i].label, vuvText(m_fontSize, {.weight = 700}), 1e6, false).width() + 18 + 6 >
                room + 0.5)
            return false;
    return true;
}

bool VuvSegmented::showsIcon(int index) const
{
    return wantsIcon(index) && iconsFit();
}

void VuvSegmented::syncThumb()
{
    const int index = chosenIndex();
    // Until the control is on screen the thumb simply sits on the choice.
    if (!m_shownOnce || motionReduced()) {
        m_thumb->setValue(index);
        return;
    }
    // A setValue() or setOptions() that repeats the current target lets the running spring go on
    // instead of starting it afresh.
    const bool heading = m_thumb->state() == QAbstractAnimation::Running && m_thumb->target() == index;
    if (m_thumb->value() != index && !heading)
        m_thumb->animateTo(index);
}

void VuvSegmented::showEvent(QShowEvent *event)
{
    SegmentTrack::showEvent(event);
    m_shownOnce = true;
}

QString VuvSegmented::segmentLabel(int index) const
{
    return index >= 0 && index < m_options.size() ? m_options[index].label : QString();
}

void VuvSegmented::activate(int index)
{
    // Picking the segment already chosen gives neither a haptic nor a handler call.
    if (!isInteractive() || index < 0 || index >= m_options.size() || index == chosenIndex())
        return;
    Haptics::instance().selection();
    // The owner may set a new handler from inside this one: call a copy.
    const ChangeHandler handler = m_onChanged;
    handler(m_options[index].value);
}

void VuvSegmented::hoverChanged(int previous, int current)
{
    // Either index may be -1 for no segment. Moving from segment 0 to 1 fades the first out while
    // the second fades in.
    if (previous >= 0 && previous < m_hoverFill.size())
        m_hoverFill[previous]->animateTo(0, motion::stateMs, standardEasing());
    if (current >= 0 && current < m_hoverFill.size())
        m_hoverFill[current]->animateTo(1, motion::stateMs, standardEasing());
    update();
}

QSize VuvSegmented::sizeHint() const
{
    qreal widest = 0;
    for (int i = 0; i < m_options.size(); ++i) {
        qreal w = TextBlock::measure(m_options[i].label, vuvText(m_fontSize, {.weight = 700}), 1e6, false).width();
        // Counts the icon wherever an option has one, shown or not, so the hint does not change
        // with the choice or the handler.
        if (m_options[i].icon)
            w += 18 + 6;
        widest = std::max(widest, w);
    }
    const qsizetype n = std::max<qsizetype>(1, m_options.size());
    // 24 px is 8 more than painting keeps free. Two segments with 104 px of content and a gap of 4
    // ask for 2 * 128 + 4 + 8 = 268 px.
    const qreal segment = widest + 24;
    return {int(std::ceil(n * segment + (n - 1) * m_gap + 2 * m_gap)), m_height};
}

int VuvSegmented::wholeLabelsWidth() const
{
    // A segment paints its label in all but 16 px of its width.
    qreal widest = 0;
    for (int i = 0; i < m_options.size(); ++i) {
        qreal w = TextBlock::measure(m_options[i].label, vuvText(m_fontSize, {.weight = 700}), 1e6, false).width();
        if (wantsIcon(i))
            w += 18 + 6;
        widest = std::max(widest, w);
    }
    const qsizetype n = std::max<qsizetype>(1, m_options.size());
    // Works the room test of iconsFit() backwards: two segments with 104 px of content and a gap
    // of 4 need 2 * 120 + 12 = 252 px, and at that width segmentWidth() gives 120, which leaves a
    // room of 104.
    return int(std::ceil(n * (widest + 16) + (n + 1) * m_gap));
}

QSize VuvSegmented::minimumSizeHint() const
{
    const qsizetype n = std::max<qsizetype>(1, m_options.size());
    // The 40 px a segment ignores the text, so labels may be cut at this width: two segments with
    // a gap of 4 give 92 px.
    return {int(n * 40 + (n + 1) * m_gap), m_height};
}

void VuvSegmented::paintEvent(QPaintEvent *)
{
    // ┌──────────────────────────────────────────┐  track: `radius`, padding `gap`
    // │ ┌────────────┐ gap ┌────────────┐        │  thumb: one segment wide, under
    // │ │ ◉ Employee │     │ HR / Admin │        │  the labels, corners radius − gap
    // │ └────────────┘     └────────────┘        │
    // └──────────────────────────────────────────┘
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const bool enabled = isInteractive();
    const QRectF track = rect();
    const qreal inner = std::max<qreal>(0, m_radius - m_gap);

    p.setPen(Qt::NoPen);
    p.setBrush(enabled ? c.surfaceContainerHigh : withAlpha(c.onSurface, 0.06));
    p.drawRoundedRect(track, m_radius, m_radius);
    if (m_options.isEmpty())
        return;

    const qreal w = segmentWidth();
    // The position may be fractional: with 144 px segments and a gap of 4, 0.5 puts the thumb at 4
    // + 0.5 * 148 = 78, midway between 4 and 152. It is drawn before the labels, so they stay on
    // top while it moves.
    const QRectF thumb(m_gap + thumbPosition() * (w + m_gap), m_gap, w, height() - 2 * m_gap);
    if (enabled) {
        paintBoxShadows(p, thumb, Corners(inner), theme().vuv().tokens.shadow(1));
        p.setBrush(c.surfaceContainerLowest);
    } else {
        p.setBrush(withAlpha(c.onSurface, 0.06));
    }
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(thumb, inner, inner);

    const int chosen = chosenIndex();
    const bool icons = iconsFit();
    for (int i = 0; i < m_options.size(); ++i) {
        const QRectF box = segmentRect(i);
        const bool isChosen = i == chosen;
        // The pointer is tracked on a disabled control as well, so its hover is dropped here; the
        // chosen segment has the thumb instead.
        const qreal hover = enabled && !isChosen ? m_hoverFill[i]->value() : 0;
        if (hover > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(c.onSurface, 0.06 * hover));
            p.drawRoundedRect(box, inner, inner);
        }
        const QColor textColor = !enabled                       ? withAlpha(c.onSurface, 0.38)
                                 : (isChosen || hovered() == i) ? c.onSurface
                                                                : c.onSurfaceVariant;
        const TextStyle style = vuvText(m_fontSize, {.weight = isChosen ? 700 : 600});
        const bool icon = icons && wantsIcon(i);
        const qreal iconRoom = icon ? 18 + 6 : 0;
        const qreal labelRoom = std::max<qreal>(0, box.width() - 16 - iconRoom);
        const QString label = TextBlock::elided(m_options[i].label, style, labelRoom);
        const qreal labelWidth = TextBlock::measure(label, style, 1e6, false).width();
        // Centres icon and label as one block: a 70 px label with 24 px of icon room in a 144 px
        // segment starts 25 px in.
        qreal x = box.center().x() - (iconRoom + labelWidth) / 2;
        if (icon) {
            VuvIcon::paint(p, QRectF(x, box.top(), 18, box.height()), *m_options[i].icon, 18,
                           isChosen ? c.primary : textColor);
            x += iconRoom;
        }
        TextBlock::paint(p, QRectF(x, box.top(), labelWidth + 1, box.height()), label, style, textColor, false,
                         Qt::AlignLeft | Qt::AlignVCenter);
    }

    if (showsFocusMark())
        FocusRing{inner, -FocusRing::width, {}}.paint(p, segmentRect(focusIndex()));
}

} // namespace vuv
