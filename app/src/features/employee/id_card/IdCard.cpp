#include "features/employee/id_card/IdCard.h"

#include "features/employee/id_card/IdCardFaces.h"
#include "platform/haptics/Haptics.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>

namespace vuv::employee {

namespace {

constexpr qreal kPerspective = 1.0 / 1200;

BoxShadow idCardCardShadow()
{
    QColor color(0x2A1F7A);
    color.setAlphaF(0.45f);
    return BoxShadow{color, QPointF(0, 28), 56, -18};
}

// The QR code on the back, as assistive technologies find it: a picture of
// its own inside the card's button. It paints nothing; the card draws the code.
class QrMark : public QWidget
{
public:
    QrMark()
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(idCardQrBox().toRect());
    }
};

QAccessibleInterface *qrMarkAccessible(const QString &, QObject *object)
{
    if (auto *mark = dynamic_cast<QrMark *>(object))
        return new QAccessibleWidget(mark, QAccessible::Graphic);
    return nullptr;
}

} // namespace

IdCard::IdCard(const MyProfile &profile, QWidget *parent) : Pressable(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&qrMarkAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    // Parented and named once constructed: either looks up its interface,
    // which must already see a QrMark.
    m_qrMark = new QrMark;
    m_qrMark->setParent(this);
    m_qrMark->setAccessibleName(idCardQrLabel());
    m_qrMark->hide();
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_flip = new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump);
    connect(m_flip, &AnimatedValue::valueChanged, this, [this] {
        emit turned();
        if (backVisible() != m_lastBackVisible) {
            m_lastBackVisible = backVisible();
            updateLabel();
            emit sideChanged();
        }
    });
    connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
    setOnPressed([this] { toggle(); });
    setProfile(profile);
}

void IdCard::setProfile(const MyProfile &profile)
{
    m_profile = profile;
    m_qr = idCardQr(profile);
    updateLabel();
    update();
}

void IdCard::updateLabel()
{
    setAccessibleName(backVisible() ? idCardBackLabel() : idCardFrontLabel(m_profile));
    m_qrMark->setVisible(backVisible() && m_qr.has_value());
}

void IdCard::toggle()
{
    Haptics::instance().light();
    m_back = !m_back;
    const qreal target = m_back ? 1 : 0;
    // A turn that reverses mid-way takes only the time it has come.
    const int ms = int(std::lround(std::abs(target - m_flip->value()) * flipMs));
    m_flip->animateTo(target, ms, linearEasing());
}

qreal IdCard::flipProgress() const
{
    return m_flip->value();
}

qreal IdCard::angle() const
{
    return standardEasing().valueForProgress(m_flip->value()) * M_PI;
}

bool IdCard::backVisible() const
{
    return angle() > M_PI / 2;
}

QTransform IdCard::turn(qreal angle)
{
    const qreal c = std::cos(angle);
    const qreal s = std::sin(angle);
    // x' = x·cos / w, y' = y / w with w = 1 + x·sin / 1200: the edge that
    // turns away shrinks, the one that comes closer grows.
    return QTransform(c, 0, s * kPerspective, 0, 1, 0, 0, 0, 1);
}

QSize IdCard::sizeHint() const
{
    return kIdCardSize.toSize();
}

void IdCard::interactionUpdated()
{
    update();
}

QTransform IdCard::cardTransform() const
{
    // The back is itself turned by π so that it reads the right way round.
    const qreal a = backVisible() ? angle() - M_PI : angle();
    const QPointF centre(kIdCardSize.width() / 2, kIdCardSize.height() / 2);
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * turn(a) *
           QTransform::fromTranslate(centre.x(), centre.y());
}

void IdCard::paintShadow(QPainter &p) const
{
    p.save();
    p.setTransform(cardTransform(), true);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paintBoxShadows(p, QRectF(QPointF(0, 0), kIdCardSize), kIdCardRadius, ShadowLevel{idCardCardShadow()});
    p.restore();
}

void IdCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.save();
    p.setTransform(cardTransform(), true);
    p.setRenderHint(QPainter::Antialiasing);
    if (backVisible())
        paintIdCardBack(p, m_profile, m_qr);
    else
        paintIdCardFront(p, m_profile);
    p.restore();
    if (isFocusShown()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme().vuv().focusRing(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(QPointF(0, 0), kIdCardSize).adjusted(1, 1, -1, -1), kIdCardRadius - 1,
                          kIdCardRadius - 1);
    }
}

QImage IdCard::image() const
{
    QImage image(kIdCardSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setTransform(cardTransform());
    p.setRenderHint(QPainter::Antialiasing);
    if (backVisible())
        paintIdCardBack(p, m_profile, m_qr);
    else
        paintIdCardFront(p, m_profile);
    p.end();
    return image;
}

} // namespace vuv::employee
