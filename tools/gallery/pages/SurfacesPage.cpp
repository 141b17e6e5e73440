/*
 * Puts the application's surfaces side by side in fixed states: cards, banners, error cards, empty
 * states and loading placeholders. Each section has its own builder that returns a finished
 * widget, and makeSurfaces stacks them into one page. The callbacks given here do nothing; they
 * are present because a control with an action is shown differently from one without. Sizes are
 * fixed or capped in the builders, so that texts wrap as they would in a narrow layout.
 */
#include "Gallery.h"

#include "theme/Theme.h"
#include "ui/DelayedReveal.h"
#include "ui/EmptyState.h"
#include "ui/InlineError.h"
#include "ui/Skeleton.h"
#include "ui/StateCard.h"
#include "ui/VuvBanner.h"
#include "ui/VuvCard.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QVBoxLayout>

using namespace vuv;

namespace {

// Returns the content that card() wraps: a title with a dimmer note under it.
QWidget *cardBody(const QString &title, const QString &note)
{
    auto *t = new VuvLabel(title, vuvText(15, {.weight = 700}));
    auto *n = new VuvLabel(note, vuvText(12.5));
    // A pointer to member names the colour role, so no colour value is read from the theme here.
    n->setColorRole(&ColorRoles::onSurfaceVariant);
    // A card is 230 wide with margins of 16, which leaves 198 for the note; longer notes have to
    // wrap.
    n->setWordWrap(true);
    return gallery::column({t, n}, 4);
}

// Elevation and outline are passed on separately, so a card can have either, both or neither.
VuvCard *card(const QString &title, const QString &note, int elevation, bool outline, bool tappable = false)
{
    auto *c = new VuvCard(cardBody(title, note), QMargins(16, 16, 16, 16), 20, elevation, outline);
    c->setFixedWidth(230);
    // The handler is set only on request, which keeps the plain cards free of one; an empty one is
    // enough for the samples.
    if (tappable)
        c->setOnPressed([] {});
    return c;
}

QWidget *cards()
{
    auto *hovered = card(QStringLiteral("Tappable, hovered"), QStringLiteral("elevation 1, ink 8 %"), 1, false, true);
    // Sets the look directly, so the sample needs neither a pointer over it nor keyboard focus.
    hovered->showState(true, false, false);
    auto *focused = card(QStringLiteral("Tappable, focused"), QStringLiteral("outline, focus ring"), 0, true, true);
    focused->showState(false, false, true);
    auto *row1 = gallery::row({card(QStringLiteral("Raised"), QStringLiteral("elevation 1, no outline"), 1, false),
                               card(QStringLiteral("Flat outlined"), QStringLiteral("elevation 0, outline"), 0, true),
                               card(QStringLiteral("Raised + outline"), QStringLiteral("dark: neither"), 1, true),
                               card(QStringLiteral("Level 3"), QStringLiteral("light only"), 3, false)},
                              24, Qt::AlignTop);
    // Kept apart from the first row because the two need different margins: 40 to the right and
    // below for the level 3 shadow, 6 for a focus ring.
    auto *row2 = gallery::row({hovered, focused}, 24, Qt::AlignTop);
    // Shadows and focus rings are drawn beside a card, inside its parent: leave room.
    row1->setContentsMargins(6, 6, 40, 40);
    row2->setContentsMargins(6, 6, 6, 6);
    // No spacing is needed, as the margins already part the rows by 40 + 6 = 46 pixels.
    return gallery::column({row1, row2}, 0);
}

// One banner of each kind used here, with and without an action, and one with a title alone. The
// cap of 560 applies to the column, so all four share the same limit.
QWidget *banners()
{
    auto *offline = new VuvBanner(BannerKind::offline, QStringLiteral("You're offline"),
                                  QStringLiteral("Reports you file are queued and sent when you're back."));
    offline->setAction(QStringLiteral("Retry"), [] {});
    auto *locked = new VuvBanner(BannerKind::locked, QStringLiteral("This report is locked"),
                                 QStringLiteral("The edit window closed at 11:59 PM. The message is at 85 %."));
    auto *error = new VuvBanner(BannerKind::error, QStringLiteral("Couldn't send your report"),
                                QStringLiteral("The server refused it: 2 tasks have no title."));
    error->setAction(QStringLiteral("Details"), [] {});
    auto *info = new VuvBanner(BannerKind::info, QStringLiteral("Title only, no second line"));
    auto *box = gallery::column({offline, locked, error, info}, 12);
    box->setMaximumWidth(560);
    return box;
}

// The error card takes its message first and its title second. The callback is optional: the first
// card is given one, the second is not.
QWidget *surfaceStates()
{
    auto *inlineError = new InlineError(QStringLiteral("Enter at least one task with a title."));
    auto *withRetry = StateCard::error(QStringLiteral("You're offline. Check your connection and try again."),
                                       QStringLiteral("Couldn't load your reports"), [] {});
    auto *without = StateCard::error(QStringLiteral("Something went wrong. Please try again."),
                                     QStringLiteral("Couldn't load payslips"));
    auto *box = gallery::column({inlineError, withRetry, without}, 16);
    box->setMaximumWidth(560);
    return box;
}

// Covers three cases of the action: one with a callback, none at all (std::nullopt), and one whose
// callback is null, which is shown disabled. The last two also pass true as the final argument and
// are held to a width of 340.
QWidget *empties()
{
    auto *bare = new EmptyState(QStringLiteral("No reports yet"),
                                QStringLiteral("Reports you file will appear here, newest first."),
                                EmptyState::Action{QStringLiteral("File today's report"), icons::add, [] {}});
    auto *inCard = new EmptyState(QStringLiteral("Nothing to review"),
                                  QStringLiteral("When employees file reports they show up here."), std::nullopt, true);
    inCard->setFixedWidth(340);
    auto *disabled =
        new EmptyState(QStringLiteral("No payslips"), QStringLiteral("An action without a callback is shown disabled."),
                       EmptyState::Action{QStringLiteral("Refresh"), std::nullopt, nullptr}, true);
    disabled->setFixedWidth(340);
    return gallery::row({bare, inCard, disabled}, 24, Qt::AlignTop);
}

QWidget *surfaceSkeletons()
{
    auto *list = new ListSkeleton(4);
    list->setFixedWidth(420);
    // In each block the last number is half the one before it: 16 and 8, 12 and 6, 96 and 48.
    auto *loose = gallery::column({new Skeleton(220, 16, 8), new Skeleton(160, 12, 6), new Skeleton(96, 96, 48)}, 10);
    return gallery::row({list, loose}, 32, Qt::AlignTop);
}

QWidget *makeSurfaces()
{
    return gallery::page({
        gallery::section(QStringLiteral("CARDS"), cards()),
        gallery::section(QStringLiteral("BANNERS"), banners()),
        gallery::section(QStringLiteral("INLINE ERROR AND STATE CARDS"), surfaceStates()),
        gallery::section(QStringLiteral("EMPTY STATES"), empties()),
        gallery::section(QStringLiteral("SKELETONS"), surfaceSkeletons(),
                         QStringLiteral("A list placeholder appears only after 300 ms, then fades in.")),
    });
}

} // namespace

VUV_GALLERY_PAGE(surfaces, "Surfaces and states", 40, makeSurfaces)
