/*
 * Shows dialogs, a bottom sheet and snack bars open on a gallery page. Each sample first builds an
 * OverlayStage, a small fake page with its own overlay host, then opens one overlay on it and
 * returns the stage. Dialogs and the sheet go through runDetached with a callback that drops the
 * result, while snack bars are shown by a direct call. Because the hosts are separate, the samples
 * can stay open next to each other.
 */
#include "Gallery.h"

#include "platform/async/RunDetached.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"
#include "ui/StatePill.h"
#include "ui/VuvButton.h"
#include "ui/VuvCard.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSheet.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// A small stand-in page that holds its own overlays, so several can be seen
// side by side.
class OverlayStage : public QWidget
{
public:
    explicit OverlayStage(int rows = 3, int height = 440)
    {
        followTheme(this);
        setFixedSize(480, height);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(12);
        column->addWidget(new VuvLabel(u"My reports"_s, theme().text()[TextRole::titleLarge]));
        const QStringList days{u"Thu, 12 Mar"_s, u"Wed, 11 Mar"_s, u"Tue, 10 Mar"_s};
        // first(rows) requires 0 to 3 here, since the list holds three days; a caller that wants
        // more rows must extend the list.
        for (const QString &day : days.first(rows)) {
            auto *body = new QWidget;
            auto *row = new QHBoxLayout(body);
            row->setContentsMargins(0, 0, 0, 0);
            // The stretch of 1 gives the date all spare width and so pushes the pill to the right
            // edge.
            row->addWidget(new VuvLabel(day, vuvText(14, {.weight = 700})), 1);
            row->addWidget(new StatePill(StatePillKind::reviewed));
            column->addWidget(new VuvCard(body, QMargins(16, 14, 16, 14), 18, 0, true));
        }
        // Takes up the height left over, so the cards stay together at the top instead of
        // spreading out.
        column->addStretch(1);
        // Done in the constructor, so the host is in place before any caller opens an overlay on
        // the stage.
        OverlayHost::install(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), theme().colors().surface);
        p.setPen(theme().colors().outlineVariant);
        // With a 1 px pen, drawRect paints its right and bottom lines one pixel beyond the
        // rectangle's size. Shrinking 480 by 440 to 479 by 439 keeps all four lines inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Opens the dialog over the given stage and ignores the answer, so either button changes nothing
// else on the page. The options are moved on, as they are not needed here again.
void ask(OverlayStage *stage, ConfirmDialogOptions options)
{
    runDetached(stage, showConfirmDialog(stage, std::move(options)), std::function<void(bool)>([](bool) {}));
}

QWidget *destructive()
{
    auto *stage = new OverlayStage;
    // Designated initialisers must keep the order in which the struct declares its fields; fields
    // left out take their defaults.
    ask(stage, {.icon = 0xE872,
                .title = u"Delete this draft?"_s,
                .message = u"The draft for 12 Mar will be removed from this device. This cannot be undone."_s,
                .confirmLabel = u"Delete"_s,
                .confirmIcon = 0xE872,
                .destructive = true});
    return stage;
}

QWidget *plain()
{
    auto *stage = new OverlayStage;
    // Leaves out .destructive, so this dialog shows the default look beside the destructive one.
    ask(stage, {.icon = 0xE163,
                .title = u"Submit report?"_s,
                .message = u"You can still edit it until 11:59 PM tomorrow."_s,
                .confirmLabel = u"Submit"_s,
                .confirmIcon = 0xE163});
    return stage;
}

QWidget *sheet()
{
    auto *stage = new OverlayStage;
    // The sheet's content comes from a callback, which builds the list and returns it without a
    // parent. The sheet passed to the callback is not needed, since nothing in the list closes it.
    runDetached(stage,
                showVuvSheet(stage, u"Notifications"_s,
                             [](VuvSheet *) {
                                 auto *list = new QWidget;
                                 auto *column = new QVBoxLayout(list);
                                 column->setContentsMargins(0, 0, 0, 0);
                                 column->setSpacing(10);
                                 for (const QString &text :
                                      {u"Asha Rao filed the DPR for 12 Mar"_s, u"Vikram Shah replied on 11 Mar"_s}) {
                                     auto *label = new VuvLabel(text, vuvText(14));
                                     // Lets a long message grow downwards in its card; otherwise
                                     // the text would stay on one line.
                                     label->setWordWrap(true);
                                     column->addWidget(new VuvCard(label, QMargins(14, 12, 14, 12), 16, 0, true));
                                 }
                                 return list;
                             }),
                std::function<void(QVariant)>([](QVariant) {}));
    return stage;
}

QWidget *snack()
{
    auto *stage = new OverlayStage;
    // No kind is given, so this is the default snack; success and error are set side by side in
    // snackKinds().
    showSnack(stage, u"Task removed from the report."_s, {.action = u"Undo"_s, .onAction = [] {}});
    return stage;
}

QWidget *snackKinds()
{
    // One row and 190 px of height are enough here, as a snack needs far less room than a dialog
    // or a sheet.
    auto *success = new OverlayStage(1, 190);
    showSnack(success, u"Report filed. Your streak is now 12 days."_s,
              {.kind = SnackKind::success, .action = u"View"_s, .onAction = [] {}});
    auto *error = new OverlayStage(1, 190);
    showSnack(error, u"Can't reach the server. Check your connection."_s,
              {.kind = SnackKind::error, .action = u"Retry"_s, .onAction = [] {}});
    return gallery::row({success, error}, 24, Qt::AlignTop);
}

QWidget *makeOverlays()
{
    return gallery::page({
        gallery::section(u"Confirm dialog"_s, gallery::row({destructive(), plain()}, 24, Qt::AlignTop),
                         u"destructive and plain, over a page"_s),
        gallery::section(u"Bottom sheet and snack bar"_s, gallery::row({sheet(), snack()}, 24, Qt::AlignTop),
                         u"the sheet closes on its button, Escape or the scrim; the snack stays until Undo"_s),
        gallery::section(u"Snack kinds"_s, snackKinds()),
    });
}

} // namespace

VUV_GALLERY_PAGE(overlays, "Dialogs, sheets and snack bars", 65, makeOverlays)
