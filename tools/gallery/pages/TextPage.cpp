/*
 * Shows how text is drawn: every role of the theme with its measurements, the kinds of figures,
 * and a long text that wraps next to one that is cut. The role rows are generated from the theme,
 * so a changed size or weight appears here without an edit, while the other samples spell out
 * their own styles.
 */
#include "Gallery.h"

#include "theme/Theme.h"
#include "ui/VuvLabel.h"

using namespace vuv;

namespace {

QWidget *makeText()
{
    QList<QList<QWidget *>> rows;
    // Casting the index to a role relies on the roles being numbered from 0 to kTextRoleCount - 1
    // without gaps.
    for (int i = 0; i < kTextRoleCount; ++i) {
        const auto role = TextRole(i);
        const TextStyle &s = theme().text()[role];
        // A role of size 14, line height 20 and weight 600 is captioned with its name and then
        // "14/20 w600".
        rows.append(
            {gallery::caption(
                 QStringLiteral("%1  %2/%3 w%4").arg(textRoleName(role)).arg(s.size).arg(s.lineHeight()).arg(s.weight)),
             new VuvLabel(QStringLiteral("Daily progress ₹1,23,456.78"), s)});
    }
    auto *tabular =
        new VuvLabel(QStringLiteral("1111.11  ₹ 8,000 − 2,111"), vuvText(20, {.weight = 700, .tabularFigures = true}));
    // Same text, size and weight as the tabular label, so any difference in digit widths comes
    // from that one flag.
    auto *proportional = new VuvLabel(QStringLiteral("1111.11  ₹ 8,000 − 2,111"), vuvText(20, {.weight = 700}));
    auto *mono =
        new VuvLabel(QStringLiteral("EMP-0042  09:30  2026-12-14"), vuvText(14, {.weight = 500, .mono = true}));
    auto *wrapped = new VuvLabel(QStringLiteral("Body text wraps on word boundaries with a fixed 20 px line, "
                                                "as long descriptions under a title do. It never reads rich text: "
                                                "<b>this stays as typed</b>."),
                                 vuvText(13.5, {.line = 20}));
    wrapped->setWordWrap(true);
    wrapped->setMaximumTextWidth(420);
    auto *elided =
        new VuvLabel(QStringLiteral("A label too long for its width ends in an ellipsis instead of wrapping"),
                     vuvText(14, {.weight = 700}));
    // Word wrap is not turned on for this label, so the narrow width cuts the text.
    elided->setFixedWidth(260);
    return gallery::page({
        gallery::section(QStringLiteral("TEXT ROLES"), gallery::grid(rows, 24, 6)),
        gallery::section(
            QStringLiteral("FIGURES"),
            gallery::column({gallery::row({gallery::caption(QStringLiteral("tabular")), tabular}),
                             gallery::row({gallery::caption(QStringLiteral("proportional")), proportional}),
                             gallery::row({gallery::caption(QStringLiteral("mono")), mono})})),
        gallery::section(QStringLiteral("WRAPPING AND ELLIPSIS"), gallery::column({wrapped, elided})),
    });
}

} // namespace

VUV_GALLERY_PAGE(text, "Text styles", 20, makeText)
