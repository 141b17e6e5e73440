/*
 * Builds a gallery page of segmented controls and task-status selectors in their various sizes and
 * states. Two factory functions make the controls, a small helper puts a caption above each one,
 * and makeSegmented lays them out in two grids. The controls work as live samples because the
 * factories install a change handler that writes the picked value back. Leaving that handler out
 * is how the disabled and read-only samples are made.
 */
#include "Gallery.h"

#include "ui/StatusSelector.h"
#include "ui/VuvSegmented.h"

using namespace vuv;

namespace {

// Filled by position at the call sites, so the field order matters: {48, 14, 4, 14} means height
// 48, radius 14, gap 4 and font size 14.
struct Look
{
    int height;
    qreal radius;
    qreal gap;
    qreal fontSize;
};

// The trailing arguments are positional too: true, false after the look means enabled, with icons
// not shown on all segments.
VuvSegmented *segmented(const QList<SegmentOption> &options, const QVariant &value, const Look &look,
                        bool enabled = true, bool allIcons = true, int width = 360)
{
    auto *control = new VuvSegmented;
    control->setOptions(options);
    control->setTrackHeight(look.height);
    control->setRadius(look.radius);
    control->setGap(look.gap);
    control->setFontSize(look.fontSize);
    control->setShowAllIcons(allIcons);
    control->setValue(value);
    // The handler passes the new value back through setValue. It captures the same control it is
    // installed on, so it must not be kept or called after that control is gone.
    if (enabled)
        control->setOnChanged([control](const QVariant &v) { control->setValue(v); });
    control->setFixedWidth(width);
    return control;
}

StatusSelector *selector(TaskStatus value, bool editable = true, int width = 360)
{
    auto *s = new StatusSelector;
    s->setValue(value);
    // Same write-back as in segmented(); without it the selector has no handler and serves as the
    // read-only sample.
    if (editable)
        s->setOnChanged([s](TaskStatus v) { s->setValue(v); });
    s->setFixedWidth(width);
    return s;
}

QWidget *segmentedLabelled(const QString &text, QWidget *w)
{
    return gallery::column({gallery::caption(text), w}, 6);
}

QWidget *makeSegmented()
{
    const QList<SegmentOption> mode = {{u"employee"_qs, u"Employee"_qs, {}}, {u"staff"_qs, u"HR / Admin"_qs, {}}};
    const QList<SegmentOption> views = {
        {u"list"_qs, u"List"_qs, 0xE896}, {u"garden"_qs, u"Garden"_qs, 0xE545}, {u"album"_qs, u"Album"_qs, 0xE413}};
    // The sepia sample below passes a value that matches none of these three keys, to exercise the
    // fallback named in its caption.
    const QList<SegmentOption> themes = {
        {u"system"_qs, u"System"_qs, {}}, {u"light"_qs, u"Light"_qs, {}}, {u"dark"_qs, u"Dark"_qs, {}}};

    auto *controls = gallery::grid(
        {
            {segmentedLabelled(u"Sign-in mode · 48 high, radius 14, gap 4, 14 px"_qs,
                               segmented(mode, u"employee"_qs, {48, 14, 4, 14})),
             segmentedLabelled(u"Second segment chosen"_qs, segmented(mode, u"staff"_qs, {48, 14, 4, 14}))},
            {segmentedLabelled(u"Report views · icons on every segment"_qs,
                               segmented(views, u"garden"_qs, {42, 12, 4, 13.5})),
             segmentedLabelled(u"Icon on the chosen segment only"_qs,
                               segmented(views, u"garden"_qs, {42, 12, 4, 13.5}, true, false))},
            {segmentedLabelled(u"Theme · 36 high, radius 10, gap 3, 12.5 px"_qs,
                               segmented(themes, u"dark"_qs, {36, 10, 3, 12.5})),
             segmentedLabelled(u"Unknown value: the first segment"_qs,
                               segmented(themes, u"sepia"_qs, {36, 10, 3, 12.5}))},
            {segmentedLabelled(u"Disabled: flat thumb, grey labels, no icons"_qs,
                               segmented(views, u"album"_qs, {42, 12, 4, 13.5}, false)),
             segmentedLabelled(u"Narrow: labels cut with an ellipsis"_qs,
                               segmented(views, u"list"_qs, {38, 12, 3, 13}, true, true, 190))},
        },
        32, 18);

    // Five selectors fill a grid of two columns, so nullptr holds the place of the sixth cell.
    auto *selectors = gallery::grid(
        {
            {segmentedLabelled(u"Done"_qs, selector(TaskStatus::completed)),
             segmentedLabelled(u"In progress"_qs, selector(TaskStatus::inProgress))},
            {segmentedLabelled(u"Delayed"_qs, selector(TaskStatus::delayed)),
             segmentedLabelled(u"Read-only"_qs, selector(TaskStatus::inProgress, false))},
            {segmentedLabelled(u"Narrow: a long label fades out"_qs, selector(TaskStatus::inProgress, true, 250)),
             nullptr},
        },
        32, 18);

    return gallery::page(
        {gallery::section(u"Segmented control"_qs, controls), gallery::section(u"Task-status selector"_qs, selectors)});
}

} // namespace

VUV_GALLERY_PAGE(segmented, "Segmented control and status selector", 80, makeSegmented)
