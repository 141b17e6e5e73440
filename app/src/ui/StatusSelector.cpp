/*
 * Draws the task statuses as options side by side in one track and reports the one picked. Each
 * option has an animated amount from 0 to 1 that drives its fill, border and ink, so a change of
 * value cross-fades between two options. A press only calls the owner's handler; the selection
 * moves when setValue() is called. Labels adapt to the width in steps: with an icon, without it,
 * on two lines in a taller control, and last faded out at the end. Measuring and painting share
 * the same helpers, so they agree on which step applies.
 */
#include "ui/StatusSelector.h"

#include "platform/haptics/Haptics.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/FocusRing.h"
#include "ui/Motion.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vuv {
namespace {

constexpr int kHeight = 40;
constexpr qreal kStatusSelectorPadding = 3;
constexpr qreal kStatusSelectorIconSize = 16;
constexpr qreal kStatusSelectorIconGap = 6;
constexpr qreal kTextSize = 12.5;
constexpr qreal kFadeWidth = 14; // a label too long for its option fades out over this much
// The corner of an option whose label takes two lines: a capsule's round
// ends would cut into the lines' ends.
constexpr qreal kStatusWrappedRadius = 12;

// Position in allTaskStatuses, which is also the option's index in the track; a status not listed
// there falls back to the first option.
int statusSelectorIndexOf(TaskStatus status)
{
    for (std::size_t i = 0; i < allTaskStatuses.size(); ++i) {
        if (allTaskStatuses[i] == status)
            return int(i);
    }
    return 0;
}

qreal iconlessRoom(qreal optionWidth)
{
    // Keeps 6 px free at each side: an option 96 px wide has 84 px for its label, and one under 12
    // px has none instead of a negative width.
    return std::max<qreal>(0, optionWidth - 12);
}

} // namespace

StatusSelector::StatusSelector(QWidget *parent) : SegmentTrack(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    setTrackGeometry(int(allTaskStatuses.size()), kStatusSelectorPadding, kStatusSelectorPadding);
    for (std::size_t i = 0; i < allTaskStatuses.size(); ++i)
        m_chosen.append(new AnimatedValue(this, int(i) == chosenIndex() ? 1 : 0));
    updateInteractivity();
}

QString StatusSelector::shownText(TaskStatus status)
{
    switch (status) {
    case TaskStatus::completed:
        return QStringLiteral("Done");
    case TaskStatus::inProgress:
        return QStringLiteral("In progress");
    case TaskStatus::delayed:
        break;
    }
    return QStringLiteral("Delayed");
}

// Differs from the shown text for one status only: the option reads "Done" but is announced as
// "Completed".
QString StatusSelector::accessibleLabel(TaskStatus status)
{
    return status == TaskStatus::completed ? QStringLiteral("Completed") : shownText(status);
}

char32_t StatusSelector::icon(TaskStatus status)
{
    switch (status) {
    case TaskStatus::completed:
        return 0xF0BE;
    case TaskStatus::inProgress:
        return 0xF724;
    case TaskStatus::delayed:
        break;
    }
    return 0xF083;
}

void StatusSelector::setValue(TaskStatus status)
{
    m_value = status;
    const int chosen = chosenIndex();
    // Every option is sent to its target, not just the old and new one, so a change made in the
    // middle of a fade still ends with a single option at 1.
    for (int i = 0; i < m_chosen.size(); ++i)
        m_chosen[i]->animateTo(i == chosen ? 1 : 0, motion::stateMs, standardEasing());
    update();
}

void StatusSelector::setOnChanged(ChangeHandler handler)
{
    m_onChanged = std::move(handler);
    updateInteractivity();
}

int StatusSelector::chosenIndex() const
{
    return statusSelectorIndexOf(m_value);
}

QString StatusSelector::segmentLabel(int index) const
{
    return index >= 0 && index < int(allTaskStatuses.size()) ? accessibleLabel(allTaskStatuses[std::size_t(index)])
                                                             : QString();
}

qreal StatusSelector::chosenAmount(int index) const
{
    return index >= 0 && index < m_chosen.size() ? m_chosen[index]->value() : 0;
}

void StatusSelector::activate(int index)
{
    // The handler is called below without a null test of its own, so isInteractive() has to be
    // false while none is set.
    if (!isInteractive() || index < 0 || index >= int(allTaskStatuses.size()))
        return;
    Haptics::instance().selection();
    // The owner may set a new handler from inside this one: call a copy.
    const ChangeHandler handler = m_onChanged;
    handler(allTaskStatuses[std::size_t(index)]);
}

bool StatusSelector::textFits(int index) const
{
    if (index < 0 || index >= count())
        return false;
    const TaskStatus status = allTaskStatuses[std::size_t(index)];
    // Takes the weight paintEvent() uses at this moment, since the bold label is wider than the
    // regular one.
    const TextStyle style = vuvText(kTextSize, {.weight = chosenAmount(index) >= 0.5 ? 700 : 600});
    return showsWhole(shownText(status), style, iconlessRoom(segmentRect(index).width()));
}

bool StatusSelector::showsWhole(const QString &text, const TextStyle &style, qreal room) const
{
    // The huge width keeps the text on one line, so this is its natural width.
    if (TextBlock::measure(text, style, 1e6, false).width() <= room)
        return true;
    // Two lines are allowed only when the whole control has wrapped, because its height is shared
    // by all options.
    if (!wrapsLabels())
        return false;
    const TextStyle fitted = wrappedStyle(text, style, room);
    const QStringList lines = TextBlock::lines(text, fitted, room, true);
    return lines.size() <= 2 && std::all_of(lines.begin(), lines.end(), [&](const QString &line) {
               return TextBlock::measure(line, fitted, 1e6, false).width() <= room;
           });
}

TextStyle StatusSelector::wrappedStyle(const QString &text, const TextStyle &style, qreal room)
{
    // A word longer than the option's line ("progress" at a phone's width
    // and a large text) takes a face a little smaller, until it is whole.
    TextStyle fitted = style;
    const auto widestWord = [&text](const TextStyle &s) {
        qreal widest = 0;
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, TextBlock::measure(word, s, 1e6, false).width());
        return widest;
    };
    // Twelve steps of 3 % go down to about 69 % of the size, 12.5 to roughly 8.7. A word still too
    // wide then is left so, and showsWhole() turns the label down.
    for (int i = 0; i < 12 && widestWord(fitted) > room; ++i)
        fitted.size *= 0.97;
    return fitted;
}

bool StatusSelector::wrapsLabels() const
{
    // Four paddings come off the width, two at the ends and two between the three options: 300 px
    // gives (300 − 12) / 3 = 96 per option and 84 for the label. The bold weight is measured
    // whatever is chosen, so picking another status cannot change the height.
    const qreal room = iconlessRoom((width() - 4 * kStatusSelectorPadding) / 3);
    const TextStyle style = vuvText(kTextSize, {.weight = 700});
    return std::any_of(allTaskStatuses.begin(), allTaskStatuses.end(), [&](TaskStatus s) {
        return TextBlock::measure(shownText(s), style, 1e6, false).width() > room;
    });
}

void StatusSelector::resizeEvent(QResizeEvent *event)
{
    SegmentTrack::resizeEvent(event);
    // Depends on the width and not on the height, so the resize that setFixedHeight() causes finds
    // the height already as wanted and stops there.
    const int wanted = wrapsLabels()
                           ? std::max(kHeight, int(std::ceil(2 * vuvText(kTextSize, {.weight = 700}).lineHeight() +
                                                             4 * kStatusSelectorPadding)))
                           : kHeight;
    if (height() != wanted)
        setFixedHeight(wanted);
}

QSize StatusSelector::sizeHint() const
{
    qreal widest = 0;
    for (const TaskStatus s : allTaskStatuses)
        widest =
            std::max(widest, TextBlock::measure(shownText(s), vuvText(kTextSize, {.weight = 700}), 1e6, false).width());
    // Each option is as wide as the widest bold label needs. With a label of 70 px that is 16 + 6
    // + 70 + 20 = 112, and 348 for the control.
    const qreal option = kStatusSelectorIconSize + kStatusSelectorIconGap + widest + 20;
    return {int(std::ceil(3 * option + 4 * kStatusSelectorPadding)), kHeight};
}

QSize StatusSelector::minimumSizeHint() const
{
    return {int(3 * 56 + 4 * kStatusSelectorPadding), kHeight};
}

qreal StatusSelector::trackRadius() const
{
    // The 999 px corner of a pill, as Qt needs it, while the labels take one line.
    return height() > kHeight ? kStatusWrappedRadius + kStatusSelectorPadding : height() / 2.0;
}

QRectF StatusSelector::segmentPill(int index, qreal *corner) const
{
    const QRectF box = segmentRect(index);
    *corner = height() > kHeight ? kStatusWrappedRadius : box.height() / 2;
    // Half of the 1.5 px border, which is drawn centred on the outline, so it stays inside the
    // option.
    return box.adjusted(0.75, 0.75, -0.75, -0.75);
}

QPainterPath StatusSelector::segmentShape(int index) const
{
    qreal r = 0;
    const QRectF pill = segmentPill(index, &r);
    QPainterPath shape;
    shape.addRoundedRect(pill, r, r);
    return shape;
}

void StatusSelector::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const auto &vuv = theme().vuv();
    const qreal full = trackRadius();

    p.setPen(Qt::NoPen);
    p.setBrush(c.surfaceContainerHigh);
    p.drawRoundedRect(rect(), full, full);

    for (int i = 0; i < count(); ++i) {
        const TaskStatus status = allTaskStatuses[std::size_t(i)];
        const StateColors &colors = vuv.status(status);
        const qreal a = chosenAmount(i);
        const QRectF box = segmentRect(i);
        // True for the option fading out as well, so two pills are partly drawn during a change.
        if (a > 0) {
            p.setBrush(withAlpha(colors.fill, colors.fill.alphaF() * a));
            p.setPen(QPen(withAlpha(colors.strong, colors.strong.alphaF() * a), 1.5));
            qreal r = 0;
            const QRectF pill = segmentPill(i, &r);
            p.drawRoundedRect(pill, r, r);
        }
        // Weight and icon style cannot be blended as the colours are, so they switch halfway.
        const bool chosenLook = a >= 0.5;
        const QColor ink = mix(c.onSurfaceVariant, colors.fg, a);
        const TextStyle style = vuvText(kTextSize, {.weight = chosenLook ? 700 : 600});
        const QString text = shownText(status);
        const qreal natural = TextBlock::measure(text, style, 1e6, false).width();
        // A narrow option gives its icon's room to the label before the label fades.
        const bool withIcon = natural <= iconlessRoom(box.width()) - kStatusSelectorIconSize - kStatusSelectorIconGap;
        const qreal lead = withIcon ? kStatusSelectorIconSize + kStatusSelectorIconGap : 0;
        const qreal room = iconlessRoom(box.width()) - lead;
        const qreal textWidth = std::min(natural, room);
        // Icon and label are centred as one group: with a lead of 22 and a label of 50 it starts
        // 36 px left of the middle.
        qreal x = box.center().x() - (lead + textWidth) / 2;
        if (withIcon)
            VuvIcon::paint(p, QRectF(x, box.top(), kStatusSelectorIconSize, box.height()), icon(status),
                           kStatusSelectorIconSize, ink, chosenLook);
        x += lead;

        const QRectF textBox(x, box.top(), textWidth, box.height());
        // The icon is already gone here, since it is kept only where the label fits beside it.
        if (natural > room && showsWhole(text, style, iconlessRoom(box.width()))) {
            // On two lines, without the icon, centred in the option.
            const QRectF lines(box.left() + 6, box.top(), iconlessRoom(box.width()), box.height());
            TextBlock::paint(p, lines, text, wrappedStyle(text, style, lines.width()), ink, true,
                             Qt::AlignHCenter | Qt::AlignVCenter);
            continue;
        }
        if (natural <= room) {
            TextBlock::paint(p, textBox, text, style, ink, false, Qt::AlignLeft | Qt::AlignVCenter);
            continue;
        }
        // Too long: drawn whole into a layer, clipped to the room and faded at its end.
        const qreal dpr = devicePixelRatioF();
        // Sized in device pixels to stay sharp on a scaled screen, and at least 1 × 1 because a
        // painter cannot open an empty image.
        QImage layer((textBox.size() * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            TextBlock::paint(lp, QRectF(0, 0, natural + 1, textBox.height()), text, style, ink, false,
                             Qt::AlignLeft | Qt::AlignVCenter);
            // Keeps the label's own pixels and multiplies them by the gradient's opacity; the
            // gradient's black never shows. Left of the fade the gradient stays opaque, so only
            // the last 14 px thin out.
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient fade(textBox.width() - kFadeWidth, 0, textBox.width(), 0);
            fade.setColorAt(0, Qt::black);
            fade.setColorAt(1, Qt::transparent);
            lp.fillRect(QRectF(0, 0, textBox.width(), textBox.height()), fade);
        }
        p.drawImage(textBox.topLeft(), layer);
    }

    // Taking the padding off the track's corner gives the option's own: 20 − 3 = 17 on one line,
    // 15 − 3 = 12 on two.
    if (showsFocusMark())
        FocusRing{full - kStatusSelectorPadding, -FocusRing::width, {}}.paint(p, segmentRect(focusIndex()));
}

} // namespace vuv
