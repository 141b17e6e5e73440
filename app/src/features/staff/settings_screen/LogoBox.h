#pragma once

#include "ui/Pressable.h"

#include <QImage>
#include <QString>

#include <optional>

namespace vuv::staff::settings {

// What the logo box shows for the data URI the server keeps.
enum class LogoLook { none, svg, picture, broken };

// An SVG is never drawn (only its icon); any other URI is decoded from the
// Base64 after its first comma, and only a PNG or JPEG picture is shown. A
// URI without a comma, bad Base64 or other bytes give the broken image.
LogoLook logoLook(const std::optional<QString> &dataUri, QImage *picture = nullptr);

// The 72 × 72 logo box: a tap uploads a new logo; while busy it shows
// progress and ignores taps.
class LogoBox : public Pressable
{
    Q_OBJECT
public:
    static constexpr int side = 72;

    explicit LogoBox(QWidget *parent = nullptr);

    void setLogo(const std::optional<QString> &dataUri);
    void setUploading(bool uploading);
    bool isUploading() const { return !m_spinner->isHidden(); }
    LogoLook look() const { return m_look; }
    const QImage &picture() const { return m_picture; }
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override
    {
        ringOutside(16);
        update();
    }

private:
    LogoLook m_look = LogoLook::none;
    QImage m_picture;
    QWidget *m_spinner;
};

} // namespace vuv::staff::settings
