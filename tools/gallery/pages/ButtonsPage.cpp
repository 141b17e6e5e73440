/*
 * Builds the gallery page for buttons, icon buttons and icons. makeButtons makes one table per
 * button size, crossing variants with states, then adds samples for width, ellipsis and direction,
 * icon buttons and glyphs. States such as hovered are forced through showState, so they appear in
 * a still image without a pointer. The page registers itself before main through the macro at the
 * end.
 */
#include "Gallery.h"

#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"

using namespace vuv;

namespace {

// The order matters: stateName uses the numeric value as an index into its names, so a new state
// needs its name at the same position, and an entry in kStates to get a column.
enum class ButtonState { enabled, withIcon, hovered, pressed, focused, disabled, loading };
constexpr ButtonState kStates[] = {ButtonState::enabled, ButtonState::withIcon, ButtonState::hovered,
                                   ButtonState::pressed, ButtonState::focused,  ButtonState::disabled,
                                   ButtonState::loading};
const char *stateName(ButtonState s)
{
    static const char *names[] = {"enabled", "with icon", "hovered", "pressed", "focused", "disabled", "loading"};
    return names[int(s)];
}

struct Named
{
    const char *name;
    VuvButtonVariant variant;
};
constexpr Named kVariants[] = {{"primary", VuvButtonVariant::primary},
                               {"secondary", VuvButtonVariant::secondary},
                               {"tonal", VuvButtonVariant::tonal},
                               {"ghost", VuvButtonVariant::ghost},
                               {"destructive", VuvButtonVariant::destructive}};

// The disabled sample is made by giving the button no action, so the others get an empty one to
// stay enabled. Besides withIcon, the hovered and loading samples carry an icon too.
VuvButton *button(VuvButtonVariant variant, VuvButtonSize size, ButtonState state)
{
    auto *b = new VuvButton(QStringLiteral("Submit"), variant, size);
    if (state != ButtonState::disabled)
        b->setOnPressed([] {});
    if (state == ButtonState::withIcon || state == ButtonState::loading || state == ButtonState::hovered)
        b->setIcon(icons::send);
    if (state == ButtonState::loading)
        b->setLoading(true);
    // The arguments are hovered, pressed and focused in that order. For the remaining states all
    // three are false.
    b->showState(state == ButtonState::hovered, state == ButtonState::pressed, state == ButtonState::focused);
    return b;
}

// The header starts with an empty caption above the variant names. Header and rows both walk
// kStates, so a state's buttons stay under its name: one label plus seven states gives eight
// columns.
QWidget *sizeTable(VuvButtonSize size)
{
    QList<QList<QWidget *>> rows;
    QList<QWidget *> header{gallery::caption(QString())};
    for (ButtonState s : kStates)
        header.append(gallery::caption(QString::fromLatin1(stateName(s))));
    rows.append(header);
    for (const Named &v : kVariants) {
        QList<QWidget *> row{gallery::caption(QString::fromLatin1(v.name))};
        for (ButtonState s : kStates)
            row.append(button(v.variant, size, s));
        rows.append(row);
    }
    return gallery::grid(rows, 14, 14);
}

QWidget *iconButtons()
{
    struct Style
    {
        const char *name;
        VuvIconButtonStyle style;
    };
    const Style styles[] = {{"filled", VuvIconButtonStyle::filled},
                            {"standard", VuvIconButtonStyle::standard},
                            {"tonal", VuvIconButtonStyle::tonal},
                            {"outlined", VuvIconButtonStyle::outlined}};
    QList<QList<QWidget *>> rows;
    rows.append({gallery::caption(QString()), gallery::caption(QStringLiteral("enabled")),
                 gallery::caption(QStringLiteral("hovered")), gallery::caption(QStringLiteral("pressed")),
                 gallery::caption(QStringLiteral("focused")), gallery::caption(QStringLiteral("disabled")),
                 gallery::caption(QStringLiteral("36 / 20"))});
    for (const Style &s : styles) {
        QList<QWidget *> row{gallery::caption(QString::fromLatin1(s.name))};
        // The numbers follow the header captions: 0 enabled, 1 hovered, 2 pressed, 3 focused, 4
        // disabled. State 4 gets no action, which is what disables it. Changing the order of the
        // captions means changing these comparisons.
        for (int state = 0; state < 5; ++state) {
            auto *b = new VuvIconButton(icons::refresh, QStringLiteral("Refresh"), s.style, 44, 22);
            if (state != 4)
                b->setOnPressed([] {});
            b->showState(state == 1, state == 2, state == 3);
            row.append(b);
        }
        auto *small = new VuvIconButton(icons::moreVert, QStringLiteral("More"), s.style, 36, 20);
        small->setOnPressed([] {});
        row.append(small);
        rows.append(row);
    }
    auto *tinted = new VuvIconButton(icons::deleteIcon, QStringLiteral("Delete"), VuvIconButtonStyle::standard, 40, 22);
    tinted->setOnPressed([] {});
    tinted->setColor(theme().colors().error);
    // This row has two cells where the others have seven; the grid accepts short rows and leaves
    // the rest empty.
    rows.append({gallery::caption(QStringLiteral("standard + colour")), tinted});
    return gallery::grid(rows, 18, 12);
}

QWidget *widths()
{
    auto *expand = new VuvButton(QStringLiteral("Sign in"), VuvButtonVariant::primary, VuvButtonSize::large);
    expand->setOnPressed([] {});
    // The button is placed directly in the column below, which passes on its full width. Inside a
    // row it would sit beside a stretch instead.
    expand->setExpand(true);
    auto *longLabel = new VuvButton(QStringLiteral("Download every salary slip of the month as PDF"),
                                    VuvButtonVariant::tonal, VuvButtonSize::medium);
    longLabel->setIcon(icons::download);
    longLabel->setOnPressed([] {});
    // The fixed width is narrower than the label needs, which forces the ellipsis.
    longLabel->setFixedWidth(240);
    // An owner that switches its button off keeps the action: still disabled.
    auto *switchedOff = new VuvButton(QStringLiteral("Import 0 rows"), VuvButtonVariant::primary, VuvButtonSize::small);
    switchedOff->setIcon(icons::download);
    switchedOff->setOnPressed([] {});
    switchedOff->setEnabled(false);
    auto *trailing =
        new VuvButton(QStringLiteral("Open daily attendance"), VuvButtonVariant::secondary, VuvButtonSize::small);
    trailing->setIcon(0xE5C8, VuvButtonIconSide::trailing, VuvButton::mirrorInRtl);
    trailing->setOnPressed([] {});
    // Same text, icon and side as the sample before it; the layout direction is the one
    // difference, so the two show what mirroring changes.
    auto *trailingRtl =
        new VuvButton(QStringLiteral("Open daily attendance"), VuvButtonVariant::secondary, VuvButtonSize::small);
    trailingRtl->setIcon(0xE5C8, VuvButtonIconSide::trailing, VuvButton::mirrorInRtl);
    trailingRtl->setOnPressed([] {});
    trailingRtl->setLayoutDirection(Qt::RightToLeft);
    auto *box = gallery::column({expand, gallery::row({longLabel, gallery::caption(QStringLiteral("cut to 240 px"))}),
                                 gallery::row({switchedOff, gallery::caption(QStringLiteral("setEnabled(false)")),
                                               trailing, gallery::caption(QStringLiteral("trailing")), trailingRtl,
                                               gallery::caption(QStringLiteral("trailing, right to left"))})},
                                16);
    // The page is 1320 wide, so this cap is what limits the expanding button to 900.
    box->setMaximumWidth(900);
    return box;
}

// The function shares its name with the icons namespace. That works because a name followed by ::
// is looked up among namespaces and types, so icons::home still finds the constant.
QWidget *icons()
{
    QList<QWidget *> glyphs;
    for (char32_t cp : {icons::home, icons::lock, icons::info, icons::cloudOff, icons::check, icons::send,
                        icons::notifications, icons::stateError}) {
        auto *outlined = new VuvIcon(cp, 24);
        auto *filled = new VuvIcon(cp, 24);
        filled->setFill(true);
        filled->setColorRole(&ColorRoles::primary);
        glyphs.append(gallery::column({outlined, filled}, 6));
    }
    auto *bigger = new VuvIcon(icons::home, 48);
    bigger->setColorRole(&ColorRoles::tertiary);
    // row takes an initializer list, so the glyphs are passed one by one. The indexes must match
    // the eight code points above: a ninth would not be shown, and with seven glyphs[7] would be
    // out of range.
    return gallery::row(
        {glyphs[0], glyphs[1], glyphs[2], glyphs[3], glyphs[4], glyphs[5], glyphs[6], glyphs[7], bigger}, 18);
}

QWidget *makeButtons()
{
    return gallery::page({
        gallery::section(QStringLiteral("LARGE · 56 / r16"), sizeTable(VuvButtonSize::large)),
        gallery::section(QStringLiteral("MEDIUM · 48 / r14"), sizeTable(VuvButtonSize::medium)),
        gallery::section(QStringLiteral("DIALOG · 44 / r12"), sizeTable(VuvButtonSize::dialog)),
        gallery::section(QStringLiteral("SMALL · 36 / r10"), sizeTable(VuvButtonSize::small)),
        gallery::section(QStringLiteral("FULL WIDTH AND ELLIPSIS"), widths()),
        gallery::section(QStringLiteral("ICON BUTTONS"), iconButtons()),
        gallery::section(QStringLiteral("ICONS · outlined and filled"), icons()),
    });
}

} // namespace

// Uses the variant with an explicit width, 1320 instead of 1100, which gives the eight-column
// tables more room. The id becomes the file stem, as in buttons-light.png.
VUV_GALLERY_PAGE_WIDTH(buttons, "Buttons and icons", 30, makeButtons, 1320)
