#include "features/staff/widgets/documents/IdCardFaces.h"
#include "ui/PaintedText.h"

#include "Errors.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/documents/IdCardContent.h"
#include "theme/ColorRoles.h"
#include "theme/Paint.h"
#include "theme/Tokens.h"
#include "theme/Typography.h"
#include "theme/VuvColors.h"
#include "ui/VuvAvatar.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace vuv::staff {

namespace {

namespace cardColor = idcard::palette;

constexpr qreal kPrintedIdCardFacesRadius = 20;
constexpr qreal kPrintedIdCardFacesBandHeight = 104;
// Between the photo frame and the name.
constexpr qreal kNameGap = 8;
constexpr qreal kPrintedIdCardFacesPad = 14;
constexpr qreal kFrameTop = 62;
constexpr qreal kPrintedIdCardFacesAvatar = 84;
constexpr qreal kFramePad = 4;
constexpr qreal kPrintedIdCardFacesDot = 18;
constexpr qreal kFactsPadX = 18;
constexpr qreal kFactsPadY = 12;
constexpr qreal kFactsGap = 8;
constexpr qreal kStripe = 26;
constexpr qreal kBackPadX = 18;
constexpr qreal kBackPadY = 20;
constexpr qreal kBackGap = 12;
constexpr qreal kQrPad = 10;
// The code line may use the card's padding: in the monospaced face a code and
// a date fill more than the column, and the date must never be cut.
constexpr qreal kCodeLineInset = 4;

const ShadowLevel &printedIdCardFacesCardShadow()
{
    static const ShadowLevel level{{QColor::fromRgb(0x2A, 0x1F, 0x7A, 0x40), QPointF(0, 12), 28, -10}};
    return level;
}

// The card's type at its own sizes: the preview shows what will be printed,
// and a print does not follow the desktop's text size.
TextStyle cardText(qreal size, const TextOptions &options = {})
{
    return vuvText(size / textScale(), options);
}

// One line of text in `box`, cut with an ellipsis when it is wider.
qreal drawLine(QPainter &p, const QRectF &box, const QString &text, const TextStyle &style,
               Qt::Alignment align = Qt::AlignLeft)
{
    const QFont font = style.font();
    const QFontMetricsF metrics(font, p.device());
    p.setFont(font);
    p.setPen(style.color.value_or(cardColor::ink));
    const QRectF line(box.left(), box.top(), box.width(), style.lineHeight());
    drawReportedText(p, line, int(align | Qt::AlignVCenter) | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, box.width()), text);
    return line.height();
}

// Wrapped text, every line `lineHeight` apart, centred across `width`; answers its height.
qreal drawCentredParagraph(QPainter &p, const QPointF &topLeft, qreal width, const QString &text,
                           const TextStyle &style, qreal lineHeight)
{
    QTextLayout layout(text, style.font(), p.device());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        y += lineHeight;
    }
    layout.endLayout();
    p.setPen(style.color.value_or(cardColor::ink));
    drawReportedLayout(p, layout, topLeft, QRectF(topLeft, QSizeF(width, y)));
    return y;
}

// A labelled fact: label over value. An empty label leaves the half empty.
void drawFact(QPainter &p, const QRectF &half, const QString &label, const QString &value, bool mono = false)
{
    if (label.isEmpty())
        return;
    const TextStyle labelStyle = cardText(9, {.weight = 700, .color = cardColor::muted});
    const TextStyle valueStyle = cardText(11.5, {.weight = 700, .color = cardColor::ink, .mono = mono});
    const qreal h = drawLine(p, half, label, labelStyle);
    drawLine(p, half.adjusted(0, h, 0, 0), idcard::factValue(value), valueStyle);
}

qreal factRowHeight()
{
    return cardText(9, {.weight = 700}).lineHeight() + cardText(11.5, {.weight = 700}).lineHeight();
}

} // namespace

// On a phone-wide page the face gives up the sides of its shadow's room
// (down to 8 px each side) before it would push the page past the window.
constexpr int kNarrowReach = 8;

IdCardFace::IdCardFace(const QColor &fill, QWidget *parent) : QWidget(parent), m_fill(fill)
{
    const QSize size = sizeHint();
    setMinimumSize(int(idcard::kWidth) + 2 * kNarrowReach, size.height());
    setMaximumSize(size);
}

void IdCardFace::resizeEvent(QResizeEvent *)
{
    placeParts();
}

QSize IdCardFace::sizeHint() const
{
    const QMarginsF reach = shadowExtent(printedIdCardFacesCardShadow());
    return QSizeF(idcard::kWidth + reach.left() + reach.right(), idcard::kHeight + reach.top() + reach.bottom())
        .toSize();
}

QRectF IdCardFace::cardRect() const
{
    const QMarginsF reach = shadowExtent(printedIdCardFacesCardShadow());
    const qreal left = width() >= sizeHint().width() ? reach.left() : (width() - idcard::kWidth) / 2;
    return QRectF(qRound(left), qRound(reach.top()), idcard::kWidth, idcard::kHeight);
}

void IdCardFace::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    paintBoxShadows(p, card, Corners(kPrintedIdCardFacesRadius), printedIdCardFacesCardShadow());
    const QPainterPath shape = roundedPath(card, Corners(kPrintedIdCardFacesRadius));
    p.fillPath(shape, m_fill);
    p.save();
    p.setClipPath(shape);
    p.translate(card.topLeft());
    paintCard(p);
    p.restore();
}

IdCardFront::IdCardFront(const Employee &employee, const CompanySettings &company, bool showBloodGroup, QWidget *parent)
    : IdCardFace(Qt::white, parent), m_avatar(new VuvAvatar({}, int(kPrintedIdCardFacesAvatar), this))
{
    m_avatar->setSquare(true);
    placeParts();
    setCard(employee, company, showBloodGroup);
}

void IdCardFront::placeParts()
{
    const QPointF at =
        cardRect().topLeft() + QPointF((idcard::kWidth - kPrintedIdCardFacesAvatar) / 2, kFrameTop + kFramePad);
    m_avatar->move(at.toPoint());
}

void IdCardFront::setCard(const Employee &employee, const CompanySettings &company, bool showBloodGroup)
{
    m_employee = employee;
    m_company = company;
    m_showBloodGroup = showBloodGroup;
    m_avatar->setName(employee.name);
    // The card prints in its light colours; the avatar keeps them in a dark window too.
    static const ColorRoles lightScheme = ColorRoles::fromTokens(VuvTokens::light(), Appearance::light);
    m_avatar->setColors(avatarColors(lightScheme, VuvColors::light(), employee.name));
    setAccessibleName(QStringLiteral("ID card front, ") + employee.name);
    update();
}

void IdCardFront::paintCard(QPainter &p)
{
    const qreal w = idcard::kWidth;
    // The band, always in the light brand gradient: the card prints in it.
    const QRectF band(0, 0, w, kPrintedIdCardFacesBandHeight);
    p.fillRect(band, VuvTokens::light().brandGradient.forRect(band));
    const QRectF dot(w - kPrintedIdCardFacesPad - kPrintedIdCardFacesDot, kPrintedIdCardFacesPad,
                     kPrintedIdCardFacesDot, kPrintedIdCardFacesDot);
    const qreal headWidth = dot.left() - kPrintedIdCardFacesPad;
    qreal y = kPrintedIdCardFacesPad;
    y += drawLine(p, QRectF(kPrintedIdCardFacesPad, y, headWidth, 20), QStringLiteral("Vozivida"),
                  cardText(13, {.weight = 800, .color = QColor(Qt::white)}));
    drawLine(p, QRectF(kPrintedIdCardFacesPad, y, headWidth, 20), m_company.name.toUpper(),
             cardText(9, {.weight = 600, .color = withAlpha(Qt::white, 0.85), .tracking = 0.04}));
    p.setPen(Qt::NoPen);
    p.setBrush(radialGradient(
        dot, QPointF(0, 0), 0.5,
        {{0.18, QColor(0xA04F00)}, {0.45, QColor(0xE9821A)}, {0.72, QColor(0xFFB13B)}, {1.0, QColor(0xFFC98A)}}));
    p.drawEllipse(dot);

    // The photo frame; the avatar widget sits in it, its corners inside the frame's.
    const qreal frameSide = kPrintedIdCardFacesAvatar + 2 * kFramePad;
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF((w - frameSide) / 2, kFrameTop, frameSide, frameSide), 28, 28);

    // The name starts below the photo frame, as on the printed card: the
    // frame reaches 8 below the head block, and a name drawn at the block's
    // foot ran into it.
    y = kFrameTop + frameSide + kNameGap;
    const qreal columnWidth = w - 2 * kPrintedIdCardFacesPad;
    const auto nameStyle = [](qreal size) { return cardText(size, {.weight = 800, .color = cardColor::ink}); };
    const idcard::NameFit name =
        idcard::fitName(m_employee.name, columnWidth, [&p, &nameStyle](const QString &text, qreal size) {
            return QFontMetricsF(nameStyle(size).font(), p.device()).horizontalAdvance(text);
        });
    for (const QString &line : name.lines)
        y += drawLine(p, QRectF(kPrintedIdCardFacesPad, y, columnWidth, 30), line, nameStyle(name.size),
                      Qt::AlignHCenter);
    // A blank designation still takes its line; a long one is set a little
    // smaller, then on two lines, before it is cut.
    const QString designation = m_employee.designation.isEmpty() ? QStringLiteral(" ") : m_employee.designation;
    const auto designationStyle = [](qreal size) { return cardText(size, {.color = cardColor::muted}); };
    const auto widthAt = [&p, &designationStyle](const QString &text, qreal size) {
        return QFontMetricsF(designationStyle(size).font(), p.device()).horizontalAdvance(text);
    };
    const idcard::DesignationFit fit = idcard::fitDesignation(designation, columnWidth, widthAt);
    if (fit.lines == 2) {
        // Lines no closer than the face's own, so the first keeps clear of the name.
        const TextStyle style = designationStyle(fit.size);
        const qreal line = std::max(style.lineHeight(), QFontMetricsF(style.font(), p.device()).height());
        y += drawCentredParagraph(p, QPointF(kPrintedIdCardFacesPad, y), columnWidth, designation, style, line);
    } else
        y += drawLine(p, QRectF(kPrintedIdCardFacesPad, y, columnWidth, 20), designation, designationStyle(fit.size),
                      Qt::AlignHCenter);
    y += 6;
    if (!m_employee.department.isEmpty()) {
        const TextStyle style = cardText(10.5, {.weight = 700, .color = cardColor::pillText});
        const qreal textWidth = QFontMetricsF(style.font(), p.device()).horizontalAdvance(m_employee.department);
        const qreal pillWidth = qMin(columnWidth, textWidth + 18);
        const QRectF pill((w - pillWidth) / 2, y, pillWidth, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(cardColor::pillFill);
        p.drawRoundedRect(pill, 11, 11);
        drawLine(p, QRectF(pill.left() + 9, pill.top() + (22 - style.lineHeight()) / 2, pill.width() - 18, 22),
                 m_employee.department, style, Qt::AlignHCenter);
    }

    // The facts sit right above the stripe.
    const qreal rowHeight = factRowHeight();
    const qreal factsTop = idcard::kHeight - kStripe - kFactsPadY - rowHeight - kFactsGap - rowHeight;
    const qreal half = (w - 2 * kFactsPadX) / 2;
    const QRectF leftHalf(kFactsPadX, factsTop, half, rowHeight);
    const QRectF rightHalf(kFactsPadX + half, factsTop, half, rowHeight);
    drawFact(p, leftHalf, QStringLiteral("EMPLOYEE ID"), m_employee.code, true);
    drawFact(p, rightHalf, QStringLiteral("JOINED"), dayLabel(m_employee.joiningDate));
    const QPointF down(0, rowHeight + kFactsGap);
    if (m_showBloodGroup)
        drawFact(p, leftHalf.translated(down), QStringLiteral("BLOOD GROUP"), m_employee.bloodGroup);
    drawFact(p, rightHalf.translated(down), QStringLiteral("BRANCH"), idcard::branchOf(m_employee, m_company));
    p.fillRect(QRectF(0, idcard::kHeight - kStripe, w, kStripe), cardColor::stripe);
}

IdCardBack::IdCardBack(const Employee &employee, const CompanySettings &company, QWidget *parent)
    : IdCardFace(cardColor::ink, parent)
{
    setCard(employee, company);
}

void IdCardBack::setCard(const Employee &employee, const CompanySettings &company)
{
    m_employee = employee;
    m_company = company;
    setAccessibleName(QStringLiteral("ID card back, ") + employee.name);
    update();
}

void IdCardBack::paintCard(QPainter &p)
{
    const qreal w = idcard::kWidth;
    const qreal columnWidth = w - 2 * kBackPadX;
    const QString validTill = idValidTill();
    const QString payload = idCardPayload(m_employee, m_company, validTill);
    if (payload != m_payload) {
        m_payload = payload;
        // A payload too long for any code leaves the box empty.
        Attempt<QrCode> encoded = attemptNow([&payload] { return QrCode::encode(payload); });
        if (encoded.error && !errorAs<VuvError>(encoded.error))
            std::rethrow_exception(encoded.error);
        m_qr = std::move(encoded.value);
    }

    qreal y = kBackPadY;
    y += drawLine(p, QRectF(kBackPadX, y, columnWidth, 20), QStringLiteral("SCAN TO VERIFY"),
                  cardText(10, {.weight = 800, .color = cardColor::scanLabel, .tracking = 0.1}), Qt::AlignHCenter);
    y += kBackGap;
    const qreal boxSide = idcard::kQrSide + 2 * kQrPad;
    const QRectF box((w - boxSide) / 2, y, boxSide, boxSide);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 12, 12);
    const QRectF code = box.adjusted(kQrPad, kQrPad, -kQrPad, -kQrPad);
    if (m_qr) {
        m_qr->paint(p, code, cardColor::ink);
    } else {
        // A card never shows a code that does not hold its text.
        drawCentredParagraph(p, QPointF(code.left(), code.center().y() - 15), code.width(),
                             QStringLiteral("The details are too long for a QR code."),
                             cardText(10.5, {.weight = 700, .color = cardColor::muted}), 15);
    }
    y = box.bottom() + kBackGap;
    const TextStyle codeStyle = cardText(11.5, {.color = cardColor::codeLine, .mono = true});
    y += drawCentredParagraph(p, QPointF(kCodeLineInset, y), w - 2 * kCodeLineInset,
                              idcard::codeLine(m_employee, validTill), codeStyle, codeStyle.lineHeight());
    y += kBackGap;
    p.fillRect(QRectF(kBackPadX, y, columnWidth, 1), cardColor::backRule);
    y += 1 + kBackGap;
    drawCentredParagraph(p, QPointF(kBackPadX, y), columnWidth, idcard::returnText(m_company),
                         cardText(10.5, {.color = cardColor::returnText}), 15);
}

} // namespace vuv::staff
