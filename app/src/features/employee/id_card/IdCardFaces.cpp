/*
 * Paints the two faces of the ID card onto a QPainter and builds the strings, rows and QR code
 * shown on them. Nothing is kept between calls: each paint reads the theme afresh, so a theme
 * change needs only a repaint, while a changed profile also needs a new code from idCardQr, which
 * the caller keeps and hands to paintIdCardBack. The front works out its footer first, lets
 * fitFrontBody choose the text size for the space above it, then draws downwards. The back stacks
 * heading, QR box and rows from the top and sets the return note against the bottom.
 */
#include "features/employee/id_card/IdCardFaces.h"

#include "Errors.h"
#include "features/employee/garden/Flower.h"
#include "features/employee/garden_art/FlowerDot.h"
#include "features/employee/widgets/EmployeeText.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QPainter>
#include <QPainterPath>

namespace vuv::employee {

namespace {

constexpr qreal kIdCardFacesWidth = kIdCardSize.width();
constexpr qreal kIdCardFacesHeight = kIdCardSize.height();
constexpr qreal kIdCardFacesBandHeight = 150;

// Shared by idCardQrBox and paintIdCardBack: the box's top is worked out from this heading's line
// height, so both must use the same style or the gap between them is lost.
TextStyle backHeading()
{
    return vuvText(11, {.weight = 800, .tracking = 0.08});
}
constexpr char32_t kBadgeIcon = 0xE577;
// The same in both themes, like the white box under it, so the code stays dark on light.
const QColor kQrInk(0x1B1A23);

// Looks the flower up by name and falls back on the first one, so Flower::all() must not be empty.
// The reference points into that list, which has to outlive the call.
const Flower &marigold()
{
    for (const Flower &flower : Flower::all())
        if (flower.name == u"Marigold")
            return flower;
    return Flower::all().front();
}

QColor surfaceColor()
{
    return theme().isDark() ? theme().colors().surfaceContainerHigh : QColor(Qt::white);
}

// Paints `text` in `style` from the top of `box`, wrapped on at most
// `maxLines` lines, the last cut with an ellipsis. Returns the height used.
qreal paintLines(QPainter &p, const QRectF &box, const QString &text, const TextStyle &style, const QColor &color,
                 int maxLines, Qt::Alignment align = Qt::AlignLeft)
{
    const qreal line = style.lineHeight();
    const QSizeF natural = TextBlock::measure(text, style, box.width(), true);
    // Rounding absorbs small fractions in the measured height: 40.3 over a line of 20 is 2.015 and
    // counts as 2 lines.
    const int lines = qMax(1, qRound(natural.height() / line));
    if (lines <= maxLines) {
        TextBlock::paint(p, QRectF(box.left(), box.top(), box.width(), natural.height()), text, style, color, true,
                         align | Qt::AlignTop);
        return natural.height();
    }
    // Keep whole words on the first lines, then cut the remainder on the last one.
    QString shown;
    QString rest = text;
    // Fills all lines but the last word by word. With maxLines 2 this runs once; with 1 it does
    // not run, and the whole text goes to the elided line.
    for (int i = 0; i < maxLines - 1; ++i) {
        const QStringList words = rest.split(u' ');
        QString fitted;
        int used = 0;
        for (const QString &word : words) {
            const QString candidate = fitted.isEmpty() ? word : fitted + u' ' + word;
            // The width of 1e6 measures the words on one unwrapped line. A line's first word is
            // taken even when it is too wide; otherwise `used` would stay 0 and the line would
            // come out empty.
            if (!fitted.isEmpty() && TextBlock::measure(candidate, style, 1e6, false).width() > box.width())
                break;
            fitted = candidate;
            ++used;
        }
        // The hard break holds the line where it was measured, so the elided remainder starts on a
        // line of its own.
        shown += fitted + u'\n';
        rest = words.mid(used).join(u' ');
    }
    shown += TextBlock::elided(rest, style, box.width());
    const qreal height = line * maxLines;
    TextBlock::paint(p, QRectF(box.left(), box.top(), box.width(), height), shown, style, color, true,
                     align | Qt::AlignTop);
    return height;
}

// The lines `text` takes in `style` within `width`, or none when a word of
// it is wider than `width` on its own (it would be broken inside).
int wholeWordLines(const QString &text, const TextStyle &style, qreal width)
{
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        if (TextBlock::measure(word, style, 1e6, false).width() > width)
            return 0;
    // Text without words skips the loop and still counts as at least one line, which is why
    // fitFrontBody tests for an empty designation itself.
    return qMax(1, qRound(TextBlock::measure(text, style, width, true).height() / style.lineHeight()));
}

// How the front's name and designation are set: the card is printed at a
// fixed size, so a larger desktop text that would run them past the footer
// sets them a little smaller, each on at most two lines.
struct FrontBody
{
    TextStyle name;
    TextStyle designation;
    // Comes out of fitFrontBody as 0 without a designation, otherwise as 1 or 2; paintIdCardFront
    // reserves this many lines.
    int designationLines = 1;
};

// Tries full size first, then steps down by 3 %, and returns the first size at which no word is
// broken, neither text passes two lines and everything, department pill included, fits in `room`.
// The last try is at 0.97^16 ≈ 0.614, a name size of about 13.5; the next step, 0.596, is below
// the floor.
FrontBody fitFrontBody(const Employee &e, qreal width, qreal room)
{
    constexpr qreal kFloor = 0.6;
    FrontBody fit;
    for (qreal scale = 1; scale >= kFloor; scale *= 0.97) {
        fit.name = vuvText(22 * scale, {.weight = 800});
        fit.designation = vuvText(13.5 * scale);
        const int nameLines = wholeWordLines(e.name, fit.name, width);
        fit.designationLines = e.designation.isEmpty() ? 0 : wholeWordLines(e.designation, fit.designation, width);
        // A count of 0 stands for a word wider than the column. It would also make the height
        // below come out too small, so the height test cannot be used alone.
        const bool lines = nameLines >= 1 && nameLines <= 2 &&
                           (e.designation.isEmpty() || (fit.designationLines >= 1 && fit.designationLines <= 2));
        // The 8 is the gap paintIdCardFront leaves above the department pill; the two must change
        // together.
        const qreal height = nameLines * fit.name.lineHeight() + fit.designationLines * fit.designation.lineHeight() +
                             (e.department.isEmpty() ? 0 : 8 + PillMetrics::of(PillSize::list).height);
        if (lines && height <= room)
            return fit;
    }
    // Past the smallest face the name and designation are cut on their
    // second lines rather than run into the footer.
    fit.designationLines = e.designation.isEmpty() ? 0 : 2;
    return fit;
}

// Blank parts are left out so that no stray comma remains: branch "North" with a blank city gives
// "North", with city "Pune" it gives "North, Pune".
QString joinedPlace(const CompanyCard &company)
{
    QStringList parts;
    for (const QString &part : {company.branch, company.city})
        if (!part.trimmed().isEmpty())
            parts << part;
    return parts.join(QStringLiteral(", "));
}

} // namespace

// The date goes in raw, while idCardRows passes the same value through dayLong for people to read.
// Formatting it here would change what a scanner gets.
QString idCardPayload(const Employee &employee, const QString &validUntil)
{
    return QStringLiteral("VUV-ID:") + employee.code + u':' + validUntil;
}

// paintIdCardBack draws the rows in list order from the top, so the order here is the order on the
// card.
QList<IdCardRow> idCardRows(const MyProfile &profile)
{
    const Employee &e = profile.employee;
    QList<IdCardRow> rows;
    if (e.joiningDate)
        rows.append({QStringLiteral("Joined"), dayLong(*e.joiningDate)});
    if (!e.bloodGroup.isEmpty())
        rows.append({QStringLiteral("Blood group"), e.bloodGroup});
    if (!e.emergencyContact.isEmpty())
        rows.append({QStringLiteral("Emergency"), e.emergencyContact});
    rows.append({QStringLiteral("Valid until"), dayLong(profile.validUntil)});
    return rows;
}

QString idCardReturnText(const MyProfile &profile)
{
    const QString place = joinedPlace(profile.company);
    return QStringLiteral("If found, please return to ") + profile.company.name +
           (place.isEmpty() ? QString() : QStringLiteral(", ") + place);
}

QString idCardFrontLabel(const MyProfile &profile)
{
    const Employee &e = profile.employee;
    return QStringLiteral("ID card: ") + e.name + QStringLiteral(", ") + e.designation +
           QStringLiteral(", employee ID ") + e.code + QStringLiteral(". Tap to flip.");
}

QString idCardBackLabel()
{
    return QStringLiteral("ID card back: QR code to verify. Tap to flip.");
}

QString idCardQrLabel()
{
    return QStringLiteral("Verification QR code");
}

// Centred across the card: (256 - 168) / 2 puts it from x = 44 to 212. Both the painted box and
// the accessible QrMark in IdCard take their place from here.
QRectF idCardQrBox()
{
    return QRectF((kIdCardFacesWidth - 168) / 2, 22 + backHeading().lineHeight() + 14, 168, 168);
}

// attemptNow hands a thrown error back in code.error. A VuvError ends in the return below without
// a code; any other error goes on to the caller.
std::optional<QrCode> idCardQr(const MyProfile &profile)
{
    Attempt<QrCode> code =
        attemptNow([&profile] { return QrCode::encode(idCardPayload(profile.employee, profile.validUntil)); });
    // A card whose payload cannot be encoded shows without its code.
    if (code.error && !errorAs<VuvError>(code.error))
        std::rethrow_exception(code.error);
    // A member of a local is not moved on return by itself, so without std::move the code would be
    // copied.
    return std::move(code.value);
}

// Sets no render hint, so the rounded edge is only as smooth as the caller's painter makes it.
void paintIdCardSurface(QPainter &p)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(surfaceColor());
    p.drawRoundedRect(QRectF(QPointF(0, 0), kIdCardSize), kIdCardRadius, kIdCardRadius);
    p.restore();
}

void paintIdCardFront(QPainter &p, const MyProfile &profile)
{
    const ColorRoles &c = theme().colors();
    const Employee &e = profile.employee;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(QPointF(0, 0), kIdCardSize), kIdCardRadius, kIdCardRadius);
    // The band is filled as a plain rectangle and the circle reaches past the top and right edges;
    // this clip gives both the card's rounded outline. It lasts until the restore at the end.
    p.setClipPath(card);
    p.fillPath(card, surfaceColor());

    const QRectF band(0, 0, kIdCardFacesWidth, kIdCardFacesBandHeight);
    p.fillRect(band, theme().vuv().tokens.brandGradient.forRect(band));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::white, 0.08));
    // Spans x 146 to 286 and y -30 to 110, so the clip cuts it at the corner.
    p.drawEllipse(QRectF(kIdCardFacesWidth + 30 - 140, -30, 140, 140));
    paintFlowerDot(p, QRectF(kIdCardFacesWidth - 24 - 46, 74, 46, 46), marigold());
    paintLines(p, QRectF(16, 16, kIdCardFacesWidth - 16 - 80, 40), profile.company.name,
               vuvText(12, {.weight = 800, .color = QColor(Qt::white), .tracking = 0.02}), Qt::white, 2);

    // The initials tile: its border is the card's own surface in the dark theme.
    const StateColors &done = theme().vuv().status(TaskStatus::completed);
    // From y 96 to 196 the tile straddles the band's lower edge at 150. The inner fill is inset by
    // 5 with radius 25 = 30 - 5, which keeps the border equally wide round the corners.
    const QRectF tile(18, 96, 100, 100);
    p.setBrush(theme().isDark() ? c.surfaceContainerHigh : QColor(Qt::white));
    p.drawRoundedRect(tile, 30, 30);
    p.setBrush(done.fill);
    p.drawRoundedRect(tile.adjusted(5, 5, -5, -5), 25, 25);
    TextBlock::paint(p, tile, initials(e.name), vuvText(34, {.weight = 800}), done.fg, false, Qt::AlignCenter);

    // The body: name, designation, department, then the footer at the bottom.
    const QRectF body(18, 196 + 12, kIdCardFacesWidth - 36, kIdCardFacesHeight - 196 - 12 - 16);
    const TextStyle overline = vuvText(10, {.weight = 700, .tracking = 0.04});
    const TextStyle code = vuvText(15, {.weight = 500, .mono = true});
    // A 1 px rule, a 10 px gap and two text lines. The 11 in textTop and in the icon's position is
    // the same rule and gap.
    const qreal footerHeight = 1 + 10 + overline.lineHeight() + code.lineHeight();
    const qreal footerTop = body.bottom() - footerHeight;
    // The 8 keeps the body off the rule. With text lines of 14 and 20 the footer is 45 high and
    // starts at 392 - 45 = 347, leaving 347 - 8 - 208 = 131 for the body.
    const FrontBody fit = fitFrontBody(e, body.width(), footerTop - 8 - body.top());
    qreal y = body.top();
    // paintLines uses only the box's left, top and width, so the 60 limits nothing; the limit is
    // the 2 lines.
    y += paintLines(p, QRectF(body.left(), y, body.width(), 60), e.name, fit.name, c.onSurface, 2);
    if (!e.designation.isEmpty()) {
        const qreal height = fit.designationLines * fit.designation.lineHeight();
        if (fit.designationLines > 1)
            paintLines(p, QRectF(body.left(), y, body.width(), height), e.designation, fit.designation,
                       c.onSurfaceVariant, fit.designationLines);
        else
            TextBlock::paint(p, QRectF(body.left(), y, body.width(), height), e.designation, fit.designation,
                             c.onSurfaceVariant, false, Qt::AlignLeft | Qt::AlignVCenter);
        // Advances by the height fitFrontBody counted, whatever paintLines used, so the pill stays
        // within the room worked out above.
        y += height;
    }
    if (!e.department.isEmpty()) {
        y += 8;
        const PillLook look{e.department, c.primaryContainer, c.onPrimaryContainer};
        QSizeF size = VuvPill::measure(look, PillSize::list);
        // A long department would otherwise make the pill run past the body's right edge.
        size.setWidth(qMin(size.width(), body.width()));
        VuvPill::paint(p, QRectF(QPointF(body.left(), y), size), look, PillSize::list);
    }

    p.fillRect(QRectF(body.left(), footerTop, body.width(), 1), c.outlineVariant);
    const qreal textTop = footerTop + 11;
    TextBlock::paint(p, QRectF(body.left(), textTop, body.width() - 30, overline.lineHeight()),
                     QStringLiteral("EMPLOYEE ID"), overline, c.onSurfaceVariant, false,
                     Qt::AlignLeft | Qt::AlignVCenter);
    TextBlock::paint(p, QRectF(body.left(), textTop + overline.lineHeight(), body.width() - 30, code.lineHeight()),
                     e.code, code, c.onSurface, false, Qt::AlignLeft | Qt::AlignVCenter);
    // Centred on the two text lines: for 14 + 20 that is (34 - 22) / 2 = 6 below textTop. The
    // texts stop 30 short of the right edge, which is this 22 plus a gap of 8.
    const QRectF icon(body.right() - 22, textTop + (footerHeight - 11 - 22) / 2, 22, 22);
    VuvIcon::paint(p, icon, kBadgeIcon, 22, c.onSurfaceVariant);
    p.restore();
}

void paintIdCardBack(QPainter &p, const MyProfile &profile, const std::optional<QrCode> &qr)
{
    const ColorRoles &c = theme().colors();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(QPointF(0, 0), kIdCardSize), kIdCardRadius, kIdCardRadius);
    p.setClipPath(card);
    p.fillPath(card, surfaceColor());

    const QRectF column(18, 22, kIdCardFacesWidth - 36, kIdCardFacesHeight - 44);
    const TextStyle heading = backHeading();
    TextBlock::paint(p, QRectF(column.left(), column.top(), column.width(), heading.lineHeight()),
                     QStringLiteral("SCAN TO VERIFY"), heading, c.onSurfaceVariant, false, Qt::AlignCenter);

    // The QR box stays white in both themes: a scanner needs the contrast.
    const QRectF box = idCardQrBox();
    // A 1 px pen is centred on its path, so the half-pixel inset below keeps the border inside the
    // box and on whole pixels.
    p.setPen(QPen(c.surfaceContainerHigh, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    if (qr)
        qr->paint(p, box.adjusted(10, 10, -10, -10), kQrInk);
    qreal y = box.bottom() + 14;

    const TextStyle label = vuvText(12.5);
    const TextStyle value = vuvText(12.5, {.weight = 700});
    for (const IdCardRow &row : idCardRows(profile)) {
        y += 4;
        // A value gets at most 65 % of the column, 143 of 220, so its label keeps at least 220 -
        // 143 - 8 = 69. A shorter value leaves the label more.
        const qreal valueWidth = qMin(column.width() * 0.65, TextBlock::measure(row.value, value, 1e6, false).width());
        TextBlock::paint(p, QRectF(column.left(), y, column.width() - valueWidth - 8, label.lineHeight()), row.label,
                         label, c.onSurfaceVariant, false, Qt::AlignLeft | Qt::AlignVCenter);
        TextBlock::paint(p, QRectF(column.right() - valueWidth, y, valueWidth, value.lineHeight()), row.value, value,
                         c.onSurface, false, Qt::AlignRight | Qt::AlignVCenter);
        y += label.lineHeight();
    }

    const TextStyle note = vuvText(10, {.line = 14});
    const QString text = idCardReturnText(profile);
    // Measured first because the note grows upwards from the column's bottom at 386: a height of
    // 28 starts it at 358. It does not follow `y`, so an added row has to fit in the space
    // between.
    const qreal noteHeight = TextBlock::measure(text, note, column.width(), true).height();
    TextBlock::paint(p, QRectF(column.left(), column.bottom() - noteHeight, column.width(), noteHeight), text, note,
                     c.onSurfaceVariant, true, Qt::AlignHCenter | Qt::AlignTop);
    p.restore();
}

} // namespace vuv::employee
