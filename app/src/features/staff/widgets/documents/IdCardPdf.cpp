/*
 * Draws a staff ID card as a two-page PDF, front then back, in the 240-unit-wide coordinates of
 * the screen preview, scaled to the page. buildIdCardPdf points a PDF writer at a memory buffer
 * and passes it to paintIdCard, which loads the fonts, reads the valid-till date once and builds
 * one CardPages for both page blocks. The QR code is encoded at that point, before any page is
 * laid out. Name and designation sizes come from the idcard fitting functions shared with the
 * preview, fed with widths measured in the PDF's own fonts.
 */
#include "features/staff/widgets/documents/IdCardPdf.h"

#include "documents/PageFlow.h"
#include "documents/PdfFonts.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/documents/IdCardContent.h"
#include "ui/QrCode.h"
#include "ui/VuvAvatar.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace vuv::staff {

namespace {

namespace cardColor = idcard::palette;

// Every length of the card is drawn at its on-screen value, scaled to the page.
// Qt writes the page box in whole points (153 × 244), so what runs to an edge
// (band, stripe, panel) is painted a little past it rather than leave a hairline.
constexpr qreal kIdCardPdfBleed = 2;
// The width alone sets the scale, and both axes use it so that nothing is stretched. At about 153
// points for 240 units it is roughly 0.64, which makes the page some 380 units tall rather than
// the preview's 372. What sits at the foot is therefore placed from kPageHeight, not
// idcard::kHeight.
constexpr qreal kScale = kIdCardPagePoints.width() / idcard::kWidth;
constexpr qreal kPageHeight = kIdCardPagePoints.height() / kScale; // in card units

class CardPages
{
public:
    // An error from QrCode::encode is not caught here, unlike in the preview, which leaves the box
    // empty for a text the encoder refuses: it ends paintIdCard before a page exists. The payload
    // is built from m_validTill because the parameter has already been moved from.
    CardPages(const PdfFonts &fonts, const Employee &employee, const CompanySettings &company, bool showBloodGroup,
              QString validTill)
        : m_fonts(fonts), m_employee(employee), m_company(company), m_showBloodGroup(showBloodGroup),
          m_validTill(std::move(validTill)), m_qr(QrCode::encode(idCardPayload(employee, company, m_validTill)))
    {}

    void front(QPainter &p) const
    {
        const qreal w = idcard::kWidth;
        const qreal column = w - 2 * 14;
        p.fillRect(QRectF(0, 0, w + kIdCardPdfBleed, 104), cardColor::printBand);
        const PdfText brand(QStringLiteral("Vozivida"), style(PdfFonts::extraBold, 13, Qt::white), column,
                            Qt::AlignLeft, PdfText::Wrap::elide);
        const PdfText company(m_company.name.toUpper(), style(PdfFonts::bold, 9, Qt::white), column, Qt::AlignLeft,
                              PdfText::Wrap::elide);
        brand.draw(p, QPointF(14, 14));
        company.draw(p, QPointF(14, 14 + brand.height()));

        // The tile runs from 114 to 190, so the name starts at 198.
        qreal y = 104 + 10;
        const QRectF tile((w - 76) / 2, y, 76, 76);
        QPainterPath tileShape;
        tileShape.addRoundedRect(tile, 22, 22);
        p.fillPath(tileShape, cardColor::pillFill);
        const PdfText initialsText(initials(m_employee.name), style(PdfFonts::extraBold, 26, cardColor::printInitials));
        initialsText.draw(p, tile.center() - QPointF(initialsText.width() / 2, initialsText.height() / 2));
        y = tile.bottom() + 8;

        // Smaller type, then a second line, before the name is ever cut.
        const idcard::NameFit name =
            idcard::fitName(m_employee.name, w - 2 * 14, [this](const QString &text, qreal size) {
                // Measured in the PDF face, so a name may break or shrink differently here than in
                // the preview.
                return PdfText(text, style(PdfFonts::extraBold, size, cardColor::ink)).naturalWidth();
            });
        for (const QString &line : name.lines)
            y += centred(p, y, line, style(PdfFonts::extraBold, name.size, cardColor::ink));
        // Unlike in the preview, an empty designation takes no line, and the department moves up.
        if (!m_employee.designation.isEmpty()) {
            // Set as the preview sets it: smaller, then on two lines, before it is cut.
            const auto designationStyle = [this](qreal size) {
                return style(PdfFonts::regular, size, cardColor::muted);
            };
            const idcard::DesignationFit fit = idcard::fitDesignation(
                m_employee.designation, w - 2 * 14, [&designationStyle](const QString &text, qreal size) {
                    return PdfText(text, designationStyle(size)).naturalWidth();
                });
            if (fit.lines == 2) {
                // Without Wrap::elide the text wraps. The width has to equal the one given to
                // fitDesignation, or the text could run to more lines than were fitted.
                const PdfText lines(m_employee.designation, designationStyle(fit.size), w - 2 * 14, Qt::AlignHCenter);
                lines.draw(p, QPointF(14, y));
                y += lines.height();
            } else
                y += centred(p, y, m_employee.designation, designationStyle(fit.size));
        }
        if (!m_employee.department.isEmpty())
            centred(p, y, m_employee.department, style(PdfFonts::bold, 10.5, cardColor::printInitials));

        // From here the layout is measured upwards from the foot of the page: the stripe, a gap of
        // 10, then two fact rows 6 apart. The facts stay put however many lines the name takes.
        const qreal stripeTop = kPageHeight - 26;
        const qreal rowHeight = factHeight();
        const qreal top = stripeTop - 10 - rowHeight - 6 - rowHeight;
        const qreal half = (w - 2 * 18) / 2;
        fact(p, QPointF(18, top), half, QStringLiteral("EMPLOYEE ID"), m_employee.code);
        fact(p, QPointF(18 + half, top), half, QStringLiteral("JOINED"), dayLabel(m_employee.joiningDate));
        const qreal second = top + rowHeight + 6;
        // Without a blood group the left half stays blank and the branch keeps its place on the
        // right.
        if (m_showBloodGroup)
            fact(p, QPointF(18, second), half, QStringLiteral("BLOOD GROUP"), m_employee.bloodGroup);
        fact(p, QPointF(18 + half, second), half, QStringLiteral("BRANCH"), idcard::branchOf(m_employee, m_company));
        p.fillRect(QRectF(0, stripeTop, w + kIdCardPdfBleed, 26 + kIdCardPdfBleed), cardColor::stripe);
    }

    void back(QPainter &p) const
    {
        const qreal w = idcard::kWidth;
        p.fillRect(QRectF(0, 0, w + kIdCardPdfBleed, kPageHeight + kIdCardPdfBleed), cardColor::ink);
        const qreal column = w - 2 * 18;
        qreal y = 20;
        y += centred(p, y, QStringLiteral("SCAN TO VERIFY"), style(PdfFonts::extraBold, 10, cardColor::scanLabel), 18);
        y += 12;
        // 130 for the code plus 10 of white on each side makes 150. The white rim matters: on the
        // dark panel a scanner needs it to find the edge of the code.
        const qreal boxSide = idcard::kQrSide + 20;
        const QRectF box((w - boxSide) / 2, y, boxSide, boxSide);
        QPainterPath boxShape;
        boxShape.addRoundedRect(box, 12, 12);
        p.fillPath(boxShape, Qt::white);
        m_qr.paint(p, box.adjusted(10, 10, -10, -10), Qt::black);
        y = box.bottom() + 12;
        // Wrapped, never cut: the date is what the line is for. It may use the
        // card's padding, as a code and a date in the monospaced face are wider than the column.
        const PdfText codeLine(idcard::codeLine(m_employee, m_validTill),
                               style(PdfFonts::mono, 11, cardColor::codeLine), w - 2 * 4, Qt::AlignHCenter);
        codeLine.draw(p, QPointF(4, y));
        // The code line may have wrapped, so the return text is placed from its measured height.
        y += codeLine.height();
        y += 12;
        const PdfText returnText(idcard::returnText(m_company), style(PdfFonts::regular, 10, cardColor::returnText),
                                 column, Qt::AlignHCenter);
        returnText.draw(p, QPointF(18, y));
    }

private:
    PdfTextStyle style(PdfFonts::Face face, qreal size, const QColor &c) const
    {
        return {m_fonts.font(face), size, c, 0};
    }

    // One line centred across the page inside `pad`, cut with an ellipsis; answers its height.
    static qreal centred(QPainter &p, qreal y, const QString &text, const PdfTextStyle &s, qreal pad = 14)
    {
        const PdfText line(text, s, idcard::kWidth - 2 * pad, Qt::AlignHCenter, PdfText::Wrap::elide);
        line.draw(p, QPointF(pad, y));
        return line.height();
    }

    // The height of one fact row, taken from a sample letter in the faces and sizes that fact()
    // uses. Change them in both places, or the rows drift from the space kept for them.
    qreal factHeight() const
    {
        return PdfText(QStringLiteral("A"), style(PdfFonts::bold, 9, cardColor::muted)).height() +
               PdfText(QStringLiteral("A"), style(PdfFonts::bold, 11.5, cardColor::ink)).height();
    }

    // Label over value, each held to one line by eliding, so a long value cannot spill into the
    // other half or add to the row height.
    void fact(QPainter &p, const QPointF &at, qreal width, const QString &label, const QString &value) const
    {
        const PdfText labelText(label, style(PdfFonts::bold, 9, cardColor::muted), width, Qt::AlignLeft,
                                PdfText::Wrap::elide);
        const PdfText valueText(idcard::factValue(value), style(PdfFonts::bold, 11.5, cardColor::ink), width,
                                Qt::AlignLeft, PdfText::Wrap::elide);
        labelText.draw(p, at);
        valueText.draw(p, at + QPointF(0, labelText.height()));
    }

    // Not owned: the fonts, employee and company must outlive every call to front() and back().
    const PdfFonts &m_fonts;
    const Employee &m_employee;
    const CompanySettings &m_company;
    const bool m_showBloodGroup;
    const QString m_validTill;
    // Must stay declared after m_validTill: members are initialised in declaration order, and the
    // payload reads that date.
    const QrCode m_qr;
};

// Runs a face in card units on a page block given in points.
PdfPaint scaled(std::function<void(QPainter &)> face)
{
    return [face = std::move(face)](QPainter &p, const QRectF &r) {
        p.save();
        // Translate before scaling, since the block's corner is in points; the other way round the
        // offset would shrink by kScale as well.
        p.translate(r.topLeft());
        p.scale(kScale, kScale);
        face(p);
        p.restore();
    };
}

} // namespace

void paintIdCard(QPagedPaintDevice &device, const Employee &employee, const CompanySettings &company,
                 bool showBloodGroup)
{
    const PdfFontsPtr fonts = PdfFonts::load();
    // One shared instance keeps the date in the QR code and the printed date the same, even if
    // midnight passes in between. The fonts are declared before the flow, so they are still alive
    // whenever its blocks run.
    const auto pages = std::make_shared<CardPages>(*fonts, employee, company, showBloodGroup, idValidTill());
    // No margins: each block is as tall as the page and starts at its corner, so colours can reach
    // the edges.
    PageFlow flow({kIdCardPagePoints, QMarginsF()});
    flow.addBlock(kIdCardPagePoints.height(), scaled([pages](QPainter &p) { pages->front(p); }));
    flow.newPage();
    flow.addBlock(kIdCardPagePoints.height(), scaled([pages](QPainter &p) { pages->back(p); }));
    flow.paint(device);
}

QByteArray buildIdCardPdf(const Employee &employee, const CompanySettings &company, bool showBloodGroup)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the buffer is read, so the bytes returned
        // include whatever it writes on closing.
        QPdfWriter writer(&buffer);
        paintIdCard(writer, employee, company, showBloodGroup);
    }
    return buffer.data();
}

} // namespace vuv::staff
