/*
 * Lays out text fields, password fields, strength meters and keycaps on one gallery page. Helpers
 * create each widget with a sample text and a fixed width, so the states line up for comparison,
 * and makeFields puts the groups into sections. Hover and focus are set by call and need no
 * pointer or keyboard.
 */
#include "Gallery.h"

#include "theme/Theme.h"
#include "ui/Keycap.h"
#include "ui/PasswordField.h"
#include "ui/StrengthMeter.h"
#include "ui/VuvField.h"
#include "ui/VuvIcon.h"

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

VuvField *galleryField(const QString &label, const QString &text, bool hovered, bool focused)
{
    auto *f = new VuvField(label);
    f->setHint(u"name@company.in"_s);
    f->setText(text);
    f->setFixedWidth(300);
    // Only one widget can hold the real keyboard focus, yet several fields here must look focused
    // at once, so the look is forced instead.
    f->showState(hovered, focused);
    return f;
}

QWidget *fieldStates()
{
    auto *error = galleryField(u"Error"_s, u"priya@"_s, false, false);
    error->setError(u"Enter a valid email address."_s);
    auto *errorFocused = galleryField(u"Error, focused"_s, u"priya@"_s, false, true);
    errorFocused->setError(u"Enter a valid email address."_s);
    // Hover is switched on as well as disabled, so this sample shows what the field does when both
    // apply.
    auto *disabled = galleryField(u"Disabled"_s, u"priya@company.in"_s, true, false);
    disabled->setEnabled(false);
    auto *icon = galleryField(u"With prefix icon"_s, QString(), false, true);
    icon->setPrefixIcon(0xE0BE);
    // The last row has one cell against three in the others, so the grid has to accept rows of
    // unequal length.
    return gallery::grid(
        {{galleryField(u"Normal"_s, QString(), false, false), galleryField(u"Hover"_s, u"priya"_s, true, false),
          galleryField(u"Focus"_s, u"priya@company.in"_s, false, true)},
         {error, errorFocused, disabled},
         {icon}},
        16, 14);
}

QWidget *passwords()
{
    auto *hidden = new PasswordField(u"Password"_s);
    hidden->setText(u"Correct horse 7!"_s);
    hidden->setFixedWidth(300);
    auto *shown = new PasswordField(u"Password, shown"_s);
    shown->setText(u"Correct horse 7!"_s);
    // Same text as in the field before it, so only the masking differs.
    shown->setObscured(false);
    shown->setFixedWidth(300);
    auto *disabled = new PasswordField(u"Disabled"_s);
    disabled->setText(u"secret"_s);
    disabled->setEnabled(false);
    disabled->setFixedWidth(300);
    return gallery::row({hidden, shown, disabled}, 16, Qt::AlignTop);
}

QWidget *meters()
{
    // From the third sample on each has exactly 12 characters, the minimum given to the meter.
    // They then add a capital, a digit and a symbol in turn, so a change in score comes from the
    // mix and not from the length.
    const QStringList samples{QString(),         u"abc"_s,          u"abcdefghijkl"_s,
                              u"Abcdefghijkl"_s, u"Abcdefghijk1"_s, u"Abcdefghij!1"_s};
    QList<QList<QWidget *>> rows;
    for (const QString &s : samples) {
        auto *meter = new StrengthMeter(12);
        meter->setPassword(s);
        meter->setFixedWidth(320);
        // An empty password would leave its row without a visible caption, hence the "(empty)"
        // text.
        rows.append({gallery::caption(s.isEmpty() ? u"(empty)"_s : s), meter});
    }
    return gallery::grid(rows, 16, 14);
}

QWidget *makeFields()
{
    return gallery::page({
        gallery::section(u"Text field states"_s, fieldStates()),
        gallery::section(u"Password field"_s, passwords()),
        gallery::section(u"Strength meter"_s, meters(), u"scores 0 to 4; minimum 12"_s),
        gallery::section(u"Keycaps"_s, gallery::row({new Keycap(u"Tab"_s), new Keycap(u"Enter"_s)}, 8)),
    });
}

} // namespace

VUV_GALLERY_PAGE(fields, "Text fields and password strength", 60, makeFields)
