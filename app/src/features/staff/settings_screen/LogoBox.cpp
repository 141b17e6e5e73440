/*
 * Sorts a logo's data URI into one of four looks and paints the box for it. setLogo() decodes once
 * and keeps the look and the image, so painting never decodes. setUploading() turns the busy state
 * and the spinner on and off together, and paintEvent() leaves the middle of the frame empty for
 * the spinner meanwhile.
 */
#include "features/staff/settings_screen/LogoBox.h"

#include "features/staff/widgets/DashedBorder.h"

#include "features/staff/widgets/HrTones.h"
#include "theme/Theme.h"
#include "ui/SmallSpinner.h"
#include "ui/VuvIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace vuv::staff::settings {

namespace {
constexpr char32_t kAddPhoto = 0xE43E;
constexpr char32_t kImage = 0xE3F4;
constexpr char32_t kBrokenImage = 0xE3AD;
constexpr qreal kLogoBoxRadius = 16;

bool isPngOrJpeg(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.startsWith("\xff\xd8\xff");
}
} // namespace

// The picture is written only when the result is LogoLook::picture; for the other looks the
// caller's image stays as it was.
LogoLook logoLook(const std::optional<QString> &dataUri, QImage *picture)
{
    if (!dataUri || dataUri->isEmpty())
        return LogoLook::none;
    if (dataUri->startsWith(QStringLiteral("data:image/svg")))
        return LogoLook::svg;
    const qsizetype comma = dataUri->indexOf(QLatin1Char(','));
    if (comma < 0)
        return LogoLook::broken;
    // Without the abort option Qt skips characters that are not Base64 and damaged text would
    // still give bytes.
    const auto decoded =
        QByteArray::fromBase64Encoding(dataUri->mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || !isPngOrJpeg(decoded.decoded))
        return LogoLook::broken;
    QImage image;
    // The format is named from the signature already matched, so the bytes are read as that format
    // and no other.
    if (!image.loadFromData(decoded.decoded, decoded.decoded.startsWith("\x89PNG") ? "PNG" : "JPEG"))
        return LogoLook::broken;
    if (picture)
        *picture = image;
    return LogoLook::picture;
}

LogoBox::LogoBox(QWidget *parent) : Pressable(parent), m_spinner(new SmallSpinner(22, this))
{
    followTheme(this);
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Company logo"));
    m_spinner->setGeometry((side - 22) / 2, (side - 22) / 2, 22, 22);
    m_spinner->hide();
}

void LogoBox::setLogo(const std::optional<QString> &dataUri)
{
    // Cleared first, because logoLook() leaves it alone when there is nothing to show and the old
    // logo would linger.
    m_picture = QImage();
    m_look = logoLook(dataUri, &m_picture);
    update();
}

void LogoBox::setUploading(bool uploading)
{
    setBusy(uploading);
    m_spinner->setVisible(uploading);
    update();
}

void LogoBox::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the outline's stroke inside the widget, where it is not cut off.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath outline;
    outline.addRoundedRect(box, kLogoBoxRadius, kLogoBoxRadius);
    if (m_look == LogoLook::none) {
        paintDashedBorder(p, QRectF(rect()), kLogoBoxRadius, c.outlineVariant);
    } else {
        p.setPen(QPen(HrTonesX::hr().line, 1));
        p.setBrush(HrTonesX::hr().card);
        p.drawPath(outline);
    }
    if (isBusy())
        return;
    if (isHovered()) {
        p.setPen(Qt::NoPen);
        // An alpha of 20 out of 255 tints the box by about 8 percent.
        p.setBrush(QColor(c.onSurface.red(), c.onSurface.green(), c.onSurface.blue(), 20));
        p.drawPath(outline);
    }
    switch (m_look) {
    case LogoLook::none:
        VuvIcon::paint(p, box, kAddPhoto, 28, c.outline);
        break;
    case LogoLook::svg:
        VuvIcon::paint(p, box, kImage, 28, c.primary);
        break;
    case LogoLook::broken:
        VuvIcon::paint(p, box, kBrokenImage, 28, c.outline);
        break;
    case LogoLook::picture: {
        p.save();
        p.setClipPath(outline);
        const QRectF inner = box.adjusted(6, 6, -6, -6);
        // The inner square is 72 - 1.5 - 12 = 58.5 wide, so a 200 × 100 picture is drawn 58.5 ×
        // 29.25, centred. Smaller pictures are enlarged to fit as well.
        const QSizeF fitted = QSizeF(m_picture.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        const QRectF target(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_picture);
        // Takes back the clip and the smoothing set for the picture.
        p.restore();
        break;
    }
    }
}

} // namespace vuv::staff::settings
